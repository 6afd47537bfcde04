#pragma once

#include <QMainWindow>
#include <QStringList>

class QTextBrowser;

// The program's help viewer: a window of its own that shows the HTML help
// document, with Back, Forward and Index buttons.
namespace vx {

class HelpViewer final : public QMainWindow {
public:
    HelpViewer();

    // Shows the document at its index; false if it could not be read.
    bool showIndex(const QString& documentPath);
    // Shows where the document was looked for, when it was found nowhere.
    void showMissing(const QString& name, const QStringList& folders);

    QTextBrowser* browser() const { return browser_; }

private:
    void present();

    QTextBrowser* browser_ = nullptr;
};

}  // namespace vx
