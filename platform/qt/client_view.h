#pragma once

#include <QImage>
#include <QWidget>

#include "platform/window/window.h"

// The client area of a window: shows the window's surface pixel for pixel,
// reports its size to the window, and turns button presses into the
// program's button messages.
namespace vx {

class QtWindowBackend;

class ClientView final : public QWidget {
public:
    ClientView(Window& window, QtWindowBackend& backend, QWidget* parent);

    // While off, size changes are not reported (the window is being shown,
    // and reports its first size itself).
    void setResizeReporting(bool on) { reportResizes_ = on; }
    // Tells the window its client size if that differs from what it knows.
    void reportSize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void postButton(QMouseEvent* event);
    bool paintStraightIntoDevice(QPainter& painter, const QRect& part);
    void paintThroughPicture(QPainter& painter, const QRect& part);

    Window& window_;
    QtWindowBackend& backend_;
    bool reportResizes_ = false;
    QImage picture_;  // the surface in the display's pixel format
};

}  // namespace vx
