#pragma once

#include "platform/window/window_services.h"

namespace vx {

// The shell's build of the current curve into its ribbon. A ribbon that
// cannot be had shows "Memory Problems!" and sends Destroy to `window`, which
// ends the program; a built ribbon aims the viewer at its mean point and
// sizes it to its radius.
void buildShellRibbon(WindowHandle window);

}  // namespace vx
