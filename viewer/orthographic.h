#pragma once

#include "geometry/vec3.h"
#include "platform/types.h"
#include "viewer/viewer.h"

namespace vx {

// The parallel view of the same viewer: every point is drawn at the scale
// the perspective view gives the plane through the centre (focalLength /
// distance), so switching keeps the curve's size on the screen and a dolly
// still zooms. Depth plays no part; the eye is infinitely far along +z.
// With the eye at or behind the centre (distance below 0.0001) nothing is
// drawn: every point is Rejected, as the perspective view rejects the
// centre's plane then. Otherwise the pixel, its ±32000 limit, the
// truncation and the window test are projectPoint's.
ProjectionResult projectOrthographic(const Viewer& viewer, double x, double y, int16& outX, int16& outY);

// Whether a face with this view-space normal turns toward the eye, which in
// a parallel view lies the same way, +z, from every point.
inline bool isFrontFacingOrthographic(const Vec3& normal) { return normal.z > 0.0; }

}  // namespace vx
