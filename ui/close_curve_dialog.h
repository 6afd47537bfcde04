#pragma once

#include "platform/window/window_services.h"

namespace vx {

// Parameters > Close the Curve...: pick a, b, c (of a typed curve) or the
// Number of Steps; the value nearest the current one that closes the curve
// best is found, shown with the gap before and after, and applied with OK.
void openCloseCurveDialog(WindowHandle window);

}  // namespace vx
