#include "viewer/viewer_fit.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// A twentieth of the shorter side, and never less than two pixels.
constexpr int kMarginDivisor = 20;
constexpr int kLeastMargin = 2;

}  // namespace

int fitMarginPixels(int clientWidth, int clientHeight) {
    return std::max(kLeastMargin, std::min(clientWidth, clientHeight) / kMarginDivisor);
}

void fitViewerToBall(Viewer& viewer, const Vec3& center, double radius) {
    if (!(radius > 0.0) || !std::isfinite(radius)) return;
    if (viewer.clientWidth < 2 || viewer.clientHeight < 2 || viewer.pixelHalfWidth <= 0 ||
        viewer.pixelHalfHeight <= 0) {
        return;
    }
    // The size (the view window's half extents) stays as the build set it:
    // a curve file keeps the centre and the distance, and opening it then
    // gives this very view back.
    viewer.center = center;

    // A point at view coordinates (x, y) and depth D lands
    //   x / (D tan(lens/2)) * pixelHalfWidth                          right of pixelCenterX,
    //   y / (D tan(lens/2)) * (halfWidth/halfHeight) * pixelHalfHeight above pixelCenterY.
    // The room each way is the pixels from the centre to the nearer edge,
    // less the margin; its tangent is the steepest ray that stays inside.
    const int margin = fitMarginPixels(viewer.clientWidth, viewer.clientHeight);
    const double roomX = std::min(viewer.pixelCenterX, static_cast<int16>(viewer.clientWidth - viewer.pixelCenterX)) - margin;
    const double roomY = std::min(viewer.pixelCenterY, static_cast<int16>(viewer.clientHeight - viewer.pixelCenterY)) - margin;
    if (!(roomX > 0.0) || !(roomY > 0.0)) return;
    const double lensTangent = std::tan(viewer.lensAngle / 2.0);
    const double tangentX = lensTangent * roomX / viewer.pixelHalfWidth;
    const double tangentY = lensTangent * (viewer.halfHeight / viewer.halfWidth) * roomY / viewer.pixelHalfHeight;
    const double tangent = std::min(tangentX, tangentY);
    // The cone of that half-angle about the line of sight holds the ball
    // when the eye is radius / sin(angle) from its centre.
    const double sine = tangent / std::sqrt(1.0 + tangent * tangent);
    setViewerDistance(viewer, radius / sine);
}

}  // namespace vx
