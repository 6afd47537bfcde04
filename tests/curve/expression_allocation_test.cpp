// Evaluating a compiled expression at every step of a build allocates nothing.
#include <gtest/gtest.h>

#include "curve/compiled_function.h"
#include "tests/support/allocation_counter.h"

namespace {
// The counts of tests/support/allocation_counter.cpp, by their short names.
bool& counting = vx::test::allocationCount().counting;
long& allocations = vx::test::allocationCount().allocations;
}  // namespace

namespace vx::testing {
namespace {

TEST(ExpressionEvaluation, AllocatesNothing) {
    CompiledFunction function;
    ExpressionError error;
    ASSERT_TRUE(function.compile("s > 1 ? a*sin(b*s)^2 : min(s, c, 3)/(1+s)", error)) << error.reason;
    counting = true;
    double sum = 0.0;
    for (int i = 0; i < 10000; ++i) {
        sum = sum + function.evaluate(i * 0.01);
        if (i % 100 == 0) function.setParameters({i * 0.1, 0.5, 2.0});
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_TRUE(sum == sum);
}

}  // namespace
}  // namespace vx::testing
