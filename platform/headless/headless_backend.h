#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/window/display_defaults.h"
#include "platform/window/window_backend.h"

namespace vx {

// A display that is not there: windows get a client area of a chosen size,
// the screen has a chosen size and density, input is whatever the caller
// posts, and everything the program shows the user (message boxes, help,
// check marks, new pixels) is recorded for inspection. Message boxes are
// answered with idOk; pumping events never waits.
class HeadlessBackend : public WindowBackend {
public:
    struct MessageBoxRecord {
        WindowHandle owner = nullptr;
        std::string text;
        std::string caption;
        uint16 style = 0;
    };
    struct HelpRecord {
        WindowHandle window = nullptr;
        std::string file;
        HelpCommand command = HelpCommand::Index;
        uint32 data = 0;
    };
    struct SizeRecord {
        int16 width = 0;
        int16 height = 0;
    };
    struct CheckRecord {
        WindowHandle window = nullptr;
        uint16 itemId = 0;
        bool checked = false;
    };
    using MessageBoxObserver = std::function<void(const MessageBoxRecord&)>;
    using PumpHook = std::function<void(int waitMs)>;

    // --- the display ------------------------------------------------------
    // The client size a window gets when shown (640x480 unless set).
    void setClientSize(int16 width, int16 height);
    // The screen (1920x1080 unless set). A maximised client area is the
    // screen less the title bar: screenHeight - captionHeight (23).
    void setScreenSize(int16 width, int16 height);
    void setCaptionHeight(int16 height);
    void setScrollBarExtent(int16 extent);  // 17
    void setMenuHeight(int16 height);       // 19
    void setDpi(int16 x, int16 y);          // 96, 96
    void setMessageBoxAnswer(int answer);   // idOk
    void setHelpAvailable(bool available);  // true: winHelp succeeds

    int16 clientWidth() const { return clientWidth_; }
    int16 clientHeight() const { return clientHeight_; }

    // --- input ----------------------------------------------------------------
    // The user resized the window: the surface follows and Size is sent.
    void resizeClient(WindowHandle window, int16 width, int16 height);
    // What the user does, as it arrives in the queue (false if it is full).
    // A key that types `character` is a KeyDown; the loop's translateMessage
    // turns it into Char.
    static bool pressKey(WindowHandle window, char character);
    static bool chooseMenuItem(WindowHandle window, uint16 itemId);
    static bool scroll(WindowHandle window, ScrollBar bar, ScrollCode code, int16 thumb = 0);
    static bool click(WindowHandle window, Msg button, int16 x = 0, int16 y = 0);
    // Runs on every pumpEvents (each peekMessage and waitMessage), so a test
    // can feed input the moment the program looks for it.
    void setPumpHook(PumpHook hook);
    // Called as each message box is shown, e.g. to print it.
    void setMessageBoxObserver(MessageBoxObserver observer);

    // --- records ----------------------------------------------------------------
    const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }
    const std::vector<HelpRecord>& helpRequests() const { return helpRequests_; }
    const std::vector<CheckRecord>& checkChanges() const { return checkChanges_; }
    int surfaceUpdates() const { return surfaceUpdates_; }
    Rect lastSurfaceChange() const { return lastSurfaceChange_; }
    // The client sizes no surface could be had for (reported, not printed).
    const std::vector<SizeRecord>& surfaceShortages() const { return surfaceShortages_; }
    int scrollBarUpdates() const { return scrollBarUpdates_; }
    int windowsCreated() const { return windowsCreated_; }
    int windowsDestroyed() const { return windowsDestroyed_; }
    int pumpCount() const { return pumpCount_; }
    int lastShowCommand() const { return lastShowCommand_; }
    // Forgets the records; the display settings stay.
    void clearRecords();

    // --- WindowBackend ----------------------------------------------------
    int16 systemMetric(SystemMetric metric) override;
    int16 logicalDpi(DeviceCap cap) override;
    double refreshRate() override { return 0.0; }
    void windowCreated(Window& window) override;
    void windowShown(Window& window, int showCommand) override;
    void windowDestroyed(Window& window) override;
    void surfaceChanged(Window& window, const Rect& changed) override;
    void surfaceUnavailable(Window& window, int16 width, int16 height) override;
    void menuCheckChanged(Window& window, uint16 itemId, bool checked) override;
    void scrollBarChanged(Window& window, ScrollBar bar) override;
    void pumpEvents(int waitMs) override;
    int messageBox(WindowHandle owner, const char* text, const char* caption,
                   uint16 style) override;
    bool winHelp(WindowHandle window, const char* helpFile, HelpCommand command,
                 uint32 data) override;

private:
    int16 clientWidth_ = display_defaults::clientWidth;
    int16 clientHeight_ = display_defaults::clientHeight;
    int16 screenWidth_ = display_defaults::screenWidth;
    int16 screenHeight_ = display_defaults::screenHeight;
    int16 captionHeight_ = display_defaults::captionHeight;
    int16 scrollBarExtent_ = display_defaults::scrollBarExtent;
    int16 menuHeight_ = display_defaults::menuHeight;
    int16 dpiX_ = display_defaults::dpi;
    int16 dpiY_ = display_defaults::dpi;
    int messageBoxAnswer_ = idOk;
    bool helpAvailable_ = true;
    PumpHook pumpHook_;
    MessageBoxObserver messageBoxObserver_;

    std::vector<MessageBoxRecord> messageBoxes_;
    std::vector<HelpRecord> helpRequests_;
    std::vector<CheckRecord> checkChanges_;
    std::vector<SizeRecord> surfaceShortages_;
    int surfaceUpdates_ = 0;
    Rect lastSurfaceChange_;
    int scrollBarUpdates_ = 0;
    int windowsCreated_ = 0;
    int windowsDestroyed_ = 0;
    int pumpCount_ = 0;
    int lastShowCommand_ = 0;
};

}  // namespace vx
