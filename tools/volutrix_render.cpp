// volutrix-render: the program without a display, for pictures, ribbons and
// checks from the command line.
#include <csignal>
#include <cstdio>
#include <string>

#include "io/whole_file_writer.h"
#include "resources/vol_menu.h"
#include "tools/command_names.h"
#include "tools/dialog_commands.h"
#include "tools/memory_budget.h"
#include "tools/render_options.h"
#include "tools/render_outputs.h"
#include "tools/render_session.h"

namespace {

// --help: the options, then the menu's commands (not those that open a
// dialog of the window: options of their own do that work here). Status 1
// if it could not be written.
int printHelp() {
    const std::string commands = vx::commandListing(vx::commandsWithoutDialogs(vx::menuCommands(vx::volMenuResource())));
    const bool written = std::fputs(vx::renderUsage().c_str(), stdout) >= 0 &&
                         std::fprintf(stdout, "\n%s", commands.c_str()) >= 0 && std::fflush(stdout) == 0;
    return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file size limit (ulimit -f) a write fails with a reason that the
    // writer reports and cleans up after, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // An output interrupted by Ctrl+C or a termination leaves no temporary.
    vx::removeTemporaryOnEndingSignals();
    vx::RenderOptions options;
    std::string error;
    switch (vx::parseRenderOptions(argc, argv, options, error)) {
        case vx::ParseResult::Help:
            return printHelp();
        case vx::ParseResult::Error: std::fprintf(stderr, "volutrix-render: %s\n", error.c_str()); return 2;
        case vx::ParseResult::Run: break;
    }
    if (!vx::checkOutputs(options, error) || !vx::checkMemoryBudget(options, error)) {
        std::fprintf(stderr, "volutrix-render: %s\n", error.c_str());
        return 2;
    }
    return vx::runRenderSession(options);
}
