#pragma once

#include <cstdint>

#include "platform/types.h"

// The program's own 16-bit pseudo-random generator. Its exact sequence is
// part of the behaviour: the same seed gives the same bits.
namespace vx {

extern uint16 randomState;    // the last value drawn, or the seed just set (1946 at start)
extern uint16 randomCounter;  // values drawn since the last seeding, modulo 65536

// A nonzero seed restarts the sequence and is returned; 0 draws a value instead.
uint16 seedRandom(uint16 seed);
uint16 nextRandom();
// A value in [0, n); 0 without drawing when n is 0.
uint16 randomBelow(uint16 n);
// Seeds with the low 16 bits of the calendar time and returns that seed.
uint16 seedRandomFromClock();

// The calendar time in whole seconds since 1 January 1970. Tests and tools
// install a fixed one; nullptr restores the system clock.
using CalendarClock = std::int64_t (*)();
void setCalendarClock(CalendarClock clock);

}  // namespace vx
