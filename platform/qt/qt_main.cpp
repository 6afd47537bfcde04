#include "platform/qt/qt_main.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/qt/display_hint.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/stock_icons.h"

namespace vx {

namespace {

// The window system's "show normally" command.
constexpr int showNormal = 1;

// The program's instance: any address that is the same for the whole run.
const char instanceToken = 0;

// Whether there is a display to open the window on. Where the X and
// Wayland variables are the only way to find one, a clear word beats Qt's
// abort when neither is set.
bool displayReachable() {
#if defined(__linux__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

}  // namespace

int runQtProgram(int argc, char** argv, ProgramEntry entry) {
    if (!displayReachable()) {
        std::error_code error;
        const std::string hint = noDisplayHint(runningExecutable(argc > 0 ? argv[0] : nullptr),
                                               std::filesystem::current_path(error));
        std::fputs(hint.c_str(), stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("volutrix"));
    // Ties the windows to the installed desktop entry, and so to its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("volutrix"));
    QApplication::setWindowIcon(programIcon());
    // The program ends when its loop takes Quit, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    QtWindowBackend backend;
    installWindowBackend(&backend);
    // The command line is what is left once Qt has taken its own options
    // (it takes them out of argv): the first argument (a curve file to
    // open), or nothing. A file name is bytes, passed on as they are: one
    // that is not text in the locale's encoding still opens.
    const std::string commandLine = argc > 1 && argv[1] != nullptr ? std::string(argv[1]) : std::string();
    const int result = entry(&instanceToken, nullptr, commandLine.c_str(), showNormal);
    installWindowBackend(nullptr);
    return result;
}

}  // namespace vx
