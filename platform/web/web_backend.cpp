#include "platform/web/web_backend.h"

#include <algorithm>
#include <cstdio>

#include "platform/pixel_storage.h"
#include "platform/web/display_rows.h"
#include "platform/web/page.h"
#include "platform/web/page_memory.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"

namespace vx {

// A drop-down has no say of its own: it counts as shown once any item below it, at any depth,
// passes the filter. Separators don't count, so one holding only hidden items and separators is
// dropped.
bool WebWindowBackend::shows(const MenuNode& node) const {
    if (node.isSeparator()) return true;
    if (node.children.empty()) return commandShown_ == nullptr || commandShown_(node.id);
    for (const MenuNode& child : node.children) {
        if (!child.isSeparator() && shows(child)) return true;
    }
    return false;
}

void WebWindowBackend::sendMenuLines(const std::vector<MenuNode>& nodes, int depth) const {
    // A separator goes between the groups of items it parts: it is shown
    // where an item shown comes after it and another before it, however
    // many items the page leaves out on either side, and once between two
    // groups.
    bool shownBefore = false;
    bool separatorDue = false;
    for (const MenuNode& node : nodes) {
        if (node.isSeparator()) {
            separatorDue = shownBefore;
            continue;
        }
        if (!shows(node)) continue;
        if (separatorDue) vx_page_menu_item(depth, "", 0, 0, 0);
        separatorDue = false;
        shownBefore = true;
        vx_page_menu_item(depth, node.text.c_str(), node.id, node.checked ? 1 : 0,
                          node.children.empty() ? 0 : 1);
        sendMenuLines(node.children, depth + 1);
    }
}

bool WebWindowBackend::resizeClient(WindowHandle window, int16 width, int16 height, std::uint64_t alsoNeeded) {
    if (!isWindow(window)) {
        metrics_.clientWidth = width;
        metrics_.clientHeight = height;
        return true;
    }
    if (!window->visible || window->clientWidth != width || window->clientHeight != height) {
        // The new surface and its page copy are made before the old ones go.
        const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        if (!moduleHasRoomFor(2 * sizeof(ColorRef) * pixels + alsoNeeded)) {
            noteSurfaceKept(*window, width, height);
            return false;
        }
        metrics_.clientWidth = width;
        metrics_.clientHeight = height;
        notifyClientResized(*window, width, height);
        if (window->surfaceShort) return false;
    }
    if (surfaceKept_) {
        surfaceKept_ = false;
        vx_page_notice("");
    }
    return true;
}

void WebWindowBackend::noteSurfaceKept(const Window& window, int16 width, int16 height) {
    if (surfaceKept_) return;
    surfaceKept_ = true;
    // The desktop's words for the same shortage.
    char text[160];
    std::snprintf(text, sizeof text, "cannot allocate a %dx%d window surface; the window keeps its %dx%d one",
                  width, height, static_cast<int>(window.surface.width), static_cast<int>(window.surface.height));
    vx_page_notice(text);
}

void WebWindowBackend::surfaceUnavailable(Window& window, int16 width, int16 height) {
    noteSurfaceKept(window, width, height);
}

int16 WebWindowBackend::systemMetric(SystemMetric metric) {
    switch (metric) {
        case SystemMetric::ScreenWidth: return metrics_.screenWidth;
        case SystemMetric::ScreenHeight: return metrics_.screenHeight;
        case SystemMetric::FullScreenClientWidth: return metrics_.availableWidth;
        case SystemMetric::FullScreenClientHeight: return metrics_.availableHeight;
        case SystemMetric::VScrollWidth: return metrics_.scrollBarExtent;
        case SystemMetric::HScrollHeight: return metrics_.scrollBarExtent;
        case SystemMetric::MenuHeight: return metrics_.menuHeight;
    }
    return 0;
}

int16 WebWindowBackend::logicalDpi(DeviceCap) { return metrics_.dpi; }

void WebWindowBackend::windowCreated(Window& window) {
    vx_page_title(window.title.c_str());
    if (window.menu != nullptr) sendMenuLines(window.menu->bar, 0);
    vx_page_menu_done();
    vx_page_scroll_bars((window.style & wsHScroll) != 0 ? 1 : 0, (window.style & wsVScroll) != 0 ? 1 : 0);
}

void WebWindowBackend::windowShown(Window& window, int) {
    // A page has one way of showing the window: in the area it gives it.
    if (!window.visible || window.clientWidth != metrics_.clientWidth ||
        window.clientHeight != metrics_.clientHeight) {
        notifyClientResized(window, metrics_.clientWidth, metrics_.clientHeight);
    }
}

void WebWindowBackend::windowDestroyed(Window&) {
    shown_.clear();
    shownWidth_ = shownHeight_ = 0;
}

void WebWindowBackend::surfaceChanged(Window& window, const Rect& changed) {
    const PixelSurface& surface = window.surface;
    const size_t size = static_cast<size_t>(surface.width) * static_cast<size_t>(surface.height);
    if (surface.width <= 0 || surface.height <= 0 || surface.pixels.size() != size) return;
    if (shown_.size() != size && !fillPixels(shown_, size, 0xFF000000u, AllocationSite::WindowSurface)) return;
    // A copy laid out at another size is none of the picture: all of it is
    // taken again (the page's canvas takes all of it at a new size too).
    const bool whole = shownWidth_ != surface.width || shownHeight_ != surface.height;
    shownWidth_ = surface.width;
    shownHeight_ = surface.height;
    // Whole rows: in the module's memory and in the canvas's a run of whole
    // rows is one block, which both copy faster than the narrower box inside
    // it, row by row.
    const int32 top = whole ? 0 : std::clamp<int32>(changed.top, 0, surface.height);
    const int32 bottom = whole ? surface.height : std::clamp<int32>(changed.bottom, top, surface.height);
    const bool any = whole || (changed.right > std::max<int32>(changed.left, 0) && changed.left < surface.width &&
                               bottom > top);
    if (!any) return;
    const size_t first = static_cast<size_t>(top) * static_cast<size_t>(surface.width);
    const size_t count = static_cast<size_t>(bottom - top) * static_cast<size_t>(surface.width);
    toPageOrder(surface.pixels.data() + first, shown_.data() + first, static_cast<int>(count));
    vx_page_present(reinterpret_cast<const std::uint8_t*>(shown_.data()), surface.width, surface.height, 0, top,
                    surface.width, bottom);
}

void WebWindowBackend::menuChanged(Window& window) {
    // The page's menu bar is built again from all its lines.
    vx_page_menu_begin();
    if (window.menu != nullptr) sendMenuLines(window.menu->bar, 0);
    vx_page_menu_done();
}

void WebWindowBackend::menuCheckChanged(Window&, uint16 itemId, bool checked) {
    vx_page_check(itemId, checked ? 1 : 0);
}

void WebWindowBackend::scrollBarChanged(Window& window, ScrollBar bar) {
    const ScrollBarState& state = bar == ScrollBar::Horizontal ? window.horizontal : window.vertical;
    vx_page_scroll(bar == ScrollBar::Vertical ? 1 : 0, state.minimum, state.maximum, state.position);
}

void WebWindowBackend::pumpEvents(int) {}

int WebWindowBackend::messageBox(WindowHandle, const char* text, const char* caption, uint16 style) {
    // The page shows the box as a modal dialog and runs no step of the
    // loop until it is closed; the one button is OK.
    vx_page_message_box(text != nullptr ? text : "", caption != nullptr ? caption : "", style);
    // vx_step compares this count before and after handling messages, and runs no idle cycle if it
    // moved.
    ++messageBoxesShown_;
    return idOk;
}

bool WebWindowBackend::winHelp(WindowHandle, const char* helpFile, HelpCommand command, uint32) {
    if (command == HelpCommand::Quit) return true;
    return vx_page_help(helpFile != nullptr ? helpFile : "") != 0;
}

}  // namespace vx
