/*
 * Carries out the opening and saving of curves, whether asked for by menu command, by a file
 * dropped on the frame or by a file named at start. open() and save() do the work through the
 * curve file actions, warn on failure, and on success go through remember(), which sets the
 * current file and merges the path into the recent list kept in the user's settings. Gallery
 * curves take a separate path and leave no current file, so the next save asks for a place.
 * startUp() has to run first, as it loads the gallery and the recent list that onCommand() looks
 * up.
 */
#include "ui/curve_files.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QLockFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QUrl>
#include <QWidget>
#include <cstdio>

#include "app/curve_file_actions.h"
#include "app/recent_curve_files.h"
#include "app/message_boxes.h"
#include "resources/command_ids.h"
#include "ui/window_commands.h"

namespace vx {

namespace {

const char* const recentKey = "recentCurveFiles";
const char* const fileFilter = "Volutrix curves (*.volutrix);;All files (*)";

// QSettings cannot be copied; this works because the returned temporary is constructed directly in
// the caller's object.
QSettings userSettings() { return QSettings(QStringLiteral("volutrix"), QStringLiteral("volutrix")); }

std::vector<std::string> loadRecent(const QSettings& settings) {
    std::vector<std::string> list;
    for (const QString& path : settings.value(QString::fromLatin1(recentKey)).toStringList()) {
        if (!path.isEmpty()) list.push_back(path.toStdString());
    }
    // Empty entries are dropped before the cut, so they take no places; a list that is too long
    // keeps its front.
    if (list.size() > static_cast<std::size_t>(recentCurveFileCount)) list.resize(recentCurveFileCount);
    return list;
}

// Another window of the program may have written the list since this one
// read it: under a lock file beside the settings, the list is read again,
// the path added, and written back, so each window's files are kept. Returns
// the list written, or says in `problem` why none could be.
std::vector<std::string> storeRecent(const std::vector<std::string>& known, const std::string& path,
                                     std::string& problem) {
    QSettings settings = userSettings();
    const QString file = settings.fileName();
    // The fallback for each failure below: built from this window's own list alone, so its menu
    // still gains the file when nothing can be stored.
    const std::vector<std::string> unmerged = withRecentCurveFile(known, path);
    // The lock file lies in the settings folder, which may not exist before the first write;
    // without the folder the lock could not be created.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        problem = "the folder " + QFileInfo(file).absolutePath().toStdString() + " cannot be made";
        return unmerged;
    }
    QLockFile lock(file + QStringLiteral(".recent-lock"));
    // Waits up to two seconds for another window to finish. The lock is released by its destructor
    // on every return from here on.
    if (!lock.tryLock(2000)) {
        problem = lock.error() == QLockFile::LockFailedError
                      ? "another window holds " + lock.fileName().toStdString()
                      : lock.fileName().toStdString() + " cannot be written";
        return unmerged;
    }
    settings.sync();  // what other windows wrote meanwhile
    std::vector<std::string> list = withRecentCurveFile(loadRecent(settings), path);
    QStringList paths;
    for (const std::string& entry : list) paths << QString::fromStdString(entry);
    settings.setValue(QString::fromLatin1(recentKey), paths);
    // Writes now, while the lock is held. Left to the destructor, the write would come too late:
    // lock is declared after settings and so is destroyed, and released, first.
    settings.sync();
    // A file it could not read whole (FormatError) is still written anew.
    if (settings.status() == QSettings::AccessError) {
        problem = file.toStdString() + " cannot be written";
        return unmerged;
    }
    return list;
}

// Blocks until the user dismisses the message.
void warn(WindowHandle window, const std::string& message) {
    QMessageBox::warning(dialogParent(window), QString::fromLatin1(programCaption), QString::fromStdString(message));
}

// After the file is chosen: the name and description saved with the curve,
// from those it has. False on Cancel, which saves nothing.
bool askCurveWords(WindowHandle window) {
    // The dialog is local and exec() blocks, so the fields can be read after it returns. The
    // form's layout makes the widgets children of the dialog, which deletes them with itself.
    QDialog dialog(dialogParent(window));
    dialog.setObjectName(QStringLiteral("curveWordsDialog"));
    dialog.setWindowTitle(QStringLiteral("Save Curve As"));
    const CurveWords words = curveWordsOfProgram();
    auto* name = new QLineEdit(QString::fromStdString(words.name));
    name->setObjectName(QStringLiteral("name"));
    auto* description = new QPlainTextEdit(QString::fromStdString(words.description));
    description->setObjectName(QStringLiteral("description"));
    // Tab goes on to the buttons, as in every other field.
    description->setTabChangesFocus(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("&Name:"), name);
    form->addRow(QStringLiteral("&Description:"), description);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    setCurveWords({name->text().toStdString(), description->toPlainText().toStdString()});
    return true;
}

// The first local .volutrix file among the dropped URLs.
QString droppedCurveFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        // Case is ignored, so KNOT.VOLUTRIX is taken as well; links to web addresses are passed
        // over.
        if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".volutrix"), Qt::CaseInsensitive)) {
            return url.toLocalFile();
        }
    }
    return {};
}

