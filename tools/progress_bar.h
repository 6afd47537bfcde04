#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace vx {

// "volutrix-render: tumble.gif [########------------]  40%  13/32 frames  5/s  0:04 left"
// for `done` of `total` units after `elapsedSeconds`, written into `out`;
// without a label the line starts with the bar.
void formatProgress(char* out, std::size_t size, const std::string& label, const char* unit, long done, long total,
                    double elapsedSeconds);

// The progress bar of long work (idle cycles, an animation's frames), on one
// line of `out` that it redraws in place. It shows only on a terminal, and
// only once the work looks to take more than about a second; it redraws
// about ten times a second and clears its line when the work is done.
class ProgressBar {
public:
    using Clock = double (*)();  // seconds, from any origin

    // On `out` when that is a terminal, timed by the steady clock. With
    // `clockEvery` > 1 it looks at the clock only every that many units, for
    // work whose units take less time than a look at the clock.
    ProgressBar(std::FILE* out, std::string label, const char* unit, long total, long clockEvery = 1);
    // On `out` when `wanted`, timed by `clock`: for tests.
    ProgressBar(std::FILE* out, std::string label, const char* unit, long total, long clockEvery, bool wanted,
                Clock clock);
    ~ProgressBar() { finish(); }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // `done` units are done.
    void update(long done);
    // Clears the bar's line, if it was shown.
    void finish();

private:
    std::FILE* out_;
    std::string label_;
    const char* unit_;
    long total_;
    long clockEvery_;
    bool wanted_;
    Clock clock_;
    double start_ = 0.0;
    double lastDrawn_ = 0.0;
    bool shown_ = false;
};

}  // namespace vx
