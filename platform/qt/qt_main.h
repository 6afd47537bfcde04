#pragma once

#include "platform/window/window_services.h"

namespace vx {

// The program's own entry point, in the shape the window system calls it.
using ProgramEntry = int (*)(InstanceHandle instance, InstanceHandle previousInstance,
                             const char* commandLine, int showCommand);

// Starts the Qt application, installs the Qt window backend and runs `entry`;
// returns its result as the process's exit status.
int runQtProgram(int argc, char** argv, ProgramEntry entry);

}  // namespace vx
