#pragma once

#include <string>

#include "app/offscreen_view.h"
#include "tools/render_options.h"

namespace vx {

// The curve studied, as the last build left it. Empty when --at is within
// the curve (or not given); otherwise why not.
std::string studyPointProblem(const RenderOptions& options);

// The marks --at and --show ask for, to draw over a picture; empty when none
// are asked for. A circle that cannot be drawn (|κ| too small at s*) is
// noted on standard error once.
PictureMarks studyMarks(const RenderOptions& options);

// --numbers, --profile and --plot. False when one could not be written,
// each failure already reported on standard error.
bool writeStudyOutputs(const RenderOptions& options);

}  // namespace vx
