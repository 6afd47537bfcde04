// volutrix-render's curve studied: --numbers, --profile, --plot, --plot-size,
// --at and --show.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "render/study_overlay.h"
#include "tests/support/png_pixels.h"
#include "tests/tools/tool_run.h"

namespace vx::test {
namespace {

// Runs the tool as a separate process and checks what its study options print, write or refuse.
// Each test hands a command line to runTool, then reads the exit status, the captured output and
// the files it asked for. The helix of --keys 2 has s from 0 to 12.4 in steps of 0.1, so sample n
// lies at s = n * 0.1; several expected numbers rest on that. Status 2 marks a refused option. The
// gallery path is in single quotes because runTool passes its words through a shell.
const std::string trefoil = std::string("--curve '") + VOLUTRIX_GALLERY_DIR + "/08-trefoil.volutrix'";

// The newline ending the last line adds no empty entry: "a\nb\n" gives two lines and empty text
// gives none, so the row counts below are exact.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The space after the name is part of the match, which keeps "total_curvature" from finding
// "total_curvature_turns". The first match wins. A missing name gives "(none)", which the tests
// also use to show that a number was left out.
std::string valueOf(const std::string& text, const std::string& name) {
    for (const std::string& line : lines(text)) {
        if (line.rfind(name + " ", 0) == 0) return line.substr(name.size() + 1);
    }
    return "(none)";
}

// The names in their documented order, the band's three only for a closed
// curve; the numbers in the C locale's form.
TEST(StudyOptions, NumbersComeInTheirOrder) {
    const ToolRun knot = runTool(trefoil + " --numbers");
    ASSERT_EQ(knot.status, 0) << knot.err;
    std::vector<std::string> names;
    for (const std::string& line : lines(knot.out)) names.push_back(line.substr(0, line.find(' ')));
    // Compared as a whole list, so an added, dropped or moved name fails.
    const std::vector<std::string> order{"samples",      "length",          "total_curvature",
                                         "total_curvature_turns", "total_torsion", "size",
                                         "closure_gap",  "frame_mismatch",  "edge_clearance",
                                         "edges_closer_than_width", "closed", "linking",
                                         "twist",        "writhe"};
    EXPECT_EQ(names, order);
    EXPECT_EQ(valueOf(knot.out, "samples"), "3001");
    EXPECT_EQ(valueOf(knot.out, "closed"), "1");
    EXPECT_EQ(valueOf(knot.out, "linking"), "9");
    EXPECT_NEAR(std::stod(valueOf(knot.out, "writhe")), 6.0, 0.01);
    // Catches a decimal comma and a grouping comma alike, in any of the values.
    EXPECT_EQ(knot.out.find(','), std::string::npos);

    const ToolRun helix = runTool("--keys 2 --numbers --at 3");
    ASSERT_EQ(helix.status, 0) << helix.err;
    EXPECT_EQ(valueOf(helix.out, "closed"), "0");
    EXPECT_EQ(valueOf(helix.out, "linking"), "(none)");
    EXPECT_EQ(valueOf(helix.out, "length"), "12.4");
    // At s = 3 with a step of 0.1 the nearest sample is 3 / 0.1 = 30.
    EXPECT_EQ(valueOf(helix.out, "at_sample"), "30");
    EXPECT_NEAR(std::stod(valueOf(helix.out, "at_kappa")), 1.0, 1e-9);
    EXPECT_NEAR(std::stod(valueOf(helix.out, "at_radius_of_torsion")), 1.0, 1e-9);
}

// A line per sample, whose points are the ribbon's own (--csv's).
TEST(StudyOptions, ProfileHoldsEverySample) {
    const ToolRun profile = runTool("--keys 2 --profile -");
    const ToolRun ribbon = runTool("--keys 2 --csv -");
    ASSERT_EQ(profile.status, 0) << profile.err;
    const std::vector<std::string> rows = lines(profile.out);
    // One header line, then 12.4 / 0.1 = 124 steps, which have 125 end points.
    ASSERT_EQ(rows.size(), 1u + 125u);
    EXPECT_EQ(rows[0], "s,kappa,tau,rx,ry,rz,tx,ty,tz,nx,ny,nz,bx,by,bz");
    double s, kappa, tau, rx, ry, rz;
    // Row 0 is the header, so row 11 is sample 10, at s = 10 * 0.1 = 1. Only the first six of the
    // fifteen columns are read.
    ASSERT_EQ(std::sscanf(rows[11].c_str(), "%lf,%lf,%lf,%lf,%lf,%lf", &s, &kappa, &tau, &rx, &ry, &rz), 6);
    EXPECT_NEAR(s, 1.0, 1e-12);
    EXPECT_NEAR(kappa, 1.0, 1e-9);
    EXPECT_NEAR(tau, 1.0, 1e-9);
    int i;
    double px, py, pz;
    ASSERT_EQ(std::sscanf(lines(ribbon.out)[11].c_str(), "%d,%lf,%lf,%lf", &i, &px, &py, &pz), 4);
    EXPECT_EQ(i, 10);
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so both outputs must print
    // enough digits to give back the same double.
    EXPECT_DOUBLE_EQ(rx, px);
    EXPECT_DOUBLE_EQ(ry, py);
    EXPECT_DOUBLE_EQ(rz, pz);
}

TEST(StudyOptions, PlotIsAPictureOfItsSize) {
    const std::string png = scratch("plot.png");
#if !VOLUTRIX_HAS_PLOT
    // Without Qt there is no chart: the option is refused, saying why.
    const ToolRun refused = runTool("--keys 4 --plot " + png);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("built without Qt"), std::string::npos) << refused.err;
    return;
#endif
    const std::string svg = scratch("plot.svg");
    const ToolRun run = runTool("--keys 4 --at 5 --plot " + png + " --plot-size 320x200");
    ASSERT_EQ(run.status, 0) << run.err;
    // A successful plot must leave standard error empty, so even a harmless warning fails here.
    EXPECT_EQ(run.err, "");
    unsigned width = 0, height = 0;
    // pngPixels fills width and height, so it has to run before they are compared.
    EXPECT_FALSE(pngPixels(png, width, height).empty());
    EXPECT_EQ(width, 320u);
    EXPECT_EQ(height, 200u);
    ASSERT_EQ(runTool("--keys 4 --plot " + svg).status, 0);
    // A search held to position 0 is a test for a prefix: the file must begin with the XML
    // declaration.
    EXPECT_EQ(readFile(svg).rfind("<?xml", 0), 0u);
    std::remove(png.c_str());
    std::remove(svg.c_str());
}

// The tool finds the plot's module beside itself, as built and as installed;
// without it, --plot is refused up front, saying why, and nothing is written.
TEST(StudyOptions, ThePlotModuleIsFoundBesideTheToolAndItsAbsenceIsSaid) {
#if !VOLUTRIX_HAS_PLOT
    GTEST_SKIP() << "a build without Qt has no plot module";
#endif
    const char* before = std::getenv("VOLUTRIX_PLOT_MODULE");
    // Copied because the calls to setenv and unsetenv below may invalidate the pointer from
    // getenv. After them `before` is only compared with null, which tells an unset variable from
    // an empty one.
    const std::string kept = before != nullptr ? before : "";
    const std::string beside = scratch("beside.png");
    ::unsetenv("VOLUTRIX_PLOT_MODULE");
    // The tool inherits this process's environment, so with the variable unset it has to find the
    // module by itself.
    const ToolRun found = runTool("--keys 4 --plot " + beside);
    const std::string missing = scratch("no-such-module.so");
    const std::string still = scratch("still.png");
    const std::string lostPlot = scratch("lost.png");
    ::setenv("VOLUTRIX_PLOT_MODULE", missing.c_str(), 1);
    // The still picture alone could be written. Asking for it together with the plot shows that
    // the refusal comes before any output.
    const ToolRun lost = runTool("--keys 4 --png " + still + " --plot " + lostPlot);
    // Restored before the checks, so that later tests see the environment as it was.
    if (before != nullptr) {
        ::setenv("VOLUTRIX_PLOT_MODULE", kept.c_str(), 1);
    } else {
        ::unsetenv("VOLUTRIX_PLOT_MODULE");
    }
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_GT(readFile(beside).size(), 100u);
    EXPECT_EQ(lost.status, 2);
    EXPECT_EQ(lines(lost.err).size(), 1u) << lost.err;
    EXPECT_NE(lost.err.find("the plot could not be loaded: " + missing), std::string::npos) << lost.err;
    // readFile gives an empty string for a file that does not exist.
    EXPECT_TRUE(readFile(lostPlot).empty()) << "no plot file";
    EXPECT_TRUE(readFile(still).empty()) << "a refused option writes nothing";
    for (const std::string& name : {beside, still, lostPlot}) std::remove(name.c_str());
}

// One refused command line. The name becomes part of the test's name, so it must be unique and
// hold only letters and digits; the message need only occur somewhere in standard error.
struct Refusal {
    const char* name;
    const char* arguments;
    const char* message;  // in standard error
};

class StudyRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(StudyRefusals, SayWhatIsWrongAndWriteNothing) {
    const std::string out = scratch("refused.png");
    // Clears any leftover, so that a file found afterwards can only come from this run.
    std::remove(out.c_str());
    const ToolRun run = runTool(std::string(GetParam().arguments) + " --png " + out);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

// 12.5 is one step past the end at 12.4, and 8x8 is below the minimum of 16. The two plot cases
// have no VOLUTRIX_HAS_PLOT guard, so their messages are expected in a build without Qt too.
INSTANTIATE_TEST_SUITE_P(
    Cases, StudyRefusals,
    ::testing::Values(Refusal{"ShowWithoutAt", "--keys 2 --show frame", "--show needs --at S"},
                      Refusal{"ShowSomethingElse", "--keys 2 --at 1 --show frame,axes", "want frame, circle or plane"},
                      Refusal{"AtOffTheCurve", "--keys 2 --at 12.5 --show frame", "--at 12.5 is off the curve, whose s runs from 0 to 12.4"},
                      Refusal{"AtNotANumber", "--keys 2 --at one", "--at"},
                      Refusal{"PlotOfNoKind", "--keys 2 --plot plot.txt", "want a file name ending in .png or .svg"},
                      Refusal{"PlotTooSmall", "--keys 2 --plot-size 8x8 --plot p.png", "each 16 to 8192"}),
    [](const auto& test) { return std::string(test.param.name); });

// --at alone changes no pixel; --show draws into the picture and every
// frame of an animation, and says where it can draw no circle.
TEST(StudyOptions, MarksGoIntoThePictures) {
    const std::string plain = scratch("plain.png"), at = scratch("at.png"), marked = scratch("marked.png");
    ASSERT_EQ(runTool("--keys 2 --png " + plain).status, 0);
    ASSERT_EQ(runTool("--keys 2 --at 3 --png " + at).status, 0);
    // Whole files are compared, not just pixels, so writing a PNG must give the same bytes each
    // time.
    EXPECT_EQ(readFile(plain), readFile(at));
    ASSERT_EQ(runTool("--keys 2 --at 3 --show frame,circle,plane --png " + marked).status, 0);
    unsigned w = 0, h = 0;
    const auto pixels = pngPixels(marked, w, h);
    int tangent = 0, circle = 0;
    // Only exact matches count: a pixel blended with what lies behind it adds nothing, hence a low
    // threshold of 20 rather than an exact count.
    for (auto p : pixels) {
        tangent += p == tangentColor;
        circle += p == circleColor;
    }
    EXPECT_GT(tangent, 20);
    EXPECT_GT(circle, 20);

    const std::string gif = scratch("marked.gif");
    // A straight line has zero curvature, so the radius 1 / kappa does not exist. The missing
    // circle is reported, yet the run still succeeds with status 0.
    const ToolRun straight = runTool("--kappa 0 --tau 0 --at 1 --show frame,circle --frames 2 --gif " + gif);
    EXPECT_EQ(straight.status, 0) << straight.err;
    EXPECT_NE(straight.err.find("no osculating circle at s* = 1"), std::string::npos) << straight.err;
    for (const std::string& f : {plain, at, marked, gif}) std::remove(f.c_str());
}

}  // namespace
}  // namespace vx::test
