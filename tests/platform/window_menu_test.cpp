/*
 * Checks how flat menu tables become trees, and how commands in those trees are found, checked and
 * tied to windows. A resource is registered, loadMenu builds a new tree from it by name, and the
 * lookups then work on that tree by command id. Id 0 marks entries that are not commands, so no
 * lookup returns them. Check marks are changed through checkMenuItem, which also tells the display
 * when the menu belongs to a window.
 */
#include "platform/window/window.h"
#include "tests/platform/window_fixture.h"

namespace vx::testing {
namespace {

// Depth goes 1, 2, 2 and back to 1 around Shading, so the loader has to return to View's list for
// Light. The last field is the initial check mark, set here for 20 and 22.
const MenuTemplateItem smallMenuItems[] = {
    {0, "&File", 0, false},
    {1, "&Open", 10, false},
    {1, "E&xit", 11, false},
    {0, "View", 0, false},
    {1, "Tumble", 20, true},
    {1, "&Shading", 0, false},
    {2, "&Fast", 21, false},
    {2, "&Pretty", 22, true},
    {1, "&Light", 23, false},
    {0, "\b&Help", 0, false},
    {1, "&About", 30, false},
};
// The count must equal the number of rows above, eleven here.
const MenuResource smallMenu{"SmallMenu", smallMenuItems, 11};

// Depth jumps from 0 to 2, so the second row has no parent at depth 1 to belong to.
const MenuTemplateItem skippingItems[] = {
    {0, "&File", 0, false},
    {2, "&Deep", 10, false},  // a sub-menu item with no drop-down above it
};
const MenuResource skippingMenu{"Skipping", skippingItems, 2};

class Menus : public WindowServicesTest {
protected:
    // Both resources are registered, the malformed one too: it is loadMenu that rejects it, not
    // registration.
    void SetUp() override {
        WindowServicesTest::SetUp();
        registerMenuResource(smallMenu);
        registerMenuResource(skippingMenu);
    }
};

TEST_F(Menus, TheResourceBecomesATreeThatKeepsMnemonicsAndTheRightPush) {
    MenuHandle menu = loadMenu(nullptr, "SmallMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name, "SmallMenu");
    ASSERT_EQ(menu->bar.size(), 3u);
    EXPECT_EQ(menu->bar[0].text, "&File");
    // The leading \b stays in the text, as the & does; the loader does not interpret either.
    EXPECT_EQ(menu->bar[2].text, "\b&Help");
    ASSERT_EQ(menu->bar[1].children.size(), 3u);
    const MenuNode& shading = menu->bar[1].children[1];
    EXPECT_EQ(shading.text, "&Shading");
    ASSERT_EQ(shading.children.size(), 2u);
    EXPECT_EQ(shading.children[1].id, 22);
    EXPECT_TRUE(shading.children[1].checked);
    EXPECT_EQ(menu->bar[1].children[2].text, "&Light");  // back up a level after the sub-menu
    EXPECT_EQ(menu->bar[2].children[0].id, 30);

    EXPECT_EQ(loadMenu(nullptr, "NoSuchMenu"), nullptr);
    // A skipped level makes the whole load fail with null, the same answer as an unknown name,
    // rather than giving a partial tree.
    EXPECT_EQ(loadMenu(nullptr, "Skipping"), nullptr);
}

TEST_F(Menus, FindMenuItemFindsCommandsAtAnyDepthButNotDropDowns) {
    MenuHandle menu = loadMenu(nullptr, "SmallMenu");
    ASSERT_NE(findMenuItem(*menu, 21), nullptr);
    EXPECT_EQ(findMenuItem(*menu, 21)->text, "&Fast");
    EXPECT_EQ(findMenuItem(*menu, 11)->text, "E&xit");
    EXPECT_EQ(findMenuItem(*menu, 0), nullptr);  // the drop-downs carry id 0
    EXPECT_EQ(findMenuItem(*menu, 99), nullptr);
}

TEST_F(Menus, CheckMenuItemReturnsThePreviousStateAndTellsTheBackend) {
    MenuHandle menu = loadMenu(nullptr, "SmallMenu");
    WindowHandle window = makeWindow(menu);
    EXPECT_EQ(getMenu(window), menu);
    EXPECT_TRUE(isMenuItemChecked(menu, 20));
    EXPECT_FALSE(isMenuItemChecked(menu, 21));

    EXPECT_EQ(checkMenuItem(menu, 20, MenuCheck::Unchecked), 1);
    // The second identical call returns 0, the state the first one left, so the return value is
    // always the state before the call.
    EXPECT_EQ(checkMenuItem(menu, 20, MenuCheck::Unchecked), 0);
    EXPECT_EQ(checkMenuItem(menu, 21, MenuCheck::Checked), 0);
    // -1 means there is no such command, which keeps it distinct from 0 for an unchecked one.
    EXPECT_EQ(checkMenuItem(menu, 99, MenuCheck::Checked), -1);
    EXPECT_FALSE(isMenuItemChecked(menu, 20));
    EXPECT_TRUE(isMenuItemChecked(menu, 21));
    EXPECT_FALSE(isMenuItemChecked(menu, 99));

    // Four calls gave three reports: the repeated uncheck of 20 is reported although nothing
    // changed, and the unknown 99 is not.
    ASSERT_EQ(display.checkChanges().size(), 3u);
    EXPECT_EQ(display.checkChanges()[0].window, window);
    EXPECT_EQ(display.checkChanges()[0].itemId, 20);
    EXPECT_FALSE(display.checkChanges()[0].checked);
    EXPECT_EQ(display.checkChanges()[2].itemId, 21);
    EXPECT_TRUE(display.checkChanges()[2].checked);
}

TEST_F(Menus, AWindowWithoutAMenuOfItsOwnGetsItsClassMenu) {
    WindowClass c = testClass("WithMenu");
    c.menuName = "SmallMenu";
    ASSERT_TRUE(registerClass(c));
    WindowHandle window =
        createWindow("WithMenu", "t", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr);
    // The null menu argument makes createWindow fall back to the class's menuName and load it.
    ASSERT_NE(getMenu(window), nullptr);
    EXPECT_EQ(getMenu(window)->name, "SmallMenu");
    // Each window's menu is its own copy of the resource.
    MenuHandle other = loadMenu(nullptr, "SmallMenu");
    checkMenuItem(other, 21, MenuCheck::Checked);
    EXPECT_FALSE(isMenuItemChecked(getMenu(window), 21));
}

}  // namespace
}  // namespace vx::testing

namespace vx::testing {
namespace {

const MenuTemplateItem separatedItems[] = {
    {0, "&File", 0, false},
    {1, "&Open", 10, false},
    {1, "", 0, false},
    {1, "E&xit", 11, false},
};
const MenuResource separatedMenu{"Separated", separatedItems, 4};

// Needs just its own small resource, so it runs on the base fixture. A row with neither text nor
// id still takes a place in the list, which is why Exit is at index 2.
TEST_F(WindowServicesTest, ALineWithoutTextOrIdIsASeparatorThatNoIdentifierFinds) {
    registerMenuResource(separatedMenu);
    MenuHandle menu = loadMenu(nullptr, "Separated");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->bar[0].children.size(), 3u);
    EXPECT_TRUE(menu->bar[0].children[1].isSeparator());
    EXPECT_FALSE(menu->bar[0].children[0].isSeparator());
    EXPECT_EQ(findMenuItem(*menu, 0), nullptr);
    // Compares addresses: the lookup returns the node inside the tree, not a copy.
    EXPECT_EQ(findMenuItem(*menu, 11), &menu->bar[0].children[2]);
}

}  // namespace
}  // namespace vx::testing
