#include "ui/side_panel.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTabWidget>

#include "ui/window_commands.h"

namespace vx {

namespace {

constexpr const char* dockName = "sidePanel";
constexpr const char* tabsName = "sidePanelTabs";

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
    // The window grows by the panel's width rather than take it from the
    // picture, where the screen has room.
    frame->addDockWidget(Qt::RightDockWidgetArea, dock);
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
    if (QWidget* open = tabs->findChild<QWidget*>(page->objectName())) {
        delete page;
        shown = open;
    } else {
        tabs->addTab(page, title);
    }
    tabs->setCurrentWidget(shown);
    auto* dock = qobject_cast<QDockWidget*>(tabs->parentWidget());
    dock->show();
    dock->raise();
    return shown;
}

}  // namespace vx
