/*
 * Turns a frame of three axes in place and pulls it back to unit, perpendicular axes after
 * rounding has made it drift.
 */
#include "geometry/mat3.h"

#include <cmath>

namespace vx {

void rotateX(Mat3& m, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (Vec3& r : m.row) {
        // Both old coordinates are saved first, because the second assignment still needs the
        // value that the first one overwrites.
        const double y = r.y;
        const double z = r.z;
        r.y = y * c - z * s;
        r.z = y * s + z * c;
    }
}

void rotateY(Mat3& m, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (Vec3& r : m.row) {
        const double z = r.z;
        const double x = r.x;
        r.z = z * c - x * s;
        r.x = z * s + x * c;
    }
}

void rotateZ(Mat3& m, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (Vec3& r : m.row) {
        const double x = r.x;
        const double y = r.y;
        r.x = x * c - y * s;
        r.y = x * s + y * c;
    }
}

void orthonormalize(Mat3& m) {
    normalize(m.row[0]);
    const double d = dot(m.row[0], m.row[1]);
    // A NaN projection is not subtracted, as it would make every component of row 1 NaN.
    if (d != 0.0 && !std::isnan(d)) {
        m.row[1] = m.row[1] - d * m.row[0];
    }
    normalize(m.row[1]);
    m.row[2] = cross(m.row[0], m.row[1]);
}

}  // namespace vx
