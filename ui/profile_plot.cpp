/*
 * Opens the plot module and writes the plot it draws to a file. writeProfilePlot takes the format
 * from the path's ending, has the module draw the whole picture into memory and only then goes to
 * the disk, so a failed drawing never touches the file.
 */
#include "ui/profile_plot.h"

#include <cctype>
#include <cstdio>

#include "io/program_module.h"
#include "io/whole_file_writer.h"
#include "ui/plot_module.h"

namespace vx {

namespace {

// Only the text's end is put in lower case, so `tail` must be in lower case already: "Plot.PNG"
// ends with ".png".
bool endsWith(const std::string& text, const char* tail) {
    const std::string end(tail);
    if (text.size() < end.size()) return false;
    std::string last = text.substr(text.size() - end.size());
    for (char& c : last) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return last == end;
}

}  // namespace

// The cast checks nothing: the function exported under plotModuleEntry must really have the type
// PlotModuleEntry.
const PlotModule* plotModule(std::string& error) {
    // Kept open for the rest of the run: its views and Qt's chart types live on.
    auto entry = reinterpret_cast<PlotModuleEntry>(programModuleEntry(
        "VOLUTRIX_PLOT_MODULE", VX_PLOT_MODULE_FROM_PROGRAM, plotModuleEntry, "the plot", "plot", error));
    return entry != nullptr ? entry() : nullptr;
}

bool plotAvailable(std::string& why) { return plotModule(why) != nullptr; }

bool writeProfilePlot(const FrameProfile& profile, const PlotPicture& picture, std::string& error) {
    // Decided before the module is opened, so a wrong ending does not load the chart libraries.
    const bool png = endsWith(picture.path, ".png");
    const bool svg = endsWith(picture.path, ".svg");
    if (!png && !svg) {
        error = "the plot's file " + picture.path + " ends neither in .png nor in .svg";
        return false;
    }
    const PlotModule* module = plotModule(error);
    if (module == nullptr) return false;
    std::string bytes;
    if (!module->draw(profile, picture, png, bytes, error)) return false;
    const WriteOutcome outcome = writeFileWhole(picture.path, [&](std::FILE* out) {
        return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    });
    if (!outcome.ok) error = "could not write the plot to " + picture.path + ": " + outcome.reason;
    return outcome.ok;
}

}  // namespace vx
