// One step of the loop for a browser's animation frame: every queued
// message, then at most one idle cycle, and only if it would draw.
#include <gtest/gtest.h>

#include "app/message_loop.h"
#include "resources/command_ids.h"
#include "tests/app/shell_fixture.h"

namespace vx::test {
namespace {

using LoopStepTest = ShellTest;

// Calls stepMessageLoop directly on a settled window and checks its answer against what was drawn.
// A step first empties the queue, then answers Quit if the program ended, Idle if a cycle drew, or
// Empty if nothing needed drawing. Updates are compared with a count taken after settling, so only
// the step's own frames show.
TEST_F(LoopStepTest, HandlesEveryQueuedMessageThenDrawsOneFrame) {
    ASSERT_NE(startAndSettle(), nullptr);
    const int updates = surfaceUpdates();
    postMessage(window, Msg::Char, 'W', 0);
    postMessage(window, Msg::Char, 'K', 0);
    int exitCode = -1;
    EXPECT_EQ(stepMessageLoop(window, exitCode), LoopStep::Idle);
    EXPECT_EQ(curveParams.width, 0.3 * 1.5);
    EXPECT_EQ(curveParams.kappaMultiplier, 1.5);
    // One of the two builds belongs to settling.
    EXPECT_EQ(ribbonBuilds(), 2) << "both keys, then one rebuild";
    EXPECT_EQ(surfaceUpdates(), updates + 1) << "one frame";
    EXPECT_EQ(windowServiceCounts().queuedMessages, 0);
}

TEST_F(LoopStepTest, NothingToDrawIsEmptyAndDrawsNothingUntilInputRaisesAFlag) {
    ASSERT_NE(startAndSettle(), nullptr);
    sendMessage(window, Msg::Command, cmd::tumble, 0);
    // Uses up the drawing still owed after the tumbling stops; otherwise the first step below
    // would not be Empty.
    cycle();
    const int updates = surfaceUpdates();
    int exitCode = -1;
    EXPECT_EQ(stepMessageLoop(window, exitCode), LoopStep::Empty);
    EXPECT_EQ(stepMessageLoop(window, exitCode), LoopStep::Empty);
    EXPECT_EQ(surfaceUpdates(), updates);
    postMessage(window, Msg::Char, 'q', 0);  // redraw
    EXPECT_EQ(stepMessageLoop(window, exitCode), LoopStep::Idle);
    EXPECT_EQ(surfaceUpdates(), updates + 1);
    EXPECT_EQ(stepMessageLoop(window, exitCode), LoopStep::Empty);
}

TEST_F(LoopStepTest, QuitEndsTheStepBeforeAnyIdleCycle) {
    ASSERT_NE(startAndSettle(), nullptr);
    const int updates = surfaceUpdates();
    postMessage(window, Msg::Command, cmd::exitProgram, 0);
    // Starts at -1, so a 0 afterwards must have been written by the step.
    int exitCode = -1;
    EXPECT_EQ(stepMessageLoop(window, exitCode), LoopStep::Quit);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(surfaceUpdates(), updates);
    // The window is already destroyed when the step returns, so an idle cycle would have had no
    // window to draw.
    EXPECT_FALSE(isWindow(window));
}

}  // namespace
}  // namespace vx::test
