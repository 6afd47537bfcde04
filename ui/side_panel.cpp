#include "ui/side_panel.h"

#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>
#include <QTabWidget>
#include <QTimer>

#include "ui/window_commands.h"

namespace vx {

namespace {

constexpr const char* dockName = "sidePanel";
constexpr const char* tabsName = "sidePanelTabs";

// The frame grows or shrinks so that the picture (the central widget) has
// the width it had: opening or closing the panel leaves the picture's
// pixels as they are, where the screen has room.
void keepCentralWidth(QMainWindow* frame, int width) {
    if (frame->isMaximized() || frame->isFullScreen()) return;
    if (frame->layout() != nullptr) frame->layout()->activate();
    const int change = width - frame->centralWidget()->width();
    if (change != 0) frame->resize(frame->width() + change, frame->height());
}

}  // namespace

QDockWidget* sidePanel(WindowHandle window) {
    auto* frame = qobject_cast<QMainWindow*>(dialogParent(window));
    if (frame == nullptr) return nullptr;
    if (auto* dock = frame->findChild<QDockWidget*>(QString::fromLatin1(dockName))) return dock;
    auto* dock = new QDockWidget(QStringLiteral("Curve"), frame);
    dock->setObjectName(QString::fromLatin1(dockName));
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto* tabs = new QTabWidget(dock);
    tabs->setObjectName(QString::fromLatin1(tabsName));
    tabs->setDocumentMode(true);
    dock->setWidget(tabs);
    dock->hide();
    frame->addDockWidget(Qt::RightDockWidgetArea, dock);
    // Closed: the window gives the panel's width back.
    QObject::connect(dock, &QDockWidget::visibilityChanged, frame, [frame, dock](bool visible) {
        if (visible || dock->isFloating() || !dock->isHidden()) return;
        const QVariant width = dock->property("centralWidth");
        // Once the frame has laid itself out without the panel.
        if (width.isValid()) {
            QTimer::singleShot(0, frame, [frame, dock, width] {
                if (dock->isHidden()) keepCentralWidth(frame, width.toInt());
            });
        }
    });
    return dock;
}

QTabWidget* sidePanelTabs(WindowHandle window) {
    QDockWidget* dock = sidePanel(window);
    return dock != nullptr ? qobject_cast<QTabWidget*>(dock->widget()) : nullptr;
}

QWidget* sidePanelPage(WindowHandle window, const char* objectName) {
    auto* frame = qobject_cast<QMainWindow*>(dialogParent(window));
    if (frame == nullptr) return nullptr;
    auto* dock = frame->findChild<QDockWidget*>(QString::fromLatin1(dockName));
    if (dock == nullptr) return nullptr;
    return dock->findChild<QWidget*>(QString::fromLatin1(objectName));
}

QWidget* showSidePanelPage(WindowHandle window, QWidget* page, const QString& title) {
    QTabWidget* tabs = sidePanelTabs(window);
    if (tabs == nullptr) {
        delete page;
        return nullptr;
    }
    QWidget* shown = page;
    QWidget* open = tabs->findChild<QWidget*>(page->objectName());
    if (open == page) {
        // Shown again.
    } else if (open != nullptr) {
        delete page;
        shown = open;
    } else {
        tabs->addTab(page, title);
    }
    tabs->setCurrentWidget(shown);
    auto* dock = qobject_cast<QDockWidget*>(tabs->parentWidget());
    if (dock->isHidden()) {
        // The window grows by the panel's width rather than take it from
        // the picture.
        auto* frame = qobject_cast<QMainWindow*>(dock->parentWidget());
        const int width = frame->centralWidget()->width();
        dock->setProperty("centralWidth", width);
        dock->show();
        if (!dock->isFloating()) keepCentralWidth(frame, width);
    }
    dock->raise();
    return shown;
}

}  // namespace vx
