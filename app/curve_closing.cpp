#include "app/curve_closing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/app_state.h"
#include "app/exact_values.h"
#include "curve/accurate_steps.h"
#include "curve/classic_steps.h"
#include "curve/closure_band.h"
#include "curve/curve_params.h"
#include "curve/custom_family.h"

namespace vx {

namespace {

// Steps the current curve with the chosen integrator into `band`, κ and τ
// from these functions (multipliers applied). The Random family's walk
// draws at every call: with Accurate it is asked as the build asks it.
template <class Kappa, class Tau, class Band>
void stepCurve(int count, Kappa&& kappa, Tau&& tau, Band& band) {
    const double h = curveParams.stepSize;
    if (curveParams.frame.integrator == Integrator::Classic) {
        classicSteps(count, h, kappa, tau, band);
    } else if (curveParams.kappaFn == randomKappa) {
        double s = 0.0;
        stepByConstantPieces(count, h, [&](int) {
            s = s + h;
            const double k1 = kappa(s);
            const double k2 = kappa(s);
            return CurvatureAt{0.5 * (k1 + k2), tau(s)};
        }, band);
    } else {
        stepByGaussPoints(count, h, [&](double s) {
            const double k = kappa(s);
            return CurvatureAt{k, tau(s)};
        }, band);
    }
}

// The typed functions with other parameters for the length of a search;
// their own are put back at the end.
class TrialParameters {
public:
    TrialParameters() : kept_(customFamilyState.parameters) {}
    ~TrialParameters() {
        customFamilyState.kappa.setParameters(kept_);
        customFamilyState.tau.setParameters(kept_);
    }
    TrialParameters(const TrialParameters&) = delete;
    TrialParameters& operator=(const TrialParameters&) = delete;

    const ExpressionParameters& kept() const { return kept_; }
    void set(const ExpressionParameters& p) {
        customFamilyState.kappa.setParameters(p);
        customFamilyState.tau.setParameters(p);
    }

private:
    ExpressionParameters kept_;
};

double& parameterIn(ExpressionParameters& p, ClosingParameter parameter) {
    return parameter == ClosingParameter::A ? p.a : parameter == ClosingParameter::B ? p.b : p.c;
}

// The gap of the typed curve with the current numbers, evaluating the
// expressions themselves (the checked samples are of other parameters).
double typedCurveGap() {
    const double km = curveParams.kappaMultiplier;
    const double tm = curveParams.tauMultiplier;
    ClosureBand band;
    stepCurve(
        curveParams.numSteps, [&](double s) { return customFamilyState.kappa.evaluate(s) * km; },
        [&](double s) { return customFamilyState.tau.evaluate(s) * tm; }, band);
    return band.gap();
}

// The longest curve looked along for a closing Number of Steps.
int longestTrial(int current) { return std::min(32767, std::max(2 * current, current + 100)); }

ClosingValue closeBySteps() {
    const int current = curveParams.numSteps;
    const int count = longestTrial(current);
    std::vector<double> gaps;
    gaps.reserve(static_cast<std::size_t>(count));
    ClosureBand band(&gaps);
    if (curveParams.family == Custom) {
        const double km = curveParams.kappaMultiplier;
        const double tm = curveParams.tauMultiplier;
        stepCurve(
            count, [&](double s) { return customFamilyState.kappa.evaluate(s) * km; },
            [&](double s) { return customFamilyState.tau.evaluate(s) * tm; }, band);
    } else {
        stepCurve(count, curveParams.kappaFn, curveParams.tauFn, band);
    }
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
    if (parameter == ClosingParameter::Steps) return curveParams.kappaFn != nullptr;
    return curveParams.family == Custom && !customFamilyState.kappa.empty() && !customFamilyState.tau.empty();
}

ClosingValue findClosingValue(ClosingParameter parameter) {
    if (!closingParameterApplies(parameter) || curveParams.numSteps < 2) return {};
    if (parameter == ClosingParameter::Steps) return closeBySteps();
    TrialParameters trial;
    const auto gapAt = [&](double value) {
        ExpressionParameters p = trial.kept();
        parameterIn(p, parameter) = value;
        trial.set(p);
        return typedCurveGap();
    };
    ExpressionParameters current = trial.kept();
    return closeByValue(gapAt, parameterIn(current, parameter));
}

bool applyClosingValue(WindowHandle window, ClosingParameter parameter, double value, CustomCurveRefusal& refusal) {
    if (parameter == ClosingParameter::Steps) {
        ExactValues values = currentExactValues();
        values.numSteps = static_cast<int16>(std::clamp(std::lround(value), 10L, 32767L));
        return applyExactValues(values, refusal);
    }
    CustomCurve curve = currentCustomCurve();
    parameterIn(curve.parameters, parameter) = value;
    return applyCustomCurve(window, curve, refusal);
}

std::string closingValueText(ClosingParameter parameter, double value) {
    char line[64];
    if (parameter == ClosingParameter::Steps) {
        std::snprintf(line, sizeof line, "steps = %ld", std::lround(value));
    } else {
        std::snprintf(line, sizeof line, "%s = %.17g", closingParameterName(parameter), value);
    }
    return line;
}

}  // namespace vx
