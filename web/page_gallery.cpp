/*
 * Builds the gallery from file texts carried in the program, keeping those that parse and pass the
 * check.
 */
#include "web/page_gallery.h"

namespace vx {

Gallery builtInGallery() {
    Gallery gallery;
    // Capacity counts accepted curves only, so a refused file takes no place.
    for (int k = 0; k < galleryFileCount && static_cast<int>(gallery.curves.size()) < galleryCapacity(); ++k) {
        const CurveFileRead read = parseCurveFile(galleryFiles[k].text);
        CurveFileError error = read.error;
        if (!read.ok || !checkCurveRecord(read.record, error)) {
            gallery.problems.push_back(curveFileMessage(galleryFiles[k].name, error));
            continue;
        }
        gallery.curves.push_back(GalleryCurve{galleryFiles[k].name, read.record});
    }
    return gallery;
}

}  // namespace vx
