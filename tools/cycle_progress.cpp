/*
 * Draws a one-line progress bar with rate and time left for a run of cycles, and keeps it hidden
 * when the run is too short to need one. The constructor takes the start time, update() turns the
 * count so far into a decision to wait, give up or redraw, and finish() wipes the line. Once
 * update() has given up or finish() has wiped a shown bar, wanted_ stays false and nothing is
 * drawn again.
 */
#include "tools/cycle_progress.h"

#include <chrono>

namespace vx {

namespace {

constexpr int barWidth = 20;
constexpr double showAfter = 0.25;     // seconds of work before guessing the whole
constexpr double worthShowing = 1.0;   // a run shorter than this gets no bar
constexpr double redrawEvery = 0.1;
constexpr long clockEvery = 64;        // cycles between two looks at the clock

}  // namespace

void formatProgress(char* out, std::size_t size, long done, long total, double elapsedSeconds) {
    // A total of 0 or less counts as complete, which avoids dividing by zero and gives a full bar
    // at 100%.
    const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
    char bar[barWidth + 1];
    const int filled = static_cast<int>(share * barWidth);
    for (int i = 0; i < barWidth; ++i) bar[i] = i < filled ? '#' : '-';
    bar[barWidth] = '\0';
    const double rate = elapsedSeconds > 0.0 ? static_cast<double>(done) / elapsedSeconds : 0.0;
    const double left = rate > 0.0 ? static_cast<double>(total - done) / rate : 0.0;
    // The cap prints as 99999:59:59; without it a tiny rate could give a value too large to
    // convert to long.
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
    std::snprintf(out, size, "[%s] %3d%%  %ld/%ld cycles  %.0f/s  %s left", bar, static_cast<int>(share * 100.0),
                  done, total, rate, remaining);
}

CycleProgress::CycleProgress(long total, bool wanted, std::FILE* out, Clock clock)
    : total_(total), wanted_(wanted && out != nullptr && clock != nullptr), out_(out), clock_(clock) {
    if (wanted_) start_ = clock_();
}

void CycleProgress::update(long done) {
    // The bar can only appear or move on multiples of 64, so a caller that skips those counts sees
    // none.
    if (!wanted_ || done % clockEvery != 0 || done <= 0) return;
    const double now = clock_();
    const double elapsed = now - start_;
    if (!shown_) {
        if (elapsed < showAfter) return;
        // Assumes a steady pace: 6400 of 10000 cycles in 0.3 s predicts 0.47 s in all, below
        // worthShowing, so the bar is dropped for good.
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
    char line[128];
    formatProgress(line, sizeof line, done, total_, elapsed);
    // The escape clears from the cursor to the end of the line, or a shorter text would leave the
    // tail of the previous one behind.
    std::fprintf(out_, "\r%s\033[K", line);
    std::fflush(out_);
}

void CycleProgress::finish() {
    if (!shown_) return;
    shown_ = false;
    wanted_ = false;
    std::fputs("\r\033[K", out_);
    std::fflush(out_);
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace vx
