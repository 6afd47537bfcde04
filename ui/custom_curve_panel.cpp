#include "ui/custom_curve_panel.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "app/app_state.h"
#include "app/camera_placement.h"
#include "app/curve_history.h"
#include "app/custom_curve.h"
#include "app/message_boxes.h"
#include "app/curve_state.h"
#include "platform/qt/qt_backend.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "ui/exact_number_box.h"
#include "ui/side_panel.h"
#include "ui/typed_curve_worker.h"
#include "ui/window_commands.h"

namespace vx {

namespace {

constexpr const char* kPageName = "customCurvePanel";
constexpr int kSliderSteps = 1000;
constexpr double kDefaultFrom = -5.0;
constexpr double kDefaultTo = 5.0;
constexpr double kRangeLimit = 1e9;
// How long a check may run before the picture says it is computing.
constexpr int kComputingMarkMs = 100;
// Edits of one control this close together are one step of the history.
constexpr qint64 kGestureGapMs = 1500;

// Marks one character of the field (1-based; past the end marks the last
// one) without touching the text, the cursor or the selection, so typing
// goes on undisturbed. 0 takes the mark away.
void markCharacter(QLineEdit* field, int position) {
    QList<QInputMethodEvent::Attribute> attributes;
    const int length = static_cast<int>(field->text().size());
    if (position > 0 && length > 0) {
        const int index = std::min(position - 1, length - 1);
        QTextCharFormat format;
        format.setBackground(QColor(255, 180, 180));
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(Qt::red);
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat,
                                                   index - field->cursorPosition(), 1, format);
    }
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(field, &event);
}

QLabel* errorLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color: #b00000"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

ExactNumberBox* numberBox(double low, double high) {
    auto* box = new ExactNumberBox;
    box->setRange(low, high);
    box->setSingleStep(0.01);
    return box;
}

QtWindowBackend* qtBackend() { return static_cast<QtWindowBackend*>(windowBackend()); }

class CustomCurvePanel final : public QWidget {
public:
    explicit CustomCurvePanel(WindowHandle window);

    // The fields show the program's curve; Cancel goes back to it.
    void loadFromProgram();
    // The fields show the program's curve, changed another way (a family
    // key, an undo); Cancel still goes back to the curve of the opening.
    void followProgram();

private:
    struct ParameterRow {
        QSlider* slider = nullptr;
        ExactNumberBox* value = nullptr;
        ExactNumberBox* from = nullptr;
        ExactNumberBox* to = nullptr;
    };

    void addParameterRow(QGridLayout* grid, int index);
    double sliderValue(const ParameterRow& row) const;
    void placeSlider(ParameterRow& row);
    void rangeChanged(ParameterRow& row);
    void showParameter(ParameterRow& row, double value);

    CustomCurve fields() const;
    // The user changed a field (`source`): the curve is checked anew.
    void edited(const QObject* source);
    void submitCheck();
    void checked(const std::shared_ptr<CheckedCustomCurve>& job, unsigned long ticket);
    void finishChecking();
    // OK and Apply: the fields applied now, on this thread; true when the
    // curve shown is theirs.
    bool applyNow();
    CameraAfterBuild cameraFor(const CustomCurve& curve) const;
    void showRefusal(const CustomCurveRefusal& refusal);
    void clearRefusal();
    void cancel();
    void closePanel();
    void showHelp();
    void showComputingMark(bool shown);

    WindowHandle window_;
    CustomCurveSnapshot snapshot_;
    CustomCurve shown_;  // what the program's curve was when the panel last showed it
    bool edited_ = false;
    QLineEdit* kappaField_ = nullptr;
    QLineEdit* tauField_ = nullptr;
    QLabel* kappaError_ = nullptr;
    QLabel* tauError_ = nullptr;
    QLabel* valueError_ = nullptr;
    ParameterRow rows_[3];

