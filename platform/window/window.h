#pragma once

#include <string>

#include "platform/gdi/pixel_surface.h"
#include "platform/window/window_services.h"

// The state of a window that both backends share. Backends read it to show
// the window and call the notify functions below to report what the user did.
namespace vx {

// Device contexts of one window's client area that may be out at once.
constexpr int maxWindowDCs = 8;

struct ScrollBarState {
    int16 minimum = 0;
    int16 maximum = 100;
    int16 position = 0;
};

struct Window {
    WindowClass windowClass;
    std::string title;
    uint32 style = 0;
    MenuHandle menu = nullptr;
    // The client area's pixels, clientWidth x clientHeight; when the memory
    // for a new size could not be had, the surface the window had before.
    PixelSurface surface;
    int16 clientWidth = 0;
    int16 clientHeight = 0;
    ScrollBarState horizontal;
    ScrollBarState vertical;
    bool destroyed = false;
    void* backendData = nullptr;

    bool visible = false;      // shown at least once
    bool destroying = false;   // Destroy is being delivered
    bool invalid = false;      // part of the client area waits for a Paint
    Rect invalidRect;          // that part, when `invalid`
    bool surfaceShort = false; // the last size asked for got no surface (reported once)
    bool wholeFrame = false;   // a frame that covers the client is being drawn (see drawingWholeFrame)
    DcHandle liveDCs[maxWindowDCs] = {};  // taken with getDC or beginPaint, not yet released
};

// The client area became width x height: the surface follows (filled with
// the class background; kept as it was when the memory cannot be had) and
// Size is sent to the window procedure.
void notifyClientResized(Window& window, int16 width, int16 height);

}  // namespace vx
