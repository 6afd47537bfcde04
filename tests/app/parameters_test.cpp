// The Number of Steps and the multipliers as the user steps them.
#include <gtest/gtest.h>

#include <vector>

#include "app/parameter_steps.h"
#include "resources/command_ids.h"
#include "tests/app/shell_fixture.h"

namespace vx::test {
namespace {

// An increase is n * 3 / 2 and a decrease n * 2 / 3, both cut to a whole number: 125 gives 187
// (from 187.5) or 83 (from 83.3). Each result feeds the next step, so the cuts accumulate. The
// second 10 at the end of the decreasing row shows the floor holding.
TEST(StepsTest, IncreasesAndDecreasesFollowTheirSequences) {
    std::vector<int16> up;
    for (int16 n = 125; up.size() < 5;) up.push_back(n = increasedSteps(n));
    EXPECT_EQ(up, (std::vector<int16>{187, 280, 420, 630, 945}));

    std::vector<int16> down;
    for (int16 n = 125; down.size() < 7;) down.push_back(n = decreasedSteps(n));
    EXPECT_EQ(down, (std::vector<int16>{83, 55, 36, 24, 16, 10, 10}));
}

// Two thirds of 12 is 8, which the floor raises to 10. 15 gives exactly 10 and 16 gives 10.67, cut
// to 10, so 17 with 11.33 is the first count to end above the floor.
TEST(StepsTest, DecreaseKeepsTheFloorOfTen) {
    EXPECT_EQ(decreasedSteps(12), 10);
    EXPECT_EQ(decreasedSteps(10), 10);
    EXPECT_EQ(decreasedSteps(15), 10);
    EXPECT_EQ(decreasedSteps(16), 10);
    EXPECT_EQ(decreasedSteps(17), 11);
}

// 21845 is the last start whose result, 32767.5 cut to 32767, fits in an int16. From 125 the
// ceiling is reached at the 14th increase, so the remaining steps of the loop check that it is a
// resting point.
TEST(StepsTest, IncreaseSaturatesAtTheLargestCountAndNeverWraps) {
    EXPECT_EQ(increasedSteps(21844), 32766);
    EXPECT_EQ(increasedSteps(21845), 32767);
    EXPECT_EQ(increasedSteps(21846), 32767);  // 32769 would wrap
    EXPECT_EQ(increasedSteps(32767), 32767);
    int16 n = 125;
    for (int i = 0; i < 40; ++i) {
        const int16 next = increasedSteps(n);
        EXPECT_GE(next, n);
        n = next;
    }
    EXPECT_EQ(n, 32767);
}

using ParameterCommandsTest = ShellTest;

TEST_F(ParameterCommandsTest, KeyAndCommandGiveTheSameSteps) {
    start();
    struct Pair {
        uint16 key;
        uint16 command;
    };
    for (const Pair pair : {Pair{'N', cmd::stepsIncrease}, Pair{'n', cmd::stepsDecrease}}) {
        for (int16 startSteps : {10, 12, 15, 125, 945, 30000}) {
            // The count is set again before each of the two inputs so that both start from the
            // same value. 12 runs into the floor on a decrease, and 30000 into the ceiling on an
            // increase, since 45000 does not fit.
            curveParams.numSteps = startSteps;
            sendMessage(window, Msg::Char, pair.key, 0);
            const int16 byKey = curveParams.numSteps;
            curveParams.numSteps = startSteps;
            sendMessage(window, Msg::Command, pair.command, 0);
            EXPECT_EQ(curveParams.numSteps, byKey) << "from " << startSteps;
        }
    }
}

TEST_F(ParameterCommandsTest, ManyIncreasesBetweenCyclesStopAtTheCeiling) {
    start();
    for (int i = 0; i < 30; ++i) sendMessage(window, Msg::Char, 'N', 0);
    EXPECT_EQ(curveParams.numSteps, 32767);
    sendMessage(window, Msg::Command, cmd::stepsIncrease, 0);
    EXPECT_EQ(curveParams.numSteps, 32767);
}

// The path is 1.0, 1.5, 2.25, 1.5. These values are exact in binary, so the test can ask for
// equality. Kappa is checked as well, to show that the tau inputs leave it alone.
TEST_F(ParameterCommandsTest, TwoTauIncreasesAndOneDecreaseLeaveOnePointFive) {
    start();
    sendMessage(window, Msg::Command, cmd::tauIncrease, 0);
    sendMessage(window, Msg::Command, cmd::tauIncrease, 0);
    sendMessage(window, Msg::Command, cmd::tauDecrease, 0);
    EXPECT_EQ(curveParams.tauMultiplier, 1.5);
    EXPECT_EQ(curveParams.kappaMultiplier, 1.0);

    curveParams.tauMultiplier = 1.0;
    for (uint16 key : {'T', 'T', 't'}) sendMessage(window, Msg::Char, key, 0);
    EXPECT_EQ(curveParams.tauMultiplier, 1.5);
    EXPECT_EQ(curveParams.kappaMultiplier, 1.0);
}

TEST_F(ParameterCommandsTest, ResetRestoresOnlyTheMultipliers) {
    start();
    sendMessage(window, Msg::Char, '3', 0);
    for (uint16 key : {'N', 'W', 's', 'K', 'K', 't'}) sendMessage(window, Msg::Char, key, 0);
    // Taken after the keys, so it holds the changed count, width and step size that the reset must
    // leave alone.
    const CurveParams before = curveParams;
    sendMessage(window, Msg::Command, cmd::resetParams, 0);
    EXPECT_EQ(curveParams.kappaMultiplier, 1.0);
    EXPECT_EQ(curveParams.tauMultiplier, 1.0);
    // Families count from 0, so the key 3 selects family 2.
    EXPECT_EQ(curveParams.family, 2);
    EXPECT_EQ(curveParams.numSteps, before.numSteps);
    EXPECT_EQ(curveParams.width, before.width);
    EXPECT_EQ(curveParams.stepSize, before.stepSize);
    EXPECT_EQ(curveParams.kappaFn, &vortexKappa);
    EXPECT_EQ(appState.rebuildFlag, 1);
}

TEST_F(ParameterCommandsTest, LensRoundTripsReturnToTheFormerAngle) {
    start();
    const double angle = theViewer.lensAngle;
    sendMessage(window, Msg::Char, 'L', 0);
    sendMessage(window, Msg::Char, 'l', 0);
    EXPECT_NEAR(theViewer.lensAngle, angle, 1e-15);
    sendMessage(window, Msg::Command, cmd::wideAngle, 0);
    sendMessage(window, Msg::Command, cmd::telephoto, 0);
    EXPECT_NEAR(theViewer.lensAngle, angle, 1e-15);

    // At the wide bound the round trip does not come back.
    for (int i = 0; i < 6; ++i) sendMessage(window, Msg::Char, 'L', 0);
    // The bound swallows the excess of the last presses. One l then multiplies the bound itself by
    // 1/1.3, giving about 2.175, and not the angle from before the bound was met.
    EXPECT_EQ(theViewer.lensAngle, 2.8274333877);
    sendMessage(window, Msg::Char, 'l', 0);
    EXPECT_EQ(theViewer.lensAngle, 0.7692307692307692 * 2.8274333877);
}

}  // namespace
}  // namespace vx::test
