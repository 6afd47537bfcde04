/*
 * Carries the integrator and ribbon frame commands from the menu into curveParams.frame. Each
 * command edits a copy of the current choices and passes it to applyFrameChoices, which rechecks a
 * typed curve, stores the copy, updates the check marks and asks for a rebuild. Only after that
 * recheck passes does anything shared change, apart from the spare samples.
 */
#include "app/frame_commands.h"

#include "app/app_state.h"
#include "app/custom_curve.h"
#include "app/shell_actions.h"
#include "curve/curve_params.h"
#include "app/curve_state.h"
#include "resources/captions.h"
#include "resources/command_ids.h"

namespace vx {

namespace {

const char* integratorName(Integrator integrator) {
    return integrator == Integrator::Accurate ? "Accurate" : "Classic";
}

// The typed curve's values at the points `integrator` samples become the
// ones the build reads; false, with the reason, when one is not finite.
bool recheckTypedCurve(Integrator integrator, std::string& reason) {
    // Only typed functions have checked samples to renew; for another family, or with either
    // function uncompiled, there is nothing to refuse.
    if (curveParams.family != Custom || customFamilyState.kappa.empty() || customFamilyState.tau.empty()) return true;
    CustomCurveRefusal refusal;
    // The integrator asked for is passed, not the one in curveParams, since the two sample at
    // different points: with 125 steps, Classic takes 125 values of s and Accurate two in each of
    // 124 steps, 248 in all.
    if (findNonFiniteSample(customFamilyState.kappa, customFamilyState.tau, curveParams.numSteps,
                            curveParams.stepSize, refusal, &spareCustomSamples(), integrator)) {
        reason = std::string(refusal.function == CurveFunction::Kappa ? "κ(s)" : "τ(s)") + " is " +
                 describeRefusal(refusal) + " with the " + integratorName(integrator) + " integrator";
        return false;
    }
    adoptCheckedSamples();
    return true;
}

void chooseIntegrator(WindowHandle window, Integrator integrator) {
    FrameChoices choices = curveParams.frame;
    choices.integrator = integrator;
    std::string reason;
    if (!applyFrameChoices(window, choices, reason)) {
        // A refusal leaves curveParams.frame untouched, so this still names the integrator in use,
        // while `reason` names the one that was turned down.
        const std::string text = "The integrator stays " + std::string(integratorName(curveParams.frame.integrator)) +
                                 ": " + reason + ".";
        messageBox(window, text.c_str(), programCaption, mbOk | mbIconExclamation);
    }
}

}  // namespace

bool applyFrameChoices(WindowHandle window, const FrameChoices& choices, std::string& reason) {
    // Must come before the assignment: the samples adopted here and the integrator stored next
    // have to agree when the build reads them.
    if (!recheckTypedCurve(choices.integrator, reason)) return false;
    curveParams.frame = choices;
    showFrameChoices(window);
    appState.rebuildFlag = 1;
    return true;
}

void showFrameChoices(WindowHandle window) {
    const FrameChoices& c = curveParams.frame;
    setCheckMark(window, cmd::integratorClassic, c.integrator == Integrator::Classic);
    setCheckMark(window, cmd::integratorAccurate, c.integrator == Integrator::Accurate);
    setCheckMark(window, cmd::frenetFrame, c.ribbonFrame == RibbonFrame::Frenet);
    setCheckMark(window, cmd::rotationMinimisingFrame, c.ribbonFrame == RibbonFrame::RotationMinimising);
    setCheckMark(window, cmd::closeSeam, c.closeSeam);
    setCheckMark(window, cmd::markInflections, c.markInflections);
}

bool onFrameCommand(WindowHandle window, uint16 commandId) {
    FrameChoices choices = curveParams.frame;
    switch (commandId) {
        case cmd::integratorClassic: chooseIntegrator(window, Integrator::Classic); return true;
        case cmd::integratorAccurate: chooseIntegrator(window, Integrator::Accurate); return true;
        case cmd::frenetFrame: choices.ribbonFrame = RibbonFrame::Frenet; break;
        case cmd::rotationMinimisingFrame: choices.ribbonFrame = RibbonFrame::RotationMinimising; break;
        case cmd::closeSeam: choices.closeSeam = !choices.closeSeam; break;
        case cmd::markInflections: choices.markInflections = !choices.markInflections; break;
        // False tells the caller that the command is not one of these and that nothing was
        // changed.
        default: return false;
    }
    std::string ignored;  // the frame does not change where the curve is sampled
    applyFrameChoices(window, choices, ignored);
    return true;
}

}  // namespace vx
