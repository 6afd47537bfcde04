#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "platform/window/menu.h"

namespace vx {

// A command of the menu as a user may name it on the command line.
struct MenuCommand {
    uint16 id = 0;
    std::string name;      // the item's text as the menu shows it: "Wide Angle"
    std::string submenu;   // the sub-menu that holds it ("Lens"), or empty
    std::string location;  // where it is: "View > Lens > Wide Angle"
};

// Every command of `menu`, read from the resource itself (so the items any
// part of the program adds are there too), in menu order.
std::vector<MenuCommand> menuCommands(const MenuResource& menu);

// The command `text` names: an identifier the menu has, or an item's name,
// with any case and spacing and without '&', the number before a family or
// the dots; a prefix that fits one command only will do, and a name that
// several sub-menus share is told apart by the sub-menu's name in front
// ("width increase"). False, with the reason in `error`, for a name that
// fits none or several, or an identifier the menu does not have.
bool findMenuCommand(const std::vector<MenuCommand>& commands, std::string_view text, uint16& id,
                     std::string& error);

// The shortest name that finds the command: its own, or with its sub-menu's
// in front where several share it.
std::string commandName(const std::vector<MenuCommand>& commands, const MenuCommand& command);

// The list --help prints: one line per command, its name, identifier and
// place in the menu.
std::string commandListing(const std::vector<MenuCommand>& commands);

}  // namespace vx
