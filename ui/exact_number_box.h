#pragma once

#include <QDoubleSpinBox>

// A spin box that keeps the whole double: it shows the shortest text that
// reads back as the same number (in the C locale's form), takes a decimal
// or an expression of constants ("pi/250"), and never rounds a value set
// into it.
namespace vx {

class ExactNumberBox final : public QDoubleSpinBox {
public:
    explicit ExactNumberBox(QWidget* parent = nullptr);

    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& input) const override;
    // As wide as the minimum width asks: the box's own hint measures
    // numbers at every one of its decimals.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// The shortest text that reads back as `value`.
QString exactNumberText(double value);

}  // namespace vx
