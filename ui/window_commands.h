#pragma once

#include "app/command_extension.h"

class QWidget;

namespace vx {

// The window's answer to the commands beyond the classic menu: each opens
// its dialog over the main window and applies the result through app/'s
// actions.
class WindowCommands final : public CommandExtension {
public:
    bool onExtraCommand(WindowHandle window, uint16 commandId) override;
};

// The Qt frame of the program's main window, the parent of every dialog;
// nullptr when it has none (the window is gone).
QWidget* dialogParent(WindowHandle window);

// A dialog changed what the next frame shows: the program's loop, which may
// be waiting for input to the main window, goes on to draw it.
void wakeMessageLoop();

}  // namespace vx
