// The tool's --integrator, --ribbon-frame and --close, run as a program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/tools/tool_run.h"

namespace vx::test {
namespace {

// A circle of κ = a over 126 samples of 2π/125.
const std::string kCircle = "--kappa a --tau 0 --param a=1.05 --steps 126 --step-size 0.050265482457436693 ";

TEST(FrameOptions, BadValuesAreRefusedWithWhatIsWanted) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--integrator rk4 --params", "bad value for --integrator: 'rk4' (want classic or accurate)"},
        {"--ribbon-frame bishop --params", "bad value for --ribbon-frame: 'bishop' (want frenet or rotation-minimising)"},
        {"--close d --params", "bad value for --close: 'd' (want a, b, c or steps)"},
        {"--keys 2 --close a --params", "--close a needs a typed curve"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    }
}

TEST(FrameOptions, TheClassicChoicesDrawAsTheDefaultAndTheOthersDoNot) {
    const ToolRun plain = runTool("--keys 4 --csv -");
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(runTool("--keys 4 --integrator classic --ribbon-frame frenet --csv -").out, plain.out);
    const ToolRun accurate = runTool("--keys 4 --integrator accurate --csv -");
    const ToolRun carried = runTool("--keys 4 --ribbon-frame rotation-minimising --csv -");
    ASSERT_EQ(accurate.status, 0) << accurate.err;
    ASSERT_EQ(carried.status, 0) << carried.err;
    EXPECT_NE(accurate.out, plain.out);
    EXPECT_NE(carried.out, plain.out);
}

TEST(FrameOptions, ATypedCurveIsCheckedWhereTheChosenIntegratorSamples) {
    // κ = 1/(s - 0.1) has no value at s = 0.1, the classic first step's end;
    // the Gauss points never fall there.
    const std::string curve = "--kappa '1/(s-0.1)' --tau 0 --step-size 0.1 --params";
    const ToolRun classic = runTool(curve);
    EXPECT_EQ(classic.status, 2);
    EXPECT_NE(classic.err.find("(step 1)"), std::string::npos) << classic.err;
    const ToolRun accurate = runTool(curve + " --integrator accurate");
    EXPECT_EQ(accurate.status, 0) << accurate.err;
}

TEST(FrameOptions, CloseFindsAndPrintsTheClosingValueBeforeDrawing) {
    const std::string csv = scratch("closed.csv");
    const ToolRun run = runTool(kCircle + "--integrator accurate --close a --csv '" + csv + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.rfind("a = ", 0), 0u) << run.out;
    EXPECT_NEAR(std::strtod(run.out.c_str() + 4, nullptr), 1.0, 1e-12);
    // Drawn with it: the last sample is back on the first.
    const std::string table = readFile(csv);
    std::remove(csv.c_str());
    EXPECT_NE(table.find("\n125,"), std::string::npos);
    const std::size_t last = table.find("\n125,") + 5;
    EXPECT_LT(std::fabs(std::strtod(table.c_str() + last, nullptr)), 1e-12) << table.substr(last, 40);

    // The steps for any curve (two turns of κ = 1 take 125.7 steps of 0.1), on
    // standard error when an output is on standard output.
    const ToolRun steps = runTool("--keys 2 --kappa-mult 1 --tau-mult 0 --close steps --params");
    ASSERT_EQ(steps.status, 0) << steps.err;
    EXPECT_NE(steps.err.find("steps = 127"), std::string::npos) << steps.err;
    EXPECT_NE(steps.out.find("Number of Steps = 127"), std::string::npos) << steps.out;
}

}  // namespace
}  // namespace vx::test
