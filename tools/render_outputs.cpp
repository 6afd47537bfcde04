#include "tools/render_outputs.h"

#include <iterator>

#include "app/mesh_export.h"
#include "io/output_place.h"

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

// What a clash is reported as: standard output, or the name the user gave.
std::string placeName(const OutputPlace& place, const std::string& given) {
    if (place.kind == OutputPlace::Kind::Descriptor && place.descriptor == 1) return "standard output";
    return "'" + given + "'";
}

// The file a curve file option reads, for the check that no output replaces
// it: a file that is not there (or a descriptor) reads as nothing to clash.
OutputPlace inputPlace(const std::string& path) {
    OutputPlace place = outputPlace(path);
    if (place.kind == OutputPlace::Kind::Descriptor) place.kind = OutputPlace::Kind::Refused;
    return place;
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
    // Compared where the bytes land: a link, a linked folder, another
    // spelling or a file still to be made all lead to one place.
    std::vector<OutputPlace> places;
    for (const RequestedOutput& output : outputs) places.push_back(outputPlace(output.path));
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            if (!samePlace(places[i], places[j])) continue;
            error = std::string(outputs[i].option) + " and " + outputs[j].option + " both write to " +
                    placeName(places[j], outputs[j].path);
            return false;
        }
    }
    if (!options.curveFile.empty()) {
        const OutputPlace input = inputPlace(options.curveFile);
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            if (!samePlace(input, places[i])) continue;
            error = std::string(outputs[i].option) + " would write over '" + options.curveFile +
                    "', the curve file --curve reads";
            return false;
        }
    }
    return true;
}

}  // namespace vx
