#include "app/parameter_steps.h"

namespace vx {

namespace {

// Truncates toward zero; the clamp keeps the conversion defined.
int16 toSteps(double value) {
    if (value > 32767.0) return maximumSteps;
    if (value < -32768.0) return static_cast<int16>(-32768);
    return static_cast<int16>(value);
}

}  // namespace

int16 increasedSteps(int16 numSteps) {
    return toSteps(static_cast<double>(numSteps) * parameterFactor);
}

int16 decreasedSteps(int16 numSteps) {
    const int16 steps = toSteps(static_cast<double>(numSteps) / parameterFactor);
    return steps < minimumSteps ? minimumSteps : steps;
}

}  // namespace vx
