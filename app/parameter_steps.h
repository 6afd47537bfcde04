#pragma once

#include "platform/types.h"

namespace vx {

// Every Increase multiplies by this, every Decrease divides by it.
constexpr double parameterFactor = 1.5;
// A Decrease never leaves fewer steps than this.
constexpr int16 minimumSteps = 10;
// An Increase stops here rather than wrap the 16-bit count.
constexpr int16 maximumSteps = 32767;

// The Number of Steps after an Increase: × 1.5 in floating point, truncated,
// never beyond 32767.
int16 increasedSteps(int16 numSteps);
// After a Decrease: ÷ 1.5 truncated, at least 10.
int16 decreasedSteps(int16 numSteps);

}  // namespace vx
