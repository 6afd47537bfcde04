#pragma once

#include "tools/render_options.h"

namespace vx {

// Runs the program on the headless backend as the options ask and writes
// the outputs. Returns the exit status: 0, or 1 when the program reported a
// failure or an output could not be written; 2 when the curve file to open
// could not be read or shown.
int runRenderSession(const RenderOptions& options);

}  // namespace vx
