#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace vx {

// One line of a menu resource, in order: `depth` 0 is an entry of the menu
// bar, 1 an item of its drop-down, 2 an item of a sub-menu of that drop-down.
// An entry that has deeper lines after it is a drop-down (its id unused); a
// line with no text, no id and no deeper lines is a separator.
struct MenuTemplateItem {
    uint8 depth = 0;
    const char* text = "";  // '&' marks the mnemonic; a leading '\b' pushes the entry right
    uint16 id = 0;
    bool checked = false;
};

struct MenuResource {
    const char* name = "";
    const MenuTemplateItem* items = nullptr;
    int count = 0;
};

// The program registers its menu resources once, before loadMenu.
void registerMenuResource(const MenuResource& resource);

struct MenuNode {
    std::string text;
    uint16 id = 0;
    bool checked = false;
    std::vector<MenuNode> children;  // empty for a command item

    bool isSeparator() const { return id == 0 && text.empty() && children.empty(); }
};

struct Menu {
    std::string name;
    std::vector<MenuNode> bar;
};

// The item with that identifier (a command, not a drop-down), or nullptr.
MenuNode* findMenuItem(Menu& menu, uint16 itemId);
const MenuNode* findMenuItem(const Menu& menu, uint16 itemId);

}  // namespace vx
