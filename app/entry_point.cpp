/*
 * Brings up the main window and hands it to the message loop. programEntry calls startProgram,
 * which registers the window class before creating a window of that name, and loads the menu first
 * because createWindow takes its handle. The window procedure named in the class then receives the
 * messages.
 */
#include "app/entry_point.h"

#include "app/main_window_proc.h"
#include "app/message_loop.h"
#include "resources/vol_menu.h"

namespace vx {

WindowClass mainWindowClass() {
    WindowClass windowClass;
    windowClass.className = mainClassName;
    windowClass.style = csHRedraw | csVRedraw;  // a new size repaints the whole client area
    windowClass.proc = mainWindowProc;
    windowClass.icon = StockIcon::Application;
    windowClass.cursor = StockCursor::Arrow;
    windowClass.background = rgb(0, 255, 0);
    windowClass.menuName = volMenuName;
    return windowClass;
}

WindowHandle startProgram(InstanceHandle instance, InstanceHandle previousInstance, int showCommand) {
    // A later instance uses the class the first one registered.
    if (previousInstance == nullptr) registerClass(mainWindowClass());

    registerProgramResources();
    MenuHandle menu = loadMenu(instance, volMenuName);
    WindowHandle window = createWindow(mainClassName, mainWindowTitle, mainWindowStyle, useDefault,
                                       useDefault, useDefault, useDefault, nullptr, menu, instance);
    // Without a window there is nothing to show or update; programEntry turns this nullptr into
    // exit code 1 and skips the loop.
    if (window == nullptr) return nullptr;
    showWindow(window, showCommand);
    updateWindow(window);
    return window;
}

int programEntry(InstanceHandle instance, InstanceHandle previousInstance, const char* /*commandLine*/,
                 int showCommand) {
    WindowHandle window = startProgram(instance, previousInstance, showCommand);
    if (window == nullptr) return 1;
    return runMessageLoop(window);
}

}  // namespace vx
