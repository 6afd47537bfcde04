#pragma once

#include <cmath>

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

// Inline, since a build takes a step for every sample.
namespace magnus_detail {

// √3/6 places the Gauss points; √3/12 weighs the commutator of the twists
// there, the fourth-order term of the Magnus series.
constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kGaussOffset = kSqrt3 / 6.0;
constexpr double kCommutatorWeight = kSqrt3 / 12.0;

// Below this rotation angle a step's coefficients come from their series,
// seven terms of which are exact to rounding there.
constexpr double kSeriesAngle = 0.5;

inline FrameTurn times(const FrameTurn& a, const FrameTurn& b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

inline FrameTurn unit(const FrameTurn& q) {
    const double n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    return {q.w / n, q.x / n, q.y / n, q.z / n};
}

// The same for a turn whose length is 1 but for rounding: one Newton step
// of 1/sqrt from 1, exact to rounding there, and no square root or division
// on the way from one step to the next.
inline FrameTurn nearlyUnit(const FrameTurn& q) {
    const double k = 0.5 * (3.0 - (q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z));
    return {q.w * k, q.x * k, q.y * k, q.z * k};
}

// The step's motion in the frame's own coordinates: it turns by `spin`
// (axis times angle) while it moves along `drift`.
struct Twist {
    Vec3 spin;
    Vec3 drift;
};

// exp of the twist, applied on the frame's side of the pose.
inline FramePose applyTwist(const FramePose& pose, const FrameAxes& axes, const Twist& twist) {
    const Vec3& omega = twist.spin;
    const double theta2 = dot(omega, omega);
    double halfSinOverTheta;  // sin(θ/2)/θ
    double halfCos;           // cos(θ/2)
    double oneMinusCos;       // (1 - cos θ)/θ²
    double thetaMinusSin;     // (θ - sin θ)/θ³
    if (theta2 < kSeriesAngle * kSeriesAngle) {
        // Their power series in θ², to the last bit for θ below kSeriesAngle:
        // cheaper than a sine and a cosine, and free of cancellation.
        const double t = theta2;
        halfCos = 1.0 + t * (-1.0 / 8 + t * (1.0 / 384 + t * (-1.0 / 46080 + t * (1.0 / 10321920 +
                  t * (-1.0 / 3715891200.0 + t * (1.0 / 1961990553600.0))))));
        halfSinOverTheta = 0.5 + t * (-1.0 / 48 + t * (1.0 / 3840 + t * (-1.0 / 645120 + t * (1.0 / 185794560 +
                           t * (-1.0 / 81749606400.0 + t * (1.0 / 51011754393600.0))))));
        oneMinusCos = 0.5 + t * (-1.0 / 24 + t * (1.0 / 720 + t * (-1.0 / 40320 + t * (1.0 / 3628800 +
                      t * (-1.0 / 479001600.0 + t * (1.0 / 87178291200.0))))));
        thetaMinusSin = 1.0 / 6 + t * (-1.0 / 120 + t * (1.0 / 5040 + t * (-1.0 / 362880 + t * (1.0 / 39916800 +
                        t * (-1.0 / 6227020800.0 + t * (1.0 / 1307674368000.0))))));
    } else {
        const double theta = std::sqrt(theta2);
        const double halfSin = std::sin(0.5 * theta);
        halfCos = std::cos(0.5 * theta);
        halfSinOverTheta = halfSin / theta;
        oneMinusCos = 2.0 * halfSin * halfSin / theta2;
        thetaMinusSin = (theta - 2.0 * halfSin * halfCos) / (theta2 * theta);
    }

    // The translation: the drift carried round by the turning frame.
    const Vec3& v = twist.drift;
    const Vec3 wv = cross(omega, v);
    const Vec3 wwv = cross(omega, wv);
    const Vec3 u = (v + oneMinusCos * wv) + thetaMinusSin * wwv;
    const Vec3 moved = (u.x * axes.tangent + u.y * axes.normal) + u.z * axes.binormal;

    const FrameTurn spin{halfCos, halfSinOverTheta * omega.x, halfSinOverTheta * omega.y,
                         halfSinOverTheta * omega.z};
    return {pose.point + moved, nearlyUnit(times(pose.turn, spin))};
}

}  // namespace magnus_detail

inline GaussPoints gaussPoints(double s, double h) {
    return {s + (0.5 - magnus_detail::kGaussOffset) * h, s + (0.5 + magnus_detail::kGaussOffset) * h};
}

// The moving frame's axes for a turn: the columns of its rotation matrix.
inline FrameAxes axesOf(const FrameTurn& q) {
    const double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const double wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {{1.0 - 2.0 * (yy + zz), 2.0 * (xy + wz), 2.0 * (xz - wy)},
            {2.0 * (xy - wz), 1.0 - 2.0 * (xx + zz), 2.0 * (yz + wx)},
            {2.0 * (xz + wy), 2.0 * (yz - wx), 1.0 - 2.0 * (xx + yy)}};
}

// The turn whose axes are these (orthonormal and right-handed).
FrameTurn turnOf(const FrameAxes& axes);

// One fourth-order Magnus step of arc length h on the rigid motions: the
// Frenet-Serret equations T' = κN, N' = -κT + τB, B' = -τN and P' = T, with
// κ and τ as sampled at the two Gauss points. `axes` are axesOf(pose.turn),
// which the caller has at hand. The twist (rotation and translation) over
// the step is exponentiated in closed form, so a step with constant κ and τ
// is exact but for rounding.
inline FramePose magnusStep(const FramePose& pose, const FrameAxes& axes, CurvatureAt first, CurvatureAt second,
                            double h) {
    // The Darboux twist in the frame's coordinates is (τ, 0, κ) turning and
    // (1, 0, 0) moving; the mean of the two samples plus the commutator term
    // h²·√3/12·[ξ1, ξ2], whose parts are worked out by hand here.
    const double half = 0.5 * h;
    const double weight = magnus_detail::kCommutatorWeight * h * h;
    const magnus_detail::Twist twist{
        {half * (first.tau + second.tau), weight * (first.kappa * second.tau - first.tau * second.kappa),
         half * (first.kappa + second.kappa)},
        {h, weight * (first.kappa - second.kappa), 0.0},
    };
    return magnus_detail::applyTwist(pose, axes, twist);
}

// The exact step of arc length h along a curve of constant κ and τ: a piece
// of a helix (of a circle when τ = 0, of a line when κ = 0 too).
inline FramePose helicalStep(const FramePose& pose, const FrameAxes& axes, CurvatureAt constant, double h) {
    const magnus_detail::Twist twist{{h * constant.tau, 0.0, h * constant.kappa}, {h, 0.0, 0.0}};
    return magnus_detail::applyTwist(pose, axes, twist);
}

}  // namespace vx
