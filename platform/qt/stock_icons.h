#pragma once

#include <QIcon>

#include "platform/window/window_services.h"

namespace vx {

// The program's own icon (the ribbon of its desktop entry); where it cannot
// be drawn, the desktop's generic icon of a program.
QIcon programIcon();

// The picture for a stock icon of a window class: the application icon is
// the program's own.
QIcon stockIcon(StockIcon icon);

}  // namespace vx
