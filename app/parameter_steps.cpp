/*
 * Steps the count by parameterFactor in double and truncates: 100 goes up to 150 or down to 66,
 * and 14 goes down to 9, which is raised to 10.
 */
#include "app/parameter_steps.h"

#include "platform/int16_range.h"

namespace vx {

int16 increasedSteps(int16 numSteps) {
    return truncateToInt16(static_cast<double>(numSteps) * parameterFactor);
}

int16 decreasedSteps(int16 numSteps) {
    const int16 steps = truncateToInt16(static_cast<double>(numSteps) / parameterFactor);
    return steps < minimumSteps ? minimumSteps : steps;
}

}  // namespace vx
