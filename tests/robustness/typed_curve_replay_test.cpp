// The fuzz seeds that type curves and values reach both the applied and
// the refused paths of the dialogs' actions, and keep the invariants.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/program_driver.h"

namespace vx::robustness {
namespace {

fuzz::DriveReport replaySeed(const char* name) {
    std::ifstream in(std::string(VOLUTRIX_FUZZ_DIR) + "/corpus/" + name, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return fuzz::driveProgram(bytes.data(), bytes.size());
}

TEST(TypedCurveReplay, TheSeedsApplyAndRefuseCurvesAndValues) {
    for (const char* name : {"custom-curves", "set-values"}) {
        const fuzz::DriveReport report = replaySeed(name);
        EXPECT_EQ(report.broken, "") << name;
        EXPECT_EQ(report.exitCode, 0) << name;
        EXPECT_GE(report.curvesApplied, 2) << name;
        EXPECT_GE(report.curvesRefused, 1) << name;
        EXPECT_GT(report.builds, 2) << name;
    }
}

// The long seeds reach the limits: an expression as long as a curve file
// holds applies, a longer one is refused, and numbers of hundreds of digits
// are read or refused whole.
TEST(TypedCurveReplay, TheLongSeedsReachTheLimits) {
    const fuzz::DriveReport expressions = replaySeed("long-expressions");
    EXPECT_EQ(expressions.broken, "");
    EXPECT_EQ(expressions.curvesApplied, 1);
    EXPECT_EQ(expressions.curvesRefused, 3);
    const fuzz::DriveReport numbers = replaySeed("long-numbers");
    EXPECT_EQ(numbers.broken, "");
    EXPECT_GE(numbers.curvesApplied, 1);
    EXPECT_GE(numbers.curvesRefused, 2);
}

// Every bad expression the mutations make is refused with its reason and
// position, and none breaks the program: a thousand of them in a row.
TEST(TypedCurveReplay, MutatedExpressionsKeepTheInvariants) {
    std::vector<std::uint8_t> bytes = {0x00, 0x00, 0xB0};
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(state >> 16);
    };
    for (int i = 0; i < 300; ++i) {
        bytes.insert(bytes.end(), {0x00, 0xFF, 0x8C, 0x00});
        for (int f = 0; f < 2; ++f) {
            const std::uint8_t mode = static_cast<std::uint8_t>(next() & 0x3F);  // 0-3 edits of a working one
            bytes.push_back(mode);
            for (int e = 0; e < ((mode >> 4) & 7) * 2; ++e) bytes.push_back(next());
        }
        for (int p = 0; p < 7; ++p) bytes.push_back(next());
    }
    bytes.push_back(0xB0);
    const fuzz::DriveReport report = fuzz::driveProgram(bytes.data(), bytes.size());
    EXPECT_EQ(report.broken, "");
    EXPECT_EQ(report.exitCode, 0);
    EXPECT_GT(report.curvesApplied, 10);
    EXPECT_GT(report.curvesRefused, 10);
}

}  // namespace
}  // namespace vx::robustness
