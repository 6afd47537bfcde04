/*
 * Keeps a side panel and a plot pane in step with the ribbon on display and with one chosen sample
 * of it. follow takes the ribbon in and, when it changed, rebuilds profile_, the slider's range
 * and the curve's numbers. The slider, the plot, Play and step all move the point through
 * setSample, which refreshes the texts and asks for a redraw. samples_ is a view of the caller's
 * storage, so follow has to come before drawMarks whenever that storage may have changed. The
 * numbers are worked out on a pool thread from copies, and the widgets are touched on the window's
 * thread alone.
 */
#include "ui/study_panel.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QThreadPool>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "study/numbers_text.h"
#include "ui/indicatrix_view.h"
#include "ui/plot_module.h"

namespace vx {

namespace {

constexpr int kPlayMilliseconds = 10000;  // Play runs the whole curve in this time
// Milliseconds between ticks, about 60 a second. It sets how smooth Play looks, not how fast it
// goes, since onPlayTick reads the clock.
constexpr int kPlayTick = 16;

QString text(const std::string& s) { return QString::fromStdString(s); }

// Each channel is padded to two hex digits, 5 becoming 05, so that the colour keeps its six
// digits.
QString swatch(ColorRef c, const char* name) {
    return QString("<span style=\"background-color:#%1%2%3\">&nbsp;&nbsp;&nbsp;</span>&nbsp;%4&nbsp;&nbsp;")
        .arg(redOf(c), 2, 16, QChar('0'))
        .arg(greenOf(c), 2, 16, QChar('0'))
        .arg(blueOf(c), 2, 16, QChar('0'))
        .arg(QString::fromUtf8(name));
}

}  // namespace

StudyPanel::StudyPanel(QMainWindow* frame, std::function<void()> redraw)
    : QDockWidget(QStringLiteral("Study the Frame"), frame), redraw_(std::move(redraw)) {
    setObjectName("studyPanel");
    setFocusPolicy(Qt::NoFocus);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);

    auto* row = new QHBoxLayout;
    slider_ = new QSlider(Qt::Horizontal, body);
    slider_->setObjectName("studySlider");
    slider_->setFocusPolicy(Qt::NoFocus);  // the picture keeps the keys
    // A single position until follow brings a ribbon.
    slider_->setRange(0, 0);
    play_ = new QPushButton(QStringLiteral("Play"), body);
    play_->setObjectName("studyPlay");
    play_->setFocusPolicy(Qt::NoFocus);
    play_->setCheckable(true);
    row->addWidget(new QLabel(QStringLiteral("s*"), body));
    row->addWidget(slider_, 1);
    row->addWidget(play_);
    column->addLayout(row);

    values_ = new QLabel(body);
    values_->setObjectName("studyValues");
    values_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(values_);
    note_ = new QLabel(body);
    note_->setObjectName("studyNote");
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: #a04000"));
    column->addWidget(note_);
    legend_ = new QLabel(body);
    legend_->setObjectName("studyLegend");
    legend_->setText(swatch(tangentColor, "T") + swatch(normalColor, "N") + swatch(binormalColor, "B") +
                     swatch(circleColor, "circle") + swatch(planeColor, "plane"));
    column->addWidget(legend_);
    inset_ = new IndicatrixView(body);
    // The view gets the member's address once; follow assigns into the same object and does not
    // set it again.
    inset_->setProfile(&profile_);
    inset_->setVisible(false);
    column->addWidget(inset_);
    numbers_ = new QLabel(body);
    numbers_->setObjectName("studyNumbers");
    numbers_->setWordWrap(true);
    numbers_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    numbers_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(numbers_, 1);
    setWidget(body);

    // A child of the main window, not of this panel, so it docks and closes on its own.
    plotDock_ = new QDockWidget(QString::fromUtf8("\u03BA(s) and \u03C4(s)"), frame);
    plotDock_->setObjectName("plotPane");
    // The plot itself comes when the pane is first shown (makePlot).

    frame->addDockWidget(Qt::RightDockWidgetArea, this);
    frame->addDockWidget(Qt::BottomDockWidgetArea, plotDock_);
    hide();
    plotDock_->hide();

