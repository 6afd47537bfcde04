#include "curve/rotation_minimising_frame.h"

#include <cmath>

namespace vx {

namespace {

// v reflected in the plane through the origin across `mirror`, whose
// squared length is `mirror2` (not zero).
Vec3 reflect(const Vec3& v, const Vec3& mirror, double mirror2) {
    return v - (2.0 * dot(mirror, v) / mirror2) * mirror;
}

}  // namespace

Vec3 transportNormal(const CurvePoint& from, const Vec3& normal, const CurvePoint& to) {
    // Two points at one place (a step of length 0) need no first reflection;
    // a reflected tangent equal to the next needs no second.
    const Vec3 chord = to.point - from.point;
    const double chord2 = dot(chord, chord);
    Vec3 normalL = normal;
    Vec3 tangentL = from.tangent;
    if (chord2 > 0.0) {
        normalL = reflect(normal, chord, chord2);
        tangentL = reflect(from.tangent, chord, chord2);
    }
    const Vec3 turn = to.tangent - tangentL;
    const double turn2 = dot(turn, turn);
    return turn2 > 0.0 ? reflect(normalL, turn, turn2) : normalL;
}

double angleAbout(const Vec3& normal, const Vec3& target, const Vec3& axis) {
    return std::atan2(dot(cross(normal, target), axis), dot(normal, target) - dot(normal, axis) * dot(target, axis));
}

Vec3 turnAbout(const Vec3& v, const Vec3& axis, double angle) {
    // Rodrigues' formula.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return (c * v + s * cross(axis, v)) + ((1.0 - c) * dot(axis, v)) * axis;
}

}  // namespace vx
