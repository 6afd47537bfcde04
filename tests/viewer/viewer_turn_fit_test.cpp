// The drag's turn and the fit of a ball: a drag carries the near side with
// the pointer, turns compose like rotations, and a fitted ball projects
// inside the client area with its margin however the viewer turns.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "viewer/viewer.h"
#include "viewer/viewer_fit.h"
#include "viewer/viewer_turn.h"

namespace vx {
namespace {

Viewer viewerOf(int16 width, int16 height, double lens = 1.047197551) {
    Viewer viewer;
    initViewer(viewer, 4.0);
    resizeViewer(viewer, width, height, 96, 96);
    setLensAngle(viewer, lens);
    setViewerSize(viewer, 4.0);
    return viewer;
}

Vec3 viewOf(const Viewer& viewer, const Vec3& p) { return viewer.orientation * (p - viewer.center); }

struct DragCase {
    const char* name;
    int dx;
    int dy;
    Vec3 moves;  // the way the point nearest the eye goes, in view coordinates
};

const DragCase kDrags[] = {
    {"Right", 40, 0, {1, 0, 0}},
    {"Left", -40, 0, {-1, 0, 0}},
    {"Down", 0, 40, {0, -1, 0}},
    {"Up", 0, -40, {0, 1, 0}},
};

class Drags : public ::testing::TestWithParam<DragCase> {};

TEST_P(Drags, CarryTheNearSideWithThePointerAndKeepTheEyeOnItsSphere) {
    const DragCase& c = GetParam();
    Viewer viewer = viewerOf(640, 480);
    viewer.center = {1.0, 2.0, 3.0};
    setViewerDistance(viewer, 6.0);
    // The world point in front of the centre, toward the eye.
    const Vec3 near = viewer.center + 2.0 * viewer.orientation.row[2];
    dragViewer(viewer, c.dx, c.dy, 0.01);
    const Vec3 now = viewOf(viewer, near);
    EXPECT_GT(dot(now, c.moves), 0.5) << now.x << " " << now.y;
    EXPECT_NEAR(length(viewer.eye - viewer.center), 6.0, 1e-12);
    EXPECT_EQ(viewer.distance, 6.0);
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(length(viewer.orientation.row[r]), 1.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, Drags, ::testing::ValuesIn(kDrags), [](const auto& p) { return std::string(p.param.name); });

TEST(ViewerTurn, ATurnAndItsOppositeGiveTheViewBackAndNothingTurnsByNothing) {
    Viewer viewer = viewerOf(640, 480);
    const Mat3 start = viewer.orientation;
    turnViewerAboutViewAxis(viewer, {0.3, -0.7, 0.2}, 0.9);
    EXPECT_FALSE(viewer.orientation == start);
    turnViewerAboutViewAxis(viewer, {0.3, -0.7, 0.2}, -0.9);
    for (int r = 0; r < 3; ++r) {
        EXPECT_NEAR(viewer.orientation.row[r].x, start.row[r].x, 1e-12);
        EXPECT_NEAR(viewer.orientation.row[r].y, start.row[r].y, 1e-12);
        EXPECT_NEAR(viewer.orientation.row[r].z, start.row[r].z, 1e-12);
    }
    const Viewer before = viewer;
    dragViewer(viewer, 0, 0, 0.01);
    turnViewerAboutViewAxis(viewer, {0, 0, 0}, 1.0);
    turnViewerAboutViewAxis(viewer, {1, 0, 0}, std::nan(""));
    EXPECT_EQ(viewer.orientation, before.orientation);
    EXPECT_EQ(viewer.eye, before.eye);
}

struct FitCase {
    int16 width;
    int16 height;
    double lens;
};

class BallFits : public ::testing::TestWithParam<FitCase> {};

// Points on the ball's surface in every direction, seen after random turns.
TEST_P(BallFits, EveryPointOfTheBallLandsInsideTheMarginWhicheverWayTheViewerTurns) {
    const FitCase& c = GetParam();
    Viewer viewer = viewerOf(c.width, c.height, c.lens);
    const Vec3 center{5.0, -2.0, 7.0};
    const double radius = 3.5;
    fitViewerToBall(viewer, center, radius);
    EXPECT_EQ(viewer.center, center);
    const int margin = fitMarginPixels(c.width, c.height) - 1;
    std::mt19937 random(7);
    std::normal_distribution<double> normal;
    for (int turn = 0; turn < 20; ++turn) {
        turnViewerAboutViewAxis(viewer, {normal(random), normal(random), normal(random)}, 1.3);
        for (int k = 0; k < 400; ++k) {
            Vec3 d{normal(random), normal(random), normal(random)};
            const double n = length(d);
            const Vec3 v = viewOf(viewer, center + (radius / n) * d);
            int16 x = 0;
            int16 y = 0;
            ASSERT_EQ(projectPoint(viewer, v.x, v.y, v.z, x, y), OnWindow);
            ASSERT_GE(x, margin);
            ASSERT_GE(y, margin);
            ASSERT_LT(x, c.width - margin);
            ASSERT_LT(y, c.height - margin);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, BallFits,
                         ::testing::Values(FitCase{640, 480, 1.047197551}, FitCase{1920, 1080, 1.047197551},
                                           FitCase{300, 900, 1.047197551}, FitCase{640, 480, 0.2},
                                           FitCase{640, 480, 2.8}),
                         [](const auto& p) {
                             return std::to_string(p.param.width) + "x" + std::to_string(p.param.height) + "_lens" +
                                    std::to_string(static_cast<int>(p.param.lens * 100));
                         });

// The fit is the nearest such place: the ball then touches the margin.
TEST(BallFit, IsTheNearestPlaceThatHoldsTheBall) {
    Viewer viewer = viewerOf(640, 480);
    fitViewerToBall(viewer, {0, 0, 0}, 1.0);
    // The lens spans the width; the height, the narrower way, sets the room.
    const double tangent = std::tan(viewer.lensAngle / 2.0) * (480.0 / 640.0) * (240 - fitMarginPixels(640, 480)) / 240.0;
    EXPECT_NEAR(viewer.distance, std::sqrt(1.0 + tangent * tangent) / tangent, 1e-12);
    // Nothing for a ball of no size, or before a client area is known.
    const Viewer fitted = viewer;
    fitViewerToBall(viewer, {1, 1, 1}, 0.0);
    fitViewerToBall(viewer, {1, 1, 1}, std::nan(""));
    EXPECT_EQ(viewer.center, fitted.center);
    Viewer fresh;
    initViewer(fresh, 4.0);
    const Viewer untouched = fresh;
    fitViewerToBall(fresh, {1, 1, 1}, 2.0);
    EXPECT_EQ(fresh.distance, untouched.distance);
}

}  // namespace
}  // namespace vx
