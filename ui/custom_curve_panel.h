#pragma once

#include "platform/window/window_services.h"

namespace vx {

// Types > Custom Curve...: κ(s) and τ(s) typed, the parameters a, b, c on
// sliders, in a page of the side panel beside the picture. The ribbon
// follows every edit; each edit is checked away from the window's thread,
// and the picture keeps the last good curve until the check is done (with
// a "computing..." mark once it takes longer than 100 ms). Opening shows
// the curve as it is now; a panel already open comes to the front.
void openCustomCurvePanel(WindowHandle window);

// The panel, if open, shows the program's curve again (after an undo); it
// also follows a curve changed another way (a family key) by itself.
void refreshCustomCurvePanel(WindowHandle window);

}  // namespace vx
