#pragma once

#include "curve/accurate_steps.h"
#include "geometry/vec3.h"

namespace vx {

// The classic explicit Euler steps of T' = κN, N' = -κT + τB for `count`
// samples, each handed to `band` (record(i, point, axes), then
// finish(count)): κ, κ, τ called in that order at each step's end s = h,
// 2h, ... (by repeated addition), T and N renormalised, B = T x N.
template <class Kappa, class Tau, class Band>
void classicSteps(int count, double h, Kappa&& kappa, Tau&& tau, Band& band) {
    FrameAxes axes = startingAxes();
    Vec3 point;
    double s = 0.0;
    for (int i = 0; i < count; ++i) {
        band.record(i, point, axes);
        const Vec3 nextPoint = point + h * axes.tangent;
        s = s + h;
        const double k1 = kappa(s) * h;
        Vec3 turnedTangent = axes.tangent + k1 * axes.normal;
        const Vec3 nextTangent = normalize(turnedTangent);
        const double k2 = kappa(s) * h;
        const double twist = tau(s) * h;
        Vec3 turnedNormal = (axes.normal + twist * axes.binormal) - k2 * axes.tangent;
        const Vec3 nextNormal = normalize(turnedNormal);
        axes = {nextTangent, nextNormal, cross(nextTangent, nextNormal)};
        point = nextPoint;
    }
    band.finish(count);
}

}  // namespace vx
