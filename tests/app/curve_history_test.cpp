// Undo and redo of every change of the curve: many steps back and forth to
// the very ribbon, a typed curve brought back after a stray family key, a
// gesture's changes as one step, a file opened undone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/curve_file_actions.h"
#include "app/curve_history.h"
#include "app/custom_curve.h"
#include "curve/random_source.h"
#include "resources/command_ids.h"
#include "tests/app/program_run_fixture.h"
#include "tests/support/scratch_folder.h"

namespace vx::test {
namespace {

std::int64_t fixedClock() { return 86400 * 365; }

class CurveHistoryTest : public ProgramRunTest {
protected:
    void SetUp() override {
        ProgramRunTest::SetUp();
        setCalendarClock(fixedClock);
        installCurveHistory(&history);
        start();
        sendMessage(window, Msg::Char, ' ', 0);  // a still picture
        cycle();
    }
    void TearDown() override {
        installCurveHistory(nullptr);
        setCalendarClock(nullptr);
        ProgramRunTest::TearDown();
    }
    void key(char c) {
        sendMessage(window, Msg::Char, static_cast<uint16>(c), 0);
        cycle();
    }
    void typeCurve(const char* kappa, const char* tau, ExpressionParameters parameters = {}) {
        CustomCurveRefusal refusal;
        ASSERT_TRUE(applyCustomCurve(window, CustomCurve{kappa, tau, parameters}, refusal)) << describeRefusal(refusal);
        cycle();
    }
    void undo() {
        ASSERT_TRUE(history.undo(window));
        cycle();
    }
    void redo() {
        ASSERT_TRUE(history.redo(window));
        cycle();
    }

    CurveHistory history;
};

TEST_F(CurveHistoryTest, AHundredAndFiftyChangesGoBackStepByStepToTheSameRibbonsAndForwardAgain) {
    // A walk through families and all five numbers, both ways.
    const char walk[] = "WwSsNnKkTt123456";
    std::vector<std::string> ribbons{csv()};
    for (int i = 0; i < 150; ++i) {
        key(walk[i % (sizeof walk - 1)]);
        ribbons.push_back(csv());
    }
    // Every key changed the curve except a family chosen again; at least a
    // hundred steps are kept.
    ASSERT_GE(history.undoSteps(), 100u);
    const std::size_t steps = history.undoSteps();
    std::vector<std::string> back;
    for (std::size_t i = 0; i < steps; ++i) {
        undo();
        back.push_back(csv());
    }
    EXPECT_FALSE(history.canUndo());
    // Fewer than the steps kept: the last undo is the start again.
    EXPECT_EQ(back.back(), ribbons.front());
    // Each undo shows a ribbon the walk showed, in reverse order.
    std::size_t at = ribbons.size() - 1;
    for (const std::string& ribbon : back) {
        while (at > 0 && ribbons[at - 1] != ribbon) --at;
        ASSERT_GT(at, 0u) << "an undo showed a ribbon the walk never did";
        --at;
    }
    for (std::size_t i = 0; i < steps; ++i) redo();
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(csv(), ribbons.back());
}

TEST_F(CurveHistoryTest, AStrayFamilyKeyNoLongerLosesATypedCurve) {
    typeCurve("a + b*cos(s)", "c", {0.6634832434626696, 1.1614742047991224, 0.3});
    const std::string typed = csv();
    const std::string picture = png();
    key('2');
    ASSERT_EQ(curveParams.family, Helix);
    undo();
    EXPECT_EQ(curveParams.family, Custom);
    EXPECT_EQ(appState.checkedFamilyItem, cmd::customCurve);
    EXPECT_EQ(currentCustomCurve().kappa, "a + b*cos(s)");
    EXPECT_EQ(currentCustomCurve().parameters.a, 0.6634832434626696);
    EXPECT_EQ(csv(), typed);
    EXPECT_EQ(png(), picture);
    // A new change after an undo drops the steps to redo.
    key('W');
    EXPECT_FALSE(history.canRedo());
}

TEST_F(CurveHistoryTest, TheChangesOfOneGestureAreOneStepAndAnotherGestureIsAnother) {
    typeCurve("a*s", "1");
    const std::size_t before = history.undoSteps();
    const std::string start = csv();
    const unsigned drag = history.newGesture();
    for (double a = 1.1; a < 2.0; a += 0.1) {
        history.markGesture(drag);
        typeCurve("a*s", "1", {a, 1.0, 1.0});
    }
    EXPECT_EQ(history.undoSteps(), before + 1);
    const std::string dragged = csv();
    history.markGesture(history.newGesture());
    typeCurve("a*s", "1", {3.0, 1.0, 1.0});
    EXPECT_EQ(history.undoSteps(), before + 2);
    undo();
    EXPECT_EQ(csv(), dragged);
    undo();
    EXPECT_EQ(csv(), start);
}

// The integrator and the ribbon frame are choices of the curve: each is a
// step, undone with its check mark.
TEST_F(CurveHistoryTest, TheIntegratorAndTheRibbonFrameAreStepsToo) {
    const std::string classic = csv();
    sendMessage(window, Msg::Command, cmd::integratorAccurate, 0);
    cycle();
    sendMessage(window, Msg::Command, cmd::rotationMinimisingFrame, 0);
    cycle();
    ASSERT_EQ(curveParams.frame.integrator, Integrator::Accurate);
    ASSERT_EQ(curveParams.frame.ribbonFrame, RibbonFrame::RotationMinimising);
    undo();
    EXPECT_EQ(curveParams.frame.ribbonFrame, RibbonFrame::Frenet);
    EXPECT_EQ(curveParams.frame.integrator, Integrator::Accurate);
    undo();
    EXPECT_EQ(curveParams.frame.integrator, Integrator::Classic);
    EXPECT_TRUE(checked(cmd::integratorClassic));
    EXPECT_FALSE(checked(cmd::integratorAccurate));
    EXPECT_TRUE(checked(cmd::frenetFrame));
    EXPECT_EQ(csv(), classic);
    redo();
    EXPECT_EQ(curveParams.frame.integrator, Integrator::Accurate);
}

TEST_F(CurveHistoryTest, AFileOpenedIsUndoneAndAViewChangeIsNoStep) {
    key('3');
    const std::string vortex = csv();
    const std::size_t steps = history.undoSteps();
    key('L');
    sendMessage(window, Msg::Command, cmd::xRotate, 0);
    cycle();
    EXPECT_EQ(history.undoSteps(), steps) << "a change of the view became a step";
    ScratchFolder folder;
    const std::string path = folder.pathOf("ruffle.volutrix");
    std::ofstream(path) << R"({"version": 1, "curve": {"family": "ruffle"}, "numbers": {"width": 2}})";
    ASSERT_TRUE(openCurveFile(window, path).ok);
    cycle();
    ASSERT_EQ(curveParams.family, Ruffle);
    undo();
    EXPECT_EQ(curveParams.family, Vortex);
    EXPECT_EQ(csv(), vortex);
}

}  // namespace
}  // namespace vx::test
