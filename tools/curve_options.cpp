#include "tools/curve_options.h"

#include "app/custom_curve.h"
#include "app/exact_values.h"
#include "app/curve_state.h"

namespace vx {

namespace {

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
    const bool kappa = refusal.function == CurveFunction::Kappa;
    const bool given = kappa ? options.kappa.has_value() : options.tau.has_value();
    const std::string& text = kappa ? curve.kappa : curve.tau;
    const std::string name = given ? std::string(kappa ? "bad --kappa" : "bad --tau")
                                   : std::string(kappa ? "kappa(s) =" : "tau(s) =");
    return name + " '" + text + "': " + describeRefusal(refusal);
}

}  // namespace

bool applyCurveOptions(WindowHandle window, const RenderOptions& options, std::string& message) {
    CustomCurveRefusal refusal;
    // The values the curve will be drawn with: the typed functions are
    // checked at these samples, not at those of the values before them.
    ExactValues values = currentExactValues();
    if (options.steps) values.numSteps = *options.steps;
    if (options.width) values.width = *options.width;
    if (options.stepSize) values.stepSize = *options.stepSize;
    if (options.kappaMultiplier) values.kappaMultiplier = *options.kappaMultiplier;
    if (options.tauMultiplier) values.tauMultiplier = *options.tauMultiplier;

    if (options.kappa || options.tau) {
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

    if (!(options.steps || options.width || options.stepSize || options.kappaMultiplier || options.tauMultiplier)) {
        return true;
    }
    if (!applyExactValues(values, refusal)) {
        message = refusalMessage(options, currentCustomCurve(), refusal);
        return false;
    }
    return true;
}

}  // namespace vx
