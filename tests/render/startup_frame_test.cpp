/*
 * Renders one frame of a freshly opened ribbon and judges the window by colour statistics instead
 * of a stored picture. The fixture's set-up opens the window, turns the viewer and builds the
 * ribbon; each test then makes its canvas, sets its options and renders. Two tests pass the window
 * through a pixel census, which sorts colours into classes and gathers the position sums and
 * bounds that the silhouette check reads. The last test compares two renders of the same view
 * pixel for pixel.
 */
#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "render_fixture.h"
#include "viewer/viewer_motion.h"

namespace vx::testing {
namespace {

// The program's first frame on a 640x480 window of a 1920x1080 screen: the
// first family, one turn of the tumble, a build and a frame.
class StartupFrame : public CanvasTest {
protected:
    static constexpr int16 width = 640;
    static constexpr int16 height = 480;

    void SetUp() override {
        openFamilyWindow(0);
        rotateViewer(theViewer, 0.0, 0.1963495408125, 0.0);
        buildCurrentRibbon();
        // A fatal failure here keeps the test body from running on a ribbon of the wrong length.
        ASSERT_EQ(shellRibbon.count(), curveParams.numSteps);
    }

    void renderStartFrame(WindowBitmap& c) {
        c.renderFrame(theViewer, appState.lightDirection, shellRibbon);
    }

    struct Census {
        int green = 0, outline = 0, grey = 0, yellow = 0, magenta = 0, other = 0;
        std::set<int> levels;  // ramp indices seen
        long long sumX = 0, sumY = 0;
        // The bounds start inside out, so the first marked pixel replaces all four.
        int minX = width, maxX = -1, minY = height, maxY = -1;
        int marked() const { return outline + grey + yellow + magenta + other; }
    };

    Census census() const {
        Census n;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const ColorRef p = windowPixel(x, y);
                const uint8 r = redOf(p), g = greenOf(p), b = blueOf(p);
                // Background pixels are only counted; they must stay out of the sums and bounds,
                // which describe the ribbon alone.
                if (p == green) {
                    ++n.green;
                    continue;
                }
                if (p == darkRed) ++n.outline;
                else if (r == g && g == b) ++n.grey, n.levels.insert(r);
                else if (r == g && b == 0) ++n.yellow, n.levels.insert(r);
                else if (r == b && g == 0) ++n.magenta, n.levels.insert(r);
                else ++n.other;
                n.sumX += x;
                n.sumY += y;
                n.minX = std::min(n.minX, x);
                n.maxX = std::max(n.maxX, x);
                n.minY = std::min(n.minY, y);
                n.maxY = std::max(n.maxY, y);
            }
        }
        return n;
    }

    static void expectSilhouetteAroundTheCentre(const Census& n) {
        // Guards the divisions by the marked count below.
        ASSERT_GT(n.marked(), 0);
        // A good share of the window, but not all of it, is ribbon.
        EXPECT_GT(n.marked(), width * height / 50);
        EXPECT_LT(n.marked(), width * height * 3 / 4);
        EXPECT_GT(n.green, width * height / 4);
        // The mean position of the marked pixels: on 640 columns the centre is 320, so a mean from
        // 257 to 383 passes.
        const long long cx = n.sumX / n.marked(), cy = n.sumY / n.marked();
        EXPECT_LT(std::abs(cx - width / 2), 64) << cx;
        EXPECT_LT(std::abs(cy - height / 2), 64) << cy;
        // The middle of the bounding box gets a looser limit than the mean, since a few outlying
        // pixels can shift it.
        EXPECT_LT(std::abs((n.minX + n.maxX) / 2 - width / 2), 80) << n.minX << ".." << n.maxX;
        EXPECT_LT(std::abs((n.minY + n.maxY) / 2 - height / 2), 80) << n.minY << ".." << n.maxY;
        // It fits inside the window with a margin all round.
        EXPECT_GT(n.minX, 0);
        EXPECT_LT(n.maxX, width - 1);
        EXPECT_GT(n.minY, 0);
        EXPECT_LT(n.maxY, height - 1);
    }
};

TEST_F(StartupFrame, PseudobaseballShowsGreyRungsOutlinedInDarkRedAroundTheCentre) {
    WindowBitmap& c = makeCanvas();
    renderStartFrame(c);
    const Census n = census();
    EXPECT_EQ(n.other, 0);
    EXPECT_EQ(n.yellow + n.magenta, 0);
    EXPECT_GT(n.outline, 500);
    EXPECT_GT(n.grey, n.outline);
    EXPECT_GE(n.levels.size(), 20u);  // many shades, from the light
    expectSilhouetteAroundTheCentre(n);
    EXPECT_EQ(windowServiceCounts().liveWindowDCs, 0);
}

TEST_F(StartupFrame, PseudobaseballInTwoColoursShowsBothSidesOfTheRibbon) {
    WindowBitmap& c = makeCanvas();
    c.twoColor = 1;
    renderStartFrame(c);
    const Census n = census();
    EXPECT_EQ(n.other, 0);
    // This also rules out pure black, which the census files under grey.
    EXPECT_EQ(n.grey, 0);
    EXPECT_GT(n.outline, 500);
    EXPECT_GT(n.yellow, 100);
    EXPECT_GT(n.magenta, 100);
    expectSilhouetteAroundTheCentre(n);
}

TEST_F(StartupFrame, RenderingTheSameFrameAgainGivesTheSamePicture) {
    WindowBitmap& c = makeCanvas();
    renderStartFrame(c);
    // A copy, because the second render draws into the same window surface.
    const std::vector<ColorRef> first = window->surface.pixels;
    renderStartFrame(c);  // the ladder now starts in the last frame's order
    EXPECT_TRUE(window->surface.pixels == first);
}

}  // namespace
}  // namespace vx::testing
