/*
 * Sends the same points through projectPoint and through the batched projector in its four-point,
 * two-point and, with SSE2, per-coordinate forms, then compares pixels and result codes. The
 * fixture's viewer is set up before each test and read by the shared helper. One test feeds that
 * helper random points, the other combinations of boundary values. Expected pixels are not written
 * out, so projectPoint is the sole reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "viewer/viewer.h"

namespace vx {
namespace {

// The batched projection must answer, to the bit, what projectPoint answers
// point by point, for ordinary points and for every kind of awkward one.
class CornerProjectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        initViewer(viewer, 4.0);
        resizeViewer(viewer, 640, 480, 96, 72);
        // Has to follow the resize, which leaves the focal length alone; this call recomputes it
        // from the new half-width and sets the distance to 1.5 * 3 = 4.5.
        setViewerSize(viewer, 3.0);
    }

    void expectSameAsProjectPoint(const Vec3 (&points)[4]) {
        Point16 batch[4];
        const CornerCodes codes = projectCorners(viewer, points, batch);
        for (int k = 0; k < 4; ++k) {
            int16 x = 0;
            int16 y = 0;
            const ProjectionResult single = projectPoint(viewer, points[k].x, points[k].y, points[k].z, x, y);
            const unsigned bit = 1u << k;
            EXPECT_EQ(batch[k].x, x) << "point " << k << " at " << points[k].x << ", " << points[k].y
                                     << ", " << points[k].z;
            EXPECT_EQ(batch[k].y, y) << "point " << k;
            EXPECT_EQ((codes.rejected & bit) != 0, single == Rejected) << "point " << k;
            EXPECT_EQ((codes.offWindow & bit) != 0, single == OffWindow) << "point " << k;
            EXPECT_EQ((codes.onWindow() & bit) != 0, single == OnWindow) << "point " << k;
        }
        // The two-point form agrees with the first two.
        Point16 pair[2];
        const CornerCodes pairCodes = CornerProjector(viewer)(points[0], points[1], pair);
        EXPECT_EQ(pair[0].x, batch[0].x);
        EXPECT_EQ(pair[0].y, batch[0].y);
        EXPECT_EQ(pair[1].x, batch[1].x);
        EXPECT_EQ(pair[1].y, batch[1].y);
        // Keeps the bits of points 0 and 1: four-point codes of binary 1010 must read 10 here.
        EXPECT_EQ(pairCodes.rejected, codes.rejected & 3u);
        EXPECT_EQ(pairCodes.offWindow, codes.offWindow & 3u);
#if VX_SSE2
        // And so does the form that takes the last two coordinate by coordinate.
        Point16 lanes[2];
        // _mm_set_pd takes the high lane first, so points[2] sits in the low lane and comes out as
        // lanes[0].
        const CornerCodes laneCodes = CornerProjector(viewer)(_mm_set_pd(points[3].x, points[2].x),
                                                              _mm_set_pd(points[3].y, points[2].y),
                                                              _mm_set_pd(points[3].z, points[2].z), lanes);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(lanes[k].x, batch[k + 2].x) << "point " << k + 2;
            EXPECT_EQ(lanes[k].y, batch[k + 2].y) << "point " << k + 2;
        }
        EXPECT_EQ(laneCodes.rejected, codes.rejected >> 2);
        EXPECT_EQ(laneCodes.offWindow, codes.offWindow >> 2);
#endif
    }

    Viewer viewer;
};

TEST_F(CornerProjectorTest, AgreesWithProjectPointOnRandomPoints) {
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> near(-6.0, 6.0);
    std::uniform_real_distribution<double> far(-5000.0, 5000.0);
    for (int round = 0; round < 20000; ++round) {
        Vec3 points[4];
        for (Vec3& p : points) {
            auto& d = (round % 3 == 0) ? far : near;
            p = {d(random), d(random), d(random)};
        }
        expectSameAsProjectPoint(points);
        // EXPECT failures do not end a test, so without this one defect could be reported for
        // thousands of rounds.
        if (HasFailure()) return;
    }
}

TEST_F(CornerProjectorTest, AgreesWithProjectPointAtTheBoundaries) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double d = viewer.distance;
    // Points whose pixels land on the window's edges, on +-32000, just past
    // them, at the eye's near limit, behind the eye, and not numbers at all.
    const double unit = viewer.halfWidth / viewer.focalLength * d / viewer.pixelHalfWidth;
    // At z = 0 one unit is one pixel from the centre column 320: 320 units reach 640, 31680 reach
    // 32000 and -32320 reach -32000. Rounding may tip such a point either way, which does no harm
    // because projectPoint sets the expectation.
    const Vec3 awkward[] = {
        {0.0, 0.0, 0.0},
        {-320.0 * unit, 0.0, 0.0},
        {320.0 * unit, 0.0, 0.0},
        {321.0 * unit, 0.0, 0.0},
        {31680.0 * unit, 0.0, 0.0},
        {31681.0 * unit, 0.0, 0.0},
        {-32320.0 * unit, 0.0, 0.0},
        {0.0, 0.0, d - 0.0001},
        {0.0, 0.0, d - 0.00005},
        {0.0, 0.0, d + 1.0},
        {nan, 0.0, 0.0},
        {0.0, nan, 0.0},
        {0.0, 0.0, nan},
        {inf, 0.0, 0.0},
        {0.0, -inf, 0.0},
        {0.0, 0.0, -inf},
        {1e300, -1e300, 0.0},
    };
    const int count = static_cast<int>(sizeof awkward / sizeof awkward[0]);
    for (int a = 0; a < count; ++a) {
        for (int b = 0; b < count; ++b) {
            // The first two slots see each ordered pair of the 17 points. So do the last two,
            // because 7 and 17 share no factor: a = 2, b = 16 picks entries 1 and 0.
            const Vec3 points[4] = {awkward[a], awkward[b], awkward[(a + b) % count], awkward[(a * 7 + 3) % count]};
            expectSameAsProjectPoint(points);
        }
    }
}

}  // namespace
}  // namespace vx
