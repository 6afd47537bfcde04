#pragma once

#include <QIcon>

#include "platform/window/window_services.h"

namespace vx {

// The desktop's own picture for a stock icon of a window class: for the
// application icon, the generic icon of a program ("application-x-executable"
// in the icon theme, or the style's desktop icon where the theme has none).
QIcon stockIcon(StockIcon icon);

}  // namespace vx
