#pragma once

#include "platform/window/window_services.h"

class QDockWidget;
class QString;
class QTabWidget;
class QWidget;

// The panel docked beside the picture: one dock on the right of the main
// window ("sidePanel"), modeless, closable and opened again by the command
// that shows a part of it. Its parts are the pages of one tab widget
// ("sidePanelTabs"); whoever adds a view beside the picture adds a page:
//
//     QWidget* page = ...;  page->setObjectName("myPage");
//     showSidePanelPage(window, page, "Title");   // adds it once, shows it
//
// The dock takes the page over (it is deleted with the window). While the
// panel is open the picture keeps its keys, menus and mouse.
namespace vx {

// The dock of that window, made on first use; nullptr without a window.
QDockWidget* sidePanel(WindowHandle window);
QTabWidget* sidePanelTabs(WindowHandle window);

// The page called `objectName` in the panel, or nullptr.
QWidget* sidePanelPage(WindowHandle window, const char* objectName);

// Adds `page` under `title` unless a page of its name is there already
// (then `page` is deleted and that one is used), opens the panel and brings
// the page to the front. Returns the page shown.
QWidget* showSidePanelPage(WindowHandle window, QWidget* page, const QString& title);

}  // namespace vx
