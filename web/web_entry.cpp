// The program in a browser page: the functions the page's script calls.
// The page starts the program, then calls vx_step once per animation frame
// while it asks for frames, and hands every input to the functions below,
// which post it as the desktop's window would.
#include <cstdint>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/entry_point.h"
#include "app/idle_cycle.h"
#include "app/message_loop.h"
#include "app/parameter_steps.h"
#include "app/curve_state.h"
#include "app/offscreen_view.h"
#include "platform/web/page_memory.h"
#include "platform/int16_range.h"
#include "platform/web/page.h"
#include "platform/web/page_export.h"
#include "platform/web/web_backend.h"
#include "resources/command_ids.h"
#include "platform/window/window.h"
#include "web/page_canvas.h"
#include "web/page_curve.h"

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
    std::optional<PageCommands> commands;  // the added commands the page has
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
    installCommandExtension(nullptr);
    installWindowBackend(nullptr);
    vx_page_ended(exitCode);
    return stepEnded;
}

}  // namespace

PageStudy* runningPageStudy() { return running() && session().commands ? &session().commands->study() : nullptr; }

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
    // Of the commands added after the classic ones, the page has those it
    // answers in its own HTML.
    s.backend->showOnlyCommands(pageHasCommand);
    s.cycleLimit = cycleLimit;
    installWindowBackend(&*s.backend);
    s.window = startProgram(&instanceToken, nullptr, showNormal);
    if (s.window == nullptr) {
        end(1);
        return 0;
    }
    fitCanvasToClient(*s.backend);
    s.commands.emplace(s.window);
    installCommandExtension(&*s.commands);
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

// The left button held and moved by (dx, dy) device pixels since the last
// report: the view turns as a trackball does.
VX_PAGE_EXPORT void vx_drag(int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    post(Msg::MouseDrag, 0,
         makeLParam(static_cast<uint16>(saturateToInt16(dx)), static_cast<uint16>(saturateToInt16(dy))));
}

// The wheel turned by `turn`, 120 a notch away from the user (the eye comes
// nearer), a touchpad's or a pinch's small turns a small dolly each.
VX_PAGE_EXPORT void vx_wheel(int turn) {
    if (turn != 0) post(Msg::MouseWheel, static_cast<WParam>(static_cast<uint16>(saturateToInt16(turn))), 0);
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
    if (running()) resizePageClient(*s.backend, s.window, toExtent(width), toExtent(height));
}

VX_PAGE_EXPORT void vx_close() { post(Msg::Close, 0, 0); }

// The Custom Curve panel's functions with these parameters; 1 when applied.
VX_PAGE_EXPORT int vx_custom_apply(double a, double b, double c) {
    return running() && session().commands->applyCurve(a, b, c) ? 1 : 0;
}

// The panel closed: 1 puts back the curve from before it opened.
VX_PAGE_EXPORT void vx_custom_close(int restore) {
    if (running()) session().commands->closeCurve(restore != 0);
}

// The curve file's text the page holds, as the program's curve and view; 1
// when opened.
VX_PAGE_EXPORT int vx_curve_open() { return running() && session().commands->openCurveText() ? 1 : 0; }

// The program's curve and view, as text, to the page (0: for its address).
VX_PAGE_EXPORT void vx_curve_text(int purpose) {
    if (running()) session().commands->sendCurveText(purpose);
}

// The current view drawn off the window at width x height device pixels,
// as the window started at that size would show it, handed to the page as
// a picture to save (copy 0) or to copy (1). 1 when drawn; otherwise the
// page is told why in its line.
VX_PAGE_EXPORT int vx_picture(int width, int height, int copy) {
    if (!running()) return 0;
    std::string why = pictureSizeProblem(width, height);
    const std::uint64_t bytes = 4 * static_cast<std::uint64_t>(width > 0 ? width : 0) *
                                static_cast<std::uint64_t>(height > 0 ? height : 0);
    if (why.empty() && !moduleHasRoomFor(bytes)) {
        why = "not enough memory for a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
    }
    const bool drawn = why.empty() && drawCurrentView(width, height, [&](const PixelSurface& picture) {
        vx_page_picture_pixels(reinterpret_cast<const std::uint8_t*>(picture.pixels.data()), picture.width,
                               picture.height, copy);
        return true;
    }, why);
    if (!drawn) vx_page_notice(("could not draw the picture: " + why).c_str());
    return drawn ? 1 : 0;
}

// Set Values' fields; 1 when applied.
VX_PAGE_EXPORT int vx_set_values() { return running() && session().commands->applyValues() ? 1 : 0; }

}  // extern "C"

extern "C" {

// The Custom Curve panel's next apply belongs to the page's gesture
// `gesture` (0: none), its edits one step to undo.
VX_PAGE_EXPORT void vx_custom_gesture(int gesture) {
    if (running()) session().commands->edits().noteGesture(static_cast<unsigned>(gesture < 0 ? 0 : gesture));
}

// Close the Curve's dialog: searches with parameter `parameter` (0 to 3: a,
// b, c, the Number of Steps) and shows what it found.
VX_PAGE_EXPORT void vx_close_search(int parameter) {
    if (running()) session().commands->edits().searchClosing(parameter);
}

// Its OK: the value found, applied; 1 when applied.
VX_PAGE_EXPORT int vx_close_apply() {
    return running() && session().commands->edits().applyClosing(session().window) ? 1 : 0;
}

}  // extern "C"
