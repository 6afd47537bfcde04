#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/brush_pair.h"
#include "app/window_bitmap.h"
#include "platform/gdi/gdi_objects.h"
#include "render/arrangement_on_threads.h"
#include "render/banded_rungs.h"
#include "render/drawn_extent.h"
#include "render/frame_arrangement.h"

// The window's frame: the ribbon arranged as drawRibbon arranges it, drawn
// into the canvas with the pen pair and a brush pair for each quadrilateral,
// then the canvas copied to the window in one block.
namespace vx {

namespace {

using Clock = std::chrono::steady_clock;

// A frame that would take longer than this on one thread (projection, sort
// and drawing: some 2 ms) is shared among the pool's threads.
constexpr double heavySeconds = 2.0e-3;
// Frames on one thread that must each take that long before the next goes
// on threads: one frame held up by other work on the cores is not enough.
constexpr int heavyFramesBeforeThreads = 2;
// Frames on threads go on while their estimated work on one thread stays
// above this share of a heavy frame's.
constexpr double stillHeavy = 0.75;
// Threads are kept while frames on them take at most this share of their
// estimated time on one thread, on average over the last few (one frame
// held up by other work on the cores is not enough to leave them).
constexpr double threadsWorthIt = 0.85;
constexpr double lastFrameWeight = 0.25;
// What the average starts from on a first frame on threads.
constexpr double expectedShare = 0.5;
// One thread's frames drawn before threads that did not pay are tried again.
constexpr int framesWithoutBands = 32;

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
    // A frame goes on the pool's threads when the last ones took long on one
    // thread, or when the last one was on threads and its estimated work on
    // one thread (rungs, rows, areas and outlines, scaled by what frames on
    // one thread have measured) still makes a heavy frame.
    const SurfaceView canvasView = gdi::targetOf(*memoryDC);
    const bool threaded = bandPool != nullptr && bandScratch != nullptr && framesBeforeBands == 0 &&
                          canvasView.pixels != nullptr && bandScratch->fits(canvasView.width, canvasView.height) &&
                          (lastDrawThreads > 1 ? lastEstimatedSeconds > stillHeavy * heavySeconds
                                               : heavyFramesInARow >= heavyFramesBeforeThreads);
    // Only what the last frame drew differs from the background: the rest of
    // a screen-sized canvas is left as it is. Threads that draw the rungs
    // clear it themselves, each a share of its rows (whole rows, as one
    // thread clears them: beside the box each row is the background
    // already); but the whole canvas
    // (after a new background) is cleared as ever, which sets what the
    // canvas not yet in use stands for as well.
    const Rect stale = drawn;
    const bool whole = stale.left <= 0 && stale.top <= 0 && stale.right >= screenWidth && stale.bottom >= screenHeight;
    const bool clearOnThreads = threaded && brush == nullptr && !whole;
    if (!clearOnThreads) clearDrawn();
    DcHandle windowDC = getDC(window);
    if (windowDC == nullptr) {
        if (clearOnThreads) clearDrawn();
        return;
    }

    const FrameColours colours{light, greyRamp, frontRamp, backRamp, twoColor != 0};
    const Clock::time_point start = Clock::now();
    const int rungs = threaded ? arrangeFrameOnThreads(viewer, colours, ribbon.samples(), ribbon.count(),
                                                       frameRecords, bandScratch->spare.get(), *bandPool)
                               : arrangeFrame(viewer, colours, ribbon.samples(), ribbon.count(), frameRecords);

    // Every polygon of the frame is outlined with the one pen of the pair.
    selectPenPair(windowDC, outlineColor, 1, outlines != 0 ? PenStyle::Solid : PenStyle::Null);
    // A rung is drawn in one go with a brush of its own where every step of
    // the brush pair would go through plainly, step by step otherwise.
    // Nothing but those brushes is made, selected or deleted until the pen
    // pair goes back, so the contexts are checked once for all rungs.
    const gdi::fast::OwnBrushPolygons ownBrush(memoryDC, windowDC);
    const std::vector<std::uint8_t>& marks = ribbon.inflections();
    // On threads the rungs are drawn with the drawing layer's own records in
    // place of a brush for each rung.
    const bool banded = threaded && brush == nullptr && ownBrush.usable();
    std::int64_t work = 0;
    if (banded) {
        const BandedFrame frame =
            drawSortedRungsInBands(frameRecords, rungs, marks.empty() ? nullptr : marks.data(), canvasView,
                                   clearOnThreads ? Rect{0, stale.top, screenWidth, stale.bottom} : Rect{},
                                   backgroundColor, outlines != 0 ? PenStyle::Solid : PenStyle::Null, outlineColor,
                                   *bandPool, *bandScratch);
        drawn = frame.extent.on(screenWidth, screenHeight);
        work = frame.work;
    } else {
        if (clearOnThreads) clearDrawn();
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
    if (!banded) {
        lastDrawThreads = 1;
        lastDrawSeconds = seconds;
        heavyFramesInARow = seconds > heavySeconds ? heavyFramesInARow + 1 : 0;
        if (framesBeforeBands > 0) --framesBeforeBands;
    } else {
        // The estimate's scale: the last frame on one thread against the
        // first frame on threads after it, whose work is much the same.
        const double estimated = static_cast<double>(work) * workUnit;
        if (lastDrawThreads == 1) {
            if (estimated > 0.0) secondsPerEstimated = std::clamp(lastDrawSeconds / estimated, 0.25, 4.0);
            threadedShare = expectedShare;
        }
        lastDrawThreads = bandPool->threads();
        lastEstimatedSeconds = estimated * secondsPerEstimated;
        const double share = lastEstimatedSeconds > 0.0 ? seconds / lastEstimatedSeconds : 1.0;
        threadedShare += lastFrameWeight * (share - threadedShare);
        // Threads that gain little (cores busy with other things) are left
        // for a while, then tried again.
        if (threadedShare > threadsWorthIt) framesBeforeBands = framesWithoutBands;
    }
    releasePenPair(windowDC);

    if (!takeFrame(window, gdi::targetOf(*memoryDC), Rect{0, 0, viewer.clientWidth, viewer.clientHeight})) {
        bitBlt(windowDC, 0, 0, viewer.clientWidth, viewer.clientHeight, memoryDC, 0, 0, RasterOp::SrcCopy);
    }
    releaseDC(window, windowDC);
}

}  // namespace vx
