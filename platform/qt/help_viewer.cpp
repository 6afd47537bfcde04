/*
 * Shows the HTML help in a text browser, or a page listing the searched folders when no document
 * can be shown. Both ways fill the browser first and then bring the window forward through
 * present.
 */
#include "platform/qt/help_viewer.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace vx {

namespace {

// The anchor of the help document's index.
const QString indexAnchor = QStringLiteral("index");

}  // namespace

HelpViewer::HelpViewer() {
    setWindowTitle(QStringLiteral("Volutrix Help"));
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(true);
    setCentralWidget(browser_);

    QToolBar* tools = addToolBar(QStringLiteral("Navigation"));
    tools->setMovable(false);
    QAction* back = tools->addAction(QStringLiteral("&Back"), browser_, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    QAction* forward = tools->addAction(QStringLiteral("&Forward"), browser_, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    // Nothing has been visited yet; the two signals below switch the buttons as the history
    // changes.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    tools->addAction(QStringLiteral("&Index"), this, [this] {
        // Just the fragment changes, so Index stays in the document being shown.
        QUrl url = browser_->source();
        url.setFragment(indexAnchor);
        browser_->setSource(url);
    });
    resize(760, 680);
}

bool HelpViewer::showIndex(const QString& documentPath) {
    // Tested before the browser is touched: on false the window stays as it was, and the caller
    // can turn to showMissing.
    if (!QFileInfo(documentPath).isReadable()) return false;
    QUrl url = QUrl::fromLocalFile(documentPath);
    url.setFragment(indexAnchor);
    browser_->setSource(url);
    present();
    return true;
}

void HelpViewer::showMissing(const QString& name, const QStringList& folders) {
    QString html = QStringLiteral("<h2>Help is not available</h2><p>The help document <b>%1</b> "
                                  "was not found. It was looked for in:</p><ul>")
                       .arg(name.toHtmlEscaped());
    for (const QString& folder : folders) html += QStringLiteral("<li>%1</li>").arg(folder.toHtmlEscaped());
    html += QStringLiteral("</ul><p>Installing the program (cmake --install) puts it in the right place.</p>");
    browser_->setHtml(html);
    present();
}

void HelpViewer::present() {
    // show alone does not bring forward a window that is already open behind others, so it is
    // raised and activated too.
    show();
    raise();
    activateWindow();
}

}  // namespace vx
