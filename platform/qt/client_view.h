#pragma once

#include <QImage>
#include <QWidget>

#include "platform/window/window.h"

// The client area of a window: shows the window's surface pixel for pixel,
// reports its size to the window, and turns button presses into the
// program's button messages. The window lives in the display's device
// pixels: on a screen scaled by 2 its client area is twice the widget's
// size each way, and every pixel of the surface is one pixel of the screen.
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
    // The client size in device pixels.
    QSize deviceSize() const;
    // Shows the surface's pixels anew within a rectangle of device pixels.
    void showPixels(const QRect& changed);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void postButton(QMouseEvent* event);
    // Both take the part of the surface to show, in device pixels.
    bool paintStraightIntoDevice(QPainter& painter, const QRect& part);
    void paintThroughPicture(QPainter& painter, const QRect& part);

    Window& window_;
    QtWindowBackend& backend_;
    bool reportResizes_ = false;
    QImage picture_;  // the surface in the display's pixel format
};

}  // namespace vx