    std::unique_ptr<TypedCurveWorker> worker_;
    unsigned long ticket_ = 0;  // the last check asked for
    KeptCurve stateAtSubmit_;
    unsigned gesture_ = 0;
    const QObject* gestureSource_ = nullptr;
    QElapsedTimer sinceLastEdit_;
    unsigned pendingGesture_ = 0;
    QTimer computingTimer_;
    QPointer<QLabel> computingMark_;
    // The program's curve as the fields last showed or made it.
    KeptCurve seen_;
    QTimer followTimer_;
};

CustomCurvePanel::CustomCurvePanel(WindowHandle window) : window_(window) {
    setObjectName(QString::fromLatin1(kPageName));
    auto* layout = new QVBoxLayout(this);

    auto* functions = new QFormLayout;
    kappaField_ = new QLineEdit;
    kappaField_->setObjectName(QStringLiteral("kappaField"));
    tauField_ = new QLineEdit;
    tauField_->setObjectName(QStringLiteral("tauField"));
    kappaError_ = errorLabel("kappaError");
    tauError_ = errorLabel("tauError");
    functions->addRow(QString::fromUtf8("\xce\xba(s) ="), kappaField_);
    functions->addRow(QString(), kappaError_);
    functions->addRow(QString::fromUtf8("\xcf\x84(s) ="), tauField_);
    functions->addRow(QString(), tauError_);
    layout->addLayout(functions);

    auto* parameters = new QGroupBox(QStringLiteral("Parameters"));
    auto* grid = new QGridLayout(parameters);
    for (int index = 0; index < 3; ++index) addParameterRow(grid, index);
    grid->setColumnStretch(2, 1);
    layout->addWidget(parameters);

    valueError_ = errorLabel("valueError");
    layout->addWidget(valueError_);
    layout->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel |
                                         QDialogButtonBox::Help);
    layout->addWidget(buttons);
    connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, [this] { cancel(); });
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] {
        if (applyNow()) closePanel();
    });
    // Apply leaves the snapshot alone: Cancel, even after an Apply, goes back
    // to the curve from before the panel opened.
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { applyNow(); });
    connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, [this] { showHelp(); });
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    helpKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(helpKey, &QShortcut::activated, this, [this] { showHelp(); });

    connect(kappaField_, &QLineEdit::textEdited, this, [this] { edited(kappaField_); });
    connect(tauField_, &QLineEdit::textEdited, this, [this] { edited(tauField_); });

    // The worker's answers come back to this thread, to the panel if it is
    // still there.
    QPointer<CustomCurvePanel> self(this);
    worker_ = std::make_unique<TypedCurveWorker>([self](std::shared_ptr<CheckedCustomCurve> job, unsigned long ticket) {
        QMetaObject::invokeMethod(
            self.data(), [self, job, ticket] {
                if (self) self->checked(job, ticket);
            },
            Qt::QueuedConnection);
    });
    computingTimer_.setSingleShot(true);
    computingTimer_.setInterval(kComputingMarkMs);
    connect(&computingTimer_, &QTimer::timeout, this, [this] { showComputingMark(true); });
    // A curve changed elsewhere shows here, unless an edit of the fields is
    // still on its way.
    followTimer_.setInterval(250);
    connect(&followTimer_, &QTimer::timeout, this, [this] {
        if (!vx::isWindow(window_) || property("applyPending").toBool()) return;
        if (!sameCurve(currentKeptCurve(), seen_)) followProgram();
    });
    followTimer_.start();
    loadFromProgram();
}

void CustomCurvePanel::addParameterRow(QGridLayout* grid, int index) {
    ParameterRow& row = rows_[index];
    const QString name = QString(QChar('a' + index));
    row.slider = new QSlider(Qt::Horizontal);
    row.slider->setRange(0, kSliderSteps);
    row.slider->setMinimumWidth(160);
    row.slider->setObjectName(QStringLiteral("slider_") + name);
    row.from = numberBox(-kRangeLimit, kRangeLimit);
    row.from->setObjectName(QStringLiteral("from_") + name);
    row.to = numberBox(-kRangeLimit, kRangeLimit);
    row.to->setObjectName(QStringLiteral("to_") + name);
    row.value = numberBox(kDefaultFrom, kDefaultTo);
    row.value->setObjectName(QStringLiteral("value_") + name);
    // The value whole on its line; under it the slider between the two
    // ends of its range, which need less room.
    row.from->setMinimumWidth(row.from->fontMetrics().horizontalAdvance(QStringLiteral("-0000.000")) + 30);
    row.to->setMinimumWidth(row.from->minimumWidth());
    row.from->setToolTip(QStringLiteral("The slider's left end"));
    row.to->setToolTip(QStringLiteral("The slider's right end"));
    grid->addWidget(new QLabel(name + QStringLiteral(" =")), 2 * index, 0);
    grid->addWidget(row.value, 2 * index, 1, 1, 3);
    grid->addWidget(row.from, 2 * index + 1, 1);
    grid->addWidget(row.slider, 2 * index + 1, 2);
    grid->addWidget(row.to, 2 * index + 1, 3);

    connect(row.slider, &QSlider::valueChanged, this, [this, &row] {
        const QSignalBlocker quiet(row.value);
        row.value->setValue(sliderValue(row));
        edited(row.slider);
    });
    connect(row.value, &QDoubleSpinBox::valueChanged, this, [this, &row] {
        placeSlider(row);
        edited(row.value);
    });
    connect(row.from, &QDoubleSpinBox::valueChanged, this, [this, &row] { rangeChanged(row); });
    connect(row.to, &QDoubleSpinBox::valueChanged, this, [this, &row] { rangeChanged(row); });
}

