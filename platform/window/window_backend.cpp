#include "platform/window/window_backend.h"

#include <cstdio>

#include "platform/window/display_defaults.h"
#include "platform/window/window_registry.h"

namespace vx {

namespace {

namespace dd = display_defaults;

// What answers when no backend is installed: the default headless display,
// without its records. Message boxes are answered OK, help is unavailable.
class FallbackBackend final : public WindowBackend {
public:
    int16 systemMetric(SystemMetric metric) override {
        switch (metric) {
            case SystemMetric::ScreenWidth: return dd::screenWidth;
            case SystemMetric::ScreenHeight: return dd::screenHeight;
            case SystemMetric::FullScreenClientWidth: return dd::screenWidth;
            // 1080 less the 23 of the title bar: 1057.
            case SystemMetric::FullScreenClientHeight: return dd::screenHeight - dd::captionHeight;
            case SystemMetric::VScrollWidth: return dd::scrollBarExtent;
            case SystemMetric::HScrollHeight: return dd::scrollBarExtent;
            case SystemMetric::MenuHeight: return dd::menuHeight;
        }
        return 0;
    }
    int16 logicalDpi(DeviceCap) override { return dd::dpi; }
    double refreshRate() override { return 0.0; }
    void windowCreated(Window&) override {}
    // showWindow sets visible after this returns, so the first show goes through
    // notifyClientResized even if the size already matched. Showing again at 640x480 does nothing,
    // which avoids refilling the surface and another Paint.
    void windowShown(Window& window, int) override {
        if (!window.visible || window.clientWidth != dd::clientWidth ||
            window.clientHeight != dd::clientHeight) {
            notifyClientResized(window, dd::clientWidth, dd::clientHeight);
        }
    }
    void windowDestroyed(Window&) override {}
    void surfaceChanged(Window&, const Rect&) override {}
    void menuCheckChanged(Window&, uint16, bool) override {}
    void scrollBarChanged(Window&, ScrollBar) override {}
    void pumpEvents(int) override {}
    int messageBox(WindowHandle, const char*, const char*, uint16) override { return idOk; }
    bool winHelp(WindowHandle, const char*, HelpCommand, uint32) override { return false; }
};

// Not owned: nothing here deletes it, so a backend must outlive its installation.
WindowBackend* installed = nullptr;

}  // namespace

// The surface still has its old size here, since notifyClientResized updates it only once the
// pixels are had.
void WindowBackend::surfaceUnavailable(Window& window, int16 width, int16 height) {
    std::fprintf(stderr, "volutrix: cannot allocate a %dx%d window surface; the window keeps its %dx%d one\n",
                 width, height, static_cast<int>(window.surface.width), static_cast<int>(window.surface.height));
}

void installWindowBackend(WindowBackend* backend) { installed = backend; }

WindowBackend* windowBackend() { return &detail::backend(); }

namespace detail {
WindowBackend& backend() {
    static FallbackBackend fallback;
    return installed != nullptr ? *installed : fallback;
}
}  // namespace detail

}  // namespace vx
