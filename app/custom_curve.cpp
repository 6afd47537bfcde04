/*
 * Takes typed κ(s) and τ(s) from text to the installed Custom family by two routes, both of which
 * compile and sample the functions before installing them. applyCustomCurve does it all on the
 * shared state and reuses an installed function whose text is unchanged. checkCustomCurveAway
 * works only on its job, so another thread can run it, and installCheckedCustomCurve takes the
 * result over if the numbers that fix the samples still match. Both routes end in
 * chooseCustomFamily, and a snapshot taken beforehand can put the earlier curve back.
 */
#include "app/custom_curve.h"

#include <cmath>
#include <cstdio>

#include "app/app_state.h"
#include "app/curve_history.h"
#include "app/shell_actions.h"
#include "app/shell_build.h"
#include "curve/ribbon_builder.h"
#include "viewer/viewer.h"
#include "curve/custom_family.h"
#include "platform/c_numbers.h"
#include "app/curve_state.h"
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
    // An uncompiled function is passed over even if its text matches, so it is never handed out as
    // a result. The pointer returned may aim into customFamilyState, which is why the caller gives
    // the installed functions the new parameters too.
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
                         Integrator integrator, const std::atomic<bool>* abandon) {
    NonFiniteSample where;
    // sampleTypedCurve answers true for a complete, finite run, so the sense turns round here:
    // true from this method means the curve cannot be used, for a bad sample or an abandoned
    // check. On false, `refusal` is left as it was.
    if (sampleTypedCurve(kappa, tau, numSteps, stepSize, where, samples, integrator, abandon)) return false;
    refusal = CustomCurveRefusal{};
    if (where.abandoned) {
        refusal.kind = CustomCurveRefusal::Kind::Abandoned;
        return true;
    }
    refusal.kind = CustomCurveRefusal::Kind::NotFinite;
    refusal.function = where.inKappa ? CurveFunction::Kappa : CurveFunction::Tau;
    refusal.value = where.value;
    refusal.s = where.s;
    refusal.step = where.step;
    return true;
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
    // Either pointer may be to an installed function, so both get the new parameters for the
    // check, and `before` puts them back on a refusal. Changing a from 1 to 2 under the same texts
    // compiles nothing, yet every sample is taken again with 2.
    state.kappa.setParameters(curve.parameters);
    state.tau.setParameters(curve.parameters);
    if (findNonFiniteSample(*kappa, *tau, numSteps, stepSize, refusal, &spareCustomSamples(),
                            curveParams.frame.integrator)) {
        state.kappa.setParameters(before);
        state.tau.setParameters(before);
        return false;
    }
    // The pointers tell which object was checked, a fresh one or the installed one. The by-value
    // arguments are filled before the call's body runs, so a function can be moved out of the
    // state and installed into it again.
    installCustomFunctions(kappa == &freshKappa ? std::move(freshKappa) : std::move(state.kappa),
                           tau == &freshTau ? std::move(freshTau) : std::move(state.tau), curve.parameters);
    adoptCheckedSamples();
    chooseCustomFamily(window);
    return true;
}

void checkCustomCurveAway(CheckedCustomCurve& job, const std::atomic<bool>* abandon) {
    job.ok = false;
    job.built = false;
    job.refusal = CustomCurveRefusal{};
    // Both texts are compiled anew: looking in customFamilyState for a function to reuse would
    // read what the window's thread may be changing.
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
    const CurveParams& n = job.numbers;
    job.ok = !findNonFiniteSample(job.kappa, job.tau, n.numSteps, n.stepSize, job.refusal, job.samples.get(),
                                  n.frame.integrator, abandon);
    // The flag is read again so that an abandoned job skips the build. Given up at this point, a
    // curve keeps ok true with built false, and can still be installed and built later.
    if (!job.ok || (abandon != nullptr && abandon->load(std::memory_order_relaxed))) return;
    // The build reads the samples just checked, as the window's would.
    CurveFunctions functions;
    functions.samples = job.samples;
    functions.kappaExpression = &job.kappa;
    functions.tauExpression = &job.tau;
    job.built = buildRibbon(curveDefinitionOf(n, std::move(functions)), job.ribbon) == BuildOutcome::Built;
}

bool installCheckedCustomCurve(WindowHandle window, CheckedCustomCurve& checked, CameraAfterBuild placement) {
    const CurveParams& n = checked.numbers;
    // Exact equality is needed, as these three numbers fix where the samples lie: values taken
    // with Step Size 0.1 belong to other points once it is 0.2. Nothing has been moved out of
    // `checked` at this return.
    if (!checked.ok || n.numSteps != curveParams.numSteps || n.stepSize != curveParams.stepSize ||
        n.frame.integrator != curveParams.frame.integrator) {
        return false;
    }
    // Read before chooseCustomFamily, which raises the rebuild flag itself and would make every
    // install look as if another build were waiting.
    const bool buildWaiting = appState.rebuildFlag != 0;
    installCustomFunctions(std::move(checked.kappa), std::move(checked.tau), checked.curve.parameters);
    customFamilyState.samples = std::move(checked.samples);
    chooseCustomFamily(window);
    const FrameChoices& f = curveParams.frame;
    // These numbers shape the ribbon but are no input to the sample check, so a difference costs
    // only the ready ribbon: the curve stays installed, and the flag still raised leads to an
    // ordinary build.
    const bool sameNumbers = n.width == curveParams.width && n.kappaMultiplier == curveParams.kappaMultiplier &&
                             n.tauMultiplier == curveParams.tauMultiplier && n.frame.ribbonFrame == f.ribbonFrame &&
                             n.frame.closeSeam == f.closeSeam && n.frame.markInflections == f.markInflections;
    if (buildWaiting || !checked.built || !sameNumbers) {
        askCameraAfterBuild(placement);
        return true;
    }
    // Built already: the window's thread only takes the ribbon over.
    const Viewer before = theViewer;
    shellRibbon = std::move(checked.ribbon);
    aimViewerAtShellRibbon();
    askCameraAfterBuild(placement);
    placeCameraAfterBuild(before);
    noteCurveBuilt();
    appState.rebuildFlag = 0;
    appState.redrawFlag = 1;
    return true;
}

CustomCurve currentCustomCurve() {
    CustomCurve curve;
    curve.kappa = currentKappaExpression();
    curve.tau = currentTauExpression();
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
    reinstallCustomTexts(snapshot.kappa, snapshot.tau, snapshot.parameters);

    // Assigned after the reinstall, so the snapshot has the last word on every curve parameter,
    // the family among them.
    curveParams = snapshot.params;
    setCheckMark(window, appState.checkedFamilyItem, false);
    appState.checkedFamilyItem = snapshot.checkedFamilyItem;
    setCheckMark(window, appState.checkedFamilyItem, true);
    appState.rebuildFlag = 1;
}

std::string describeRefusal(const CustomCurveRefusal& refusal) {
    const CNumberFormat cNumbers;
    char line[512];
    switch (refusal.kind) {
        case CustomCurveRefusal::Kind::None:
        case CustomCurveRefusal::Kind::Abandoned: return {};
        case CustomCurveRefusal::Kind::Expression:
            // The cap keeps the position from being cut off: 440 bytes of reason, 13 of fixed
            // text, at most 11 for a 32-bit int and the final zero make 465, within the 512 of
            // `line`.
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
