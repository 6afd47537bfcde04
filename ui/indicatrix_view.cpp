/*
 * Paints the unit sphere as a circle and on it the paths of the tangent, normal and binormal, each
 * turned by orientation_ and dropped straight onto the screen. The setters only store what they
 * are given, so the caller asks for the repaint. The profile is held by pointer and not owned: it
 * must live as long as the view may paint it.
 */
#include "ui/indicatrix_view.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "render/study_overlay.h"

namespace vx {

namespace {

QColor colorOf(ColorRef c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

// So many points a curve at most: a long ribbon is thinned out evenly.
constexpr size_t kMostPoints = 2000;

}  // namespace

IndicatrixView::IndicatrixView(QWidget* parent) : QWidget(parent) {
    setObjectName("indicatrices");
    setMinimumSize(140, 140);
    setFocusPolicy(Qt::NoFocus);
}

void IndicatrixView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(24, 24, 24));
    // At the smallest size, 140 by 140, the radius is 63, which leaves 7 pixels around the circle
    // for the marks of radius 4.
    const double radius = 0.45 * std::min(width(), height());
    const QPointF centre(width() / 2.0, height() / 2.0);
    painter.setPen(QPen(QColor(120, 120, 120), 1.0));
    painter.drawEllipse(centre, radius, radius);
    if (profile_ == nullptr || profile_->samples.empty()) return;
    auto place = [&](const Vec3& v, double& depth) {
        const Vec3 q = orientation_ * v;
        depth = q.z;
        // Widget y grows downwards, so the turned y is subtracted. The z left out here goes back
        // as the depth, positive towards the viewer.
        return QPointF(centre.x() + radius * q.x, centre.y() - radius * q.y);
    };
    const auto& samples = profile_->samples;
    // 10000 samples give a stride of 5. Fewer than 2000 divide to 0, which is raised to 1, or the
    // loop below would never advance.
    const size_t stride = std::max<size_t>(1, samples.size() / kMostPoints);
    const ColorRef colors[3] = {tangentColor, normalColor, binormalColor};
    for (int k = 0; k < 3; ++k) {
        auto of = [&](const FrameAt& f) { return k == 0 ? f.tangent : k == 1 ? f.normal : f.binormal; };
        const QColor full = colorOf(colors[k]);
        QColor faint = full;
        faint.setAlpha(70);
        double depth = 0.0;
        QPointF last = place(of(samples[0]), depth);
        for (size_t i = stride; i < samples.size(); i += stride) {
            double nextDepth = 0.0;
            const QPointF next = place(of(samples[i]), nextDepth);
            // A piece is full only when both its ends are on the near half; one that crosses the
            // rim is faint.
            painter.setPen(QPen(depth >= 0.0 && nextDepth >= 0.0 ? full : faint, 1.5));
            painter.drawLine(last, next);
            last = next;
            depth = nextDepth;
        }
        // A negative sample is raised to 0 before the cast, which would otherwise turn it into a
        // huge index and mark the last point.
        const size_t at = std::min(samples.size() - 1, static_cast<size_t>(std::max(sample_, 0)));
        const QPointF here = place(of(samples[at]), depth);
        painter.setPen(QPen(Qt::black, 1.0));
        painter.setBrush(full);
        painter.drawEllipse(here, 4.0, 4.0);
        painter.setBrush(Qt::NoBrush);
    }
}

}  // namespace vx
