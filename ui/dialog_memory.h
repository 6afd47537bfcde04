#pragma once

class QDialog;

// What the picture, animation and mesh dialogs remember from one use to
// the next while the window is open: the size chosen (and typed), the
// format, and the folder and name of the file last written. Kept on the
// dialog's parent, the main window, so each window remembers its own.
namespace vx {

// Before the dialog is shown: its fields as they were last accepted.
void recallDialogFields(QDialog& dialog);
// Once it is accepted: its fields, for the next time.
void rememberDialogFields(const QDialog& dialog);

}  // namespace vx
