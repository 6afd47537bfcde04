#include "curve/custom_family.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "app/app_state.h"
#include "curve/curve_params.h"

namespace vx {

CustomFamilyState customFamilyState;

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

// The remembered κ and the checked samples belong to the functions and
// parameters they were computed with.
void forgetKappa() {
    CustomFamilyState& state = customFamilyState;
    state.kappaKnown = false;
    state.samples.s.clear();
    state.nextSample = 0;
}

bool sameBits(double x, double y) {
    // memcpy rather than std::bit_cast, which the browser's library lacks.
    std::uint64_t bx = 0;
    std::uint64_t by = 0;
    std::memcpy(&bx, &x, sizeof bx);
    std::memcpy(&by, &y, sizeof by);
    return bx == by;
}

}  // namespace

void selectCustomFamily() {
    appState.rebuildFlag = 1;
    curveParams.family = Custom;
    curveParams.kappaFn = customKappa;
    curveParams.tauFn = customTau;
}

void installCustomFunctions(CompiledFunction kappa, CompiledFunction tau,
                            const ExpressionParameters& parameters) {
    CustomFamilyState& state = customFamilyState;
    state.kappa = std::move(kappa);
    state.tau = std::move(tau);
    state.parameters = parameters;
    forgetKappa();
}

void setCustomParameters(const ExpressionParameters& parameters) {
    CustomFamilyState& state = customFamilyState;
    state.parameters = parameters;
    state.kappa.setParameters(parameters);
    state.tau.setParameters(parameters);
    forgetKappa();
}

void adoptCheckedSamples() {
    CustomFamilyState& state = customFamilyState;
    std::swap(state.samples, state.spareSamples);
    state.nextSample = 0;
}

// A build starts at the first sample; each τ moves on to the next (the
// builder asks κ, κ, τ at each s). An s that is not the expected sample's is
// evaluated, as without samples.
double customKappa(double s) {
    CustomFamilyState& state = customFamilyState;
    const std::vector<double>& at = state.samples.s;
    if (!at.empty() && sameBits(s, at[0])) state.nextSample = 0;
    if (state.nextSample < at.size() && sameBits(s, at[state.nextSample])) {
        return state.samples.kappa[state.nextSample] * curveParams.kappaMultiplier;
    }
    if (!state.kappaKnown || !sameBits(s, state.kappaAt)) {
        state.kappaKnown = true;
        state.kappaAt = s;
        state.kappaValue = state.kappa.evaluate(s);
    }
    return state.kappaValue * curveParams.kappaMultiplier;
}

double customTau(double s) {
    CustomFamilyState& state = customFamilyState;
    const std::vector<double>& at = state.samples.s;
    if (state.nextSample < at.size() && sameBits(s, at[state.nextSample])) {
        return state.samples.tau[state.nextSample++] * curveParams.tauMultiplier;
    }
    return state.tau.evaluate(s) * curveParams.tauMultiplier;
}

std::string familyKappaExpression(int16 family) {
    if (family == Custom && !customFamilyState.kappa.empty()) return customFamilyState.kappa.text();
    return expressionsOf(family).kappa;
}

std::string familyTauExpression(int16 family) {
    if (family == Custom && !customFamilyState.tau.empty()) return customFamilyState.tau.text();
    return expressionsOf(family).tau;
}

}  // namespace vx
