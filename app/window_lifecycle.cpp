#include <new>

#include "app/app_state.h"
#include "app/command_extension.h"
#include "app/message_boxes.h"
#include "app/window_handlers.h"
#include "app/curve_state.h"
#include "platform/allocation_gate.h"
#include "app/window_bitmap.h"
#include "viewer/viewer.h"

namespace vx {

namespace {

// The canvas object, or nullptr when its memory cannot be had.
WindowBitmap* allocateCanvas(WindowHandle window) {
    if (!allocationAllowed(AllocationSite::WindowBitmapObject)) return nullptr;
    return new (std::nothrow) WindowBitmap(window, CanvasMemory::OnDemand);
}

}  // namespace

void onCreate(WindowHandle window) {
    WindowBitmap* canvas = allocateCanvas(window);
    if (canvas == nullptr) {
        // Reported like a failed bitmap, and the program ends the same way.
        reportBitmapFailure(window);
        sendMessage(window, Msg::Destroy, 0, 0);
    } else if (!canvas->isComplete()) {
        // The constructor has reported the failure and sent Destroy already;
        // the half-built canvas releases only what it holds.
        delete canvas;
    } else {
        appState.canvas = canvas;
    }

    selectFamily(0);

    const int16 spanX = static_cast<int16>(getSystemMetrics(SystemMetric::FullScreenClientWidth) + 1 -
                                           getSystemMetrics(SystemMetric::VScrollWidth));
    const int16 spanY = static_cast<int16>(getSystemMetrics(SystemMetric::FullScreenClientHeight) + 1 -
                                           getSystemMetrics(SystemMetric::HScrollHeight) -
                                           getSystemMetrics(SystemMetric::MenuHeight));
    appState.scrollSpanX = spanX;
    appState.scrollSpanY = spanY;
    setScrollRange(window, ScrollBar::Horizontal, static_cast<int16>(-(spanX / 2)),
                   static_cast<int16>(spanX / 2), false);
    setScrollRange(window, ScrollBar::Vertical, static_cast<int16>(-(spanY / 2)),
                   static_cast<int16>(spanY / 2), false);
    setScrollPos(window, ScrollBar::Horizontal, appState.scrollPosX, true);
    setScrollPos(window, ScrollBar::Vertical, appState.scrollPosY, true);
}

void onDestroy(WindowHandle /*window*/) {
    if (appState.canvas != nullptr) {
        delete appState.canvas;
        appState.canvas = nullptr;
    }
    postQuitMessage(0);
}

void onSize(WindowHandle window, LParam lParam) {
    DcHandle dc = getDC(window);
    const int16 dpiX = getDeviceCaps(dc, DeviceCap::LogPixelsX);
    const int16 dpiY = getDeviceCaps(dc, DeviceCap::LogPixelsY);
    resizeViewer(theViewer, static_cast<int16>(lowWord(lParam)), static_cast<int16>(highWord(lParam)),
                 dpiX, dpiY);
    appState.redrawFlag = 1;
    if (dc != nullptr) releaseDC(window, dc);
}

void onPaint(WindowHandle window) {
    if (appState.canvas != nullptr) {
        appState.canvas->paintCanvas();
        if (CommandExtension* extension = commandExtension()) extension->onFrameShown(window);
        return;
    }
    // No canvas to show: validate the window all the same, so that Paint
    // does not come back.
    PaintInfo info;
    beginPaint(window, info);
    endPaint(window, info);
}

}  // namespace vx
