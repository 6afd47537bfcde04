// A ribbon drawn into a bare pixel surface, with no window.
#include <gtest/gtest.h>

#include <vector>

#include "render/draw_ribbon.h"
#include "tests/render/render_fixture.h"

namespace vx::testing {
namespace {

PixelSurface surfaceOf(int width, int height, ColorRef fill = 0x00123456) {
    PixelSurface s;
    s.width = width;
    s.height = height;
    s.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    return s;
}

using DrawRibbon = CanvasTest;

// The tiny bitmap of a test: a strip of three rungs on a 9x7 surface is the
// window's picture of it, and a surface of another look differs only in the
// colours of that look.
TEST_F(DrawRibbon, ATinyBitmapShowsWhatTheWindowShows) {
    openDisplay(64, 48, 9, 7);
    WindowBitmap& c = makeCanvas();
    Viewer viewer = pixelViewer(9, 7);
    Strip strip = band({0.5, 2.5, 5.5, 8.5}, 1.5, 5.5, Vec3{0.0, 0.3, 0.0});
    render(c, viewer, strip);
    PixelSurface bare = surfaceOf(9, 7);
    ASSERT_TRUE(drawRibbon(ribbonOf(strip.samples), viewer, c.look(lightAbove), bare));
    EXPECT_TRUE(bare.pixels == window->surface.pixels);
    EXPECT_GT(windowPixelsOtherThan(green, 0, 0, 9, 7), 0);

    Look other = c.look(lightAbove);
    other.background = rgb(1, 2, 3);
    other.outline = rgb(4, 5, 6);
    for (ColorRef& grey : other.greyRamp) grey = rgb(7, 8, 9);
    ASSERT_TRUE(drawRibbon(ribbonOf(strip.samples), viewer, other, bare));
    for (size_t i = 0; i < bare.pixels.size(); ++i) {
        const ColorRef was = window->surface.pixels[i];
        const ColorRef now = bare.pixels[i];
        if (was == c.backgroundColor) EXPECT_EQ(now, other.background) << i;
        else if (was == c.outlineColor) EXPECT_EQ(now, other.outline) << i;
        else EXPECT_EQ(now, rgb(7, 8, 9)) << i;
    }
}

// No rung, or a surface whose pixels do not match its size.
TEST_F(DrawRibbon, EdgeCases) {
    const Look look = startLook();
    const Viewer viewer = pixelViewer(5, 4);
    Ribbon one = ribbonOf({RibbonSample{px(1, 1), px(3, 3), Vec3{0.0, 1.0, 0.0}}});
    PixelSurface bare = surfaceOf(5, 4);
    ASSERT_TRUE(drawRibbon(one, viewer, look, bare));
    EXPECT_EQ(bare.pixels, std::vector<ColorRef>(20, look.background));
    ASSERT_TRUE(drawRibbon(Ribbon{}, viewer, look, bare));
    EXPECT_EQ(bare.pixels, std::vector<ColorRef>(20, look.background));

    PixelSurface shortOfPixels = surfaceOf(5, 4);
    shortOfPixels.pixels.resize(19);
    EXPECT_FALSE(drawRibbon(one, viewer, look, shortOfPixels));
    EXPECT_EQ(shortOfPixels.pixels, std::vector<ColorRef>(19, 0x00123456));
    PixelSurface empty;
    EXPECT_FALSE(drawRibbon(one, viewer, look, empty));
    // No object or context of the drawing layer was made or left.
    EXPECT_EQ(gdiCounts().misuses, 0);
}

}  // namespace
}  // namespace vx::testing
