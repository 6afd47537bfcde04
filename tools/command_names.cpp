#include "tools/command_names.h"

#include <cctype>
#include <cstdio>

namespace vx {

namespace {

// The text as the menu shows it: without the mnemonic marks, a leading
// backspace, the shortcut after a tab, the family's number ("1: ") and
// the dots of an item that opens a dialog.
std::string shownText(std::string_view text) {
    std::string shown;
    for (const char c : text.substr(0, text.find('\t'))) {
        if (c != '&' && c != '\b') shown += c;
    }
    std::size_t digits = 0;
    while (digits < shown.size() && std::isdigit(static_cast<unsigned char>(shown[digits])) != 0) ++digits;
    if (digits > 0 && digits < shown.size() && shown[digits] == ':') {
        shown.erase(0, digits + 1);
    }
    while (!shown.empty() && (shown.back() == '.' || shown.back() == ' ')) shown.pop_back();
    while (!shown.empty() && shown.front() == ' ') shown.erase(0, 1);
    return shown;
}

// Lower case, '&' left out, '>' read as a space, runs of spaces as one.
std::string folded(std::string_view text) {
    std::string out;
    for (const char raw : text) {
        const char c = raw == '>' ? ' ' : raw;
        if (c == '&') continue;
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The names a command answers to, folded: its own and, inside a sub-menu,
// the sub-menu's and its own.
std::vector<std::string> namesOf(const MenuCommand& command) {
    std::vector<std::string> names{folded(command.name)};
    if (!command.submenu.empty()) names.push_back(folded(command.submenu + " " + command.name));
    return names;
}

// A whole decimal identifier, or -1.
long identifierIn(std::string_view text) {
    if (text.empty() || text.size() > 5) return -1;
    long value = 0;
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::vector<MenuCommand> menuCommands(const MenuResource& menu) {
    std::vector<MenuCommand> commands;
    std::vector<std::string> path;  // the open drop-down and sub-menus, by depth
    for (int i = 0; i < menu.count; ++i) {
        const MenuTemplateItem& item = menu.items[i];
        const std::string text = shownText(item.text);
        path.resize(item.depth);
        if (item.id == 0) {
            path.push_back(text);  // a drop-down or sub-menu, or a separator
            continue;
        }
        MenuCommand command;
        command.id = item.id;
        command.name = text;
        if (item.depth >= 2) command.submenu = path.back();
        for (const std::string& part : path) command.location += part + " > ";
        command.location += text;
        commands.push_back(command);
    }
    return commands;
}

bool findMenuCommand(const std::vector<MenuCommand>& commands, std::string_view text, uint16& id,
                     std::string& error) {
    const long number = identifierIn(text);
    if (number >= 0) {
        for (const MenuCommand& command : commands) {
            if (command.id == number) {
                id = command.id;
                return true;
            }
        }
        error = "the menu has no command " + std::to_string(number) + "; --help lists them";
        return false;
    }
    const std::string wanted = folded(shownText(text));
    if (wanted.empty()) {
        error = "want a menu command's name or identifier; --help lists them";
        return false;
    }
    // Whole names first, so that a name is never lost to a longer one it
    // begins ("x-rotate" before any "x-rotate twice").
    for (const bool whole : {true, false}) {
        std::vector<const MenuCommand*> fits;
        for (const MenuCommand& command : commands) {
            for (const std::string& name : namesOf(command)) {
                if (whole ? name == wanted : startsWith(name, wanted)) {
                    fits.push_back(&command);
                    break;
                }
            }
        }
        if (fits.size() == 1) {
            id = fits.front()->id;
            return true;
        }
        if (fits.size() > 1) {
            error = "could be ";
            for (std::size_t k = 0; k < fits.size(); ++k) {
                if (k > 0) error += k + 1 < fits.size() ? ", " : " or ";
                error += commandName(commands, *fits[k]);
            }
            return false;
        }
    }
    error = "no menu command has this name; --help lists them";
    return false;
}

std::string commandName(const std::vector<MenuCommand>& commands, const MenuCommand& command) {
    const std::string own = folded(command.name);
    for (const MenuCommand& other : commands) {
        if (&other != &command && folded(other.name) == own && !command.submenu.empty()) {
            return command.submenu + " " + command.name;
        }
    }
    return command.name;
}

std::string commandListing(const std::vector<MenuCommand>& commands) {
    std::string listing =
        "Menu commands for --command (a name, any case, or enough of its start to be the only\n"
        "one; or the identifier):\n";
    for (const MenuCommand& command : commands) {
        char line[160];
        std::snprintf(line, sizeof line, "  %-26s %5u  %s\n", commandName(commands, command).c_str(),
                      static_cast<unsigned>(command.id), command.location.c_str());
        listing += line;
    }
    return listing;
}

}  // namespace vx
