/*
 * Shows the progress of long work as a single redrawn line with a label, a bar, a rate and the
 * time left. Construction starts the timing, update() is fed the count so far and estimates the
 * whole duration before it shows anything, and finish(), also run by the destructor, erases the
 * line. Both constructors end in the same one, which settles whether drawing is wanted at all;
 * update() and finish() then work from wanted_ and shown_.
 */
#include "tools/progress_bar.h"

#include <unistd.h>

#include <chrono>
#include <utility>

namespace vx {

namespace {

constexpr int barWidth = 20;
constexpr double showAfter = 0.25;    // seconds of work before guessing the whole
constexpr double worthShowing = 1.0;  // work shorter than this gets no bar
constexpr double redrawEvery = 0.1;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The null test must come first, because fileno() needs a valid stream.
bool isTerminal(std::FILE* out) { return out != nullptr && ::isatty(::fileno(out)) == 1; }

}  // namespace

void formatProgress(char* out, std::size_t size, const std::string& label, const char* unit, long done, long total,
                    double elapsedSeconds) {
    const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
    char bar[barWidth + 1];
    // Rounds down, so the last cell fills only at completion: 13 of 32 gives 8.125 and draws 8
    // marks.
    const int filled = static_cast<int>(share * barWidth);
    for (int i = 0; i < barWidth; ++i) bar[i] = i < filled ? '#' : '-';
    bar[barWidth] = '\0';
    // With no time elapsed the rate is 0, and the time left is then given as 0 too instead of
    // dividing by it.
    const double rate = elapsedSeconds > 0.0 ? static_cast<double>(done) / elapsedSeconds : 0.0;
    const double left = rate > 0.0 ? static_cast<double>(total - done) / rate : 0.0;
    const long seconds = left < 3.6e8 ? static_cast<long>(left + 0.5) : 359999999;
    const long hours = seconds / 3600;
    const int minutes = static_cast<int>(seconds / 60 % 60);
    const int secs = static_cast<int>(seconds % 60);
    char remaining[32];
    if (hours > 0) {
        std::snprintf(remaining, sizeof remaining, "%ld:%02d:%02d", hours, minutes, secs);
    } else {
        std::snprintf(remaining, sizeof remaining, "%d:%02d", minutes, secs);
    }
    std::snprintf(out, size, "%s%s[%s] %3d%%  %ld/%ld %s  %.0f/s  %s left", label.c_str(), label.empty() ? "" : " ",
                  bar, static_cast<int>(share * 100.0), done, total, unit, rate, remaining);
}

ProgressBar::ProgressBar(std::FILE* out, std::string label, const char* unit, long total, long clockEvery)
    : ProgressBar(out, std::move(label), unit, total, clockEvery, isTerminal(out), steadySeconds) {}

// The text behind unit is not copied, so it must outlive the bar. A clockEvery of 0 or less
// becomes 1 because update() takes a remainder by it.
ProgressBar::ProgressBar(std::FILE* out, std::string label, const char* unit, long total, long clockEvery,
                         bool wanted, Clock clock)
    : out_(out),
      label_(std::move(label)),
      unit_(unit),
      total_(total),
      clockEvery_(clockEvery > 0 ? clockEvery : 1),
      wanted_(wanted && out != nullptr && clock != nullptr),
      clock_(clock) {
    if (wanted_) start_ = clock_();
}

void ProgressBar::update(long done) {
    if (!wanted_ || done <= 0 || done % clockEvery_ != 0) return;
    const double now = clock_();
    const double elapsed = now - start_;
    if (!shown_) {
        if (elapsed < showAfter) return;
        // For example, 8 of 32 frames in 0.4 s predict 1.6 s, so the bar appears; 16 of 32 in that
        // time predict 0.8 s and end the matter.
        const double whole = elapsed / static_cast<double>(done) * static_cast<double>(total_);
        if (whole < worthShowing) {
            wanted_ = false;  // it will be over before a bar helps
            return;
        }
        shown_ = true;
    } else if (now - lastDrawn_ < redrawEvery) {
        return;
    }
    lastDrawn_ = now;
    char line[256];
    // A long label is cut to fit line, at the cost of the figures at the end.
    formatProgress(line, sizeof line, label_, unit_, done, total_, elapsed);
    std::fprintf(out_, "\r%s\033[K", line);
    std::fflush(out_);
}

void ProgressBar::finish() {
    if (!shown_) return;
    // Clearing shown_ makes a second call, such as the destructor's, do nothing.
    shown_ = false;
    wanted_ = false;
    std::fputs("\r\033[K", out_);
    std::fflush(out_);
}

}  // namespace vx
