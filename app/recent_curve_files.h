#pragma once

#include <string>
#include <vector>

#include "platform/window/window_services.h"

// The curve files opened or saved last, newest first, in the File menu.
namespace vx {

inline constexpr int recentCurveFileCount = 4;

// The list after `path` was opened or saved: it comes first, once, and the
// list keeps the newest four.
std::vector<std::string> withRecentCurveFile(std::vector<std::string> list, const std::string& path);

// Shows the list in the File menu above Exit, as "&1 name.volutrix" with the
// whole path as the status tip; the items are the commands
// firstRecentFile, firstRecentFile + 1, ... in the list's order.
void showRecentCurveFiles(WindowHandle window, const std::vector<std::string>& list);

}  // namespace vx
