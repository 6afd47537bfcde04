#include "web/page_canvas.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "app/app_state.h"
#include "platform/web/page_memory.h"
#include "platform/web/web_backend.h"
#include "app/window_bitmap.h"

namespace vx {

namespace {

CanvasExtent currentCanvas() {
    const WindowBitmap* canvas = appState.canvas;
    return canvas != nullptr ? CanvasExtent{canvas->screenWidth, canvas->screenHeight} : CanvasExtent{};
}

std::uint64_t bytesOf(CanvasExtent extent) {
    return sizeof(ColorRef) * static_cast<std::uint64_t>(extent.width) * static_cast<std::uint64_t>(extent.height);
}

// A canvas of `extent` in place of the current one, with its look (ramps and
// two-colour mode) carried over. False, with the current one kept, when it
// cannot be had.
bool replaceCanvas(CanvasExtent extent) {
    WindowBitmap* old = appState.canvas;
    if (old == nullptr || currentCanvas() == extent) return true;
    WindowBitmap* fresh = new (std::nothrow) WindowBitmap(old->window, extent.width, extent.height);
    if (fresh == nullptr) return false;
    if (!fresh->isComplete()) {
        delete fresh;
        return false;
    }
    std::memcpy(fresh->greyRamp, old->greyRamp, sizeof old->greyRamp);
    std::memcpy(fresh->frontRamp, old->frontRamp, sizeof old->frontRamp);
    std::memcpy(fresh->backRamp, old->backRamp, sizeof old->backRamp);
    fresh->twoColor = old->twoColor;
    appState.canvas = fresh;
    delete old;
    appState.redrawFlag = 1;
    return true;
}

// The canvas for a client area: its size, each row a whole number of 64-byte
// lines, so that every row of a frame's fills and copies starts on one.
CanvasExtent canvasFor(int16 width, int16 height) {
    const int32 rounded = (int32{width} + 15) / 16 * 16;
    return {static_cast<int16>(std::min<int32>(rounded, 32767)), height};
}

}  // namespace

void resizePageClient(WebWindowBackend& backend, WindowHandle window, int16 width, int16 height) {
    const CanvasExtent wanted = canvasFor(width, height);
    const CanvasExtent now = currentCanvas();
    const bool grows = appState.canvas != nullptr && (wanted.width > now.width || wanted.height > now.height);
    // A larger canvas is made before the old one goes; a smaller one after
    // the surface has shrunk, so that the memory the large one held is free.
    if (grows) {
        const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        if (!moduleHasRoomFor(bytesOf(wanted) + 2 * sizeof(ColorRef) * pixels) || !replaceCanvas(wanted)) {
            if (isWindow(window)) backend.noteSurfaceKept(*window, width, height);
            return;
        }
    }
    if (!backend.resizeClient(window, width, height)) return;
    if (!grows && !(wanted == now)) replaceCanvas(wanted);
}

void fitCanvasToClient(WebWindowBackend& backend) {
    const PageMetrics& page = backend.metrics();
    const CanvasExtent wanted = canvasFor(page.clientWidth, page.clientHeight);
    if (moduleHasRoomFor(bytesOf(wanted))) replaceCanvas(wanted);
}

}  // namespace vx
