// Frames on a grid of display periods, and a loop that waits instead of spinning.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "app/frame_pacer.h"
#include "app/message_loop.h"
#include "resources/command_ids.h"
#include "tests/app/shell_fixture.h"

namespace vx::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using TimePoint = FramePacer::TimePoint;

// Checks the pacer's arithmetic with times made up by the test, then the message loop that paces
// itself by it. The first call of timeToFrame plants the grid at the time given, and each
// frameDrawn moves the deadline to the next grid point after the drawing. For the loop,
// PacedDisplay moves fakeNow forward by each timed wait and the loop reads it through fakeClock,
// so the frame times do not depend on the machine's speed.
const TimePoint t0 = TimePoint(nanoseconds(5'000'000'000));

// The period is rounded to the nearest nanosecond: 1e9 / 60 is 16,666,666.67 and gives 16,666,667,
// while 1e9 / 144 is 6,944,444.4 and gives 6,944,444.
TEST(FramePacerTest, PeriodIsOneRefreshWithSixtyHertzForAnUnknownRate) {
    EXPECT_EQ(FramePacer(60.0).period(), nanoseconds(16'666'667));
    EXPECT_EQ(FramePacer(144.0).period(), nanoseconds(6'944'444));
    EXPECT_EQ(FramePacer(0.0).period(), nanoseconds(16'666'667));
    EXPECT_EQ(FramePacer(-5.0).period(), nanoseconds(16'666'667));
    // NaN compares false with every number, so a test for rates of zero or less would not catch
    // it.
    EXPECT_EQ(FramePacer(std::numeric_limits<double>::quiet_NaN()).period(), nanoseconds(16'666'667));
}

TEST(FramePacerTest, FirstFrameAtOnceThenOnePeriodLater) {
    FramePacer pacer(60.0);
    EXPECT_EQ(pacer.timeToFrame(t0), nanoseconds(0));
    pacer.frameDrawn(t0 + milliseconds(3));
    // The drawing ended 3 ms after t0, yet the deadline is one period after t0 itself: the time
    // spent drawing does not push the grid back.
    EXPECT_EQ(pacer.timeToFrame(t0 + milliseconds(5)), pacer.period() - milliseconds(5));
    EXPECT_EQ(pacer.millisecondsToFrame(t0 + milliseconds(5)), 12);  // 11.67 rounded up
    EXPECT_EQ(pacer.timeToFrame(t0 + pacer.period()), nanoseconds(0));
}

// A wait in whole milliseconds ends up to 1 ms after its deadline. Deadlines counted from those
// late moments would gather the error over 600 frames; counted on the grid they end at exactly 600
// periods.
TEST(FramePacerTest, DeadlinesAdvanceByWholePeriodsWithoutDrift) {
    FramePacer pacer(60.0);
    pacer.timeToFrame(t0);
    TimePoint now = t0;
    for (int frame = 0; frame < 600; ++frame) {
        // Each frame is drawn whenever its wait, rounded to milliseconds, ends.
        now += milliseconds(pacer.millisecondsToFrame(now));
        // Because waits round up, no wait may end before its deadline.
        ASSERT_EQ(pacer.timeToFrame(now), nanoseconds(0));
        pacer.frameDrawn(now + milliseconds(2));
    }
    EXPECT_EQ(pacer.deadline(), t0 + 600 * pacer.period());
}

TEST(FramePacerTest, SlowFrameSkipsToTheNextPointOfTheGrid) {
    FramePacer pacer(60.0);
    pacer.timeToFrame(t0);
    // One and a half periods in, point 1 has passed unused and point 2 is next. A deadline is
    // strictly later than the drawing, so finishing on point 2 leads to point 3.
    pacer.frameDrawn(t0 + pacer.period() * 3 / 2);
    EXPECT_EQ(pacer.deadline(), t0 + 2 * pacer.period());
    pacer.frameDrawn(t0 + 2 * pacer.period());  // exactly on a point: the next one
    EXPECT_EQ(pacer.deadline(), t0 + 3 * pacer.period());
}

TEST(FramePacerTest, LateButNotFarBehindDrawsAtOnceAndKeepsTheGrid) {
    FramePacer pacer(60.0);
    pacer.timeToFrame(t0);
    pacer.frameDrawn(t0);
    // The deadline was at one period, so this is two periods late. The points missed are dropped
    // rather than made up: one frame is drawn, and the next is due at point 4.
    const TimePoint late = t0 + 3 * pacer.period();
    EXPECT_EQ(pacer.timeToFrame(late), nanoseconds(0));
    pacer.frameDrawn(late + milliseconds(1));
    EXPECT_EQ(pacer.deadline(), t0 + 4 * pacer.period());
}

TEST(FramePacerTest, FarBehindStartsTheGridAfresh) {
    FramePacer pacer(60.0);
    pacer.timeToFrame(t0);
    pacer.frameDrawn(t0);
    // The odd 123 ns put this moment off the old grid, so a deadline equal to it shows that
    // timeToFrame planted a new one.
    const TimePoint resumed = t0 + std::chrono::seconds(3) + nanoseconds(123);
    EXPECT_EQ(pacer.timeToFrame(resumed), nanoseconds(0));
    EXPECT_EQ(pacer.deadline(), resumed);
    pacer.frameDrawn(resumed);
    EXPECT_EQ(pacer.deadline(), resumed + pacer.period());
}

// A display that refreshes at 60 Hz, with a clock that moves only while the
// program waits, so the loop's pacing can be read off exactly.
TimePoint fakeNow = t0;
TimePoint fakeClock() { return fakeNow; }

// A headless display that sorts the loop's waits by sign: a positive one moves the clock and is
// recorded, a negative one is an open-ended wait for input, and zero is a poll. The hooks run
// before the base class pumps, so a test can post messages from them.
class PacedDisplay : public HeadlessBackend {
public:
    double refreshRate() override { return 60.0; }
    void pumpEvents(int waitMs) override {
        ++pumps;
        if (waitMs > 0) {
            fakeNow += milliseconds(waitMs);
            timedWaits.push_back(waitMs);
        }
        if (waitMs < 0) {
            // Counted before the hook runs, so the hook sees 1 during the first wait.
            ++inputWaits;
            if (onInputWait) onInputWait();
        }
        if (waitMs == 0 && onPoll) onPoll();
        HeadlessBackend::pumpEvents(waitMs);
    }
    void surfaceChanged(Window& window, const Rect& changed) override {
        HeadlessBackend::surfaceChanged(window, changed);
        // The clock stands still while drawing, so several surface changes at one instant are one
        // frame.
        if (frameTimes.empty() || frameTimes.back() != fakeNow) frameTimes.push_back(fakeNow);
    }
    int pumps = 0;
    int inputWaits = 0;
    std::vector<int> timedWaits;
    std::vector<TimePoint> frameTimes;
    std::function<void()> onInputWait;
    std::function<void()> onPoll;
};

class PacedLoopTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Installed after the base set-up and before a test calls start, so the window opens on
        // this display.
        installWindowBackend(&display);
        // The clock is shared by the whole file, and the waits of an earlier test have moved it.
        fakeNow = t0;
    }
    PacedDisplay display;
};

