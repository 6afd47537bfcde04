#pragma once

#include <string>

#include "geometry/vec3.h"

namespace vx {

// The number a mesh file holds each coordinate as.
enum class CoordinateType { Double, Float };

// Empty when every coordinate of `v` is finite once held as `type`;
// otherwise names the first that is not, after `what` ("sample 12's edge"):
// "sample 12's edge has y = 1e+301, beyond a 32-bit float".
std::string coordinateProblem(const Vec3& v, const std::string& what, CoordinateType type);

}  // namespace vx
