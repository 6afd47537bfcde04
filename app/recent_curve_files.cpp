#include "app/recent_curve_files.h"

#include <algorithm>
#include <filesystem>

#include "platform/window/menu.h"
#include "resources/command_ids.h"

namespace vx {

std::vector<std::string> withRecentCurveFile(std::vector<std::string> list, const std::string& path) {
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    list.insert(list.begin(), path);
    if (list.size() > static_cast<std::size_t>(recentCurveFileCount)) list.resize(recentCurveFileCount);
    return list;
}

void showRecentCurveFiles(WindowHandle window, const std::vector<std::string>& list) {
    MenuHandle menu = getMenu(window);
    if (menu == nullptr) return;
    const std::size_t shown = std::min(list.size(), static_cast<std::size_t>(recentCurveFileCount));
    for (std::size_t k = 0; k < static_cast<std::size_t>(recentCurveFileCount); ++k) {
        const auto id = static_cast<uint16>(cmd::firstRecentFile + k);
        if (k >= shown) {
            removeMenuItem(menu, id);
            continue;
        }
        std::string name = std::filesystem::path(list[k]).filename().string();
        // Appended piece by piece: GCC 12 warns (wrongly) of an overlap in
        // "literal" + std::string in an optimised build.
        std::string text(1, '&');
        text += std::to_string(k + 1);
        text += ' ';
        for (const char c : name) {
            if (c == '&') text += '&';
            text += c;
        }
        if (setMenuItemText(menu, id, text, list[k])) continue;
        MenuNode item;
        item.text = text;
        item.id = id;
        item.statusTip = list[k];
        if (k == 0) {
            // The first goes in above Exit, with a separator between them;
            // when the list empties, removing the last item takes it out again.
            insertMenuItem(menu, cmd::exitProgram, MenuPlace::Before, item);
            insertMenuItem(menu, cmd::exitProgram, MenuPlace::Before, MenuNode{});
        } else {
            insertMenuItem(menu, static_cast<uint16>(id - 1), MenuPlace::After, item);
        }
    }
}

}  // namespace vx
