// Frame after frame of a tumbling ribbon, each compared with the same frame
// drawn through the ladder (render_fixture.h): the rendering pass keeps only
// what it draws from, and must leave exactly those pixels, in one colour and
// two, with the light above and below, for short ribbons and the longest.
#include "app/app_state.h"
#include "app/idle_cycle.h"
#include "curve/curve_params.h"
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
    ASSERT_EQ(ribbonArrays.ribbonCount, curveParams.numSteps);
    WindowBitmap& c = makeCanvas();
    c.twoColor = t.twoColor;
    const Vec3 light{0.0, t.lightY, 0.0};
    std::vector<Quadrilateral> ladder(static_cast<size_t>(ribbonArrays.ladderCount));

    int drawnFrames = 0;
    for (int frame = 0; frame < t.frames; ++frame) {
        // The tumble's own turn, and a slow drift about the other two axes
        // so that no view comes round again.
        rotateViewer(theViewer, 0.0131 * (frame % 7), tumbleStep, 0.0077 * (frame % 5));
        c.renderFrame(theViewer, light, ribbonArrays.ribbon, ribbonArrays.ladder, curveParams.numSteps);
        const std::vector<ColorRef> drawn = window->surface.pixels;
        renderThroughTheLadder(c, theViewer, light, ribbonArrays.ribbon, ladder.data(), curveParams.numSteps);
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
