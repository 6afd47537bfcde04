#pragma once

#include "app/frame_pacer.h"
#include "platform/window/window_services.h"

namespace vx {

enum class LoopStep { Quit, Message, Empty, Idle };

// Takes the next message if there is one and handles it: Quit (its wParam
// in `exitCode`), Message (translated and dispatched) or Empty.
LoopStep handleNextMessage(int& exitCode);

// Handles every message already queued: Quit (its wParam in `exitCode`)
// or Empty once the queue has run dry.
LoopStep handlePendingMessages(int& exitCode);

// One pass of the polling loop: takes a message and handles it, or, with
// the queue empty, runs the idle cycle. At Quit, `exitCode` takes its wParam.
LoopStep pollOnce(WindowHandle window, int& exitCode);

// One step of a loop that may not block, as in a browser, where each
// animation frame gets one: handles every message already queued, then runs
// the idle cycle once if it would draw. Returns Quit (its wParam in
// `exitCode`), Idle when a cycle ran (another frame is wanted) or Empty when
// there was nothing to draw (nothing more until input arrives).
LoopStep stepMessageLoop(WindowHandle window, int& exitCode);

// The steady clock the paced loop reads; tests pass their own.
using LoopClock = FramePacer::TimePoint (*)();
FramePacer::TimePoint steadyNow();

// Runs until Quit and returns its wParam. Without a display to pace for
// (refresh rate 0) this is the plain polling loop. With one, messages are
// still handled as they come, but a drawing idle cycle waits for the next
// frame deadline, and when the idle cycle has nothing to do the loop waits
// for input instead of spinning.
int runMessageLoop(WindowHandle window, LoopClock clock = steadyNow);

}  // namespace vx
