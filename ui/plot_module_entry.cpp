// The plot module's one entry: what the program finds by name once it has
// opened the module (ui/plot_module.h).
#include "ui/plot_module.h"
#include "ui/profile_chart.h"
#include "ui/profile_plot_drawing.h"

namespace vx {

namespace {

QWidget* makeView(QWidget* parent, std::function<void(double)> pick) {
    auto* view = new ProfileChartView(parent);
    view->onPick(std::move(pick));
    return view;
}

void showProfile(QWidget* view, const FrameProfile& profile) {
    static_cast<ProfileChartView*>(view)->profileChart().setProfile(profile);
}

void showMarker(QWidget* view, double s) { static_cast<ProfileChartView*>(view)->profileChart().setMarker(s); }

constexpr PlotModule plot{drawProfilePlot, makeView, showProfile, showMarker};

}  // namespace

}  // namespace vx

extern "C" [[gnu::visibility("default")]] const vx::PlotModule* volutrix_plot_module_1() { return &vx::plot; }
