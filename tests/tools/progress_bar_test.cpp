// The progress bar of long work, on a clock the test moves.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tools/progress_bar.h"

namespace vx::test {
namespace {

// Checks the bar's text by itself through formatProgress, then ProgressBar as a whole, which
// writes to a temporary file and reads the time from fakeClock. The tests move fakeNow forward
// before each update, so rates and redraws do not depend on the machine's speed. The stream is
// then rewound and read back to see what was drawn.
struct Shown {
    const char* label;
    const char* unit;
    long done;
    long total;
    double elapsed;
    const char* line;
};

class ProgressLineTest : public ::testing::TestWithParam<Shown> {};

TEST_P(ProgressLineTest, ShowsTheShareTheRateAndTheTimeLeft) {
    char line[128];
    formatProgress(line, sizeof line, GetParam().label, GetParam().unit, GetParam().done, GetParam().total,
                   GetParam().elapsed);
    EXPECT_STREQ(line, GetParam().line);
}

// 99999000 cycles left at 1000 a second are 99999 seconds, or 27:46:39. Seven frames in 2 seconds
// are 3.5 a second, shown as 4. With no time elapsed the rate is 0 and the time left 0:00, so that
// case must not end in a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProgressLineTest,
    ::testing::Values(
        Shown{"", "cycles", 50000, 100000, 10.0, "[##########----------]  50%  50000/100000 cycles  5000/s  0:10 left"},
        Shown{"", "cycles", 0, 100, 0.0, "[--------------------]   0%  0/100 cycles  0/s  0:00 left"},
        Shown{"", "cycles", 1000, 100000000, 1.0,
              "[--------------------]   0%  1000/100000000 cycles  1000/s  27:46:39 left"},
        Shown{"volutrix-render: a.gif", "frames", 7, 7, 2.0,
              "volutrix-render: a.gif [####################] 100%  7/7 frames  4/s  0:00 left"}));

double fakeNow = 0.0;
double fakeClock() { return fakeNow; }

// What the bar wrote to its stream, with each redraw on a line of its own.
class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeNow = 100.0;
        out_ = std::tmpfile();
        ASSERT_NE(out_, nullptr);
    }
    void TearDown() override { std::fclose(out_); }

    // Runs `total` cycles of `secondsEach` each.
    std::string run(long total, double secondsEach, bool wanted) {
        ProgressBar progress(out_, "", "cycles", total, 64, wanted, fakeClock);
        for (long done = 1; done <= total; ++done) {
            fakeNow += secondsEach;
            progress.update(done);
        }
        progress.finish();
        // A stream that was just written to must be repositioned before it is read.
        std::rewind(out_);
        std::string text;
        for (int c; (c = std::fgetc(out_)) != EOF;) text += c == '\r' ? '\n' : static_cast<char>(c);
        return text;
    }

    std::FILE* out_ = nullptr;
};

TEST_F(ProgressBarTest, ALongRunShowsItsProgressThenClearsTheLine) {
    const std::string text = run(10000, 0.001, true);  // ten seconds
    // Progress is looked at every 64 cycles, and 2560 is 40 * 64. The share of 25.6 percent is cut
    // to 25, and the 7440 cycles left at 1000 a second show as 0:07.
    EXPECT_NE(text.find("\n[#####---------------]  25%  2560/10000 cycles  1000/s  0:07 left\033[K"), std::string::npos)
        << text;
    EXPECT_EQ(text.substr(text.size() - 4), "\n\033[K") << "the line is cleared at the end";
    // About ten redraws a second, not one per cycle.
    int redraws = 0;
    for (const char c : text) redraws += c == '\n' ? 1 : 0;
    // 10000 cycles give 156 looks, so the upper limit shows that not every look redraws.
    EXPECT_GE(redraws, 60);
    EXPECT_LE(redraws, 110);
}

// Slow units, looked at one by one: an animation's frames.
TEST_F(ProgressBarTest, SlowFramesShowTooWithTheirLabel) {
    {
        ProgressBar progress(out_, "volutrix-render: a.gif", "frames", 32, 1, true, fakeClock);
        for (long done = 1; done <= 32; ++done) {
            fakeNow += 0.2;
            progress.update(done);
        }
    }
    // The bar has gone out of scope by now. Frame 1, at 0.2 seconds, must draw nothing: the first
    // bytes in the stream belong to frame 2, with 30 frames left at 5 a second.
    std::rewind(out_);
    const std::string first = "\rvolutrix-render: a.gif [#-------------------]   6%  2/32 frames  5/s  0:06 left";
    std::string shown(first.size(), '\0');
    ASSERT_EQ(std::fread(shown.data(), 1, shown.size(), out_), shown.size());
    EXPECT_EQ(shown, first) << "shown once the work looks to take more than a second";
}

TEST_F(ProgressBarTest, ARunOfLessThanASecondOrNotOnATerminalShowsNothing) {
    // 1000 * 0.0009 is 0.9 seconds, just under the limit; the second run takes 100 seconds but is
    // not wanted. Both write to the same out_, which works because the first leaves it empty.
    EXPECT_EQ(run(1000, 0.0009, true), "");
    EXPECT_EQ(run(100000, 0.001, false), "");
}

}  // namespace
}  // namespace vx::test
