/*
 * Asks in a modal dialog for the format, frames, axis, rate, size and file of an animation, then
 * runs saveAnimation under a progress dialog. The fields pass through recallDialogFields before
 * the dialog is shown and rememberDialogFields after Save; Cancel leaves before either the memory
 * or a file is touched. The size is adjusted for video between reading the fields and saving, so
 * the remembered fields keep what the user chose.
 */
#include <QCheckBox>
#include <QComboBox>
#include <algorithm>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include "app/animation_export.h"
#include "platform/window/window.h"
#include "ui/dialog_memory.h"
#include "ui/export_dialogs.h"
#include "ui/export_fields.h"
#include "ui/window_commands.h"

namespace vx {

void saveAnimationFromWindow(WindowHandle window) {
    QWidget* parent = dialogParent(window);
    QDialog dialog(parent);
    dialog.setObjectName("saveAnimationDialog");
    dialog.setWindowTitle("Save Animation");
    auto* format = new QComboBox(&dialog);
    format->setObjectName("format");
    // The row's data, not its label or place, says which format is saved.
    format->addItem("Animated GIF (.gif)", static_cast<int>(AnimationFormat::Gif));
    format->addItem("MP4 video, H.264 (.mp4)", static_cast<int>(AnimationFormat::Mp4));
    format->addItem("WebM video, VP9 (.webm)", static_cast<int>(AnimationFormat::WebM));
    auto* frames = new QSpinBox(&dialog);
    frames->setObjectName("frames");
    // The range comes before the value, because a spin box cuts a value to its range, and the
    // default range ends at 99.
    frames->setRange(1, maxAnimationFrames);
    frames->setValue(framesPerTurn);
    frames->setToolTip("The frames of one whole turn, which loops seamlessly");
    auto* principalAxis = new QCheckBox("Turn about the curve's principal axis", &dialog);
    principalAxis->setObjectName("principalAxis");
    principalAxis->setToolTip("Off: about the tumble's axis, the screen's vertical at the start");
    auto* fps = new QSpinBox(&dialog);
    fps->setObjectName("fps");
    fps->setRange(1, maxFramesPerSecond);
    fps->setValue(25);
    fps->setSuffix(" frames a second");
    // The window's size is read once, as the dialog is built, and is what the "Window size" choice
    // starts from.
    auto* size = new PictureSizeField(window->clientWidth, window->clientHeight, &dialog);
    auto* file = new OutputFileField("Save Animation", "Animations (*.gif *.mp4 *.webm)", &dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, &dialog);
    auto* form = new QFormLayout(&dialog);
    form->addRow("F&ormat:", format);
    form->addRow("F&rames:", frames);
    form->addRow("", principalAxis);
    form->addRow("&Rate:", fps);
    form->addRow("&Size:", size);
    form->addRow("&File:", file);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    recallDialogFields(dialog);
    if (dialog.exec() != QDialog::Accepted) return;
    rememberDialogFields(dialog);

    AnimationSettings settings;
    // The fields belong to the dialog, which lives until this function returns, so they can still
    // be read after exec() has closed it.
    settings.format = static_cast<AnimationFormat>(format->currentData().toInt());
    settings.frames = frames->value();
    settings.axis = principalAxis->isChecked() ? TurnAxis::PrincipalAxis : TurnAxis::Tumble;
    settings.framesPerSecond = fps->value();
    settings.width = size->pictureWidth();
    settings.height = size->pictureHeight();
    // A video takes pixels two by two: the window's own size, which may be
    // odd, loses its last column or row; a typed odd size is refused.
    if (settings.format != AnimationFormat::Gif && size->choice->currentIndex() == 0) {
        // Clearing the lowest bit rounds down to even: 1281 becomes 1280, and 1280 stays. A side
        // of 1 would become 0, so it is raised to 2.
        settings.width = std::max(2, settings.width & ~1);
        settings.height = std::max(2, settings.height & ~1);
    }
    // Taken from the chosen format, so changing the format alone changes the ending given to a
    // bare name.
    const std::string path = file->pathWith(animationExtension(settings.format));
    if (path.empty()) {
        reportExportFailure(parent, "cannot save the animation: no file name was given");
        return;
    }
    // One step for each frame asked for. The parent is the main window, since the settings dialog
    // is already hidden.
    saveWithProgress(parent, "animationProgress", "Save Animation", "Saving the animation...",
                     settings.frames, [&](const ExportProgress& progress) {
                         // Path and settings are captured by reference, so the save has to be done
                         // before saveWithProgress returns. The outcome goes back to it, and it
                         // tells of a failure; nothing is left to check here.
                         return saveAnimation(path, settings, progress);
                     });
}

}  // namespace vx
