#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/window_backend.h"

namespace vx {

// What the page measured, in device pixels, so that the picture is crisp on
// a high-density screen: the area the page gives the client, the screen,
// the bars' extents and the density.
struct PageMetrics {
    int16 clientWidth = 640;
    int16 clientHeight = 480;
    int16 screenWidth = 1920;
    int16 screenHeight = 1080;
    int16 availableWidth = 1920;   // the screen less what the system keeps
    int16 availableHeight = 1057;
    int16 scrollBarExtent = 17;
    int16 menuHeight = 19;
    int16 dpi = 96;
};

// The window services in a browser page: one window, shown as a canvas with
// an HTML menu bar and two scroll bars around it (web/page.js). The page's
// input arrives as messages posted by the exported functions (web_entry);
// what the program shows goes to the page through page.h. Pumping events
// never waits: the browser delivers input between animation frames.
class WebWindowBackend final : public WindowBackend {
public:
    explicit WebWindowBackend(const PageMetrics& metrics) : metrics_(metrics) {}

    // Which command items the page's menu bar shows (all when not set). A
    // drop-down left empty is left out too, and so is a separator beside an
    // item that is.
    void showOnlyCommands(bool (*shown)(uint16 commandId)) { commandShown_ = shown; }

    // The page area given to the client changed: the surface follows and
    // Size is sent.
    void resizeClient(WindowHandle window, int16 width, int16 height);
    // Message boxes shown so far; the page runs no step while one is open.
    int messageBoxesShown() const { return messageBoxesShown_; }

    // --- WindowBackend ----------------------------------------------------
    int16 systemMetric(SystemMetric metric) override;
    int16 logicalDpi(DeviceCap cap) override;
    double refreshRate() override { return 60.0; }
    void windowCreated(Window& window) override;
    void windowShown(Window& window, int showCommand) override;
    void windowDestroyed(Window& window) override;
    void surfaceChanged(Window& window, const Rect& changed) override;
    void menuCheckChanged(Window& window, uint16 itemId, bool checked) override;
    void scrollBarChanged(Window& window, ScrollBar bar) override;
    void pumpEvents(int waitMs) override;
    int messageBox(WindowHandle owner, const char* text, const char* caption,
                   uint16 style) override;
    bool winHelp(WindowHandle window, const char* helpFile, HelpCommand command,
                 uint32 data) override;

private:
    void sendMenuLines(const std::vector<MenuNode>& nodes, int depth) const;
    bool shows(const MenuNode& node) const;

    PageMetrics metrics_;
    bool (*commandShown_)(uint16 commandId) = nullptr;
    int messageBoxesShown_ = 0;
    // The client area in the page's byte order, sized with the client (never
    // for a frame); the canvas reads it straight from the module's memory.
    std::vector<std::uint32_t> shown_;
};

}  // namespace vx
