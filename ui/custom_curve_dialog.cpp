/*
 * Lets the user type two functions and set three parameters, and applies them to the program while
 * the dialog stays open. An edit goes to scheduleApply, which merges bursts, then to
 * applyOnceDrawn, which waits for the previous rebuild, and then to applyFields, which applies the
 * curve or shows why it was refused. In each parameter row the number box holds the value and the
 * slider mirrors it, with signals blocked so that the two do not answer each other. The snapshot
 * taken at construction is what reject puts back.
 */
#include "ui/custom_curve_dialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextCharFormat>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/app_state.h"
#include "app/custom_curve.h"
#include "platform/window/window.h"
#include "ui/window_commands.h"

namespace vx {

namespace {

// Sliders count in whole steps from 0 to this. Over the default range of -5 to 5 one step is 10 /
// 1000 = 0.01.
constexpr int kSliderSteps = 1000;
constexpr double kDefaultFrom = -5.0;
constexpr double kDefaultTo = 5.0;
constexpr double kRangeLimit = 1e9;
constexpr int kDecimals = 6;

// Marks one character of the field (1-based; past the end marks the last
// one) without touching the text, the cursor or the selection, so typing
// goes on undisturbed. 0 takes the mark away.
void markCharacter(QLineEdit* field, int position) {
    QList<QInputMethodEvent::Attribute> attributes;
    const int length = static_cast<int>(field->text().size());
    if (position > 0 && length > 0) {
        // For "abc", position 4 gives min(3, 2) = 2, so an error at the end of the text marks the
        // "c".
        const int index = std::min(position - 1, length - 1);
        QTextCharFormat format;
        format.setBackground(QColor(255, 180, 180));
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(Qt::red);
        // The start of a TextFormat attribute counts from the cursor: character 3 with the cursor
        // at 5 has index 2 and start -3.
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat,
                                                   index - field->cursorPosition(), 1, format);
    }
    // The event has an empty preedit string and commits nothing, so just the formatting changes.
    // An empty attribute list clears an earlier mark.
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(field, &event);
}

QLabel* errorLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color: #b00000"));
    label->setWordWrap(true);
    return label;
}

QDoubleSpinBox* numberBox(double low, double high) {
    auto* box = new QDoubleSpinBox;
    box->setDecimals(kDecimals);
    box->setRange(low, high);
    box->setSingleStep(0.01);
    // valueChanged comes while a number is being typed, so the curve follows without Enter or a
    // change of focus.
    box->setKeyboardTracking(true);
    return box;
}

class CustomCurveDialog final : public QDialog {
public:
    CustomCurveDialog(WindowHandle window, QWidget* parent);

    void reject() override;

private:
    // The widgets of one parameter. The range in force is the minimum and maximum of `value`;
    // `from` and `to` are what the user typed and may be in reverse order.
    struct ParameterRow {
        QSlider* slider = nullptr;
        QDoubleSpinBox* value = nullptr;
        QDoubleSpinBox* from = nullptr;
        QDoubleSpinBox* to = nullptr;
    };

    void addParameterRow(QGridLayout* grid, int index, double value);
    double sliderValue(const ParameterRow& row) const;
    void placeSlider(ParameterRow& row);
    void rangeChanged(ParameterRow& row);

    CustomCurve fields() const;
    // Changes are applied at most once a frame: a drag that moves the slider
    // many times between two frames costs one check and one build.
    void scheduleApply();
    void applyOnceDrawn();
    bool applyFields();
    void showRefusal(const CustomCurveRefusal& refusal);
    void clearRefusal();

    // The window can close while the dialog is open, so applyFields and reject check it with
    // isWindow before using it.
    WindowHandle window_;
    CustomCurveSnapshot snapshot_;
    QLineEdit* kappaField_ = nullptr;
    QLineEdit* tauField_ = nullptr;
    QLabel* kappaError_ = nullptr;
    QLabel* tauError_ = nullptr;
    QLabel* valueError_ = nullptr;
    // The signal handlers keep references to these elements, so they must stay in place for the
    // life of the dialog.
    ParameterRow rows_[3];
    // True from the first unapplied change until applyOnceDrawn is about to apply; it keeps a
    // second timer from being started.
    bool pending_ = false;
};

