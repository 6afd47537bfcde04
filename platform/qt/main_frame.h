#pragma once

#include <QMainWindow>
#include <QProxyStyle>
#include <map>
#include <memory>

#include "platform/window/window.h"

class QAction;
class QMenu;

// The main window that shows one of the program's windows: the title, the
// class's icon, the menu bar built from the window's menu, the client view
// and the two scroll bars around it.
namespace vx {

class ClientView;
class ProgramScrollBar;
class QtWindowBackend;
struct MenuNode;

// In this style a separator in the menu bar pushes the entries after it to
// the right end of the bar (the separator itself is not drawn).
class RightEndMenuBarStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

class QtMainFrame final : public QMainWindow {
public:
    QtMainFrame(Window& window, QtWindowBackend& backend);
    ~QtMainFrame() override;

    // Shows the frame as the show command asks and tells the window its
    // client size.
    void showForProgram(int showCommand);
    // The window is destroyed: the frame hides for good.
    void release();

    void showSurface(const Rect& changed);
    void showCheck(uint16 itemId, bool checked);
    void showScrollBar(ScrollBar bar);

    ClientView* client() const { return client_; }
    ProgramScrollBar* scrollBar(ScrollBar bar) const;
    QAction* menuAction(uint16 itemId) const;
    Window& window() const { return window_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenuBar(const Menu& menu);
    void addItems(QMenu* menu, const std::vector<MenuNode>& nodes);
    QSize defaultSize() const;
    void limitClientSize();

    Window& window_;
    QtWindowBackend& backend_;
    ClientView* client_ = nullptr;
    ProgramScrollBar* horizontal_ = nullptr;
    ProgramScrollBar* vertical_ = nullptr;
    std::map<uint16, QAction*> actions_;
    std::unique_ptr<RightEndMenuBarStyle> menuBarStyle_;
    bool shownOnce_ = false;
    bool released_ = false;
};

}  // namespace vx
