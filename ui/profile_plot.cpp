#include "ui/profile_plot.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "io/whole_file_writer.h"
#include "ui/plot_module.h"

namespace vx {

namespace {

// Where the plot module is: VOLUTRIX_PLOT_MODULE when set (the tests, and a
// module kept elsewhere), else its place beside the program, found from the
// program's own file, as installed and as built alike.
std::string plotModulePath() {
    const char* named = std::getenv("VOLUTRIX_PLOT_MODULE");
    if (named != nullptr && named[0] != '\0') return named;
    char program[4096];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return VX_PLOT_MODULE_FROM_PROGRAM;
    std::string path(program, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    path.resize(slash == std::string::npos ? 0 : slash + 1);
    return path + VX_PLOT_MODULE_FROM_PROGRAM;
}

bool endsWith(const std::string& text, const char* tail) {
    const std::string end(tail);
    if (text.size() < end.size()) return false;
    std::string last = text.substr(text.size() - end.size());
    for (char& c : last) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return last == end;
}

}  // namespace

const PlotModule* plotModule(std::string& error) {
    const std::string path = plotModulePath();
    // Kept open for the rest of the run: its views and Qt's chart types live on.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (module == nullptr) {
        const char* why = ::dlerror();
        error = "the plot could not be loaded: " + std::string(why != nullptr ? why : path);
        return nullptr;
    }
    auto entry = reinterpret_cast<PlotModuleEntry>(::dlsym(module, plotModuleEntry));
    if (entry == nullptr) {
        error = "the plot could not be loaded: " + path + " is not this program's plot";
        return nullptr;
    }
    return entry();
}

bool plotAvailable(std::string& why) { return plotModule(why) != nullptr; }

bool writeProfilePlot(const FrameProfile& profile, const PlotPicture& picture, std::string& error) {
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
