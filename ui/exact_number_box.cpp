/*
 * A spin box whose text gives back exactly the double it holds, and which reads typed text through
 * parseNumberExpression. While the user types, validate decides whether the text can be taken and
 * valueFromText turns it into the value; text still unacceptable when editing ends is replaced by
 * fixup.
 */
#include "ui/exact_number_box.h"

#include <charconv>
#include <string>

#include "app/exact_values.h"

namespace vx {

namespace {

// As many decimals as a double has: the box's own rounding then gives the
// same value back.
constexpr int kAllDecimals = 323;

}  // namespace

QString exactNumberText(double value) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // and no terminating null, hence the explicit length.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return QString::fromLatin1(text, static_cast<int>(result.ptr - text));
}

ExactNumberBox::ExactNumberBox(QWidget* parent) : QDoubleSpinBox(parent) {
    setDecimals(kAllDecimals);
    setKeyboardTracking(true);
    // Room for a whole double.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-0.0125663706143591730")) + 40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString ExactNumberBox::textFromValue(double value) const { return exactNumberText(value); }

double ExactNumberBox::valueFromText(const QString& text) const {
    double value = 0.0;
    std::string reason;
    if (!parseNumberExpression(text.trimmed().toStdString(), value, reason)) return this->value();
    return value;
}

QValidator::State ExactNumberBox::validate(QString& text, int& /*position*/) const {
    double value = 0.0;
    std::string reason;
    if (!parseNumberExpression(text.trimmed().toStdString(), value, reason)) return QValidator::Intermediate;
    // Never Invalid, which would block the keystroke and make half-typed input impossible.
    return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

QSize ExactNumberBox::sizeHint() const {
    const QSize hint = QDoubleSpinBox::sizeHint();
    return QSize(minimumWidth(), hint.height());
}

QSize ExactNumberBox::minimumSizeHint() const {
    const QSize hint = QDoubleSpinBox::minimumSizeHint();
    return QSize(minimumWidth(), hint.height());
}

// With a range of -5 to 5, typing "50" takes 5 at the first key; "50" is then refused and the text
// returns to 5.
void ExactNumberBox::fixup(QString& input) const { input = textFromValue(value()); }

}  // namespace vx
