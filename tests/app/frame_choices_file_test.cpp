// The integrator and the ribbon frame in curve files, and the gallery's
// closed curves, which close when stepped accurately.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "app/curve_file_actions.h"
#include "app/curve_state.h"
#include "app/custom_curve.h"
#include "curve/curve_params.h"
#include "curve/ribbon_builder.h"
#include "platform/window/window.h"
#include "resources/command_ids.h"
#include "tests/app/program_run_fixture.h"
#include "tests/support/scratch_folder.h"
#include "viewer/viewer.h"

namespace vx::test {
namespace {

// Runs the whole program and checks the integrator, frame, seam and inflection choices through
// their menu commands and through curve files. A choice is read in two places that must agree, the
// global curveParams and the mark on its menu item. The results come from further shared state:
// shellRibbon for the built samples, the window's surface for pixels and the backend for message
// boxes.
class FrameChoicesFileTest : public ProgramRunTest {
protected:
    void SetUp() override {
        ProgramRunTest::SetUp();
        forgetCurveWords();
        // The base set-up may already have left a window, and then that one is kept.
        if (window == nullptr) startAndSettle();
    }
    // sendMessage handles the command before it returns, and the cycle gives the work it put off,
    // such as drawing, its turn. A test can therefore read pixels straight after this.
    void command(uint16 id) {
        sendMessage(window, Msg::Command, id, 0);
        cycle();
    }
    bool checked(uint16 id) { return isMenuItemChecked(getMenu(window), id); }
    // A file that cannot be opened gives an empty string, in which no key is found, so callers
    // assert that the save succeeded first.
    static std::string contentsOf(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(FrameChoicesFileTest, ClosedGalleryCurvesEndWhereTheyBeginWithTheAccurateIntegrator) {
    struct Case {
        const char* file;
        int samples;  // one period's steps and one: the last sample is on the first
    };
    const Case cases[] = {
        {"01-circle.volutrix", 126},
        {"06-constant-torsion.volutrix", 1501},
        {"07-torus-knot.volutrix", 3001},
        {"08-trefoil.volutrix", 3001},
    };
    for (const Case& c : cases) {
        const std::string path = std::string(VOLUTRIX_GALLERY_DIR) + "/" + c.file;
        const CurveFileOutcome outcome = openCurveFile(window, path);
        ASSERT_TRUE(outcome.ok) << c.file << ": " << outcome.message;
        EXPECT_EQ(curveParams.frame.integrator, Integrator::Accurate) << c.file;
        EXPECT_TRUE(checked(cmd::integratorAccurate)) << c.file;
        // No cycle runs between opening and this count, so opening must itself rebuild the ribbon.
        // A wrong count stops the test here, before samples - 1 is used as an index.
        ASSERT_EQ(shellRibbon.count(), c.samples) << c.file;
        const RibbonSample& first = shellRibbon.samples()[0];
        const RibbonSample& last = shellRibbon.samples()[c.samples - 1];
        const double size = theViewer.size;
        // Points and edges scale with the viewer's size, so their tolerance does too: at a size of
        // 10 it is 1e-5. The binormal is a direction and gets a fixed one.
        EXPECT_LT(length(last.point - first.point), 1e-6 * size) << c.file;
        EXPECT_LT(length(last.edge - first.edge), 1e-6 * size) << c.file;
        EXPECT_LT(length(last.binormal - first.binormal), 1e-6) << c.file;
    }
    // The torus knot's strands come within 0.121 of each other along the
    // band: a band of half that does not pierce itself.
    ASSERT_TRUE(openCurveFile(window, std::string(VOLUTRIX_GALLERY_DIR) + "/07-torus-knot.volutrix").ok);
    // The loop left the trefoil open, which is why the knot was opened again before its width is
    // read.
    EXPECT_LE(curveParams.width, 0.1);
}

TEST_F(FrameChoicesFileTest, ChoicesAreSavedAndOpenedWithTheirMarks) {
    ScratchFolder folder;
    const std::string plain = folder.pathOf("plain.volutrix");
    // Saved before any choice is made, this file serves twice: to show that default choices write
    // no key, and at the end as a file without the keys.
    ASSERT_TRUE(saveCurveFile(window, plain).ok);
    EXPECT_EQ(contentsOf(plain).find("integrator"), std::string::npos) << "the classic choice is left out";
    EXPECT_EQ(contentsOf(plain).find("ribbonFrame"), std::string::npos);

    command(cmd::integratorAccurate);
    command(cmd::rotationMinimisingFrame);
    command(cmd::closeSeam);
    const std::string chosen = folder.pathOf("chosen.volutrix");
    ASSERT_TRUE(saveCurveFile(window, chosen).ok);

    // The restart brings back the defaults, so the values checked after opening can only have come
    // from the file.
    restart();
    EXPECT_TRUE(checked(cmd::integratorClassic));
    EXPECT_TRUE(checked(cmd::frenetFrame));
    ASSERT_TRUE(openCurveFile(window, chosen).ok);
    EXPECT_EQ(curveParams.frame.integrator, Integrator::Accurate);
    EXPECT_EQ(curveParams.frame.ribbonFrame, RibbonFrame::RotationMinimising);
    EXPECT_TRUE(curveParams.frame.closeSeam);
    EXPECT_TRUE(checked(cmd::integratorAccurate));
    // The two integrators exclude each other: marking one must clear the other.
    EXPECT_FALSE(checked(cmd::integratorClassic));
    EXPECT_TRUE(checked(cmd::rotationMinimisingFrame));
    EXPECT_TRUE(checked(cmd::closeSeam));

    // A file without the keys puts the classic choices back.
    ASSERT_TRUE(openCurveFile(window, plain).ok);
    EXPECT_EQ(curveParams.frame.integrator, Integrator::Classic);
    EXPECT_EQ(curveParams.frame.ribbonFrame, RibbonFrame::Frenet);
    EXPECT_TRUE(checked(cmd::integratorClassic));
    EXPECT_TRUE(checked(cmd::frenetFrame));
    EXPECT_FALSE(checked(cmd::closeSeam));
}

TEST_F(FrameChoicesFileTest, MarkedInflectionsAreFilledApartInTheWindow) {
    // Counts only exact matches of the fill colour, so a blended pixel does not count.
    const auto redPixels = [this] {
        const std::vector<ColorRef>& pixels = window->surface.pixels;
        return std::count(pixels.begin(), pixels.end(), inflectionFill);
    };
    sendMessage(window, Msg::Char, '4', 0);  // the Phone-cord, whose κ changes sign five times
    sendMessage(window, Msg::Char, ' ', 0);
    cycle();
    // Zero before marking shows that nothing else in the picture has this colour, so a later count
    // above zero comes from the marks.
    EXPECT_EQ(redPixels(), 0);
    command(cmd::markInflections);
    EXPECT_TRUE(checked(cmd::markInflections));
    EXPECT_GT(redPixels(), 0);
    // The same command switches the marks off again.
    command(cmd::markInflections);
    EXPECT_EQ(redPixels(), 0);
}

TEST_F(FrameChoicesFileTest, AnIntegratorWhosePointsTheTypedCurveLacksIsRefused) {
    // κ = 1/(s - 0.1) has no value at s = 0.1, where the classic step's
    // first evaluation falls; the Gauss points miss it.
    command(cmd::integratorAccurate);
    // With this step the Classic integrator would evaluate at s = 0.1, so Accurate had to be
    // chosen before the curve is applied.
    curveParams.stepSize = 0.1;
    CustomCurveRefusal refusal;
    ASSERT_TRUE(applyCustomCurve(window, {"1/(s-0.1)", "0", {}}, refusal));
    cycle();
    // Counted beforehand, so that exactly one new box can be asked for below.
    const std::size_t boxes = backend.messageBoxes().size();
    command(cmd::integratorClassic);
    EXPECT_EQ(curveParams.frame.integrator, Integrator::Accurate);
    EXPECT_TRUE(checked(cmd::integratorAccurate));
    EXPECT_FALSE(checked(cmd::integratorClassic));
    ASSERT_EQ(backend.messageBoxes().size(), boxes + 1);
    // Step size and typed constant are the same double, so s - 0.1 is exactly zero and the
    // quotient is inf. The position is 0.1 written with 17 significant digits.
    EXPECT_EQ(backend.messageBoxes().back().text,
              "The integrator stays Accurate: κ(s) is not a finite number (inf) at s = 0.10000000000000001 "
              "(step 1) with the Classic integrator.");
}

}  // namespace
}  // namespace vx::test
