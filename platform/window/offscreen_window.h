#pragma once

#include "platform/window/window_services.h"

namespace vx {

// A window that is never shown, with a client area of width x height: its
// device contexts draw into its surface like any window's, and nothing of it
// reaches the display or the message queue. Pictures at a size of their own
// are drawn into one. nullptr when the size is empty or the surface's
// pixels cannot be had.
WindowHandle createOffscreenWindow(int16 width, int16 height);

// Forgets the window; its handle is not valid afterwards.
void destroyOffscreenWindow(WindowHandle window);

}  // namespace vx
