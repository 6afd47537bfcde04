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
#include "render/rung_cover.h"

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
// A frame that takes longer than this farthest first on one thread, most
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

// A client area of at least this many pixels (some 8 MB) is copied to the
// window on the pool's threads, a band of rows each: one core alone does
// not reach the memory's speed.
constexpr std::int64_t copyOnThreadsPixels = std::int64_t{1920} * 1080;

struct CopyJob {
    DcHandle window;
    DcHandle canvas;
    int16 width, height;
    int pieces;
};

void copyRows(void* context, int piece) {
    const CopyJob& job = *static_cast<const CopyJob*>(context);
    const int16 top = static_cast<int16>(job.height * piece / job.pieces);
    const int16 bottom = static_cast<int16>(job.height * (piece + 1) / job.pieces);
    bitBlt(job.window, 0, top, job.width, static_cast<int16>(bottom - top), job.canvas, 0, top, RasterOp::SrcCopy);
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
    // clear it themselves, each a share of its rows (whole rows: beside the
    // box each row is the background already); but the whole canvas (after a
    // new background) is cleared as ever, which sets what the canvas not yet
    // in use stands for as well.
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
    const std::uint8_t* const markData = marks.empty() ? nullptr : marks.data();
    const PenStyle outlineStyle = outlines != 0 ? PenStyle::Solid : PenStyle::Null;
    // On one thread too, where the brush pair would go through plainly for
    // every rung: farthest first sharing lines, or nearest first where the
    // frame's own timing shows it pays.
    const bool ownRecords = !banded && brush == nullptr && ownBrush.usable() && gdi::fast::brushRecordFree() &&
                            coverScratch != nullptr && coverScratch->fits(canvasView, 0);
    const bool nearest = ownRecords && lastDrawSeconds > nearestWorthTrying && mostlyLarge &&
                         framesBeforeNearest == 0 && framesNearest < framesNearestBetweenTimings;
    std::int64_t work = 0;
    if (!banded && clearOnThreads) clearDrawn();
    if (banded) {
        const BandedFrame frame =
            drawSortedRungsInBands(frameRecords, rungs, markData, canvasView,
                                   clearOnThreads ? Rect{0, stale.top, screenWidth, stale.bottom} : Rect{},
                                   backgroundColor, outlineStyle, outlineColor, *bandPool, *bandScratch);
        drawn = frame.extent.on(screenWidth, screenHeight);
        work = frame.work;
    } else if (ownRecords) {
        int handedOut = 0;
        if (nearest) {
            // The box on the screen-sized canvas: the bitmap may have only
            // the rows and columns shown so far, and a frame reaching past
            // them is kept to be drawn again.
            drawn = reachOfRungs(frameRecords, rungs, screenWidth, screenHeight, &handedOut);
            drawRungsNearestFirst(frameRecords, rungs, markData, canvasView, outlineStyle, outlineColor, drawn,
                                  coverScratch->mask(), coverScratch->reached(0));
        } else {
            DrawnExtent extent;
            int large = 0;
            handedOut = drawRungsFarthestFirst(frameRecords, rungs, markData, canvasView, outlineStyle, outlineColor,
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
    if (!banded) {
        lastDrawThreads = 1;
        heavyFramesInARow = seconds > heavySeconds ? heavyFramesInARow + 1 : 0;
        if (framesBeforeBands > 0) --framesBeforeBands;
        // The time one thread takes farthest first stays the yardstick of
        // both threads and nearest first.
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
        if (bandPool != nullptr && bandPool->threads() > 1 && viewer.clientWidth > 0 &&
            std::int64_t{viewer.clientWidth} * viewer.clientHeight >= copyOnThreadsPixels) {
            CopyJob job{windowDC, memoryDC, viewer.clientWidth, viewer.clientHeight, bandPool->threads()};
            bandPool->run(copyRows, &job, job.pieces);
        } else {
            bitBlt(windowDC, 0, 0, viewer.clientWidth, viewer.clientHeight, memoryDC, 0, 0, RasterOp::SrcCopy);
        }
    }
    releaseDC(window, windowDC);
}

}  // namespace vx
