/*
 * Maps view-space x and y to client pixels at one scale for every depth, then classifies the
 * pixel.
 */
#include "viewer/orthographic.h"

namespace vx {

ProjectionResult projectOrthographic(const Viewer& viewer, double x, double y, int16& outX, int16& outY) {
    constexpr double kNearestDistance = 0.0001;
    constexpr double kPixelLimit = 32000.0;
    outX = 0;
    outY = 0;
    if (!(viewer.distance >= kNearestDistance)) return Rejected;
    const double s = viewer.focalLength / viewer.distance;
    const double fx = ((x * s) / viewer.halfWidth) * viewer.pixelHalfWidth + viewer.pixelCenterX;
    const double fy = viewer.pixelCenterY - ((y * s) / viewer.halfHeight) * viewer.pixelHalfHeight;
    // Tested before the casts, since converting NaN or an out-of-range double to int16 is
    // undefined.
    if (!(fx >= -kPixelLimit && fx <= kPixelLimit && fy >= -kPixelLimit && fy <= kPixelLimit)) return Rejected;
    // Truncation goes toward zero, so fx = -0.7 becomes 0 and passes the test for negatives.
    outX = static_cast<int16>(fx);
    outY = static_cast<int16>(fy);
    if (outX > viewer.clientWidth || outY > viewer.clientHeight || outX < 0 || outY < 0) return OffWindow;
    return OnWindow;
}

}  // namespace vx
