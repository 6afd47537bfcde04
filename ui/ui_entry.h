#pragma once

#include "platform/window/window_services.h"

namespace vx {

// The program as the window runs it: the classic entry point, with the
// dialogs of the commands beyond the classic menu installed for the run.
// A command line that is not empty names a curve file to open at start.
int uiProgramEntry(InstanceHandle instance, InstanceHandle previousInstance, const char* commandLine,
                   int showCommand);

}  // namespace vx
