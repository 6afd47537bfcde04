/*
 * Turns a folder of curve files into a menu and opens the curve chosen from it. readGallery keeps
 * the records that pass checkCurveRecord and collects a message for each curve file it leaves out.
 * installGalleryMenu gives curve k the id firstGalleryCurve + k, and galleryCurveOf reverses that,
 * so the gallery must keep its order while the menu is in use. Opening applies the record already
 * in memory and does not read the file again.
 */
#include "app/curve_gallery.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/window/menu.h"
#include "resources/command_ids.h"

namespace vx {

namespace {

namespace fs = std::filesystem;

constexpr const char* curveFileExtension = ".volutrix";

// A menu text shows '&' as the mark of the next letter: a name's own is doubled.
std::string menuText(const std::string& name) {
    std::string text;
    for (const char c : name) {
        if (c == '&') text += '&';
        // A tab in a menu text sets off the shortcut and a line break would split the item, so
        // each becomes a space.
        if (c == '\t' || c == '\n' || c == '\r') {
            text += ' ';
            continue;
        }
        text += c;
    }
    return text;
}

}  // namespace

std::string GalleryCurve::title() const {
    if (!record.name.empty()) return record.name;
    // A nameless curve goes by its file: "helix.volutrix" is titled "helix".
    return fs::path(path).stem().string();
}

// Both end ids are usable, hence the 1.
int galleryCapacity() { return cmd::lastGalleryCurve - cmd::firstGalleryCurve + 1; }

Gallery readGallery(const std::string& folder) {
    Gallery gallery;
    std::error_code error;
    std::vector<fs::path> files;
    // The error_code overloads report failure without throwing; the error is looked at after the
    // loop, and files found before it are dropped.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == curveFileExtension) files.push_back(it->path());
    }
    if (error) {
        gallery.problems.push_back("The gallery " + folder + " cannot be read: " + error.message() + ".");
        return gallery;
    }
    // Directory order is unspecified; sorting keeps the menu order, and with it the ids, the same
    // from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string path = file.string();
        CurveFileRead read = readCurveFile(path);
        CurveFileError problem = read.error;
        // A file that was read but is refused has its reason put into problem by the check.
        if (!read.ok || !checkCurveRecord(read.record, problem)) {
            gallery.problems.push_back(curveFileMessage(path, problem) + " It is left out of the gallery.");
            continue;
        }
        // Tested after the checks, so a refused file takes no place from a good one.
        if (static_cast<int>(gallery.curves.size()) == galleryCapacity()) {
            gallery.problems.push_back("The curve file " + path + " is left out: the gallery holds " +
                                       std::to_string(galleryCapacity()) + " curves.");
            continue;
        }
        gallery.curves.push_back(GalleryCurve{path, std::move(read.record)});
    }
    return gallery;
}

void installGalleryMenu(WindowHandle window, const Gallery& gallery) {
    if (gallery.curves.empty()) return;
    MenuNode dropDown;
    dropDown.text = "&Gallery";
    for (std::size_t k = 0; k < gallery.curves.size(); ++k) {
        MenuNode item;
        item.text = menuText(gallery.curves[k].title());
        item.id = static_cast<uint16>(cmd::firstGalleryCurve + k);
        item.statusTip = gallery.curves[k].record.description;
        dropDown.children.push_back(std::move(item));
    }
    MenuHandle menu = getMenu(window);
    if (insertMenuItem(menu, cmd::customCurve, MenuPlace::After, dropDown)) return;
    // Without Custom Curve... the gallery follows the families, behind a
    // separator of its own.
    if (insertMenuItem(menu, cmd::lastFamily, MenuPlace::After, dropDown)) {
        // Inserted second but after the same item, so the separator lands between the last family
        // and the gallery.
        insertMenuItem(menu, cmd::lastFamily, MenuPlace::After, MenuNode{});
    }
}

const GalleryCurve* galleryCurveOf(const Gallery& gallery, uint16 commandId) {
    if (commandId < cmd::firstGalleryCurve || commandId > cmd::lastGalleryCurve) return nullptr;
    const std::size_t index = commandId - cmd::firstGalleryCurve;
    // An id can be in the range yet have no curve: with 3 curves, index 3 gives nullptr. The
    // pointer refers into gallery.curves and lasts only while that vector is unchanged.
    return index < gallery.curves.size() ? &gallery.curves[index] : nullptr;
}

CurveFileOutcome openGalleryCurve(WindowHandle window, const GalleryCurve& curve) {
    CurveFileError error;
    if (!applyCurveRecord(window, curve.record, error)) return {false, curveFileMessage(curve.path, error)};
    return {true, {}};
}

}  // namespace vx
