// What the stepped frame must keep whatever κ(s) and τ(s) are, and the one
// curve whose shape is known in closed form: constant κ and τ make a
// circular helix of radius κ/(κ²+τ²) and pitch 2πτ/(κ²+τ²).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "curve/curve_params.h"
#include "curve/ribbon_builder.h"
#include "geometry/vec3.h"

namespace vx::testing {
namespace {

struct Curve {
    CurveFn kappa;
    CurveFn tau;
    int16 steps;
    double stepSize;
    double width;
};

// The samples of one build: the one place these tests reach the builder.
std::vector<RibbonSample> build(const Curve& curve) {
    CurveDefinition definition;
    definition.functions.kappaFormula = curve.kappa;
    definition.functions.tauFormula = curve.tau;
    definition.numSteps = curve.steps;
    definition.stepSize = curve.stepSize;
    definition.width = curve.width;
    Ribbon ribbon;
    if (buildRibbon(definition, ribbon) != BuildOutcome::Built) return {};
    return {ribbon.samples(), ribbon.samples() + ribbon.count()};
}

Vec3 unit(const Vec3& v) { return (1.0 / length(v)) * v; }

// The frame at sample i, as the samples carry it: the tangent is the step to
// the next point, the normal the way to the edge, the binormal as stored.
struct Frame {
    Vec3 tangent;
    Vec3 normal;
    Vec3 binormal;
};
Frame frameAt(const std::vector<RibbonSample>& samples, std::size_t i, const Curve& curve) {
    return {(1.0 / curve.stepSize) * (samples[i + 1].point - samples[i].point),
            (1.0 / curve.width) * (samples[i].edge - samples[i].point), samples[i].binormal};
}

template <double value>
double constant(double) {
    return value;
}
double tenSine(double s) { return 10.0 * std::sin(s); }
double scaledCosine(double s) { return 0.6 * std::cos(s); }
double pole(double s) { return 5.0 / (1.0 + s); }
double arcLength(double s) { return s; }
double threeSine(double s) { return 3.0 * std::sin(s); }

struct FrameCase {
    const char* name;
    Curve curve;
};

const FrameCase kFrameCases[] = {
    {"Helix", {constant<1.0>, constant<1.0>, 2000, 0.1, 0.3}},
    {"Oscillating", {tenSine, scaledCosine, 3000, 0.05, 0.3}},
    {"GrowingTorsion", {pole, arcLength, 2000, 0.01, 0.5}},
    {"TurnsOfMoreThanARadianAStep", {constant<1000.0>, constant<0.5>, 1000, 0.1, 0.3}},
    {"TorsionAlone", {constant<0.0>, constant<3.0>, 500, 0.1, 0.3}},
    {"Negative", {constant<-2.0>, constant<-0.7>, 1000, 0.1, 0.3}},
    {"LongestRibbon", {threeSine, constant<1.0>, 32767, 0.01, 0.3}},
};

class FrameAlongTheBuild : public ::testing::TestWithParam<FrameCase> {};

// Every step keeps the tangent and normal unit and at right angles (the
// Euler step turns each within the plane it shares with the other), and the
// binormal is their cross product: a right-handed orthonormal frame at
// every sample, to rounding, however long the ribbon.
TEST_P(FrameAlongTheBuild, StaysOrthonormalAndRightHanded) {
    const Curve& curve = GetParam().curve;
    const std::vector<RibbonSample> samples = build(curve);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(curve.steps));
    constexpr double tolerance = 1e-9;
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const Frame f = frameAt(samples, i, curve);
        const double errors[] = {
            length(f.tangent) - 1.0,       length(f.normal) - 1.0,      length(f.binormal) - 1.0,
            dot(f.tangent, f.normal),      dot(f.tangent, f.binormal),  dot(f.normal, f.binormal),
            dot(cross(f.tangent, f.normal), f.binormal) - 1.0,
        };
        for (const double error : errors) {
            ASSERT_LE(std::fabs(error), tolerance) << "at sample " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameAlongTheBuild, ::testing::ValuesIn(kFrameCases),
                         [](const auto& p) { return std::string(p.param.name); });

struct HelixCase {
    const char* name;
    Curve curve;
    double kappa;  // the constants the curve's functions return
    double tau;
};

const HelixCase kHelixCases[] = {
    {"Classic", {constant<1.0>, constant<1.0>, 1000, 0.1, 0.3}, 1.0, 1.0},
    {"FinerStep", {constant<1.0>, constant<1.0>, 10000, 0.01, 0.3}, 1.0, 1.0},
    {"Tight", {constant<2.0>, constant<0.5>, 2000, 0.05, 0.3}, 2.0, 0.5},
    {"Stretched", {constant<0.5>, constant<2.0>, 2000, 0.05, 0.3}, 0.5, 2.0},
    {"LeftHanded", {constant<1.0>, constant<-1.0>, 1000, 0.1, 0.3}, 1.0, -1.0},
    {"Circle", {constant<1.0>, constant<0.0>, 500, 0.1, 0.3}, 1.0, 0.0},
    {"ManyTurns", {constant<3.0>, constant<0.2>, 20000, 0.01, 0.3}, 3.0, 0.2},
};

// The circle through three points of the plane z = 0, given in a basis of it.
struct Circle {
    double x;
    double y;
    double radius;
};
Circle circleThrough(double ax, double ay, double bx, double by, double cx, double cy) {
    const double d = 2.0 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    const double a2 = ax * ax + ay * ay;
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    const double x = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
    const double y = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
    return {x, y, std::hypot(ax - x, ay - y)};
}

class HelixFromConstants : public ::testing::TestWithParam<HelixCase> {};

// The axis is measured from the ribbon itself (the tangent turns about it),
// then the points seen along it must lie on one circle of the radius, and
// rise along it by the pitch a turn. Every step turns the frame alike, so the
// samples lie on a helix of their own, to rounding, however many turns; its
// radius and pitch are those of the constants but for the step's error, a
// part of order (ωh)², with ω² = κ² + τ² and h the Step Size.
TEST_P(HelixFromConstants, HasTheRadiusAndPitchOfItsConstants) {
    const HelixCase& c = GetParam();
    const Curve& curve = c.curve;
    const std::vector<RibbonSample> samples = build(curve);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(curve.steps));
    const double squares = c.kappa * c.kappa + c.tau * c.tau;
    const double radius = c.kappa / squares;
    const double pitch = 2.0 * std::numbers::pi * c.tau / squares;
    const double h = curve.stepSize;
    const double stepError = squares * h * h;  // (ωh)²

