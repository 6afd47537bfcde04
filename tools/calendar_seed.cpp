/*
 * Installs a calendar clock that returns one stored number, kept at file level because the
 * callback takes no argument.
 */
#include "tools/calendar_seed.h"

#include "curve/random_source.h"

namespace vx {

namespace {

std::int64_t fixedSeconds = 0;
std::int64_t fixedClock() { return fixedSeconds; }

}  // namespace

void fixCalendarSeconds(std::uint32_t seconds) {
    fixedSeconds = seconds;
    setCalendarClock(fixedClock);
}

}  // namespace vx
