#include "app/custom_curve.h"

#include <cmath>
#include <cstdio>

#include "app/app_state.h"
#include "app/shell_actions.h"
#include "curve/custom_family.h"
#include "resources/command_ids.h"

namespace vx {

namespace {

void refuseExpression(CurveFunction function, const ExpressionError& error, CustomCurveRefusal& refusal) {
    refusal = CustomCurveRefusal{};
    refusal.kind = CustomCurveRefusal::Kind::Expression;
    refusal.function = function;
    refusal.expression = error;
}

// The function of that text: the family's own when the text is unchanged
// (no second compilation), else `fresh`, compiled here.
const CompiledFunction* functionFor(const std::string& text, const CompiledFunction& installed,
                                    CompiledFunction& fresh, CurveFunction which,
                                    CustomCurveRefusal& refusal) {
    if (!installed.empty() && installed.text() == text) return &installed;
    ExpressionError error;
    if (!fresh.compile(text, error)) {
        refuseExpression(which, error, refusal);
        return nullptr;
    }
    return &fresh;
}

}  // namespace

bool findNonFiniteSample(const CompiledFunction& kappa, const CompiledFunction& tau, int16 numSteps,
                         double stepSize, CustomCurveRefusal& refusal, CurveSamples* samples,
                         const std::atomic<bool>* abandon) {
    const double h = stepSize;
    const std::size_t count = numSteps > 0 ? static_cast<std::size_t>(numSteps) : 0;
    if (samples != nullptr) {
        samples->s.resize(count);
        samples->kappa.resize(count);
        samples->tau.resize(count);
    }
    double s = 0.0;
    constexpr std::size_t abandonCheckEvery = 64;
    for (std::size_t i = 0; i < count; ++i) {
        if (abandon != nullptr && i % abandonCheckEvery == 0 && abandon->load(std::memory_order_relaxed)) {
            if (samples != nullptr) samples->s.clear();
            refusal = CustomCurveRefusal{};
            refusal.kind = CustomCurveRefusal::Kind::Abandoned;
            return true;
        }
        s = s + h;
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
        if (samples != nullptr) samples->s.clear();
        refusal = CustomCurveRefusal{};
        refusal.kind = CustomCurveRefusal::Kind::NotFinite;
        refusal.function = std::isfinite(k) ? CurveFunction::Tau : CurveFunction::Kappa;
        refusal.value = std::isfinite(k) ? t : k;
        refusal.s = s;
        refusal.step = static_cast<int>(i) + 1;
        return true;
    }
    return false;
}

void chooseCustomFamily(WindowHandle window) {
    selectCustomFamily();
    setCheckMark(window, appState.checkedFamilyItem, false);
    appState.checkedFamilyItem = cmd::customCurve;
    setCheckMark(window, appState.checkedFamilyItem, true);
}

bool applyCustomCurve(WindowHandle window, const CustomCurve& curve, CustomCurveRefusal& refusal) {
    return applyCustomCurve(window, curve, curveParams.numSteps, curveParams.stepSize, refusal);
}

bool applyCustomCurve(WindowHandle window, const CustomCurve& curve, int16 numSteps, double stepSize,
                      CustomCurveRefusal& refusal) {
    CustomFamilyState& state = customFamilyState;
    CompiledFunction freshKappa;
    CompiledFunction freshTau;
    freshKappa.setParameters(curve.parameters);
    freshTau.setParameters(curve.parameters);
    const CompiledFunction* kappa = functionFor(curve.kappa, state.kappa, freshKappa, CurveFunction::Kappa, refusal);
    if (kappa == nullptr) return false;
    const CompiledFunction* tau = functionFor(curve.tau, state.tau, freshTau, CurveFunction::Tau, refusal);
    if (tau == nullptr) return false;

    const ExpressionParameters before = state.parameters;
    state.kappa.setParameters(curve.parameters);
    state.tau.setParameters(curve.parameters);
    if (findNonFiniteSample(*kappa, *tau, numSteps, stepSize, refusal, &state.spareSamples)) {
        state.kappa.setParameters(before);
        state.tau.setParameters(before);
        return false;
    }
    installCustomFunctions(kappa == &freshKappa ? std::move(freshKappa) : std::move(state.kappa),
                           tau == &freshTau ? std::move(freshTau) : std::move(state.tau), curve.parameters);
    adoptCheckedSamples();
    chooseCustomFamily(window);
    return true;
}

void checkCustomCurveAway(CheckedCustomCurve& job, const std::atomic<bool>* abandon) {
    job.ok = false;
    job.refusal = CustomCurveRefusal{};
    job.kappa.setParameters(job.curve.parameters);
    job.tau.setParameters(job.curve.parameters);
    ExpressionError error;
    if (!job.kappa.compile(job.curve.kappa, error)) {
        refuseExpression(CurveFunction::Kappa, error, job.refusal);
        return;
    }
    if (!job.tau.compile(job.curve.tau, error)) {
        refuseExpression(CurveFunction::Tau, error, job.refusal);
        return;
    }
    job.ok = !findNonFiniteSample(job.kappa, job.tau, job.numSteps, job.stepSize, job.refusal, &job.samples, abandon);
}

bool installCheckedCustomCurve(WindowHandle window, CheckedCustomCurve& checked) {
    if (!checked.ok || checked.numSteps != curveParams.numSteps || checked.stepSize != curveParams.stepSize) {
        return false;
    }
    CustomFamilyState& state = customFamilyState;
    installCustomFunctions(std::move(checked.kappa), std::move(checked.tau), checked.curve.parameters);
    std::swap(state.spareSamples, checked.samples);
    adoptCheckedSamples();
    chooseCustomFamily(window);
    return true;
}

CustomCurve currentCustomCurve() {
    CustomCurve curve;
    curve.kappa = familyKappaExpression(curveParams.family);
    curve.tau = familyTauExpression(curveParams.family);
    curve.parameters = customFamilyState.parameters;
    return curve;
}

CustomCurveSnapshot takeCustomCurveSnapshot() {
    CustomCurveSnapshot snapshot;
    snapshot.params = curveParams;
    snapshot.checkedFamilyItem = appState.checkedFamilyItem;
    snapshot.kappa = customFamilyState.kappa.text();
    snapshot.tau = customFamilyState.tau.text();
    snapshot.parameters = customFamilyState.parameters;
    return snapshot;
}

void restoreCustomCurveSnapshot(WindowHandle window, const CustomCurveSnapshot& snapshot) {
    // The texts compiled before, so they compile again to the same functions.
    CompiledFunction kappa;
    CompiledFunction tau;
    ExpressionError ignored;
    kappa.setParameters(snapshot.parameters);
    tau.setParameters(snapshot.parameters);
    if (!snapshot.kappa.empty()) kappa.compile(snapshot.kappa, ignored);
    if (!snapshot.tau.empty()) tau.compile(snapshot.tau, ignored);
    installCustomFunctions(std::move(kappa), std::move(tau), snapshot.parameters);

    curveParams = snapshot.params;
    setCheckMark(window, appState.checkedFamilyItem, false);
    appState.checkedFamilyItem = snapshot.checkedFamilyItem;
    setCheckMark(window, appState.checkedFamilyItem, true);
    appState.rebuildFlag = 1;
}

std::string describeRefusal(const CustomCurveRefusal& refusal) {
    char line[512];
    switch (refusal.kind) {
        case CustomCurveRefusal::Kind::None:
        case CustomCurveRefusal::Kind::Abandoned: return {};
        case CustomCurveRefusal::Kind::Expression:
            std::snprintf(line, sizeof line, "%.440s at position %d", refusal.expression.reason.c_str(),
                          refusal.expression.position);
            return line;
        case CustomCurveRefusal::Kind::NotFinite:
            // NaN's sign means nothing to the reader.
            std::snprintf(line, sizeof line, "not a finite number (%s) at s = %.17g (step %d)",
                          std::isnan(refusal.value) ? "nan" : refusal.value > 0.0 ? "inf" : "-inf", refusal.s,
                          refusal.step);
            return line;
    }
    return {};
}

}  // namespace vx