TEST_F(PacedLoopTest, TumbleDrawsOncePerRefreshOnAnEvenGrid) {
    ASSERT_NE(start(), nullptr);
    // Drops what start itself drew, so that index 0 is the loop's first frame.
    display.frameTimes.clear();
    bool stopped = false;
    display.onPoll = [&] {
        // The loop may poll more than once while the count is 30. Without the flag a second
        // command would set the tumbling going again.
        if (display.frameTimes.size() == 30 && !stopped) {
            stopped = true;
            postMessage(window, Msg::Command, cmd::tumble, 0);
        }
        if (display.frameTimes.size() > 100) postQuitMessage(99);  // rather than run on
    };
    // With the tumbling off there is nothing to draw, so the loop waits for input, and that ends
    // the test with code 0 instead of 99.
    display.onInputWait = [] { postQuitMessage(0); };
    EXPECT_EQ(runMessageLoop(window, fakeClock), 0);

    ASSERT_GE(display.frameTimes.size(), 30u);
    const nanoseconds period(16'666'667);
    for (std::size_t k = 0; k < display.frameTimes.size(); ++k) {
        const nanoseconds since = display.frameTimes[k] - t0;
        // Frames may be late by the rounding of their wait but never early: frame 1 is due at
        // 16.67 ms and comes at 17, frame 2 is due at 33.33 and comes at 34.
        EXPECT_GE(since, static_cast<long>(k) * period) << "frame " << k;
        EXPECT_LT(since, static_cast<long>(k) * period + milliseconds(1)) << "frame " << k;
    }
    // Waiting, not spinning: a few polls per frame at most.
    EXPECT_LT(display.pumps, 5 * static_cast<int>(display.frameTimes.size()) + 10);
    EXPECT_EQ(display.inputWaits, 1);
}

