// Every parameter pushed far past any sensible value, by key and by menu:
// the program keeps drawing (nothing, where nothing can be seen), never
// crashes or hangs, and a later family selection brings back the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "app/app_state.h"
#include "app/message_loop.h"
#include "app/curve_state.h"
#include "curve/ribbon_builder.h"
#include "platform/window/window.h"
#include "resources/command_ids.h"
#include "tests/robustness/robustness_fixture.h"
#include "viewer/viewer.h"

namespace vx::robustness {
namespace {

constexpr double narrowestLens = 0.1963495408125;
constexpr double widestLens = 2.8274333877;

class ExtremeValuesTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_NE(start(), nullptr);
        cycle();
        ASSERT_NE(appState.canvas, nullptr);
        canvasOwn = gdiCounts();
        ASSERT_GT(nonGreenNearCentre(), 0) << "no picture to begin with";
    }

    // Still running, still drawing, nothing reported, nothing leaked.
    void expectStillRunning() {
        const int updates = backend.surfaceUpdates();
        cycles(3);
        EXPECT_TRUE(isWindow(window));
        EXPECT_NE(appState.canvas, nullptr);
        EXPECT_TRUE(backend.messageBoxes().empty());
        EXPECT_GT(backend.surfaceUpdates(), updates) << "the frames stopped";
        EXPECT_EQ(gdiCounts().liveContexts, canvasOwn.liveContexts);
        EXPECT_EQ(gdiCounts().liveObjects, canvasOwn.liveObjects);
        EXPECT_EQ(shellRibbon.count(), curveParams.numSteps);
    }

    // Reset Params puts back the multipliers, which no family touches; the
    // family's presets put back the rest and the rebuild refits the view.
    void expectNormalPictureAfterAFamily() {
        command(cmd::resetParams);
        type('2');
        cycles(2);
        EXPECT_GT(nonGreenNearCentre(), 0) << "no picture after choosing a family";
        type('1');
        cycles(2);
        EXPECT_GT(nonGreenNearCentre(), 0) << "no picture after choosing a family";
    }

    bool ribbonHasNonFinite() const {
        for (int i = 0; i < shellRibbon.count(); ++i) {
            const RibbonSample& s = shellRibbon.samples()[i];
            for (double v : {s.point.x, s.point.y, s.point.z, s.edge.x, s.edge.y, s.edge.z}) {
                if (!std::isfinite(v)) return true;
            }
        }
        return false;
    }

    GdiCounts canvasOwn;
};

struct Push {
    const char* name;
    char key;           // 0: by the menu
    uint16 commandId;
    int times;
    double CurveParams::*field;
    double expected;    // the value after the presses: the tiniest double or infinity
    // The ribbon then holds infinite or undefined coordinates. An infinite
    // torsion does not: the normal it gives is not a number, and the
    // normalisation's fallback takes its place.
    bool nonFinite;
};

constexpr double inf = std::numeric_limits<double>::infinity();
// Dividing the smallest positive double by 1.5 rounds back to it.
constexpr double tiniest = std::numeric_limits<double>::denorm_min();

