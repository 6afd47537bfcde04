#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace vx {

// A progress bar for long work on standard error: shown only when that is a
// terminal and the work has taken more than about a second, so quick runs and
// redirected output stay quiet.
class ProgressBar {
public:
    ProgressBar(std::FILE* terminal, std::string label);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // done of total; always answers true (the tool does not cancel).
    bool update(int done, int total);

private:
    std::FILE* out_;
    std::string label_;
    bool terminal_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace vx
