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
    // Size is sent. When the module's memory cannot hold the surface and
    // its page copy at that size (with `alsoNeeded` bytes more), the window
    // keeps its surface and size, the page is told why once, and the answer
    // is false.
    bool resizeClient(WindowHandle window, int16 width, int16 height, std::uint64_t alsoNeeded = 0);
    // Tells the page, once until a surface can be had again, that the
    // window keeps its surface rather than take one of width x height.
    void noteSurfaceKept(const Window& window, int16 width, int16 height);
    const PageMetrics& metrics() const { return metrics_; }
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
    void menuChanged(Window& window) override;
    void scrollBarChanged(Window& window, ScrollBar bar) override;
    void pumpEvents(int waitMs) override;
    int messageBox(WindowHandle owner, const char* text, const char* caption,
                   uint16 style) override;
    bool winHelp(WindowHandle window, const char* helpFile, HelpCommand command,
                 uint32 data) override;
    void surfaceUnavailable(Window& window, int16 width, int16 height) override;

private:
    void sendMenuLines(const std::vector<MenuNode>& nodes, int depth) const;
    bool shows(const MenuNode& node) const;

    PageMetrics metrics_;
    bool (*commandShown_)(uint16 commandId) = nullptr;
    int messageBoxesShown_ = 0;
    bool surfaceKept_ = false;  // the page has been told, and nothing has fitted since
    // The client area in the page's byte order, sized with the client (never
    // for a frame) and given back when it shrinks; the canvas reads it
    // straight from the module's memory.
    std::vector<ColorRef> shown_;
    int32 shownWidth_ = 0;  // the size the page's copy was last laid out at
    int32 shownHeight_ = 0;
};

}  // namespace vx
