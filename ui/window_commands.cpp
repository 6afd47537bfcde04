#include "ui/window_commands.h"

#include "platform/qt/qt_backend.h"
#include "platform/window/window_backend.h"
#include "resources/command_ids.h"

namespace vx {

QWidget* dialogParent(WindowHandle window) {
    // The dialogs only exist in the Qt program, whose backend this is.
    auto* backend = static_cast<QtWindowBackend*>(windowBackend());
    return backend != nullptr ? backend->frameOf(window) : nullptr;
}

void WindowCommands::startUp(WindowHandle window, const std::string& fileToOpen) {
    curveFiles.startUp(window, fileToOpen);
}

bool WindowCommands::onExtraCommand(WindowHandle window, uint16 commandId) {
    // The curve files' commands include the ranges of recent files and
    // gallery curves.
    if (curveFiles.onCommand(window, commandId)) return true;
    switch (commandId) {
        // One case per command of the dialogs; each calls its dialog's entry.
        default: return false;
    }
}

}  // namespace vx
