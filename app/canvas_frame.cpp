#include "app/brush_pair.h"
#include "app/window_bitmap.h"
#include "platform/gdi/gdi_objects.h"
#include "render/frame_arrangement.h"

// The window's frame: the ribbon arranged as drawRibbon arranges it, drawn
// into the canvas with the pen pair and a brush pair for each quadrilateral,
// then the canvas copied to the window in one block.
namespace vx {

namespace {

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
    clearCanvas(viewer.clientHeight);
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
    drawSortedRungs(frameRecords, rungs, [&](ColorRef shaded, const RungCorners& corners, int position) {
        const bool marked = !marks.empty() && marks[static_cast<std::size_t>(position)] != 0;
        const ColorRef fill = marked ? inflectionFill : shaded;
        if (brush == nullptr && ownBrush.quadrilateral(fill, corners.corner, oldMemoryBrush, oldWindowBrush)) return;
        drawQuadrilateral(*this, windowDC, fill, corners.corner);
    });
    releasePenPair(windowDC);

    bitBlt(windowDC, 0, 0, viewer.clientWidth, viewer.clientHeight, memoryDC, 0, 0, RasterOp::SrcCopy);
    releaseDC(window, windowDC);
}

}  // namespace vx
