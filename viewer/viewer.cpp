#include "viewer/viewer.h"

#include <cmath>

#include "platform/int16_range.h"

namespace vx {

namespace {

constexpr double kDefaultLensAngle = 1.047197551;  // 60 degrees
constexpr double kNarrowestLens = 0.1963495408125;  // 11.25 degrees
constexpr double kWidestLens = 2.8274333877;        // 162 degrees
constexpr double kEyeFactor = 1.5;                  // eye distance per unit of size
constexpr double kNearestDepth = 0.0001;
constexpr double kPixelLimit = 32000.0;

// The view window takes the client area's proportions; `size` spans the
// shorter side.
void applyAspectRule(Viewer& viewer) {
    const double w = viewer.clientWidth;
    const double h = viewer.clientHeight;
    if (viewer.clientWidth < viewer.clientHeight) {
        viewer.halfWidth = viewer.size;
        viewer.halfHeight = (h / w) * viewer.halfWidth;
    } else {
        viewer.halfHeight = viewer.size;
        viewer.halfWidth = (w / h) * viewer.halfHeight;
    }
}

void placeEye(Viewer& viewer) {
    viewer.eye = viewer.center + viewer.distance * viewer.orientation.row[2];
}

void updateFocalLength(Viewer& viewer) {
    viewer.focalLength = viewer.halfWidth / std::tan(viewer.lensAngle / 2.0);
}

}  // namespace

void initViewer(Viewer& viewer, double size) {
    viewer.size = size;
    viewer.halfWidth = size;
    viewer.halfHeight = size;
    viewer.clientWidth = 1;
    viewer.clientHeight = 1;
    viewer.pixelHalfWidth = 1;
    viewer.pixelHalfHeight = 1;
    viewer.pixelCenterX = 1;
    viewer.pixelCenterY = 1;
    viewer.distance = kEyeFactor * size;
    setLensAngle(viewer, kDefaultLensAngle);
    viewer.center = Vec3{};
    viewer.eye = Vec3{0.0, 0.0, viewer.distance};
    viewer.orientation = Mat3{};
}

void resizeViewer(Viewer& viewer, int16 width, int16 height, int16 dpiX, int16 dpiY) {
    // A minimised or collapsed client area has no proportions to follow: the
    // previous mapping stays until a real size arrives.
    if (width <= 0 || height <= 0) return;

    viewer.clientWidth = width;
    viewer.clientHeight = height;
    applyAspectRule(viewer);

    viewer.pixelHalfWidth = viewer.pixelCenterX = static_cast<int16>(width / 2);
    viewer.pixelHalfHeight = viewer.pixelCenterY = static_cast<int16>(height / 2);

    // Non-square pixels: stretch the denser axis so that circles stay round.
    if (dpiX > dpiY) {
        const double ratio = static_cast<double>(dpiX) / static_cast<double>(dpiY);
        viewer.pixelHalfWidth = truncateToInt16(viewer.pixelHalfWidth * ratio);
    } else if (dpiY > dpiX) {
        const double ratio = static_cast<double>(dpiY) / static_cast<double>(dpiX);
        viewer.pixelHalfHeight = truncateToInt16(viewer.pixelHalfHeight * ratio);
    }
}

void setLensAngle(Viewer& viewer, double angle) {
    if (!(angle >= kNarrowestLens)) angle = kNarrowestLens;  // also catches NaN
    if (angle > kWidestLens) angle = kWidestLens;
    viewer.lensAngle = angle;
    updateFocalLength(viewer);
}

void setViewerDistance(Viewer& viewer, double distance) {
    viewer.distance = distance;
    placeEye(viewer);
    updateFocalLength(viewer);
}

void setViewerSize(Viewer& viewer, double size) {
    viewer.size = size;
    applyAspectRule(viewer);
    setViewerDistance(viewer, kEyeFactor * size);
}

ProjectionResult projectPoint(const Viewer& viewer, double x, double y, double z, int16& outX,
                              int16& outY) {
    const double depth = viewer.distance - z;
    if (!(depth >= kNearestDepth)) {  // at, behind or too near the eye's plane; or NaN
        outY = 0;
        outX = 0;
        return Rejected;
    }
    const double s = viewer.focalLength / depth;
    const double fx = ((x * s) / viewer.halfWidth) * viewer.pixelHalfWidth + viewer.pixelCenterX;
    const double fy = viewer.pixelCenterY - ((y * s) / viewer.halfHeight) * viewer.pixelHalfHeight;
    // Checked before converting, so every pixel that leaves here fits 16 bits.
    if (!(fx >= -kPixelLimit && fx <= kPixelLimit && fy >= -kPixelLimit && fy <= kPixelLimit)) {
        outX = 0;
        outY = 0;
        return Rejected;
    }
    outX = static_cast<int16>(fx);
    outY = static_cast<int16>(fy);
    if (outX > viewer.clientWidth || outY > viewer.clientHeight || outX < 0 || outY < 0) {
        return OffWindow;
    }
    return OnWindow;
}

bool isFrontFacing(const Viewer& viewer, const Vec3& point, const Vec3& normal) {
    const Vec3 eye{0.0, 0.0, viewer.distance};
    return dot(eye - point, normal) > 0.0;
}

}  // namespace vx
