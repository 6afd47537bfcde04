#include "curve/ribbon_builder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "curve/compiled_function.h"
#include "geometry/vec3.h"
#include "platform/allocation_gate.h"

namespace vx {

namespace {

bool sameBits(double x, double y) {
    std::uint64_t bx = 0;
    std::uint64_t by = 0;
    std::memcpy(&bx, &x, sizeof bx);
    std::memcpy(&by, &y, sizeof by);
    return bx == by;
}

// One of κ or τ where no sample stands in: the expression, else the formula.
double evaluate(const CompiledFunction* expression, CurveFormula formula, double s) {
    if (expression != nullptr) return expression->evaluate(s);
    if (formula != nullptr) return formula(s);
    return std::numeric_limits<double>::quiet_NaN();
}

// What step i takes at s, before the multipliers: κ for the tangent, κ for
// the normal, τ.
struct StepValues {
    double kappa;
    double secondKappa;
    double tau;
};

// A family's two formulas, nothing else to look at.
struct FormulaValues {
    CurveFormula kappa;
    CurveFormula tau;

    StepValues operator()(std::size_t, double s) const {
        const double k = kappa(s);
        return StepValues{k, k, tau(s)};
    }
};

// Samples where they are for the step, else the expressions or formulas.
struct SampledValues {
    const CurveFunctions& f;
    const CurveSamples* samples;

    StepValues operator()(std::size_t i, double s) const {
        if (samples != nullptr && i < samples->s.size() && sameBits(samples->s[i], s)) {
            const double k = samples->kappa[i];
            return StepValues{k, samples->secondKappa.empty() ? k : samples->secondKappa[i], samples->tau[i]};
        }
        const double k = evaluate(f.kappaExpression, f.kappaFormula, s);
        return StepValues{k, k, evaluate(f.tauExpression, f.tauFormula, s)};
    }
};

// The frame stepped along the curve, one sample per step.
template <typename Values>
void integrateFrame(const CurveDefinition& curve, RibbonSample* ribbon, int count, const Values& valuesAt) {
    const double h = curve.stepSize;
    const double w = curve.width;
    const double km = curve.kappaMultiplier;
    const double tm = curve.tauMultiplier;
    Vec3 t0{1.0, 1.0, 1.0};
    Vec3 n0{-1.0, -1.0, 2.0};
    Vec3 tangent = normalize(t0);
    Vec3 normal = normalize(n0);
    Vec3 binormal = cross(tangent, normal);
    Vec3 point;
    Vec3 edge = point + w * normal;
    double s = 0.0;

    for (int i = 0; i < count; ++i) {
        RibbonSample& sample = ribbon[i];
        sample.point = point;
        sample.edge = edge;
        sample.binormal = binormal;

        // An explicit Euler step of T' = kN, N' = -kT + tB, with κ, κ and τ
        // taken at the same s, each times its multiplier.
        const Vec3 nextPoint = point + h * tangent;
        s = s + h;
        const StepValues v = valuesAt(static_cast<std::size_t>(i), s);
        const double k1 = (v.kappa * km) * h;
        Vec3 turnedTangent = tangent + k1 * normal;
        const Vec3 nextTangent = normalize(turnedTangent);
        const double k2 = (v.secondKappa * km) * h;
        const double twist = (v.tau * tm) * h;
        Vec3 turnedNormal = (normal + twist * binormal) - k2 * tangent;
        const Vec3 nextNormal = normalize(turnedNormal);

        tangent = nextTangent;
        normal = nextNormal;
        edge = nextPoint + w * normal;
        binormal = cross(tangent, normal);
        point = nextPoint;
    }
}

}  // namespace

BuildOutcome buildRibbon(const CurveDefinition& curve, Ribbon& ribbon) {
    // A ribbon needs at least one sample.
    if (curve.numSteps < 1) {
        ribbon.release();
        return BuildOutcome::NoSteps;
    }
    const int count = curve.numSteps;
    if (!allocationAllowed(AllocationSite::RibbonArray)) {
        ribbon.release();
        return BuildOutcome::RibbonRefused;
    }
    if (!ribbon.provide(count)) return BuildOutcome::RibbonRefused;
    // The rungs between the samples are no array of their own any more, but
    // the question of their memory is still asked here, where a refusal
    // leaves the samples zeroed.
    if (!allocationAllowed(AllocationSite::LadderArray)) {
        std::fill_n(ribbon.samples(), count, RibbonSample{});
        return BuildOutcome::LadderRefused;
    }
    const CurveFunctions& f = curve.functions;
    if (f.samples == nullptr && f.kappaExpression == nullptr && f.tauExpression == nullptr &&
        f.kappaFormula != nullptr && f.tauFormula != nullptr) {
        integrateFrame(curve, ribbon.samples(), count, FormulaValues{f.kappaFormula, f.tauFormula});
    } else {
        integrateFrame(curve, ribbon.samples(), count, SampledValues{f, f.samples.get()});
    }
    return BuildOutcome::Built;
}

}  // namespace vx
