#pragma once

#include <string>

#include "platform/window/window_services.h"
#include "tools/render_options.h"

namespace vx {

// The typed curve (--kappa, --tau, --param) and then the exact values
// (--steps, --width, --step-size, --kappa-mult, --tau-mult), through the
// same actions as the dialogs. False with a one-line message when one is
// refused: then nothing of that step was applied.
// The frame's choices (--integrator, --ribbon-frame) come before all of these.
bool applyCurveOptions(WindowHandle window, const RenderOptions& options, std::string& message);

// --close, when given: after the inputs, before the cycles draw. Prints the
// value found, then applies it; false with a message when there is none.
bool applyCloseOption(WindowHandle window, const RenderOptions& options, std::string& message);

}  // namespace vx
