#include <gtest/gtest.h>

#include <cmath>

#include "viewer/look_along.h"
#include "viewer/viewer_motion.h"

namespace vx {
namespace {

void expectRotation(const Mat3& m) {
    for (int r = 0; r < 3; ++r) {
        EXPECT_NEAR(length(m.row[r]), 1.0, 1e-12) << "row " << r;
        EXPECT_NEAR(dot(m.row[r], m.row[(r + 1) % 3]), 0.0, 1e-12) << "rows " << r;
    }
    EXPECT_NEAR(dot(cross(m.row[0], m.row[1]), m.row[2]), 1.0, 1e-12) << "not a mirror image";
}

void expectVecNear(const Vec3& actual, const Vec3& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

PrincipalAxes tiltedAxes() {
    PrincipalAxes axes;
    Mat3 m;
    rotateX(m, 0.4);
    rotateY(m, -1.3);
    rotateZ(m, 2.2);
    orthonormalize(m);
    for (int k = 0; k < 3; ++k) axes.axis[k] = m.row[k];
    return axes;
}

// Looking along an axis puts it toward the eye: a point on it is seen at the
// centre of the picture, and the other two axes lie in the screen.
TEST(LookingAlongPrincipalAxis, PutsThatAxisTowardTheEyeAndTheOthersInTheScreen) {
    const PrincipalAxes axes = tiltedAxes();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const Mat3 m = lookingAlongPrincipalAxis(axes, k);
        expectRotation(m);
        expectVecNear(m * axes.axis[k], Vec3{0.0, 0.0, 1.0}, 1e-12);
        expectVecNear(m * axes.axis[(k + 1) % 3], Vec3{1.0, 0.0, 0.0}, 1e-12);
    }
}

// The tumble turns the view about the world's y axis; seen down that axis
// each step spins the picture in the screen and leaves the eye where it is.
TEST(LookingAlongTumbleAxis, KeepsTheEyeOnTheAxisWhileTheTumbleTurns) {
    Viewer v;
    initViewer(v, 4.0);
    v.center = Vec3{1.0, 2.0, 3.0};
    orientViewer(v, lookingAlongTumbleAxis());
    expectRotation(v.orientation);
    EXPECT_EQ(v.eye, (v.center + v.distance * Vec3{0.0, 1.0, 0.0}));
    for (int step = 0; step < 5; ++step) rotateViewer(v, 0.0, 0.1963495408125, 0.0);
    expectVecNear(v.orientation.row[2], Vec3{0.0, 1.0, 0.0}, 1e-12);
    expectVecNear(v.eye, Vec3{1.0, 2.0 + v.distance, 3.0}, 1e-12);
}

TEST(TurnViewerAbout, AWorldAxisTurnsAsRotateViewerAboutIt) {
    struct Case {
        Vec3 axis;
        double ax, ay, az;
    };
    const double a = 0.7;
    const Case cases[] = {{Vec3{1.0, 0.0, 0.0}, a, 0.0, 0.0},
                          {Vec3{0.0, 3.0, 0.0}, 0.0, a, 0.0},  // the axis's length plays no part
                          {Vec3{0.0, 0.0, 1.0}, 0.0, 0.0, a}};
    for (const Case& c : cases) {
        Viewer turned;
        initViewer(turned, 4.0);
        rotateViewer(turned, 0.3, -0.2, 1.1);
        turned.center = Vec3{0.5, -1.0, 2.0};
        Viewer expected = turned;
        turnViewerAbout(turned, c.axis, a);
        rotateViewer(expected, c.ax, c.ay, c.az);
        for (int r = 0; r < 3; ++r) expectVecNear(turned.orientation.row[r], expected.orientation.row[r], 1e-12);
        expectVecNear(turned.eye, expected.eye, 1e-12);
    }
}

// Turning about the axis the eye looks along keeps the eye; a whole turn in
// steps comes back to the start.
TEST(TurnViewerAbout, KeepsTheEyeOnItsAxisAndComesRoundInAWholeTurn) {
    Viewer v;
    initViewer(v, 4.0);
    rotateViewer(v, 0.9, 0.4, 0.0);
    const Viewer start = v;
    const Vec3 axis = v.orientation.row[2];
    for (int k = 0; k < 48; ++k) {
        turnViewerAbout(v, axis, (2.0 * M_PI) / 48.0);
        expectVecNear(v.eye, start.eye, 1e-12);
    }
    for (int r = 0; r < 3; ++r) expectVecNear(v.orientation.row[r], start.orientation.row[r], 1e-9);
    const Viewer before = v;
    turnViewerAbout(v, Vec3{}, 1.0);
    EXPECT_EQ(v.orientation, before.orientation);
}

}  // namespace
}  // namespace vx
