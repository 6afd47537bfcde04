/*
 * Checks the position and range that a window keeps for each of its two scroll bars. A position is
 * clamped to the current range when it is set, and again when the range narrows, so the thumb
 * stays within its limits.
 */
#include "platform/window/window.h"
#include "tests/platform/window_fixture.h"

namespace vx::testing {
namespace {

using ScrollBars = WindowServicesTest;

TEST_F(ScrollBars, PositionsAreClampedToTheRangeAndTheOldPositionReturned) {
    WindowHandle window = makeWindow();
    setScrollRange(window, ScrollBar::Horizontal, -952, 952, false);
    struct Step {
        int16 asked;
        int16 old;
        int16 now;
    };
    // Each row starts from the position the previous one left, so the order matters. Asking for
    // 2000 returns 59 and stores 952, and the next row then gets 952 back as the old position.
    const Step steps[] = {
        {0, 0, 0}, {59, 0, 59}, {2000, 59, 952}, {-2000, 952, -952}, {-952, -952, -952}, {-10, -952, -10},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.asked);
        EXPECT_EQ(setScrollPos(window, ScrollBar::Horizontal, s.asked, true), s.old);
        EXPECT_EQ(getScrollPos(window, ScrollBar::Horizontal), s.now);
    }
    // The bars are independent.
    EXPECT_EQ(getScrollPos(window, ScrollBar::Vertical), 0);
    // Starting from 1, which is no expected answer, shows that both outputs are really written.
    int16 low = 1;
    int16 high = 1;
    getScrollRange(window, ScrollBar::Horizontal, low, high);
    EXPECT_EQ(low, -952);
    EXPECT_EQ(high, 952);
    getScrollRange(window, ScrollBar::Vertical, low, high);
    EXPECT_EQ(low, 0);
    // A bar whose range was never set runs from 0 to 100.
    EXPECT_EQ(high, 100);
}

TEST_F(ScrollBars, ANarrowerRangePullsTheThumbIn) {
    WindowHandle window = makeWindow();
    setScrollRange(window, ScrollBar::Vertical, -500, 500, false);
    setScrollPos(window, ScrollBar::Vertical, 400, true);
    setScrollRange(window, ScrollBar::Vertical, -100, 100, false);
    EXPECT_EQ(getScrollPos(window, ScrollBar::Vertical), 100);
    // Two range changes and one position change; the ranges count although their last argument is
    // false.
    EXPECT_EQ(display.scrollBarUpdates(), 3);
}

TEST_F(ScrollBars, ADeadWindowHasNoBars) {
    WindowHandle window = makeWindow();
    destroyWindow(window);
    // The old position of a dead window is given as 0, and the 5 is not stored.
    EXPECT_EQ(setScrollPos(window, ScrollBar::Horizontal, 5, true), 0);
    EXPECT_EQ(getScrollPos(window, ScrollBar::Horizontal), 0);
}

}  // namespace
}  // namespace vx::testing
