/*
 * Measures vectors and scales them to unit length, with a fixed direction standing in for those
 * too short to scale.
 */
#include "geometry/vec3.h"

#include <cmath>

namespace vx {

double length(const Vec3& v) { return std::sqrt((v.y * v.y + v.x * v.x) + v.z * v.z); }

Vec3 normalize(Vec3& v) {
    constexpr double kShortest = 0.0001;
    const double len = length(v);
    if (len < kShortest || std::isnan(len)) {
        v = {1.0, 0.0, 0.0};
    } else {
        v = {v.x / len, v.y / len, v.z / len};
    }
    return v;
}

}  // namespace vx
