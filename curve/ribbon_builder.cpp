#include "curve/ribbon_builder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "curve/accurate_steps.h"
#include "curve/classic_steps.h"
#include "curve/closure_band.h"
#include "curve/compiled_function.h"
#include "curve/ribbon_band.h"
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

// What the steps take at the i-th point they sample, s: the samples' entry
// i where it is that point, else the expressions or formulas.
StepValues valuesAt(const CurveFunctions& f, const CurveSamples* samples, std::size_t i, double s) {
    return SampledValues{f, samples}(i, s);
}

// The classic step's values for classicSteps, which asks κ, κ, τ at each
// step: the same values integrateFrame takes, times the multipliers.
class ClassicValues {
public:
    explicit ClassicValues(const CurveDefinition& curve) : curve_(curve), samples_(curve.functions.samples.get()) {}

    double kappa(double s) {
        if (!secondKappa_) {
            values_ = valuesAt(curve_.functions, samples_, step_, s);
            secondKappa_ = true;
            return values_.kappa * curve_.kappaMultiplier;
        }
        return values_.secondKappa * curve_.kappaMultiplier;
    }
    double tau(double) {
        secondKappa_ = false;
        ++step_;
        return values_.tau * curve_.tauMultiplier;
    }

private:
    const CurveDefinition& curve_;
    const CurveSamples* samples_;
    std::size_t step_ = 0;
    bool secondKappa_ = false;
    StepValues values_{};
};

// The accurate steps. A curve whose values come per step with a second κ
// of their own (the Random walk's draws) goes exactly along each step with
// the mean of its two κ; any other is sampled at the Gauss points, from
// the samples where they hold those points in order (a typed curve checked
// for this integrator), else from its functions.
template <class Band>
void accurateSteps(const CurveDefinition& curve, int count, Band& band) {
    const double h = curve.stepSize;
    const double km = curve.kappaMultiplier;
    const double tm = curve.tauMultiplier;
    const CurveSamples* samples = curve.functions.samples.get();
    if (samples != nullptr && !samples->secondKappa.empty()) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        stepByConstantPieces(count, h, [&](int i) {
            const auto k = static_cast<std::size_t>(i);
            if (k >= samples->kappa.size()) return CurvatureAt{nan, nan};
            return CurvatureAt{0.5 * (samples->kappa[k] * km + samples->secondKappa[k] * km), samples->tau[k] * tm};
        }, band);
        return;
    }
    std::size_t point = 0;
    stepByGaussPoints(count, h, [&](double s) {
        const StepValues v = valuesAt(curve.functions, samples, point++, s);
        return CurvatureAt{v.kappa * km, v.tau * tm};
    }, band);
}

template <class Band>
void stepBand(const CurveDefinition& curve, int count, Band& band) {
    if (curve.integrator == Integrator::Accurate) {
        accurateSteps(curve, count, band);
        return;
    }
    ClassicValues values(curve);
    classicSteps(count, curve.stepSize, [&](double s) { return values.kappa(s); },
                 [&](double s) { return values.tau(s); }, band);
}

// Flags the rungs where the κ the integrator takes changes sign: between
// one step's value and the next (classic), or between Gauss points, within
// a step or from one to the next (accurate; a constant-piece step has one).
void markInflections(const CurveDefinition& curve, Ribbon& ribbon) {
    std::vector<std::uint8_t>& marks = ribbon.inflections();
    const int count = ribbon.count();
    marks.assign(count > 0 ? static_cast<std::size_t>(count - 1) : 0, 0);
    const double km = curve.kappaMultiplier;
    const CurveSamples* samples = curve.functions.samples.get();
    const bool perStep = samples != nullptr && !samples->secondKappa.empty();
    double before = 0.0;
    std::size_t at = 0;
    // Crossing from `before` to k on rung i.
    const auto take = [&](std::size_t rung, double k) {
        if ((before < 0.0 && k > 0.0) || (before > 0.0 && k < 0.0) || (before != 0.0 && k == 0.0)) marks[rung] = 1;
        if (k != 0.0 || before == 0.0) before = k;
    };
    double s = 0.0;
    const double h = curve.stepSize;
    for (std::size_t rung = 0; rung < marks.size(); ++rung) {
        if (curve.integrator == Integrator::Accurate && !perStep) {
            const GaussPoints g = gaussPoints(s, h);
            take(rung, valuesAt(curve.functions, samples, at, g.first).kappa * km);
            take(rung, valuesAt(curve.functions, samples, at + 1, g.second).kappa * km);
            at += 2;
        } else {
            s = s + h;
            const StepValues v = valuesAt(curve.functions, samples, rung, s);
            take(rung, (perStep ? 0.5 * (v.kappa * km + v.secondKappa * km) : v.kappa * km));
            continue;
        }
        s = s + h;
    }
}

}  // namespace

BuildOutcome buildRibbon(const CurveDefinition& curve, Ribbon& ribbon) {
    ribbon.setHolonomy(0.0);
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
    if (curve.markInflections) {
        markInflections(curve, ribbon);
    } else {
        ribbon.inflections().clear();
    }
    const CurveFunctions& f = curve.functions;
    if (curve.integrator == Integrator::Classic && curve.ribbonFrame == RibbonFrame::Frenet) {
        if (f.samples == nullptr && f.kappaExpression == nullptr && f.tauExpression == nullptr &&
            f.kappaFormula != nullptr && f.tauFormula != nullptr) {
            integrateFrame(curve, ribbon.samples(), count, FormulaValues{f.kappaFormula, f.tauFormula});
        } else {
            integrateFrame(curve, ribbon.samples(), count, SampledValues{f, f.samples.get()});
        }
    } else if (curve.ribbonFrame == RibbonFrame::RotationMinimising) {
        RotationMinimisingBand band(ribbon.samples(), curve.width, curve.closeSeam);
        stepBand(curve, count, band);
        ribbon.setHolonomy(band.holonomy());
    } else {
        FrenetBand band{ribbon.samples(), curve.width};
        stepBand(curve, count, band);
    }
    return BuildOutcome::Built;
}

double closureGapOf(const CurveDefinition& curve) {
    ClosureBand band;
    if (curve.numSteps >= 1) stepBand(curve, curve.numSteps, band);
    return band.gap();
}

void closureGapsOf(const CurveDefinition& curve, std::vector<double>& gaps) {
    gaps.clear();
    gaps.reserve(curve.numSteps > 0 ? static_cast<std::size_t>(curve.numSteps) : 0);
    ClosureBand band(&gaps);
    if (curve.numSteps >= 1) stepBand(curve, curve.numSteps, band);
}

}  // namespace vx