CustomCurveDialog::CustomCurveDialog(WindowHandle window, QWidget* parent)
    : QDialog(parent), window_(window), snapshot_(takeCustomCurveSnapshot()) {
    setObjectName(QStringLiteral("customCurveDialog"));
    setWindowTitle(QStringLiteral("Custom Curve"));
    // Nobody keeps a pointer to the dialog; it deletes itself when it closes.
    setAttribute(Qt::WA_DeleteOnClose);

    const CustomCurve start = currentCustomCurve();
    auto* layout = new QVBoxLayout(this);

    auto* functions = new QFormLayout;
    kappaField_ = new QLineEdit(QString::fromStdString(start.kappa));
    kappaField_->setObjectName(QStringLiteral("kappaField"));
    tauField_ = new QLineEdit(QString::fromStdString(start.tau));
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
    grid->addWidget(new QLabel(QStringLiteral("from")), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("to")), 0, 4);
    addParameterRow(grid, 0, start.parameters.a);
    addParameterRow(grid, 1, start.parameters.b);
    addParameterRow(grid, 2, start.parameters.c);
    grid->setColumnStretch(1, 1);
    layout->addWidget(parameters);

    valueError_ = errorLabel("valueError");
    layout->addWidget(valueError_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &CustomCurveDialog::reject);
    // OK closes the dialog when the curve was accepted. After a refusal it stays open with the
    // reason shown, so the text can be corrected.
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] {
        if (applyFields()) accept();
    });
    // Apply leaves the snapshot alone: Cancel, even after an Apply, goes back
    // to the curve from before the dialog opened.
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { applyFields(); });

    // textEdited reports changes made by the user and not those made by setText.
    connect(kappaField_, &QLineEdit::textEdited, this, [this] { scheduleApply(); });
    connect(tauField_, &QLineEdit::textEdited, this, [this] { scheduleApply(); });
    resize(std::max(680, sizeHint().width()), sizeHint().height());
}

void CustomCurveDialog::addParameterRow(QGridLayout* grid, int index, double value) {
    ParameterRow& row = rows_[index];
    // Indexes 0, 1 and 2 give the names a, b and c, used for the label and the object names.
    const QString name = QString(QChar('a' + index));
    row.slider = new QSlider(Qt::Horizontal);
    row.slider->setRange(0, kSliderSteps);
    row.slider->setMinimumWidth(240);
    row.slider->setObjectName(QStringLiteral("slider_") + name);
    row.from = numberBox(-kRangeLimit, kRangeLimit);
    row.from->setObjectName(QStringLiteral("from_") + name);
    // The default range is widened to hold the starting value: 7.5 gives -5 to 7.5, and -20 gives
    // -20 to 5. Otherwise the number box would clamp the value, and opening the dialog would alter
    // the curve.
    row.from->setValue(std::min(kDefaultFrom, value));
    row.to = numberBox(-kRangeLimit, kRangeLimit);
    row.to->setObjectName(QStringLiteral("to_") + name);
    row.to->setValue(std::max(kDefaultTo, value));
    row.value = numberBox(row.from->value(), row.to->value());
    row.value->setObjectName(QStringLiteral("value_") + name);
    row.value->setValue(value);
    placeSlider(row);

    grid->addWidget(new QLabel(name + QStringLiteral(" =")), index + 1, 0);
    grid->addWidget(row.slider, index + 1, 1);
    grid->addWidget(row.value, index + 1, 2);
    grid->addWidget(row.from, index + 1, 3);
    grid->addWidget(row.to, index + 1, 4);

    // The handlers are connected after the widgets have their first values, so filling the row
    // applies nothing. Here the box's signal is blocked, so scheduleApply has to be called
    // directly.
    connect(row.slider, &QSlider::valueChanged, this, [this, &row] {
        const QSignalBlocker quiet(row.value);
        row.value->setValue(sliderValue(row));
        scheduleApply();
    });
    connect(row.value, &QDoubleSpinBox::valueChanged, this, [this, &row] {
        placeSlider(row);
        scheduleApply();
    });
    connect(row.from, &QDoubleSpinBox::valueChanged, this, [this, &row] { rangeChanged(row); });
    connect(row.to, &QDoubleSpinBox::valueChanged, this, [this, &row] { rangeChanged(row); });
}

// Maps the step linearly onto the range: step 750 in -5 to 5 is -5 + 10 * 0.75 = 2.5.
double CustomCurveDialog::sliderValue(const ParameterRow& row) const {
    const double from = row.value->minimum();
    const double to = row.value->maximum();
    return from + (to - from) * static_cast<double>(row.slider->value()) / kSliderSteps;
}

