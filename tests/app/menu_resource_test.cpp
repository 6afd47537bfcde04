// The menu VolMenu as the window loads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/command_ids.h"
#include "resources/vol_menu.h"
#include "tests/app/shell_fixture.h"

namespace vx::test {
namespace {

// Loads the menu by name from the registered resources and checks its tree of nodes: texts, order,
// identifiers, separators and starting marks. Nodes are reached by position where the order
// matters and through findMenuItem where only the identifier does. The classic entries are held to
// fixed places, while the sizes are mostly lower bounds, so a menu can gain items after them.
// textsOf takes the texts of one level only and does not go down into children.
std::vector<std::string> textsOf(const std::vector<MenuNode>& nodes) {
    std::vector<std::string> texts;
    for (const MenuNode& node : nodes) texts.push_back(node.text);
    return texts;
}

using MenuResourceTest = ShellTest;

// Help's text keeps its leading backspace, the mark that pushes it to the right end of the bar.
TEST_F(MenuResourceTest, BarHasItsEntriesWithHelpPushedRight) {
    registerProgramResources();
    MenuHandle menu = loadMenu(nullptr, "VolMenu");
    ASSERT_NE(menu, nullptr);
    // The classic entries, the added Edit after them, Help at the right end.
    EXPECT_EQ(textsOf(menu->bar),
              (std::vector<std::string>{"File", "Types", "View", "&Parameters", "&Edit", "\b&Help"}));
    EXPECT_EQ(textsOf(menu->bar.back().children), (std::vector<std::string>{"&About", "&Contents"}));
    // The shortcut after the tab is part of the node's text, so a changed shortcut fails here too.
    EXPECT_EQ(textsOf(menu->bar[4].children), (std::vector<std::string>{"&Undo\tCtrl+Z", "&Redo\tCtrl+Shift+Z"}));
    // View's classic items come first; what was added follows a separator.
    const std::vector<MenuNode>& view = menu->bar[2].children;
    // Asserted first because begin() + 6 must not run past the end of a shorter list.
    ASSERT_GE(view.size(), 6u);
    EXPECT_EQ(textsOf(std::vector<MenuNode>(view.begin(), view.begin() + 6)),
              (std::vector<std::string>{"&Two Color", "&Shading", "Tumble", "&Rotate Viewer", "&Lens",
                                        "&Light on Top"}));
    // Six items alone need no separator; with a seventh or more, the one at index 6 must be it.
    if (view.size() > 6) {
        EXPECT_TRUE(view[6].isSeparator());
    }
    // The classic sub-menus come first; what was added follows a separator.
    const std::vector<MenuNode>& parameters = menu->bar[3].children;
    ASSERT_GE(parameters.size(), 5u);
    const std::vector<MenuNode> classicParameters(parameters.begin(), parameters.begin() + 5);
    EXPECT_EQ(textsOf(classicParameters), (std::vector<std::string>{"&Number of Steps", "&Width", "&Step Size",
                                                                    "&Kappa Multiplier", "&Tau Multiplier"}));
    // All five sub-menus show the same two texts, so only the identifiers tell them apart; the
    // table test below checks those.
    for (const MenuNode& sub : classicParameters) {
        EXPECT_EQ(textsOf(sub.children), (std::vector<std::string>{"&Increase", "&Decrease"}));
    }
    if (parameters.size() > 5) {
        EXPECT_TRUE(parameters[5].isSeparator());
    }
}

TEST_F(MenuResourceTest, TypesAndParametersGainTheirItemsAfterASeparator) {
    registerProgramResources();
    MenuHandle menu = loadMenu(nullptr, "VolMenu");
    ASSERT_NE(menu, nullptr);
    const std::vector<MenuNode>& types = menu->bar[1].children;
    // Six classic curves at 0 to 5, the separator at 6 and the custom curve at 7 make eight.
    ASSERT_GE(types.size(), 8u);
    EXPECT_TRUE(types[6].isSeparator());
    EXPECT_EQ(types[7].text, "&Custom Curve...");
    EXPECT_EQ(types[7].id, cmd::customCurve);
    EXPECT_FALSE(types[7].checked);
    // Looked up by identifier, so this checks that the item exists and what it says, not where it
    // stands.
    const MenuNode* setValues = findMenuItem(*menu, cmd::setValues);
    ASSERT_NE(setValues, nullptr);
    EXPECT_EQ(setValues->text, "Set &Values...");
}

// One expected menu item: the identifier it is found by, its exact text with the ampersand before
// the access key, and whether it is marked on loading.
struct Item {
    uint16 id;
    const char* text;
    bool checked;
};

TEST_F(MenuResourceTest, EveryItemHasItsIdentifierAndStartMark) {
    registerProgramResources();
    MenuHandle menu = loadMenu(nullptr, "VolMenu");
    ASSERT_NE(menu, nullptr);
    // The identifiers are plain numbers rather than cmd names, so renumbering a command in both
    // the header and the menu still fails here. Four items start marked: the first curve, Pretty
    // Shading, Tumble and Light on Top.
    const Item items[] = {
        {2, "&Show Current Params", false}, {3, "&Reset Params", false},    {101, "E&xit", false},
        {102, "&1: Pseudobaseball", true},  {103, "&2: Helix", false},      {104, "&3: Vortex", false},
        {105, "&4: Phone-cord", false},     {106, "&5: Ruffle", false},     {107, "&6: Random", false},
        {666, "&Two Color", false},         {111, "&Fast Shading", false},  {117, "&Pretty Shading", true},
        {300, "Tumble", true},              {114, "&X-Rotate", false},      {121, "&Y-Rotate", false},
        {120, "&Z-Rotate", false},          {113, "&Wide Angle", false},    {119, "&Telephoto", false},
        {109, "&Light on Top", true},       {116, "&Increase", false},      {129, "&Decrease", false},
        {127, "&Increase", false},          {128, "&Decrease", false},      {112, "&Increase", false},
        {118, "&Decrease", false},          {136, "&Increase", false},      {137, "&Decrease", false},
        {138, "&Increase", false},          {139, "&Decrease", false},      {134, "&About", false},
        {135, "&Contents", false},
    };
    for (const Item& item : items) {
        const MenuNode* node = findMenuItem(*menu, item.id);
        // The identifier is printed because texts such as "&Increase" occur five times and would
        // not tell which row failed.
        ASSERT_NE(node, nullptr) << item.id;
        EXPECT_EQ(node->text, item.text) << item.id;
        EXPECT_EQ(node->checked, item.checked) << item.id;
    }
    // The sub-menus of Parameters hold their own pair each.
    const std::vector<MenuNode>& parameters = menu->bar[3].children;
    // A lookup by identifier cannot tell which sub-menu holds an item, so the pairs are checked by
    // position too. They stand in the order of the sub-menus: 116 and 129 belong to Number of
    // Steps, 127 and 128 to Width.
    const uint16 pairs[][2] = {{116, 129}, {127, 128}, {112, 118}, {136, 137}, {138, 139}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(parameters[i].children[0].id, pairs[i][0]);
        EXPECT_EQ(parameters[i].children[1].id, pairs[i][1]);
    }
}

// The commands that take the view out of the window follow the classic
// items of File behind a separator, and Exit stays last, behind one too.
TEST_F(MenuResourceTest, FileHasTheExportCommandsBetweenSeparators) {
    registerProgramResources();
    MenuHandle menu = loadMenu(nullptr, "VolMenu");
    ASSERT_NE(menu, nullptr);
    const std::vector<MenuNode>& file = menu->bar[0].children;
    ASSERT_GE(file.size(), 3u);
    EXPECT_EQ(file[0].text, "&Show Current Params");
    EXPECT_EQ(file[1].text, "&Reset Params");
    EXPECT_EQ(file.back().text, "E&xit");
    std::vector<std::string> exports;
    const uint16 ids[] = {cmd::savePicture, cmd::copyPicture, cmd::saveAnimation, cmd::exportMesh};
    // This lookup searches the whole menu; that the commands stand in File is checked below.
    for (const uint16 id : ids) {
        const MenuNode* node = findMenuItem(*menu, id);
        ASSERT_NE(node, nullptr) << id;
        exports.push_back(node->text);
    }
    EXPECT_EQ(exports, (std::vector<std::string>{"Save &Picture...", "&Copy Picture\tCtrl+C", "Save &Animation...",
                                                 "Export &Mesh..."}));
    // Ends as the index of Save Picture, or as the size of the list when File does not hold it,
    // which the assertion after the loop catches.
    size_t first = 0;
    while (first < file.size() && file[first].id != cmd::savePicture) ++first;
    ASSERT_LT(first, file.size());
    EXPECT_TRUE(file[first - 1].isSeparator());
    // Three places on from Save Picture, so only two items stand between them: with Save Picture
    // at 3, Export Mesh must be at 6.
    EXPECT_EQ(file[first + 3].id, cmd::exportMesh);
    // Exit is the last item, so its separator is the last but one.
    EXPECT_TRUE(file[file.size() - 2].isSeparator());
}

}  // namespace
}  // namespace vx::test
