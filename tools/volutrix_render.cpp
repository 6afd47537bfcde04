// volutrix-render: the program without a display, for pictures, ribbons and
// checks from the command line.
#include <cstdio>
#include <string>

#include "tools/render_options.h"
#include "tools/render_outputs.h"
#include "tools/render_session.h"

int main(int argc, char** argv) {
    vx::RenderOptions options;
    std::string error;
    switch (vx::parseRenderOptions(argc, argv, options, error)) {
        case vx::ParseResult::Help:
            return std::fputs(vx::renderUsage(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
        case vx::ParseResult::Error: std::fprintf(stderr, "volutrix-render: %s\n", error.c_str()); return 2;
        case vx::ParseResult::Run: break;
    }
    if (!vx::checkOutputs(options, error)) {
        std::fprintf(stderr, "volutrix-render: %s\n", error.c_str());
        return 2;
    }
    return vx::runRenderSession(options);
}
