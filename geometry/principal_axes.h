#pragma once

#include <span>

#include "geometry/vec3.h"

namespace vx {

// The principal axes of a cloud of points: the eigenvectors of its
// covariance, the directions along which it spreads most, next most and
// least. Look Along, Lay Flat and the turn of an animation about the curve
// all take their axes from here.
struct PrincipalAxes {
    Vec3 mean;
    // Unit, at right angles, in order of decreasing spread, right-handed
    // (axis[2] = axis[0] x axis[1]). The sign of axis[0] and axis[1] is
    // fixed by making the largest of their components positive.
    Vec3 axis[3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    // The mean square distance from the mean along each axis, decreasing.
    double variance[3] = {0.0, 0.0, 0.0};
};

// The principal axes of `points`. Without points: mean 0 and the world
// axes. Axes of equal spread (a circle's two in its plane) are any two at
// right angles in their plane, the same for the same points.
PrincipalAxes principalAxes(std::span<const Vec3> points);

}  // namespace vx
