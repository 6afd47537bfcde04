#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/principal_axes.h"

namespace vx {
namespace {

void expectParallel(const Vec3& actual, const Vec3& expected, double tolerance) {
    EXPECT_NEAR(std::fabs(dot(actual, expected)), 1.0, tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

void expectRightHandedFrame(const PrincipalAxes& axes) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(length(axes.axis[k]), 1.0, 1e-12) << "axis " << k;
        EXPECT_NEAR(dot(axes.axis[k], axes.axis[(k + 1) % 3]), 0.0, 1e-12) << "axes " << k;
    }
    EXPECT_NEAR(dot(cross(axes.axis[0], axes.axis[1]), axes.axis[2]), 1.0, 1e-12);
    EXPECT_GE(axes.variance[0], axes.variance[1]);
    EXPECT_GE(axes.variance[1], axes.variance[2]);
}

// Six points on the arms of a cross with arms of 3, 2 and 1 along three
// directions at right angles, turned away from the world's axes.
TEST(PrincipalAxes, AreTheArmsOfACrossLongestFirstWithTheirSpreads) {
    const Vec3 u = (1.0 / std::sqrt(2.0)) * Vec3{1.0, 1.0, 0.0};
    const Vec3 v = (1.0 / std::sqrt(3.0)) * Vec3{-1.0, 1.0, 1.0};
    const Vec3 w = cross(u, v);
    const Vec3 centre{5.0, -2.0, 7.0};
    std::vector<Vec3> points;
    for (double sign : {1.0, -1.0}) {
        points.push_back(centre + (sign * 2.0) * v);
        points.push_back(centre + (sign * 1.0) * w);
        points.push_back(centre + (sign * 3.0) * u);
    }
    const PrincipalAxes axes = principalAxes(points);
    EXPECT_NEAR(axes.mean.x, centre.x, 1e-12);
    EXPECT_NEAR(axes.mean.y, centre.y, 1e-12);
    EXPECT_NEAR(axes.mean.z, centre.z, 1e-12);
    expectParallel(axes.axis[0], u, 1e-12);
    expectParallel(axes.axis[1], v, 1e-12);
    expectParallel(axes.axis[2], w, 1e-12);
    EXPECT_NEAR(axes.variance[0], 18.0 / 6.0, 1e-12);
    EXPECT_NEAR(axes.variance[1], 8.0 / 6.0, 1e-12);
    EXPECT_NEAR(axes.variance[2], 2.0 / 6.0, 1e-12);
    expectRightHandedFrame(axes);
}

// A plane curve's least axis is its plane's normal, with no spread along it,
// whatever its two spreads in the plane (a circle's are equal).
TEST(PrincipalAxes, OfAPlaneCurveEndWithItsNormal) {
    const Vec3 normal = (1.0 / std::sqrt(14.0)) * Vec3{1.0, 2.0, 3.0};
    Vec3 seed{1.0, 0.0, 0.0};
    Vec3 a = cross(normal, seed);
    normalize(a);
    const Vec3 b = cross(normal, a);
    for (const double stretch : {1.0, 2.5}) {
        SCOPED_TRACE(stretch);
        std::vector<Vec3> points;
        for (int i = 0; i < 200; ++i) {
            const double t = 0.0314159 * i;
            points.push_back(Vec3{0.5, 0.25, -1.0} + (stretch * std::cos(t)) * a + std::sin(t) * b);
        }
        const PrincipalAxes axes = principalAxes(points);
        expectParallel(axes.axis[2], normal, 1e-9);
        EXPECT_NEAR(axes.variance[2], 0.0, 1e-12);
        EXPECT_GT(axes.variance[1], 0.1);
        expectRightHandedFrame(axes);
    }
}

// The sign of an axis is fixed by its largest component, so that the same
// cloud, or the same cloud moved, gives the same axes.
TEST(PrincipalAxes, TakeTheSignOfTheirLargestComponentAndIgnoreWhereTheCloudIs) {
    std::vector<Vec3> points;
    for (int i = 0; i < 50; ++i) {
        const double t = 0.2 * i;
        points.push_back(Vec3{-3.0 * t, 0.3 * std::sin(t), 0.1 * std::cos(3.0 * t)});
    }
    std::vector<Vec3> moved;
    for (const Vec3& p : points) moved.push_back(p + Vec3{100.0, -40.0, 12.5});
    const PrincipalAxes axes = principalAxes(points);
    const PrincipalAxes movedAxes = principalAxes(moved);
    EXPECT_GT(axes.axis[0].x, 0.99);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(dot(axes.axis[k], movedAxes.axis[k]), 1.0, 1e-9) << k;
        EXPECT_NEAR(axes.variance[k], movedAxes.variance[k], 1e-9) << k;
    }
}

TEST(PrincipalAxes, OfNoPointsOrOnePointAreTheWorldsAxesWithoutSpread) {
    const PrincipalAxes none = principalAxes({});
    const PrincipalAxes one = principalAxes(std::vector<Vec3>{Vec3{1.0, 2.0, 3.0}});
    EXPECT_EQ(none.mean, Vec3{});
    EXPECT_EQ(one.mean, (Vec3{1.0, 2.0, 3.0}));
    for (const PrincipalAxes* axes : {&none, &one}) {
        expectRightHandedFrame(*axes);
        for (double spread : axes->variance) EXPECT_EQ(spread, 0.0);
    }
}

}  // namespace
}  // namespace vx
