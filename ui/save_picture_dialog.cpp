/*
 * Asks in a modal dialog for the size and file of a picture, then runs savePicture under a
 * progress dialog. The fields are recalled before the dialog is shown and remembered only after
 * Save. The one failure told here is a missing name; those of the saving itself are left to
 * saveWithProgress.
 */
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>

#include "app/picture_export.h"
#include "platform/window/window.h"
#include "ui/dialog_memory.h"
#include "ui/export_dialogs.h"
#include "ui/export_fields.h"
#include "ui/window_commands.h"

namespace vx {

void savePictureFromWindow(WindowHandle window) {
    QWidget* parent = dialogParent(window);
    QDialog dialog(parent);
    dialog.setObjectName("savePictureDialog");
    dialog.setWindowTitle("Save Picture");
    auto* size = new PictureSizeField(window->clientWidth, window->clientHeight, &dialog);
    auto* file = new OutputFileField("Save Picture", "PNG pictures (*.png)", &dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, &dialog);
    auto* form = new QFormLayout(&dialog);
    form->addRow("&Size:", size);
    form->addRow("&File:", file);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    recallDialogFields(dialog);
    if (dialog.exec() != QDialog::Accepted) return;
    rememberDialogFields(dialog);

    const std::string path = file->pathWith(".png");
    // Checked before the saving starts, so that no progress dialog opens for a picture with
    // nowhere to go.
    if (path.empty()) {
        reportExportFailure(parent, "cannot save the picture: no file name was given");
        return;
    }
    // A large picture takes seconds: it shows its rows as an animation shows
    // its frames, with Cancel.
    saveWithProgress(parent, "pictureProgress", "Save Picture", "Saving the picture...",
                     size->pictureHeight(), [&](const ExportProgress& progress) {
                         // The size is read from its field while saving, which works because the
                         // dialog, though closed, lives until this function returns. The height
                         // read here must match the total given above, which counts one step a
                         // row.
                         return savePicture(path, size->pictureWidth(), size->pictureHeight(),
                                            PngCompression::Fast, {}, progress);
                     });
}

}  // namespace vx
