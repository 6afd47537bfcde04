/*
 * Checks typed κ(s) and τ(s) at the points a build samples, and keeps the values so that the build
 * need not evaluate them again. sampleTypedCurve fills the samples or reports the first bad point;
 * customFunctions hands the installed samples and expressions to a curve definition. A table gives
 * the formula families as text.
 */
#include "curve/custom_family.h"

#include <cmath>
#include <cstddef>

#include "curve/curve_params.h"
#include "curve/magnus_step.h"

namespace vx {

namespace {

struct FamilyExpressions {
    const char* kappa;
    const char* tau;
};

// In the order of the families; each product in the order the family's
// function forms it, so the doubles come out the same.
constexpr FamilyExpressions kExpressions[] = {
    {"1", "sin(s)"},                 // Pseudobaseball
    {"1", "1"},                      // Helix
    {"s", "5/(1+s)"},                // Vortex
    {"sin(s)*10", "3"},              // Phone-cord
    {"cos(s)*0.6", "sin(s)*0.6"},    // Ruffle
};
constexpr int kExpressionCount = sizeof(kExpressions) / sizeof(kExpressions[0]);

const FamilyExpressions& expressionsOf(int16 family) {
    const auto index = static_cast<uint16>(family);
    return index < kExpressionCount ? kExpressions[index] : kExpressions[Helix];
}

}  // namespace

bool sampleTypedCurve(const CompiledFunction& kappa, const CompiledFunction& tau, int16 numSteps, double stepSize,
                      NonFiniteSample& where, CurveSamples* samples, Integrator integrator,
                      const std::atomic<bool>* abandon) {
    const double h = stepSize;
    const bool gauss = integrator == Integrator::Accurate;
    // 125 steps give 125 points in Classic and 2 × 124 = 248 in Accurate; zero is kept apart
    // because steps - 1 would wrap round.
    const std::size_t steps = numSteps > 0 ? static_cast<std::size_t>(numSteps) : 0;
    // Classic: one point per step, at its end; Accurate: two inside each
    // step between two samples.
    const std::size_t count = gauss ? (steps > 0 ? 2 * (steps - 1) : 0) : steps;
    if (samples != nullptr) {
        samples->s.resize(count);
        samples->kappa.resize(count);
        // The build takes a filled secondKappa as a second κ of each step's own, so it must be
        // empty here.
        samples->secondKappa.clear();
        samples->tau.resize(count);
    }
    double s = 0.0;
    double stepStart = 0.0;
    constexpr std::size_t abandonCheckEvery = 64;
    for (std::size_t i = 0; i < count; ++i) {
        if (abandon != nullptr && i % abandonCheckEvery == 0 && abandon->load(std::memory_order_relaxed)) {
            if (samples != nullptr) samples->s.clear();
            where = NonFiniteSample{};
            where.abandoned = true;
            return false;
        }
        if (!gauss) {
            // Added up as the build does it, since a sample is used only if its s matches bit for
            // bit; i * h could differ in the last place.
            s = s + h;
        } else {
            const GaussPoints g = gaussPoints(stepStart, h);
            s = i % 2 == 0 ? g.first : g.second;
            if (i % 2 == 1) stepStart = stepStart + h;
        }
        const double k = kappa.evaluate(s);
        const double t = std::isfinite(k) ? tau.evaluate(s) : 0.0;
        if (std::isfinite(k) && std::isfinite(t)) {
            if (samples != nullptr) {
                samples->s[i] = s;
                samples->kappa[i] = k;
                samples->tau[i] = t;
            }
            continue;
        }
        // i = 5 is the sixth step in Classic, but the second point of the third step in Accurate
        // (5 / 2 + 1 = 3).
        if (samples != nullptr) samples->s.clear();
        where = NonFiniteSample{};
        where.inKappa = !std::isfinite(k);
        where.value = std::isfinite(k) ? t : k;
        where.s = s;
        where.step = static_cast<int>(gauss ? i / 2 : i) + 1;
        return false;
    }
    return true;
}

// The expressions are lent by address, so the state must outlive the definition and stay in place;
// the samples are shared.
CurveFunctions customFunctions(const CustomFamilyState& state) {
    CurveFunctions f;
    f.samples = state.samples;
    f.kappaExpression = &state.kappa;
    f.tauExpression = &state.tau;
    return f;
}

std::string familyKappaExpression(int16 family) { return expressionsOf(family).kappa; }
std::string familyTauExpression(int16 family) { return expressionsOf(family).tau; }

}  // namespace vx