    const Vec3 t0 = frameAt(samples, 0, curve).tangent;
    const Vec3 t1 = frameAt(samples, 1, curve).tangent;
    const Vec3 t2 = frameAt(samples, 2, curve).tangent;
    Vec3 axis = unit(cross(t1 - t0, t2 - t1));
    if (dot(axis, cross(t0, t1)) < 0.0) axis = -1.0 * axis;  // the way the tangent turns, anticlockwise
    const Vec3 across = unit(t0 - dot(t0, axis) * axis);
    const Vec3 other = cross(axis, across);

    // The points seen along the axis, and the circle through three of them
    // a third of a turn apart.
    const std::size_t third = static_cast<std::size_t>(2.0 * std::numbers::pi / std::sqrt(squares) / 3.0 / h);
    ASSERT_LT(2 * third, samples.size());
    std::vector<double> x;
    std::vector<double> y;
    for (const RibbonSample& sample : samples) {
        x.push_back(dot(sample.point, across));
        y.push_back(dot(sample.point, other));
    }
    const Circle circle = circleThrough(x[0], y[0], x[third], y[third], x[2 * third], y[2 * third]);
    EXPECT_NEAR(circle.radius, radius, stepError * radius);
    double farthest = 0.0;
    double turned = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        farthest = std::max(farthest, std::fabs(std::hypot(x[i] - circle.x, y[i] - circle.y) - circle.radius));
        if (i > 0) {
            const double before = std::atan2(y[i - 1] - circle.y, x[i - 1] - circle.x);
            const double now = std::atan2(y[i] - circle.y, x[i] - circle.x);
            turned += std::remainder(now - before, 2.0 * std::numbers::pi);
        }
    }
    EXPECT_LE(farthest, 1e-9 * std::max(1.0, radius)) << "the points leave the circle";
    const double rise = dot(samples.back().point - samples.front().point, axis);
    const double measuredPitch = rise * 2.0 * std::numbers::pi / turned;
    EXPECT_NEAR(measuredPitch, pitch, stepError * std::max(std::fabs(pitch), radius));
}

INSTANTIATE_TEST_SUITE_P(Cases, HelixFromConstants, ::testing::ValuesIn(kHelixCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vx::testing
