/*
 * Holds the global state of the current curve and turns it into the CurveDefinition a build works
 * from. The select functions put a family's functions and numbers into curveParams and raise the
 * rebuild flag, while the Custom family's compiled functions and samples live in
 * customFamilyState. currentCurveDefinition then picks the source of the curve by the function
 * pointer in curveParams. Sample storage is shared with the definitions handed out, so it is
 * replaced rather than overwritten while one still holds it.
 */
#include "app/curve_state.h"

#include <memory>
#include <utility>

#include "app/app_state.h"
#include "curve/random_source.h"

namespace vx {

CurveParams curveParams;
RandomFamilyState randomFamilyState;
CustomFamilyState customFamilyState;
Ribbon shellRibbon;

namespace {

// Where the Random family's walk is drawn, build after build.
std::shared_ptr<CurveSamples> randomWalk;

// Storage to write samples into: `kept` itself unless a definition handed
// out still reads it.
CurveSamples& writable(std::shared_ptr<CurveSamples>& kept) {
    // A count of 1 means only this file's pointer is left and the storage is reused; at 2 a
    // definition holds it too, so new storage is made and the old points stay as they were.
    if (kept == nullptr || kept.use_count() > 1) kept = std::make_shared<CurveSamples>();
    return *kept;
}

// The checked samples belong to the functions and parameters they were
// computed with.
void forgetSamples() {
    writable(customFamilyState.samples).s.clear();
}

}  // namespace

void restoreCurveStartValues() {
    shellRibbon.release();
    curveParams = CurveParams{};
    randomFamilyState = RandomFamilyState{};
    customFamilyState = CustomFamilyState{};
    randomWalk.reset();
    randomState = 1946;
    randomCounter = 0;
}

void selectFamily(int16 family) {
    appState.rebuildFlag = 1;
    curveParams.family = family;
    const FamilyPreset* preset = familyPreset(family);
    // A family without a preset keeps the functions and numbers already in place; only the family
    // number has changed.
    if (preset == nullptr) return;

    curveParams.kappaFn = preset->kappaFn;
    curveParams.tauFn = preset->tauFn;
    if (family == Random) randomFamilyState.seedPending = true;
    curveParams.numSteps = preset->numSteps;
    curveParams.width = preset->width;
    curveParams.stepSize = preset->stepSize;
}

void resetMultipliers() {
    curveParams.kappaMultiplier = 1.0;
    curveParams.tauMultiplier = 1.0;
    appState.rebuildFlag = 1;
}

void selectCustomFamily() {
    appState.rebuildFlag = 1;
    curveParams.family = Custom;
    curveParams.kappaFn = customKappa;
    curveParams.tauFn = customTau;
}

// The parameters are only recorded here, not passed to the functions, so the caller must have set
// them on both already, as reinstallCustomTexts does.
void installCustomFunctions(CompiledFunction kappa, CompiledFunction tau, const ExpressionParameters& parameters) {
    CustomFamilyState& state = customFamilyState;
    state.kappa = std::move(kappa);
    state.tau = std::move(tau);
    state.parameters = parameters;
    forgetSamples();
}

void reinstallCustomTexts(const std::string& kappaText, const std::string& tauText,
                          const ExpressionParameters& parameters) {
    CompiledFunction kappa;
    CompiledFunction tau;
    ExpressionError ignored;
    kappa.setParameters(parameters);
    tau.setParameters(parameters);
    // An empty text leaves the function as constructed, and a compile error is not reported to the
    // caller.
    if (!kappaText.empty()) kappa.compile(kappaText, ignored);
    if (!tauText.empty()) tau.compile(tauText, ignored);
    installCustomFunctions(std::move(kappa), std::move(tau), parameters);
}

// Keeps the compiled functions and changes only their parameters. It does not raise the rebuild
// flag; that is left to the caller.
void setCustomParameters(const ExpressionParameters& parameters) {
    CustomFamilyState& state = customFamilyState;
    state.parameters = parameters;
    state.kappa.setParameters(parameters);
    state.tau.setParameters(parameters);
    forgetSamples();
}

CurveSamples& spareCustomSamples() { return writable(customFamilyState.spareSamples); }

// Swapping makes the points written through spareCustomSamples current and keeps the old storage
// for the next check. It has to follow installCustomFunctions or setCustomParameters, since both
// clear the current samples.
void adoptCheckedSamples() {
    CustomFamilyState& state = customFamilyState;
    std::swap(state.samples, state.spareSamples);
}

// The multiplier is applied at each evaluation, so an expression value of 0.5 with a multiplier of
// 2 gives 1 without compiling again.
double customKappa(double s) { return customFamilyState.kappa.evaluate(s) * curveParams.kappaMultiplier; }
double customTau(double s) { return customFamilyState.tau.evaluate(s) * curveParams.tauMultiplier; }

std::string currentKappaExpression() {
    if (curveParams.family == Custom && !customFamilyState.kappa.empty()) return customFamilyState.kappa.text();
    return familyKappaExpression(curveParams.family);
}

std::string currentTauExpression() {
    if (curveParams.family == Custom && !customFamilyState.tau.empty()) return customFamilyState.tau.text();
    return familyTauExpression(curveParams.family);
}

CurveDefinition currentCurveDefinition() {
    CurveFunctions functions;
    if (curveParams.kappaFn == customKappa) {
        functions = customFunctions(customFamilyState);
    } else if (curveParams.kappaFn == randomKappa) {
        CurveSamples& walk = writable(randomWalk);
        drawRandomWalk(randomFamilyState, curveParams.numSteps, curveParams.stepSize, walk);
        // Sharing the pointer raises its use count, so a later build cannot redraw the walk under
        // a definition still in use.
        functions.samples = randomWalk;
    } else {
        functions.kappaFormula = curveParams.kappaFn;
        functions.tauFormula = curveParams.tauFn;
    }
    return curveDefinitionOf(curveParams, std::move(functions));
}

}  // namespace vx
