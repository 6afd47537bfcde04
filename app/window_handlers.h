#pragma once

#include "platform/window/window_services.h"

// The handlers behind mainWindowProc, one per kind of message. None of them
// builds or draws: they change state and raise the flags of AppState.
namespace vx {

void onCreate(WindowHandle window);
void onDestroy(WindowHandle window);
void onSize(WindowHandle window, LParam lParam);
void onPaint(WindowHandle window);

void onCommand(WindowHandle window, uint16 commandId);
void onChar(WindowHandle window, uint16 character);
void onScroll(WindowHandle window, ScrollBar bar, uint16 scrollCode, LParam lParam);
void onLeftButtonDown();
void onRightButtonDown();
// A drag with the left button turns the view like a trackball; the wheel
// dollies by a share of the distance, so each notch feels the same at any
// scale. Both redraw.
void onDrag(int16 dx, int16 dy);
void onWheel(int16 turn);

}  // namespace vx
