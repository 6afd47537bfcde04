#include "curve/custom_family.h"

#include <bit>
#include <cstdint>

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

void forgetKappa() { customFamilyState.kappaKnown = false; }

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

double customKappa(double s) {
    CustomFamilyState& state = customFamilyState;
    if (!state.kappaKnown || std::bit_cast<std::uint64_t>(s) != std::bit_cast<std::uint64_t>(state.kappaAt)) {
        state.kappaKnown = true;
        state.kappaAt = s;
        state.kappaValue = state.kappa.evaluate(s);
    }
    return state.kappaValue * curveParams.kappaMultiplier;
}

double customTau(double s) { return customFamilyState.tau.evaluate(s) * curveParams.tauMultiplier; }

std::string familyKappaExpression(int16 family) {
    if (family == Custom && !customFamilyState.kappa.empty()) return customFamilyState.kappa.text();
    return expressionsOf(family).kappa;
}

std::string familyTauExpression(int16 family) {
    if (family == Custom && !customFamilyState.tau.empty()) return customFamilyState.tau.text();
    return expressionsOf(family).tau;
}

}  // namespace vx
