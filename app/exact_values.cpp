/*
 * Turns typed text into curve parameters and applies all five as one change. parseStepsText rests
 * on parseNumberExpression, which tries parseRealText first and compiles the text as an expression
 * only when it is no plain decimal; on failure each leaves its output value alone.
 * applyExactValues samples a Custom curve with the new numbers before it writes to curveParams, so
 * a refusal leaves the old curve whole.
 */
#include "app/exact_values.h"

#include <cmath>
#include <limits>

#include "app/app_state.h"
#include "app/parameter_steps.h"
#include "curve/curve_params.h"
#include "curve/compiled_function.h"
#include "curve/custom_family.h"
#include "platform/c_numbers.h"
#include "app/curve_state.h"

namespace vx {

ExactValues currentExactValues() {
    // Filled by position, so the order must follow the struct's fields; two doubles swapped here
    // would still compile.
    return ExactValues{curveParams.numSteps, curveParams.width, curveParams.stepSize,
                       curveParams.kappaMultiplier, curveParams.tauMultiplier};
}

bool parseRealText(std::string_view text, double& value, std::string& reason) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    if (first == std::string_view::npos) {
        reason = "type a number";
        return false;
    }
    const std::string_view number = text.substr(first, last - first + 1);
    // Only decimals here, in the C locale's form, whatever the user's locale.
    for (const char c : number) {
        // Keeps out "nan", "inf" and "0x10", and a space or tab inside the number. A lone "e" gets
        // past this test and is left for readDecimal to judge.
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!allowed) {
            reason = "not a number";
            return false;
        }
    }
    double parsed = 0.0;
    if (!readDecimal(number, parsed)) {
        reason = "not a number";
        return false;
    }
    if (!std::isfinite(parsed)) {
        reason = "too large";
        return false;
    }
    value = parsed;
    return true;
}

bool parseNumberExpression(std::string_view text, double& value, std::string& reason) {
    if (parseRealText(text, value, reason)) return true;
    // The wording of parseRealText's reasons decides the path here, so the two must change
    // together. Only "not a number" goes on to the compiler, as "pi/250" does. A success by that
    // path leaves the old reason in place, so `reason` counts only on false.
    if (reason == "type a number" || reason == "too large") return false;
    CompiledFunction expression;
    ExpressionError error;
    if (!expression.compile(text, error)) {
        reason = "not a number";
        return false;
    }
    // With every variable not a number, an expression that uses one gives
    // no finite value: only constants are left to make one.
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    expression.setParameters({unknown, unknown, unknown});
    const double result = expression.evaluate(unknown);
    if (!std::isfinite(result)) {
        reason = "not a number (only numbers, pi and e)";
        return false;
    }
    value = result;
    return true;
}

bool parseStepsText(std::string_view text, int16& steps, std::string& reason) {
    double value = 0.0;
    if (!parseNumberExpression(text, value, reason) || value != std::floor(value)) {
        reason = "a whole number from 10 to 32767";
        return false;
    }
    // The range is tested while the value is still a double, because converting one outside int16,
    // such as 40000, is undefined.
    if (value < minimumSteps || value > maximumSteps) {
        reason = "from 10 to 32767";
        return false;
    }
    steps = static_cast<int16>(value);
    return true;
}

bool applyExactValues(const ExactValues& values, CustomCurveRefusal& refusal) {
    refusal = CustomCurveRefusal{};
    const bool custom = curveParams.family == Custom;
    if (custom && findNonFiniteSample(customFamilyState.kappa, customFamilyState.tau, values.numSteps,
                                      values.stepSize, refusal, &spareCustomSamples(),
                                      curveParams.frame.integrator)) {
        return false;
    }
    if (custom) adoptCheckedSamples();
    curveParams.numSteps = values.numSteps;
    curveParams.width = values.width;
    curveParams.stepSize = values.stepSize;
    curveParams.kappaMultiplier = values.kappaMultiplier;
    curveParams.tauMultiplier = values.tauMultiplier;
    appState.rebuildFlag = 1;
    return true;
}

}  // namespace vx
