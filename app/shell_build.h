#pragma once

#include "platform/window/window_services.h"

namespace vx {

// The shell's build of the current curve into its ribbon. A ribbon that
// cannot be had shows "Memory Problems!" and sends Destroy to `window`, which
// ends the program; a built ribbon aims the viewer at its mean point and
// sizes it to its radius. False when the failure was reported: the window
// and its canvas are gone, and the caller goes no further.
bool buildShellRibbon(WindowHandle window);

// The viewer aimed at the shell ribbon's mean point and sized to its
// radius, as after a build; for a ribbon built elsewhere and taken over.
void aimViewerAtShellRibbon();

}  // namespace vx
