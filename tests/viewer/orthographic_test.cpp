#include <gtest/gtest.h>

#include <limits>

#include "viewer/orthographic.h"

namespace vx {
namespace {

// The viewer after start-up in a 640x480 client area, fitted to a ribbon of
// radius 4: focal length 9.2376..., distance 6.
Viewer fittedViewer() {
    Viewer v;
    initViewer(v, 4.0);
    resizeViewer(v, 640, 480, 96, 96);
    setViewerSize(v, 4.0);
    return v;
}

// In the plane through the centre both projections agree to the pixel, so
// switching keeps the curve's size on the screen; off that plane the
// parallel view ignores depth, in front of the eye, behind it or beyond.
TEST(ProjectOrthographic, IsThePerspectiveOfTheCentresPlaneAtEveryDepth) {
    const Viewer v = fittedViewer();
    const double points[][2] = {{0.0, 0.0}, {1.0, 1.0}, {2.0, -1.0}, {-3.5, 2.25}, {5.0, 3.9}};
    for (const auto& p : points) {
        int16 wantX = 0, wantY = 0;
        const ProjectionResult want = projectPoint(v, p[0], p[1], 0.0, wantX, wantY);
        for (const double z : {0.0, 3.0, -40.0, 5.99995, 6.0, 250.0}) {
            SCOPED_TRACE(::testing::Message() << p[0] << ", " << p[1] << ", " << z);
            int16 x = -1, y = -1;
            EXPECT_EQ(projectOrthographic(v, p[0], p[1], x, y), want);
            EXPECT_EQ(x, wantX);
            EXPECT_EQ(y, wantY);
        }
    }
    int16 x = 0, y = 0;
    projectOrthographic(v, 1.0, 1.0, x, y);
    EXPECT_EQ(x, 412);  // as projectPoint(1, 1, 0) after setViewerSize(4)
    EXPECT_EQ(y, 147);
}

// A dolly still zooms: the scale is focalLength / distance.
TEST(ProjectOrthographic, ScalesWithTheEyesDistance) {
    Viewer v = fittedViewer();
    setViewerDistance(v, 12.0);  // twice as far: half the size
    int16 x = 0, y = 0;
    ASSERT_EQ(projectOrthographic(v, 2.0, 0.0, x, y), OnWindow);
    const double s = v.focalLength / 12.0;
    EXPECT_EQ(x, static_cast<int16>(((2.0 * s) / v.halfWidth) * 320 + 320));
    EXPECT_EQ(y, 240);
}

TEST(ProjectOrthographic, RejectsOrPlacesOffTheWindowAsThePerspectiveDoes) {
    struct Case {
        const char* name;
        double distance;
        double x, y;
        ProjectionResult result;
        int16 outX, outY;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"eye at the centre", 0.0, 1.0, 1.0, Rejected, 0, 0},
        {"eye behind the centre", -2.0, 1.0, 1.0, Rejected, 0, 0},
        {"eye nearer than 0.0001", 0.00005, 0.0, 0.0, Rejected, 0, 0},
        {"not a number", 6.0, nan, 0.0, Rejected, 0, 0},
        {"beyond 32000 pixels", 6.0, 1000.0, 0.0, Rejected, 0, 0},
        {"left of the window", 6.0, -5.0, 0.0, OffWindow, -141, 240},  // -141.9, truncated toward zero
        {"above the window", 6.0, 0.0, 5.0, OffWindow, 320, -221},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewer v = fittedViewer();
        v.distance = c.distance;
        if (c.distance == 6.0) setViewerDistance(v, 6.0);
        int16 x = 7, y = 7;
        EXPECT_EQ(projectOrthographic(v, c.x, c.y, x, y), c.result);
        EXPECT_EQ(x, c.outX);
        EXPECT_EQ(y, c.outY);
    }
}

TEST(IsFrontFacingOrthographic, LooksAtTheNormalsDepthAloneForAnEyeInfinitelyFar) {
    EXPECT_TRUE(isFrontFacingOrthographic(Vec3{0.0, 0.0, 1.0}));
    EXPECT_TRUE(isFrontFacingOrthographic(Vec3{5.0, -3.0, 0.001}));
    EXPECT_FALSE(isFrontFacingOrthographic(Vec3{1.0, 0.0, 0.0}));  // edge on
    EXPECT_FALSE(isFrontFacingOrthographic(Vec3{0.0, 0.0, -1.0}));
}

}  // namespace
}  // namespace vx
