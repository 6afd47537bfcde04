#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "platform/qt/frame_log.h"
#include "platform/window/window_backend.h"

class QAction;
class QScreen;
class QMessageBox;
class QScrollBar;
class QTextBrowser;
class QWidget;

// The window services on a real display, through Qt Widgets: each window is
// a main window with the class's icon, a menu bar built from the window's
// menu, a client widget that shows the window's surface, and a horizontal
// and a vertical scroll bar. What the user does becomes messages posted to
// the window; what the program sets (marks, thumbs, pixels) is shown.
namespace vx {

class QtMainFrame;
class HelpViewer;

class QtWindowBackend final : public WindowBackend {
public:
    // A QApplication must exist for as long as the backend does.
    QtWindowBackend();
    ~QtWindowBackend() override;
    QtWindowBackend(const QtWindowBackend&) = delete;
    QtWindowBackend& operator=(const QtWindowBackend&) = delete;

    // --- WindowBackend ----------------------------------------------------
    int16 systemMetric(SystemMetric metric) override;
    int16 logicalDpi(DeviceCap cap) override;
    double refreshRate() override;
    void windowCreated(Window& window) override;
    void windowShown(Window& window, int showCommand) override;
    void windowDestroyed(Window& window) override;
    void surfaceChanged(Window& window, const Rect& changed) override;
    void menuCheckChanged(Window& window, uint16 itemId, bool checked) override;
    void menuChanged(Window& window) override;
    void scrollBarChanged(Window& window, ScrollBar bar) override;
    void pumpEvents(int waitMs) override;
    int messageBox(WindowHandle owner, const char* text, const char* caption,
                   uint16 style) override;
    bool winHelp(WindowHandle window, const char* helpFile, HelpCommand command,
                 uint32 data) override;

    // --- what the frames tell the backend -----------------------------------
    // Something the program must see happened (a message was posted, the
    // client area changed or needs painting): a wait for input ends.
    void noteActivity() { activity_ = true; }
    // Posts a message for the program and ends a wait for input.
    void post(WindowHandle window, Msg message, WParam wParam, LParam lParam);
    // While a message box is open the message loop does not run: a window
    // that needs painting gets its Paint at once, as the box's own loop
    // would deliver it.
    void paintIfModal(Window& window);
    FrameCounter& frameCounter() { return frameCounter_; }

    // --- for tests ------------------------------------------------------------
    struct MessageBoxRecord {
        QString caption;
        QString text;
        int icon = 0;  // QMessageBox::Icon of the box that was shown
    };
    // With auto-answer on, each box is shown as usual and then answered OK
    // by the program itself, so nothing waits for a person.
    void setMessageBoxAutoAnswer(bool on) { autoAnswer_ = on; }
    const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }

    // The widgets of a window, nullptr when it has none.
    QWidget* frameOf(WindowHandle window) const;
    QWidget* clientOf(WindowHandle window) const;
    QScrollBar* scrollBarOf(WindowHandle window, ScrollBar bar) const;
    QAction* menuActionOf(WindowHandle window, uint16 itemId) const;
    // The help viewer's page, once help has been asked for.
    QTextBrowser* helpBrowser() const;

private:
    QtMainFrame* frame(const Window& window) const;
    // The screen of the first window, or the primary screen before there is one.
    QScreen* screen() const;
    void buryFrames();

    bool activity_ = false;
    int openMessageBoxes_ = 0;
    FrameCounter frameCounter_;
    bool autoAnswer_ = false;
    std::vector<MessageBoxRecord> messageBoxes_;
    std::vector<std::unique_ptr<QtMainFrame>> frames_;
    // Frames of destroyed windows, deleted at the next pump, outside any of
    // their own event handlers.
    std::vector<std::unique_ptr<QtMainFrame>> destroyedFrames_;
    std::unique_ptr<HelpViewer> help_;
};

}  // namespace vx
