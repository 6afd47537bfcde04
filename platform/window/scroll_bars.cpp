/*
 * Stores the range and thumb position of a window's two scroll bars. Both setters find the bar
 * through the live window, clamp the position and then tell the backend; the getters only read. A
 * handle that is not live changes nothing and reads as 0.
 */
#include <algorithm>

#include "platform/window/window_backend.h"
#include "platform/window/window_registry.h"

namespace vx {

namespace {

ScrollBarState* barOf(WindowHandle handle, ScrollBar bar) {
    Window* window = detail::liveWindow(handle);
    if (window == nullptr) return nullptr;
    return bar == ScrollBar::Horizontal ? &window->horizontal : &window->vertical;
}

// The range may be given reversed, and std::clamp needs low <= high: with minimum 100 and maximum
// 0, position 120 becomes 100.
int16 clampToRange(const ScrollBarState& state, int16 position) {
    const int16 low = std::min(state.minimum, state.maximum);
    const int16 high = std::max(state.minimum, state.maximum);
    return std::clamp(position, low, high);
}

}  // namespace

void setScrollRange(WindowHandle handle, ScrollBar bar, int16 minimum, int16 maximum,
                    bool /*redraw*/) {
    ScrollBarState* state = barOf(handle, bar);
    if (state == nullptr) return;
    state->minimum = minimum;
    state->maximum = maximum;
    // The thumb stays inside its bar.
    state->position = clampToRange(*state, state->position);
    // barOf has just found the window live, so this second lookup cannot give null.
    detail::backend().scrollBarChanged(*detail::liveWindow(handle), bar);
}

// Returns the position before the change; 0 can also mean the window is gone.
int16 setScrollPos(WindowHandle handle, ScrollBar bar, int16 position, bool /*redraw*/) {
    ScrollBarState* state = barOf(handle, bar);
    if (state == nullptr) return 0;
    const int16 old = state->position;
    state->position = clampToRange(*state, position);
    detail::backend().scrollBarChanged(*detail::liveWindow(handle), bar);
    return old;
}

int16 getScrollPos(WindowHandle handle, ScrollBar bar) {
    const ScrollBarState* state = barOf(handle, bar);
    return state != nullptr ? state->position : 0;
}

void getScrollRange(WindowHandle handle, ScrollBar bar, int16& minimum, int16& maximum) {
    const ScrollBarState* state = barOf(handle, bar);
    minimum = state != nullptr ? state->minimum : 0;
    maximum = state != nullptr ? state->maximum : 0;
}

}  // namespace vx
