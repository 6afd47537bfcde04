#pragma once

#include <cstddef>
#include <cstdio>

namespace vx {

// "[########------------]  40%  40000/100000 cycles  1523/s  0:39 left"
// for `done` of `total` cycles after `elapsedSeconds`; written into `out`.
void formatProgress(char* out, std::size_t size, long done, long total, double elapsedSeconds);

// A progress bar for a long run of idle cycles, on one line of `out` that
// it redraws in place. It shows only when asked to (standard error is a
// terminal) and only once the run looks to take more than about a second;
// it redraws about ten times a second and clears its line at the end.
class CycleProgress {
public:
    using Clock = double (*)();  // seconds, from any origin

    CycleProgress(long total, bool wanted, std::FILE* out, Clock clock);
    ~CycleProgress() { finish(); }
    CycleProgress(const CycleProgress&) = delete;
    CycleProgress& operator=(const CycleProgress&) = delete;

    // `done` cycles are done. Cheap: it looks at the clock every 64 cycles.
    void update(long done);
    // Clears the bar's line, if it was shown.
    void finish();

    bool shown() const { return shown_; }

private:
    long total_;
    bool wanted_;
    std::FILE* out_;
    Clock clock_;
    double start_ = 0.0;
    double lastDrawn_ = 0.0;
    bool shown_ = false;
};

// The steady clock, in seconds.
double steadySeconds();

}  // namespace vx
