// The largest client area: 16384 a side, or what the memory can hold.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/surface_limit.h"

namespace vx::testing {
namespace {

TEST(SurfaceLimit, IsSixteenThousandWhereMemoryAllowsAndLessWhereItDoesNot) {
    constexpr std::uint64_t gib = std::uint64_t{1} << 30;
    EXPECT_EQ(largestClientSide(64 * gib), 16384);
    EXPECT_EQ(largestClientSide(UINT64_MAX), 16384);
    // Four surfaces of four bytes a pixel must fit beside half a gigabyte
    // for the rest of the program.
    const int32 side = largestClientSide(2 * gib);
    EXPECT_LE(std::uint64_t{16} * side * side + gib / 2, 2 * gib);
    EXPECT_GT(std::uint64_t{16} * (side + 1) * (side + 1) + gib / 2, 2 * gib);
    EXPECT_EQ(largestClientSide(0), 256) << "never smaller than a usable window";
    EXPECT_LE(largestClientSide(), 16384);
}

}  // namespace
}  // namespace vx::testing
