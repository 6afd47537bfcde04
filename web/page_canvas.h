#pragma once

#include <cstdint>

#include "platform/types.h"
#include "platform/window/window_services.h"

namespace vx {

class WebWindowBackend;

// The canvas every frame is drawn into is as large as the screen on the
// desktop, which a page does not have: a phone turned after loading, or a
// page wider than the screen it reports, has a client area larger than the
// screen seen at load. The page's canvas is the client area's size instead,
// made anew when that size changes: the picture is whole at every size, and
// a frame clears and copies no pixel the page does not show.
struct CanvasExtent {
    int16 width = 0;
    int16 height = 0;
    friend bool operator==(const CanvasExtent&, const CanvasExtent&) = default;
};

// Gives the client area a new size in device pixels, the canvas first where
// it must grow or may shrink. When the module's memory cannot hold the new
// canvas and surfaces, the window keeps its canvas, surface and size, and
// the page says why.
void resizePageClient(WebWindowBackend& backend, WindowHandle window, int16 width, int16 height);

// Makes the canvas cover the client area the program started in.
void fitCanvasToClient(WebWindowBackend& backend);

}  // namespace vx
