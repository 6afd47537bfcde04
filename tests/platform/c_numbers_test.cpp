// Decimal numbers read in the C locale's form, as strtod read them, but
// without a locale and without the forms a field or an option never takes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/c_numbers.h"

namespace vx::test {
namespace {

TEST(ReadDecimal, ReadsTheWholeTextAsADecimalOrNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        bool read;
        double value;
    };
    // The exponent alone does not decide overflow: 0.0001e309 is 1e305 and fits, while 1000e306 is
    // 1e309 and becomes infinity. Results too small for a double are still read, as zero with the
    // text's sign.
    const Case cases[] = {
        {"0.3", true, 0.3},          {"-.5", true, -0.5},       {"+2.5", true, 2.5},
        {"1.", true, 1.0},           {"1.5e-1", true, 0.15},    {"1E+2", true, 100.0},
        {"4e-320", true, 4e-320},    {"1e400", true, inf},      {"-1e400", true, -inf},
        {"0.0001e309", true, 1e305}, {"1000e306", true, inf},   {"1e-400", true, 0.0},
        {"-1e-400", true, -0.0},     {"0.00001e-320", true, 0.0}, {"1e99999999999999999999", true, inf},
        {"", false, 0},              {"+", false, 0},           {"-", false, 0},
        {".", false, 0},             {"+-1", false, 0},         {"++1", false, 0},
        {"0,3", false, 0},           {" 1", false, 0},          {"1 ", false, 0},
        {"1e", false, 0},            {"0x10", false, 0},        {"inf", false, 0},
        {"-nan", false, 0},          {"infinity", false, 0},    {"1e+", false, 0},
    };
    for (const Case& c : cases) {
        // No case expects 42, so a call that answers true without storing a value fails the
        // comparison below.
        double value = 42.0;
        EXPECT_EQ(readDecimal(c.text, value), c.read) << c.text;
        // What value holds after a refusal is left unchecked.
        if (!c.read) continue;
        EXPECT_EQ(value, c.value) << c.text;
        // -0.0 equals 0.0 under ==, so only the sign bit shows that -1e-400 came back as negative
        // zero.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
    }
}

}  // namespace
}  // namespace vx::test