void CustomCurveDialog::placeSlider(ParameterRow& row) {
    const double from = row.value->minimum();
    const double to = row.value->maximum();
    // The inverse of sliderValue. When both ends of the range are equal the share is 0, which
    // avoids a division by zero.
    const double share = to > from ? (row.value->value() - from) / (to - from) : 0.0;
    // Without the block the slider would write its coarser value back: 1.2345 in -5 to 5 puts it
    // at step 623, which reads as 1.23.
    const QSignalBlocker quiet(row.slider);
    row.slider->setValue(static_cast<int>(std::clamp(share, 0.0, 1.0) * kSliderSteps + 0.5));
}

void CustomCurveDialog::rangeChanged(ParameterRow& row) {
    // Ends typed in reverse are swapped for use but left as typed in their boxes: from 5 and to 2
    // give the range 2 to 5.
    const double from = std::min(row.from->value(), row.to->value());
    const double to = std::max(row.from->value(), row.to->value());
    // A value outside the new range is brought into it (and applied).
    row.value->setRange(from, to);
    // A value still inside the range sends no signal, yet its place moves: 2.5 is at step 750 in
    // -5 to 5 and at step 500 in -5 to 10.
    placeSlider(row);
}

CustomCurve CustomCurveDialog::fields() const {
    CustomCurve curve;
    curve.kappa = kappaField_->text().toStdString();
    curve.tau = tauField_->text().toStdString();
    curve.parameters = {rows_[0].value->value(), rows_[1].value->value(), rows_[2].value->value()};
    return curve;
}

void CustomCurveDialog::scheduleApply() {
    // Later changes need no timer of their own, because applyFields reads the fields when it runs
    // and so sees the latest ones.
    if (pending_) return;
    pending_ = true;
    // Seen by whoever waits for the picture to follow (the tests).
    setProperty("applyPending", true);
    // The zero timer fires once control is back in the event loop. With `this` as its context it
    // is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] { applyOnceDrawn(); });
}

void CustomCurveDialog::applyOnceDrawn() {
    // The change before this one is not drawn yet: it waits for that frame,
    // so however often the slider moves, a frame costs one check and one build.
    if (appState.rebuildFlag != 0) {
        // pending_ stays true during the wait, so changes made meanwhile join this apply.
        QTimer::singleShot(1, Qt::PreciseTimer, this, [this] { applyOnceDrawn(); });
        return;
    }
    pending_ = false;
    setProperty("applyPending", false);
    applyFields();
}

bool CustomCurveDialog::applyFields() {
    // False also stands for a closed window, in which case no refusal is shown.
    if (!vx::isWindow(window_)) return false;
    const CustomCurve curve = fields();
    CustomCurveRefusal refusal;
    if (!applyCustomCurve(window_, curve, refusal)) {
        showRefusal(refusal);
        return false;
    }
    clearRefusal();
    wakeMessageLoop();
    return true;
}

void CustomCurveDialog::showRefusal(const CustomCurveRefusal& refusal) {
    // Old messages and marks go first, so the dialog shows one refusal at a time.
    clearRefusal();
    const bool kappa = refusal.function == CurveFunction::Kappa;
    const QString name = QString::fromUtf8(kappa ? "\xce\xba(s)" : "\xcf\x84(s)");
    const QString reason = QString::fromStdString(describeRefusal(refusal));
    // A fault in the text belongs to one character, so it is told under its field and marked
    // there. Other kinds are told in the shared label, with the function named.
    if (refusal.kind == CustomCurveRefusal::Kind::Expression) {
        (kappa ? kappaError_ : tauError_)->setText(reason);
        markCharacter(kappa ? kappaField_ : tauField_, refusal.expression.position);
    } else {
        valueError_->setText(name + QStringLiteral(" is ") + reason +
                             QStringLiteral(": the curve is not applied; the picture stays as it was."));
    }
}

void CustomCurveDialog::clearRefusal() {
    kappaError_->clear();
    tauError_->clear();
    valueError_->clear();
    markCharacter(kappaField_, 0);
    markCharacter(tauField_, 0);
}

// Qt also comes here for Escape and for the dialog's close button, so both undo the changes as
// Cancel does.
void CustomCurveDialog::reject() {
    if (vx::isWindow(window_)) {
        restoreCustomCurveSnapshot(window_, snapshot_);
        wakeMessageLoop();
    }
    QDialog::reject();
}

}  // namespace

void openCustomCurveDialog(WindowHandle window) {
    QWidget* parent = dialogParent(window);
    if (parent == nullptr) return;
    // The name has to match the object name set in the constructor. A second dialog would take its
    // snapshot from the first one's unconfirmed changes.
    if (raiseOpenDialog(parent, "customCurveDialog")) return;
    auto* dialog = new CustomCurveDialog(window, parent);
    // Window-modal but not blocking: the program's loop keeps drawing.
    dialog->open();
}

}  // namespace vx
