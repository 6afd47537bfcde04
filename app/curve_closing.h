#pragma once

#include <string>

#include "app/custom_curve.h"
#include "curve/closing_search.h"
#include "platform/window/window_services.h"

// Parameters > Close the Curve... and the tool's --close: the value of one
// parameter, nearest the current one, at which the current curve closes
// best, and applying it.
namespace vx {

enum class ClosingParameter : uint8 { A, B, C, Steps };

// Its name as the dialog and the tool give it: "a", "b", "c", "steps".
const char* closingParameterName(ClosingParameter parameter);

// a, b and c belong to the typed curve: they apply only while the Custom
// family is current. The Number of Steps applies to every curve.
bool closingParameterApplies(ClosingParameter parameter);

// Searches with the current curve, integrator and numbers; changes nothing.
// The gap is closureGap's, with the size the viewer is fitted to.
ClosingValue findClosingValue(ClosingParameter parameter);

// Sets the parameter to `value` (a Number of Steps is rounded to a whole
// number) and asks for a rebuild. A typed curve is checked again at its new
// samples: on refusal nothing changes and `refusal` says why.
bool applyClosingValue(WindowHandle window, ClosingParameter parameter, double value, CustomCurveRefusal& refusal);

// "a = 1.0053096491487339", "steps = 64": every digit the value has.
std::string closingValueText(ClosingParameter parameter, double value);

}  // namespace vx