const Push pushes[] = {
    {"WidthUpByKey", 'W', 0, 2000, &CurveParams::width, inf, true},
    {"WidthDownByKey", 'w', 0, 2000, &CurveParams::width, tiniest, false},
    {"StepSizeUpByKey", 'S', 0, 2000, &CurveParams::stepSize, inf, true},
    {"StepSizeDownByKey", 's', 0, 2000, &CurveParams::stepSize, tiniest, false},
    {"KappaUpByKey", 'K', 0, 2000, &CurveParams::kappaMultiplier, inf, true},
    {"KappaDownByKey", 'k', 0, 2000, &CurveParams::kappaMultiplier, tiniest, false},
    {"TauUpByKey", 'T', 0, 2000, &CurveParams::tauMultiplier, inf, false},
    {"TauDownByKey", 't', 0, 2000, &CurveParams::tauMultiplier, tiniest, false},
    {"WidthUpByMenu", 0, cmd::widthIncrease, 2000, &CurveParams::width, inf, true},
    {"WidthDownByMenu", 0, cmd::widthDecrease, 2000, &CurveParams::width, tiniest, false},
    {"StepSizeUpByMenu", 0, cmd::stepSizeIncrease, 2000, &CurveParams::stepSize, inf, true},
    {"StepSizeDownByMenu", 0, cmd::stepSizeDecrease, 2000, &CurveParams::stepSize, tiniest, false},
    {"KappaUpByMenu", 0, cmd::kappaIncrease, 2000, &CurveParams::kappaMultiplier, inf, true},
    {"KappaDownByMenu", 0, cmd::kappaDecrease, 2000, &CurveParams::kappaMultiplier, tiniest, false},
    {"TauUpByMenu", 0, cmd::tauIncrease, 2000, &CurveParams::tauMultiplier, inf, false},
    {"TauDownByMenu", 0, cmd::tauDecrease, 2000, &CurveParams::tauMultiplier, tiniest, false},
};

void PrintTo(const Push& push, std::ostream* os) { *os << push.name; }

class ParameterPushTest : public ExtremeValuesTest, public ::testing::WithParamInterface<Push> {};

TEST_P(ParameterPushTest, FramesGoOnAndAFamilyBringsThePictureBack) {
    const Push& p = GetParam();
    // A frame after every hundred presses, through the finite values on the way.
    for (int done = 0; done < p.times; done += 100) {
        if (p.key != 0) {
            type(p.key, 100);
        } else {
            command(p.commandId, 100);
        }
        cycle();
    }
    EXPECT_EQ(curveParams.*p.field, p.expected);
    expectStillRunning();
    if (p.nonFinite) {
        // Infinite Width gives infinite edges; an infinite step, curvature
        // or torsion gives points that are not numbers at all.
        EXPECT_TRUE(ribbonHasNonFinite());
    }
    expectNormalPictureAfterAFamily();
}

INSTANTIATE_TEST_SUITE_P(EveryParameter, ParameterPushTest, ::testing::ValuesIn(pushes),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ExtremeValuesTest, ThousandsOfDolliesPastTheCentreShowNothingThenAFamilyShowsItAgain) {
    // One at a time through the eye's own plane, a frame after each.
    for (int i = 0; i < 40; ++i) {
        HeadlessBackend::click(window, Msg::LButtonDown);
        cycle();
    }
    HeadlessBackend::click(window, Msg::LButtonDown);
    for (int i = 0; i < 4000; i += 200) {
        for (int k = 0; k < 200; ++k) HeadlessBackend::click(window, Msg::LButtonDown);
        cycle();
    }
    EXPECT_LT(theViewer.distance, -2000.0);
    expectStillRunning();
    // The eye is behind the whole ribbon: every corner is rejected.
    EXPECT_EQ(nonGreen(), 0);

    for (int i = 0; i < 10000; i += 200) {
        for (int k = 0; k < 200; ++k) HeadlessBackend::click(window, Msg::RButtonDown);
        cycle();
    }
    EXPECT_GT(theViewer.distance, 2000.0);
    expectStillRunning();
    expectNormalPictureAfterAFamily();
}

TEST_F(ExtremeValuesTest, TheLensStaysWithinItsBoundsByKeyAndByMenu) {
    type('L', 300);
    EXPECT_EQ(theViewer.lensAngle, widestLens);
    expectStillRunning();
    EXPECT_GT(nonGreen(), 0);
    type('l', 300);
    EXPECT_EQ(theViewer.lensAngle, narrowestLens);
    expectStillRunning();
    command(cmd::wideAngle, 300);
    EXPECT_EQ(theViewer.lensAngle, widestLens);
    expectStillRunning();
    command(cmd::telephoto, 300);
    EXPECT_EQ(theViewer.lensAngle, narrowestLens);
    expectStillRunning();
    expectNormalPictureAfterAFamily();
}

