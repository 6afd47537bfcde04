/*
 * Stands in for a real display: settings supply the answers to the program's questions, and what
 * the program shows is stored in lists and counters. Simulated input takes two paths: keys, menu
 * choices, scrolling and clicks are posted to the message queue, while a resize notifies the
 * window directly. A pump hook and a message box observer let the caller step in while the program
 * runs. Settings, hooks and records are separate state, and clearing touches the records alone.
 */
#include "platform/headless/headless_backend.h"

#include <utility>

namespace vx {

// Takes effect at the next windowShown; a window already on show keeps its size until then or
// until resizeClient.
void HeadlessBackend::setClientSize(int16 width, int16 height) {
    clientWidth_ = width;
    clientHeight_ = height;
}

void HeadlessBackend::setScreenSize(int16 width, int16 height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

void HeadlessBackend::setCaptionHeight(int16 height) { captionHeight_ = height; }
void HeadlessBackend::setScrollBarExtent(int16 extent) { scrollBarExtent_ = extent; }
void HeadlessBackend::setMenuHeight(int16 height) { menuHeight_ = height; }

void HeadlessBackend::setDpi(int16 x, int16 y) {
    dpiX_ = x;
    dpiY_ = y;
}

void HeadlessBackend::setMessageBoxAnswer(int answer) { messageBoxAnswer_ = answer; }
void HeadlessBackend::setHelpAvailable(bool available) { helpAvailable_ = available; }

// A handle that is no longer a window is ignored. The configured client size stays as it was, so a
// later windowShown applies that size again.
void HeadlessBackend::resizeClient(WindowHandle window, int16 width, int16 height) {
    if (isWindow(window)) notifyClientResized(*window, width, height);
}

// Going through unsigned char keeps codes above 127 positive: where char is signed, -23 is posted
// as 233 instead of being sign-extended.
bool HeadlessBackend::pressKey(WindowHandle window, char character) {
    return postMessage(window, Msg::KeyDown, static_cast<WParam>(static_cast<unsigned char>(character)), 0);
}

bool HeadlessBackend::chooseMenuItem(WindowHandle window, uint16 itemId) {
    return postMessage(window, Msg::Command, itemId, 0);
}

bool HeadlessBackend::scroll(WindowHandle window, ScrollBar bar, ScrollCode code, int16 thumb) {
    const Msg message = bar == ScrollBar::Horizontal ? Msg::HScroll : Msg::VScroll;
    return postMessage(window, message, static_cast<WParam>(code),
                       makeLParam(static_cast<uint16>(thumb), 0));
}

// The key-state argument is 0, so the message reports no button or modifier as held, not even the
// button being pressed.
bool HeadlessBackend::click(WindowHandle window, Msg button, int16 x, int16 y) {
    return postMessage(window, button, 0, makeLParam(static_cast<uint16>(x), static_cast<uint16>(y)));
}

void HeadlessBackend::setPumpHook(PumpHook hook) { pumpHook_ = std::move(hook); }

void HeadlessBackend::setMessageBoxObserver(MessageBoxObserver observer) {
    messageBoxObserver_ = std::move(observer);
}

void HeadlessBackend::clearRecords() {
    messageBoxes_.clear();
    helpRequests_.clear();
    checkChanges_.clear();
    surfaceShortages_.clear();
    surfaceUpdates_ = 0;
    lastSurfaceChange_ = Rect{};
    scrollBarUpdates_ = 0;
    windowsCreated_ = 0;
    windowsDestroyed_ = 0;
    pumpCount_ = 0;
    lastShowCommand_ = 0;
}

int16 HeadlessBackend::systemMetric(SystemMetric metric) {
    switch (metric) {
        case SystemMetric::ScreenWidth: return screenWidth_;
        case SystemMetric::ScreenHeight: return screenHeight_;
        case SystemMetric::FullScreenClientWidth: return screenWidth_;
        case SystemMetric::FullScreenClientHeight:
            // With a screen height of 1080 and a caption of 23 this gives 1057; the cast is needed
            // because int16 operands subtract as int.
            return static_cast<int16>(screenHeight_ - captionHeight_);
        case SystemMetric::VScrollWidth: return scrollBarExtent_;
        case SystemMetric::HScrollHeight: return scrollBarExtent_;
        case SystemMetric::MenuHeight: return menuHeight_;
    }
    return 0;
}

int16 HeadlessBackend::logicalDpi(DeviceCap cap) {
    return cap == DeviceCap::LogPixelsX ? dpiX_ : dpiY_;
}

void HeadlessBackend::windowCreated(Window&) { ++windowsCreated_; }

void HeadlessBackend::windowShown(Window& window, int showCommand) {
    lastShowCommand_ = showCommand;
    // The first showing gives the window its client area; showing it again
    // at the same size changes nothing.
    if (!window.visible || window.clientWidth != clientWidth_ || window.clientHeight != clientHeight_) {
        notifyClientResized(window, clientWidth_, clientHeight_);
    }
}

void HeadlessBackend::windowDestroyed(Window&) { ++windowsDestroyed_; }

void HeadlessBackend::surfaceChanged(Window&, const Rect& changed) {
    ++surfaceUpdates_;
    lastSurfaceChange_ = changed;
}

void HeadlessBackend::surfaceUnavailable(Window&, int16 width, int16 height) {
    surfaceShortages_.push_back(SizeRecord{width, height});
}

// Stores the window's address, not a copy, so once the window is destroyed the record can only
// identify it.
void HeadlessBackend::menuCheckChanged(Window& window, uint16 itemId, bool checked) {
    checkChanges_.push_back(CheckRecord{&window, itemId, checked});
}

void HeadlessBackend::scrollBarChanged(Window&, ScrollBar) { ++scrollBarUpdates_; }

// The count goes up before the hook runs, so a hook reading pumpCount sees 1 on the first pump. An
// empty std::function would throw if called, hence the test.
void HeadlessBackend::pumpEvents(int waitMs) {
    ++pumpCount_;
    if (pumpHook_) pumpHook_(waitMs);
}

int HeadlessBackend::messageBox(WindowHandle owner, const char* text, const char* caption,
                                uint16 style) {
    MessageBoxRecord& record = messageBoxes_.emplace_back();
    record.owner = owner;
    // Building a std::string from a null pointer is undefined, so null text and caption are
    // recorded as empty.
    record.text = text != nullptr ? text : "";
    record.caption = caption != nullptr ? caption : "";
    record.style = style;
    if (messageBoxObserver_) messageBoxObserver_(record);
    // Read after the observer has run, so an observer can choose the answer to this very box
    // through setMessageBoxAnswer.
    return messageBoxAnswer_;
}

bool HeadlessBackend::winHelp(WindowHandle window, const char* helpFile, HelpCommand command,
                              uint32 data) {
    // Recorded whatever the answer, so requests made while help is unavailable are listed too.
    helpRequests_.push_back(HelpRecord{window, helpFile != nullptr ? helpFile : "", command, data});
    return helpAvailable_;
}

}  // namespace vx
