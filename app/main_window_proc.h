#pragma once

#include "platform/window/window_services.h"

namespace vx {

// The procedure of the one main window. Handles Create, Destroy, Size,
// Paint, Command, Char, the two scroll bars and the two mouse buttons, each
// answered with 0; everything else goes to defWindowProc.
LResult mainWindowProc(WindowHandle window, Msg message, WParam wParam, LParam lParam);

}  // namespace vx