    // Code that moves the slider itself blocks its signals, so this runs for the user's moves and
    // does not call setSample a second time.
    QObject::connect(slider_, &QSlider::valueChanged, this, [this](int value) { setSample(value); });
    QObject::connect(play_, &QPushButton::toggled, this, [this](bool on) { setPlaying(on); });
    playTimer_.setInterval(kPlayTick);
    QObject::connect(&playTimer_, &QTimer::timeout, this, [this] { onPlayTick(); });
    showValues();
}

StudyPanel::~StudyPanel() = default;

// The plot's view from the plot module, opened now; when it cannot be, the
// pane says why and the rest of the study goes on without it.
void StudyPanel::makePlot() {
    // Fills the pane with either the plot or a label giving the error. plot_ stays null in the
    // second case, which is why its other uses test it first.
    std::string error;
    plots_ = plotModule(error);
    if (plots_ == nullptr) {
        auto* why = new QLabel(QString::fromStdString(error), plotDock_);
        why->setObjectName("plotMissing");
        why->setWordWrap(true);
        why->setAlignment(Qt::AlignCenter);
        plotDock_->setWidget(why);
        return;
    }
    // The plot reports a place along the curve; sampleNearest turns it into an index, and
    // setSample clamps that.
    plot_ = plots_->makeView(plotDock_, [this](double s) {
        setSample(sampleNearest(s, profile_.stepSize, static_cast<int>(profile_.samples.size())));
    });
    plot_->setFocusPolicy(Qt::NoFocus);
    plot_->setMinimumHeight(220);
    plotDock_->setWidget(plot_);
    // A ribbon may have been followed before the plot existed. follow passes over an unchanged
    // one, so without this the new plot would stay empty until the curve changed.
    if (!profile_.samples.empty()) {
        plots_->showProfile(plot_, profile_);
        plots_->showMarker(plot_, profile_.samples[static_cast<size_t>(sample_)].s);
    }
}

void StudyPanel::open() {
    show();
    // The error label counts as a widget too, so a plot module that failed to open is not tried
    // again.
    if (plotDock_->widget() == nullptr) makePlot();
    plotDock_->show();
    raise();
    if (redraw_) redraw_();
}

void StudyPanel::follow(const StudiedRibbon& ribbon) {
    const size_t n = ribbon.samples.size();
    // Taken before the test for changes: the span owns nothing, and an equal ribbon may lie at
    // another address.
    samples_ = ribbon.samples;
    if (!followed_.changes(ribbon.samples, ribbon.stepSize, ribbon.width, ribbon.bandAlongNormal)) return;
    profile_ = frameProfile(ribbon.samples, ribbon.stepSize, ribbon.width, ribbon.bandAlongNormal);
    if (plot_ != nullptr) plots_->showProfile(plot_, profile_);
    {
        // Setting the range can move the slider's value, which would call setSample halfway
        // through the update. With sample_ at 800 and a new ribbon of 500 samples, the range
        // becomes 0 to 499 and the point moves to 499.
        const QSignalBlocker quiet(slider_);
        slider_->setRange(0, n > 0 ? static_cast<int>(n) - 1 : 0);
        sample_ = std::clamp(sample_, 0, slider_->maximum());
        slider_->setValue(sample_);
    }
    startNumbers();
    showValues();
}

void StudyPanel::startNumbers() {
    // The numbers of a long ribbon take longer than a frame: they are worked
    // out on a copy of its samples, off the window's thread, one ribbon at a
    // time, and shown when ready unless another ribbon came meanwhile (whose
    // numbers are then worked out next).
    numbersText_.clear();
    numbers_->setText(QStringLiteral("Working out the curve's numbers\u2026"));
    // A flag is enough, without a queue: if ribbons B and C come while A is worked on, the restart
    // reads the members as they are then, so C is computed and B is skipped.
    if (numbersRunning_) {
        numbersStale_ = true;
        return;
    }
    numbersRunning_ = true;
    numbersStale_ = false;
    // The job may outlast the storage behind samples_ and the present profile_, so it owns copies
    // of both.
    auto copy = std::make_shared<std::vector<RibbonSample>>(samples_.begin(), samples_.end());
    auto profile = std::make_shared<FrameProfile>(profile_);
    QPointer<StudyPanel> panel(this);
    QThreadPool::globalInstance()->start([copy, profile, panel] {
        const CurveNumbers numbers = curveNumbers(*copy, *profile);
        const QString lines = text(curveNumbersLines(numbers));
        const QString report = text(curveNumbersReport(numbers));
        // Posted to the application object, so that it runs on the main thread. The panel may be
        // gone by then; the QPointer is tested there, where widgets are destroyed, and not on the
        // pool thread.
        QMetaObject::invokeMethod(qApp, [=] {
            if (panel.isNull()) return;
            // Cleared before the restart below, or startNumbers would take the job for still
            // running and just mark it stale again.
            panel->numbersRunning_ = false;
            if (panel->numbersStale_) {
                panel->startNumbers();
                return;
            }
            panel->numbersText_ = lines;
            panel->numbers_->setText(report);
        }, Qt::QueuedConnection);
    });
}

