#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/curve_closing.h"
#include "curve/curve_definition.h"
#include "platform/allocation_gate.h"
#include "platform/types.h"
#include "render/study_overlay.h"

namespace vx {

// One input for the window, in command-line order: typed text, or a menu command.
struct RenderInput {
    enum class Kind { Keys, Command };
    Kind kind = Kind::Keys;
    std::string keys;
    uint16 commandId = 0;
};

// The most the surfaces of a run may take unless --max-memory says otherwise.
inline constexpr std::uint64_t defaultMemoryBudget = std::uint64_t{1} << 30;  // 1 GiB

struct RenderOptions {
    int16 clientWidth = 640;
    int16 clientHeight = 480;
    int16 screenWidth = 1920;
    int16 screenHeight = 1080;
    int16 dpiX = 96;
    int16 dpiY = 96;
    std::vector<RenderInput> inputs;
    std::optional<std::uint32_t> seed;  // calendar seconds the Random family's clock reads
    long cycles = 1;
    std::string pngFile;  // empty: not asked for; "-": standard output
    std::string csvFile;
    std::string objFile;
    std::string curveFile;      // opened after the window is shown, before the inputs
    std::string saveCurveFile;  // written after the cycles
    bool params = false;
    // How the picture is drawn, set after start-up and the --curve file,
    // before the inputs: the Background item (0 classic green, 1 white,
    // 2 black, in the menu's order) and Outlines off.
    std::optional<int> background;
    bool noOutlines = false;
    // Animations of the tumble from the last frame's view, at the client size.
    std::string gifFile;
    std::string mp4File;
    std::string webmFile;
    int frames = 32;               // of one whole turn
    bool turnAboutPrincipal = false;  // --turn-about principal-axis
    int fps = 25;
    // Meshes of the last build.
    std::string stlFile;
    std::string glbFile;
    double thickness = 0.0;  // of the solid, in world units; 0: a tenth of the Width, at least 1.2 mm
    double scale = 10.0;     // millimetres per world unit
    bool mtl = false;        // the OBJ with its two faces as materials, and the MTL beside it
    bool layFlat = false;    // the meshes on the curve's largest principal plane, resting on z = 0
    std::uint64_t maxMemory = defaultMemoryBudget;  // bytes the surfaces and an encoder may take
    std::optional<AllocationSite> failingSite;      // a testing aid
    // A typed curve and exact values, applied after the window is shown and
    // before the inputs: --kappa, --tau, --param, then --steps, --width,
    // --step-size, --kappa-mult, --tau-mult.
    std::optional<std::string> kappa;
    std::optional<std::string> tau;
    std::optional<double> parameters[3];  // a, b, c
    std::optional<int16> steps;
    std::optional<double> width;
    std::optional<double> stepSize;
    std::optional<double> kappaMultiplier;
    std::optional<double> tauMultiplier;
    // How the curve is stepped and the band laid (applied first of all the
    // curve's options), and the parameter to close the curve with (last).
    std::optional<Integrator> integrator;
    std::optional<RibbonFrame> ribbonFrame;
    std::optional<ClosingParameter> close;
    // The curve studied, from the last build: its numbers on standard output,
    // its frame and functions per sample as CSV, its κ/τ plot as a picture,
    // and the point s* with the marks drawn there into the picture.
    bool numbers = false;
    std::string profileFile;
    std::string plotFile;
    int16 plotWidth = 800;
    int16 plotHeight = 400;
    std::optional<double> at;
    StudyMarks show;
};

// A client area larger than the screen, which the screen-sized canvas would cut.
inline bool clientBeyondScreen(const RenderOptions& options) {
    return options.clientWidth > options.screenWidth || options.clientHeight > options.screenHeight;
}

// Animations, and a picture of a client area beyond the screen, are drawn
// off the window: on a surface and a canvas of the client size of their own.
inline bool drawsOffWindow(const RenderOptions& options) {
    const bool animation = !options.gifFile.empty() || !options.mp4File.empty() || !options.webmFile.empty();
    return animation || (clientBeyondScreen(options) && !options.pngFile.empty());
}

enum class ParseResult { Run, Help, Error };

// Reads the command line (argv[0] is the program's name). On Error, `error`
// holds a one-line reason.
ParseResult parseRenderOptions(int argc, const char* const* argv, RenderOptions& options,
                               std::string& error);

// The text --help prints before the menu's commands: an entry for every
// option the parser takes, from the one table of options.
std::string renderUsage();

// Every option parseRenderOptions takes ("--client", ...), but --help, in
// --help's order.
std::vector<std::string> renderOptionNames();

}  // namespace vx
