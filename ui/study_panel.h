#pragma once

#include <QDockWidget>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <span>

#include "render/study_overlay.h"
#include "study/curve_numbers.h"
#include "study/followed_ribbon.h"
#include "study/frame_profile.h"

class QLabel;
class QPushButton;
class QSlider;

namespace vx {

class IndicatrixView;
struct PlotModule;

// What the window studies of the last build: the point s* (a sample), what
// is drawn there, and the curve's frame, functions and numbers, brought up
// to date whenever a frame shows another ribbon.
struct StudiedRibbon {
    std::span<const RibbonSample> samples;
    double stepSize = 0.0;
    double width = 0.0;
    bool bandAlongNormal = true;  // false: the frame is read from the points (study/frame_profile.h)
};

// The side panel "Study the Frame": a slider for s* with Play, the values
// there, the legend of the arrows, the indicatrices' inset and the curve's
// numbers; with it a pane of the κ(s)/τ(s) plot below the picture. Both
// are docks of the main window, modeless: the picture keeps its keys,
// menus and mouse (nothing here takes the keyboard).
class StudyPanel final : public QDockWidget {
public:
    // `redraw` asks the program for a frame (the marks moved).
    StudyPanel(QMainWindow* frame, std::function<void()> redraw);
    ~StudyPanel() override;

    // Opens both docks.
    void open();
    QDockWidget* plotDock() const { return plotDock_; }

    // The ribbon a frame showed: when it is another, the profile, the plot
    // and the numbers follow it (the numbers off this thread).
    void follow(const StudiedRibbon& ribbon);
    // Draws the marks asked for onto the window's picture, seen through
    // `viewer`; the inset turns with it.
    void drawMarks(PixelSurface& picture, const Viewer& viewer);

    int sample() const { return sample_; }
    void setSample(int sample);
    void step(int by) { setSample(sample_ + by); }
    void setPlaying(bool on);
    bool playing() const { return playTimer_.isActive(); }

    StudyMarks marks() const { return marks_; }
    void setMarks(StudyMarks marks);
    bool indicatricesShown() const { return indicatrices_; }
    void setIndicatricesShown(bool on);

    const FrameProfile& profile() const { return profile_; }
    // The plot's view (a ProfileChartView), once the pane was first shown and
    // the plot module could be opened; nullptr before and without.
    QWidget* plot() const { return plot_; }
    // The numbers' text once ready ("name value" lines), empty before.
    const QString& numbersText() const { return numbersText_; }

private:
    void makePlot();
    void showValues();
    void startNumbers();
    void onPlayTick();

    std::function<void()> redraw_;
    QDockWidget* plotDock_ = nullptr;
    const PlotModule* plots_ = nullptr;
    QWidget* plot_ = nullptr;
    QSlider* slider_ = nullptr;
    QPushButton* play_ = nullptr;
    QLabel* values_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* legend_ = nullptr;
    QLabel* numbers_ = nullptr;
    IndicatrixView* inset_ = nullptr;

    FollowedRibbon followed_;
    std::span<const RibbonSample> samples_;

    FrameProfile profile_;
    int sample_ = 0;
    StudyMarks marks_;
    bool indicatrices_ = false;
    StudyScratch scratch_;
    QString numbersText_;
    bool numbersRunning_ = false;  // a worker is on the numbers of a ribbon
    bool numbersStale_ = false;    // and another ribbon came since

    QTimer playTimer_;
    QElapsedTimer playClock_;
    int playFrom_ = 0;
};

}  // namespace vx
