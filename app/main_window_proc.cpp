/*
 * Routes each window message to its handler, unpacking wParam and lParam where the handler takes
 * plain numbers. A handled message is answered with 0 and skips the platform's default handling.
 */
#include "app/main_window_proc.h"

#include "app/window_handlers.h"

namespace vx {

LResult mainWindowProc(WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    switch (message) {
        case Msg::Create: onCreate(window); return 0;
        case Msg::Destroy: onDestroy(window); return 0;
        case Msg::Size: onSize(window, lParam); return 0;
        case Msg::Paint: onPaint(window); return 0;
        case Msg::Command: onCommand(window, wParam); return 0;
        case Msg::Char: onChar(window, wParam); return 0;
        case Msg::HScroll: onScroll(window, ScrollBar::Horizontal, wParam, lParam); return 0;
        case Msg::VScroll: onScroll(window, ScrollBar::Vertical, wParam, lParam); return 0;
        case Msg::LButtonDown: onLeftButtonDown(); return 0;
        case Msg::RButtonDown: onRightButtonDown(); return 0;
        // Each half is read as a signed 16-bit number, so 0xFFFF reaches onDrag as -1, not 65535.
        case Msg::MouseDrag: onDrag(static_cast<int16>(lowWord(lParam)), static_cast<int16>(highWord(lParam))); return 0;
        // The sign must survive: -120 makes onWheel move the eye farther.
        case Msg::MouseWheel: onWheel(static_cast<int16>(wParam)); return 0;
        default: return defWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace vx