void CustomCurvePanel::showParameter(ParameterRow& row, double value) {
    const QSignalBlocker quietFrom(row.from);
    const QSignalBlocker quietTo(row.to);
    const QSignalBlocker quietValue(row.value);
    row.from->setValue(std::min(kDefaultFrom, value));
    row.to->setValue(std::max(kDefaultTo, value));
    row.value->setRange(row.from->value(), row.to->value());
    row.value->setValue(value);
    placeSlider(row);
}

void CustomCurvePanel::loadFromProgram() {
    snapshot_ = takeCustomCurveSnapshot();
    edited_ = false;
    followProgram();
}

void CustomCurvePanel::followProgram() {
    worker_->abandonAll();
    finishChecking();
    shown_ = currentCustomCurve();
    seen_ = currentKeptCurve();
    gestureSource_ = nullptr;
    kappaField_->setText(QString::fromStdString(shown_.kappa));
    tauField_->setText(QString::fromStdString(shown_.tau));
    showParameter(rows_[0], shown_.parameters.a);
    showParameter(rows_[1], shown_.parameters.b);
    showParameter(rows_[2], shown_.parameters.c);
    clearRefusal();
}

double CustomCurvePanel::sliderValue(const ParameterRow& row) const {
    const double from = row.value->minimum();
    const double to = row.value->maximum();
    // Weighted ends over the whole count of steps: ends that are whole
    // numbers give the decimal the slider shows (-5 to 5 at 644: 1.44, not
    // 1.4400000000000004).
    const double k = row.slider->value();
    return (from * (kSliderSteps - k) + to * k) / kSliderSteps;
}

void CustomCurvePanel::placeSlider(ParameterRow& row) {
    const double from = row.value->minimum();
    const double to = row.value->maximum();
    const double share = to > from ? (row.value->value() - from) / (to - from) : 0.0;
    const QSignalBlocker quiet(row.slider);
    row.slider->setValue(static_cast<int>(std::clamp(share, 0.0, 1.0) * kSliderSteps + 0.5));
}

void CustomCurvePanel::rangeChanged(ParameterRow& row) {
    const double from = std::min(row.from->value(), row.to->value());
    const double to = std::max(row.from->value(), row.to->value());
    // A value outside the new range is brought into it (and applied).
    row.value->setRange(from, to);
    placeSlider(row);
}

CustomCurve CustomCurvePanel::fields() const {
    CustomCurve curve;
    curve.kappa = kappaField_->text().toStdString();
    curve.tau = tauField_->text().toStdString();
    curve.parameters = {rows_[0].value->value(), rows_[1].value->value(), rows_[2].value->value()};
    return curve;
}

void CustomCurvePanel::edited(const QObject* source) {
    edited_ = true;
    // One control's edits in quick succession (a drag, a word typed) are
    // one step to undo.
    CurveHistory* history = curveHistory();
    if (history != nullptr &&
        (source != gestureSource_ || !sinceLastEdit_.isValid() || sinceLastEdit_.elapsed() > kGestureGapMs)) {
        gesture_ = history->newGesture();
    }
    gestureSource_ = source;
    sinceLastEdit_.start();
    submitCheck();
}

void CustomCurvePanel::submitCheck() {
    if (!vx::isWindow(window_)) return;
    pendingGesture_ = gesture_;
    stateAtSubmit_ = currentKeptCurve();
    ticket_ = worker_->submit(fields(), curveParams);
    // Seen by whoever waits for the picture to follow (the tests).
    setProperty("applyPending", true);
    if (!computingTimer_.isActive() && (computingMark_ == nullptr || !computingMark_->isVisible())) {
        computingTimer_.start();
    }
}

void CustomCurvePanel::checked(const std::shared_ptr<CheckedCustomCurve>& job, unsigned long ticket) {
    if (ticket != ticket_ || !vx::isWindow(window_)) return;
    // The curve changed another way meanwhile (a family key, an undo): that
    // change wins over this older edit.
    if (!sameCurve(currentKeptCurve(), stateAtSubmit_)) {
        finishChecking();
        return;
    }
    if (!job->ok) {
        finishChecking();
        showRefusal(job->refusal);
        return;
    }
    const CustomCurve curve = job->curve;
    // The gesture is known before the ribbon is taken over, which counts as
    // a build.
    if (CurveHistory* history = curveHistory()) history->markGesture(pendingGesture_);
    if (!installCheckedCustomCurve(window_, *job, cameraFor(curve))) {
        // Checked with other numbers than the program has now: again.
        if (CurveHistory* history = curveHistory()) history->markGesture(0);
        submitCheck();
        return;
    }
    finishChecking();
    clearRefusal();
    shown_ = curve;
    seen_ = currentKeptCurve();
    wakeMessageLoop();
}

