#pragma once

#include <QString>
#include <QStringList>

// Where the help document is. The program asks for its help file by its old
// name, "volutrix.HLP"; the document is HTML with the same stem,
// "volutrix.html", looked for in this order:
//   1. next to the executable;
//   2. in ../share/volutrix beside the executable's folder (an installed tree,
//      wherever it was moved);
//   3. in the data folder of the configured install prefix;
//   4. in resources/help of the source tree the program was built from.
namespace vx {

// "volutrix.HLP" -> "volutrix.html": the folder part is dropped, and the
// extension (any case) becomes .html.
QString helpDocumentName(const QString& requested);

QStringList helpSearchFolders();

// The full path of the first document found, or an empty string.
QString findHelpDocument(const QString& requested);

}  // namespace vx
