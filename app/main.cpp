#include <csignal>

#include "io/whole_file_writer.h"
#include "platform/qt/qt_main.h"
#include "ui/ui_entry.h"

int main(int argc, char** argv) {
    // Past a file size limit (ulimit -f) a write fails with a reason that the
    // writer reports and cleans up after, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // An output interrupted by Ctrl+C or a termination leaves no temporary.
    vx::removeTemporaryOnEndingSignals();
    return vx::runQtProgram(argc, argv, vx::uiProgramEntry);
}
