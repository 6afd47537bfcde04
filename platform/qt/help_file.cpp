/*
 * Turns the requested help file name into that of an HTML document and returns the first readable
 * file of that name in an ordered list of folders.
 */
#include "platform/qt/help_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vx {

QString helpDocumentName(const QString& requested) {
    const QFileInfo info(requested);
    // Only the last extension goes: "a.b.HLP" gives "a.b.html". A name such as ".HLP" has no stem,
    // so it is kept whole: ".HLP.html".
    const QString stem = info.completeBaseName();
    return (stem.isEmpty() ? info.fileName() : stem) + QStringLiteral(".html");
}

QStringList helpSearchFolders() {
    QStringList folders;
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (!programFolder.isEmpty()) {
        folders << programFolder;
        folders << QDir::cleanPath(programFolder + QStringLiteral("/../share/volutrix"));
    }
#ifdef VOLUTRIX_INSTALL_HELP_DIR
    folders << QStringLiteral(VOLUTRIX_INSTALL_HELP_DIR);
#endif
#ifdef VOLUTRIX_SOURCE_HELP_DIR
    folders << QStringLiteral(VOLUTRIX_SOURCE_HELP_DIR);
#endif
    // The first of two equal folders is kept, so the search order holds.
    folders.removeDuplicates();
    return folders;
}

QString findHelpDocument(const QString& requested) {
    const QString name = helpDocumentName(requested);
    for (const QString& folder : helpSearchFolders()) {
        const QFileInfo candidate(QDir(folder).filePath(name));
        if (candidate.isFile() && candidate.isReadable()) return candidate.absoluteFilePath();
    }
    return {};
}

}  // namespace vx
