#include <algorithm>

#include "app/app_state.h"
#include "app/shell_actions.h"
#include "app/window_handlers.h"
#include "platform/int16_range.h"

namespace vx {

// A line is a 32nd of the span, a page an 8th; the thumb acts only where it
// is released. The view pans by as many pixels as the thumb moved: to the
// right with the horizontal thumb, up as the vertical thumb goes down.
void onScroll(WindowHandle window, ScrollBar bar, uint16 scrollCode, LParam lParam) {
    const bool horizontal = bar == ScrollBar::Horizontal;
    const int span = horizontal ? appState.scrollSpanX : appState.scrollSpanY;
    int16& position = horizontal ? appState.scrollPosX : appState.scrollPosY;

    int p = position;
    switch (static_cast<ScrollCode>(scrollCode)) {
        case ScrollCode::LineUp: p -= span / 32; break;
        case ScrollCode::LineDown: p += span / 32; break;
        case ScrollCode::PageUp: p -= span / 8; break;
        case ScrollCode::PageDown: p += span / 8; break;
        case ScrollCode::ThumbPosition: p = static_cast<int16>(lowWord(lParam)); break;
        default: break;  // tracking, the ends and the end of scrolling move nothing
    }
    const int half = span / 2;
    p = std::clamp(p, std::min(-half, half), std::max(-half, half));
    position = saturateToInt16(p);

    const int d = getScrollPos(window, bar) - position;
    if (d == 0) return;
    setScrollPos(window, bar, position, true);
    if (horizontal) {
        panBy(saturateToInt16(-d), 0);
    } else {
        panBy(0, saturateToInt16(d));
    }
}

}  // namespace vx
