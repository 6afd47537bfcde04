// Menu commands by name on the command line, read from the menu resource.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "resources/command_ids.h"
#include "resources/vol_menu.h"
#include "tools/command_names.h"

namespace vx::test {
namespace {

// One text and what must come of it. `id` decides which branch of the test runs, so `error` may be
// null when `id` is not 0. `name` becomes part of the test's name and has to keep to letters and
// digits.
struct Naming {
    const char* name;
    const char* text;
    uint16 id;          // 0: refused
    const char* error;  // a part of the reason when refused
};

class CommandNamesTest : public ::testing::TestWithParam<Naming> {};

// Looks the text up in the program's real menu, so rewording a menu item can change which cases
// match, clash or are refused.
TEST_P(CommandNamesTest, FindTheCommandOrSayWhyNot) {
    const std::vector<MenuCommand> commands = menuCommands(volMenuResource());
    uint16 id = 0;
    std::string error;
    const bool found = findMenuCommand(commands, GetParam().text, id, error);
    if (GetParam().id != 0) {
        ASSERT_TRUE(found) << error;
        EXPECT_EQ(id, GetParam().id);
    } else {
        EXPECT_FALSE(found);
        // A part of the message is enough, so a case can pin the whole list of candidates, as
        // "increase" does, or just its opening, as "t" does.
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

// The accepted rows vary case, spacing, the & mark, the family number and the amount of the path
// given. "increase" alone fits five commands and is refused, while "width increase" settles on one
// through its submenu. Text made of digits is taken as an identifier: "666" finds Two Color, "999"
// and "0" find nothing.
INSTANTIATE_TEST_SUITE_P(
    VolMenu, CommandNamesTest,
    ::testing::Values(
        Naming{"AFamily", "helix", cmd::helix, nullptr},
        Naming{"AnyCase", "HeLiX", cmd::helix, nullptr},
        Naming{"TwoWords", "two color", cmd::twoColor, nullptr},
        Naming{"LooseSpacing", "  wide   angle ", cmd::wideAngle, nullptr},
        Naming{"WithTheMark", "&Telephoto", cmd::telephoto, nullptr},
        Naming{"WithTheFamilyNumber", "4: Phone-cord", cmd::phoneCord, nullptr},
        Naming{"APrefixThatFitsOne", "pseudo", cmd::pseudobaseball, nullptr},
        Naming{"ASharedNameWithItsSubmenu", "width increase", cmd::widthIncrease, nullptr},
        Naming{"TheSubmenuAsAPath", "Kappa Multiplier > Decrease", cmd::kappaDecrease, nullptr},
        Naming{"APrefixOfTheLongerName", "number of steps d", cmd::stepsDecrease, nullptr},
        Naming{"AnIdentifier", "666", cmd::twoColor, nullptr},
        Naming{"Exit", "exit", cmd::exitProgram, nullptr},
        Naming{"ASharedName", "increase", 0,
               "could be Number of Steps Increase, Width Increase, Step Size Increase, Kappa Multiplier Increase "
               "or Tau Multiplier Increase"},
        Naming{"APrefixOfSeveral", "t", 0, "could be "},
        Naming{"AnUnknownName", "xylophone", 0, "no menu command has this name"},
        Naming{"AnIdentifierTheMenuHasNot", "999", 0, "the menu has no command 999"},
        Naming{"Zero", "0", 0, "the menu has no command 0"},
        Naming{"Nothing", " ", 0, "want a menu command's name or identifier"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Items another part of the program adds to the menu are found the same
// way, shortcut and dots left out.
TEST(CommandNamesMenu, ItemsAddedToTheMenuAreNamedToo) {
    // The first number is the depth: Trefoil at 2 lies under Gallery at 1, which lies under Types
    // at 0.
    constexpr MenuTemplateItem items[] = {
        {0, "File", 0, false},
        {1, "&Show Current Params", cmd::showCurrentParams, false},
        {1, "", 0, false},
        {1, "&Open Curve...\tCtrl+O", cmd::openCurve, false},
        {1, "Save &Picture...", cmd::savePicture, false},
        {0, "Types", 0, false},
        {1, "&Gallery", 0, false},
        {2, "Trefoil", cmd::firstGalleryCurve, false},
    };
    const std::vector<MenuCommand> commands =
        menuCommands(MenuResource{"Test", items, static_cast<int>(std::size(items))});
    // Of the eight items, the three headings and the blank one carry no identifier and give no
    // command, which leaves four.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[1].name, "Open Curve");
    EXPECT_EQ(commands[3].location, "Types > Gallery > Trefoil");
    uint16 id = 0;
    std::string error;
    ASSERT_TRUE(findMenuCommand(commands, "open curve", id, error)) << error;
    EXPECT_EQ(id, cmd::openCurve);
    // The dots are dropped from the menu's text, yet typing them must still find the item.
    ASSERT_TRUE(findMenuCommand(commands, "save picture...", id, error)) << error;
    EXPECT_EQ(id, cmd::savePicture);
    // A path may start below the top level and leave out the > signs: Types is not needed here.
    ASSERT_TRUE(findMenuCommand(commands, "gallery trefoil", id, error)) << error;
    EXPECT_EQ(id, cmd::firstGalleryCurve);
    const std::string listing = commandListing(commands);
    EXPECT_NE(listing.find("Open Curve"), std::string::npos);
    // Pins one whole line of the listing, the identifier first and then the path, so a new number
    // for Open Curve has to be carried over here.
    EXPECT_NE(listing.find("  150  File > Open Curve\n"), std::string::npos) << listing;
}

}  // namespace
}  // namespace vx::test
