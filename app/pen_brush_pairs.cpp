#include "app/brush_pair.h"
#include "app/window_bitmap.h"

// One pen or brush selected into the window's context and the canvas's at
// once, with both displaced objects kept to be put back. A pair that could
// not be made (no canvas, no object left) selects and releases nothing.
namespace vx {

void WindowBitmap::selectPenPair(DcHandle windowDC, ColorRef color, int16 penWidth, PenStyle style) {
    if (!isComplete() || windowDC == nullptr) return;
    pen = createPen(style, penWidth, color);
    if (pen == nullptr) return;
    oldWindowPen = selectObject(windowDC, pen);
    oldMemoryPen = selectObject(memoryDC, pen);
}

void WindowBitmap::releasePenPair(DcHandle windowDC) {
    if (pen == nullptr || windowDC == nullptr) return;
    selectObject(windowDC, oldWindowPen);
    selectObject(memoryDC, oldMemoryPen);
    deleteObject(pen);
    pen = nullptr;
}

void WindowBitmap::selectBrushPair(DcHandle windowDC, ColorRef color) { selectFrameBrushPair(*this, windowDC, color); }

void WindowBitmap::releaseBrushPair(DcHandle windowDC) { releaseFrameBrushPair(*this, windowDC); }

}  // namespace vx
