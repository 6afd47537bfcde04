#pragma once

#include <string>
#include <string_view>

#include "app/custom_curve.h"
#include "platform/types.h"

// Typed values of the five parameters (Parameters > Set Values..., the
// tool's --steps, --width, --step-size, --kappa-mult, --tau-mult), for
// every family.
namespace vx {

struct ExactValues {
    int16 numSteps = 125;
    double width = 0.3;
    double stepSize = 0.1;
    double kappaMultiplier = 1.0;
    double tauMultiplier = 1.0;
};

ExactValues currentExactValues();

// A Number of Steps from text: a whole number from 10 to 32767. False with
// a reason otherwise.
bool parseStepsText(std::string_view text, int16& steps, std::string& reason);
// A finite decimal number (as C's strtod reads it, in the "C" notation),
// nothing before or after it.
bool parseRealText(std::string_view text, double& value, std::string& reason);

// A number typed as a decimal or as an expression of constants in the
// language of the typed curves ("pi/250", "2*pi/125", "sqrt(2)"); an
// expression that names s, a, b or c has no single value and is refused.
bool parseNumberExpression(std::string_view text, double& value, std::string& reason);

// Applies all five and rebuilds. With the Custom family current, the
// samples of the new Number of Steps and Step Size are checked first and a
// value that is not finite refuses the whole change, as it refuses a curve.
bool applyExactValues(const ExactValues& values, CustomCurveRefusal& refusal);

}  // namespace vx
