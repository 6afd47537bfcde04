#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "app/export_outcome.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace vx {

// The size of a picture or animation: the window's own, one of the
// presets, or typed, each side 1 to maxPictureSide.
class PictureSizeField final : public QWidget {
public:
    PictureSizeField(int windowWidth, int windowHeight, QWidget* parent);
    int pictureWidth() const;
    int pictureHeight() const;

    QComboBox* choice;  // "Window size", the presets, "Other size"
    QSpinBox* width;
    QSpinBox* height;

private:
    void follow();
};

// A file to write: typed, or chosen with Browse..., which offers `filter`.
class OutputFileField final : public QWidget {
public:
    OutputFileField(const QString& caption, const QString& filter, QWidget* parent);
    // The typed name with `extension` added when it has none.
    std::string pathWith(const char* extension) const;

    QLineEdit* path;
    QString filter;
};

// Tells the user why an export failed, over the window.
void reportExportFailure(QWidget* parent, const std::string& message);

// Runs `save` under a window-modal progress dialog of `total` steps, shown
// once it has taken half a second, whose Cancel stops it; a failure is told.
void saveWithProgress(QWidget* parent, const char* objectName, const QString& title,
                      const QString& label, int total,
                      const std::function<ExportOutcome(const ExportProgress&)>& save);

}  // namespace vx
