#include "tools/render_outputs.h"

#include <iterator>

namespace vx {

namespace {

// Every output of volutrix-render: its option, and where the options send it
// (empty: not asked for). A new output joins the checks below, and the
// message that lists the outputs, by adding its row here.
struct OutputRow {
    const char* option;
    std::string (*path)(const RenderOptions& options);
};

constexpr OutputRow outputRows[] = {
    {"--png", [](const RenderOptions& o) { return o.pngFile; }},
    {"--csv", [](const RenderOptions& o) { return o.csvFile; }},
    {"--obj", [](const RenderOptions& o) { return o.objFile; }},
    {"--params", [](const RenderOptions& o) { return std::string(o.params ? "-" : ""); }},
};
constexpr int outputCount = static_cast<int>(std::size(outputRows));

// "--png, --csv, --obj or --params"
std::string outputList() {
    std::string list;
    for (int k = 0; k < outputCount; ++k) {
        if (k > 0) list += k + 1 < outputCount ? ", " : " or ";
        list += outputRows[k].option;
    }
    return list;
}

}  // namespace

std::vector<RequestedOutput> requestedOutputs(const RenderOptions& options) {
    std::vector<RequestedOutput> outputs;
    for (const OutputRow& row : outputRows) {
        std::string path = row.path(options);
        if (!path.empty()) outputs.push_back(RequestedOutput{row.option, std::move(path)});
    }
    return outputs;
}

bool checkOutputs(const RenderOptions& options, std::string& error) {
    const std::vector<RequestedOutput> outputs = requestedOutputs(options);
    if (outputs.empty()) {
        error = "nothing to write: give " + outputList() + " (see --help)";
        return false;
    }
    return true;
}

}  // namespace vx
