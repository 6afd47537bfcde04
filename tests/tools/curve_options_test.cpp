// volutrix-render's typed curve and exact values: --kappa, --tau, --param,
// --steps, --width, --step-size, --kappa-mult, --tau-mult.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/tool_run.h"
#include "tools/render_options.h"

namespace vx::test {
namespace {

// Runs the tool on whole command lines through runTool and checks its exit status, output and
// error text; the last test calls parseRenderOptions directly instead. A typed curve must draw the
// same bytes as the family it copies, a broken expression must name its position, and one that
// stops being finite must name the step. Refused curves exit with 2 and leave the output empty.
int lineCount(const std::string& text) {
    int count = 0;
    for (const char c : text) count += c == '\n' ? 1 : 0;
    return count;
}

TEST(CurveOptions, ATypedCurveWithParametersPrintsItsRibbon) {
    const ToolRun run = runTool("--kappa 'a*sin(b*s)' --tau c --param a=2 --param b=0.5 --param c=0.3 --steps 400 --csv -");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lineCount(run.out), 1 + 400 + 2);  // header, samples, mean and radius
    // The parameters are what they say: a = 0 straightens the curve.
    const ToolRun straight = runTool("--kappa 'a*sin(b*s)' --tau c --param a=0 --steps 400 --csv -");
    EXPECT_EQ(straight.status, 0);
    EXPECT_NE(straight.out, run.out);
}

struct SameRibbon {
    const char* name;
    const char* family;  // the classic way
    const char* typed;   // the same curve typed
};

// The typed side spells out the settings in which a family differs from the start-up values. Each
// K multiplies by 1.5, so KK on the Helix is 1.5 * 1.5 = 2.25, and the single T on the Ruffle is a
// --tau-mult of 1.5. The Vortex keeps its t key on both sides.
const SameRibbon kSameRibbons[] = {
    {"Pseudobaseball", "--keys 1", "--kappa 1 --tau 'sin(s)'"},
    {"Helix", "--keys 2KK", "--kappa 1 --tau 1 --kappa-mult 2.25"},
    {"Vortex", "--keys 3t", "--kappa s --tau '5/(1+s)' --steps 200 --width 0.1 --step-size 0.02 --keys t"},
    {"PhoneCord", "--keys 4", "--kappa 'sin(s)*10' --tau 3 --steps 160 --width 0.2"},
    {"Ruffle", "--keys 5T", "--kappa 'cos(s)*0.6' --tau 'sin(s)*0.6' --steps 100 --width 3.5 "
                            "--step-size 0.37699111836 --tau-mult 1.5"},
};

class TypedFamilies : public ::testing::TestWithParam<SameRibbon> {};

// The CSV compares the ribbon's samples, --params the settings line. The leading space in each
// output matters, since the text is glued to the end of the command line.
TEST_P(TypedFamilies, DrawTheFamilysRibbonByteForByte) {
    for (const char* output : {" --csv -", " --params"}) {
        const ToolRun classic = runTool(std::string(GetParam().family) + output);
        const ToolRun typed = runTool(std::string(GetParam().typed) + output);
        EXPECT_EQ(classic.status, 0);
        EXPECT_EQ(typed.status, 0) << typed.err;
        EXPECT_EQ(typed.out, classic.out) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, TypedFamilies, ::testing::ValuesIn(kSameRibbons),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CurveOptions, ABadExpressionExitsWithTwoAndItsPosition) {
    const ToolRun run = runTool("--kappa 'sin(s' --csv -");
    EXPECT_EQ(run.status, 2);
    // Positions count from 1: 'sin(s' has five characters, so the parenthesis is missed at 6, just
    // past the end. In 's+q' below, q is at 3.
    EXPECT_EQ(run.err, "volutrix-render: bad --kappa 'sin(s': missing closing parenthesis at position 6\n");
    EXPECT_TRUE(run.out.empty());
    const ToolRun tau = runTool("--tau 's+q' --params");
    EXPECT_EQ(tau.status, 2);
    // rfind with a start of 0 can match at the front alone, so this checks a prefix.
    EXPECT_EQ(tau.err.rfind("volutrix-render: bad --tau 's+q': unknown name 'q'", 0), 0u) << tau.err;
    EXPECT_NE(tau.err.find("at position 3"), std::string::npos) << tau.err;
}

TEST(CurveOptions, AValueThatIsNotFiniteExitsWithTwoNamingSAndTheStep) {
    // With the start-up Step Size of 0.1, step 200 is where s reaches 20 and 20-s stops being
    // positive.
    const ToolRun run = runTool("--kappa 'ln(20-s)' --steps 400 --csv -");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("volutrix-render: bad --kappa 'ln(20-s)': not a finite number (nan) at s = ", 0), 0u)
        << run.err;
    EXPECT_NE(run.err.find("(step 200)"), std::string::npos) << run.err;
    EXPECT_EQ(lineCount(run.err), 1);
    EXPECT_TRUE(run.out.empty());
}

// A typed function is checked at the samples it will be drawn with: the
// Number of Steps and Step Size on the same line, not the start-up ones.
TEST(CurveOptions, ATypedCurveIsCheckedWithTheStepsAndStepSizeGivenBesideIt) {
    const ToolRun short_ = runTool("--kappa 'sqrt(3-s)' --steps 29 --params");
    EXPECT_EQ(short_.status, 0) << short_.err;
    EXPECT_EQ(short_.out.rfind("Number of Steps = 29, Width =  0.300, Step Size =  0.100,", 0), 0u) << short_.out;
    const ToolRun ribbon = runTool("--kappa 'sqrt(3-s)' --steps 29 --csv -");
    EXPECT_EQ(ribbon.status, 0) << ribbon.err;
    EXPECT_EQ(lineCount(ribbon.out), 1 + 29 + 2);
    const ToolRun fine = runTool("--tau 'ln(2-s)' --step-size 0.01 --params");
    EXPECT_EQ(fine.status, 0) << fine.err;

    // One step past s = 3 is refused, and the step named is one that is drawn.
    const ToolRun long_ = runTool("--kappa 'sqrt(3-s)' --steps 40 --params");
    EXPECT_EQ(long_.status, 2);
    // The root of exactly 0 would be finite, so s has to land a little above 3 here: 0.1 has no
    // exact binary form, and thirty steps of it need not give 3 exactly. The text is pinned up to
    // 3.0 and leaves further digits open.
    EXPECT_EQ(long_.err.rfind("volutrix-render: bad --kappa 'sqrt(3-s)': not a finite number (nan) at s = 3.0", 0), 0u)
        << long_.err;
    EXPECT_NE(long_.err.find("(step 30)"), std::string::npos) << long_.err;
    EXPECT_TRUE(long_.out.empty());
    const ToolRun coarse = runTool("--tau 'ln(2-s)' --step-size 0.5 --params");
    EXPECT_EQ(coarse.status, 2);
    // 0.5 is exact in binary, so step 4 gives a plain 2, and ln(0) is refused although it is
    // infinite rather than nan.
    EXPECT_NE(coarse.err.find("at s = 2 (step 4)"), std::string::npos) << coarse.err;
}

TEST(CurveOptions, ExactValuesApplyBeforeTheKeysInTheirOrder) {
    // N and W multiply what is there by 1.5: 400 becomes 600 and 0.5 becomes 0.75. In the other
    // order the exact values would overwrite the work of the keys, and 400 and 0.500 would be
    // printed.
    const ToolRun run = runTool("--steps 400 --width 0.5 --step-size 0.025 --kappa-mult 3 --tau-mult -2 --keys NW --params");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "Number of Steps = 600, Width =  0.750, Step Size =  0.025, Kappa Multiplier =  3.000, "
              "Tau Multiplier = -2.000\n");
    // A family chosen by key afterwards puts its presets back.
    const ToolRun preset = runTool("--steps 400 --keys 2 --params");
    EXPECT_NE(preset.out.find("Number of Steps = 125,"), std::string::npos) << preset.out;
}

