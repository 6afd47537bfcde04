#include "platform/qt/client_view.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <cstdlib>
#include <algorithm>

#include "platform/int16_range.h"
#include "platform/qt/frame_log.h"
#include "platform/qt/pixel_rows.h"
#include "platform/qt/qt_backend.h"

namespace vx {

namespace {

// Key-state bits of a button message's wParam.
constexpr WParam keyLButton = 0x0001;
constexpr WParam keyRButton = 0x0002;
constexpr WParam keyShift = 0x0004;
constexpr WParam keyControl = 0x0008;
constexpr WParam keyMButton = 0x0010;

QColor qColorOf(ColorRef color) { return QColor(redOf(color), greenOf(color), blueOf(color)); }

// A rectangle of widget (logical) coordinates in device pixels, and back:
// the smallest whole-pixel rectangle that covers it.
QRect toDevicePixels(const QRect& logical, qreal ratio) {
    if (ratio == 1.0) return logical;
    return QRectF(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio, logical.height() * ratio)
        .toAlignedRect();
}

QRect toLogicalPixels(const QRect& device, qreal ratio) {
    if (ratio == 1.0) return device;
    return QRectF(device.x() / ratio, device.y() / ratio, device.width() / ratio, device.height() / ratio)
        .toAlignedRect();
}

}  // namespace

ClientView::ClientView(Window& window, QtWindowBackend& backend, QWidget* parent)
    : QWidget(parent), window_(window), backend_(backend) {
    // Every pixel comes from the surface: nothing needs clearing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    setMinimumSize(1, 1);
}

QSize ClientView::deviceSize() const {
    const qreal ratio = devicePixelRatio();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

void ClientView::reportSize() {
    const QSize size = deviceSize();
    const int16 w = saturateToInt16(size.width());
    const int16 h = saturateToInt16(size.height());
    if (w == window_.clientWidth && h == window_.clientHeight && window_.visible) return;
    notifyClientResized(window_, w, h);
    backend_.noteActivity();
    backend_.paintIfModal(window_);
}

bool ClientView::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // On another screen, or the same screen scaled anew, the same widget
    // covers another number of device pixels: the window hears its new size.
    bool newDensity = event->type() == QEvent::ScreenChangeInternal;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    newDensity = newDensity || event->type() == QEvent::DevicePixelRatioChange;
#endif
    if (newDensity && reportResizes_) reportSize();
    return handled;
}

void ClientView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const PixelSurface& surface = window_.surface;
    const qreal ratio = devicePixelRatio();
    const bool whole = surface.width > 0 && surface.height > 0 &&
                       surface.pixels.size() == static_cast<size_t>(surface.width) * surface.height;
    QRect shown;
    if (whole) {
        shown = QRect(0, 0, surface.width, surface.height).intersected(toDevicePixels(event->rect(), ratio));
        if (!shown.isEmpty() && !paintStraightIntoDevice(painter, shown)) paintThroughPicture(painter, shown);
    }
    // Between a new size and the surface that follows it, the class
    // background shows where there are no pixels yet.
    const QRegion rest = QRegion(event->rect()).subtracted(QRegion(toLogicalPixels(shown, ratio)));
    for (const QRect& r : rest) painter.fillRect(r, qColorOf(window_.windowClass.background));
    backend_.frameCounter().presented();
}

bool ClientView::paintStraightIntoDevice(QPainter& painter, const QRect& part) {
    // Where the painter writes into an image of the display's own format,
    // one to one, the surface's rows go straight into it: one pass over the
    // pixels instead of a conversion and a copy.
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image) return false;
    auto* target = static_cast<QImage*>(device);
    const QImage::Format format = target->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied &&
        format != QImage::Format_ARGB32) {
        return false;
    }
    // The painter maps widget coordinates to the image's pixels with the
    // device pixel ratio as its scale; the surface is in those pixels already.
    const QTransform toDevice = painter.deviceTransform();
    const qreal ratio = devicePixelRatio();
    if (toDevice.type() > QTransform::TxScale || target->devicePixelRatio() != ratio || toDevice.m11() != ratio ||
        toDevice.m22() != ratio) {
        return false;
    }
    const QPoint offset(qRound(toDevice.dx()), qRound(toDevice.dy()));
    const QRect onDevice = part.translated(offset).intersected(target->rect());
    if (onDevice.isEmpty()) return true;
    const PixelSurface& surface = window_.surface;
    for (int y = onDevice.top(); y <= onDevice.bottom(); ++y) {
        const int sy = y - offset.y();
        const ColorRef* from =
            surface.pixels.data() + static_cast<size_t>(sy) * surface.width + (onDevice.left() - offset.x());
        QRgb* to = reinterpret_cast<QRgb*>(target->scanLine(y)) + onDevice.left();
        toDisplayOrder(from, to, onDevice.width());
    }
    return true;
}

