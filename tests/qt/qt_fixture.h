#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/qt/qt_backend.h"
#include "platform/window/window.h"

class QAction;
class QMainWindow;
class QMenuBar;
class QScrollBar;

namespace vx::test {

// The real program on the real Qt window, on Qt's offscreen display: a fresh
// backend and fresh program globals for every test. Message boxes are
// shown and answered OK by the backend itself.
class QtWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Start-up up to the loop, then the first idle cycle (build and draw).
    WindowHandle startAndSettle();
    // What the loop does between two frames: handle every queued message
    // (the Qt events first turned into messages), then one idle cycle.
    void cycle();
    // Handles the queued messages; true if Quit came out.
    bool drainMessages(int* exitCode = nullptr);

    QMainWindow* frame() const;
    QWidget* client() const { return backend->clientOf(window); }
    QScrollBar* scrollBar(ScrollBar bar) const { return backend->scrollBarOf(window, bar); }
    QAction* action(uint16 itemId) const { return backend->menuActionOf(window, itemId); }
    QMenuBar* menuBar() const;

    // Chooses a menu item the way a person does: a click on the bar entry
    // that holds it, then on each sub-menu, then on the item.
    void clickMenuItem(uint16 itemId);

    // How many pixels of the surface are not the green background.
    int ribbonPixels() const;

    std::unique_ptr<QtWindowBackend> backend;
    WindowHandle window = nullptr;
};

}  // namespace vx::test
