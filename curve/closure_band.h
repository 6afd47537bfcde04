#pragma once

#include <vector>

#include "curve/magnus_step.h"

namespace vx {

// Takes the place of a band to measure how well a stepped curve closes:
// each recorded sample's closure gap against the first (closureGap), with
// the size the viewer would be fitted to for a curve ending there: the
// largest distance from the points' mean to a corner of their box.
class ClosureBand {
public:
    // `gaps`, when given, gets the gap of every sample, in order.
    explicit ClosureBand(std::vector<double>* gaps = nullptr) : gaps_(gaps) {}

    void record(int i, const Vec3& point, const FrameAxes& axes);
    void finish(int) {}

    // The gap of the last sample recorded.
    double gap() const { return gap_; }

private:
    std::vector<double>* gaps_;
    Vec3 firstPoint_;
    FrameAxes firstAxes_;
    Vec3 sum_;
    Vec3 lo_;
    Vec3 hi_;
    double gap_ = 0.0;
};

}  // namespace vx
