#pragma once

#include "platform/window/window_services.h"

namespace vx {

// Parameters > Set Values...: the Number of Steps, Width, Step Size and the
// two multipliers as typed numbers; nothing changes until OK or Apply.
void openSetValuesDialog(WindowHandle window);

}  // namespace vx
