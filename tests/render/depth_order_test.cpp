/*
 * Checks that the integer keys made from depths sort as the depths themselves compare, and that a
 * ladder sorted by those keys comes out whole and in ascending order. The first tests hold
 * depthKey against compareDepth; the last feeds both into sortLadderByDepth, which gets the rungs
 * with one key and index for each. NaN is the hard case: compareDepth calls it equal to its
 * partner, while the keys give it a fixed place in front.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "render/depth_order.h"
#include "tests/support/ladder_oracle.h"

namespace vx {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(DepthKey, OrdersLikeTheThreeWayComparisonWithNaNBeforeEverything) {
    // Holds close neighbours as well as extremes: the smallest subnormals on both sides of the two
    // zeros, and 1.0 with the next double above it.
    const double values[] = {nan, -inf, -1e300, -2.5, -1.0, -std::numeric_limits<double>::denorm_min(),
                             -0.0, 0.0, std::numeric_limits<double>::denorm_min(), 1e-300, 1.0, 1.0000000000000002,
                             3.0, 1e300, inf, -nan};
    for (double a : values) {
        for (double b : values) {
            const std::uint64_t ka = depthKey(a), kb = depthKey(b);
            const int byKey = ka < kb ? -1 : (ka > kb ? 1 : 0);
            // When both are NaN both bounds apply, so byKey must be 0: nan and -nan share one key.
            if (std::isnan(a) || std::isnan(b)) {
                if (std::isnan(a)) {
                    EXPECT_LE(byKey, 0) << a << " " << b;
                }
                if (std::isnan(b)) {
                    EXPECT_GE(byKey, 0) << a << " " << b;
                }
            } else {
                // For -0.0 and 0.0 compareDepth gives 0, so their keys must be equal although
                // their bits differ.
                EXPECT_EQ(byKey, compareDepth(a, b)) << a << " " << b;
            }
        }
    }
}

TEST(DepthKey, ThreeWayComparisonGivesMinusOneZeroAndOne) {
    EXPECT_EQ(compareDepth(-1.0, 2.0), -1);
    EXPECT_EQ(compareDepth(2.0, -1.0), 1);
    EXPECT_EQ(compareDepth(-0.0, 0.0), 0);
    EXPECT_EQ(compareDepth(nan, 1.0), 0);
    EXPECT_EQ(compareDepth(1.0, nan), 0);
}

// Ladders whose depths mix ordinary values, repeats, zeros of both signs,
// infinities and many NaNs: every rung survives, whole, and no two come out
// in an order the comparison calls wrong.
TEST(SortLadderByDepth, IsAPermutationInAscendingDepthEvenWithNaNKeys) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> uniform(-10.0, 10.0);
    for (int count : {0, 1, 2, 3, 17, 200, 5000, maxRungs}) {
        SCOPED_TRACE(count);
        std::vector<Quadrilateral> ladder(static_cast<size_t>(count));
        std::vector<DepthEntry> entries(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            Quadrilateral& q = ladder[static_cast<size_t>(i)];
            const unsigned pick = random() % 10;
            // Rounds down to quarters: 3.3 becomes 13.2, then 13, then 3.25. Only 80 values are
            // possible, so long ladders must repeat some.
            double z = std::floor(uniform(random) * 4.0) / 4.0;  // many equal keys
            if (pick == 0) z = nan;
            if (pick == 1) z = (i % 2 != 0) ? -0.0 : 0.0;
            if (pick == 2) z = (i % 2 != 0) ? inf : -inf;
            // The index goes into three fields, so a rung moved only in part shows up; shade keeps
            // its low eight bits, 256 giving 0.
            q.center = Vec3{static_cast<double>(i), 0.0, z};
            q.corners[3] = Vec3{0.0, 0.0, static_cast<double>(i)};
            q.shade = static_cast<uint8>(i);
            entries[static_cast<size_t>(i)] = DepthEntry{depthKey(z), i};
        }
        sortLadderByDepth(ladder.data(), entries.data(), count);

        std::vector<int> seen(static_cast<size_t>(count), 0);
        for (int k = 0; k < count; ++k) {
            const Quadrilateral& q = ladder[static_cast<size_t>(k)];
            const int i = static_cast<int>(q.center.x);
            // These bounds must hold before i indexes seen.
            ASSERT_GE(i, 0);
            ASSERT_LT(i, count);
            ++seen[static_cast<size_t>(i)];
            EXPECT_EQ(q.corners[3].z, static_cast<double>(i));
            EXPECT_EQ(q.shade, static_cast<uint8>(i));
            if (k > 0) {
                ASSERT_LE(compareDepth(ladder[static_cast<size_t>(k - 1)].center.z, q.center.z), 0) << k;
            }
        }
        for (int i = 0; i < count; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], 1) << i;
        // And no pair anywhere is the wrong way round, not only neighbours.
        if (count <= 200) {
            // Neighbours alone can hide a fault behind a NaN: 3, NaN, 1 passes both neighbour
            // checks, yet 3 stands before 1. Pairs grow with the square, 19,900 at 200 rungs,
            // hence the limit.
            for (int a = 0; a < count; ++a)
                for (int b = a + 1; b < count; ++b)
                    ASSERT_LE(compareDepth(ladder[static_cast<size_t>(a)].center.z,
                                           ladder[static_cast<size_t>(b)].center.z),
                              0);
        }
    }
}

}  // namespace
}  // namespace vx
