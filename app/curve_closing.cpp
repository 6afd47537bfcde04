/*
 * Looks for a value of a, b, c or the number of steps that closes the curve, and applies or words
 * the value found. The number of steps is searched along one longer curve, whose gaps are measured
 * in a single pass. A letter is searched by measuring the gap again for each value tried, with the
 * typed functions set to it for the time being. Searching leaves the user's curve as it was; only
 * applyClosingValue changes it.
 */
#include "app/curve_closing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/curve_state.h"
#include "app/exact_values.h"
#include "curve/curve_params.h"
#include "curve/custom_family.h"
#include "curve/ribbon_builder.h"

namespace vx {

namespace {

// The typed functions with other parameters for the length of a search;
// their own are put back at the end.
class TrialParameters {
public:
    TrialParameters() : kept_(customFamilyState.parameters) {}
    // Runs on every way out of the search, so the typed functions never keep a trial value.
    ~TrialParameters() { set(kept_); }
    TrialParameters(const TrialParameters&) = delete;
    TrialParameters& operator=(const TrialParameters&) = delete;

    const ExpressionParameters& kept() const { return kept_; }
    void set(const ExpressionParameters& p) {
        // Only the two functions are changed; customFamilyState.parameters keeps the user's values
        // throughout.
        customFamilyState.kappa.setParameters(p);
        customFamilyState.tau.setParameters(p);
    }

private:
    ExpressionParameters kept_;
};

double& parameterIn(ExpressionParameters& p, ClosingParameter parameter) {
    // Steps would fall through to c here, so callers must deal with it first.
    return parameter == ClosingParameter::A ? p.a : parameter == ClosingParameter::B ? p.b : p.c;
}

// The longest curve looked along for a closing Number of Steps.
int16 longestTrial(int current) { return static_cast<int16>(std::min(32767, std::max(2 * current, current + 100))); }

// The current curve with `numSteps` samples; the Random walk drawn for as
// many (the same walk, longer).
CurveDefinition currentCurveWithSteps(int16 numSteps) {
    const int16 kept = curveParams.numSteps;
    // currentCurveDefinition takes its length from curveParams, so the longer count stands there
    // just for that call.
    curveParams.numSteps = numSteps;
    CurveDefinition curve = currentCurveDefinition();
    curveParams.numSteps = kept;
    return curve;
}

ClosingValue closeBySteps() {
    const int current = curveParams.numSteps;
    std::vector<double> gaps;
    // The search looks past the present end: 40 steps are tried up to 140, 300 up to 600, and
    // 20000 up to 32767, the largest int16.
    closureGapsOf(currentCurveWithSteps(longestTrial(current)), gaps);
    return closeBySamples(gaps, current);
}

}  // namespace

const char* closingParameterName(ClosingParameter parameter) {
    switch (parameter) {
        case ClosingParameter::A: return "a";
        case ClosingParameter::B: return "b";
        case ClosingParameter::C: return "c";
        case ClosingParameter::Steps: return "steps";
    }
    return "";
}

bool closingParameterApplies(ClosingParameter parameter) {
    // Any curve with a curvature function can be searched by steps, but the letters mean something
    // only in a custom curve with both functions typed.
    if (parameter == ClosingParameter::Steps) return curveParams.kappaFn != nullptr;
    return curveParams.family == Custom && !customFamilyState.kappa.empty() && !customFamilyState.tau.empty();
}

ClosingValue findClosingValue(ClosingParameter parameter) {
    if (!closingParameterApplies(parameter) || curveParams.numSteps < 2) return {};
    if (parameter == ClosingParameter::Steps) return closeBySteps();
    TrialParameters trial;
    // The expressions themselves: the checked samples are of other parameters.
    CurveDefinition curve = currentCurveDefinition();
    curve.functions.samples.reset();
    const auto gapAt = [&](double value) {
        // Each trial starts from the kept values, so only the searched letter differs, whatever
        // was tried before.
        ExpressionParameters p = trial.kept();
        parameterIn(p, parameter) = value;
        trial.set(p);
        return closureGapOf(curve);
    };
    ExpressionParameters current = trial.kept();
    return closeByValue(gapAt, parameterIn(current, parameter));
}

bool applyClosingValue(WindowHandle window, ClosingParameter parameter, double value, CustomCurveRefusal& refusal) {
    if (parameter == ClosingParameter::Steps) {
        ExactValues values = currentExactValues();
        // Rounded, then held to 10 through 32767 so that the cast to int16 cannot overflow: 7.6
        // becomes 8 and then 10.
        values.numSteps = static_cast<int16>(std::clamp(std::lround(value), 10L, 32767L));
        return applyExactValues(values, refusal);
    }
    CustomCurve curve = currentCustomCurve();
    // Changed in a copy, which applyCustomCurve may still refuse.
    parameterIn(curve.parameters, parameter) = value;
    return applyCustomCurve(window, curve, refusal);
}

std::string closingValueText(ClosingParameter parameter, double value) {
    char line[64];
    if (parameter == ClosingParameter::Steps) {
        std::snprintf(line, sizeof line, "steps = %ld", std::lround(value));
    } else {
        // Seventeen significant digits read back as the same double, so 0.1 is shown as
        // 0.10000000000000001.
        std::snprintf(line, sizeof line, "%s = %.17g", closingParameterName(parameter), value);
    }
    return line;
}

}  // namespace vx
