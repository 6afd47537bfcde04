/*
 * Shows a form of five numbers that is modal to its window, and hands them to the program as one
 * set. The constructor fills the fields from currentExactValues; each keystroke then re-reads just
 * the edited field through readField and shows the outcome beside it. OK and Apply go through
 * applyFields, which reads all the fields into a fresh ExactValues and passes it on when none was
 * refused. openSetValuesDialog is the way in and keeps to one dialog per parent, found by its
 * object name.
 */
#include "ui/set_values_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <string>

#include "app/exact_values.h"
#include "platform/window/window.h"
#include "ui/window_commands.h"

namespace vx {

namespace {

// The shortest text that reads back as the same double.
QString exactText(double value) {
    // The longest shortest-form double takes 24 characters, as in -2.2250738585072014e-308, so 32
    // leave room and the error code need not be looked at.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero; the length comes from the end pointer it returns.
    return QString::fromLatin1(text, static_cast<int>(result.ptr - text));
}

// The widest reason a field can show, found by asking the readers
// themselves, so the room kept for it follows their wording.
int widestReason(const QFontMetrics& metrics) {
    int widest = 0;
    // Each sample goes through both readers and counts where it is refused. 5 lies below the
    // label's 10 and 99999 above its 32767, while 1e999 is past the range of a double.
    for (const char* text : {"", "x", "1.5", "5", "99999", "1e999"}) {
        std::string reason;
        int16 steps = 0;
        double value = 0.0;
        if (!parseStepsText(text, steps, reason)) {
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(reason)));
        }
        if (!parseRealText(text, value, reason)) {
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(reason)));
        }
    }
    return widest;
}

class SetValuesDialog final : public QDialog {
public:
    SetValuesDialog(WindowHandle window, QWidget* parent);

private:
    // The values index edits_, reasons_ and the constructor's tables, and are the grid's rows too.
    // A new field goes before FieldCount and needs an entry in each table and a case in readField.
    enum Field { Steps, Width, StepSize, KappaMultiplier, TauMultiplier, FieldCount };

    // Reads every field into `values`; each refused one shows its reason.
    bool readFields(ExactValues& values);
    bool readField(int field, ExactValues& values);
    bool applyFields();

    // The window can go while the dialog is open, so applyFields asks isWindow before it reads the
    // fields.
    WindowHandle window_;
    QLineEdit* edits_[FieldCount] = {};
    QLabel* reasons_[FieldCount] = {};
    QLabel* refusal_ = nullptr;
};

SetValuesDialog::SetValuesDialog(WindowHandle window, QWidget* parent) : QDialog(parent), window_(window) {
    setObjectName(QStringLiteral("setValuesDialog"));
    setWindowTitle(QStringLiteral("Set Values"));
    // Nobody keeps a pointer to the dialog, so closing it has to free it. The next opening builds
    // a new one with the values of that moment.
    setAttribute(Qt::WA_DeleteOnClose);

    static constexpr const char* labels[FieldCount] = {"Number of Steps (10 to 32767)", "Width", "Step Size",
                                                       "Kappa Multiplier", "Tau Multiplier"};
    static constexpr const char* names[FieldCount] = {"steps", "width", "stepSize", "kappaMultiplier",
                                                      "tauMultiplier"};
    const ExactValues current = currentExactValues();
    const QString texts[FieldCount] = {QString::number(current.numSteps), exactText(current.width),
                                       exactText(current.stepSize), exactText(current.kappaMultiplier),
                                       exactText(current.tauMultiplier)};
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int field = 0; field < FieldCount; ++field) {
        // Made without a parent: the dialog's layout takes the widgets over once the grid is added
        // to it.
        edits_[field] = new QLineEdit(texts[field]);
        edits_[field]->setObjectName(QString::fromLatin1(names[field]));
        reasons_[field] = new QLabel;
        reasons_[field]->setObjectName(QString::fromLatin1(names[field]) + QStringLiteral("Reason"));
        reasons_[field]->setStyleSheet(QStringLiteral("color: #b00000"));
        // A reason takes room of its own: the field keeps a line edit's
        // natural width, and the dialog opens wide enough for any reason.
        // Wide enough for a whole double, -0.012566370614359173 and the like.
        const int fullDouble = edits_[field]->fontMetrics().horizontalAdvance(QStringLiteral("-0.0125663706143591730")) +
                               2 * edits_[field]->fontMetrics().averageCharWidth();
        edits_[field]->setMinimumWidth(std::max(edits_[field]->sizeHint().width(), fullDouble));
        reasons_[field]->setMinimumWidth(widestReason(reasons_[field]->fontMetrics()));
        grid->addWidget(new QLabel(QString::fromLatin1(labels[field])), field, 0);
        grid->addWidget(edits_[field], field, 1);
        grid->addWidget(reasons_[field], field, 2);
        // textEdited comes from the user's typing and not from setText. The value read goes into a
        // throwaway set, so typing changes the messages and colours and nothing else.
        connect(edits_[field], &QLineEdit::textEdited, this, [this, field] {
            ExactValues ignored;
            readField(field, ignored);
        });
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    refusal_ = new QLabel;
    refusal_->setObjectName(QStringLiteral("refusal"));
    refusal_->setStyleSheet(QStringLiteral("color: #b00000"));
    refusal_->setWordWrap(true);
    layout->addWidget(refusal_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected to the button's click rather than to the box's accepted signal, so that a refusal
    // leaves the dialog open with its messages.
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] {
        if (applyFields()) accept();
    });
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { applyFields(); });
}

