// Evaluating a compiled expression at every step of a build allocates nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "curve/compiled_function.h"

namespace {
bool counting = false;
long allocations = 0;
void* allocate(std::size_t size) {
    if (counting) ++allocations;
    void* p = std::malloc(size != 0 ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
