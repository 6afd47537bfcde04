/*
 * Carries field contents from one dialog to the next through dynamic properties on the dialog's
 * parent widget, which must therefore outlive the dialogs. Fields are found by object name, and a
 * field the dialog lacks is skipped. Without a parent, nothing is stored or recalled.
 */
#include "ui/dialog_memory.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QVariant>

namespace vx {

namespace {

// The fields remembered, by the names the dialogs give them; the spin
// boxes after the choice of size, which sets them for a preset.
constexpr const char* kChoices[] = {"format", "sizeChoice"};
constexpr const char* kNumbers[] = {"width", "height"};
constexpr const char* kPath = "path";

// The dialog's object name is part of the key, so dialogs sharing a parent need distinct names:
// one named "d" keeps its width under "vxRemembered.d.width".
QByteArray keyOf(const QDialog& dialog, const char* field) {
    return QByteArray("vxRemembered.") + dialog.objectName().toLatin1() + '.' + field;
}

}  // namespace

void recallDialogFields(QDialog& dialog) {
    QWidget* keeper = dialog.parentWidget();
    if (keeper == nullptr) return;
    for (const char* name : kChoices) {
        const QVariant index = keeper->property(keyOf(dialog, name).constData());
        auto* choice = dialog.findChild<QComboBox*>(QString::fromLatin1(name));
        // An index past the end of a shorter list is dropped; a stored -1, nothing chosen, passes
        // and clears the choice.
        if (choice != nullptr && index.isValid() && index.toInt() < choice->count()) choice->setCurrentIndex(index.toInt());
    }
    for (const char* name : kNumbers) {
        const QVariant value = keeper->property(keyOf(dialog, name).constData());
        auto* box = dialog.findChild<QSpinBox*>(QString::fromLatin1(name));
        // A box disabled by the choice just restored keeps its number.
        if (box != nullptr && value.isValid() && box->isEnabled()) box->setValue(value.toInt());
    }
    const QVariant path = keeper->property(keyOf(dialog, kPath).constData());
    auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(kPath));
    // Text already in the field wins over the remembered path.
    if (edit != nullptr && path.isValid() && edit->text().isEmpty()) edit->setText(path.toString());
}

void rememberDialogFields(const QDialog& dialog) {
    QWidget* keeper = dialog.parentWidget();
    if (keeper == nullptr) return;
    for (const char* name : kChoices) {
        if (auto* choice = dialog.findChild<QComboBox*>(QString::fromLatin1(name))) {
            keeper->setProperty(keyOf(dialog, name).constData(), choice->currentIndex());
        }
    }
    for (const char* name : kNumbers) {
        if (auto* box = dialog.findChild<QSpinBox*>(QString::fromLatin1(name))) {
            keeper->setProperty(keyOf(dialog, name).constData(), box->value());
        }
    }
    if (auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(kPath))) {
        // A blank path leaves the earlier one remembered.
        if (!edit->text().trimmed().isEmpty()) keeper->setProperty(keyOf(dialog, kPath).constData(), edit->text().trimmed());
    }
}

}  // namespace vx
