#pragma once

#include <string>

#include "curve/compiled_function.h"
#include "app/curve_state.h"
#include "curve/curve_definition.h"
#include "curve/custom_family.h"
#include "platform/window/window_services.h"

// Applying typed κ(s) and τ(s): what the Custom Curve dialog, the headless
// tool and the curve files share. Nothing is applied unless both functions
// compile and give a finite number at every sample the builder will take.
namespace vx {

struct CustomCurve {
    std::string kappa;
    std::string tau;
    ExpressionParameters parameters;
};

enum class CurveFunction { Kappa, Tau };

// Why a custom curve was not applied.
struct CustomCurveRefusal {
    enum class Kind { None, Expression, NotFinite };
    Kind kind = Kind::None;
    CurveFunction function = CurveFunction::Kappa;
    ExpressionError expression;  // Kind::Expression
    double s = 0.0;              // Kind::NotFinite: the first sample without a finite value,
    int step = 0;                // counted from 1 as the builder takes them
    double value = 0.0;          // and what the function gave there
};

// The first sample of numSteps at which `kappa` or `tau` is not a finite
// number, as the builder takes them: s = h, then s + h, ... by repeated
// addition (κ before τ at each s). False when every value is finite; then
// `samples`, when given, holds every s and both values.
// With the Accurate integrator the samples are the two Gauss points of each
// of the numSteps - 1 steps instead, in order (κ before τ at each point).
bool findNonFiniteSample(const CompiledFunction& kappa, const CompiledFunction& tau, int16 numSteps,
                         double stepSize, CustomCurveRefusal& refusal, CurveSamples* samples = nullptr,
                         Integrator integrator = Integrator::Classic);

// Compiles what changed (an unchanged text keeps its compiled function),
// checks every sample of the current Number of Steps and Step Size, and
// installs the curve as the Custom family, chosen with its check mark.
// On refusal nothing changes and `refusal` says why.
bool applyCustomCurve(WindowHandle window, const CustomCurve& curve, CustomCurveRefusal& refusal);
// The same, with the samples of `numSteps` and `stepSize` checked instead:
// for a curve that is to be drawn with those values, set right after it.
bool applyCustomCurve(WindowHandle window, const CustomCurve& curve, int16 numSteps, double stepSize,
                      CustomCurveRefusal& refusal);

// What the dialog starts from: the current family's functions as
// expressions, and the Custom family's parameters.
CustomCurve currentCustomCurve();

// The Custom family becomes the current one; the Types menu's mark moves to
// Custom Curve...
void chooseCustomFamily(WindowHandle window);

// Everything a custom curve changes, taken before a dialog and put back on
// Cancel: the curve parameters, the checked family, the Custom family's texts
// and parameters.
struct CustomCurveSnapshot {
    CurveParams params;
    uint16 checkedFamilyItem = 0;
    std::string kappa;
    std::string tau;
    ExpressionParameters parameters;
};
CustomCurveSnapshot takeCustomCurveSnapshot();
void restoreCustomCurveSnapshot(WindowHandle window, const CustomCurveSnapshot& snapshot);

// The reason on one line, without the function's name: "missing closing
// parenthesis at position 6", "not a finite number (nan) at s = 2.1 (step 21)".
std::string describeRefusal(const CustomCurveRefusal& refusal);

}  // namespace vx
