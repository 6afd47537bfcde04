#include "platform/window/message_ring.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_registry.h"

namespace vx {

namespace {

struct QueueState {
    MessageRing<messageQueueCapacity> ring;
    // Quit is a state of the queue rather than an entry, so it is never lost
    // to a full queue; it comes out once the messages before it are taken.
    bool quitPending = false;
    int quitCode = 0;
};

QueueState& queue() {
    static QueueState state;
    return state;
}

// Takes a message without asking the backend for new input.
bool takeMessage(MessageRecord& out) {
    QueueState& state = queue();
    if (state.ring.pop(out)) return true;
    if (state.quitPending) {
        state.quitPending = false;
        out = MessageRecord{nullptr, Msg::Quit, static_cast<WParam>(state.quitCode), 0};
        return true;
    }
    // Painting waits until nothing else is queued; the window stays invalid
    // (and keeps answering here) until its procedure validates it.
    if (Window* window = detail::windowNeedingPaint()) {
        out = MessageRecord{window, Msg::Paint, 0, 0};
        return true;
    }
    return false;
}

bool hasWork() {
    const QueueState& state = queue();
    return !state.ring.empty() || state.quitPending || detail::windowNeedingPaint() != nullptr;
}

}  // namespace

namespace detail {
void clearMessageQueue() {
    queue().ring.clear();
    queue().quitPending = false;
    queue().quitCode = 0;
}

int queuedMessageCount() { return queue().ring.size(); }
}  // namespace detail

bool peekMessage(MessageRecord& out) {
    detail::backend().pumpEvents(0);
    return takeMessage(out);
}

void waitMessage(int timeoutMs) {
    if (!hasWork()) detail::backend().pumpEvents(timeoutMs);
}

bool translateMessage(const MessageRecord& message) {
    if (message.message != Msg::KeyDown || message.wParam == 0) return false;
    return postMessage(message.window, Msg::Char, message.wParam, message.lParam);
}

LResult dispatchMessage(const MessageRecord& message) {
    // A message that outlived its window is dropped.
    Window* window = detail::liveWindow(message.window);
    if (window == nullptr) return 0;
    return window->windowClass.proc(window, message.message, message.wParam, message.lParam);
}

LResult sendMessage(WindowHandle handle, Msg message, WParam wParam, LParam lParam) {
    Window* window = detail::liveWindow(handle);
    if (window == nullptr) return 0;
    return window->windowClass.proc(window, message, wParam, lParam);
}

bool postMessage(WindowHandle handle, Msg message, WParam wParam, LParam lParam) {
    // No window means a message for the program itself, not a bad handle.
    if (handle != nullptr && detail::liveWindow(handle) == nullptr) return false;
    return queue().ring.push(MessageRecord{handle, message, wParam, lParam});
}

void postQuitMessage(int exitCode) {
    queue().quitPending = true;
    queue().quitCode = exitCode;
}

LResult defWindowProc(WindowHandle handle, Msg message, WParam /*wParam*/, LParam /*lParam*/) {
    Window* window = detail::liveWindow(handle);
    if (window == nullptr) return 0;
    switch (message) {
        case Msg::Close:
            destroyWindow(window);
            break;
        case Msg::Paint:
            // A procedure that does not paint still validates, or Paint
            // would come back forever.
            window->invalid = false;
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace vx
