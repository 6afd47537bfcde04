#pragma once

#include <functional>
#include <span>

#include "curve/magnus_step.h"

namespace vx {

// How far the curve's last sample is from closing on its first: the
// distance of the points as a part of the curve's size, and the distances
// of the unit tangents and normals, taken together (root of the sum of
// squares). 0 for a curve that closes smoothly, frame and all.
double closureGap(const Vec3& firstPoint, const FrameAxes& first, const Vec3& lastPoint, const FrameAxes& last,
                  double size);

struct ClosingValue {
    bool found = false;
    double value = 0.0;
    double gapBefore = 0.0;
    double gapAfter = 0.0;
};

// The value nearest `current` at which the gap, a function of one of the
// curve's parameters, has a (local) minimum: the neighbourhood of `current`
// is scanned for the nearest dip, which Brent's method then refines.
// Values where the gap is not a number count as no dip. found = false when
// no dip lies within half of max(|current|, 1) on either side.
ClosingValue closeByValue(const std::function<double(double)>& gap, double current);

// The same for the Number of Steps: gaps[i] is the gap with i + 1 samples,
// and `current` the current number of samples; the result's value is a
// number of samples.
ClosingValue closeBySamples(std::span<const double> gaps, int current);

}  // namespace vx
