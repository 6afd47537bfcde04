/*
 * Builds the text for a start without a display, with commands fitted to where the program runs
 * from. runningExecutable finds the program's path; noDisplayHint tests whether it lies in a build
 * tree and, if so, writes both commands as paths, otherwise as bare names.
 */
#include "platform/qt/display_hint.h"

#include <system_error>

namespace vx {

namespace fs = std::filesystem;

namespace {

// A build tree holds CMake's cache at its top; the window is app/volutrix
// in it and the renderer tools/volutrix-render.
bool inBuildTree(const fs::path& executable) {
    std::error_code error;
    const fs::path top = executable.parent_path().parent_path();
    return !top.empty() && fs::exists(top / "CMakeCache.txt", error);
}

// The path as typed from `workingFolder`: relative when it lies below it.
std::string typed(const fs::path& file, const fs::path& workingFolder) {
    // From /w, /w/app/volutrix becomes app/volutrix; from /w/app it becomes ./volutrix, because a
    // shell looks up a name without a slash in PATH. A result that would start with ".." is
    // dropped for the path as given.
    const fs::path relative = file.lexically_relative(workingFolder);
    if (!relative.empty() && *relative.begin() != "..") {
        return relative.has_parent_path() ? relative.string() : (fs::path(".") / relative).string();
    }
    return file.string();
}

}  // namespace

std::string noDisplayHint(const fs::path& executable, const fs::path& workingFolder) {
    std::string window = "volutrix";
    std::string renderer = "volutrix-render";
    if (executable.is_absolute() && inBuildTree(executable)) {
        const fs::path top = executable.lexically_normal().parent_path().parent_path();
        window = typed(executable.lexically_normal(), workingFolder);
        renderer = typed(top / "tools" / "volutrix-render", workingFolder);
    }
    return "volutrix: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
           "  On a desktop, start it from a terminal of that desktop.\n"
           "  Without one, run it under a virtual display:  xvfb-run -a " +
           window +
           "\n"
           "  or draw pictures with the headless renderer:   " +
           renderer + " --png out.png\n";
}

fs::path runningExecutable(const char* fallback) {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && self.is_absolute()) return self;
    // An empty path is not absolute, so noDisplayHint then uses the bare names.
    if (fallback == nullptr) return {};
    return fs::absolute(fs::path(fallback), error);
}

}  // namespace vx
