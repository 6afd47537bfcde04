#pragma once

#include "curve/magnus_step.h"
#include "curve/rotation_minimising_frame.h"
#include "curve/ribbon.h"

namespace vx {

// How the stepped curve is widened into the band, one sample at a time:
// record(i, point, axes) for i = 0, 1, ... count - 1, then finish(count).

// Along the principal normal: the band turns about the tangent with τ.
struct FrenetBand {
    RibbonSample* samples;
    double width;

    void record(int i, const Vec3& point, const FrameAxes& axes) {
        samples[i] = {point, point + width * axes.normal, axes.binormal};
    }
    void finish(int) {}
};

// Along a normal carried by parallel transport from the first sample's
// principal normal: no turn about the tangent. With `closeSeam`, the angle
// between the last sample's normal and the first's (the holonomy of a
// closed curve) is taken out evenly along the band, so that it ends as it
// began.
class RotationMinimisingBand {
public:
    RotationMinimisingBand(RibbonSample* samples, double width, bool closeSeam)
        : samples_(samples), width_(width), closeSeam_(closeSeam) {}

    void record(int i, const Vec3& point, const FrameAxes& axes);
    void finish(int count);

    // The turn about the last tangent that would bring the last normal onto
    // the first (before any spreading), in (-π, π]; 0 before finish.
    double holonomy() const { return holonomy_; }

private:
    RibbonSample* samples_;
    double width_;
    bool closeSeam_;
    CurvePoint previous_;
    Vec3 normal_;  // the carried normal at `previous_`
    Vec3 firstNormal_;
    double holonomy_ = 0.0;
};

}  // namespace vx
