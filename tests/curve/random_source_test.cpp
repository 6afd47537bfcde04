/*
 * Pins down the global random generator: its exact sequence, its seeding and its ranges. The
 * generator is a 16-bit state and a draw counter, and both feed the next value, so the tests check
 * or set the two together. Seeding with a nonzero value resets both, while a seed of zero draws
 * from the running sequence instead. Clock tests install a clock that returns a settable number of
 * seconds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <vector>

#include "tests/curve/curve_globals.h"

namespace vx::testing {
namespace {

using RandomSource = CurveGlobalsTest;

std::vector<uint16> draw(int count) {
    std::vector<uint16> values;
    for (int i = 0; i < count; ++i) values.push_back(nextRandom());
    return values;
}

std::vector<uint16> bits(int count) {
    std::vector<uint16> values;
    for (int i = 0; i < count; ++i) values.push_back(randomBelow(2));
    return values;
}

std::int64_t clockSeconds = 0;
std::int64_t fixedClock() { return clockSeconds; }

TEST_F(RandomSource, SequenceAfterSeedOne) {
    EXPECT_EQ(seedRandom(1), 1);
    // The values follow ((x | x rotated left) ^ x rotated right) ^ counter, with the counter
    // starting at 0. From 1 that is (1 | 2) ^ 0x8000 ^ 0 = 0x8003, and then (0x8003 | 0x0007) ^
    // 0xC001 ^ 1 = 0x4007.
    EXPECT_EQ(draw(6), (std::vector<uint16>{0x8003, 0x4007, 0x600E, 0xD01A, 0x9836, 0xF461}));
    EXPECT_EQ(randomState, 0xF461);
    EXPECT_EQ(randomCounter, 6);
}

TEST_F(RandomSource, BitsAfterSeedOne) {
    seedRandom(1);
    // Each bit is the drawn value modulo 2: 0x8003 and 0x4007 are odd, 0x600E, 0xD01A and 0x9836
    // are even, 0xF461 is odd.
    EXPECT_EQ(bits(12), (std::vector<uint16>{1, 1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1}));
}

TEST_F(RandomSource, ReseedingRestartsWhateverWasDrawnBetween) {
    seedRandom(0x1234);
    const std::vector<uint16> first = draw(20);
    draw(777);
    EXPECT_EQ(seedRandom(0x1234), 0x1234);
    EXPECT_EQ(draw(20), first);
}

TEST_F(RandomSource, SeedZeroDrawsInsteadOfSeeding) {
    seedRandom(1);
    draw(2);
    EXPECT_EQ(seedRandom(0), 0x600E);  // the third value after seed 1
    EXPECT_EQ(randomCounter, 3);       // not reset
    EXPECT_EQ(randomState, 0x600E);
}

TEST_F(RandomSource, RandomBelowRangesAndZero) {
    seedRandom(1);
    EXPECT_EQ(randomBelow(0), 0);
    EXPECT_EQ(randomState, 1);  // nothing drawn
    EXPECT_EQ(randomCounter, 0);
    // 0x8003 is 32771, so the result is 771. A limit of 1 can only give 0 but still uses up a
    // draw, which brings the counter to 2.
    EXPECT_EQ(randomBelow(1000), 0x8003 % 1000);
    EXPECT_EQ(randomBelow(1), 0);
    EXPECT_EQ(randomCounter, 2);
}

TEST_F(RandomSource, CounterWrapsAt65536) {
    randomState = 0x00F0;
    // The old count, 0xFFFF, goes into the value before the counter steps on and wraps to 0.
    randomCounter = 65535;
    EXPECT_EQ(nextRandom(), 0xFE77);  // ((0x00F0 | 0x01E0) ^ 0x0078) ^ 0xFFFF
    EXPECT_EQ(randomCounter, 0);
}

TEST_F(RandomSource, ClockSeedIsTheLowSixteenBitsOfTheSeconds) {
    setCalendarClock(fixedClock);
    struct Case {
        std::int64_t seconds;
        uint16 seed;
    };
    const Case cases[] = {
        {0x12345678, 0x5678},
        {0x1'0000'ABCD, 0xABCD},  // past 2106 the 32-bit count wraps
        {-1, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        clockSeconds = c.seconds;
        EXPECT_EQ(seedRandomFromClock(), c.seed);
        EXPECT_EQ(randomState, c.seed);
        EXPECT_EQ(randomCounter, 0);
        // Within the same second the same seed comes back.
        draw(5);
        EXPECT_EQ(seedRandomFromClock(), c.seed);
    }
}

TEST_F(RandomSource, ClockSeedOfZeroDrawsAValue) {
    setCalendarClock(fixedClock);
    clockSeconds = 0x20000;
    seedRandom(1);
    // The low sixteen bits of 0x20000 are zero. The call reports that zero, while the state moves
    // on to the first value after seed 1.
    EXPECT_EQ(seedRandomFromClock(), 0);
    EXPECT_EQ(randomState, 0x8003);
    EXPECT_EQ(randomCounter, 1);
}

TEST_F(RandomSource, TheSystemClockGivesTodaysSeconds) {
    // This reading comes first, so the seed can match it or lie later, never earlier; the cast of
    // now + 1 wraps 0xFFFF to 0.
    const auto now = static_cast<uint16>(static_cast<std::uint64_t>(std::time(nullptr)) & 0xFFFFu);
    const uint16 seed = seedRandomFromClock();
    // Allow the second to turn over between the two readings.
    EXPECT_TRUE(seed == now || seed == static_cast<uint16>(now + 1)) << seed << " vs " << now;
}

}  // namespace
}  // namespace vx::testing
