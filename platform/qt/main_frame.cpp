#include "platform/qt/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <algorithm>

#include "platform/qt/client_view.h"
#include "platform/qt/program_scroll_bar.h"
#include "platform/qt/program_text.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/stock_icons.h"
#include "platform/surface_limit.h"
#include "platform/window/menu.h"

namespace vx {

namespace {

// Marks as the program's menus show them: a mark, or nothing at all (an
// item that may be checked would otherwise show an empty box).
void applyCheck(QAction* action, bool checked) {
    action->setCheckable(checked);
    action->setChecked(checked);
}

// Show commands of the program's window system.
constexpr int swHide = 0;
constexpr int swShowMinimized = 2;
constexpr int swShowMaximized = 3;
constexpr int swShowMinNoActive = 7;
constexpr int swMinimize = 6;

}  // namespace

int RightEndMenuBarStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                    QStyleHintReturn* returnData) const {
    if (hint == SH_DrawMenuBarSeparator) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QtMainFrame::QtMainFrame(Window& window, QtWindowBackend& backend)
    : window_(window), backend_(backend) {
    setWindowTitle(QString::fromLatin1(window.title.c_str()));
    setWindowIcon(stockIcon(window.windowClass.icon));

    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    client_ = new ClientView(window, backend, central);
    horizontal_ = new ProgramScrollBar(Qt::Horizontal, window, ScrollBar::Horizontal, backend, central);
    vertical_ = new ProgramScrollBar(Qt::Vertical, window, ScrollBar::Vertical, backend, central);
    // The square where the two bars meet.
    auto* corner = new QWidget(central);
    corner->setFixedSize(vertical_->sizeHint().width(), horizontal_->sizeHint().height());
    grid->addWidget(client_, 0, 0);
    grid->addWidget(vertical_, 0, 1);
    grid->addWidget(horizontal_, 1, 0);
    grid->addWidget(corner, 1, 1);
    horizontal_->setVisible((window.style & wsHScroll) != 0);
    vertical_->setVisible((window.style & wsVScroll) != 0);
    corner->setVisible(horizontal_->isVisibleTo(central) && vertical_->isVisibleTo(central));
    setCentralWidget(central);
    setFocusProxy(client_);

    if (window.menu != nullptr) buildMenuBar(*window.menu);

    // Closing from the keyboard where no window manager takes the key.
    auto* closeKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(closeKey, &QShortcut::activated, this, [this] { backend_.post(&window_, Msg::Close, 0, 0); });
}

QtMainFrame::~QtMainFrame() {
    // The bar uses the style until it is gone; the style goes first.
    if (QMenuBar* bar = menuWidget() != nullptr ? menuBar() : nullptr) bar->setStyle(nullptr);
}

void QtMainFrame::buildMenuBar(const Menu& menu) {
    QMenuBar* bar = menuBar();
    menuBarStyle_ = std::make_unique<RightEndMenuBarStyle>();
    bar->setStyle(menuBarStyle_.get());
    addEntries(menu);
}

void QtMainFrame::addEntries(const Menu& menu) {
    QMenuBar* bar = menuBar();
    bool pushedRight = false;
    for (const MenuNode& entry : menu.bar) {
        std::string text = entry.text;
        // A leading backspace places the entry (and any after it) at the
        // right end of the bar.
        if (!text.empty() && text.front() == '\b') {
            text.erase(0, 1);
            if (!pushedRight) bar->addSeparator();
            pushedRight = true;
        }
        const QString title = QString::fromLatin1(text.c_str());
        if (entry.children.empty()) {
            QAction* action = bar->addAction(title);
            actions_[entry.id] = action;
            const uint16 id = entry.id;
            connect(action, &QAction::triggered, this, [this, id] { backend_.post(&window_, Msg::Command, id, 0); });
        } else {
            addItems(bar->addMenu(title), entry.children);
        }
    }
}

void QtMainFrame::addItems(QMenu* menu, const std::vector<MenuNode>& nodes) {
    for (const MenuNode& node : nodes) {
        if (node.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        const QString title = programText(node.text.data(), node.text.size());
        if (!node.children.empty()) {
            addItems(menu->addMenu(title), node.children);
            continue;
        }
        QAction* action = menu->addAction(title);
        // "Text\tCtrl+O": what follows the tab is the item's shortcut.
        const qsizetype tab = title.indexOf(QLatin1Char('\t'));
        if (tab >= 0) action->setShortcut(QKeySequence(title.mid(tab + 1)));
        applyCheck(action, node.checked);
        if (!node.statusTip.empty()) {
            // Also as a tool tip: the frame has no status bar to show it in.
            const QString tip = QString::fromStdString(node.statusTip);
            action->setStatusTip(tip);
            action->setToolTip(tip);
            menu->setToolTipsVisible(true);
        }
        actions_[node.id] = action;
        const uint16 id = node.id;
        connect(action, &QAction::triggered, this, [this, action, id] {
            // Choosing an item never moves its mark by itself: the mark is
            // the program's to set.
            applyCheck(action, isMenuItemChecked(window_.menu, id));
            backend_.post(&window_, Msg::Command, id, 0);
        });
    }
}

QSize QtMainFrame::defaultSize() const {
    // Like a window placed by default: half the free screen each way, and
    // no smaller than the classic 640 x 480 where the screen allows.
    const QScreen* screen = this->screen();
    if (screen == nullptr) return QSize(640, 480);
    const QSize free = screen->availableGeometry().size();
    return QSize(std::min(free.width(), std::max(640, free.width() / 2)),
                 std::min(free.height(), std::max(480, free.height() / 2)));
}

void QtMainFrame::showForProgram(int showCommand) {
    client_->setResizeReporting(false);
    if (!shownOnce_) resize(defaultSize());
    switch (showCommand) {
        case swHide: hide(); break;
        case swShowMinimized:
        case swMinimize:
        case swShowMinNoActive: showMinimized(); break;
        case swShowMaximized: showMaximized(); break;
        default: show(); break;
    }
    // Lay the frame out now, so the client view has its real size.
    if (layout() != nullptr) layout()->activate();
    if (centralWidget()->layout() != nullptr) centralWidget()->layout()->activate();
    if (!shownOnce_) {
        shownOnce_ = true;
        limitClientSize();
        if (QWindow* native = windowHandle()) native->installEventFilter(this);
        client_->setFocus();
    }
    client_->reportSize();
    client_->setResizeReporting(true);
}

void QtMainFrame::limitClientSize() {
    // The largest client area this machine can hold, and the frame around
    // it: however a window manager sizes the frame, neither the program's
    // surface nor the toolkit's backing store is asked for more.
    const int side = static_cast<int>(largestClientSide() / devicePixelRatioF());
    client_->setMaximumSize(side, side);
    setMaximumSize(side + std::max(0, width() - client_->width()), side + std::max(0, height() - client_->height()));
}

void QtMainFrame::release() {
    released_ = true;
    if (QWindow* native = windowHandle()) native->removeEventFilter(this);
    client_->setResizeReporting(false);
    hide();
}

void QtMainFrame::showSurface(const Rect& changed) {
    client_->showPixels(QRect(changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top));
}

void QtMainFrame::showCheck(uint16 itemId, bool checked) {
    if (QAction* action = menuAction(itemId)) applyCheck(action, checked);
}

void QtMainFrame::showMenuChange() {
    if (window_.menu == nullptr) return;
    // The old drop-downs (their sub-menus and actions are their children)
    // go once control is back in the event loop; the style stays on the bar.
    QMenuBar* bar = menuBar();
    const QList<QMenu*> old = bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    bar->clear();
    for (QMenu* dropDown : old) dropDown->deleteLater();
    actions_.clear();
    addEntries(*window_.menu);
}

void QtMainFrame::showScrollBar(ScrollBar bar) { scrollBar(bar)->showProgramState(); }

ProgramScrollBar* QtMainFrame::scrollBar(ScrollBar bar) const {
    return bar == ScrollBar::Horizontal ? horizontal_ : vertical_;
}

QAction* QtMainFrame::menuAction(uint16 itemId) const {
    const auto found = actions_.find(itemId);
    return found != actions_.end() ? found->second : nullptr;
}

void QtMainFrame::closeEvent(QCloseEvent* event) {
    if (released_) {
        event->accept();
        return;
    }
    // Closing is the program's decision: it hears Close and destroys the
    // window (or not).
    event->ignore();
    backend_.post(&window_, Msg::Close, 0, 0);
}

void QtMainFrame::keyPressEvent(QKeyEvent* event) {
    // With Alt the keys belong to the menus, as on the original system.
    if ((event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) != 0) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    // Each character typed is one Char message with its Latin-1 code, case
    // kept; a key that types nothing, or a character outside Latin-1, sends
    // nothing.
    bool typed = false;
    for (const QChar c : event->text()) {
        const char16_t code = c.unicode();
        if (code == 0 || code > 0xFF) continue;
        backend_.post(&window_, Msg::Char, static_cast<WParam>(code), 0);
        typed = true;
    }
    if (typed) {
        event->accept();
    } else {
        QMainWindow::keyPressEvent(event);
    }
}

bool QtMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // The window system uncovered the window: the program gets a Paint.
    if (event->type() == QEvent::Expose && watched == windowHandle() && !released_ &&
        windowHandle()->isExposed() && vx::isWindow(&window_)) {
        invalidateWindow(&window_);
        backend_.noteActivity();
        backend_.paintIfModal(window_);
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace vx
