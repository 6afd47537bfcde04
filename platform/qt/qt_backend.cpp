/*
 * Carries out the window services with Qt widgets and hands the user's input back as posted
 * messages. windowCreated makes a frame and keeps its address in the window's backendData, where
 * later calls find it, while frames_ owns it. Posted input raises activity_, which pumpEvents
 * clears on entry and then watches to end its wait. The frame of a destroyed window is parked in
 * destroyedFrames_ until a later pump, and an open message box runs its own loop, counted so that
 * paintIfModal can step in.
 */
#include "platform/qt/qt_backend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/int16_range.h"
#include "platform/qt/client_view.h"
#include "platform/qt/help_file.h"
#include "platform/qt/help_viewer.h"
#include "platform/qt/main_frame.h"
#include "platform/qt/message_box_width.h"
#include "platform/qt/program_scroll_bar.h"
#include "platform/qt/program_text.h"
#include "platform/window/display_defaults.h"

namespace vx {

namespace {

// A length in Qt's logical pixels as the program sees it, in device pixels.
int16 toDevice(int logical, qreal ratio) { return roundToNonNegativeInt16(logical * ratio); }

// The display refreshes at this rate when it does not say.
constexpr double assumedRefreshRate = 60.0;

// The icon is one value held in bits 4 to 7, not a set of flags, so it is masked out and compared
// whole: 0x0011 gives 0x0010, Critical.
QMessageBox::Icon iconOf(uint16 style) {
    switch (style & 0x00F0u) {
        case 0x0010u: return QMessageBox::Critical;
        case 0x0020u: return QMessageBox::Question;
        case mbIconExclamation: return QMessageBox::Warning;
        case mbIconInformation: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

}  // namespace

QtWindowBackend::QtWindowBackend() {
    // Every number box of the window, its dialogs and panels shows and reads
    // numbers in the C form ("0.3"), as the files and the command line do,
    // whatever the user's locale; the C library's calls are kept to the C
    // form where they format or read numbers (platform/c_numbers.h).
    QLocale::setDefault(QLocale::c());
}

// Defined here because the header only declares QtMainFrame and HelpViewer, and destroying their
// unique_ptr needs the complete types.
QtWindowBackend::~QtWindowBackend() = default;

// The result is null once windowDestroyed has cleared backendData, so callers test it before use.
QtMainFrame* QtWindowBackend::frame(const Window& window) const {
    return static_cast<QtMainFrame*>(window.backendData);
}

// --- the display -------------------------------------------------------------

QScreen* QtWindowBackend::screen() const {
    // The first frame that reports a screen decides, in order of creation.
    for (const auto& frame : frames_) {
        if (QScreen* s = frame->screen()) return s;
    }
    return QGuiApplication::primaryScreen();
}

// The program works in device pixels (the client area is measured in them):
// its screen, bars and dpi are in device pixels as well.
int16 QtWindowBackend::systemMetric(SystemMetric metric) {
    namespace dd = display_defaults;
    const QScreen* s = screen();
    const QStyle* style = QApplication::style();
    const QtMainFrame* any = frames_.empty() ? nullptr : frames_.front().get();
    const qreal r = s != nullptr ? s->devicePixelRatio() : 1.0;
    switch (metric) {
        case SystemMetric::ScreenWidth: return s != nullptr ? toDevice(s->geometry().width(), r) : dd::screenWidth;
        case SystemMetric::ScreenHeight: return s != nullptr ? toDevice(s->geometry().height(), r) : dd::screenHeight;
        case SystemMetric::FullScreenClientWidth:
            // A maximised window fills the free part of the screen; its
            // frame lies off the screen, its title bar does not.
            return s != nullptr ? toDevice(s->availableGeometry().width(), r) : dd::screenWidth;
        case SystemMetric::FullScreenClientHeight: {
            // Both heights are logical, so the title comes off before scaling: 1040 less 30 at
            // ratio 2 gives 2020.
            const int title = style->pixelMetric(QStyle::PM_TitleBarHeight);
            return s != nullptr ? toDevice(s->availableGeometry().height() - title, r)
                                : static_cast<int16>(dd::screenHeight - dd::captionHeight);
        }
        case SystemMetric::VScrollWidth:
            // A real bar of the first frame is measured when there is one; the style's general
            // extent stands in before that.
            if (any != nullptr) return toDevice(any->scrollBar(ScrollBar::Vertical)->sizeHint().width(), r);
            return toDevice(style->pixelMetric(QStyle::PM_ScrollBarExtent), r);
        case SystemMetric::HScrollHeight:
            if (any != nullptr) return toDevice(any->scrollBar(ScrollBar::Horizontal)->sizeHint().height(), r);
            return toDevice(style->pixelMetric(QStyle::PM_ScrollBarExtent), r);
        case SystemMetric::MenuHeight:
            if (any != nullptr && any->menuWidget() != nullptr) {
                return toDevice(any->menuWidget()->sizeHint().height(), r);
            }
            // With no menu to measure, an empty temporary menu bar supplies the height.
            return toDevice(QMenuBar().sizeHint().height(), r);
    }
    return 0;
}

int16 QtWindowBackend::logicalDpi(DeviceCap cap) {
    const QScreen* s = screen();
    if (s == nullptr) return display_defaults::dpi;
    // Qt's logical dpi counts logical pixels per inch; a logical pixel is
    // devicePixelRatio device pixels.
    const double dpi = (cap == DeviceCap::LogPixelsX ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()) *
                       s->devicePixelRatio();
    // For example, 96 logical dots per inch at a ratio of 1.5 give 144.
    return roundToNonNegativeInt16(dpi);
}

double QtWindowBackend::refreshRate() {
    const QScreen* s = screen();
    const double rate = s != nullptr ? s->refreshRate() : 0.0;
    // Zero covers both a missing screen and one that reports no rate.
    return rate > 0.0 ? rate : assumedRefreshRate;
}

// --- windows ------------------------------------------------------------------

void QtWindowBackend::windowCreated(Window& window) {
    // The frame is on the heap, so the address kept in backendData stays good when the vector
    // grows or moves its elements.
    auto& made = frames_.emplace_back(std::make_unique<QtMainFrame>(window, *this));
    window.backendData = made.get();
}

void QtWindowBackend::windowShown(Window& window, int showCommand) {
    if (QtMainFrame* f = frame(window)) f->showForProgram(showCommand);
}

void QtWindowBackend::windowDestroyed(Window& window) {
    QtMainFrame* f = frame(window);
    // Cleared before release(), so that any call for this window from here on finds no frame and
    // does nothing.
    window.backendData = nullptr;
    if (f == nullptr) return;
    f->release();
    const auto found = std::find_if(frames_.begin(), frames_.end(),
                                    [f](const auto& owned) { return owned.get() == f; });
    if (found != frames_.end()) {
        // Ownership moves out before the erase, which then removes an empty pointer; the frame
        // itself lives on, as one of its handlers may still be running.
        destroyedFrames_.push_back(std::move(*found));
        frames_.erase(found);
    }
}

void QtWindowBackend::buryFrames() { destroyedFrames_.clear(); }

void QtWindowBackend::surfaceChanged(Window& window, const Rect& changed) {
    frameCounter_.surfaceUpdated();
    if (QtMainFrame* f = frame(window)) f->showSurface(changed);
}

void QtWindowBackend::menuCheckChanged(Window& window, uint16 itemId, bool checked) {
    if (QtMainFrame* f = frame(window)) f->showCheck(itemId, checked);
}

void QtWindowBackend::menuChanged(Window& window) {
    if (QtMainFrame* f = frame(window)) f->showMenuChange();
}

void QtWindowBackend::scrollBarChanged(Window& window, ScrollBar bar) {
    if (QtMainFrame* f = frame(window)) f->showScrollBar(bar);
}

// --- input --------------------------------------------------------------------

void QtWindowBackend::post(WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    // The message is queued before the flag goes up, so a wait that ends on the flag has something
    // to deliver.
    postMessage(window, message, wParam, lParam);
    noteActivity();
}

void QtWindowBackend::paintIfModal(Window& window) {
    if (openMessageBoxes_ > 0 && window.invalid && isWindow(&window)) sendMessage(&window, Msg::Paint, 0, 0);
}

// Pending events are handled first in every case. With waitMs 0 the call then returns, a positive
// value waits at most about that long, and a negative one starts no timer and waits until there is
// activity.
void QtWindowBackend::pumpEvents(int waitMs) {
    buryFrames();
    activity_ = false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (waitMs == 0 || activity_) return;

    // Nothing for the program yet: sleep in the event dispatcher until input
    // comes or the time is up.
    bool timedOut = false;
    // Declared outside the branch so that it outlives the wait. Its timeout is itself an event,
    // which wakes the dispatcher when no input comes.
    QTimer timer;
    if (waitMs > 0) {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [&timedOut] { timedOut = true; });
        timer.start(waitMs);
    }
    // An event that means nothing to the program also wakes the dispatcher, so the loop sleeps
    // again until one of the flags is set.
    while (!activity_ && !timedOut) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

// --- the system's dialogs -------------------------------------------------------

int QtWindowBackend::messageBox(WindowHandle owner, const char* text, const char* caption, uint16 style) {
    // An owner that is not a live window gives a null parent, and the box opens without one.
    QWidget* parent = frameOf(owner);
    QMessageBox box(iconOf(style), programText(caption), programText(text), QMessageBox::Ok,
                    parent);
    box.setWindowModality(Qt::ApplicationModal);
    fitOneLineText(box);
    // Recorded before exec(), so the entry can already be read while the box is open.
    messageBoxes_.push_back(MessageBoxRecord{box.windowTitle(), box.text(), static_cast<int>(box.icon())});
    if (autoAnswer_) {
        // The zero timer fires once exec() runs its loop, so the click closes a box that is
        // already open. With the box as context, the call is dropped if the box goes first.
        QTimer::singleShot(0, &box, [&box] {
            if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->click();
        });
    }
    // A count rather than a flag: when a second box opens over the first and closes, 2 falls back
    // to 1 and paintIfModal keeps working.
    ++openMessageBoxes_;
    box.exec();
    --openMessageBoxes_;
    // OK is the only button, so closing the box in any way gives the same answer.
    return idOk;
}

bool QtWindowBackend::winHelp(WindowHandle /*window*/, const char* helpFile, HelpCommand command,
                              uint32 /*data*/) {
    if (command == HelpCommand::Quit) {
        // The viewer is hidden, not deleted, and serves the next request; Quit before any help
        // creates nothing.
        if (help_ != nullptr) help_->hide();
        return true;
    }
    if (help_ == nullptr) help_ = std::make_unique<HelpViewer>();
    const QString requested = QString::fromLatin1(helpFile);
    const QString path = findHelpDocument(requested);
    // A document that is not found and one that cannot be shown both end at the missing page and
    // return false.
    if (!path.isEmpty() && help_->showIndex(path)) return true;
    help_->showMissing(helpDocumentName(requested), helpSearchFolders());
    return false;
}

// --- for tests ------------------------------------------------------------------

QWidget* QtWindowBackend::frameOf(WindowHandle window) const {
    // The handle is checked before it is dereferenced, here and in the lookups below, so one that
    // is no longer a window gives nullptr.
    return isWindow(window) ? frame(*window) : nullptr;
}

QWidget* QtWindowBackend::clientOf(WindowHandle window) const {
    QtMainFrame* f = isWindow(window) ? frame(*window) : nullptr;
    return f != nullptr ? f->client() : nullptr;
}

QScrollBar* QtWindowBackend::scrollBarOf(WindowHandle window, ScrollBar bar) const {
    QtMainFrame* f = isWindow(window) ? frame(*window) : nullptr;
    return f != nullptr ? f->scrollBar(bar) : nullptr;
}

QAction* QtWindowBackend::menuActionOf(WindowHandle window, uint16 itemId) const {
    QtMainFrame* f = isWindow(window) ? frame(*window) : nullptr;
    return f != nullptr ? f->menuAction(itemId) : nullptr;
}

QTextBrowser* QtWindowBackend::helpBrowser() const { return help_ != nullptr ? help_->browser() : nullptr; }

}  // namespace vx
