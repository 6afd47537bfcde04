#pragma once

#include <string>
#include <vector>

#include "tools/render_options.h"

namespace vx {

// One output the command line asks for: its option and where it goes
// ("-": standard output).
struct RequestedOutput {
    const char* option;
    std::string path;
};

// The outputs the options ask for, in the order of the tool's output table.
std::vector<RequestedOutput> requestedOutputs(const RenderOptions& options);

// Refuses a command line that writes nothing, that sends two outputs to
// the same file or two to standard output (by whatever names), or that
// writes over the curve file it reads; `error` then says which.
bool checkOutputs(const RenderOptions& options, std::string& error);

}  // namespace vx
