#pragma once

#include "platform/window/window_services.h"

namespace vx {

// The program as the window runs it: the classic entry point, with the
// dialogs of the commands beyond the classic menu installed for the run.
int uiProgramEntry(InstanceHandle instance, InstanceHandle previousInstance, const char* commandLine,
                   int showCommand);

}  // namespace vx
