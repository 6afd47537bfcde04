#pragma once

#include <QChartView>
#include <functional>

#include "study/frame_profile.h"

class QChart;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace vx {

// The κ(s) and τ(s) chart: both functions at every sample, a vertical
// marker at s*, and the zeros of κ.
class ProfileChart {
public:
    ProfileChart();
    ~ProfileChart();
    ProfileChart(const ProfileChart&) = delete;
    ProfileChart& operator=(const ProfileChart&) = delete;

    QChart* chart() const { return chart_; }
    // Gives the chart away (to a view or a scene, which then deletes it).
    QChart* release();

    void setProfile(const FrameProfile& profile);
    void setMarker(double s);

    QLineSeries* kappaSeries() const { return kappa_; }
    QLineSeries* tauSeries() const { return tau_; }
    QLineSeries* markerSeries() const { return marker_; }
    QScatterSeries* zeroSeries() const { return zeros_; }

private:
    QChart* chart_;
    bool owned_ = true;
    QLineSeries* kappa_;
    QLineSeries* tau_;
    QLineSeries* marker_;
    QScatterSeries* zeros_;
    QValueAxis* axisS_;
    QValueAxis* axisValue_;
    double low_ = -1.0;
    double high_ = 1.0;
};

// The chart in a view: a press or a drag with the left button asks for the
// s under the pointer.
class ProfileChartView final : public QChartView {
public:
    explicit ProfileChartView(QWidget* parent = nullptr);

    ProfileChart& profileChart() { return chart_; }
    void onPick(std::function<void(double)> pick) { pick_ = std::move(pick); }
    // The s at a point of the view (what a press there picks).
    double sAt(const QPointF& point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    ProfileChart chart_;
    std::function<void(double)> pick_;
};

}  // namespace vx