TEST(CurveOptions, BadValuesAreRefusedWhileReadingTheLine) {
    const std::vector<std::vector<const char*>> lines = {
        {"--steps", "9"},       {"--steps", "32768"},   {"--steps", "1.5"},  {"--width", "wide"},
        {"--step-size", "inf"}, {"--kappa-mult", ""},   {"--param", "a"},    {"--param", "d=1"},
        {"--param", "a=x"},     {"--param", "ab=1"},    {"--kappa", "1", "--kappa", "2"},
    };
    for (const auto& line : lines) {
        std::vector<const char*> argv = {"volutrix-render"};
        argv.insert(argv.end(), line.begin(), line.end());
        RenderOptions options;
        std::string error;
        EXPECT_EQ(parseRenderOptions(static_cast<int>(argv.size()), argv.data(), options, error), ParseResult::Error)
            << line[0] << ' ' << line[1];
        EXPECT_NE(error.find(line[0]), std::string::npos) << error;
    }
    const std::vector<const char*> good = {"volutrix-render", "--param", "b=-2.5", "--param=c=1e-3", "--tau-mult", "0"};
    RenderOptions options;
    std::string error;
    ASSERT_EQ(parseRenderOptions(static_cast<int>(good.size()), good.data(), options, error), ParseResult::Run) << error;
    // Parameters a, b and c sit at indexes 0, 1 and 2, and one that is not given stays empty, so
    // it can be told from a typed 0. --param=c=1e-3 is split at its first '=', which leaves c=1e-3
    // as the value.
    EXPECT_FALSE(options.parameters[0].has_value());
    EXPECT_EQ(options.parameters[1], -2.5);
    EXPECT_EQ(options.parameters[2], 1e-3);
    EXPECT_EQ(options.tauMultiplier, 0.0);
}

}  // namespace
}  // namespace vx::test
