#pragma once

#include "platform/window/window_services.h"

namespace vx {

// The turn of the viewer on each idle pass while Tumble is on: π/16.
constexpr double tumbleStep = 0.1963495408125;

// The heavy work of the program, run whenever the message queue is empty:
// tumble, rebuild if asked, draw if anything changed, lower the flags.
void idleCycle(WindowHandle window);

// Whether idleCycle would draw a frame now (Tumble on, or a flag raised).
// When it would not, the call does nothing and the loop may wait for input.
bool idleCycleWouldDraw();

}  // namespace vx
