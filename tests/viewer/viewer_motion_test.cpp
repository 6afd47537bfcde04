/*
 * Checks the calls that move a viewer: panning shifts centre and eye together, dollying changes
 * the distance along the view axis, and rotating turns the frame and swings the eye about the
 * centre. They share one rule, that the eye equals the centre plus the distance times orientation
 * row 2. Exact comparisons are used where the arithmetic must reproduce a value, tolerances where
 * angles or repeated rounding come in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "viewer/viewer_motion.h"

namespace vx {
namespace {

// About 3e-10 short of a true quarter turn, so the rotation tests allow 1e-9 on unit rows and 1e-8
// on lengths that multiply that error by about 6.
constexpr double kHalfPi = 3.141592653 / 2.0;

// The viewer as it stands after start-up in a 640x480 client area.
Viewer windowedViewer() {
    Viewer v;
    initViewer(v, 4.0);
    resizeViewer(v, 640, 480, 96, 96);
    return v;
}

void expectVecNear(const Vec3& actual, const Vec3& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Pairing each row with the next, modulo 3, covers the three pairs 0-1, 1-2 and 2-0. The eye is
// compared exactly, so it must have been computed from the stored centre, distance and final row
// 2.
void expectInvariants(const Viewer& v) {
    const Mat3& m = v.orientation;
    for (int r = 0; r < 3; ++r) {
        EXPECT_NEAR(length(m.row[r]), 1.0, 1e-12) << "row " << r;
        EXPECT_NEAR(dot(m.row[r], m.row[(r + 1) % 3]), 0.0, 1e-12) << "rows " << r;
    }
    EXPECT_EQ(v.eye, v.center + v.distance * m.row[2]);
}

TEST(PanViewer, MovesCenterAndEyeTogetherInTheViewPlane) {
    struct Case {
        int16 dx, dy;
        Vec3 shift;
    };
    // A pan is a fraction of the half extent: 50 / 320 * 16/3 = 5/6 across and 50 / 240 * 4 = 5/6
    // up. Positive dy moves the centre up.
    const Case cases[] = {
        {50, 0, {5.0 / 6.0, 0.0, 0.0}},
        {0, -50, {0.0, -5.0 / 6.0, 0.0}},
        {-50, 50, {-5.0 / 6.0, 5.0 / 6.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
        Viewer v = windowedViewer();
        const Vec3 offset = v.eye - v.center;
        panViewer(v, c.dx, c.dy);
        expectVecNear(v.center, c.shift, 1e-15);
        EXPECT_EQ(v.eye, v.center + offset);
        EXPECT_EQ(v.distance, 6.0);
        EXPECT_EQ(v.orientation, Mat3{});
    }
}

TEST(PanViewer, FollowsTheViewersOwnAxes) {
    Viewer v = windowedViewer();
    rotateViewer(v, 0.0, kHalfPi, 0.0);  // screen right is now world -z
    panViewer(v, 320, 0);               // one full halfWidth
    expectVecNear(v.center, {0.0, 0.0, -(640.0 / 480.0) * 4.0}, 1e-8);
}

TEST(PanViewer, ZeroPanAndZeroPixelExtentLeaveEverythingInPlace) {
    Viewer v = windowedViewer();
    v.center = {1.0, 2.0, 3.0};
    v.eye = {1.0, 2.0, 9.0};
    panViewer(v, 0, 0);
    EXPECT_EQ(v.center, (Vec3{1.0, 2.0, 3.0}));
    EXPECT_EQ(v.eye, (Vec3{1.0, 2.0, 9.0}));

    // A zero extent on one axis cancels the pan on both. Here halfHeight is 480 * 4 = 1920, so dy
    // alone would otherwise move the centre by 50 / 240 * 1920 = 400.
    resizeViewer(v, 1, 480, 96, 96);  // pixelHalfWidth 0
    panViewer(v, 50, 50);
    EXPECT_EQ(v.center, (Vec3{1.0, 2.0, 3.0}));
    resizeViewer(v, 640, 1, 96, 96);  // pixelHalfHeight 0
    panViewer(v, 50, 50);
    EXPECT_EQ(v.center, (Vec3{1.0, 2.0, 3.0}));
    EXPECT_EQ(v.eye, (Vec3{1.0, 2.0, 9.0}));
}

TEST(DollyViewer, MovesTheEyeWithoutBoundAndRefreshesTheFocalLength) {
    Viewer v = windowedViewer();
    dollyViewer(v, 0.5);
    EXPECT_EQ(v.distance, 6.5);
    EXPECT_EQ(v.eye, (Vec3{0.0, 0.0, 6.5}));
    // The focal length now follows the widened half-width of the resize.
    EXPECT_NEAR(v.focalLength, 9.237604, 5e-7);

    v = windowedViewer();
    // Steps of 0.5 are exact in binary, so twelve of them take 6 to exactly 0 and the next one
    // carries the eye through the centre.
    for (int i = 0; i < 12; ++i) dollyViewer(v, -0.5);
    EXPECT_EQ(v.distance, 0.0);
    EXPECT_EQ(v.eye, (Vec3{0.0, 0.0, 0.0}));
    dollyViewer(v, -0.5);
    EXPECT_EQ(v.distance, -0.5);
    EXPECT_EQ(v.eye, (Vec3{0.0, 0.0, -0.5}));
}

TEST(RotateViewer, QuarterTurnsSwingTheEyeAboutTheCenter) {
    struct Case {
        double ax, ay;
        Vec3 rows[3];
        Vec3 eye;
    };
    const Case cases[] = {
        {kHalfPi, 0.0, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, {0, -6, 0}},
        {0.0, kHalfPi, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, {6, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ax << ", " << c.ay);
        Viewer v;
        initViewer(v, 4.0);
        rotateViewer(v, c.ax, c.ay, 0.0);
        for (int r = 0; r < 3; ++r) expectVecNear(v.orientation.row[r], c.rows[r], 1e-9);
        // The eye is 6 times row 2 from a centre at the origin: row {0, -1, 0} gives {0, -6, 0}.
        expectVecNear(v.eye, c.eye, 1e-8);
        expectInvariants(v);
    }
}

TEST(RotateViewer, TurnsAboutXFirstThenYThenZ) {
    Viewer together;
    initViewer(together, 4.0);
    rotateViewer(together, 0.5235987755, 0.5235987755, 0.0);

    Viewer xThenY;
    initViewer(xThenY, 4.0);
    rotateViewer(xThenY, 0.5235987755, 0.0, 0.0);
    rotateViewer(xThenY, 0.0, 0.5235987755, 0.0);

    Viewer yThenX;
    initViewer(yThenX, 4.0);
    rotateViewer(yThenX, 0.0, 0.5235987755, 0.0);
    rotateViewer(yThenX, 0.5235987755, 0.0, 0.0);

    // One call and two calls may round differently, hence a small tolerance instead of equality.
    for (int r = 0; r < 3; ++r) expectVecNear(together.orientation.row[r], xThenY.orientation.row[r], 1e-12);
    // The other order gives a visibly different frame.
    double apart = 0.0;
    for (int r = 0; r < 3; ++r) apart += length(together.orientation.row[r] - yThenX.orientation.row[r]);
    EXPECT_GT(apart, 0.1);
}

TEST(RotateViewer, ZeroAndNotANumberAreSkipped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Viewer plain = windowedViewer();
    rotateViewer(plain, 0.0, 0.3, 0.0);
    Viewer withNan = windowedViewer();
    rotateViewer(withNan, nan, 0.3, nan);
    EXPECT_EQ(withNan.orientation, plain.orientation);
    EXPECT_EQ(withNan.eye, plain.eye);

    // All zero: only the repair and the re-placed eye.
    Viewer v = windowedViewer();
    v.center = {1.0, 1.0, 1.0};
    // Deliberately out of step with centre and distance: the call ignores the old eye and places
    // it at 1 + 6 * 1 = 7 along z.
    v.eye = {5.0, 5.0, 5.0};
    rotateViewer(v, 0.0, 0.0, 0.0);
    EXPECT_EQ(v.orientation, Mat3{});
    EXPECT_EQ(v.eye, (Vec3{1.0, 1.0, 7.0}));
    EXPECT_EQ(v.center, (Vec3{1.0, 1.0, 1.0}));
    EXPECT_EQ(v.distance, 6.0);
}

TEST(RotateViewer, ALongTumbleStaysOrthonormal) {
    Viewer v = windowedViewer();
    v.center = {0.5, -1.0, 2.0};
    // Rounding errors would pile up over 10000 multiplications if the frame were not repaired
    // along the way. The turn about x and z that follows mixes the rows, so the check does not
    // rest on axis-aligned values.
    for (int i = 0; i < 10000; ++i) rotateViewer(v, 0.0, 0.1963495408125, 0.0);
    rotateViewer(v, 0.3, 0.0, 0.7);
    expectInvariants(v);
    EXPECT_EQ(v.center, (Vec3{0.5, -1.0, 2.0}));
}

}  // namespace
}  // namespace vx