TEST_F(PacedLoopTest, IdleProgramWaitsForInputAndInputIsHandledAtOnce) {
    ASSERT_NE(start(), nullptr);
    // The program starts tumbling, which would keep frames coming, so it is switched off before
    // the loop runs.
    sendMessage(window, Msg::Command, cmd::tumble, 0);
    display.frameTimes.clear();
    double widthSeen = 0.0;
    // The first wait for input brings a key and the second ends the loop.
    display.onInputWait = [&] {
        if (display.inputWaits == 1) {
            postMessage(window, Msg::Char, 'W', 0);
        } else {
            postQuitMessage(0);
        }
    };
    display.onPoll = [&] {
        // Catches the first poll after the key has changed the width. Only the opening frame may
        // have been drawn by then, so the key was handled ahead of the next deadline.
        if (display.inputWaits == 1 && widthSeen == 0.0 && curveParams.width != 0.3) {
            widthSeen = curveParams.width;
            EXPECT_EQ(display.frameTimes.size(), 1u) << "the key waited for a frame";
        }
    };
    EXPECT_EQ(runMessageLoop(window, fakeClock), 0);
    EXPECT_EQ(widthSeen, 0.3 * 1.5);
    // The first build at once; after the key, the rebuild at the next
    // deadline; then nothing more to do: a wait for input each time.
    ASSERT_EQ(display.frameTimes.size(), 2u);
    EXPECT_EQ(display.frameTimes[0], t0);
    // The clock does not move during the wait for input, so the key arrives at t0. The 16.67 ms
    // left to the deadline round up to the one timed wait of 17.
    EXPECT_EQ(display.frameTimes[1], t0 + milliseconds(17));
    EXPECT_EQ(display.inputWaits, 2);
    EXPECT_EQ(display.timedWaits, std::vector<int>{17});
    EXPECT_EQ(ribbonBuilds(), 2);
}

TEST_F(PacedLoopTest, HeadlessLoopNeverWaits) {
    // Puts the plain headless backend back in place of the paced display.
    installWindowBackend(&backend);
    ASSERT_NE(start(), nullptr);
    int polls = 0;
    backend.setPumpHook([&](int waitMs) {
        // The fake clock never moves here, so a loop that waited for its next deadline would show
        // a wait other than zero.
        EXPECT_EQ(waitMs, 0);
        if (++polls == 50) postMessage(window, Msg::Command, cmd::exitProgram, 0);
    });
    EXPECT_EQ(runMessageLoop(window, fakeClock), 0);
    EXPECT_GE(polls, 50);
    // The hook refers to this body's locals: the fixture's end pumps too.
    backend.setPumpHook({});
}

}  // namespace
}  // namespace vx::test