void CustomCurvePanel::finishChecking() {
    computingTimer_.stop();
    showComputingMark(false);
    setProperty("applyPending", false);
}

CameraAfterBuild CustomCurvePanel::cameraFor(const CustomCurve& curve) const {
    // New functions are a new curve, seen whole; new parameters move the
    // curve under a camera that stays where it is.
    const bool sameFunctions = curve.kappa == shown_.kappa && curve.tau == shown_.tau;
    return sameFunctions ? KeepCamera : FitWholeRibbonAfter;
}

bool CustomCurvePanel::applyNow() {
    if (!vx::isWindow(window_)) return false;
    // Nothing the user did not change may change.
    if (!edited_) return true;
    worker_->abandonAll();
    finishChecking();
    const CustomCurve curve = fields();
    CustomCurveRefusal refusal;
    if (!applyCustomCurve(window_, curve, refusal)) {
        showRefusal(refusal);
        return false;
    }
    clearRefusal();
    askCameraAfterBuild(cameraFor(curve));
    shown_ = curve;
    seen_ = currentKeptCurve();
    wakeMessageLoop();
    return true;
}

void CustomCurvePanel::showRefusal(const CustomCurveRefusal& refusal) {
    clearRefusal();
    const bool kappa = refusal.function == CurveFunction::Kappa;
    const QString name = QString::fromUtf8(kappa ? "\xce\xba(s)" : "\xcf\x84(s)");
    const QString reason = QString::fromStdString(describeRefusal(refusal));
    if (refusal.kind == CustomCurveRefusal::Kind::Expression) {
        (kappa ? kappaError_ : tauError_)->setText(reason);
        markCharacter(kappa ? kappaField_ : tauField_, refusal.expression.position);
    } else {
        valueError_->setText(name + QStringLiteral(" is ") + reason +
                             QStringLiteral(": the curve is not applied; the picture stays as it was."));
    }
}

void CustomCurvePanel::clearRefusal() {
    kappaError_->clear();
    tauError_->clear();
    valueError_->clear();
    markCharacter(kappaField_, 0);
    markCharacter(tauField_, 0);
}

void CustomCurvePanel::cancel() {
    worker_->abandonAll();
    finishChecking();
    if (vx::isWindow(window_) && edited_) {
        restoreCustomCurveSnapshot(window_, snapshot_);
        seen_ = currentKeptCurve();
        wakeMessageLoop();
    }
    closePanel();
}

void CustomCurvePanel::closePanel() {
    edited_ = false;
    if (QDockWidget* dock = sidePanel(window_)) dock->close();
}

void CustomCurvePanel::showHelp() {
    if (!vx::isWindow(window_)) return;
    winHelp(window_, helpFileName, HelpCommand::Index, 0);
    if (QtWindowBackend* backend = qtBackend()) {
        if (QTextBrowser* browser = backend->helpBrowser()) browser->scrollToAnchor(QStringLiteral("custom-language"));
    }
}

void CustomCurvePanel::showComputingMark(bool shown) {
    QtWindowBackend* backend = qtBackend();
    QWidget* client = backend != nullptr && vx::isWindow(window_) ? backend->clientOf(window_) : nullptr;
    if (client == nullptr) return;
    if (computingMark_ == nullptr) {
        if (!shown) return;
        // A label over the picture, not in it: the picture's pixels stay
        // those of the last good curve.
        computingMark_ = new QLabel(QString::fromUtf8("computing\xe2\x80\xa6"), client);
        computingMark_->setObjectName(QStringLiteral("computingMark"));
        computingMark_->setStyleSheet(
            QStringLiteral("QLabel { background: rgba(255, 255, 255, 210); color: black; padding: 3px 8px; }"));
        computingMark_->adjustSize();
        computingMark_->move(8, 8);
    }
    computingMark_->setVisible(shown);
    if (shown) computingMark_->raise();
}

}  // namespace

void openCustomCurvePanel(WindowHandle window) {
    QDockWidget* dock = sidePanel(window);
    if (dock == nullptr) return;
    auto* page = static_cast<CustomCurvePanel*>(sidePanelPage(window, kPageName));
    const bool wasShown = page != nullptr && dock->isVisible();
    if (page == nullptr) page = new CustomCurvePanel(window);
    showSidePanelPage(window, page, QStringLiteral("Custom Curve"));
    // Opened again: it shows the curve as it is now.
    if (!wasShown) page->loadFromProgram();
}

void refreshCustomCurvePanel(WindowHandle window) {
    if (auto* page = static_cast<CustomCurvePanel*>(sidePanelPage(window, kPageName))) page->followProgram();
}

}  // namespace vx
