// The two scroll bars and the two mouse buttons.
#include <gtest/gtest.h>

#include <cmath>

#include <ostream>

#include "tests/app/shell_fixture.h"
#include "viewer/viewer_motion.h"

namespace vx::test {
namespace {

// Default display: spans 1904 (x) and 1022 (y); a line is 59 or 31, a page
// 238 or 127; the ranges are ±952 and ±511.
class ScrollTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startAndSettle();
        sendMessage(window, Msg::Command, 300, 0);  // Tumble off: the viewer stays put
    }
    // The position passes through uint16 so that a negative value fills only the low word of the
    // LParam: -400 travels as 65136, and the high word stays 0.
    void scroll(ScrollBar bar, ScrollCode code, int16 position = 0) {
        sendMessage(window, bar == ScrollBar::Horizontal ? Msg::HScroll : Msg::VScroll,
                    static_cast<WParam>(code), makeLParam(static_cast<uint16>(position), 0));
    }
};

struct ScrollCase {
    const char* name;
    ScrollBar bar;
    ScrollCode code;
    int16 position;     // for ThumbPosition
    int16 expected;     // the thumb afterwards, from 0
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScrollCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class ScrollCodeTest : public ScrollTest, public ::testing::WithParamInterface<ScrollCase> {};

// The expected viewer is made by applying panViewer() to a copy taken before the message. The
// thumb starts at 0, so its new position is also its movement. In the clamped cases the pan has to
// follow the clamped value: a thumb dropped at 5000 pans by 952.
TEST_P(ScrollCodeTest, MovesTheThumbAndPansByItsMovement) {
    const ScrollCase& c = GetParam();
    Viewer expected = theViewer;
    // For codes that move nothing the copy stays untouched, so the viewer must come out unchanged.
    if (c.expected != 0) {
        // Horizontal: the pan is new - old; vertical: old - new.
        if (c.bar == ScrollBar::Horizontal) panViewer(expected, c.expected, 0);
        else panViewer(expected, 0, static_cast<int16>(-c.expected));
    }
    EXPECT_EQ(sendMessage(window, c.bar == ScrollBar::Horizontal ? Msg::HScroll : Msg::VScroll,
                          static_cast<WParam>(c.code), makeLParam(static_cast<uint16>(c.position), 0)),
              0);
    EXPECT_EQ(getScrollPos(window, c.bar), c.expected);
    EXPECT_EQ(c.bar == ScrollBar::Horizontal ? appState.scrollPosX : appState.scrollPosY, c.expected);
    EXPECT_EQ(appState.redrawFlag, c.expected != 0 ? 1 : 0);
    EXPECT_EQ(appState.rebuildFlag, 0);
    expectSameViewer(theViewer, expected);
}

// A line agrees with a 32nd of the span and a page with an eighth, both cut to whole numbers: 1904
// / 32 = 59.5 gives 59, and 1022 / 8 = 127.75 gives 127. ThumbTrack expects 0 despite its
// position, because the thumb and the view move only on ThumbPosition, when it is released. Top,
// Bottom and EndScroll do nothing either.
INSTANTIATE_TEST_SUITE_P(
    Codes, ScrollCodeTest,
    ::testing::Values(ScrollCase{"HLineUp", ScrollBar::Horizontal, ScrollCode::LineUp, 0, -59},
                      ScrollCase{"HLineDown", ScrollBar::Horizontal, ScrollCode::LineDown, 0, 59},
                      ScrollCase{"HPageUp", ScrollBar::Horizontal, ScrollCode::PageUp, 0, -238},
                      ScrollCase{"HPageDown", ScrollBar::Horizontal, ScrollCode::PageDown, 0, 238},
                      ScrollCase{"HThumb", ScrollBar::Horizontal, ScrollCode::ThumbPosition, 300, 300},
                      ScrollCase{"HThumbNegative", ScrollBar::Horizontal, ScrollCode::ThumbPosition, -400, -400},
                      ScrollCase{"HThumbClamped", ScrollBar::Horizontal, ScrollCode::ThumbPosition, 5000, 952},
                      ScrollCase{"HThumbTrack", ScrollBar::Horizontal, ScrollCode::ThumbTrack, 300, 0},
                      ScrollCase{"HTop", ScrollBar::Horizontal, ScrollCode::Top, 0, 0},
                      ScrollCase{"HBottom", ScrollBar::Horizontal, ScrollCode::Bottom, 0, 0},
                      ScrollCase{"HEnd", ScrollBar::Horizontal, ScrollCode::EndScroll, 0, 0},
                      ScrollCase{"VLineUp", ScrollBar::Vertical, ScrollCode::LineUp, 0, -31},
                      ScrollCase{"VLineDown", ScrollBar::Vertical, ScrollCode::LineDown, 0, 31},
                      ScrollCase{"VPageUp", ScrollBar::Vertical, ScrollCode::PageUp, 0, -127},
                      ScrollCase{"VPageDown", ScrollBar::Vertical, ScrollCode::PageDown, 0, 127},
                      ScrollCase{"VThumb", ScrollBar::Vertical, ScrollCode::ThumbPosition, -200, -200},
                      ScrollCase{"VThumbClamped", ScrollBar::Vertical, ScrollCode::ThumbPosition, -9000, -511},
                      ScrollCase{"VThumbTrack", ScrollBar::Vertical, ScrollCode::ThumbTrack, -200, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The pan comes from the movement left after clamping. Once the thumb is at 952, a further line or
// page moves it by 0, so there must be no pan and no redraw.
TEST_F(ScrollTest, LineStepAtTheEndOfTheRangeChangesNothing) {
    scroll(ScrollBar::Horizontal, ScrollCode::ThumbPosition, 950);
    scroll(ScrollBar::Horizontal, ScrollCode::LineDown);  // 950 + 59 clamps to 952
    EXPECT_EQ(getScrollPos(window, ScrollBar::Horizontal), 952);
    // The cycle clears the redraw flag set by the scrolling above. Without it the check for 0
    // below would fail whatever the last two messages did.
    cycle();
    const Viewer before = theViewer;
    scroll(ScrollBar::Horizontal, ScrollCode::LineDown);
    scroll(ScrollBar::Horizontal, ScrollCode::PageDown);
    EXPECT_EQ(getScrollPos(window, ScrollBar::Horizontal), 952);
    EXPECT_EQ(appState.redrawFlag, 0);
    expectSameViewer(theViewer, before);
}

// Tracking to 250 must leave no trace: the release at 100 is measured from the stored position,
// also 100, so the movement is 0.
TEST_F(ScrollTest, ThumbReleasedWhereItStartedChangesNothing) {
    scroll(ScrollBar::Vertical, ScrollCode::ThumbPosition, 100);
    cycle();
    const Viewer before = theViewer;
    scroll(ScrollBar::Vertical, ScrollCode::ThumbTrack, 250);
    scroll(ScrollBar::Vertical, ScrollCode::ThumbPosition, 100);
    EXPECT_EQ(getScrollPos(window, ScrollBar::Vertical), 100);
    EXPECT_EQ(appState.redrawFlag, 0);
    expectSameViewer(theViewer, before);
}

// The other cases start from 0, where position and movement are the same number. Here the start
// differs: 100 to -59 is a pan of -159, and 40 to -31, with the vertical sign reversed, is a pan
// of 71.
TEST_F(ScrollTest, PanIsTheThumbMovementFromWhereItWas) {
    scroll(ScrollBar::Horizontal, ScrollCode::ThumbPosition, 100);
    Viewer expected = theViewer;
    panViewer(expected, -159, 0);  // 100 -> -59
    scroll(ScrollBar::Horizontal, ScrollCode::ThumbPosition, -59);
    expectSameViewer(theViewer, expected);

    scroll(ScrollBar::Vertical, ScrollCode::ThumbPosition, 40);
    // Taken anew after the thumb was set to 40, since that message has already panned the viewer.
    expected = theViewer;
    panViewer(expected, 0, 71);  // 40 -> -31: old - new
    scroll(ScrollBar::Vertical, ScrollCode::ThumbPosition, -31);
    expectSameViewer(theViewer, expected);
}

using MouseTest = ShellTest;

TEST_F(MouseTest, ButtonsDollyByHalfAUnitWhereverThePointerIs) {
    startAndSettle();
    struct Press {
        Msg message;
        double delta;
    };
    for (const Press press : {Press{Msg::LButtonDown, -0.5}, Press{Msg::RButtonDown, 0.5}}) {
        // The two opposite corners of a 640x480 client area and a point near its top edge must all
        // give the same dolly, so the pointer position plays no part.
        for (LParam where : {makeLParam(0, 0), makeLParam(639, 479), makeLParam(320, 10)}) {
            // No cycle runs inside the loop, so the flag has to be cleared by hand to show that
            // each press sets it.
            appState.redrawFlag = 0;
            Viewer expected = theViewer;
            dollyViewer(expected, press.delta);
            EXPECT_EQ(sendMessage(window, press.message, 0, where), 0);
            expectSameViewer(theViewer, expected);
            EXPECT_EQ(appState.redrawFlag, 1);
            EXPECT_EQ(appState.rebuildFlag, 0);
        }
    }
}

TEST_F(MouseTest, LeftPressBringsTheEyeNearer) {
    startAndSettle();
    const double distance = theViewer.distance;
    sendMessage(window, Msg::LButtonDown, 0, 0);
    EXPECT_EQ(theViewer.distance, distance + -0.5);
    sendMessage(window, Msg::RButtonDown, 0, 0);
    sendMessage(window, Msg::RButtonDown, 0, 0);
    // The sum is written in the order in which the presses add to the distance. Doubles round
    // after each addition, so another grouping might differ in the last bit and fail the exact
    // comparison.
    EXPECT_EQ(theViewer.distance, (distance + -0.5 + 0.5) + 0.5);
}

// A drag turns the view and nothing else: the eye stays as far from the
// centre, the curve is not built again.
TEST_F(MouseTest, ADragTurnsTheViewAboutItsCentreAndAWheelNotchDolliesByATenth) {
    startAndSettle();
    appState.tumbleOn = 0;
    const Viewer before = theViewer;
    appState.redrawFlag = 0;
    // -30 goes through uint16 so that its sign bits do not spill into the high word, which carries
    // the 12.
    EXPECT_EQ(sendMessage(window, Msg::MouseDrag, 0, makeLParam(static_cast<uint16>(-30), 12)), 0);
    EXPECT_FALSE(theViewer.orientation == before.orientation);
    EXPECT_EQ(theViewer.center, before.center);
    EXPECT_EQ(theViewer.distance, before.distance);
    // The eye must have moved around the centre at the same distance. Its position comes out of
    // rounded arithmetic, hence the tolerance, while centre and distance are compared exactly.
    EXPECT_NEAR(length(theViewer.eye - theViewer.center), before.distance, 1e-12);
    EXPECT_EQ(appState.redrawFlag, 1);
    EXPECT_EQ(appState.rebuildFlag, 0);

    // A drag of nothing changes nothing.
    const Viewer turned = theViewer;
    // Cleared because the first drag set it, and the check below has to show that an empty drag
    // does not set it again.
    appState.redrawFlag = 0;
    sendMessage(window, Msg::MouseDrag, 0, makeLParam(0, 0));
    expectSameViewer(theViewer, turned);
    EXPECT_EQ(appState.redrawFlag, 0);

    struct Turn {
        int16 wheel;
        double factor;
    };
    // The factor follows 0.9 to the power of wheel / 120: a notch forward gives 0.9, a notch back
    // 1 / 0.9, and half a notch the square root of 0.9, about 0.949. Two half notches therefore
    // equal one whole.
    for (const Turn turn : {Turn{120, 0.9}, Turn{-120, 1.0 / 0.9}, Turn{60, std::sqrt(0.9)}}) {
        // Read anew for each turn, because the distance carries over from one to the next and each
        // factor applies to the current value.
        const double distance = theViewer.distance;
        sendMessage(window, Msg::MouseWheel, static_cast<WParam>(turn.wheel), 0);
        EXPECT_NEAR(theViewer.distance, distance * turn.factor, 1e-12 * distance) << turn.wheel;
        EXPECT_EQ(theViewer.orientation, turned.orientation);
    }
}

}  // namespace
}  // namespace vx::test
