#pragma once

#include "geometry/vec3.h"
#include "viewer/viewer.h"

namespace vx {

// Turns what the viewer sees by `angle` radians about `axis`, an axis
// through `center` given in view coordinates (x right, y up, z toward the
// eye): the right-hand rule about the axis, as seen on the screen. The eye
// swings the other way about the centre; centre, distance and lens stay.
// A zero or not-finite axis or angle changes nothing.
void turnViewerAboutViewAxis(Viewer& viewer, const Vec3& axis, double angle);

// A drag of (dx, dy) pixels (y downward) with the pointer turns the
// picture like a trackball: the part of the ribbon nearest the eye follows
// the pointer, `radiansPerPixel` for each pixel of the drag's length.
void dragViewer(Viewer& viewer, int dx, int dy, double radiansPerPixel);

}  // namespace vx
