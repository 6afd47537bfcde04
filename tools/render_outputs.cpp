#include "tools/render_outputs.h"

#include <filesystem>
#include <iterator>
#include <system_error>

#include "app/mesh_export.h"

namespace vx {

namespace {

// Every output of volutrix-render: its option, and where the options send it
// (empty: not asked for). A new output joins the checks below, and the
// message that lists the outputs, by adding its row here.
struct OutputRow {
    const char* option;
    std::string (*path)(const RenderOptions& options);
    bool listed = true;  // named in the message; not an output that rides on another
};

constexpr OutputRow outputRows[] = {
    {"--png", [](const RenderOptions& o) { return o.pngFile; }},
    {"--csv", [](const RenderOptions& o) { return o.csvFile; }},
    {"--obj", [](const RenderOptions& o) { return o.objFile; }},
    {"--params", [](const RenderOptions& o) { return std::string(o.params ? "-" : ""); }},
    {"--mtl", [](const RenderOptions& o) { return o.mtl ? materialPathFor(o.objFile) : std::string(); }, false},
    {"--stl", [](const RenderOptions& o) { return o.stlFile; }},
    {"--glb", [](const RenderOptions& o) { return o.glbFile; }},
    {"--gif", [](const RenderOptions& o) { return o.gifFile; }},
    {"--mp4", [](const RenderOptions& o) { return o.mp4File; }},
    {"--webm", [](const RenderOptions& o) { return o.webmFile; }},
    {"--save-curve", [](const RenderOptions& o) { return o.saveCurveFile; }},
    {"--numbers", [](const RenderOptions& o) { return std::string(o.numbers ? "-" : ""); }},
    {"--profile", [](const RenderOptions& o) { return o.profileFile; }},
    {"--plot", [](const RenderOptions& o) { return o.plotFile; }},
};
constexpr int outputCount = static_cast<int>(std::size(outputRows));

// "--png, --csv, --obj, --params, --stl, --glb, --gif, --mp4, --webm, --save-curve, --numbers,
// --profile or --plot"
std::string outputList() {
    std::vector<const char*> listed;
    for (const OutputRow& row : outputRows) {
        if (row.listed) listed.push_back(row.option);
    }
    std::string list;
    for (std::size_t k = 0; k < listed.size(); ++k) {
        if (k > 0) list += k + 1 < listed.size() ? ", " : " or ";
        list += listed[k];
    }
    return list;
}

// Two names of one file: the same path once made absolute and normal, or
// the same file on the disk (a link, another spelling).
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    const std::filesystem::path first = std::filesystem::absolute(a, error).lexically_normal();
    const std::filesystem::path second = std::filesystem::absolute(b, error).lexically_normal();
    if (!error && first == second) return true;
    return std::filesystem::equivalent(a, b, error) && !error;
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
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            const bool bothOut = outputs[i].path == "-" && outputs[j].path == "-";
            const bool oneOut = outputs[i].path == "-" || outputs[j].path == "-";
            if (!bothOut && (oneOut || !sameFile(outputs[i].path, outputs[j].path))) continue;
            error = std::string(outputs[i].option) + " and " + outputs[j].option + " both write to " +
                    (bothOut ? std::string("standard output") : "'" + outputs[j].path + "'");
            return false;
        }
    }
    return true;
}

}  // namespace vx
