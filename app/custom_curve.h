#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "curve/compiled_function.h"
#include "app/curve_state.h"
#include "app/camera_placement.h"
#include "curve/curve_definition.h"
#include "curve/custom_family.h"
#include "curve/ribbon.h"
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
    // Abandoned: a check given up part way, as a newer edit came.
    enum class Kind { None, Expression, NotFinite, Abandoned };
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
// When `abandon` turns true part way, the check stops there and says so
// (Kind::Abandoned), as if a sample had failed.
bool findNonFiniteSample(const CompiledFunction& kappa, const CompiledFunction& tau, int16 numSteps,
                         double stepSize, CustomCurveRefusal& refusal, CurveSamples* samples = nullptr,
                         Integrator integrator = Integrator::Classic, const std::atomic<bool>* abandon = nullptr);

// A typed curve compiled, checked and built away from the window's thread:
// the curve, the numbers it was checked and built with, and what came of
// it. It touches nothing of the program's, so any thread may run it.
struct CheckedCustomCurve {
    CustomCurve curve;
    CurveParams numbers;  // the Number of Steps, Step Size, Width, multipliers and frame choices
    bool ok = false;
    CustomCurveRefusal refusal;  // when !ok
    CompiledFunction kappa;      // when ok: both compiled with the curve's parameters,
    CompiledFunction tau;
    std::shared_ptr<CurveSamples> samples = std::make_shared<CurveSamples>();  // their values at every step,
    Ribbon ribbon;               // and the ribbon built from them
    bool built = false;
};
// Compiles both texts, checks every sample, as applyCustomCurve does, and
// builds the ribbon of the curve that passed.
void checkCustomCurveAway(CheckedCustomCurve& job, const std::atomic<bool>* abandon);
// Installs a curve that passed its check, as applyCustomCurve does, when
// it was checked with the Number of Steps, Step Size and integrator the
// program has now; false, and nothing changes, when those changed since. When nothing
// else waits to be built and the ribbon was built with all of the
// program's numbers, it becomes the program's ribbon at once, the camera
// placed as `placement` says, and only a redraw is asked for.
bool installCheckedCustomCurve(WindowHandle window, CheckedCustomCurve& checked, CameraAfterBuild placement);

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
