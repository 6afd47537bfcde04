// The View menu's additions on the running program: Outlines, Background,
// Projection and Look Along, with their marks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/view_commands.h"
#include "app/curve_state.h"
#include "app/window_bitmap.h"
#include "resources/command_ids.h"
#include "tests/app/shell_fixture.h"

namespace vx::test {
namespace {

const uint16 viewMarks[] = {cmd::outlines, cmd::backgroundClassicGreen, cmd::backgroundWhite,
                            cmd::backgroundBlack, cmd::perspectiveProjection, cmd::orthographicProjection};

struct LookRow {
    const char* name;
    std::vector<uint16> commands;
    bool outlines;
    ColorRef background;
    bool orthographic;
    std::vector<uint16> marked;  // of viewMarks
    bool changesPicture = true;
};

void PrintTo(const LookRow& row, std::ostream* os) { *os << row.name; }

class LookCommandTest : public ShellTest, public ::testing::WithParamInterface<LookRow> {};

// Each command changes what it names and moves its marks; the frame is drawn
// again, the ribbon is not built again, and a second run of the same
// commands changes nothing more.
TEST_P(LookCommandTest, ChangesTheLookAndItsMarksAndRedraws) {
    const LookRow& row = GetParam();
    startAndSettle();
    sendMessage(window, Msg::Command, cmd::tumble, 0);
    cycle();
    const int builds = ribbonBuilds();
    const std::vector<ColorRef> before = pixels();
    for (const uint16 id : row.commands) sendMessage(window, Msg::Command, id, 0);
    EXPECT_EQ(appState.redrawFlag, row.commands.empty() ? 0 : 1);
    EXPECT_EQ(appState.rebuildFlag, 0);
    EXPECT_EQ(appState.canvas->outlines != 0, row.outlines);
    EXPECT_EQ(appState.canvas->backgroundColor, row.background);
    EXPECT_EQ(theViewer.orthographic != 0, row.orthographic);
    for (const uint16 id : viewMarks) {
        const bool expected = std::find(row.marked.begin(), row.marked.end(), id) != row.marked.end();
        EXPECT_EQ(checked(id), expected) << "item " << id;
    }
    cycle();
    EXPECT_EQ(ribbonBuilds(), builds);
    EXPECT_EQ(pixels() != before, row.changesPicture);
    EXPECT_EQ(pixels()[0], row.background) << "the corner is background";
}

constexpr ColorRef green = rgb(0, 255, 0);
constexpr ColorRef white = rgb(255, 255, 255);
constexpr ColorRef black = rgb(0, 0, 0);

INSTANTIATE_TEST_SUITE_P(
    View, LookCommandTest,
    ::testing::Values(
        LookRow{"AtStart", {}, true, green, false, {cmd::outlines, cmd::backgroundClassicGreen, cmd::perspectiveProjection},
                false},
        LookRow{"OutlinesOff", {cmd::outlines}, false, green, false,
                {cmd::backgroundClassicGreen, cmd::perspectiveProjection}},
        LookRow{"OutlinesOffAndOnAgainOnWhite", {cmd::outlines, cmd::backgroundWhite, cmd::outlines}, true, white,
                false, {cmd::outlines, cmd::backgroundWhite, cmd::perspectiveProjection}},
        LookRow{"Handout", {cmd::backgroundWhite, cmd::outlines}, false, white, false,
                {cmd::backgroundWhite, cmd::perspectiveProjection}},
        LookRow{"Black", {cmd::backgroundWhite, cmd::backgroundBlack}, true, black, false,
                {cmd::outlines, cmd::backgroundBlack, cmd::perspectiveProjection}},
        LookRow{"Orthographic", {cmd::orthographicProjection}, true, green, true,
                {cmd::outlines, cmd::backgroundClassicGreen, cmd::orthographicProjection}},
        LookRow{"PerspectiveAgain", {cmd::orthographicProjection, cmd::perspectiveProjection}, true, green, false,
                {cmd::outlines, cmd::backgroundClassicGreen, cmd::perspectiveProjection}, false}),
    [](const ::testing::TestParamInfo<LookRow>& row) { return std::string(row.param.name); });

// The curve's points in view coordinates.
std::vector<Vec3> pointsInView() {
    std::vector<Vec3> points;
    for (int i = 0; i < shellRibbon.count(); ++i) {
        points.push_back(theViewer.orientation * (shellRibbon.samples()[i].point - theViewer.center));
    }
    return points;
}

double zeroTorsion(double) { return 0.0; }

using LookAlongTest = ShellTest;

// A plane curve seen along its third principal axis is seen face on: all
// its points at one depth, and the picture as wide as the curve.
TEST_F(LookAlongTest, ThirdAxisShowsAPlaneCurveFaceOn) {
    startAndSettle();
    sendMessage(window, Msg::Command, cmd::tumble, 0);
    curveParams.tauFn = zeroTorsion;
    appState.rebuildFlag = 1;
    cycle();
    sendMessage(window, Msg::Command, cmd::lookAlongThirdAxis, 0);
    EXPECT_EQ(appState.redrawFlag, 1);
    for (const Vec3& q : pointsInView()) EXPECT_NEAR(q.z, 0.0, 1e-9 * theViewer.size);
    cycle();
}

// The Helix seen along its first axis, the direction it climbs in, shows
// its turns on one circle about the centre of the picture.
TEST_F(LookAlongTest, FirstAxisLooksDownTheHelix) {
    startAndSettle();
    sendMessage(window, Msg::Command, cmd::tumble, 0);
    sendMessage(window, Msg::Command, cmd::helix, 0);
    curveParams.numSteps = 1000;  // many turns: the axis of greatest spread is the helix's own
    cycle();
    sendMessage(window, Msg::Command, cmd::lookAlongFirstAxis, 0);
    double nearest = 1e300, farthest = 0.0;
    for (const Vec3& q : pointsInView()) {
        const double r = std::hypot(q.x, q.y);
        nearest = std::min(nearest, r);
        farthest = std::max(farthest, r);
    }
    EXPECT_GT(nearest, 0.0);
    EXPECT_LT(farthest - nearest, 0.05 * farthest);  // along any other axis: the whole radius
}

// The axes are those of the curve to be drawn: a build still pending is
// done at once, and the next cycle only draws.
TEST_F(LookAlongTest, BuildsAPendingRibbonFirstAndOnlyOnce) {
    start();
    ASSERT_EQ(appState.rebuildFlag, 1);
    sendMessage(window, Msg::Command, cmd::lookAlongSecondAxis, 0);
    EXPECT_EQ(ribbonBuilds(), 1);
    EXPECT_EQ(appState.rebuildFlag, 0);
    EXPECT_EQ(appState.redrawFlag, 1);
    const std::optional<PrincipalAxes> axes = curvePrincipalAxes();
    ASSERT_TRUE(axes.has_value());
    EXPECT_NEAR(dot(theViewer.orientation.row[2], axes->axis[1]), 1.0, 1e-12);
    cycle();
    EXPECT_EQ(ribbonBuilds(), 1);
}

// Down the tumble's axis the tumble spins the picture in the screen: the
// eye stays above the curve's centre however long it turns.
TEST_F(LookAlongTest, DownTheTumbleAxisTheTumbleSpinsThePictureInPlace) {
    startAndSettle();
    sendMessage(window, Msg::Command, cmd::lookAlongTumbleAxis, 0);
    const std::vector<ColorRef> first = (cycle(), pixels());
    for (int k = 0; k < 16; ++k) cycle();  // half a turn
    EXPECT_NEAR(theViewer.orientation.row[2].y, 1.0, 1e-12);
    EXPECT_NE(pixels(), first);
    for (int k = 0; k < 16; ++k) cycle();
    EXPECT_NEAR(theViewer.orientation.row[2].y, 1.0, 1e-12);
}

}  // namespace
}  // namespace vx::test
