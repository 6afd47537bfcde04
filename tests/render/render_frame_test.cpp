#include <cmath>
#include <limits>
#include <tuple>

#include "render_fixture.h"

namespace vx::testing {
namespace {

constexpr ColorRef grey191 = rgb(191, 191, 191);

using RenderFrame = CanvasTest;

TEST_F(RenderFrame, FillsARungWithItsShadeAndOutlinesItInDarkRedOnGreen) {
    WindowBitmap& c = makeCanvas();
    Viewer v = pixelViewer(clientW, clientH);
    // Corners at pixels (5,5), (5,12), (15,12), (15,5).
    Strip s = band({5.5, 15.5}, 5.5, 12.5);
    render(c, v, s);

    // Inside, on the outline and outside, on the window and on the canvas alike.
    for (auto [x, y, expected] : {std::tuple{10, 8, grey191}, {6, 6, grey191}, {14, 11, grey191},
                                  {5, 8, darkRed}, {15, 8, darkRed}, {10, 5, darkRed}, {10, 12, darkRed},
                                  {5, 5, darkRed}, {15, 12, darkRed}, {4, 8, green}, {16, 8, green},
                                  {10, 4, green}, {10, 13, green}, {0, 0, green}, {39, 29, green}}) {
        EXPECT_EQ(windowPixel(x, y), expected) << x << "," << y;
        EXPECT_EQ(canvasPixel(x, y), expected) << x << "," << y;
    }
    EXPECT_EQ(windowPixelsOtherThan(green, 0, 0, clientW, clientH), 11 * 8);
    EXPECT_EQ(canvasPixelsOtherThan(green, 0, 0, screenW, screenH), 11 * 8);
}

TEST_F(RenderFrame, TakesTheFillFromTheRampEntryOfTheShade) {
    WindowBitmap& c = makeCanvas();
    c.greyRamp[191] = rgb(1, 2, 3);
    Viewer v = pixelViewer(clientW, clientH);
    Strip s = band({5.5, 15.5}, 5.5, 12.5);
    render(c, v, s);
    EXPECT_EQ(windowPixel(10, 8), rgb(1, 2, 3));
}

struct FillCase {
    const char* name;
    Vec3 binormal;  // world space
    Vec3 light;
    Mat3 orientation;
    uint8 twoColor;
    ColorRef fill;
};

const Mat3 identity;
// A half turn about x: view (x, y, z) is world (x, -y, -z).
const Mat3 halfTurnX{{Vec3{1.0, 0.0, 0.0}, Vec3{0.0, -1.0, 0.0}, Vec3{0.0, 0.0, -1.0}}};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class RungFill : public CanvasTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(RungFill, IsTheGreyOrTheYellowOrMagentaEntryBySideTurnedToTheEye) {
    const FillCase& f = GetParam();
    WindowBitmap& c = makeCanvas();
    c.twoColor = f.twoColor;
    Viewer v = pixelViewer(clientW, clientH);
    v.orientation = f.orientation;
    // The band is laid in world space where the orientation shows it at
    // pixels (5..15, 5..12); for the half turn its world points are mirrored.
    Strip s = band({5.5, 15.5}, 5.5, 12.5, f.binormal);
    for (RibbonSample& sample : s.samples) {
        sample.point = f.orientation * sample.point;  // the orientations used are their own inverses
        sample.edge = f.orientation * sample.edge;
    }
    render(c, v, s, f.light);
    EXPECT_EQ(windowPixel(10, 8), f.fill);
    EXPECT_EQ(windowPixel(5, 8), darkRed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RungFill,
    ::testing::Values(
        FillCase{"OneColourFacingTheEye", {0.0, 0.5, 0.5}, lightAbove, identity, 0, rgb(191, 191, 191)},
        FillCase{"OneColourFacingAway", {0.0, 0.5, -0.5}, lightAbove, identity, 0, rgb(191, 191, 191)},
        FillCase{"TwoColourFacingTheEyeIsYellow", {0.0, 0.5, 0.5}, lightAbove, identity, 1, rgb(191, 191, 0)},
        FillCase{"TwoColourFacingAwayIsMagenta", {0.0, 0.5, -0.5}, lightAbove, identity, 1, rgb(191, 0, 191)},
        // From corner 0 at pixel (5.5, 5.5) the eye lies along (-5.5, 5.5, 1000): this normal is edge-on.
        FillCase{"TwoColourEdgeOnIsMagenta", {0.5, 0.5, 0.0}, lightAbove, identity, 1, rgb(191, 0, 191)},
        FillCase{"AnyNonzeroFlagIsTwoColour", {0.0, 0.5, 0.5}, lightAbove, identity, 7, rgb(191, 191, 0)},
        // The side is judged with the normal turned into view space: this
        // world normal points away from the eye until it is turned.
        FillCase{"TwoColourJudgesTheTurnedNormal", {0.0, -0.5, -0.5}, {0.0, -1.0, 0.0}, halfTurnX, 1,
                 rgb(191, 191, 0)}),
    [](const ::testing::TestParamInfo<FillCase>& p) { return p.param.name; });

struct ShadeCase {
    const char* name;
    Vec3 binormal;
    uint8 shade;
};

void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.name; }

class RungShade : public CanvasTest, public ::testing::WithParamInterface<ShadeCase> {};

TEST_P(RungShade, IsTheTruncatedHalfOfDPlusOneTimes255InItsLowByte) {
    const ShadeCase& sc = GetParam();
    WindowBitmap& c = makeCanvas();
    Viewer v = pixelViewer(clientW, clientH);
    Strip s = band({5.5, 15.5}, 5.5, 12.5, sc.binormal);
    render(c, v, s, lightAbove);
    // Every entry of the ramp is a colour of its own: the pixel names the shade.
    EXPECT_EQ(windowPixel(10, 8), rgb(sc.shade, sc.shade, sc.shade));
    EXPECT_EQ(windowPixel(10, 8), c.greyRamp[sc.shade]);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, RungShade,
    ::testing::Values(ShadeCase{"AlongTheLight", {0.0, 1.0, 0.0}, 255},
                      ShadeCase{"AgainstTheLight", {0.0, -1.0, 0.0}, 0},
                      ShadeCase{"Perpendicular", {1.0, 0.0, 0.0}, 127},
                      ShadeCase{"HalfLengthAlong", {0.0, 0.5, 0.0}, 191},
                      ShadeCase{"HalfLengthAgainst", {0.0, -0.5, 0.0}, 63},
                      // Beyond unit length only the low byte is kept: 318.75 -> 318 -> 62, -63.75 -> -63 -> 193.
                      ShadeCase{"LongerThanOneAlong", {0.0, 1.5, 0.0}, 62},
                      ShadeCase{"LongerThanOneAgainst", {0.0, -1.5, 0.0}, 193},
                      // No number and no 32-bit range: mapped, never undefined.
                      ShadeCase{"NotANumber", {0.0, nan, 0.0}, 0},
                      ShadeCase{"HugeAlongClampsTo32Bits", {0.0, 1e300, 0.0}, 255},
                      ShadeCase{"HugeAgainstClampsTo32Bits", {0.0, -inf, 0.0}, 0}),
    [](const ::testing::TestParamInfo<ShadeCase>& p) { return p.param.name; });

// Sixty rungs round a tilted spiral, many of them over one another: the
// frame shows what drawing the ladder itself shows, each rung filled in view
// space by array position and the rungs farthest first, in one colour and in
// two. Drawn nearest first, the same rungs show something else.
TEST_F(RenderFrame, DrawsWhatTheLadderFilledByArrayPositionAndSortedFarthestFirstShows) {
    WindowBitmap& c = makeCanvas();
    Viewer v = pixelViewer(clientW, clientH);
    v.center = Vec3{0.25, -1.5, 2.0};
    Mat3 r;
    rotateX(r, 0.7);
    rotateY(r, -1.1);
    rotateZ(r, 0.3);
    v.orientation = r;

    Strip s;
    for (int i = 0; i < 60; ++i) {
        const double t = 0.37 * i;
        s.add(Vec3{std::cos(t) * 13.0 + 20.0, std::sin(t) * 9.0 - 12.0, 0.2 * i},
              Vec3{std::cos(t) * 17.0 + 20.0, std::sin(t) * 13.0 - 12.0, 0.2 * i},
              Vec3{std::sin(t), -std::cos(t), 0.01 * i});
    }
    for (const uint8 twoColor : {uint8{0}, uint8{1}}) {
        SCOPED_TRACE(int{twoColor});
        c.twoColor = twoColor;
        renderThroughTheLadder(c, v, s);
        const std::vector<ColorRef> expected = window->surface.pixels;
        ASSERT_GT(windowPixelsOtherThan(green, 0, 0, clientW, clientH), clientW * clientH / 4);
        paintWindow(black);
        render(c, v, s);
        EXPECT_TRUE(window->surface.pixels == expected);
        renderThroughTheLadder(c, v, s, lightAbove, true);
        EXPECT_FALSE(window->surface.pixels == expected);
    }
}

TEST_F(RenderFrame, NearerRungsCoverFartherOnesWhateverTheirArrayOrder) {
    // Rung 0 (white) spans columns 5..25, rung 1 (black) folds back over it
    // to column 10; which one shows where they overlap depends on depth only.
    for (const double nearEnd : {1.0, -1.0}) {
        SCOPED_TRACE(nearEnd);
        WindowBitmap& c = makeCanvas();
        Viewer v = pixelViewer(clientW, clientH);
        Strip s;
        s.add(px(5.5, 5.5, -nearEnd), px(5.5, 12.5, -nearEnd), Vec3{0.0, 1.0, 0.0});
        s.add(px(25.5, 5.5), px(25.5, 12.5), Vec3{0.0, -1.0, 0.0});
        s.add(px(10.5, 5.5, nearEnd), px(10.5, 12.5, nearEnd), Vec3{0.0, 1.0, 0.0});
        render(c, v, s);
        const ColorRef expected = nearEnd > 0 ? rgb(0, 0, 0) : rgb(255, 255, 255);
        EXPECT_EQ(windowPixel(17, 8), expected);
        EXPECT_EQ(windowPixel(7, 8), rgb(255, 255, 255));  // rung 0 alone
        canvas.reset();
    }
}

TEST_F(RenderFrame, DropsARungWithACornerBehindTheEyeAndDrawsItsNeighbours) {
    for (const double z : {5000.0, 1000.0, 999.99995}) {
        SCOPED_TRACE(z);
        WindowBitmap& c = makeCanvas();
        Viewer v = pixelViewer(clientW, clientH);
        Strip s = band({3.5, 10.5, 20.5, 30.5, 36.5}, 5.5, 12.5);
        s.samples[2].edge.z = z;  // a corner of rungs 1 and 2
        render(c, v, s);
        EXPECT_EQ(windowPixel(6, 8), grey191);    // rung 0
        EXPECT_EQ(windowPixel(15, 8), green);     // rung 1, dropped
        EXPECT_EQ(windowPixel(25, 8), green);     // rung 2, dropped
        EXPECT_EQ(windowPixel(33, 8), grey191);   // rung 3
        EXPECT_EQ(windowPixel(10, 8), darkRed);   // rung 0's own outline
        EXPECT_EQ(windowPixel(30, 8), darkRed);   // rung 3's own outline
        canvas.reset();
    }
}

struct CullCase {
    const char* name;
    Vec3 a, b, b1, a1;
    bool drawn;
};

void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }

class RungCulling : public CanvasTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(RungCulling, DrawsOnlyWhenACornerLandsInTheWindow) {
    const CullCase& cc = GetParam();
    WindowBitmap& c = makeCanvas();
    Viewer v = pixelViewer(clientW, clientH);
    Strip s = oneRung(cc.a, cc.b, cc.b1, cc.a1);
    render(c, v, s);
    if (cc.drawn) {
        EXPECT_GT(canvasPixelsOtherThan(green, 0, 0, screenW, screenH), 0);
    } else {
        EXPECT_EQ(canvasPixelsOtherThan(green, 0, 0, screenW, screenH), 0);
        EXPECT_EQ(windowPixelsOtherThan(green, 0, 0, clientW, clientH), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RungCulling,
    ::testing::Values(
        // All four corners off the window, though the rung would cover all of it.
        CullCase{"AllCornersAroundTheWindow", px(-5.5, -5.5), px(-5.5, 35.5), px(45.5, 35.5), px(45.5, -5.5), false},
        CullCase{"AllCornersRightOfTheWindow", px(45.5, 5.5), px(45.5, 12.5), px(60.5, 12.5), px(60.5, 5.5), false},
        CullCase{"OneCornerInside", px(-5.5, -5.5), px(-5.5, 35.5), px(45.5, 35.5), px(20.5, 10.5), true},
        // The window test includes its far edges: a corner at column 40 is on it.
        CullCase{"CornerOnTheFarEdge", px(40.5, 30.5), px(60.5, 12.5), px(60.5, 40.5), px(45.5, 40.5), true},
        CullCase{"CornerBehindTheEye", px(5.5, 5.5), px(5.5, 12.5), px(15.5, 12.5, 2000.0), px(15.5, 5.5), false}),
    [](const ::testing::TestParamInfo<CullCase>& p) { return p.param.name; });

TEST_F(RenderFrame, DrawsARungHalfOffTheWindowClippedToTheSurfaces) {
    WindowBitmap& c = makeCanvas();
    Viewer v = pixelViewer(clientW, clientH);
    // Left rung runs off the window's left edge, right one off its right
    // edge and on past the canvas's.
    Strip s;
    s.add(px(-20.5, 5.5), px(-20.5, 12.5));
    s.add(px(10.5, 5.5), px(10.5, 12.5));
    Strip right;
    right.add(px(30.5, 15.5), px(30.5, 22.5));
    right.add(px(100.5, 15.5), px(100.5, 22.5));
    render(c, v, s);
    EXPECT_EQ(windowPixel(0, 8), grey191);
    EXPECT_EQ(windowPixel(9, 8), grey191);
    EXPECT_EQ(windowPixel(10, 8), darkRed);

    render(c, v, right);
    EXPECT_EQ(windowPixel(35, 18), grey191);
    EXPECT_EQ(windowPixel(clientW - 1, 18), grey191);
    // The canvas is cut by its own size, not the window's.
    EXPECT_EQ(canvasPixel(50, 18), grey191);
    EXPECT_EQ(canvasPixel(screenW - 1, 18), grey191);
    EXPECT_EQ(canvasPixel(screenW - 1, 15), darkRed);
    EXPECT_EQ(gdiCounts().misuses, 0);
}

TEST_F(RenderFrame, WithOneStepTheFrameIsThePlainBackground) {
    WindowBitmap& c = makeCanvas();
    Viewer v = pixelViewer(clientW, clientH);
    Strip s = coverStrip();
    render(c, v, s);
    ASSERT_GT(windowPixelsOtherThan(green, 0, 0, clientW, clientH), 0);

    Strip single;
    single.add(px(5.5, 5.5), px(5.5, 12.5));
    ASSERT_EQ(single.steps(), 1);
    render(c, v, single);
    EXPECT_EQ(windowPixelsOtherThan(green, 0, 0, clientW, clientH), 0);
    EXPECT_EQ(canvasPixelsOtherThan(green, 0, 0, screenW, screenH), 0);
}

TEST_F(RenderFrame, NeverDrawsOutsideTheClientRectangle) {
    WindowBitmap& c = makeCanvas();
    Viewer v = pixelViewer(clientW, clientH);
    // Rungs inside the window, reaching its last column and row.
    Strip inside = band({2.5, 12.5, 22.5, 39.5}, 3.5, 29.5, Vec3{0.0, 0.9, 0.1});
    // Rungs wholly beyond the window's right edge, below it, and round its
    // far corner, all still on the canvas.
    Strip beyondRight = band({41.5, 50.5, 63.5}, 3.5, 46.5, Vec3{0.0, -0.3, 0.0});
    Strip beyondBottom = band({2.5, 20.5, 38.5}, 31.5, 46.5, Vec3{0.0, -0.3, 0.0});
    Strip beyondCorner = oneRung(px(41.5, 31.5), px(41.5, 46.5), px(60.5, 46.5), px(60.5, 31.5));

    paintWindow(black);
    render(c, v, inside);
    EXPECT_EQ(windowPixel(clientW - 1, clientH - 1), darkRed);
    EXPECT_EQ(canvasPixelsOtherThan(green, clientW, 0, screenW, screenH), 0);
    EXPECT_EQ(canvasPixelsOtherThan(green, 0, clientH, screenW, screenH), 0);
    // The window shows exactly the canvas's client-sized corner.
    for (int y = 0; y < clientH; ++y)
        for (int x = 0; x < clientW; ++x) ASSERT_EQ(windowPixel(x, y), canvasPixel(x, y)) << x << "," << y;

    for (Strip* outside : {&beyondRight, &beyondBottom, &beyondCorner}) {
        render(c, v, *outside);
        EXPECT_EQ(canvasPixelsOtherThan(green, 0, 0, screenW, screenH), 0);
        EXPECT_EQ(windowPixelsOtherThan(green, 0, 0, clientW, clientH), 0);
    }
}

TEST_F(RenderFrame, CopiesTheViewersClientSizeToTheWindow) {
    WindowBitmap& c = makeCanvas();
    Viewer v = pixelViewer(20, 15);
    Strip s = coverStrip();
    paintWindow(black);
    render(c, v, s);
    for (int y = 0; y < clientH; ++y) {
        for (int x = 0; x < clientW; ++x) {
            const bool copied = x < 20 && y < 15;
            ASSERT_EQ(windowPixel(x, y), copied ? canvasPixel(x, y) : black) << x << "," << y;
        }
    }
}

TEST_F(RenderFrame, ARungWithoutANumberForADepthIsDroppedAndTheRestDrawnInOrder) {
    WindowBitmap& c = makeCanvas();
    Viewer v = pixelViewer(clientW, clientH);
    Strip s = band({2.5, 8.5, 14.5, 20.5, 26.5, 32.5, 38.5}, 5.5, 12.5);
    for (size_t i = 0; i < s.samples.size(); ++i) s.samples[i].point.z = 0.1 * static_cast<double>(i % 3);
    s.samples[3].edge.z = nan;
    render(c, v, s);
    EXPECT_EQ(windowPixel(5, 8), grey191);
    EXPECT_EQ(windowPixel(11, 8), grey191);
    EXPECT_EQ(windowPixel(17, 8), green);  // rungs 2 and 3 share the NaN corner
    EXPECT_EQ(windowPixel(23, 8), green);
    EXPECT_EQ(windowPixel(35, 8), grey191);
    // The rungs left overlap at different depths: they come in the order
    // the ladder's own sort gives them.
    const std::vector<ColorRef> drawn = window->surface.pixels;
    renderThroughTheLadder(c, v, s);
    EXPECT_TRUE(window->surface.pixels == drawn);
}

}  // namespace
}  // namespace vx::testing
