#pragma once

#include "geometry/vec3.h"

namespace vx {

// The turn of a frame from the world's axes, as a unit quaternion: its
// tangent, normal and binormal are the world's x, y and z axes so turned.
// Kept as a quaternion because one renormalisation a step holds the three
// axes orthonormal to rounding over any number of steps.
struct FrameTurn {
    double w = 1.0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The moving frame's axes in world coordinates.
struct FrameAxes {
    Vec3 tangent;
    Vec3 normal;
    Vec3 binormal;
};

// A point of the curve with its frame: an element of the rigid motions.
struct FramePose {
    Vec3 point;
    FrameTurn turn;
};

struct CurvatureAt {
    double kappa = 0.0;
    double tau = 0.0;
};

// The two Gauss points of the step from s to s + h, where a fourth-order
// step samples κ and τ.
struct GaussPoints {
    double first = 0.0;
    double second = 0.0;
};

GaussPoints gaussPoints(double s, double h);

FrameAxes axesOf(const FrameTurn& turn);

// The turn whose axes are these (orthonormal and right-handed).
FrameTurn turnOf(const FrameAxes& axes);

// One fourth-order Magnus step of arc length h on the rigid motions: the
// Frenet-Serret equations T' = κN, N' = -κT + τB, B' = -τN and P' = T, with
// κ and τ as sampled at the two Gauss points. `axes` are axesOf(pose.turn),
// which the caller has at hand. The twist (rotation and translation) over
// the step is exponentiated in closed form, so a step with constant κ and τ
// is exact but for rounding.
FramePose magnusStep(const FramePose& pose, const FrameAxes& axes, CurvatureAt first, CurvatureAt second,
                     double h);

// The exact step of arc length h along a curve of constant κ and τ: a piece
// of a helix (of a circle when τ = 0, of a line when κ = 0 too).
FramePose helicalStep(const FramePose& pose, const FrameAxes& axes, CurvatureAt constant, double h);

}  // namespace vx
