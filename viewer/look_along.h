#pragma once

#include "geometry/mat3.h"
#include "geometry/principal_axes.h"
#include "geometry/vec3.h"
#include "viewer/viewer.h"

// Views given by an axis of the curve or of the tumble: looking along one,
// and turning about one.
namespace vx {

// The orientation that looks along principal axis k (0: the direction of
// greatest spread, 2: of least, so that the curve is seen face on): row 2,
// toward the eye, is axis k, and rows 0 and 1 (screen right and up) the next
// two axes in cyclic order, which keeps the frame right-handed.
Mat3 lookingAlongPrincipalAxis(const PrincipalAxes& axes, int k);

// The orientation that looks down the axis the tumble turns about, the
// world's y axis: the eye above the centre, screen right along world x, and
// each tumble step then spins the picture in the screen's plane.
Mat3 lookingAlongTumbleAxis();

// The viewer turned to `orientation` about its centre, the eye at its
// distance along the new row 2; nothing else changes.
void orientViewer(Viewer& viewer, const Mat3& orientation);

// Turns the viewer by `angle` about the world direction `axis` through its
// centre, as rotateViewer turns it about a world axis: every row of the
// orientation turned by +angle about `axis`, orthonormalised, the eye placed
// again. An axis of length 0 turns nothing.
void turnViewerAbout(Viewer& viewer, Vec3 axis, double angle);

}  // namespace vx
