#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/pixel_storage.h"
#include "platform/window/menu.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_registry.h"

namespace vx {

namespace {

// Windows live until the services are reset, so a handle of a destroyed
// window stays safe to ask about (isWindow answers false).
std::vector<std::unique_ptr<Window>>& windows() {
    static std::vector<std::unique_ptr<Window>> all;
    return all;
}

Window* knownWindow(WindowHandle handle) {
    if (handle == nullptr) return nullptr;
    for (const auto& window : windows()) {
        if (window.get() == handle) return window.get();
    }
    return nullptr;
}

Rect wholeClient(const Window& window) { return Rect{0, 0, window.clientWidth, window.clientHeight}; }

}  // namespace

namespace detail {

Window* liveWindow(WindowHandle handle) {
    Window* window = knownWindow(handle);
    return window != nullptr && !window->destroyed ? window : nullptr;
}

Window* windowOfMenu(MenuHandle menu) {
    if (menu == nullptr) return nullptr;
    for (const auto& window : windows()) {
        if (!window->destroyed && window->menu == menu) return window.get();
    }
    return nullptr;
}

Window* windowNeedingPaint() {
    for (const auto& window : windows()) {
        if (!window->destroyed && window->invalid) return window.get();
    }
    return nullptr;
}

int countLiveWindowDCs() {
    int count = 0;
    for (const auto& window : windows()) {
        count += static_cast<int>(std::count_if(std::begin(window->liveDCs), std::end(window->liveDCs),
                                                [](DcHandle dc) { return dc != nullptr; }));
    }
    return count;
}

}  // namespace detail

void resetWindowServices() {
    for (const auto& window : windows()) detail::dropWindowDCs(*window);
    windows().clear();
    detail::clearMessageQueue();
    detail::forgetLoadedMenus();
    detail::forgetClasses();
}

WindowHandle createWindow(const char* className, const char* title, uint32 style, int16 /*x*/,
                          int16 /*y*/, int16 /*width*/, int16 /*height*/, WindowHandle /*parent*/,
                          MenuHandle menu, InstanceHandle instance) {
    // Position and size are the backend's to choose: the client size arrives
    // when the window is shown.
    const WindowClass* windowClass = detail::findClass(className);
    if (windowClass == nullptr) return nullptr;
    if (menu == nullptr && windowClass->menuName != nullptr) menu = loadMenu(instance, windowClass->menuName);

    Window* window = windows().emplace_back(std::make_unique<Window>()).get();
    window->windowClass = *windowClass;
    window->title = title != nullptr ? title : "";
    window->style = style;
    window->menu = menu;
    detail::backend().windowCreated(*window);

    // The procedure sees Create inside this call, with the window, its menu
    // and its scroll bars already in place.
    if (window->windowClass.proc(window, Msg::Create, 0, 0) == -1) {
        destroyWindow(window);
        return nullptr;
    }
    return window;
}

bool showWindow(WindowHandle handle, int showCommand) {
    Window* window = detail::liveWindow(handle);
    if (window == nullptr) return false;
    const bool wasVisible = window->visible;
    detail::backend().windowShown(*window, showCommand);
    window->visible = true;
    return wasVisible;
}

bool updateWindow(WindowHandle handle) {
    Window* window = detail::liveWindow(handle);
    if (window == nullptr) return false;
    // Only a window with something to repaint gets its Paint now; the
    // procedure validates it with beginPaint.
    if (window->invalid) window->windowClass.proc(window, Msg::Paint, 0, 0);
    return true;
}

bool destroyWindow(WindowHandle handle) {
    Window* window = detail::liveWindow(handle);
    if (window == nullptr || window->destroying) return false;
    // The window still exists while its procedure handles Destroy.
    window->destroying = true;
    window->windowClass.proc(window, Msg::Destroy, 0, 0);
    window->destroyed = true;
    window->invalid = false;
    detail::backend().windowDestroyed(*window);
    return true;
}

bool isWindow(WindowHandle handle) { return detail::liveWindow(handle) != nullptr; }

Rect getClientRect(WindowHandle handle) {
    const Window* window = detail::liveWindow(handle);
    return window != nullptr ? wholeClient(*window) : Rect{};
}

void notifyClientResized(Window& window, int16 width, int16 height) {
    width = std::max<int16>(width, 0);
    height = std::max<int16>(height, 0);
    window.clientWidth = width;
    window.clientHeight = height;

    // Without the memory for the new size the window keeps the surface it
    // had (none, the first time): drawing beyond it is clipped away, the
    // backend shows the class background there, and the shortage is
    // reported once, until a surface can be had again.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (fillPixels(window.surface.pixels, count, window.windowClass.background, AllocationSite::WindowSurface)) {
        window.surface.width = count > 0 ? width : 0;
        window.surface.height = count > 0 ? height : 0;
        window.surfaceShort = false;
    } else if (!window.surfaceShort) {
        window.surfaceShort = true;
        detail::backend().surfaceUnavailable(window, width, height);
    }

    // A new size repaints the whole client area.
    window.invalid = true;
    window.invalidRect = wholeClient(window);
    if (!window.destroyed && window.windowClass.proc != nullptr) {
        window.windowClass.proc(&window, Msg::Size, 0,
                                makeLParam(static_cast<uint16>(width), static_cast<uint16>(height)));
    }
}

}  // namespace vx
