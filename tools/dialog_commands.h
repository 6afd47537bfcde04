#pragma once

#include <vector>

#include "platform/types.h"
#include "tools/command_names.h"

namespace vx {

// The options of volutrix-render that do the work of a command which opens
// one of the window's dialogs ("--png" for Save Picture), or null for a
// command that does its work itself.
const char* optionsInsteadOfDialog(uint16 command);

// The commands that do their work themselves: what --command can choose.
std::vector<MenuCommand> commandsWithoutDialogs(const std::vector<MenuCommand>& commands);

}  // namespace vx
