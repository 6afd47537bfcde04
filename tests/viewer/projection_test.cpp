/*
 * Pins projectPoint to written-out pixels and result codes, first on viewers set up through the
 * normal calls, then on one scaled so that world units equal pixels. The helper packs the code and
 * both coordinates into one value, so a single comparison checks them together. The later tests
 * walk the depth across the near limit of 0.0001, for positive, zero and negative viewer
 * distances.
 */
#include <gtest/gtest.h>

#include <limits>

#include "viewer/viewer.h"

namespace vx {
namespace {

struct Projected {
    ProjectionResult result;
    int16 x, y;
    friend bool operator==(const Projected&, const Projected&) = default;
};

// GoogleTest finds this through the argument's namespace and prints it in failure messages, in
// place of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Projected& p) {
    return os << int(p.result) << " at (" << p.x << ", " << p.y << ")";
}

Projected project(const Viewer& v, double x, double y, double z) {
    int16 outX = 7;  // a rejection must overwrite these
    int16 outY = 7;
    const ProjectionResult r = projectPoint(v, x, y, z, outX, outY);
    return {r, outX, outY};
}

TEST(Projection, AfterInitTheOneByOneWindowIncludesItsFarEdge) {
    Viewer v;
    initViewer(v, 4.0);
    EXPECT_EQ(project(v, 0, 0, 0), (Projected{OnWindow, 1, 1}));
}

TEST(Projection, AfterResizeAndAfterSetViewerSize) {
    Viewer v;
    initViewer(v, 4.0);
    resizeViewer(v, 640, 480, 96, 96);
    EXPECT_EQ(project(v, 0, 0, 0), (Projected{OnWindow, 320, 240}));
    // Depth is 6 - 0, so x gives 6.928203 / 6 / (16/3) * 320 = 69.28, hence 389.28 and 170.72,
    // both truncated. The larger focal length after setViewerSize raises the offset to 92.38.
    EXPECT_EQ(project(v, 1, 1, 0), (Projected{OnWindow, 389, 170}));
    EXPECT_EQ(project(v, 2, -1, 1), (Projected{OnWindow, 486, 323}));

    setViewerSize(v, 4.0);
    EXPECT_EQ(project(v, 1, 1, 0), (Projected{OnWindow, 412, 147}));
}

// A viewer on which a point at z = 0 lands at fx = x + 320, fy = 240 - y.
Viewer unitScaleViewer() {
    Viewer v;
    initViewer(v, 4.0);
    resizeViewer(v, 640, 480, 96, 96);
    // These override what resizeViewer computed, so they must come after it. Focal length over
    // depth is 10 / 10 and each half extent equals its pixel half extent, which leaves a scale of
    // 1.
    v.distance = 10.0;
    v.focalLength = 10.0;
    v.halfWidth = 320.0;
    v.halfHeight = 240.0;
    return v;
}

TEST(Projection, WindowAndRangeBoundaries) {
    const Viewer v = unitScaleViewer();
    struct Case {
        double x, y;
        Projected expected;
    };
    // The range limit applies before truncation and the window test after it: 32000.5 is rejected
    // although it would truncate to 32000, while 640.7 becomes 640 and still counts as on the
    // window.
    const Case cases[] = {
        {320.7, 0.0, {OnWindow, 640, 240}},       // truncates onto the far edge
        {321.2, 0.0, {OffWindow, 641, 240}},
        {-320.5, 0.0, {OnWindow, 0, 240}},        // fx -0.5 truncates to 0
        {-340.0, 0.0, {OffWindow, -20, 240}},
        {31680.0, 0.0, {OffWindow, 32000, 240}},  // exactly 32000 passes
        {-32320.0, 0.0, {OffWindow, -32000, 240}},
        {31680.5, 0.0, {Rejected, 0, 0}},         // fx 32000.5
        {-32320.5, 0.0, {Rejected, 0, 0}},
        {0.0, -240.5, {OnWindow, 320, 480}},
        {0.0, -241.5, {OffWindow, 320, 481}},
        {0.0, 240.5, {OnWindow, 320, 0}},         // fy -0.5
        {0.0, 260.0, {OffWindow, 320, -20}},
        {0.0, 32240.5, {Rejected, 0, 0}},         // fy -32000.5
        {0.0, -31760.5, {Rejected, 0, 0}},        // fy 32000.5
        {1e300, 0.0, {Rejected, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x " << c.x << " y " << c.y);
        EXPECT_EQ(project(v, c.x, c.y, 0.0), c.expected);
    }
}

TEST(Projection, PointsAtOrBehindTheEyesPlaneAreRejected) {
    Viewer v;
    initViewer(v, 4.0);
    resizeViewer(v, 640, 480, 96, 96);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(project(v, 0, 0, 6.0 - 0.00005), (Projected{Rejected, 0, 0}));
    EXPECT_EQ(project(v, 0, 0, 6.0), (Projected{Rejected, 0, 0}));
    EXPECT_EQ(project(v, 0, 0, 7.0), (Projected{Rejected, 0, 0}));
    EXPECT_EQ(project(v, 0, 0, nan), (Projected{Rejected, 0, 0}));
    EXPECT_EQ(project(v, nan, 0, 0), (Projected{Rejected, 0, 0}));
    EXPECT_EQ(project(v, 0, nan, 0), (Projected{Rejected, 0, 0}));
    EXPECT_EQ(project(v, 0, 0, 5.9), (Projected{OnWindow, 320, 240}));

    // With the eye on the centre's plane a depth of exactly 0.0001 still counts.
    v.distance = 0.0;
    // Subtracting from zero is exact, so the depth is the very literal 0.0001; taken from 6.0 it
    // would be rounded and could fall on either side of the limit.
    EXPECT_EQ(project(v, 0, 0, -0.0001), (Projected{OnWindow, 320, 240}));
    EXPECT_EQ(project(v, 0, 0, -0.0000999), (Projected{Rejected, 0, 0}));
}

TEST(Projection, NegativeDistancePutsTheVisibleSpaceBeyondIt) {
    Viewer v;
    initViewer(v, 4.0);
    resizeViewer(v, 640, 480, 96, 96);
    setViewerDistance(v, -2.0);
    // Depth is distance minus z: here -2 - 0 = -2, then 0, then 0.00005, all too small. Only z =
    // -2.001 gives 0.001, past the limit.
    EXPECT_EQ(project(v, 0, 0, 0), (Projected{Rejected, 0, 0}));
    EXPECT_EQ(project(v, 0, 0, -2.0), (Projected{Rejected, 0, 0}));
    EXPECT_EQ(project(v, 0, 0, -2.00005), (Projected{Rejected, 0, 0}));
    EXPECT_EQ(project(v, 0, 0, -2.001), (Projected{OnWindow, 320, 240}));
}

}  // namespace
}  // namespace vx
