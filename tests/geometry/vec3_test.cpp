#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/vec3.h"

namespace vx {
namespace {

void expectVec(const Vec3& actual, const Vec3& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

TEST(Vec3, DefaultIsTheOrigin) { expectVec(Vec3{}, {0.0, 0.0, 0.0}); }

TEST(Vec3, NormalizeReplacesItsArgumentAndReturnsTheUnitVector) {
    struct Case {
        Vec3 input;
        Vec3 expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {{3.0, 0.0, 4.0}, {0.6, 0.0, 0.8}},
        {{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}},         // too short: the fallback
        {{0.0, 0.00005, 0.0}, {1.0, 0.0, 0.0}},     // below the 0.0001 threshold
        {{0.0, 0.0, -0.0001}, {0.0, 0.0, -1.0}},    // exactly at it: divided normally
        {{nan, 1.0, 0.0}, {1.0, 0.0, 0.0}},         // a length that is not a number
        {{0.0, -2.0, 0.0}, {0.0, -1.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.input.x << ", " << c.input.y << ", " << c.input.z);
        Vec3 v = c.input;
        const Vec3 returned = normalize(v);
        expectVec(returned, c.expected);
        expectVec(v, c.expected);
    }
}

TEST(Vec3, LengthDotAndCross) {
    EXPECT_EQ(length({3.0, 0.0, 4.0}), 5.0);
    EXPECT_EQ(length({2.0, 3.0, 6.0}), 7.0);
    EXPECT_EQ(dot({1.0, 2.0, 3.0}, {4.0, -5.0, 6.0}), 12.0);
    expectVec(cross({1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}), {0.0, 0.0, 1.0});
    expectVec(cross({0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}), {0.0, 0.0, -1.0});
    expectVec(cross({1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}), {-3.0, 6.0, -3.0});
}

TEST(Vec3, DotAddsTheZTermLast) {
    // ((y + x) + z). The 1 is lost when it meets 1e16 first and survives when
    // the two huge terms cancel first, so each case catches another grouping:
    // the first x + (y + z), the second (x + z) + y.
    EXPECT_EQ(dot({1.0, 1.0, 1.0}, {1.0, 1e16, -1e16}), 0.0);
    EXPECT_EQ(dot({1.0, 1.0, 1.0}, {1e16, 1.0, -1e16}), 0.0);
}

TEST(Vec3, SumDifferenceAndScaling) {
    const Vec3 a{1.0, -2.0, 3.5};
    const Vec3 b{0.5, 4.0, -1.0};
    expectVec(a + b, {1.5, 2.0, 2.5});
    expectVec(a - b, {0.5, -6.0, 4.5});  // the right operand is subtracted
    expectVec(2.0 * a, {2.0, -4.0, 7.0});
}

}  // namespace
}  // namespace vx
