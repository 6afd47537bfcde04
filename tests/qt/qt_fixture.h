#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/qt/qt_backend.h"
#include "platform/window/window.h"
#include "tests/support/program_fixture.h"

class QAction;
class QMainWindow;
class QMenuBar;
class QScrollBar;

namespace vx::test {

// The shared program fixture on the real Qt window, on Qt's offscreen
// display: a fresh backend and a fresh program for every test. Message
// boxes are shown and answered OK by the backend itself.
class QtWindowTest : public ProgramFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the loop does between two frames: handle every queued message
    // (the Qt events first turned into messages), then one idle cycle; then
    // the client view shows the new frame.
    void cycle() override;
    // The frames of destroyed windows go at the next pump: the messages are
    // handled once more before the backend goes.
    void afterWindowDestroyed() override { drainMessages(); }

    QMainWindow* frame() const;
    QWidget* client() const { return backend->clientOf(window); }
    QScrollBar* scrollBar(ScrollBar bar) const { return backend->scrollBarOf(window, bar); }
    QAction* action(uint16 itemId) const { return backend->menuActionOf(window, itemId); }
    QMenuBar* menuBar() const;

    // Chooses a menu item the way a person does: a click on the bar entry
    // that holds it, then on each sub-menu, then on the item.
    void clickMenuItem(uint16 itemId);

    // How many pixels of the surface are not the green background.
    int ribbonPixels() const { return nonBackgroundPixels(); }

    std::unique_ptr<QtWindowBackend> backend;
};

}  // namespace vx::test
