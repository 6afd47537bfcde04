/*
 * Paces frames against a deadline that moves in whole periods. The caller asks for the wait,
 * draws, then reports the finish through frameDrawn.
 */
#include "app/frame_pacer.h"

#include <cmath>

namespace vx {

namespace {

FramePacer::Duration periodOf(double framesPerSecond) {
    // An unknown or absurd rate is taken as the common display's 60 Hz.
    if (!(framesPerSecond >= 1.0) || framesPerSecond > 1000.0) framesPerSecond = 60.0;
    return FramePacer::Duration(static_cast<long long>(std::llround(1e9 / framesPerSecond)));
}

}  // namespace

FramePacer::FramePacer(double framesPerSecond) : period_(periodOf(framesPerSecond)) {}

FramePacer::Duration FramePacer::timeToFrame(TimePoint now) {
    if (!anchored_ || now - deadline_ >= farBehindPeriods * period_) {
        anchored_ = true;
        deadline_ = now;
    }
    return now >= deadline_ ? Duration::zero() : deadline_ - now;
}

int FramePacer::millisecondsToFrame(TimePoint now) {
    const Duration wait = timeToFrame(now);
    // Rounding down would turn 0.4 ms into 0 and end the wait before the deadline.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait);
    return static_cast<int>(ms.count());
}

void FramePacer::frameDrawn(TimePoint now) {
    if (!anchored_) {
        anchored_ = true;
        deadline_ = now;
    }
    deadline_ += period_;
    if (deadline_ <= now) {
        // With a 10 ms period, a deadline moved to 110 and now at 125, missed is 15 / 10 + 1 = 2,
        // giving 130.
        const auto missed = (now - deadline_) / period_ + 1;
        deadline_ += missed * period_;
    }
}

}  // namespace vx
