#pragma once

#include "platform/window/menu.h"

namespace vx {

// The name the window class and loadMenu know the main menu by.
inline constexpr const char* volMenuName = "VolMenu";

// The main menu, line by line: the bar, its drop-downs and their sub-menus,
// with the marks the items carry when the program starts.
MenuResource volMenuResource();

// Makes the program's resources known to the window services. Safe to call
// more than once: a second registration replaces the first.
void registerProgramResources();

}  // namespace vx
