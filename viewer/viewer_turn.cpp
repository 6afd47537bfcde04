#include "viewer/viewer_turn.h"

#include <cmath>

#include "geometry/mat3.h"

namespace vx {

void turnViewerAboutViewAxis(Viewer& viewer, const Vec3& axis, double angle) {
    const double n = length(axis);
    if (!(n > 0.0) || !std::isfinite(n) || !std::isfinite(angle) || angle == 0.0) return;
    const Vec3 u{axis.x / n, axis.y / n, axis.z / n};
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double k = 1.0 - c;
    // The turn Q of view space (Rodrigues); the new orientation is Q times
    // the old one, so a point's new view coordinates are Q of its old ones.
    const double q[3][3] = {
        {c + k * u.x * u.x, k * u.x * u.y - s * u.z, k * u.x * u.z + s * u.y},
        {k * u.y * u.x + s * u.z, c + k * u.y * u.y, k * u.y * u.z - s * u.x},
        {k * u.z * u.x - s * u.y, k * u.z * u.y + s * u.x, c + k * u.z * u.z},
    };
    const Mat3 old = viewer.orientation;
    for (int i = 0; i < 3; ++i) {
        viewer.orientation.row[i] = (q[i][0] * old.row[0] + q[i][1] * old.row[1]) + q[i][2] * old.row[2];
    }
    orthonormalize(viewer.orientation);
    viewer.eye = viewer.center + viewer.distance * viewer.orientation.row[2];
}

void dragViewer(Viewer& viewer, int dx, int dy, double radiansPerPixel) {
    // Screen y grows downward: a drag to the right turns about view y, a
    // drag downward about view x, each carrying the near side with it.
    const double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    turnViewerAboutViewAxis(viewer, Vec3{static_cast<double>(dy), static_cast<double>(dx), 0.0},
                            length * radiansPerPixel);
}

}  // namespace vx
