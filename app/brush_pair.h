#pragma once

#include "platform/gdi/gdi_objects.h"
#include "app/window_bitmap.h"

// selectBrushPair and releaseBrushPair, inline for the frame's loop over its
// rungs: a brush made and selected into the window's context and the
// canvas's at once, both displaced brushes kept, and afterwards put back and
// the brush deleted. A pair that could not be made selects and releases
// nothing.
namespace vx {

[[gnu::always_inline]] inline void selectFrameBrushPair(WindowBitmap& canvas, DcHandle windowDC, ColorRef color) {
    if (!canvas.isComplete() || windowDC == nullptr) return;
    canvas.brush = gdi::fast::createSolidBrush(color);
    if (canvas.brush == nullptr) return;
    canvas.oldMemoryBrush = gdi::fast::selectObject(canvas.memoryDC, canvas.brush);
    canvas.oldWindowBrush = gdi::fast::selectObject(windowDC, canvas.brush);
}

[[gnu::always_inline]] inline void releaseFrameBrushPair(WindowBitmap& canvas, DcHandle windowDC) {
    if (canvas.brush == nullptr || windowDC == nullptr) return;
    gdi::fast::selectObject(windowDC, canvas.oldWindowBrush);
    gdi::fast::selectObject(canvas.memoryDC, canvas.oldMemoryBrush);
    gdi::fast::deleteObject(canvas.brush);
    canvas.brush = nullptr;
}

}  // namespace vx
