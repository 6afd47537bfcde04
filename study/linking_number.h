#pragma once

#include <optional>
#include <span>

#include "geometry/vec3.h"

namespace vx {

// The linking number of two closed polygons (each closed by a segment from
// its last vertex to its first), counted as the signed crossings of `a` over
// `b` in one projection. The projection is the first of a few fixed
// directions in which no crossing falls on a vertex or is seen edge-on, and
// both ways of counting (a over b, b over a) agree; nothing when none is.
// The segments are binned on a grid in the picture plane, so the count
// takes time in proportion to the segments and their crossings.
std::optional<int> linkingNumber(std::span<const Vec3> a, std::span<const Vec3> b);

}  // namespace vx
