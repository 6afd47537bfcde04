// Frame after frame of a tumbling ribbon, each compared with the same frame
// drawn through the ladder (render_fixture.h): the rendering pass keeps only
// what it draws from, and must leave exactly those pixels, in one colour and
// two, with the light above and below, for short ribbons and the longest.
#include "app/app_state.h"
#include "app/idle_cycle.h"
#include "app/curve_state.h"
#include "render/draw_ribbon.h"
#include "render_fixture.h"
#include "viewer/viewer_motion.h"

namespace vx::testing {
namespace {

struct TumbleCase {
    const char* name;
    int16 family;
    int16 numSteps;  // 0: the family's preset
    uint8 twoColor;
    double lightY;
    int frames;
};

void PrintTo(const TumbleCase& c, std::ostream* os) { *os << c.name; }

class TumblingFrames : public CanvasTest, public ::testing::WithParamInterface<TumbleCase> {};

TEST_P(TumblingFrames, EachShowsWhatTheLadderDrawnRungByRungShows) {
    const TumbleCase& t = GetParam();
    openFamilyWindow(t.family, t.numSteps);
    buildCurrentRibbon();
    ASSERT_EQ(shellRibbon.count(), curveParams.numSteps);
    WindowBitmap& c = makeCanvas();
    c.twoColor = t.twoColor;
    const Vec3 light{0.0, t.lightY, 0.0};
    std::vector<Quadrilateral> ladder(static_cast<size_t>(shellRibbon.count() - 1));
    // The same frames drawn with no window: the canvas's look into a bare
    // surface of the client's size.
    PixelSurface bare;
    bare.width = 640;
    bare.height = 480;
    bare.pixels.assign(640 * 480, 0);
    const auto scratch = std::make_unique<FrameRecords>();

    int drawnFrames = 0;
    for (int frame = 0; frame < t.frames; ++frame) {
        // The tumble's own turn, and a slow drift about the other two axes
        // so that no view comes round again.
        rotateViewer(theViewer, 0.0131 * (frame % 7), tumbleStep, 0.0077 * (frame % 5));
        c.renderFrame(theViewer, light, shellRibbon);
        const std::vector<ColorRef> drawn = window->surface.pixels;
        ASSERT_TRUE(drawRibbon(shellRibbon, theViewer, c.look(light), bare, *scratch));
        ASSERT_TRUE(bare.pixels == drawn) << "frame " << frame << " without the window";
        renderThroughTheLadder(c, theViewer, light, shellRibbon.samples(), ladder.data(), curveParams.numSteps);
        ASSERT_TRUE(window->surface.pixels == drawn) << "frame " << frame;
        drawnFrames += windowPixelsOtherThan(green, 0, 0, 640, 480) > 0 ? 1 : 0;
    }
    EXPECT_EQ(drawnFrames, t.frames);
    EXPECT_EQ(gdiCounts().misuses, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Families, TumblingFrames,
    ::testing::Values(TumbleCase{"Pseudobaseball", Pseudobaseball, 0, 0, 1.0, 300},
                      TumbleCase{"HelixTwoColour", Helix, 0, 1, 1.0, 300},
                      TumbleCase{"VortexLightBelow", Vortex, 0, 0, -1.0, 300},
                      TumbleCase{"PhoneCordTwoColourLightBelow", PhoneCord, 0, 1, -1.0, 300},
                      TumbleCase{"Ruffle", Ruffle, 0, 0, 1.0, 300},
                      TumbleCase{"RuffleTwoColour", Ruffle, 0, 1, 1.0, 300},
                      TumbleCase{"HelixOf32767StepsTwoColour", Helix, 32767, 1, 1.0, 24}),
    [](const ::testing::TestParamInfo<TumbleCase>& p) { return p.param.name; });

}  // namespace
}  // namespace vx::testing
