#pragma once

#include "geometry/vec3.h"

namespace vx {

// A 3x3 matrix as three rows. As an orientation, the rows are the axes of a
// frame in world coordinates and m * v gives v's coordinates in that frame.
struct Mat3 {
    Vec3 row[3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};

    friend bool operator==(const Mat3&, const Mat3&) = default;
};

inline Vec3 operator*(const Mat3& m, const Vec3& v) {
    return {dot(v, m.row[0]), dot(v, m.row[1]), dot(v, m.row[2])};
}

// Each turns every row by +angle about the named world axis, in place.
void rotateX(Mat3& m, double angle);
void rotateY(Mat3& m, double angle);
void rotateZ(Mat3& m, double angle);

// Gram-Schmidt on rows 0 and 1, then row 2 = row 0 x row 1.
void orthonormalize(Mat3& m);

}  // namespace vx
