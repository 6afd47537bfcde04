/*
 * Carries the parsed command-line options into the program's curve state through the app's own
 * apply actions. Each step copies the current state, overlays the options that were given and
 * hands the whole to an action that may refuse it. The first refusal ends the run of steps with a
 * one-line message, and nothing here undoes the steps before it. The closing search is a separate
 * entry point, because it has to start from the curve as the inputs left it.
 */
#include "tools/curve_options.h"

#include <cstdio>

#include "app/curve_closing.h"
#include "app/custom_curve.h"
#include "app/exact_values.h"
#include "app/curve_state.h"
#include "app/frame_commands.h"

namespace vx {

namespace {

// Starts from the Custom family's stored parameters, so with --param b=2 alone a and c keep their
// values.
ExpressionParameters parametersOf(const RenderOptions& options) {
    ExpressionParameters parameters = customFamilyState.parameters;
    if (options.parameters[0]) parameters.a = *options.parameters[0];
    if (options.parameters[1]) parameters.b = *options.parameters[1];
    if (options.parameters[2]) parameters.c = *options.parameters[2];
    return parameters;
}

// "bad --kappa 'sin(s': ..." when the refused function was typed on the
// command line, else the function as the current family has it.
std::string refusalMessage(const RenderOptions& options, const CustomCurve& curve, const CustomCurveRefusal& refusal) {
    // The refused function need not be one the user typed: new sample positions from --steps or
    // --step-size can make the function already in place fail. The message then starts "tau(s) ="
    // instead of "bad --tau".
    const bool kappa = refusal.function == CurveFunction::Kappa;
    const bool given = kappa ? options.kappa.has_value() : options.tau.has_value();
    const std::string& text = kappa ? curve.kappa : curve.tau;
    const std::string name = given ? std::string(kappa ? "bad --kappa" : "bad --tau")
                                   : std::string(kappa ? "kappa(s) =" : "tau(s) =");
    return name + " '" + text + "': " + describeRefusal(refusal);
}

bool anyOutputToStandardOutput(const RenderOptions& options) {
    return options.pngFile == "-" || options.csvFile == "-" || options.objFile == "-" || options.params;
}

// --close: the value found is printed, then applied.
bool closeCurve(WindowHandle window, const RenderOptions& options, std::string& message) {
    // Reads the optional without a test; applyCloseOption calls this function only when --close
    // was given.
    const ClosingParameter parameter = *options.close;
    const std::string name = closingParameterName(parameter);
    if (!closingParameterApplies(parameter)) {
        message = "--close " + name + " needs a typed curve (--kappa, --tau, or a curve file of one)";
        return false;
    }
    const ClosingValue found = findClosingValue(parameter);
    if (!found.found) {
        message = "--close " + name + ": no value near the current one closes the curve better";
        return false;
    }
    // Built before the value is applied, because the refusal message below quotes the same text.
    const std::string line = closingValueText(parameter, found.value);
    std::fprintf(anyOutputToStandardOutput(options) ? stderr : stdout, "%s\n", line.c_str());
    CustomCurveRefusal refusal;
    if (!applyClosingValue(window, parameter, found.value, refusal)) {
        message = "--close " + name + ": " + line + " is refused: " + describeRefusal(refusal);
        return false;
    }
    return true;
}

}  // namespace

bool applyCloseOption(WindowHandle window, const RenderOptions& options, std::string& message) {
    // Without --close the left side is true, so closeCurve is not entered and the message stays as
    // it was.
    return !options.close || closeCurve(window, options, message);
}

bool applyCurveOptions(WindowHandle window, const RenderOptions& options, std::string& message) {
    CustomCurveRefusal refusal;
    if (options.integrator || options.ribbonFrame) {
        // Both choices go in one call, and the one not given keeps its current setting.
        FrameChoices choices = curveParams.frame;
        if (options.integrator) choices.integrator = *options.integrator;
        if (options.ribbonFrame) choices.ribbonFrame = *options.ribbonFrame;
        std::string reason;
        if (!applyFrameChoices(window, choices, reason)) {
            message = "--integrator: " + reason;
            return false;
        }
    }
    // The values the curve will be drawn with: the typed functions are
    // checked at these samples, not at those of the values before them.
    ExactValues values = currentExactValues();
    // These lines change a local copy. The typed functions below are checked against its step
    // count and step size, and the copy itself is applied last.
    if (options.steps) values.numSteps = *options.steps;
    if (options.width) values.width = *options.width;
    if (options.stepSize) values.stepSize = *options.stepSize;
    if (options.kappaMultiplier) values.kappaMultiplier = *options.kappaMultiplier;
    if (options.tauMultiplier) values.tauMultiplier = *options.tauMultiplier;

    if (options.kappa || options.tau) {
        // Starting from the current functions lets --kappa alone keep the present tau, and the
        // reverse.
        CustomCurve curve = currentCustomCurve();
        if (options.kappa) curve.kappa = *options.kappa;
        if (options.tau) curve.tau = *options.tau;
        curve.parameters = parametersOf(options);
        if (!applyCustomCurve(window, curve, values.numSteps, values.stepSize, refusal)) {
            message = refusalMessage(options, curve, refusal);
            return false;
        }
    } else if (options.parameters[0] || options.parameters[1] || options.parameters[2]) {
        // Kept for the Custom family, which is not the current one.
        setCustomParameters(parametersOf(options));
    }

    // With none of the five values given, the unchanged copy is not applied again.
    if (!(options.steps || options.width || options.stepSize || options.kappaMultiplier || options.tauMultiplier)) {
        return true;
    }
    if (!applyExactValues(values, refusal)) {
        // Here the functions quoted are those now in place, whether typed in this run or not.
        message = refusalMessage(options, currentCustomCurve(), refusal);
        return false;
    }
    return true;
}

}  // namespace vx