// Watches the frame for drops of curve files.
class DropFilter final : public QObject {
public:
    DropFilter(CurveFiles& files, WindowHandle window) : files_(files), window_(window) {}

    // Returning true consumes the event; false lets the frame handle drags that carry no curve
    // file as it would without this filter.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both. Moves must be
            // accepted as well as the entry, or the drop could be refused.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (droppedCurveFile(drag->mimeData()).isEmpty()) return false;
            drag->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = droppedCurveFile(drop->mimeData());
            if (path.isEmpty()) return false;
            drop->acceptProposedAction();
            files_.open(window_, path.toStdString());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A reference suffices because the CurveFiles object owns this filter through dropFilter_.
    CurveFiles& files_;
    WindowHandle window_;
};

}  // namespace

// The first candidate that is an existing folder wins, with the one beside the program tried
// first: a program in /opt/v/bin looks in /opt/v/share/volutrix/curves. Returns an empty string
// when none exists, which startUp() takes as having no gallery.
std::string galleryFolder() {
    QStringList folders;
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (!programFolder.isEmpty()) folders << QDir::cleanPath(programFolder + QStringLiteral("/../share/volutrix/curves"));
#ifdef VOLUTRIX_INSTALL_GALLERY_DIR
    folders << QStringLiteral(VOLUTRIX_INSTALL_GALLERY_DIR);
#endif
#ifdef VOLUTRIX_SOURCE_GALLERY_DIR
    folders << QStringLiteral(VOLUTRIX_SOURCE_GALLERY_DIR);
#endif
    for (const QString& folder : folders) {
        if (QFileInfo(folder).isDir()) return folder.toStdString();
    }
    return {};
}

CurveFiles::CurveFiles() = default;
CurveFiles::~CurveFiles() = default;

void CurveFiles::startUp(WindowHandle window, const std::string& fileToOpen) {
    forgetCurveWords();  // the curve the program starts with has none
    const std::string folder = galleryFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "volutrix: no gallery of curves was found; Types > Gallery is left out.\n");
    } else {
        gallery_ = readGallery(folder);
        for (const std::string& problem : gallery_.problems) std::fprintf(stderr, "volutrix: %s\n", problem.c_str());
        installGalleryMenu(window, gallery_);
    }
    // Has to precede the open() at the end, whose remember() adds to recent_ and shows the result.
    recent_ = loadRecent(userSettings());
    showRecentCurveFiles(window, recent_);
    if (QWidget* frame = dialogParent(window)) {
        dropFilter_ = std::make_unique<DropFilter>(*this, window);
        // Without this Qt delivers no drag or drop events to the frame, and the filter would see
        // none.
        frame->setAcceptDrops(true);
        frame->installEventFilter(dropFilter_.get());
    }
    if (!fileToOpen.empty()) open(window, fileToOpen);
}

