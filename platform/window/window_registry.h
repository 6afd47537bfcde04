#pragma once

#include "platform/window/window.h"

// What the files of the window services share among themselves; not for
// the program.
namespace vx {
class WindowBackend;
}

namespace vx::detail {

// The class of that name, or nullptr.
const WindowClass* findClass(const char* className);
void forgetClasses();

// The window if it exists and is not destroyed (it may be receiving Destroy).
Window* liveWindow(WindowHandle handle);
// The live window that shows this menu, or nullptr.
Window* windowOfMenu(MenuHandle menu);
int countLiveWindowDCs();
// Releases a context still out, when a window is forgotten.
void dropWindowDCs(Window& window);
// The first live window waiting for a Paint, or nullptr.
Window* windowNeedingPaint();

void clearMessageQueue();
int queuedMessageCount();
void forgetLoadedMenus();

void reportWindowMisuse(const char* what);

// The installed backend, or the built-in headless stand-in.
WindowBackend& backend();

}  // namespace vx::detail
