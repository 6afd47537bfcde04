#include "platform/window/menu.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/window/window_backend.h"
#include "platform/window/window_registry.h"

namespace vx {

namespace {

std::vector<MenuResource>& menuResources() {
    static std::vector<MenuResource> resources;
    return resources;
}

std::vector<std::unique_ptr<Menu>>& loadedMenus() {
    static std::vector<std::unique_ptr<Menu>> menus;
    return menus;
}

const MenuResource* findResource(const char* name) {
    if (name == nullptr) return nullptr;
    for (const MenuResource& resource : menuResources()) {
        if (std::string(resource.name) == name) return &resource;
    }
    return nullptr;
}

// Reads the lines of one level, starting at `next`, into `out`: each line
// of that depth is a node, and the deeper lines right after it are its
// children. False if a line is more than one level deeper than its parent.
bool readLevel(const MenuResource& resource, int& next, uint8 depth, std::vector<MenuNode>& out) {
    while (next < resource.count && resource.items[next].depth == depth) {
        const MenuTemplateItem& item = resource.items[next];
        MenuNode& node = out.emplace_back();
        node.text = item.text != nullptr ? item.text : "";
        node.id = item.id;
        node.checked = item.checked;
        ++next;
        if (next < resource.count && resource.items[next].depth > depth) {
            if (resource.items[next].depth != depth + 1) return false;
            if (!readLevel(resource, next, static_cast<uint8>(depth + 1), node.children)) return false;
        }
    }
    return true;
}

// Depth first, in menu order; drop-downs are passed over as items.
const MenuNode* findIn(const std::vector<MenuNode>& nodes, uint16 itemId) {
    for (const MenuNode& node : nodes) {
        if (node.isSeparator()) continue;
        if (node.children.empty()) {
            if (node.id == itemId) return &node;
        } else if (const MenuNode* found = findIn(node.children, itemId)) {
            return found;
        }
    }
    return nullptr;
}

Menu* knownMenu(MenuHandle handle) {
    if (handle == nullptr) return nullptr;
    for (const auto& menu : loadedMenus()) {
        if (menu.get() == handle) return menu.get();
    }
    return nullptr;
}

}  // namespace

namespace detail {
void forgetLoadedMenus() { loadedMenus().clear(); }
}  // namespace detail

void registerMenuResource(const MenuResource& resource) {
    for (MenuResource& known : menuResources()) {
        if (std::string(known.name) == resource.name) {
            known = resource;
            return;
        }
    }
    menuResources().push_back(resource);
}

MenuHandle loadMenu(InstanceHandle /*instance*/, const char* name) {
    const MenuResource* resource = findResource(name);
    if (resource == nullptr || resource->count < 0 || (resource->count > 0 && resource->items == nullptr)) {
        return nullptr;
    }
    if (resource->count > 0 && resource->items[0].depth != 0) return nullptr;
    auto menu = std::make_unique<Menu>();
    menu->name = resource->name;
    int next = 0;
    if (!readLevel(*resource, next, 0, menu->bar) || next != resource->count) return nullptr;
    return loadedMenus().emplace_back(std::move(menu)).get();
}

MenuNode* findMenuItem(Menu& menu, uint16 itemId) {
    return const_cast<MenuNode*>(findIn(menu.bar, itemId));
}

const MenuNode* findMenuItem(const Menu& menu, uint16 itemId) { return findIn(menu.bar, itemId); }

MenuHandle getMenu(WindowHandle handle) {
    const Window* window = detail::liveWindow(handle);
    return window != nullptr ? window->menu : nullptr;
}

int checkMenuItem(MenuHandle handle, uint16 itemId, MenuCheck check) {
    Menu* menu = knownMenu(handle);
    MenuNode* item = menu != nullptr ? findMenuItem(*menu, itemId) : nullptr;
    if (item == nullptr) return -1;
    const int previous = static_cast<int>(item->checked ? MenuCheck::Checked : MenuCheck::Unchecked);
    item->checked = check == MenuCheck::Checked;
    // The backend hears of every call, so the menu it shows follows the
    // program's even when the mark was already so.
    if (Window* window = detail::windowOfMenu(menu)) {
        detail::backend().menuCheckChanged(*window, itemId, item->checked);
    }
    return previous;
}

bool isMenuItemChecked(MenuHandle handle, uint16 itemId) {
    const Menu* menu = knownMenu(handle);
    const MenuNode* item = menu != nullptr ? findMenuItem(*menu, itemId) : nullptr;
    return item != nullptr && item->checked;
}

}  // namespace vx
