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

// The list holding the command `itemId`, and its place there.
struct MenuSlot {
    std::vector<MenuNode>* list = nullptr;
    std::size_t index = 0;
};

MenuSlot findSlot(std::vector<MenuNode>& nodes, uint16 itemId) {
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        MenuNode& node = nodes[k];
        if (node.isSeparator()) continue;
        if (node.children.empty()) {
            if (node.id == itemId) return {&nodes, k};
        } else if (const MenuSlot inner = findSlot(node.children, itemId); inner.list != nullptr) {
            return inner;
        }
    }
    return {};
}

// Whether `item` or one of its items is a command the menu already has.
bool sharesCommand(const Menu& menu, const MenuNode& item) {
    if (item.isSeparator()) return false;
    if (item.children.empty()) return findIn(menu.bar, item.id) != nullptr;
    for (const MenuNode& child : item.children) {
        if (sharesCommand(menu, child)) return true;
    }
    return false;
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

namespace {

void tellBackend(Menu* menu) {
    if (Window* window = detail::windowOfMenu(menu)) detail::backend().menuChanged(*window);
}

}  // namespace

bool insertMenuItem(MenuHandle handle, uint16 anchorId, MenuPlace place, const MenuNode& item) {
    Menu* menu = knownMenu(handle);
    if (menu == nullptr || sharesCommand(*menu, item)) return false;
    const MenuSlot slot = findSlot(menu->bar, anchorId);
    if (slot.list == nullptr) return false;
    const std::size_t at = place == MenuPlace::Before ? slot.index : slot.index + 1;
    slot.list->insert(slot.list->begin() + static_cast<std::ptrdiff_t>(at), item);
    tellBackend(menu);
    return true;
}

bool removeMenuItem(MenuHandle handle, uint16 itemId) {
    Menu* menu = knownMenu(handle);
    const MenuSlot slot = menu != nullptr ? findSlot(menu->bar, itemId) : MenuSlot{};
    if (slot.list == nullptr) return false;
    std::vector<MenuNode>& list = *slot.list;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(slot.index));
    // Two separators the item kept apart become one.
    const std::size_t at = slot.index;
    if (at > 0 && at < list.size() && list[at - 1].isSeparator() && list[at].isSeparator()) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    }
    tellBackend(menu);
    return true;
}

bool setMenuItemText(MenuHandle handle, uint16 itemId, const std::string& text, const std::string& statusTip) {
    Menu* menu = knownMenu(handle);
    MenuNode* item = menu != nullptr ? findMenuItem(*menu, itemId) : nullptr;
    if (item == nullptr) return false;
    item->text = text;
    item->statusTip = statusTip;
    tellBackend(menu);
    return true;
}

bool isMenuItemChecked(MenuHandle handle, uint16 itemId) {
    const Menu* menu = knownMenu(handle);
    const MenuNode* item = menu != nullptr ? findMenuItem(*menu, itemId) : nullptr;
    return item != nullptr && item->checked;
}

}  // namespace vx
