#pragma once

#include <cstdint>

namespace vx {

// Makes the Random family's clock read `seconds` for the rest of the run.
void fixCalendarSeconds(std::uint32_t seconds);

}  // namespace vx
