// Heavy frames drawn in bands of rows on several threads: every pixel is the
// one a single thread drawing every rung leaves, whatever the number of
// bands and wherever the work lies (the Vortex's sits in a few rows).
#include <cstdint>
#include <memory>
#include <vector>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "curve/curve_params.h"
#include "platform/gdi/gdi_objects.h"
#include "render/draw_ribbon.h"
#include "render_fixture.h"
#include "viewer/viewer_motion.h"

namespace vx::testing {
namespace {

struct BandedCase {
    const char* name;
    int16 family;
    int threads;
    uint8 twoColor;
    int16 panX, panY;
    // Values fill the struct in order, so a case that sets marked must spell out outlines before
    // it.
    uint8 outlines = 1;
    bool marked = false;  // every fifth rung marked as an inflection
};

void PrintTo(const BandedCase& c, std::ostream* os) { *os << c.name; }

class BandedFrames : public CanvasTest, public ::testing::WithParamInterface<BandedCase> {};

TEST_P(BandedFrames, DrawTheSinglethreadedPixels) {
    const BandedCase& t = GetParam();
    openFamilyWindow(t.family, 32767);
    buildCurrentRibbon();
    WindowBitmap& c = makeCanvas();
    // Replaces the canvas's pool after the canvas is made, so the case sets the number of threads;
    // the scratch is made for that same number and for the screen's size.
    c.bandPool = std::make_unique<BandPool>(t.threads);
    c.bandScratch = std::make_unique<BandScratch>(t.threads, c.screenWidth, c.screenHeight);
    c.twoColor = t.twoColor;
    c.outlines = t.outlines;
    if (t.marked) {
        std::vector<std::uint8_t>& marks = shellRibbon.inflections();
        // This is the ribbon's own vector, with one mark per rung, one fewer than count(). It is
        // filled after the build, which settles count(), and both drawings below take the same
        // shellRibbon.
        marks.assign(static_cast<size_t>(shellRibbon.count() - 1), 0);
        for (size_t k = 0; k < marks.size(); k += 5) marks[k] = 1;
    }
    panViewer(theViewer, t.panX, t.panY);
    PixelSurface alone;
    alone.width = 640;
    alone.height = 480;
    // Zeroed once and not reset between frames, so equality at each frame also needs drawRibbon to
    // leave nothing of the frame before.
    alone.pixels.assign(640 * 480, 0);
    const auto scratch = std::make_unique<FrameRecords>();
    for (int frame = 0; frame < 6; ++frame) {
        // The same viewer is turned again for each frame; the last angle goes from 0 in frame 0 to
        // 0.0655 in frame 5.
        rotateViewer(theViewer, 0.0, 0.1963495408125, 0.0131 * frame);
        asIfHeavyOnOneThread(c, 1.0);
        c.renderFrame(theViewer, appState.lightDirection, shellRibbon);
        // Without this check a frame drawn on one thread would match too, and the comparison would
        // say nothing about bands.
        ASSERT_EQ(c.lastDrawThreads, t.threads) << "drawn in bands";
        ASSERT_TRUE(drawRibbon(shellRibbon, theViewer, c.look(appState.lightDirection), alone, *scratch));
        ASSERT_TRUE(window->surface.pixels == alone.pixels) << "frame " << frame;
    }
    EXPECT_EQ(gdiCounts().misuses, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ribbons, BandedFrames,
    ::testing::Values(BandedCase{"PseudobaseballOnFour", Pseudobaseball, 4, 0, 0, 0},
                      BandedCase{"VortexOnFour", Vortex, 4, 0, 0, 0},
                      BandedCase{"VortexOnSevenTwoColour", Vortex, 7, 1, 0, 0},
                      BandedCase{"HelixOnTwoOverTheWindowsCorner", Helix, 2, 1, 300, 220},
                      BandedCase{"RuffleOnThree", Ruffle, 3, 0, -150, 0},
                      BandedCase{"PseudobaseballOnFourUnoutlined", Pseudobaseball, 4, 1, 0, 0, 0},
                      BandedCase{"VortexOnFourInflectionsMarked", Vortex, 4, 0, 0, 0, 1, true}),
    [](const ::testing::TestParamInfo<BandedCase>& p) { return p.param.name; });

}  // namespace
}  // namespace vx::testing
