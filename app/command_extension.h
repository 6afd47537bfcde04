#pragma once

#include "platform/window/window_services.h"

namespace vx {

// Who answers the commands added after the classic menu (the dialogs of the
// window: Custom Curve, Set Values, files, pictures, exports). The window
// procedure offers it every command the classic menu does not have; with
// none installed such a command does nothing, as before.
class CommandExtension {
public:
    virtual ~CommandExtension() = default;
    // True when the command was one of its own.
    virtual bool onExtraCommand(WindowHandle window, uint16 commandId) = 0;
    // A typed character that no classic key uses; true when it was one of
    // its own.
    virtual bool onExtraCharacter(WindowHandle, uint16) { return false; }
    // A frame (or a paint of the last one) reached the window's surface:
    // what the extension shows over the picture is drawn now. With nothing
    // to show it draws nothing, and the window keeps the classic pixels.
    virtual void onFrameShown(WindowHandle) {}
};

// Installed for a run of the program, like the window backend; nullptr
// removes it.
void installCommandExtension(CommandExtension* extension);
CommandExtension* commandExtension();

}  // namespace vx
