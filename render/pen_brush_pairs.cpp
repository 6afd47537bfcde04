#include "render/window_bitmap.h"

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

void WindowBitmap::selectBrushPair(DcHandle windowDC, ColorRef color) {
    if (!isComplete() || windowDC == nullptr) return;
    brush = createSolidBrush(color);
    if (brush == nullptr) return;
    oldMemoryBrush = selectObject(memoryDC, brush);
    oldWindowBrush = selectObject(windowDC, brush);
}

void WindowBitmap::releaseBrushPair(DcHandle windowDC) {
    if (brush == nullptr || windowDC == nullptr) return;
    selectObject(windowDC, oldWindowBrush);
    selectObject(memoryDC, oldMemoryBrush);
    deleteObject(brush);
    brush = nullptr;
}

}  // namespace vx
