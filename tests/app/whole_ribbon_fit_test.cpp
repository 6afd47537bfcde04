// View > Fit Whole Ribbon and the curves that open fitted: every sample of
// every gallery curve lands inside the client area, at a small window and
// a large one, as the curve opens and after the 'f' key.
#include <gtest/gtest.h>

#include <string>

#include "app/app_state.h"
#include "app/curve_file_actions.h"
#include "app/curve_gallery.h"
#include "curve/random_source.h"
#include "app/curve_state.h"
#include "resources/command_ids.h"
#include "tests/app/program_run_fixture.h"
#include "viewer/viewer.h"
#include "viewer/viewer_fit.h"
#include "viewer/viewer_motion.h"

namespace vx::test {
namespace {

std::int64_t fixedClock() { return 86400 * 365; }

struct Outside {
    int count = 0;
    std::string first;
};

// Samples (points and edges) whose pixel is not inside the client area, or
// nearer its edge than `margin`.
Outside samplesOutside(int margin) {
    Outside outside;
    const Viewer& v = theViewer;
    for (int i = 0; i < shellRibbon.count(); ++i) {
        for (const Vec3& p : {shellRibbon.samples()[i].point, shellRibbon.samples()[i].edge}) {
            const Vec3 view = v.orientation * (p - v.center);
            int16 x = 0;
            int16 y = 0;
            const ProjectionResult code = projectPoint(v, view.x, view.y, view.z, x, y);
            const bool inside = code == OnWindow && x >= margin && y >= margin && x < v.clientWidth - margin &&
                                y < v.clientHeight - margin;
            if (inside) continue;
            if (outside.count++ == 0) {
                outside.first = "sample " + std::to_string(i) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return outside;
}

struct ClientSize {
    int16 width;
    int16 height;
};

class WholeRibbonFitTest : public ProgramRunTest, public ::testing::WithParamInterface<ClientSize> {
protected:
    void SetUp() override {
        ProgramRunTest::SetUp();
        setCalendarClock(fixedClock);
        backend.setClientSize(GetParam().width, GetParam().height);
    }
    void TearDown() override {
        setCalendarClock(nullptr);
        ProgramRunTest::TearDown();
    }
    int margin() const { return fitMarginPixels(GetParam().width, GetParam().height) - 1; }
};

TEST_P(WholeRibbonFitTest, EveryGalleryCurveOpensWithEverySampleInsideTheWindowAndStaysInsideAsItTurns) {
    const Gallery gallery = readGallery(VOLUTRIX_GALLERY_DIR);
    ASSERT_EQ(gallery.curves.size(), 14u);
    for (const GalleryCurve& curve : gallery.curves) {
        SCOPED_TRACE(curve.path);
        restart();
        ASSERT_EQ(theViewer.clientWidth, GetParam().width);
        ASSERT_TRUE(openGalleryCurve(window, curve).ok);
        Outside outside = samplesOutside(margin());
        EXPECT_EQ(outside.count, 0) << outside.first;
        // The fit holds for any turn about the centre: the tumble's, a drag's.
        for (int turn = 0; turn < 8; ++turn) {
            sendMessage(window, Msg::Command, cmd::xRotate, 0);
            cycle();
            outside = samplesOutside(margin());
            EXPECT_EQ(outside.count, 0) << "after " << turn + 1 << " turns: " << outside.first;
        }
    }
}

// The classic start-up and families keep the classic placement, which does
// not always hold the whole ribbon; the key f then fits it, whatever was
// done to the view before.
TEST_P(WholeRibbonFitTest, TheKeyFFitsAFamilyTheClassicPlacementCuts) {
    start();
    sendMessage(window, Msg::Char, ' ', 0);
    sendMessage(window, Msg::Char, '4', 0);
    cycle();
    const Viewer classic = theViewer;
    for (const char key : {'L', 'L', '+', '*'}) sendMessage(window, Msg::Char, key, 0);
    dollyViewer(theViewer, -3.0);
    cycle();
    ASSERT_GT(samplesOutside(0).count, 0) << "the view was meant to cut the ribbon";
    sendMessage(window, Msg::Char, 'f', 0);
    cycle();
    EXPECT_EQ(samplesOutside(margin()).count, 0) << samplesOutside(margin()).first;
    // The direction and the lens stay; the size the build gave stays.
    EXPECT_EQ(theViewer.orientation, classic.orientation);
    EXPECT_EQ(theViewer.size, classic.size);
    EXPECT_GT(theViewer.lensAngle, classic.lensAngle);
}

// 'f' right after a change of the curve fits the ribbon that change builds.
TEST_P(WholeRibbonFitTest, FAfterAFamilyKeyFitsTheNewRibbonAndTheCommandDoesTheSame) {
    start();
    sendMessage(window, Msg::Char, ' ', 0);
    cycle();
    sendMessage(window, Msg::Char, '5', 0);
    sendMessage(window, Msg::Char, 'f', 0);
    cycle();
    const Viewer byKey = theViewer;
    EXPECT_EQ(samplesOutside(margin()).count, 0);
    restart();
    sendMessage(window, Msg::Char, ' ', 0);
    cycle();
    sendMessage(window, Msg::Char, '5', 0);
    cycle();
    sendMessage(window, Msg::Command, cmd::fitWholeRibbon, 0);
    cycle();
    expectSameViewer(theViewer, byKey);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WholeRibbonFitTest,
                         ::testing::Values(ClientSize{640, 480}, ClientSize{1920, 1080}),
                         [](const auto& p) {
                             return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

}  // namespace
}  // namespace vx::test
