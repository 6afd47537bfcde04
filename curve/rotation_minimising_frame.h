#pragma once

#include "geometry/vec3.h"

namespace vx {

// A point of the curve with its unit tangent.
struct CurvePoint {
    Vec3 point;
    Vec3 tangent;
};

// Carries the unit normal `normal` (perpendicular to from.tangent) from one
// point of the curve to the next without turning it about the tangent, by
// the double reflection of Wang, Jüttler, Zheng and Liu (2008): a reflection
// in the plane bisecting the chord, then one that takes the reflected
// tangent onto the next. Fourth-order accurate, and unit and perpendicular
// to `to.tangent` but for rounding.
Vec3 transportNormal(const CurvePoint& from, const Vec3& normal, const CurvePoint& to);

// The angle by which `normal` must turn about the unit `axis` (positive
// anticlockwise seen from its tip) to point as `target` does, once both are
// projected on the plane across the axis; in (-π, π].
double angleAbout(const Vec3& normal, const Vec3& target, const Vec3& axis);

// `v` turned by `angle` about the unit `axis`.
Vec3 turnAbout(const Vec3& v, const Vec3& axis, double angle);

}  // namespace vx