// Out-of-range samples are clamped, so stepping past either end stays on the last point there.
void StudyPanel::setSample(int sample) {
    const int last = profile_.samples.empty() ? 0 : static_cast<int>(profile_.samples.size()) - 1;
    sample = std::clamp(sample, 0, last);
    // Both are compared because a drag has already moved the slider while sample_ is still the old
    // one. When both agree nothing moved, and no frame is asked for.
    if (sample == sample_ && slider_->value() == sample) return;
    sample_ = sample;
    {
        const QSignalBlocker quiet(slider_);
        slider_->setValue(sample);
    }
    showValues();
    if (redraw_) redraw_();
}

void StudyPanel::showValues() {
    const int count = static_cast<int>(profile_.samples.size());
    if (count == 0) {
        // Without a ribbon there is no sample to index, so an empty frame of values is shown.
        values_->setText(text(pointValuesText(0, 0, FrameAt{})));
        note_->clear();
        return;
    }
    const FrameAt& f = profile_.samples[static_cast<size_t>(sample_)];
    values_->setText(text(pointValuesText(sample_, count, f)));
    note_->setText(text(straightNote(f, minCurvature)));
    if (plot_ != nullptr) plots_->showMarker(plot_, f.s);
    inset_->setSample(sample_);
    inset_->update();
}

void StudyPanel::setPlaying(bool on) {
    // Also ends the round trip from the button: its toggled signal comes here, and the setChecked
    // below is made with signals blocked.
    if (on == playTimer_.isActive()) return;
    if (on) {
        // The starting sample and the clock are set together; onPlayTick adds the clock's distance
        // to this sample.
        playFrom_ = sample_;
        playClock_.start();
        playTimer_.start();
    } else {
        playTimer_.stop();
    }
    const QSignalBlocker quiet(play_);
    play_->setChecked(on);
    play_->setText(on ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

void StudyPanel::onPlayTick() {
    const auto n = static_cast<qint64>(profile_.samples.size());
    if (n < 2) return;
    // A steady speed along the curve whatever the frames do: the sample
    // follows the clock.
    const qint64 moved = playClock_.elapsed() * (n - 1) / kPlayMilliseconds;
    // Past the end it goes round to the start. With 1001 samples, 2500 ms give 250 steps; from
    // sample 900 that is 1150, which wraps to 149. The product is worked out in 64 bits so that a
    // long run does not overflow.
    setSample(static_cast<int>((playFrom_ + moved) % n));
}

void StudyPanel::setMarks(StudyMarks marks) {
    marks_ = marks;
    if (redraw_) redraw_();
}

void StudyPanel::setIndicatricesShown(bool on) {
    indicatrices_ = on;
    inset_->setVisible(on);
    // The inset sits inside the panel, so showing it needs the panel open. Turning it off leaves
    // the docks as they are.
    if (on) open();
}

void StudyPanel::drawMarks(PixelSurface& picture, const Viewer& viewer) {
    // Comes before the test for marks, because the inset turns with the view even when no mark is
    // drawn on the picture.
    if (indicatrices_ && inset_->isVisible()) {
        inset_->setOrientation(viewer.orientation);
        inset_->update();
    }
    // sample_ is an index into the profile and the samples alike, so nothing is drawn unless both
    // have the same length.
    if (!marks_.any() || profile_.samples.empty() || samples_.size() != profile_.samples.size()) return;
    drawStudyMarks(picture, viewer, samples_, profile_.samples[static_cast<size_t>(sample_)], marks_, scratch_);
}

}  // namespace vx
