/*
 * Lends out drawing contexts onto a window's client surface and takes them back. Each context that
 * is out occupies a slot in the window's liveDCs, so releaseDC can tell one of this window's from
 * a stale or foreign one, and getDC fails when no slot is empty. beginPaint and endPaint are built
 * on that pair, and a context must be released to free its slot. Releasing is also what tells the
 * backend that the surface changed. Bad releases are counted in one shared state and passed to a
 * handler.
 */
#include <algorithm>
#include <cstdio>

#include "platform/window/window_backend.h"
#include "platform/window/window_registry.h"

namespace vx {

namespace {

struct MisuseState {
    int count = 0;
    WindowMisuseHandler handler = nullptr;  // none: the drawing layer's handler
};

MisuseState& misuse() {
    static MisuseState state;
    return state;
}

Rect wholeClient(const Window& window) { return Rect{0, 0, window.clientWidth, window.clientHeight}; }

// A search for nullptr finds an empty slot, which is how getDC uses it; releaseDC rules out a null
// context beforehand, or it would match an empty slot.
DcHandle* slotOf(Window& window, DcHandle dc) {
    DcHandle* end = std::end(window.liveDCs);
    DcHandle* slot = std::find(std::begin(window.liveDCs), end, dc);
    return slot != end ? slot : nullptr;
}

}  // namespace

namespace detail {

void reportWindowMisuse(const char* what) {
    ++misuse().count;
    // Window contexts are drawing-layer objects, so by default their misuse
    // goes where the drawing layer's goes (a failed test, or standard error).
    if (misuse().handler != nullptr) {
        misuse().handler(what);
    } else if (GdiMisuseHandler gdiHandler = gdiMisuseHandler()) {
        gdiHandler(what);
    } else {
        std::fprintf(stderr, "window services misuse: %s\n", what);
    }
}

void dropWindowDCs(Window& window) {
    // Unlike releaseDC, this tells the backend nothing and counts no misuse; emptied slots also
    // drop out of countLiveWindowDCs.
    for (DcHandle& dc : window.liveDCs) {
        if (dc != nullptr) deleteDC(dc);
        dc = nullptr;
    }
}

}  // namespace detail

WindowServiceCounts windowServiceCounts() {
    return WindowServiceCounts{detail::countLiveWindowDCs(), detail::queuedMessageCount(), misuse().count};
}

void resetWindowMisuses() { misuse().count = 0; }

void setWindowMisuseHandler(WindowMisuseHandler handler) {
    misuse().handler = handler;
}

DcHandle getDC(WindowHandle handle) {
    Window* window = detail::liveWindow(handle);
    if (window == nullptr) return nullptr;
    // Like the system's small cache of window contexts: a program that
    // never releases runs out.
    DcHandle* slot = slotOf(*window, nullptr);
    if (slot == nullptr) return nullptr;
    if (!window->wholeFrame) detail::backend().surfaceWanted(*window);
    *slot = createSurfaceDC(window->surface);
    return *slot;
}

int releaseDC(WindowHandle handle, DcHandle dc) {
    Window* window = detail::liveWindow(handle);
    DcHandle* slot = window != nullptr && dc != nullptr ? slotOf(*window, dc) : nullptr;
    if (slot == nullptr) {
        detail::reportWindowMisuse("releaseDC of a context that is not out for this window");
        return 0;
    }
    deleteDC(dc);
    *slot = nullptr;
    detail::backend().surfaceChanged(*window, wholeClient(*window));
    return 1;
}

bool takeFrame(WindowHandle handle, const SurfaceView& canvas, const Rect& rows) {
    Window* window = detail::liveWindow(handle);
    return window != nullptr && detail::backend().takeFrame(*window, canvas, rows);
}

void drawingWholeFrame(WindowHandle handle, bool on) {
    if (Window* window = detail::liveWindow(handle)) window->wholeFrame = on;
}

DcHandle beginPaint(WindowHandle handle, PaintInfo& info) {
    info = PaintInfo{};
    Window* window = detail::liveWindow(handle);
    if (window == nullptr) return nullptr;
    info.paint = window->invalid ? window->invalidRect : wholeClient(*window);
    // Cleared before the caller draws, so an invalidateWindow made while painting sets it again
    // and leads to another Paint.
    window->invalid = false;
    info.dc = getDC(window);
    return info.dc;
}

void endPaint(WindowHandle handle, const PaintInfo& info) {
    // A null dc means beginPaint got no context; skipping it keeps that from counting as a misuse.
    if (info.dc != nullptr) releaseDC(handle, info.dc);
}

void invalidateWindow(WindowHandle handle) {
    Window* window = detail::liveWindow(handle);
    if (window == nullptr) return;
    window->invalid = true;
    window->invalidRect = wholeClient(*window);
}

}  // namespace vx
