// How a frame looks beyond the classic picture: without outlines, on
// another background, in a parallel view.
#include <cmath>
#include <vector>

#include "render/backdrop.h"
#include "render_fixture.h"

namespace vx::testing {
namespace {

constexpr ColorRef white = rgb(255, 255, 255);

// A twisting spiral band that covers much of the window, its rungs
// overlapping, so that outlines and fills meet everywhere.
Strip spiral() {
    Strip s;
    for (int i = 0; i < 60; ++i) {
        const double t = 0.37 * i;
        s.add(Vec3{std::cos(t) * 13.0 + 20.0, std::sin(t) * 9.0 - 12.0, 0.2 * i},
              Vec3{std::cos(t) * 17.0 + 20.0, std::sin(t) * 13.0 - 12.0, 0.2 * i},
              Vec3{std::sin(t), -std::cos(t), 0.01 * i});
    }
    return s;
}

using PictureLook = CanvasTest;

// The outline pen is the only thing that goes: every pixel that changes was
// outline, none is left, and the fills are where they were.
TEST_F(PictureLook, WithoutOutlinesOnlyTheOutlinePixelsChange) {
    WindowBitmap& c = makeCanvas();
    const Viewer v = pixelViewer(clientW, clientH);
    Strip s = spiral();
    for (const uint8 twoColor : {uint8{0}, uint8{1}}) {
        SCOPED_TRACE(int{twoColor});
        c.twoColor = twoColor;
        c.outlines = 1;
        render(c, v, s);
        const std::vector<ColorRef> outlined = window->surface.pixels;
        c.outlines = 0;
        render(c, v, s);
        const std::vector<ColorRef>& plain = window->surface.pixels;
        int outlinePixels = 0;
        for (size_t i = 0; i < plain.size(); ++i) {
            outlinePixels += outlined[i] == darkRed ? 1 : 0;
            EXPECT_NE(plain[i], darkRed) << "pixel " << i;
            if (plain[i] != outlined[i]) {
                EXPECT_EQ(outlined[i], darkRed) << "pixel " << i;
            }
        }
        EXPECT_GT(outlinePixels, 50);
        EXPECT_GT(windowPixelsOtherThan(green, 0, 0, clientW, clientH), clientW * clientH / 4);
    }
}

TEST_F(PictureLook, ABackgroundReplacesTheGreenAndNothingElse) {
    WindowBitmap& c = makeCanvas();
    const int objectsOfTheCanvas = gdiCounts().liveObjects;
    const Viewer v = pixelViewer(clientW, clientH);
    Strip s = spiral();
    render(c, v, s);
    const std::vector<ColorRef> classic = window->surface.pixels;
    for (const Background background : {Background::White, Background::Black, Background::ClassicGreen}) {
        const ColorRef colour = backgroundColorOf(background);
        SCOPED_TRACE(colour);
        c.setBackgroundColor(colour);
        EXPECT_EQ(c.backgroundColor, colour);
        render(c, v, s);
        for (size_t i = 0; i < classic.size(); ++i) {
            EXPECT_EQ(window->surface.pixels[i], classic[i] == green ? colour : classic[i]) << "pixel " << i;
        }
        // The whole canvas, beyond what the window shows.
        EXPECT_EQ(canvasPixel(screenW - 1, screenH - 1), colour);
    }
    EXPECT_EQ(gdiCounts().liveObjects, objectsOfTheCanvas) << "one background brush, the old ones deleted";
    EXPECT_EQ(gdiCounts().misuses, 0);
}

// In the plane through the centre a parallel view draws what the
// perspective draws; nearer or farther it draws the same again, where the
// perspective would grow or shrink the band, and even behind the eye.
TEST_F(PictureLook, AParallelViewDrawsABandTheSameAtEveryDepth) {
    WindowBitmap& c = makeCanvas();
    Viewer v = pixelViewer(clientW, clientH);
    auto bandAt = [](double z) {
        Strip s;
        for (double x : {5.5, 15.5, 25.5}) s.add(px(x, 5.5, z), px(x, 12.5, z));
        return s;
    };
    Strip centred = bandAt(0.0);
    render(c, v, centred);
    const std::vector<ColorRef> perspective = window->surface.pixels;
    v.orthographic = 1;
    for (const double z : {0.0, 500.0, -3000.0, 5000.0}) {
        SCOPED_TRACE(z);
        Strip s = bandAt(z);
        render(c, v, s);
        EXPECT_TRUE(window->surface.pixels == perspective);
    }
    v.orthographic = 0;
    Strip near = bandAt(500.0);
    render(c, v, near);
    EXPECT_FALSE(window->surface.pixels == perspective) << "the perspective doubles the band halfway to the eye";
}

// Two colours tell the sides apart by the direction to the eye: from every
// point the same, +z, in a parallel view. A face tilted a little toward +z
// but turned away from an eye off to its side shows the other side in
// perspective.
TEST_F(PictureLook, AParallelViewTellsTheSidesApartByTheNormalsDepth) {
    WindowBitmap& c = makeCanvas();
    c.twoColor = 1;
    Viewer v = pixelViewer(clientW, clientH);
    // From the first corner (5.5, -5.5, 0) the eye lies along (-5.5, 5.5, 1000).
    Strip s = band({5.5, 15.5}, 5.5, 12.5, Vec3{1.0, 0.0, 0.001});
    const uint8 shade = 127;  // the normal is at right angles to the light above
    render(c, v, s);
    EXPECT_EQ(windowPixel(10, 8), c.backRamp[shade]);
    v.orthographic = 1;
    render(c, v, s);
    EXPECT_EQ(windowPixel(10, 8), c.frontRamp[shade]);
}

}  // namespace
}  // namespace vx::testing
