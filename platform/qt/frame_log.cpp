/*
 * Counts paints and surface updates while debug output is on; there is no timer, so the counting
 * calls themselves print the rates once at least a second has passed.
 */
#include "platform/qt/frame_log.h"

namespace vx {

Q_LOGGING_CATEGORY(frameCategory, "volutrix.frames", QtInfoMsg)

const QLoggingCategory& frameLog() { return frameCategory(); }

void FrameCounter::presented() {
    if (!frameLog().isDebugEnabled()) return;
    ++presents_;
    ++presentsSoFar_;
    // The moment the window first shows a picture: what start-up is timed to.
    if (presentsSoFar_ == 1) qCDebug(frameCategory, "first frame on the screen");
    report();
}

void FrameCounter::surfaceUpdated() {
    if (!frameLog().isDebugEnabled()) return;
    ++updates_;
    ++updatesSoFar_;
    report();
}

void FrameCounter::report() {
    // The event that starts the clock is dropped from the interval counts, though the running
    // totals keep it.
    if (!clock_.isValid()) {
        clock_.start();
        presents_ = 0;
        updates_ = 0;
        return;
    }
    const qint64 ns = clock_.nsecsElapsed();
    // An idle spell stretches the interval: 30 presents over 1.5 s print as 20.00 frames a second.
    if (ns < 1000000000) return;
    const double seconds = static_cast<double>(ns) / 1e9;
    qCDebug(frameCategory, "%ld presents, %ld surface updates in %.3f s: %.2f frames a second",
            presents_, updates_, seconds, static_cast<double>(presents_) / seconds);
    clock_.restart();
    presents_ = 0;
    updates_ = 0;
}

}  // namespace vx
