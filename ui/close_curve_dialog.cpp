/*
 * Lets the user choose one parameter, searches for a value of it that closes the curve, and
 * applies that value on OK. Choosing a button runs search(), which fills the result labels and
 * enables OK only when something was found; OK runs apply(), which either changes the curve and
 * closes the dialog or shows the refusal and leaves it open. The dialog is opened without blocking
 * and deletes itself when it is done.
 */
#include "ui/close_curve_dialog.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>
#include <string>

#include "app/curve_closing.h"
#include "platform/window/window.h"
#include "ui/window_commands.h"

namespace vx {

namespace {

// Three significant digits, so 0.0123456 reads 0.0123; 32 bytes hold any double in this form.
QString gapText(double gap) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", gap);
    return QString::fromLatin1(text);
}

// chosen_ and found_ form a pair: found_ is the result for chosen_, so whatever changes chosen_
// must call search() before apply() may run.
class CloseCurveDialog final : public QDialog {
public:
    CloseCurveDialog(WindowHandle window, QWidget* parent);

private:
    // A position in this array is also the button's id in choices_ and the index of its label, so
    // the order here and in labels must agree.
    static constexpr ClosingParameter kParameters[] = {ClosingParameter::A, ClosingParameter::B, ClosingParameter::C,
                                                       ClosingParameter::Steps};
    static constexpr int kCount = 4;

    // Searches for the chosen parameter and shows what was found.
    void search();
    // False means nothing was applied and the dialog should stay open.
    bool apply();

    WindowHandle window_;
    QButtonGroup* choices_ = nullptr;
    QLabel* value_ = nullptr;
    QLabel* before_ = nullptr;
    QLabel* after_ = nullptr;
    QLabel* refusal_ = nullptr;
    QPushButton* ok_ = nullptr;
    ClosingParameter chosen_ = ClosingParameter::Steps;
    ClosingValue found_;
};

CloseCurveDialog::CloseCurveDialog(WindowHandle window, QWidget* parent) : QDialog(parent), window_(window) {
    setObjectName(QStringLiteral("closeCurveDialog"));
    setWindowTitle(QStringLiteral("Close the Curve"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The parameter to close the curve with:")));
    choices_ = new QButtonGroup(this);
    auto* row = new QGridLayout;
    static constexpr const char* labels[kCount] = {"&a", "&b", "&c", "&Number of Steps"};
    // Becomes the first parameter that applies to the present curve: if only the Number of Steps
    // does, it ends as 3; if none does, it stays -1 and OK is disabled.
    int first = -1;
    for (int k = 0; k < kCount; ++k) {
        auto* button = new QRadioButton(QString::fromLatin1(labels[k]));
        button->setObjectName(QString::fromLatin1(closingParameterName(kParameters[k])));
        const bool applies = closingParameterApplies(kParameters[k]);
        button->setEnabled(applies);
        if (applies && first < 0) first = k;
        choices_->addButton(button, k);
        row->addWidget(button, 0, k);
    }
    layout->addLayout(row);

    auto* results = new QGridLayout;
    value_ = new QLabel;
    value_->setObjectName(QStringLiteral("value"));
    value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    before_ = new QLabel;
    before_->setObjectName(QStringLiteral("gapBefore"));
    after_ = new QLabel;
    after_->setObjectName(QStringLiteral("gapAfter"));
    results->addWidget(new QLabel(QStringLiteral("Value found:")), 0, 0);
    results->addWidget(value_, 0, 1);
    results->addWidget(new QLabel(QStringLiteral("Closure gap now:")), 1, 0);
    results->addWidget(before_, 1, 1);
    results->addWidget(new QLabel(QStringLiteral("Closure gap with it:")), 2, 0);
    results->addWidget(after_, 2, 1);
    results->setColumnStretch(1, 1);
    layout->addLayout(results);
    refusal_ = new QLabel;
    refusal_->setObjectName(QStringLiteral("refusal"));
    refusal_->setStyleSheet(QStringLiteral("color: #b00000"));
    refusal_->setWordWrap(true);
    layout->addWidget(refusal_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK is wired to its own click, not to the box's accepted signal, so that the dialog closes
    // only when apply() succeeded.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (apply()) accept();
    });
    connect(choices_, &QButtonGroup::idClicked, this, [this](int id) {
        chosen_ = kParameters[id];
        search();
    });
    // setChecked() from code does not emit idClicked, so the first choice has to set chosen_ and
    // search by itself.
    if (first >= 0) {
        choices_->button(first)->setChecked(true);
        chosen_ = kParameters[first];
        search();
    } else {
        ok_->setEnabled(false);
    }
}

void CloseCurveDialog::search() {
    // A refusal speaks of the previous value and would mislead beside a new result.
    refusal_->clear();
    found_ = findClosingValue(chosen_);
    before_->setText(gapText(found_.gapBefore));
    if (!found_.found) {
        value_->setText(QStringLiteral("none nearby"));
        after_->clear();
        ok_->setEnabled(false);
        return;
    }
    value_->setText(QString::fromStdString(closingValueText(chosen_, found_.value)));
    after_->setText(gapText(found_.gapAfter));
    ok_->setEnabled(true);
}

bool CloseCurveDialog::apply() {
    // The window may have been closed while the dialog was up, so its handle is tested again
    // before use.
    if (!vx::isWindow(window_) || !found_.found) return false;
    CustomCurveRefusal refusal;
    if (!applyClosingValue(window_, chosen_, found_.value, refusal)) {
        refusal_->setText(QStringLiteral("The curve with this value is ") +
                          QString::fromStdString(describeRefusal(refusal)) + QStringLiteral(": nothing is applied."));
        return false;
    }
    wakeMessageLoop();
    return true;
}

}  // namespace

void openCloseCurveDialog(WindowHandle window) {
    QWidget* parent = dialogParent(window);
    if (parent == nullptr) return;
    // The name must equal the object name set in the constructor, or a dialog already open would
    // not be recognised and a second one would appear.
    if (raiseOpenDialog(parent, "closeCurveDialog")) return;
    auto* dialog = new CloseCurveDialog(window, parent);
    // open() returns at once, which is why the dialog is on the heap and not a local.
    dialog->open();
}

}  // namespace vx