TEST_F(ExtremeValuesTest, PansAndScrollsFarOffScreenThenAFamilyRecentres) {
    for (char key : {'+', '*', '-', '/'}) {
        type(key, 3000);
        expectStillRunning();
    }
    type('+', 3000);
    type('*', 3000);
    cycles(2);
    EXPECT_EQ(nonGreen(), 0) << "the ribbon is thousands of pixels away";

    // The thumb cannot leave its range, whatever position comes.
    for (int16 thumb : {int16{32767}, int16{-32768}, int16{0}, int16{-1}}) {
        HeadlessBackend::scroll(window, ScrollBar::Horizontal, ScrollCode::ThumbPosition, thumb);
        HeadlessBackend::scroll(window, ScrollBar::Vertical, ScrollCode::ThumbPosition, thumb);
        drain();
        EXPECT_LE(std::abs(appState.scrollPosX), appState.scrollSpanX / 2);
        EXPECT_LE(std::abs(appState.scrollPosY), appState.scrollSpanY / 2);
    }
    for (int i = 0; i < 200; ++i) {
        HeadlessBackend::scroll(window, ScrollBar::Horizontal, ScrollCode::PageDown);
        HeadlessBackend::scroll(window, ScrollBar::Vertical, ScrollCode::PageUp);
    }
    drain();
    EXPECT_EQ(appState.scrollPosX, appState.scrollSpanX / 2);
    EXPECT_EQ(appState.scrollPosY, -(appState.scrollSpanY / 2));
    expectStillRunning();
    expectNormalPictureAfterAFamily();
}

TEST_F(ExtremeValuesTest, TheNumberOfStepsSaturatesBothWaysAndStillDraws) {
    type('N', 40);
    EXPECT_EQ(curveParams.numSteps, 32767);
    expectStillRunning();
    command(cmd::stepsIncrease, 5);
    EXPECT_EQ(curveParams.numSteps, 32767);
    cycle();
    type('n', 40);
    EXPECT_EQ(curveParams.numSteps, 10);
    expectStillRunning();
    EXPECT_EQ(shellRibbon.count(), 10);
    expectNormalPictureAfterAFamily();
}

TEST_F(ExtremeValuesTest, ClientAreasOfNothingOnePixelAndBeyondTheScreen) {
    const int16 screenW = getSystemMetrics(SystemMetric::ScreenWidth);
    const int16 screenH = getSystemMetrics(SystemMetric::ScreenHeight);
    const struct {
        int16 w, h;
    } sizes[] = {{0, 0}, {1, 1}, {0, 480}, {640, 0}, {1, 480}, {640, 1}, {2, 2},
                 {screenW, screenH}, {static_cast<int16>(screenW + 1), static_cast<int16>(screenH + 1)}};
    for (const auto& size : sizes) {
        backend.resizeClient(window, size.w, size.h);
        cycles(2);
        EXPECT_TRUE(isWindow(window));
        EXPECT_NE(appState.canvas, nullptr);
        EXPECT_EQ(window->surface.width, size.w > 0 && size.h > 0 ? size.w : 0);
        type('+', 3);  // a pan measures by the pixels it has
        cycle();
    }
    backend.resizeClient(window, 640, 480);
    expectStillRunning();
    expectNormalPictureAfterAFamily();
}

// Everything at once: every parameter at its far end together, the view
// far away, the lens at its bound, then File Exit through the loop.
TEST_F(ExtremeValuesTest, EverythingAtOnceThenTheLoopStillEndsWithZero) {
    type('W', 1000);
    type('S', 1000);
    type('k', 1000);
    type('T', 1000);
    type('L', 50);
    for (int k = 0; k < 1000; ++k) HeadlessBackend::click(window, Msg::LButtonDown);
    type('N', 30);
    expectStillRunning();
    expectNormalPictureAfterAFamily();
    guardAgainstEndlessLoop();
    HeadlessBackend::chooseMenuItem(window, cmd::exitProgram);
    EXPECT_EQ(runMessageLoop(window), 0);
    EXPECT_EQ(appState.canvas, nullptr);
}

}  // namespace
}  // namespace vx::robustness
