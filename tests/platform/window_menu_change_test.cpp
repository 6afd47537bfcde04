// Items added, removed and retitled while the program runs.
#include "platform/window/window.h"
#include "tests/platform/window_fixture.h"

namespace vx::testing {
namespace {

// The first number in a row is its depth: 0 is a bar entry, and a deeper row belongs to the
// nearest shallower row above it. File thus holds 10, a separator and 11, while View holds
// Shading, which holds 21 and 22.
const MenuTemplateItem changingItems[] = {
    {0, "&File", 0, false},
    {1, "&Open", 10, false},
    {1, "", 0, false},
    {1, "E&xit", 11, false},
    {0, "View", 0, false},
    {1, "&Shading", 0, false},
    {2, "&Fast", 21, false},
    {2, "&Pretty", 22, true},
};
// The last value is the number of rows in the table and has to change with it.
const MenuResource changingMenu{"Changing", changingItems, 8};

// Builds a node without children; code that needs a drop-down fills in children itself.
MenuNode command(const char* text, uint16 id, const char* tip = "") {
    MenuNode node;
    node.text = text;
    node.id = id;
    node.statusTip = tip;
    return node;
}

// Lists one level only, without descending. Separators and drop-downs appear as 0, so their places
// in the order can be checked too.
std::vector<uint16> idsOf(const std::vector<MenuNode>& nodes) {
    std::vector<uint16> ids;
    for (const MenuNode& node : nodes) ids.push_back(node.id);
    return ids;
}

// Gives each test a window that owns a loaded menu bar, so that edits to the menu are reported to
// the display.
class MenuChanges : public WindowServicesTest {
protected:
    // The base set-up comes first because it resets the services and installs the display. The
    // resource must then be registered before loadMenu can find it by name.
    void SetUp() override {
        WindowServicesTest::SetUp();
        registerMenuResource(changingMenu);
        menu = loadMenu(nullptr, "Changing");
        ASSERT_NE(menu, nullptr);
        window = makeWindow(menu);
    }
    const std::vector<MenuNode>& file() const { return menu->bar[0].children; }
    MenuHandle menu = nullptr;
    WindowHandle window = nullptr;
};

// From 10, 0, 11 the insertions give 10, 0, 160, 11, then 10, 0, 160, 161, 11, then 10, 0, 160,
// 161, 0, 11. The second uses an item that was itself just inserted as its anchor.
TEST_F(MenuChanges, ItemsGoBeforeOrAfterTheirAnchorInItsListAndTheWindowHears) {
    ASSERT_TRUE(insertMenuItem(menu, 11, MenuPlace::Before, command("&1 a.volutrix", 160)));
    ASSERT_TRUE(insertMenuItem(menu, 160, MenuPlace::After, command("&2 b.volutrix", 161)));
    ASSERT_TRUE(insertMenuItem(menu, 11, MenuPlace::Before, MenuNode{}));  // a separator
    EXPECT_EQ(idsOf(file()), (std::vector<uint16>{10, 0, 160, 161, 0, 11}));
    EXPECT_TRUE(file()[4].isSeparator());
    // Deeper lists too: the anchor's own.
    ASSERT_TRUE(insertMenuItem(menu, 21, MenuPlace::After, command("&Medium", 23)));
    EXPECT_EQ(idsOf(menu->bar[1].children[0].children), (std::vector<uint16>{21, 23, 22}));
    // Three insertions under File and one under Shading, each reported once.
    EXPECT_EQ(display.menuChanges(), 4);
    // The new commands are found, checked and chosen like the resource's.
    EXPECT_EQ(checkMenuItem(menu, 161, MenuCheck::Checked), 0);
    EXPECT_TRUE(isMenuItemChecked(menu, 161));
}

TEST_F(MenuChanges, ADropDownGoesInWithItsItems) {
    MenuNode gallery;
    gallery.text = "&Gallery";
    gallery.children = {command("Circle", 170, "kappa = 1"), command("Helix", 171)};
    ASSERT_TRUE(insertMenuItem(menu, 10, MenuPlace::After, gallery));
    ASSERT_EQ(file().size(), 4u);
    EXPECT_EQ(file()[1].text, "&Gallery");
    // The children are searchable by id straight away, so the whole subtree went in and not just
    // its title.
    ASSERT_NE(findMenuItem(*menu, 170), nullptr);
    EXPECT_EQ(findMenuItem(*menu, 170)->statusTip, "kappa = 1");
}

TEST_F(MenuChanges, NoAnchorOrACommandAlreadyThereChangesNothing) {
    EXPECT_FALSE(insertMenuItem(menu, 99, MenuPlace::Before, command("x", 40)));
    EXPECT_FALSE(insertMenuItem(menu, 0, MenuPlace::Before, command("x", 40)));  // drop-downs and separators are no anchors
    // The anchor exists, but 11 is already in the menu, and a command id may occur only once.
    EXPECT_FALSE(insertMenuItem(menu, 10, MenuPlace::After, command("Again", 11)));
    MenuNode holding;
    holding.text = "Sub";
    holding.children = {command("y", 41), command("Open again", 10)};
    // The duplicate, 10, is hidden among the drop-down's children. The whole subtree is refused,
    // so the unused 41 does not get in either.
    EXPECT_FALSE(insertMenuItem(menu, 10, MenuPlace::After, holding));
    EXPECT_FALSE(insertMenuItem(nullptr, 10, MenuPlace::After, command("x", 40)));
    EXPECT_EQ(idsOf(file()), (std::vector<uint16>{10, 0, 11}));
    EXPECT_EQ(display.menuChanges(), 0);
}

TEST_F(MenuChanges, RemovingAndRetitlingAddressCommandsOnly) {
    ASSERT_TRUE(insertMenuItem(menu, 11, MenuPlace::Before, command("&1 a", 160)));
    ASSERT_TRUE(setMenuItemText(menu, 160, "&1 b", "/home/b"));
    EXPECT_EQ(findMenuItem(*menu, 160)->text, "&1 b");
    EXPECT_EQ(findMenuItem(*menu, 160)->statusTip, "/home/b");
    EXPECT_TRUE(removeMenuItem(menu, 160));
    EXPECT_FALSE(removeMenuItem(menu, 160));
    // Id 0 is shared by separators and drop-downs, so it addresses none of them.
    EXPECT_FALSE(removeMenuItem(menu, 0));
    EXPECT_FALSE(setMenuItemText(menu, 160, "gone"));
    EXPECT_EQ(idsOf(file()), (std::vector<uint16>{10, 0, 11}));
    // The insertion, the retitling and the first removal count; the refused calls report nothing.
    EXPECT_EQ(display.menuChanges(), 3);
}

TEST_F(MenuChanges, RemovingTheOnlyItemBetweenTwoSeparatorsLeavesOne) {
    ASSERT_TRUE(insertMenuItem(menu, 11, MenuPlace::Before, command("&1 a", 160)));
    ASSERT_TRUE(insertMenuItem(menu, 11, MenuPlace::Before, MenuNode{}));
    EXPECT_EQ(idsOf(file()), (std::vector<uint16>{10, 0, 160, 0, 11}));
    // Taking out 160 alone would leave 10, 0, 0, 11, so the removal also drops one of the two
    // separators that now touch.
    ASSERT_TRUE(removeMenuItem(menu, 160));
    EXPECT_EQ(idsOf(file()), (std::vector<uint16>{10, 0, 11}));
    EXPECT_TRUE(file()[1].isSeparator());
}

TEST_F(MenuChanges, AMenuOfNoWindowChangesQuietly) {
    MenuHandle loose = loadMenu(nullptr, "Changing");
    ASSERT_TRUE(insertMenuItem(loose, 10, MenuPlace::After, command("x", 40)));
    EXPECT_NE(findMenuItem(*loose, 40), nullptr);
    // Loading the resource twice gives separate trees, so the edit to one does not show in the
    // window's menu.
    EXPECT_EQ(findMenuItem(*menu, 40), nullptr);
    EXPECT_EQ(display.menuChanges(), 0);
}

}  // namespace
}  // namespace vx::testing