void ClientView::paintThroughPicture(QPainter& painter, const QRect& part) {
    const PixelSurface& surface = window_.surface;
    // The picture's own buffer is made again only when the size changes,
    // never for a frame.
    if (picture_.width() != surface.width || picture_.height() != surface.height) {
        picture_ = QImage(surface.width, surface.height, QImage::Format_RGB32);
    }
    if (picture_.isNull()) return;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const ColorRef* from = surface.pixels.data() + static_cast<size_t>(y) * surface.width + part.left();
        QRgb* to = reinterpret_cast<QRgb*>(picture_.scanLine(y)) + part.left();
        toDisplayOrder(from, to, part.width());
    }
    const qreal ratio = devicePixelRatio();
    picture_.setDevicePixelRatio(ratio);
    if (ratio == 1.0) {
        painter.drawImage(part.topLeft(), picture_, part);
        return;
    }
    // The picture's pixels are the device's: they cover 1/ratio of a widget
    // unit each.
    const QRectF target(part.x() / ratio, part.y() / ratio, part.width() / ratio, part.height() / ratio);
    painter.drawImage(target, picture_, QRectF(part));
}

void ClientView::showPixels(const QRect& changed) { update(toLogicalPixels(changed, devicePixelRatio())); }

void ClientView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (reportResizes_) reportSize();
}

void ClientView::mousePressEvent(QMouseEvent* event) { press(event); }

// The class asks for no double clicks: the second press of a double click is
// a press like any other. Qt 6 delivers that press as the double click.
void ClientView::mouseDoubleClickEvent(QMouseEvent* event) { press(event); }

WParam ClientView::keyState(const QMouseEvent* event) const {
    WParam keys = 0;
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton) keys |= keyLButton;
    if (buttons & Qt::RightButton) keys |= keyRButton;
    if (buttons & Qt::MiddleButton) keys |= keyMButton;
    if (event->modifiers() & Qt::ShiftModifier) keys |= keyShift;
    if (event->modifiers() & Qt::ControlModifier) keys |= keyControl;
    return keys;
}

// The program's coordinates are the client area's device pixels.
QPoint ClientView::devicePoint(const QMouseEvent* event) const {
    return (event->position() * devicePixelRatio()).toPoint();
}

void ClientView::press(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        postButton(Msg::RButtonDown, keyState(event), devicePoint(event));
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Held until it moves or comes up: only then is it known which it is.
    leftHeld_ = true;
    dragging_ = false;
    pressedAt_ = lastAt_ = devicePoint(event);
    pressedKeys_ = keyState(event);
    event->accept();
}

void ClientView::mouseMoveEvent(QMouseEvent* event) {
    if (!leftHeld_ || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint at = devicePoint(event);
    if (!dragging_) {
        if (std::abs(at.x() - pressedAt_.x()) <= clickTolerancePixels &&
            std::abs(at.y() - pressedAt_.y()) <= clickTolerancePixels) {
            return;
        }
        dragging_ = true;
    }
    const QPoint step = at - lastAt_;
    lastAt_ = at;
    if (step.isNull()) return;
    backend_.post(&window_, Msg::MouseDrag, 0,
                  makeLParam(static_cast<uint16>(saturateToInt16(step.x())), static_cast<uint16>(saturateToInt16(step.y()))));
    event->accept();
}

void ClientView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !leftHeld_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    leftHeld_ = false;
    // A press that did not move is the classic press, where it went down.
    if (!dragging_) postButton(Msg::LButtonDown, pressedKeys_, pressedAt_);
    dragging_ = false;
    event->accept();
}

void ClientView::wheelEvent(QWheelEvent* event) {
    // In eighths of a degree, 120 a notch; a touchpad sends small turns,
    // each a small dolly.
    const int turn = event->angleDelta().y();
    if (turn == 0) {
        event->ignore();
        return;
    }
    backend_.post(&window_, Msg::MouseWheel, static_cast<WParam>(saturateToInt16(turn)), 0);
    event->accept();
}

void ClientView::postButton(Msg message, WParam keys, const QPoint& at) {
    backend_.post(&window_, message, keys,
                  makeLParam(static_cast<uint16>(saturateToInt16(at.x())), static_cast<uint16>(saturateToInt16(at.y()))));
}

}  // namespace vx
