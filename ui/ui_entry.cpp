/*
 * Runs the program with the window commands installed; they are a local object, so the extension
 * is reset to null before it is destroyed.
 */
#include "ui/ui_entry.h"

#include "app/entry_point.h"
#include "ui/window_commands.h"

namespace vx {

int uiProgramEntry(InstanceHandle instance, InstanceHandle previousInstance, const char* commandLine,
                   int showCommand) {
    WindowCommands commands;
    installCommandExtension(&commands);
    const int result = programEntry(instance, previousInstance, commandLine, showCommand);
    installCommandExtension(nullptr);
    return result;
}

}  // namespace vx
