#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/brush_pair.h"
#include "app/window_bitmap.h"
#include "platform/gdi/gdi_objects.h"
#include "render/banded_rungs.h"
#include "render/drawn_extent.h"
#include "render/frame_arrangement.h"
#include "render/rung_cover.h"

// The window's frame: the ribbon arranged as drawRibbon arranges it, drawn
// into the canvas with the pen pair and a brush pair for each quadrilateral,
// then the canvas copied to the window in one block.
namespace vx {

namespace {

using Clock = std::chrono::steady_clock;

// Drawing that takes longer than this on one thread (some 2 ms a frame with
// the rest) is shared among the pool's threads.
constexpr double heavyDrawSeconds = 1.0e-3;
// Bands are kept while they take at most this share of one thread's time.
constexpr double bandsWorthIt = 0.75;
// One thread's frames drawn before bands that did not pay are tried again.
constexpr int framesWithoutBands = 64;
// Drawing that takes longer than this farthest first on one thread, most
// of its rungs larger than a 2 x 2 block, is tried nearest first, which
// pays where many large rungs are hidden whole.
constexpr double nearestWorthTrying = 2.0e-3;
// Nearest first is kept while it takes at most this share of the time
// farthest first took,
constexpr double nearestWorthIt = 0.95;
// and timed against farthest first again after this many frames; when it
// did not pay, tried again after this many (the tumble turns which pays).
constexpr int framesNearestBetweenTimings = 16;
constexpr int framesFarthestBetweenTimings = 8;

// The polygon of a rung that is to be drawn, filled and outlined, with its
// own brush pair.
[[gnu::always_inline]] inline void drawQuadrilateral(WindowBitmap& canvas, DcHandle windowDC, ColorRef fill,
                                           const Point16 (&corner)[4]) {
    selectFrameBrushPair(canvas, windowDC, fill);
    gdi::fast::polygon(canvas.memoryDC, corner, 4);
    releaseFrameBrushPair(canvas, windowDC);
}

}  // namespace

void WindowBitmap::renderFrame(const Viewer& viewer, Vec3 light, const Ribbon& ribbon) {
    if (!isComplete()) return;
    // Only what the last frame drew differs from the background: the rest of
    // a screen-sized canvas is left as it is.
    clearDrawn();
    DcHandle windowDC = getDC(window);
    if (windowDC == nullptr) return;

    const FrameColours colours{light, greyRamp, frontRamp, backRamp, twoColor != 0};
    const int rungs = arrangeFrame(viewer, colours, ribbon.samples(), ribbon.count(), frameRecords);

    // Every polygon of the frame is outlined with the one pen of the pair.
    selectPenPair(windowDC, outlineColor, 1, outlines != 0 ? PenStyle::Solid : PenStyle::Null);
    // A rung is drawn in one go with a brush of its own where every step of
    // the brush pair would go through plainly, step by step otherwise.
    // Nothing but those brushes is made, selected or deleted until the pen
    // pair goes back, so the contexts are checked once for all rungs.
    const gdi::fast::OwnBrushPolygons ownBrush(memoryDC, windowDC);
    const std::vector<std::uint8_t>& marks = ribbon.inflections();
    const Clock::time_point start = Clock::now();
    // A frame whose drawing took long on one thread (as the last frame's
    // says) is drawn in bands of rows on the pool's threads, with the
    // drawing layer's own records in place of a brush for each rung.
    const bool banded = bandPool != nullptr && brush == nullptr && ownBrush.usable() &&
                        lastDrawSeconds > heavyDrawSeconds && framesBeforeBands == 0;
    const SurfaceView target = gdi::targetOf(*memoryDC);
    const std::uint8_t* const markData = marks.empty() ? nullptr : marks.data();
    const PenStyle outlineStyle = outlines != 0 ? PenStyle::Solid : PenStyle::Null;
    // The drawing layer's own records in place of a brush pair for each
    // rung, where the brush pair would go through plainly for every rung.
    const bool ownRecords = brush == nullptr && ownBrush.usable() && gdi::fast::brushRecordFree() &&
                            coverScratch != nullptr && coverScratch->fits(target, 0);
    const bool nearest = ownRecords && !banded && lastDrawSeconds > nearestWorthTrying && mostlyLarge &&
                         framesBeforeNearest == 0 && framesNearest < framesNearestBetweenTimings;
    if (banded) {
        const bool covered = coverScratch != nullptr && coverScratch->fits(target, bandPool->threads() - 1);
        drawSortedRungsInBands(frameRecords, rungs, markData, target, outlineStyle, outlineColor, *bandPool,
                               *bandScratch, covered ? coverScratch.get() : nullptr, nearestPays);
        // The box on the screen-sized canvas, as one thread gives it: the
        // bitmap may have only the rows and columns shown so far, and a
        // frame reaching past them is kept to be drawn again.
        drawn = reachOfRungs(frameRecords, rungs, screenWidth, screenHeight);
    } else if (ownRecords) {
        int handedOut = 0;
        if (nearest) {
            drawn = reachOfRungs(frameRecords, rungs, screenWidth, screenHeight, &handedOut);
            drawRungsNearestFirst(frameRecords, rungs, markData, target, outlineStyle, outlineColor, drawn,
                                  coverScratch->mask(), coverScratch->reached(0));
        } else {
            DrawnExtent extent;
            int large = 0;
            handedOut = drawRungsFarthestFirst(frameRecords, rungs, markData, target, outlineStyle, outlineColor,
                                               &extent, coverScratch->reached(0), cover::NoneLeftOut{}, &large);
            drawn = extent.on(screenWidth, screenHeight);
            mostlyLarge = 2 * large > handedOut;
        }
        // What each rung's brush pair would have left behind.
        if (handedOut > 0) {
            oldMemoryBrush = memoryDC->brush;
            oldWindowBrush = windowDC->brush;
        }
    } else {
        DrawnExtent extent;
        drawSortedRungs(frameRecords, rungs, [&](ColorRef shaded, const RungCorners& corners, int position) {
            extent.add(corners.corner);
            const bool marked = !marks.empty() && marks[static_cast<std::size_t>(position)] != 0;
            const ColorRef fill = marked ? inflectionFill : shaded;
            if (brush == nullptr && ownBrush.quadrilateral(fill, corners.corner, oldMemoryBrush, oldWindowBrush)) {
                return;
            }
            drawQuadrilateral(*this, windowDC, fill, corners.corner);
        });
        drawn = extent.on(screenWidth, screenHeight);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    lastDrawThreads = banded ? bandPool->threads() : 1;
    if (!banded) {
        if (framesBeforeBands > 0) --framesBeforeBands;
        // The time one thread takes farthest first stays the yardstick of
        // both bands and nearest first.
        if (nearest) {
            ++framesNearest;
            nearestPays = seconds <= nearestWorthIt * lastDrawSeconds;
            if (!nearestPays) {
                framesBeforeNearest = framesFarthestBetweenTimings;
                framesNearest = 0;
            }
        } else {
            lastDrawSeconds = seconds;
            framesNearest = 0;
            if (framesBeforeNearest > 0) --framesBeforeNearest;
        }
    } else if (seconds > bandsWorthIt * lastDrawSeconds) {
        // Bands that gain little (work in a few rows, or cores busy with
        // other things) are left for a while, then tried again.
        framesBeforeBands = framesWithoutBands;
    }
    releasePenPair(windowDC);

    bitBlt(windowDC, 0, 0, viewer.clientWidth, viewer.clientHeight, memoryDC, 0, 0, RasterOp::SrcCopy);
    releaseDC(window, windowDC);
}

}  // namespace vx
