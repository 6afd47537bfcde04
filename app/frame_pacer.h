#pragma once

#include <chrono>

namespace vx {

// Keeps frames on a grid of deadlines one display period apart, so that the
// tumble turns at an even pace and at most once per refresh. Times come from
// the caller's steady clock, which makes the pacer easy to test.
class FramePacer {
public:
    using Duration = std::chrono::nanoseconds;
    using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

    // A deadline this many periods in the past is not caught up with: the
    // grid starts afresh at the next frame (after a pause for input, a
    // message box, a slow start).
    static constexpr int farBehindPeriods = 4;

    explicit FramePacer(double framesPerSecond);

    Duration period() const { return period_; }

    // How long until a frame may be drawn, zero when one may be drawn now.
    // The first frame, and one far behind its deadline, may be drawn at once.
    Duration timeToFrame(TimePoint now);
    // The same in whole milliseconds, rounded up: the time to wait for input
    // before drawing.
    int millisecondsToFrame(TimePoint now);

    // A frame was drawn and finished at `now`: the next deadline is the first
    // point of the grid after it, so a slow frame skips a refresh rather than
    // bunching the frames that follow.
    void frameDrawn(TimePoint now);

    TimePoint deadline() const { return deadline_; }

private:
    Duration period_;
    TimePoint deadline_{};
    bool anchored_ = false;
};

}  // namespace vx
