/*
 * Steps a 16-bit generator by mixing rotations of its state with a draw counter. Both globals
 * together decide the next value, so a nonzero seed sets both; the clock only supplies a seed.
 */
#include "curve/random_source.h"

#include <ctime>

namespace vx {

uint16 randomState = 1946;
uint16 randomCounter = 0;

namespace {

std::int64_t systemCalendarSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

CalendarClock calendarClock = systemCalendarSeconds;

uint16 rotl1(uint16 x) { return static_cast<uint16>((x << 1) | (x >> 15)); }
uint16 rotr1(uint16 x) { return static_cast<uint16>((x >> 1) | (x << 15)); }

}  // namespace

void setCalendarClock(CalendarClock clock) {
    calendarClock = clock != nullptr ? clock : systemCalendarSeconds;
}

uint16 nextRandom() {
    // From state 1946 (0x079A) and counter 0, 0x0FBE ^ 0x03CD gives 0x0C73, which is 3187.
    const uint16 v =
        static_cast<uint16>(((randomState | rotl1(randomState)) ^ rotr1(randomState)) ^ randomCounter);
    randomCounter = static_cast<uint16>(randomCounter + 1);
    randomState = v;
    return v;
}

uint16 seedRandom(uint16 seed) {
    if (seed == 0) return nextRandom();
    randomState = seed;
    randomCounter = 0;
    return seed;
}

uint16 randomBelow(uint16 n) {
    if (n == 0) return 0;
    // The remainder for n = 2 is just the lowest bit of the draw.
    return static_cast<uint16>(nextRandom() % n);
}

uint16 seedRandomFromClock() {
    // A 32-bit count of seconds, of which the low 16 bits seed the generator.
    const auto seconds = static_cast<uint32>(static_cast<std::uint64_t>(calendarClock()));
    const auto seed = static_cast<uint16>(seconds & 0xFFFFu);
    seedRandom(seed);
    return seed;
}

}  // namespace vx