// Parses one field into its member of `values` and repaints that field's label and background to
// match. The other members stay untouched, which lets readFields gather all of them in one set.
bool SetValuesDialog::readField(int field, ExactValues& values) {
    if (field < 0 || field >= FieldCount) return false;
    const std::string text = edits_[field]->text().toStdString();
    std::string reason;
    bool ok = false;
    switch (field) {
        case Steps: ok = parseStepsText(text, values.numSteps, reason); break;
        case Width: ok = parseNumberExpression(text, values.width, reason); break;
        case StepSize: ok = parseNumberExpression(text, values.stepSize, reason); break;
        case KappaMultiplier: ok = parseNumberExpression(text, values.kappaMultiplier, reason); break;
        case TauMultiplier: ok = parseNumberExpression(text, values.tauMultiplier, reason); break;
        default: break;
    }
    // An expression shows the number it stands for, whole.
    QString shown = QString::fromStdString(reason);
    // The label stays empty when the text already is the exact form: 0.5 shows nothing, while 0.50
    // shows "= 0.5". Steps are read as a whole number, so there is no result to spell out.
    if (ok && field != Steps) {
        const double value = field == Width ? values.width
                             : field == StepSize ? values.stepSize
                             : field == KappaMultiplier ? values.kappaMultiplier
                                                        : values.tauMultiplier;
        shown = exactText(value) == edits_[field]->text().trimmed() ? QString() : QStringLiteral("= ") + exactText(value);
    }
    reasons_[field]->setText(shown);
    // One label serves for refusals and results, so its colour is set again on each reading.
    reasons_[field]->setStyleSheet(ok ? QStringLiteral("color: #404040") : QStringLiteral("color: #b00000"));
    edits_[field]->setStyleSheet(ok ? QString() : QStringLiteral("QLineEdit { background: #ffd0d0 }"));
    return ok;
}

bool SetValuesDialog::readFields(ExactValues& values) {
    bool ok = true;
    // readField stands to the left of && so that it runs for every field even after a refusal; the
    // other way round, the fields after the first bad one would keep old messages.
    for (int field = 0; field < FieldCount; ++field) ok = readField(field, values) && ok;
    return ok;
}

// Returns true when the whole set was taken, which is what lets OK close the dialog. A refused
// field shows its own reason; a refusal of the curve as a whole goes to the line under the grid,
// cleared at each attempt.
bool SetValuesDialog::applyFields() {
    ExactValues values;
    refusal_->clear();
    if (!vx::isWindow(window_) || !readFields(values)) return false;
    CustomCurveRefusal refusal;
    if (!applyExactValues(values, refusal)) {
        refusal_->setText(QString::fromUtf8(refusal.function == CurveFunction::Kappa ? "\xce\xba(s)" : "\xcf\x84(s)") +
                          QStringLiteral(" of the custom curve is ") + QString::fromStdString(describeRefusal(refusal)) +
                          QStringLiteral(" with these values: nothing is applied."));
        return false;
    }
    wakeMessageLoop();
    return true;
}

}  // namespace

void openSetValuesDialog(WindowHandle window) {
    QWidget* parent = dialogParent(window);
    if (parent == nullptr) return;
    // The name must match the object name set in the constructor, or a second dialog would open
    // over the first.
    if (raiseOpenDialog(parent, "setValuesDialog")) return;
    auto* dialog = new SetValuesDialog(window, parent);
    // open() returns at once, so the dialog has to live on the heap; it frees itself when closed.
    dialog->open();
}

}  // namespace vx
