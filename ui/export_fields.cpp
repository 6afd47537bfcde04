/*
 * Supplies the parts that the export dialogs share: a size chooser, a file name field, a failure
 * box and a progress dialog around a long save. In the size chooser the selected entry drives the
 * two number boxes, and callers read the size from those boxes in each case. saveWithProgress
 * hands the save a callback that both reports progress and answers whether to go on.
 */
#include "ui/export_fields.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>

#include "app/offscreen_view.h"
#include "app/picture_export.h"

namespace vx {

PictureSizeField::PictureSizeField(int windowWidth, int windowHeight, QWidget* parent)
    : QWidget(parent), choice(new QComboBox(this)), width(new QSpinBox(this)), height(new QSpinBox(this)) {
    choice->setObjectName("sizeChoice");
    width->setObjectName("width");
    height->setObjectName("height");
    choice->addItem(QString("Window size (%1 x %2)").arg(windowWidth).arg(windowHeight),
                    QSize(windowWidth, windowHeight));
    for (const PictureSize& preset : picturePresets) {
        choice->addItem(QString("%1 x %2").arg(preset.width).arg(preset.height), QSize(preset.width, preset.height));
    }
    // The default QSize is invalid (-1 x -1); follow takes that as the sign that the sides are
    // typed.
    choice->addItem("Other size", QSize());
    for (QSpinBox* side : {width, height}) {
        // The range has to come before the values: a QSpinBox starts with 0 to 99 and would cut a
        // width of 1280 to 99.
        side->setRange(1, maxPictureSide);
        side->setSuffix(" px");
    }
    width->setValue(windowWidth);
    height->setValue(windowHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(choice);
    row->addWidget(width);
    row->addWidget(new QLabel("x", this));
    row->addWidget(height);
    connect(choice, &QComboBox::currentIndexChanged, this, [this] { follow(); });
    // The entries were added before the signal was connected, so the first selection has to be
    // followed by hand.
    follow();
}

void PictureSizeField::follow() {
    const QSize size = choice->currentData().toSize();
    const bool typed = !size.isValid();
    width->setEnabled(typed);
    height->setEnabled(typed);
    // A preset is copied into the disabled boxes. Switching to "Other size" leaves them as they
    // are, so typing starts from the last size shown.
    if (!typed) {
        width->setValue(size.width());
        height->setValue(size.height());
    }
}

int PictureSizeField::pictureWidth() const { return width->value(); }
int PictureSizeField::pictureHeight() const { return height->value(); }

OutputFileField::OutputFileField(const QString& caption, const QString& filterText, QWidget* parent)
    : QWidget(parent), path(new QLineEdit(this)), filter(filterText) {
    path->setObjectName("path");
    auto* browse = new QPushButton("&Browse...", this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(path, 1);
    row->addWidget(browse);
    connect(browse, &QPushButton::clicked, this, [this, caption] {
        const QString chosen = QFileDialog::getSaveFileName(this, caption, path->text(), filter);
        if (!chosen.isEmpty()) path->setText(chosen);
    });
}

std::string OutputFileField::pathWith(const char* extension) const {
    QString name = path->text().trimmed();
    // With ".obj", "knot" becomes "knot.obj" and "knot.stl" stays. A blank field gives an empty
    // string, which the caller has to check for.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += QString::fromLatin1(extension);
    return name.toStdString();
}

void reportExportFailure(QWidget* parent, const std::string& message) {
    QString text = QString::fromStdString(message);
    // Messages arrive in lower case and without a full stop: "cannot save" is shown as "Cannot
    // save.".
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    QMessageBox::warning(parent, "Volutrix", text + ".");
}

void saveWithProgress(QWidget* parent, const char* objectName, const QString& title,
                      const QString& label, int total,
                      const std::function<ExportOutcome(const ExportProgress&)>& save) {
    QProgressDialog progress(label, "Cancel", 0, total, parent);
    progress.setObjectName(objectName);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setValue(0);
    const ExportOutcome outcome = save([&progress](int done, int) {
        progress.setValue(done);
        // The save keeps this thread busy, so events are handled here; otherwise a click on Cancel
        // would not be noticed. Returning false asks the save to stop.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    // The progress dialog is put away before a failure box can open. Cancelling is the user's
    // choice and shows no box.
    progress.reset();
    if (outcome.result == ExportOutcome::Result::Failed) reportExportFailure(parent, outcome.message);
}

}  // namespace vx
