/*
 * Draws a ribbon into a pixel surface in two stages: the samples are arranged into sorted rungs in
 * the frame records, then those rungs are painted over the background. The overload taking a pool
 * shares both stages among threads for heavy frames and otherwise falls back to the one-thread
 * overload. A false return comes before any pixel is written.
 */
#include "render/draw_ribbon.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "platform/gdi/gdi_objects.h"
#include "render/arrangement_on_threads.h"
#include "render/frame_arrangement.h"
#include "render/own_records.h"

namespace vx {

bool drawRibbon(const Ribbon& ribbon, const Viewer& camera, const Look& look, PixelSurface& surface,
                FrameRecords& scratch) {
    if (surface.width <= 0 || surface.height <= 0) return false;
    const std::size_t area = static_cast<std::size_t>(surface.width) * static_cast<std::size_t>(surface.height);
    // The buffer may be larger than the frame; only its first width * height pixels are cleared.
    if (surface.pixels.size() < area) return false;
    std::fill_n(surface.pixels.begin(), area, look.background);

    const FrameColours colours{look.light, look.greyRamp, look.frontRamp, look.backRamp, look.twoColor != 0};
    const int rungs = arrangeFrame(camera, colours, ribbon.samples(), ribbon.count(), scratch);

    OwnRecords own(look.outlines != 0 ? PenStyle::Solid : PenStyle::Null, look.outline, &surface);
    BrushObject& brush = own.brush;
    const DeviceContext& dc = own.dc;
    const SurfaceView target = gdi::targetOf(dc);
    const std::vector<std::uint8_t>& marks = ribbon.inflections();
    drawSortedRungs(scratch, rungs, [&](ColorRef fill, const RungCorners& corners, int position) {
        brush.color = fill;
        // Marks are looked up by the rung's position, not by its turn in the depth order, and a
        // marked rung loses its shaded fill. An empty vector means no rung is marked.
        if (!marks.empty() && marks[static_cast<std::size_t>(position)] != 0) brush.color = inflectionFill;
        gdi::fast::drawOn(target, dc, corners.corner, 4);
    });
    return true;
}

bool drawRibbon(const Ribbon& ribbon, const Viewer& camera, const Look& look, PixelSurface& surface,
                FrameRecords& scratch, BandPool* pool, BandScratch* bands) {
    // Rungs or pixels enough that the threads' own few tens of microseconds
    // are paid back.
    constexpr int heavyRungs = 4096;
    constexpr std::int64_t heavyArea = 2000000;
    // Either limit is enough: 1920 x 1080 is 2,073,600 pixels and counts as heavy even with few
    // rungs, while 1600 x 1200, at 1,920,000, needs more than 4096 samples. The product is taken
    // in 64 bits so that large sides cannot overflow it.
    const bool heavy = ribbon.count() > heavyRungs ||
                       std::int64_t{surface.width} * std::int64_t{surface.height} >= heavyArea;
    // The null tests must come first, as the later ones dereference both pointers. fits() also
    // requires complete(), so the spare entries used below exist.
    if (pool == nullptr || bands == nullptr || pool->threads() < 2 || !heavy ||
        !bands->fits(surface.width, surface.height)) {
        return drawRibbon(ribbon, camera, look, surface, scratch);
    }
    // fits() checks upper bounds only, so an empty surface with many rungs still gets here.
    if (surface.width <= 0 || surface.height <= 0) return false;
    const std::size_t area = static_cast<std::size_t>(surface.width) * static_cast<std::size_t>(surface.height);
    if (surface.pixels.size() < area) return false;

    const FrameColours colours{look.light, look.greyRamp, look.frontRamp, look.backRamp, look.twoColor != 0};
    const int rungs =
        arrangeFrameOnThreads(camera, colours, ribbon.samples(), ribbon.count(), scratch, bands->spare.get(), *pool);
    const SurfaceView target{surface.pixels.data(), surface.width, surface.height, 0};
    const std::vector<std::uint8_t>& marks = ribbon.inflections();
    // The whole surface cleared by the threads, then drawn.
    drawSortedRungsInBands(scratch, rungs, marks.empty() ? nullptr : marks.data(), target,
                           Rect{0, 0, surface.width, surface.height}, look.background,
                           look.outlines != 0 ? PenStyle::Solid : PenStyle::Null, look.outline, *pool, *bands);
    return true;
}

bool drawRibbon(const Ribbon& ribbon, const Viewer& camera, const Look& look, PixelSurface& surface) {
    std::unique_ptr<FrameRecords> scratch(new (std::nothrow) FrameRecords);
    if (scratch == nullptr) return false;
    return drawRibbon(ribbon, camera, look, surface, *scratch);
}

}  // namespace vx
