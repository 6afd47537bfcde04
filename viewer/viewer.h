#pragma once

#include "geometry/mat3.h"
#include "geometry/vec3.h"
#include "platform/types.h"

namespace vx {

// The perspective camera. View coordinates are orientation * (p - center):
// x right, y up, z toward the eye, which sits at (0, 0, distance).
struct Viewer {
    double size = 0.0;        // half-extent along the client area's shorter side
    double halfWidth = 0.0;   // of the view window on the projection plane
    double halfHeight = 0.0;
    double distance = 0.0;    // from center to the eye; any sign
    double lensAngle = 0.0;   // full angle across the view window's width
    double focalLength = 0.0;
    Vec3 center;
    Vec3 eye;
    Mat3 orientation;
    int16 clientWidth = 0;
    int16 clientHeight = 0;
    int16 pixelHalfWidth = 0;
    int16 pixelHalfHeight = 0;
    int16 pixelCenterX = 0;
    int16 pixelCenterY = 0;
};

enum ProjectionResult : uint8 { OnWindow = 0, Rejected = 1, OffWindow = 2 };

void initViewer(Viewer& viewer, double size);
void resizeViewer(Viewer& viewer, int16 width, int16 height, int16 dpiX, int16 dpiY);
void setLensAngle(Viewer& viewer, double angle);
void setViewerDistance(Viewer& viewer, double distance);
void setViewerSize(Viewer& viewer, double size);
ProjectionResult projectPoint(const Viewer& viewer, double x, double y, double z, int16& outX,
                              int16& outY);
bool isFrontFacing(const Viewer& viewer, const Vec3& point, const Vec3& normal);

}  // namespace vx
