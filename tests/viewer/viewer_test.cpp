/*
 * Covers how a viewer's fields depend on each other: the size and client area give the half
 * extents, the lens angle and half-width give the focal length, and the distance and orientation
 * place the eye. Resizing updates the extents and pixel mapping but leaves the focal length stale
 * until another setter refreshes it. Most checks are exact, so their expressions repeat the order
 * of the arithmetic. Degenerate input such as zero sizes, infinite ratios and NaN angles has
 * defined results, pinned here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "viewer/viewer.h"

namespace vx {
namespace {

// These are radians, about 60, 11.25 and 162 degrees. The tests compare them for equality with the
// stored angle, so each digit counts.
constexpr double kDefaultLens = 1.047197551;
constexpr double kNarrowest = 0.1963495408125;
constexpr double kWidest = 2.8274333877;

Viewer freshViewer() {
    Viewer v;
    initViewer(v, 4.0);
    return v;
}

struct PixelMapping {
    int16 clientWidth, clientHeight, pixelHalfWidth, pixelHalfHeight, pixelCenterX, pixelCenterY;
    friend bool operator==(const PixelMapping&, const PixelMapping&) = default;
};

PixelMapping mappingOf(const Viewer& v) {
    // The order must follow the member order of PixelMapping; all six are int16, so a swapped pair
    // would compile without complaint.
    return {v.clientWidth,    v.clientHeight, v.pixelHalfWidth,
            v.pixelHalfHeight, v.pixelCenterX, v.pixelCenterY};
}

void expectSameViewer(const Viewer& a, const Viewer& b) {
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.halfWidth, b.halfWidth);
    EXPECT_EQ(a.halfHeight, b.halfHeight);
    EXPECT_EQ(a.distance, b.distance);
    EXPECT_EQ(a.lensAngle, b.lensAngle);
    EXPECT_EQ(a.focalLength, b.focalLength);
    EXPECT_EQ(a.center, b.center);
    EXPECT_EQ(a.eye, b.eye);
    EXPECT_EQ(a.orientation, b.orientation);
    EXPECT_EQ(mappingOf(a), mappingOf(b));
}

TEST(Viewer, InitViewerWithSizeFour) {
    const Viewer v = freshViewer();
    EXPECT_EQ(v.size, 4.0);
    EXPECT_EQ(v.halfWidth, 4.0);
    EXPECT_EQ(v.halfHeight, 4.0);
    EXPECT_EQ(v.distance, 6.0);
    EXPECT_EQ(v.eye, (Vec3{0.0, 0.0, 6.0}));
    EXPECT_EQ(v.center, (Vec3{0.0, 0.0, 0.0}));
    EXPECT_EQ(v.orientation, Mat3{});
    EXPECT_EQ(v.lensAngle, kDefaultLens);
    EXPECT_NEAR(v.focalLength, 6.928203, 5e-7);
    // Initialising sets the half extents to 1, whereas a resize to a width of 1 halves it to 0.
    EXPECT_EQ(mappingOf(v), (PixelMapping{1, 1, 1, 1, 1, 1}));
}

TEST(Viewer, ResizeFollowsTheClientAreaAndKeepsTheFocalLength) {
    Viewer v = freshViewer();
    const double focal = v.focalLength;
    resizeViewer(v, 640, 480, 96, 96);
    EXPECT_EQ(v.halfHeight, 4.0);
    // The shorter side spans the size and the longer one is scaled by the aspect ratio: 640 / 480
    // * 4 = 5.33. Dividing first matters, as the comparison is exact.
    EXPECT_EQ(v.halfWidth, (640.0 / 480.0) * 4.0);
    EXPECT_EQ(mappingOf(v), (PixelMapping{640, 480, 320, 240, 320, 240}));
    EXPECT_EQ(v.focalLength, focal);
    EXPECT_EQ(v.distance, 6.0);
    EXPECT_EQ(v.eye, (Vec3{0.0, 0.0, 6.0}));

    // A tall window: size spans the width now.
    resizeViewer(v, 480, 640, 96, 96);
    EXPECT_EQ(v.halfWidth, 4.0);
    EXPECT_EQ(v.halfHeight, (640.0 / 480.0) * 4.0);

    // A square one takes the "wide" branch; odd sizes truncate.
    resizeViewer(v, 301, 301, 96, 96);
    EXPECT_EQ(v.halfHeight, 4.0);
    EXPECT_EQ(v.halfWidth, 4.0);
    EXPECT_EQ(mappingOf(v), (PixelMapping{301, 301, 150, 150, 150, 150}));
}

TEST(Viewer, PixelAspectCorrectionStretchesTheDenserAxisOnly) {
    struct Case {
        int16 dpiX, dpiY;
        PixelMapping expected;
    };
    // The axis with more dots per inch gets more half-pixels, 240 * 96/72 = 320 in the second
    // case, while the centre stays at half the client area.
    const Case cases[] = {
        {96, 72, {640, 480, 426, 240, 320, 240}},  // 320 * 96/72 = 426.67
        {72, 96, {640, 480, 320, 320, 320, 240}},
        {120, 120, {640, 480, 320, 240, 320, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dpiX << "/" << c.dpiY);
        Viewer v = freshViewer();
        resizeViewer(v, 640, 480, c.dpiX, c.dpiY);
        EXPECT_EQ(mappingOf(v), c.expected);
    }
}

TEST(Viewer, PixelAspectCorrectionSaturatesInsteadOfOverflowing) {
    Viewer v = freshViewer();
    // 16383 half-pixels times a ratio of 32767 is far beyond int16, so the result stops at its
    // maximum.
    resizeViewer(v, 32767, 100, 32767, 1);
    EXPECT_EQ(v.pixelHalfWidth, 32767);
    resizeViewer(v, 640, 32767, 1, 32767);
    EXPECT_EQ(v.pixelHalfHeight, 32767);
    resizeViewer(v, 640, 480, 96, 0);  // an infinite ratio
    EXPECT_EQ(v.pixelHalfWidth, 32767);
    // Zero times infinity is NaN, which must become 0 and not the saturated maximum.
    resizeViewer(v, 1, 480, 96, 0);  // 0 half-pixels times infinity
    EXPECT_EQ(v.pixelHalfWidth, 0);
}

TEST(Viewer, ZeroSizedClientAreaKeepsThePreviousMapping) {
    Viewer v = freshViewer();
    // The uneven dpi makes pixelHalfWidth 426, so a skipped resize that still applied its 96/96
    // ratio to the old area would show as 320.
    resizeViewer(v, 640, 480, 96, 72);
    const Viewer before = v;
    resizeViewer(v, 0, 480, 96, 96);
    expectSameViewer(v, before);
    resizeViewer(v, 640, 0, 96, 96);
    expectSameViewer(v, before);
    resizeViewer(v, 0, 0, 96, 96);
    expectSameViewer(v, before);
}

TEST(Viewer, LensAngleIsClamped) {
    struct Case {
        double angle;
        double stored;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // NaN fails ordinary comparisons, so a clamp has to send it somewhere on purpose; here it
    // lands on the narrow end. The focal length follows the stored angle, not the requested one:
    // from about 40.6 at the narrowest to 0.63 at the widest.
    const Case cases[] = {
        {0.1, kNarrowest},
        {3.0, kWidest},
        {std::numeric_limits<double>::quiet_NaN(), kNarrowest},
        {-inf, kNarrowest},
        {inf, kWidest},
        {kNarrowest, kNarrowest},
        {kWidest, kWidest},
        {1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Viewer v = freshViewer();
        setLensAngle(v, c.angle);
        EXPECT_EQ(v.lensAngle, c.stored);
        EXPECT_EQ(v.focalLength, v.halfWidth / std::tan(c.stored / 2.0));
    }
}

TEST(Viewer, SetViewerSizeAppliesTheAspectRuleAndPlacesTheEye) {
    Viewer v = freshViewer();
    resizeViewer(v, 640, 480, 96, 96);
    setViewerSize(v, 4.0);
    EXPECT_NEAR(v.focalLength, 9.237604, 5e-7);
    EXPECT_EQ(v.distance, 6.0);
    EXPECT_EQ(v.eye, (Vec3{0.0, 0.0, 6.0}));

    // Writing the centre does not move the eye. The next call does, at a distance of 1.5 * 2 = 3
    // along row 2, which gives z = 3 + 3.
    v.center = {1.0, 2.0, 3.0};
    setViewerSize(v, 2.0);
    EXPECT_EQ(v.size, 2.0);
    EXPECT_EQ(v.halfHeight, 2.0);
    EXPECT_EQ(v.halfWidth, (640.0 / 480.0) * 2.0);
    EXPECT_EQ(v.distance, 3.0);
    EXPECT_EQ(v.eye, (Vec3{1.0, 2.0, 6.0}));
}

TEST(Viewer, SetViewerDistanceAcceptsAnyValue) {
    Viewer v = freshViewer();
    // Only row 2 matters for placing the eye, so the rest of the frame is left as it was: {1, 0,
    // 0} - 2 * {0, 1, 0} = {1, -2, 0}.
    v.orientation.row[2] = {0.0, 1.0, 0.0};
    v.center = {1.0, 0.0, 0.0};
    setViewerDistance(v, -2.0);
    EXPECT_EQ(v.distance, -2.0);
    EXPECT_EQ(v.eye, (Vec3{1.0, -2.0, 0.0}));
    setViewerDistance(v, 0.0);
    EXPECT_EQ(v.eye, v.center);
}

TEST(Viewer, FrontFacingMeansTheNormalPointsTowardTheEye) {
    const Viewer v = freshViewer();
    const Vec3 origin{0.0, 0.0, 0.0};
    // The sign of the normal's dot product with the vector from point to eye decides: 6 here, 0
    // edge-on, and 6 - 7 = -1 for the point beyond the eye.
    EXPECT_TRUE(isFrontFacing(v, origin, {0.0, 0.0, 1.0}));
    EXPECT_FALSE(isFrontFacing(v, origin, {0.0, 0.0, -1.0}));
    EXPECT_FALSE(isFrontFacing(v, origin, {1.0, 0.0, 0.0}));  // edge-on counts as back
    // Beyond the eye the same normal faces away from it.
    EXPECT_FALSE(isFrontFacing(v, {0.0, 0.0, 7.0}, {0.0, 0.0, 1.0}));
}

}  // namespace
}  // namespace vx
