#pragma once

#include <string>
#include <vector>

#include "app/curve_file_actions.h"
#include "io/curve_file.h"
#include "platform/window/window_services.h"

// The gallery: curve files shipped with the program, offered in
// Types > Gallery. Read once at start; the records are kept, so choosing
// an entry never reads a file again.
namespace vx {

struct GalleryCurve {
    std::string path;
    CurveFileRecord record;
    std::string title() const;  // the file's name, or its file name without .volutrix
};

struct Gallery {
    std::vector<GalleryCurve> curves;
    std::vector<std::string> problems;  // one line per file left out
};

// The most entries the menu has room for.
int galleryCapacity();

// The .volutrix files of `folder`, in the order of their file names, each
// read and checked as opening it would; a file that cannot be read or shown
// is left out, and why is noted. A folder that is missing is one problem.
Gallery readGallery(const std::string& folder);

// Types > Gallery, after Custom Curve...: an item per curve with its
// description as the status tip. Nothing when the gallery is empty.
void installGalleryMenu(WindowHandle window, const Gallery& gallery);

// The gallery curve of that command (firstGalleryCurve + index), or nullptr.
const GalleryCurve* galleryCurveOf(const Gallery& gallery, uint16 commandId);

// Shows the curve as opening its file does.
CurveFileOutcome openGalleryCurve(WindowHandle window, const GalleryCurve& curve);

}  // namespace vx
