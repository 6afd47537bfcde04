#pragma once

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/types.h"

// The window services the program runs on: a window class and one main
// window with a menu, two scroll bars and a client area; a message queue that
// is polled without blocking; device contexts of the client area; message
// boxes and the help viewer. Everything that does not depend on a display is
// implemented here once; what does (showing the window, real input, the
// screen's metrics, message boxes, help) is the installed WindowBackend's.
namespace vx {

struct Window;
struct SurfaceView;
struct Menu;
struct MenuNode;
using WindowHandle = Window*;
using MenuHandle = Menu*;
using InstanceHandle = const void*;

enum class Msg : uint16 {
    Null = 0,
    Create,
    Destroy,
    Size,
    Paint,
    Close,
    Quit,
    KeyDown,  // wParam: the character the key types, 0 if none
    Char,     // wParam: the character code
    Command,  // wParam: the menu item's identifier
    HScroll,  // wParam: ScrollCode; low word of lParam: thumb position
    VScroll,
    LButtonDown,
    RButtonDown,
    // Beyond the classic messages, from a pointer with a wheel:
    MouseDrag,   // the left button held and moved: lParam's words are dx and dy (int16 pixels)
    MouseWheel,  // wParam: the wheel's turn as an int16, 120 for one notch away from the user
};

enum class ScrollCode : uint16 {
    LineUp = 0,
    LineDown = 1,
    PageUp = 2,
    PageDown = 3,
    ThumbPosition = 4,
    ThumbTrack = 5,
    Top = 6,
    Bottom = 7,
    EndScroll = 8,
};

enum class ScrollBar : uint8 { Horizontal, Vertical };

enum class SystemMetric : uint8 {
    ScreenWidth,           // the whole screen
    ScreenHeight,
    FullScreenClientWidth, // a maximised window's client area
    FullScreenClientHeight,
    VScrollWidth,          // width of a vertical scroll bar
    HScrollHeight,         // height of a horizontal scroll bar
    MenuHeight,            // height of a one-line menu bar
};

enum class DeviceCap : uint8 { LogPixelsX, LogPixelsY };

// Message box styles: one button set and one icon, or'ed together.
enum MessageBoxStyle : uint16 {
    mbOk = 0x0000,
    mbIconExclamation = 0x0030,
    mbIconInformation = 0x0040,
};
constexpr int idOk = 1;

enum class MenuCheck : uint8 { Unchecked, Checked };
enum class HelpCommand : uint8 { Index, Contents, Quit };

enum ClassStyle : uint16 { csVRedraw = 0x0001, csHRedraw = 0x0002 };
enum WindowStyle : uint32 {
    wsOverlappedWindow = 0x00CF0000u,
    wsVScroll = 0x00200000u,
    wsHScroll = 0x00100000u,
};
constexpr int16 useDefault = static_cast<int16>(0x8000);

enum class StockIcon : uint8 { Application };
enum class StockCursor : uint8 { Arrow };

using WindowProc = LResult (*)(WindowHandle, Msg, WParam, LParam);

struct WindowClass {
    const char* className = nullptr;
    uint16 style = 0;
    WindowProc proc = nullptr;
    StockIcon icon = StockIcon::Application;
    StockCursor cursor = StockCursor::Arrow;
    ColorRef background = 0;
    const char* menuName = nullptr;
};

struct MessageRecord {
    WindowHandle window = nullptr;
    Msg message = Msg::Null;
    WParam wParam = 0;
    LParam lParam = 0;
};

struct PaintInfo {
    DcHandle dc = nullptr;
    Rect paint;  // the part of the client area to repaint
};

// --- classes, windows, menus -------------------------------------------
bool registerClass(const WindowClass& windowClass);  // false if the name is taken
bool isClassRegistered(const char* className);
MenuHandle loadMenu(InstanceHandle instance, const char* name);  // the program's menu resource
WindowHandle createWindow(const char* className, const char* title, uint32 style, int16 x,
                          int16 y, int16 width, int16 height, WindowHandle parent,
                          MenuHandle menu, InstanceHandle instance);
// Delivers Size when the window first gets its client area; answers whether
// the window was visible before.
bool showWindow(WindowHandle window, int showCommand);
bool updateWindow(WindowHandle window);                 // delivers Paint if invalid
bool destroyWindow(WindowHandle window);                // delivers Destroy
bool isWindow(WindowHandle window);
Rect getClientRect(WindowHandle window);
MenuHandle getMenu(WindowHandle window);
// Returns the previous state, or -1 if the menu has no such item.
int checkMenuItem(MenuHandle menu, uint16 itemId, MenuCheck check);
bool isMenuItemChecked(MenuHandle menu, uint16 itemId);
// Changes of a loaded menu while the program runs (the recent files, the
// gallery); the items are platform/window/menu.h's. The window showing the
// menu follows each change.
enum class MenuPlace : uint8 { Before, After };
// Puts `item` (a command, a separator, or a drop-down with its items) just
// before or after the command `anchorId`, in the same list. False when the
// menu has no such command, or already has a command of the item's.
bool insertMenuItem(MenuHandle menu, uint16 anchorId, MenuPlace place, const MenuNode& item);
// Removes the command; of two separators it kept apart, one goes with it.
// False when the menu has no such command.
bool removeMenuItem(MenuHandle menu, uint16 itemId);
// A command's text and status tip. False when the menu has no such command.
bool setMenuItemText(MenuHandle menu, uint16 itemId, const std::string& text, const std::string& statusTip = {});

// --- the message queue --------------------------------------------------
// Takes the next message if there is one; never waits. Posted messages come
// first, in order; then Quit, once postQuitMessage was called; then a Paint
// for a window with an invalid client area, until beginPaint validates it.
bool peekMessage(MessageRecord& out);
// Waits until a message is queued or `timeoutMs` passes (negative: no limit).
void waitMessage(int timeoutMs);
// A KeyDown that types a character queues the Char message for it.
bool translateMessage(const MessageRecord& message);
LResult dispatchMessage(const MessageRecord& message);
LResult sendMessage(WindowHandle window, Msg message, WParam wParam, LParam lParam);
bool postMessage(WindowHandle window, Msg message, WParam wParam, LParam lParam);
void postQuitMessage(int exitCode);
// Close destroys the window; everything else is answered with 0.
LResult defWindowProc(WindowHandle window, Msg message, WParam wParam, LParam lParam);

// --- scroll bars ----------------------------------------------------------
void setScrollRange(WindowHandle window, ScrollBar bar, int16 minimum, int16 maximum,
                    bool redraw);
int16 setScrollPos(WindowHandle window, ScrollBar bar, int16 position, bool redraw);  // old pos
int16 getScrollPos(WindowHandle window, ScrollBar bar);
void getScrollRange(WindowHandle window, ScrollBar bar, int16& minimum, int16& maximum);

// --- device contexts of the client area -----------------------------------
DcHandle getDC(WindowHandle window);
int releaseDC(WindowHandle window, DcHandle dc);  // 1 if released
// Copies the client's `rows` of a frame drawn on `canvas` onto the window's
// surface and shows them, where the display does both at once (true);
// false where the frame is to be copied with bitBlt as ever.
bool takeFrame(WindowHandle window, const SurfaceView& canvas, const Rect& rows);
// While on, contexts are taken for a frame that is copied over the whole
// client before they are released: what the surface holds until then
// matters to nobody, so the display need not bring it up to date first.
void drawingWholeFrame(WindowHandle window, bool on);
DcHandle beginPaint(WindowHandle window, PaintInfo& info);
void endPaint(WindowHandle window, const PaintInfo& info);
// The whole client area waits for one Paint (see peekMessage).
void invalidateWindow(WindowHandle window);
int16 getSystemMetrics(SystemMetric metric);
int16 getDeviceCaps(DcHandle dc, DeviceCap cap);

// --- the system's dialogs -------------------------------------------------
int messageBox(WindowHandle owner, const char* text, const char* caption, uint16 style);
bool winHelp(WindowHandle window, const char* helpFile, HelpCommand command, uint32 data);

// --- checks for tests and tools -------------------------------------------
struct WindowServiceCounts {
    int liveWindowDCs = 0;  // contexts of windows taken and not yet released
    int queuedMessages = 0; // posted and not yet taken
    int misuses = 0;        // bad releases since start or the last resetWindowMisuses
};
WindowServiceCounts windowServiceCounts();
void resetWindowMisuses();

using WindowMisuseHandler = void (*)(const char* what);
// Misuse (releasing a context twice, or one that is not the window's) is
// counted and handed to this handler; with none set (the default, or
// nullptr) it goes to the drawing layer's misuse handler.
void setWindowMisuseHandler(WindowMisuseHandler handler);

// Forgets every class, window, loaded menu and queued message, and releases
// contexts still out, as if the program had ended; menu resources stay
// registered. For tests and tools that run the program more than once.
void resetWindowServices();

// Capacity of the message queue; postMessage fails when it is full.
constexpr int messageQueueCapacity = 1024;

}  // namespace vx
