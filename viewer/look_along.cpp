/*
 * Builds orientations whose row 2 points toward the eye, and places the eye again from centre,
 * distance and row 2 whenever a viewer is turned.
 */
#include "viewer/look_along.h"

#include <cmath>

namespace vx {

Mat3 lookingAlongPrincipalAxis(const PrincipalAxes& axes, int k) {
    // A C++ remainder keeps the sign: k = -1 gives -1, then 2, so the index stays within 0 to 2.
    const int along = ((k % 3) + 3) % 3;
    Mat3 m;
    m.row[0] = axes.axis[(along + 1) % 3];
    m.row[1] = axes.axis[(along + 2) % 3];
    m.row[2] = axes.axis[along];
    return m;
}

Mat3 lookingAlongTumbleAxis() {
    Mat3 m;
    m.row[0] = Vec3{1.0, 0.0, 0.0};
    m.row[1] = Vec3{0.0, 0.0, -1.0};
    m.row[2] = Vec3{0.0, 1.0, 0.0};
    return m;
}

void orientViewer(Viewer& viewer, const Mat3& orientation) {
    viewer.orientation = orientation;
    viewer.eye = viewer.center + viewer.distance * viewer.orientation.row[2];
}

void turnViewerAbout(Viewer& viewer, Vec3 axis, double angle) {
    const double size = length(axis);
    // Negated so that a NaN length returns too, before the division by it.
    if (!(size > 0.0) || !std::isfinite(angle)) return;
    const Vec3 k = (1.0 / size) * axis;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Rodrigues: v cos + (k x v) sin + k (k . v)(1 - cos).
    for (Vec3& row : viewer.orientation.row) {
        row = (c * row + s * cross(k, row)) + (dot(k, row) * (1.0 - c)) * k;
    }
    // Comes before the eye is placed, which reads row 2.
    orthonormalize(viewer.orientation);
    viewer.eye = viewer.center + viewer.distance * viewer.orientation.row[2];
}

}  // namespace vx