// True means the command belongs here, even when the user cancels or the file fails to open; false
// means it is none of these.
bool CurveFiles::onCommand(WindowHandle window, uint16 commandId) {
    if (commandId == cmd::openCurve) {
        const QString path = QFileDialog::getOpenFileName(dialogParent(window), QStringLiteral("Open Curve"),
                                                          QString::fromStdString(startFolder()),
                                                          QString::fromLatin1(fileFilter));
        if (!path.isEmpty()) open(window, path.toStdString());
        return true;
    }
    if (commandId == cmd::saveCurveAs) {
        saveAs(window);
        return true;
    }
    if (commandId == cmd::saveCurve) {
        // A curve of no file yet asks where, as Save Curve As... does.
        if (currentFile_.empty()) {
            saveAs(window);
        } else {
            save(window, currentFile_);
        }
        return true;
    }
    if (commandId >= cmd::firstRecentFile && commandId <= cmd::lastRecentFile) {
        // The ids are consecutive: firstRecentFile + 2 opens recent_[2]. An id past the end of the
        // list is taken but does nothing.
        const std::size_t index = commandId - cmd::firstRecentFile;
        if (index < recent_.size()) open(window, recent_[index]);
        return true;
    }
    if (const GalleryCurve* curve = galleryCurveOf(gallery_, commandId)) {
        const CurveFileOutcome outcome = openGalleryCurve(window, *curve);
        if (!outcome.ok) {
            warn(window, outcome.message);
        } else {
            // The gallery's files are the program's: a save goes elsewhere.
            currentFile_.clear();
        }
        return true;
    }
    return false;
}

void CurveFiles::saveAs(WindowHandle window) {
    QString path = QFileDialog::getSaveFileName(dialogParent(window), QStringLiteral("Save Curve As"),
                                                QString::fromStdString(startFolder()), QString::fromLatin1(fileFilter));
    if (path.isEmpty()) return;
    // A name without a suffix gets one, so knot becomes knot.volutrix, while knot.txt is kept as
    // typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".volutrix");
    // Cancelling at the words saves nothing and leaves the current file as it was.
    if (askCurveWords(window)) save(window, path.toStdString());
}

// Reports a failure to the user itself, so callers may ignore the result. The recent list and
// current file change only after success.
bool CurveFiles::open(WindowHandle window, const std::string& path) {
    const CurveFileOutcome outcome = openCurveFile(window, path);
    if (!outcome.ok) {
        warn(window, outcome.message);
        return false;
    }
    remember(window, path);
    return true;
}

bool CurveFiles::save(WindowHandle window, const std::string& path) {
    const CurveFileOutcome outcome = saveCurveFile(window, path);
    if (!outcome.ok) {
        warn(window, outcome.message);
        return false;
    }
    remember(window, path);
    return true;
}

void CurveFiles::remember(WindowHandle window, const std::string& path) {
    // path may refer to currentFile_ (from Save) or to an entry of recent_ (from the recent
    // files), both replaced below. The copy is therefore taken first, and path must not be read
    // after it. Being absolute, it also stays valid if the working folder changes or another
    // window reads it.
    const std::string absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
    currentFile_ = absolute;
    std::string problem;
    recent_ = storeRecent(recent_, absolute, problem);
    // The handle is checked again before its menu is touched, since the window may be gone by now.
    if (isWindow(window)) showRecentCurveFiles(window, recent_);
    // Said once: the list still works for this window, and would only
    // fail the same way at every file.
    if (!problem.empty() && !recentProblemSaid_) {
        recentProblemSaid_ = true;
        warn(window, "The recent files cannot be kept for the next start: " + problem + ".");
    }
}

// File dialogs start in the folder of the recent list's front entry, or in the home folder while
// the list is empty.
std::string CurveFiles::startFolder() const {
    if (!recent_.empty()) return QFileInfo(QString::fromStdString(recent_.front())).absolutePath().toStdString();
    return QDir::homePath().toStdString();
}

}  // namespace vx
