/*
 * Keeps κ, τ, the zeros of κ and the marker as series of one Qt chart on shared axes, and turns a
 * left press or drag in the view into an s for the pick callback. ProfileChart goes on filling the
 * series after release() has given the chart itself away. setProfile settles the value range that
 * setMarker draws its line across, so the marker has to be set again after a new profile.
 */
#include "ui/profile_chart.h"

#include <QChart>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace vx {

ProfileChart::ProfileChart()
    : chart_(new QChart),
      kappa_(new QLineSeries),
      tau_(new QLineSeries),
      marker_(new QLineSeries),
      zeros_(new QScatterSeries),
      axisS_(new QValueAxis),
      axisValue_(new QValueAxis) {
    kappa_->setName(QString::fromUtf8("κ(s)"));
    tau_->setName(QString::fromUtf8("τ(s)"));
    marker_->setName(QString::fromUtf8("s*"));
    zeros_->setName(QString::fromUtf8("κ = 0"));
    kappa_->setColor(QColor(200, 30, 30));
    tau_->setColor(QColor(30, 80, 220));
    marker_->setColor(QColor(40, 40, 40));
    zeros_->setColor(QColor(200, 30, 30));
    zeros_->setMarkerSize(8.0);
    // pen() returns a copy that already has the colour set above, so that only the width changes.
    QPen kappaPen = kappa_->pen();
    kappaPen.setWidthF(1.5);
    kappa_->setPen(kappaPen);
    QPen tauPen = tau_->pen();
    tauPen.setWidthF(1.5);
    tau_->setPen(tauPen);
    for (QXYSeries* series : {static_cast<QXYSeries*>(kappa_), static_cast<QXYSeries*>(tau_),
                              static_cast<QXYSeries*>(marker_), static_cast<QXYSeries*>(zeros_)}) {
        // The chart takes ownership of the series, and of the axes added below, so deleting the
        // chart deletes them all.
        chart_->addSeries(series);
    }
    axisS_->setTitleText("s");
    axisS_->setLabelFormat("%.3g");
    axisValue_->setLabelFormat("%.3g");
    chart_->addAxis(axisS_, Qt::AlignBottom);
    chart_->addAxis(axisValue_, Qt::AlignLeft);
    for (QAbstractSeries* series : chart_->series()) {
        series->attachAxis(axisS_);
        series->attachAxis(axisValue_);
    }
    chart_->legend()->setAlignment(Qt::AlignTop);
    chart_->setMargins(QMargins(4, 4, 4, 4));
    chart_->setBackgroundRoundness(0);
}

ProfileChart::~ProfileChart() {
    if (owned_) delete chart_;
}

// The chart and series pointers stay in use after this, so they are good only while the new owner
// keeps the chart alive.
QChart* ProfileChart::release() {
    owned_ = false;
    return chart_;
}

void ProfileChart::setProfile(const FrameProfile& profile) {
    QList<QPointF> kappa, tau, zeros;
    kappa.reserve(static_cast<qsizetype>(profile.samples.size()));
    tau.reserve(static_cast<qsizetype>(profile.samples.size()));
    // Starting both at 0 keeps the line of zero, where the zeros of κ are marked, inside the
    // range.
    double low = 0.0, high = 0.0;
    for (const FrameAt& f : profile.samples) {
        kappa.append(QPointF(f.s, f.kappa));
        tau.append(QPointF(f.s, f.tau));
        // An infinite or NaN value would spoil the range for the whole chart, so it is left out of
        // it.
        if (std::isfinite(f.kappa)) {
            low = std::min(low, f.kappa);
            high = std::max(high, f.kappa);
        }
        if (std::isfinite(f.tau)) {
            low = std::min(low, f.tau);
            high = std::max(high, f.tau);
        }
    }
    for (double s : kappaZeros(profile)) zeros.append(QPointF(s, 0.0));
    kappa_->replace(kappa);
    tau_->replace(tau);
    zeros_->replace(zeros);
    // Values from 0 to 2 get 0.1 at each end. A curve that is 0 throughout gets 0.05, so the axis
    // never has zero height.
    const double margin = std::max(0.05 * (high - low), 0.05);
    low_ = low - margin;
    high_ = high + margin;
    const double length = profile.samples.empty() ? 1.0 : profile.samples.back().s;
    // The last sample's s is taken as the length, with s running from 0. An empty or zero-length
    // profile gets 0 to 1.
    axisS_->setRange(0.0, length > 0.0 ? length : 1.0);
    axisValue_->setRange(low_, high_);
    axisValue_->applyNiceNumbers();
    // The nice numbers may have moved the ends of the axis; they are read back so that the marker
    // spans its full height.
    low_ = axisValue_->min();
    high_ = axisValue_->max();
}

void ProfileChart::setMarker(double s) { marker_->replace(QList<QPointF>{QPointF(s, low_), QPointF(s, high_)}); }

ProfileChartView::ProfileChartView(QWidget* parent) : QChartView(parent) {
    // The view starts with a chart of its own, which it lets go of, not
    // deletes, when given another.
    QChart* empty = chart();
    // The view owns the chart from here on; release() keeps the destructor of chart_ from deleting
    // it a second time.
    setChart(chart_.release());
    delete empty;
    setRenderHint(QPainter::Antialiasing);
    setObjectName("profilePlot");
}

double ProfileChartView::sAt(const QPointF& point) const {
    // The series share both axes, so any of them would serve for the mapping. The result is not
    // clamped: a point left of the axis gives an s below 0.
    return chart()->mapToValue(mapToScene(point.toPoint()), chart_.markerSeries()).x();
}

void ProfileChartView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && pick_) {
        pick_(sAt(event->position()));
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void ProfileChartView::mouseMoveEvent(QMouseEvent* event) {
    // A move event has no button of its own, so the buttons held down are tested here, unlike in
    // the press.
    if ((event->buttons() & Qt::LeftButton) && pick_) {
        pick_(sAt(event->position()));
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

}  // namespace vx
