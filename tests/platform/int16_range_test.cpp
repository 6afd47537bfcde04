// Every conversion into 16 bits, at the edges where copies of it used to differ.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "platform/int16_range.h"

namespace vx {
namespace {

// Infinity and NaN need cases of their own: converting either to an integer by a plain cast is
// undefined in C++.
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr int32 int32Max = std::numeric_limits<int32>::max();
constexpr int32 int32Min = std::numeric_limits<int32>::min();

// One input with two expected results: saturated is clamped to -32768..32767, nonNegative to
// 0..32767. They differ just for negative input.
struct IntCase {
    const char* name;
    int32 value;
    int16 saturated;
    int16 nonNegative;
};
void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }

class IntegerInto16Bits : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntegerInto16Bits, SaturatesAtTheEndsOfItsRange) {
    const IntCase& c = GetParam();
    EXPECT_EQ(saturateToInt16(c.value), c.saturated);
    EXPECT_EQ(saturateToNonNegativeInt16(c.value), c.nonNegative);
}

// The values sit on and one step beyond each end. "wordWraps" is 65541, whose low 16 bits are 5,
// so a conversion that merely cuts off the high bits would return 5 where 32767 is expected.
INSTANTIATE_TEST_SUITE_P(
    Edges, IntegerInto16Bits,
    ::testing::Values(IntCase{"zero", 0, 0, 0}, IntCase{"minusOne", -1, -1, 0}, IntCase{"top", 32767, 32767, 32767},
                      IntCase{"pastTheTop", 32768, 32767, 32767}, IntCase{"bottom", -32768, -32768, 0},
                      IntCase{"pastTheBottom", -32769, -32768, 0}, IntCase{"wordWraps", 65536 + 5, 32767, 32767},
                      IntCase{"int32Max", int32Max, 32767, 32767}, IntCase{"int32Min", int32Min, -32768, 0}),
    [](const ::testing::TestParamInfo<IntCase>& p) { return p.param.name; });

// Both conversions get the same input, so each row shows where cutting off the fraction and
// rounding part ways: 2.5 gives 2 and 3.
struct DoubleCase {
    const char* name;
    double value;
    int16 truncated;
    int16 rounded;  // to the nearest, into 0..32767
};
void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.name; }

class DoubleInto16Bits : public ::testing::TestWithParam<DoubleCase> {};

// Toward zero means -2.5 becomes -2, where rounding down would give -3.
TEST_P(DoubleInto16Bits, TruncatesTowardZeroAndSaturates) {
    EXPECT_EQ(truncateToInt16(GetParam().value), GetParam().truncated);
}

// Halves go up, so 2.5 gives 3 and not the even 2. Negative input ends at 0.
TEST_P(DoubleInto16Bits, RoundsToTheNearestIntoTheRangeOfSizes) {
    EXPECT_EQ(roundToNonNegativeInt16(GetParam().value), GetParam().rounded);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, DoubleInto16Bits,
    ::testing::Values(DoubleCase{"notANumber", nan, 0, 0}, DoubleCase{"negativeNotANumber", -nan, 0, 0},
                      DoubleCase{"infinity", inf, 32767, 32767}, DoubleCase{"minusInfinity", -inf, -32768, 0},
                      DoubleCase{"justBelowOne", 0.9999999999999999, 0, 1},
                      DoubleCase{"justBelowAHalf", 0.49999999999999994, 0, 0}, DoubleCase{"minusAHalf", -0.5, 0, 0},
                      DoubleCase{"minusZero", -0.0, 0, 0}, DoubleCase{"twoAndAHalf", 2.5, 2, 3},
                      DoubleCase{"minusTwoAndAHalf", -2.5, -2, 0}, DoubleCase{"halfBelowTheTop", 32766.5, 32766, 32767},
                      DoubleCase{"top", 32767.0, 32767, 32767}, DoubleCase{"withinTheTopStep", 32767.75, 32767, 32767},
                      DoubleCase{"pastTheTop", 32768.0, 32767, 32767}, DoubleCase{"bottom", -32768.0, -32768, 0},
                      DoubleCase{"withinTheBottomStep", -32767.75, -32767, 0},
                      DoubleCase{"pastTheBottom", -32768.5, -32768, 0}, DoubleCase{"huge", 1e300, 32767, 32767},
                      DoubleCase{"hugeNegative", -1e300, -32768, 0}, DoubleCase{"tiny", 5e-324, 0, 0}),
    [](const ::testing::TestParamInfo<DoubleCase>& p) { return p.param.name; });

// Usable where the value is known while compiling.
static_assert(truncateToInt16(-1.5) == -1 && saturateToInt16(40000) == 32767 && saturateToNonNegativeInt16(-4) == 0);

}  // namespace
}  // namespace vx
