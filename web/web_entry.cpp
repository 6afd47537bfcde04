// The program in a browser page: the functions the page's script calls.
// The page starts the program, then calls vx_step once per animation frame
// while it asks for frames, and hands every input to the functions below,
// which post it as the desktop's window would.
#include <optional>

#include "app/app_state.h"
#include "app/entry_point.h"
#include "app/idle_cycle.h"
#include "app/message_loop.h"
#include "app/parameter_steps.h"
#include "app/curve_state.h"
#include "platform/int16_range.h"
#include "platform/web/page.h"
#include "platform/web/page_export.h"
#include "platform/web/web_backend.h"
#include "resources/command_ids.h"
#include "platform/window/window.h"

namespace vx {

namespace {

// What vx_step answers: whether the page should call it again at the next
// animation frame.
enum StepAnswer : int {
    stepWait = 0,   // nothing to draw: no frame until input arrives
    stepAgain = 1,  // another frame is wanted
    stepEnded = 2,  // the program has ended
    stepHeld = 3,   // a frame would be drawn, but the page holds the loop
};

constexpr int showNormal = 1;

// The running program. The browser calls back into the module through
// plain functions, so the one program of the page lives here.
struct WebSession {
    std::optional<WebWindowBackend> backend;
    WindowHandle window = nullptr;
    bool ended = false;
    long cycleLimit = -1;  // idle cycles the page allows; negative: no limit
    long cyclesRun = 0;
};

WebSession& session() {
    static WebSession running;
    return running;
}

const char instanceToken = 0;

bool running() { return session().window != nullptr && !session().ended; }

void post(Msg message, WParam wParam, LParam lParam) {
    if (running()) postMessage(session().window, message, wParam, lParam);
}

int16 toExtent(int value) { return saturateToInt16(value < 1 ? 1 : value); }

int end(int exitCode) {
    WebSession& s = session();
    s.ended = true;
    installWindowBackend(nullptr);
    vx_page_ended(exitCode);
    return stepEnded;
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

// Starts the program in a client area of width x height device pixels.
// A non-negative `cycleLimit` stops the idle cycles after that many, which
// holds a frame still (the page's ?cycles= parameter); a positive `numSteps`
// builds the first ribbon with that many steps instead of the family's own
// (?steps=). Returns 1 once the window is up, 0 when the program could not
// start.
VX_PAGE_EXPORT int vx_start(int width, int height, int screenWidth, int screenHeight,
                                  int availableWidth, int availableHeight, int scrollBarExtent,
                                  int menuHeight, int dpi, int cycleLimit, int numSteps) {
    WebSession& s = session();
    if (s.backend) return 0;
    PageMetrics metrics;
    metrics.clientWidth = toExtent(width);
    metrics.clientHeight = toExtent(height);
    metrics.screenWidth = toExtent(screenWidth);
    metrics.screenHeight = toExtent(screenHeight);
    metrics.availableWidth = toExtent(availableWidth);
    metrics.availableHeight = toExtent(availableHeight);
    metrics.scrollBarExtent = toExtent(scrollBarExtent);
    metrics.menuHeight = toExtent(menuHeight);
    metrics.dpi = toExtent(dpi);
    s.backend.emplace(metrics);
    // The commands added after the classic ones open the desktop's dialogs
    // and files, which the page does not have.
    s.backend->showOnlyCommands([](uint16 id) { return !cmd::isAddedCommand(id); });
    s.cycleLimit = cycleLimit;
    installWindowBackend(&*s.backend);
    s.window = startProgram(&instanceToken, nullptr, showNormal);
    if (s.window == nullptr) {
        end(1);
        return 0;
    }
    if (numSteps > 0) {
        curveParams.numSteps = saturateToInt16(numSteps < minimumSteps ? minimumSteps : numSteps);
        appState.rebuildFlag = 1;
    }
    return 1;
}

// One animation frame's step: every queued message, then the idle cycle if
// it would draw. Answers a StepAnswer.
VX_PAGE_EXPORT int vx_step() {
    WebSession& s = session();
    if (!running()) return stepEnded;
    int exitCode = 0;
    // A message box stops the loop until it is answered, as on the desktop:
    // no idle cycle runs behind a box that a message just opened.
    const int boxes = s.backend->messageBoxesShown();
    if (handlePendingMessages(exitCode) == LoopStep::Quit) return end(exitCode);
    if (s.backend->messageBoxesShown() != boxes) return stepWait;
    const bool holding = s.cycleLimit >= 0 && s.cyclesRun >= s.cycleLimit;
    const LoopStep step = holding ? LoopStep::Empty : stepMessageLoop(s.window, exitCode);
    if (step == LoopStep::Quit) return end(exitCode);
    if (step == LoopStep::Idle) ++s.cyclesRun;
    if (!idleCycleWouldDraw()) return stepWait;
    return s.cycleLimit >= 0 && s.cyclesRun >= s.cycleLimit ? stepHeld : stepAgain;
}

// Lets the held loop run `count` idle cycles more (a negative count: no
// limit any more).
VX_PAGE_EXPORT void vx_allow_cycles(int count) {
    WebSession& s = session();
    if (count < 0) {
        s.cycleLimit = -1;
    } else if (s.cycleLimit >= 0) {
        s.cycleLimit = s.cyclesRun + count;
    }
}

VX_PAGE_EXPORT long vx_cycles_run() { return session().cyclesRun; }

// A typed character, as the desktop's window sends it (Latin-1).
VX_PAGE_EXPORT void vx_char(int code) {
    if (code > 0 && code <= 0xFF) post(Msg::Char, static_cast<WParam>(code), 0);
}

// A press of the left (0) or right (1) mouse button at (x, y) in device
// pixels of the client area; `keys` holds the button-state bits.
VX_PAGE_EXPORT void vx_button(int right, int keys, int x, int y) {
    post(right != 0 ? Msg::RButtonDown : Msg::LButtonDown, static_cast<WParam>(keys),
         makeLParam(static_cast<uint16>(saturateToInt16(x)), static_cast<uint16>(saturateToInt16(y))));
}

VX_PAGE_EXPORT void vx_command(int id) {
    if (id > 0 && id <= 0xFFFF) post(Msg::Command, static_cast<WParam>(id), 0);
}

// A scroll bar's code (ScrollCode) and, for the thumb codes, its position.
VX_PAGE_EXPORT void vx_scroll(int vertical, int code, int position) {
    if (code < 0 || code > static_cast<int>(ScrollCode::EndScroll)) return;
    post(vertical != 0 ? Msg::VScroll : Msg::HScroll, static_cast<WParam>(code),
         makeLParam(static_cast<uint16>(saturateToInt16(position)), 0));
}

// The page gave the client area a new size, in device pixels.
VX_PAGE_EXPORT void vx_resize(int width, int height) {
    WebSession& s = session();
    if (running()) s.backend->resizeClient(s.window, toExtent(width), toExtent(height));
}

VX_PAGE_EXPORT void vx_close() { post(Msg::Close, 0, 0); }

}  // extern "C"
