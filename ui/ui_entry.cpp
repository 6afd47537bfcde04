#include "ui/ui_entry.h"

#include "app/entry_point.h"
#include "app/message_loop.h"
#include "ui/window_commands.h"

namespace vx {

int uiProgramEntry(InstanceHandle instance, InstanceHandle previousInstance, const char* commandLine,
                   int showCommand) {
    WindowCommands commands;
    installCommandExtension(&commands);
    installCurveHistory(&commands.history);
    // programEntry's start-up and loop, with the commands' start-up between:
    // the gallery and recent files in the menu, the command line's curve file.
    int result = 1;
    if (WindowHandle window = startProgram(instance, previousInstance, showCommand)) {
        commands.startUp(window, commandLine != nullptr ? commandLine : "");
        result = runMessageLoop(window);
    }
    installCurveHistory(nullptr);
    installCommandExtension(nullptr);
    return result;
}

}  // namespace vx
