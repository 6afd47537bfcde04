// The marks at s* on a small picture: where the arrows, the circle and the
// plane land, and where the ribbon hides them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/study_overlay.h"
#include "viewer/orthographic.h"
#include "viewer/viewer.h"

namespace vx::testing {
namespace {

constexpr int side = 128;
constexpr ColorRef background = rgb(0, 0, 0);

// The viewer of a 128 x 128 client looking down -z at the origin from 6 away:
// the classic start's viewer at that size, so projectPoint places every
// point the test names.
Viewer smallViewer() {
    Viewer v;
    initViewer(v, 4.0);
    resizeViewer(v, side, side, 96, 96);
    setViewerSize(v, 4.0);
    return v;
}

PixelSurface blank() { return PixelSurface{side, side, std::vector<ColorRef>(side * side, background)}; }

Point16 pixelOf(const Viewer& v, const Vec3& p) {
    Point16 out{};
    projectPoint(v, p.x, p.y, p.z, out.x, out.y);
    return out;
}

ColorRef at(const PixelSurface& s, Point16 p) { return s.at(p.x, p.y); }

struct KnownPoint {
    const char* name;
    Vec3 point, tangent, normal, binormal;
    double kappa;
};

// The unit circle's point (0, 0, 0) with its centre above it, and the helix
// r = (cos t, sin t, t)/2 at t = 0 (κ = τ = 1): its centre of curvature
// lies half a unit beyond the axis.
const KnownPoint knownPoints[] = {
    {"Circle", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1.0},
    {"Helix", {0.5, 0, 0}, {0, std::sqrt(0.5), std::sqrt(0.5)}, {-1, 0, 0}, {0, -std::sqrt(0.5), std::sqrt(0.5)}, 1.0},
};

class MarksAtKnownPoints : public ::testing::TestWithParam<KnownPoint> {};

TEST_P(MarksAtKnownPoints, LandWhereTheCameraPutsThem) {
    const KnownPoint& k = GetParam();
    const Viewer v = smallViewer();
    const FrameAt f{0.0, k.kappa, 1.0, k.point, k.tangent, k.normal, k.binormal};
    const double arrow = 0.3 * v.size;
    StudyScratch scratch;

    PixelSurface frame = blank();
    EXPECT_TRUE(drawStudyMarks(frame, v, {}, f, StudyMarks{true, false, false}, scratch));
    EXPECT_EQ(at(frame, pixelOf(v, k.point + 0.5 * arrow * k.tangent)), tangentColor);
    EXPECT_EQ(at(frame, pixelOf(v, k.point + 0.5 * arrow * k.normal)), normalColor);
    EXPECT_EQ(at(frame, pixelOf(v, k.point + arrow * k.binormal)), binormalColor);
    // Beyond the arrows' tips, and off the circle that is not asked for.
    EXPECT_EQ(at(frame, pixelOf(v, k.point + 1.6 * arrow * k.tangent)), background);
    EXPECT_EQ(at(frame, pixelOf(v, k.point + (2.0 / k.kappa) * k.normal)), background);
    // The legend's three lines, top left.
    EXPECT_EQ(frame.at(10, 15), tangentColor);
    EXPECT_EQ(frame.at(10, 35), normalColor);
    EXPECT_EQ(frame.at(10, 55), binormalColor);

    PixelSurface circle = blank();
    EXPECT_TRUE(drawStudyMarks(circle, v, {}, f, StudyMarks{false, true, false}, scratch));
    const Vec3 centre = k.point + (1.0 / k.kappa) * k.normal;
    EXPECT_EQ(at(circle, pixelOf(v, centre + (1.0 / k.kappa) * k.normal)), circleColor);  // opposite r
    EXPECT_EQ(at(circle, pixelOf(v, centre + (1.0 / k.kappa) * k.tangent)), circleColor);
    EXPECT_EQ(at(circle, pixelOf(v, centre)), background);
    EXPECT_EQ(circle.at(10, 15), background);  // no legend without the arrows

    PixelSurface plane = blank();
    drawStudyMarks(plane, v, {}, f, StudyMarks{false, false, true}, scratch);
    const ColorRef through = at(plane, pixelOf(v, k.point + 0.5 * arrow * (k.tangent + k.normal)));
    EXPECT_NE(through, background);
    EXPECT_NE(through, planeColor);  // translucent
    EXPECT_EQ(at(plane, pixelOf(v, k.point + 2.5 * arrow * k.tangent)), background);
}

INSTANTIATE_TEST_SUITE_P(Points, MarksAtKnownPoints, ::testing::ValuesIn(knownPoints),
                         [](const auto& test) { return std::string(test.param.name); });

// A rung in front of the circle's left half hides it there, one behind it
// does not; the arrows lying in the rung's own plane stay in sight.
TEST(StudyMarks, RibbonInFrontHidesThem) {
    const Viewer v = smallViewer();
    const FrameAt f{0.0, 1.0, 0.0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Vec3 left{-1, 1, 0}, right{1, 1, 0};
    for (double z : {1.0, -1.0}) {
        SCOPED_TRACE(z);
        // One rung from x = -3 to x = -0.5, all across the picture's height.
        const std::vector<RibbonSample> ribbon{{{-3, -4, z}, {-3, 4, z}, {0, 0, 1}},
                                               {{-0.5, -4, z}, {-0.5, 4, z}, {0, 0, 1}}};
        PixelSurface picture = blank();
        StudyScratch scratch;
        drawStudyMarks(picture, v, ribbon, f, StudyMarks{false, true, false}, scratch);
        EXPECT_EQ(at(picture, pixelOf(v, left)) == circleColor, z < 0.0);
        EXPECT_EQ(at(picture, pixelOf(v, right)), circleColor);
    }
    const std::vector<RibbonSample> flat{{{-3, -4, 0}, {-3, 4, 0}, {0, 0, 1}}, {{3, -4, 0}, {3, 4, 0}, {0, 0, 1}}};
    PixelSurface picture = blank();
    StudyScratch scratch;
    drawStudyMarks(picture, v, flat, f, StudyMarks{true, false, false}, scratch);
    EXPECT_EQ(at(picture, pixelOf(v, {0.6, 0, 0})), tangentColor);
    EXPECT_EQ(at(picture, pixelOf(v, {0, 0.6, 0})), normalColor);
}

// In a parallel view the marks land where its projection puts them, and
// the ribbon in front still hides them.
TEST(StudyMarks, ParallelViewPlacesAndHidesThemToo) {
    Viewer v = smallViewer();
    v.orthographic = 1;
    auto pixel = [&](const Vec3& p) {
        Point16 out{};
        projectOrthographic(v, p.x, p.y, out.x, out.y);
        return out;
    };
    const FrameAt f{0.0, 1.0, 0.0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    StudyScratch scratch;
    for (double z : {1.0, -1.0}) {
        SCOPED_TRACE(z);
        const std::vector<RibbonSample> ribbon{{{-3, -4, z}, {-3, 4, z}, {0, 0, 1}},
                                               {{-0.5, -4, z}, {-0.5, 4, z}, {0, 0, 1}}};
        PixelSurface picture = blank();
        drawStudyMarks(picture, v, ribbon, f, StudyMarks{true, true, false}, scratch);
        EXPECT_EQ(at(picture, pixel({0.6, 0, 0})), tangentColor);
        EXPECT_EQ(at(picture, pixel({1, 1, 0})), circleColor);
        EXPECT_EQ(at(picture, pixel({-1, 1, 0})) == circleColor, z < 0.0);
    }
}

// Where the curve is straight there is no circle: nothing is drawn and the
// caller hears of it; the other marks are still drawn.
TEST(StudyMarks, NoCircleWhereTheCurveIsStraight) {
    const Viewer v = smallViewer();
    StudyScratch scratch;
    for (double kappa : {0.0, 1e-10, -5e-10}) {
        const FrameAt f{0.0, kappa, 0.0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        PixelSurface picture = blank();
        EXPECT_FALSE(drawStudyMarks(picture, v, {}, f, StudyMarks{true, true, false}, scratch));
        EXPECT_EQ(at(picture, pixelOf(v, {0.6, 0, 0})), tangentColor);
        for (ColorRef c : picture.pixels) ASSERT_NE(c, circleColor);
    }
}

// With nothing asked for, the picture is not touched.
TEST(StudyMarks, NothingAskedNothingDrawn) {
    const Viewer v = smallViewer();
    StudyScratch scratch;
    PixelSurface picture = blank();
    const FrameAt f{0.0, 1.0, 1.0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    EXPECT_TRUE(drawStudyMarks(picture, v, {}, f, StudyMarks{}, scratch));
    EXPECT_EQ(picture.pixels, blank().pixels);
}

}  // namespace
}  // namespace vx::testing
