#pragma once

#include "platform/window/window_services.h"

namespace vx {

// Types > Custom Curve...: κ(s) and τ(s) typed, the parameters a, b, c on
// sliders, the ribbon redrawn as they change. Opens over the window without
// stopping the program's loop (so the picture follows), or comes to the
// front when it is already open.
void openCustomCurveDialog(WindowHandle window);

}  // namespace vx
