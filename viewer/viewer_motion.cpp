#include "viewer/viewer_motion.h"

#include "geometry/mat3.h"

namespace vx {

void panViewer(Viewer& viewer, int16 dx, int16 dy) {
    // With no pixels to measure by (a client area under two pixels across),
    // a pan has no size.
    if (viewer.pixelHalfWidth == 0 || viewer.pixelHalfHeight == 0) return;

    const Vec3 offset = viewer.eye - viewer.center;
    const double ky = (viewer.halfHeight * dy) / viewer.pixelHalfHeight;
    const double kx = (viewer.halfWidth * dx) / viewer.pixelHalfWidth;
    viewer.center = (viewer.center + kx * viewer.orientation.row[0]) + ky * viewer.orientation.row[1];
    viewer.eye = viewer.center + offset;
}

void dollyViewer(Viewer& viewer, double delta) { setViewerDistance(viewer, viewer.distance + delta); }

void rotateViewer(Viewer& viewer, double ax, double ay, double az) {
    // `a < 0 || a > 0` is false for 0 and for NaN alike, so both are skipped.
    if (ax < 0.0 || ax > 0.0) rotateX(viewer.orientation, ax);
    if (ay < 0.0 || ay > 0.0) rotateY(viewer.orientation, ay);
    if (az < 0.0 || az > 0.0) rotateZ(viewer.orientation, az);
    // Rounding creeps in with every turn; repair the frame every time.
    orthonormalize(viewer.orientation);
    viewer.eye = viewer.center + viewer.distance * viewer.orientation.row[2];
}

}  // namespace vx
