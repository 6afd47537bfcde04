/*
 * Takes messages off the queue and runs the idle cycle, which draws, once the queue is empty. All
 * the loops take their messages through handleNextMessage; runMessageLoop chooses the paced loop
 * when the backend gives a refresh rate and the polling loop otherwise, while stepMessageLoop
 * makes one pass without blocking. `exitCode` is written only when Quit is taken.
 */
#include "app/message_loop.h"

#include "app/idle_cycle.h"
#include "platform/window/window_backend.h"

namespace vx {

namespace {

// Takes one message if there is one; true at Quit.
bool handleMessage(const MessageRecord& message, int& exitCode) {
    // Quit ends the loop here and is neither translated nor dispatched.
    if (message.message == Msg::Quit) {
        exitCode = message.wParam;
        return true;
    }
    translateMessage(message);
    dispatchMessage(message);
    return false;
}

int runPollingLoop(WindowHandle window) {
    int exitCode = 0;
    // The body is empty because pollOnce does the work; Message and Idle both go round again
    // without waiting.
    while (pollOnce(window, exitCode) != LoopStep::Quit) {
    }
    return exitCode;
}

int runPacedLoop(WindowHandle window, double refreshRate, LoopClock clock) {
    FramePacer pacer(refreshRate);
    int exitCode = 0;
    for (;;) {
        const LoopStep step = handleNextMessage(exitCode);
        if (step == LoopStep::Quit) return exitCode;
        // Back to the queue at once, so that nothing is drawn while messages are still waiting.
        if (step == LoopStep::Message) continue;
        // Asked before the pacer: with nothing to draw no deadline matters, and the loop can sleep
        // until input arrives.
        if (!idleCycleWouldDraw()) {
            waitMessage(-1);
            continue;
        }
        const int waitMs = pacer.millisecondsToFrame(clock());
        if (waitMs > 0) {
            // A message may end this wait early, so the loop looks at the queue and reads the
            // clock again instead of drawing straight away.
            waitMessage(waitMs);
            continue;
        }
        idleCycle(window);
        // The clock is read anew, since the time taken before the cycle does not include the
        // drawing.
        pacer.frameDrawn(clock());
    }
}

}  // namespace

FramePacer::TimePoint steadyNow() {
    return std::chrono::time_point_cast<FramePacer::Duration>(std::chrono::steady_clock::now());
}

LoopStep handleNextMessage(int& exitCode) {
    MessageRecord message;
    if (!peekMessage(message)) return LoopStep::Empty;
    return handleMessage(message, exitCode) ? LoopStep::Quit : LoopStep::Message;
}

LoopStep handlePendingMessages(int& exitCode) {
    for (;;) {
        const LoopStep step = handleNextMessage(exitCode);
        if (step != LoopStep::Message) return step;
    }
}

LoopStep pollOnce(WindowHandle window, int& exitCode) {
    const LoopStep step = handleNextMessage(exitCode);
    if (step != LoopStep::Empty) return step;
    idleCycle(window);
    return LoopStep::Idle;
}

LoopStep stepMessageLoop(WindowHandle window, int& exitCode) {
    if (handlePendingMessages(exitCode) == LoopStep::Quit) return LoopStep::Quit;
    if (!idleCycleWouldDraw()) return LoopStep::Empty;
    idleCycle(window);
    return LoopStep::Idle;
}

int runMessageLoop(WindowHandle window, LoopClock clock) {
    WindowBackend* backend = windowBackend();
    const double rate = backend != nullptr ? backend->refreshRate() : 0.0;
    if (rate > 0.0) return runPacedLoop(window, rate, clock);
    return runPollingLoop(window);
}

}  // namespace vx
