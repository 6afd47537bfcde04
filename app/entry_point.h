#pragma once

#include "platform/window/window_services.h"

namespace vx {

inline constexpr const char* mainClassName = "Volutrix";
inline constexpr const char* mainWindowTitle = "Volutrix, Ver 1.1, April 17, 1997";

// The main window's class and the attributes of the window itself.
WindowClass mainWindowClass();
inline constexpr uint32 mainWindowStyle = wsOverlappedWindow | wsVScroll | wsHScroll;

// Start-up up to the message loop: the class registered by the first
// instance, the menu loaded, the main window created, shown and updated.
// Returns the main window, or nullptr when it could not be created.
WindowHandle startProgram(InstanceHandle instance, InstanceHandle previousInstance, int showCommand);

// The program: start-up, then the message loop. Returns the wParam of the
// Quit that ended the loop; 1 if there was no window to run.
int programEntry(InstanceHandle instance, InstanceHandle previousInstance, const char* commandLine,
                 int showCommand);

}  // namespace vx
