#pragma once

#include <string>

#include "curve/curve_definition.h"
#include "platform/window/window_services.h"

// Parameters > Integrator and View > Ribbon Frame: how the curve is stepped
// and how the band is laid along it, with their check marks.
namespace vx {

// True when the command was one of these and has been carried out.
bool onFrameCommand(WindowHandle window, uint16 commandId);

// Takes these choices, moves the marks to them and asks for a rebuild. A
// typed curve is checked first at the points the integrator samples: when
// it has no finite value at one of them nothing changes, and false comes
// back with the reason ("κ(s) is not a finite number (nan) at s = ...").
bool applyFrameChoices(WindowHandle window, const FrameChoices& choices, std::string& reason);

// The marks of the current choices (after the menu is made or restored).
void showFrameChoices(WindowHandle window);

}  // namespace vx
