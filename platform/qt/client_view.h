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
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void press(QMouseEvent* event);
    void postButton(Msg message, WParam keys, const QPoint& at);
    WParam keyState(const QMouseEvent* event) const;
    QPoint devicePoint(const QMouseEvent* event) const;
    // Both take the part of the surface to show, in device pixels.
    bool paintStraightIntoDevice(QPainter& painter, const QRect& part);
    void paintThroughPicture(QPainter& painter, const QRect& part);

    Window& window_;
    QtWindowBackend& backend_;
    bool reportResizes_ = false;
    QImage picture_;  // the surface in the display's pixel format

    // The left button: a press that does not move is the classic click,
    // posted when the button comes up; one that moves is a drag that turns
    // the view. Positions in device pixels.
    bool leftHeld_ = false;
    bool dragging_ = false;
    QPoint pressedAt_;
    QPoint lastAt_;
    WParam pressedKeys_ = 0;
};

// How far the pointer may stray from where the left button went down, in
// device pixels each way, for the press to count as one that did not move:
// it then dollies as a click always has, and the picture is a click's.
constexpr int clickTolerancePixels = 3;

}  // namespace vx
