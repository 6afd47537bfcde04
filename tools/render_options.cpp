/*
 * Turns the command line into a RenderOptions and writes the --help text, both from one table of
 * options. The parser finds each argument's row, takes its value and calls the row's handler,
 * which checks the value and stores it. A handler reports a refusal as a short reason, and the
 * parser adds the option and the value around it. Checks that involve several options wait until
 * all arguments are read, so the order on the command line does not matter to them.
 */
#include "tools/render_options.h"

#include "app/offscreen_view.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>

#include "resources/vol_menu.h"
#include "tools/command_names.h"
#include "tools/dialog_commands.h"
#include "tools/memory_budget.h"
#include "ui/profile_plot.h"
#include "app/exact_values.h"
#include "io/curve_file.h"
#include "platform/c_numbers.h"

namespace vx {

namespace {

// A whole decimal number in [low, high], nothing before or after it.
bool parseNumber(std::string_view text, long long low, long long high, long long& out) {
    // Twenty characters hold the longest signed 64-bit number, -9223372036854775808, so the limit
    // turns away only numbers padded with zeros or text that could not fit. The empty test must
    // come first because the next line reads text[0].
    if (text.empty() || text.size() > 20) return false;
    const char first = text[0];
    // A leading '+' or space is refused here; a minus sign passes, and the range check decides
    // about negative values.
    if (!(first == '-' || (first >= '0' && first <= '9'))) return false;
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The conversion stops at the first character it cannot use: "12x" gives 12 with `end` at the
    // 'x', and this comparison refuses it. A number too large for long long sets `ec`.
    if (ec != std::errc{} || end != text.data() + text.size()) return false;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// "AxB" (separator 'x') or "A,B" (separator ','), both parts in [low, high].
bool parsePair(std::string_view text, char separator, long long low, long long high, int16& first,
               int16& second) {
    // The text is cut at the first separator, so "640x480x2" leaves "480x2" as the second part,
    // which parseNumber refuses. Without the npos test, at + 1 would wrap to 0.
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return false;
    // Both parts are read into locals first, so a bad second part leaves the caller's pair
    // unchanged.
    long long a = 0;
    long long b = 0;
    if (!parseNumber(text.substr(0, at), low, high, a) || !parseNumber(text.substr(at + 1), low, high, b)) {
        return false;
    }
    // The casts keep the values as long as `low` and `high` lie within int16; a caller passing a
    // wider range would get wrapped numbers.
    first = static_cast<int16>(a);
    second = static_cast<int16>(b);
    return true;
}

// A finite decimal number above 0 and at most `high`, nothing before or after it.
bool parsePositive(std::string_view text, double high, double& out) {
    if (text.empty() || text.size() > 40) return false;
    // Decimals only (no hexadecimal "0x10", no "inf"), in the C form; a
    // magnitude too large or too small for a normal double is refused.
    double value = 0.0;
    // std::isnormal is false for zero, subnormal numbers, infinity and NaN, but true for negative
    // numbers, which is why the sign is tested next.
    if (!readDecimal(text, value) || !std::isnormal(value)) return false;
    if (!(value > 0.0) || value > high) return false;
    out = value;
    return true;
}

// The match is exact, with case. A new site needs a row here and its name in applyFailingSite's
// message and in the --help entry, which are written out by hand.
bool parseSite(std::string_view text, AllocationSite& site) {
    struct Named {
        const char* name;
        AllocationSite site;
    };
    static constexpr Named sites[] = {
        {"window-bitmap", AllocationSite::WindowBitmapObject},
        {"canvas-bitmap", AllocationSite::CanvasBitmap},
        {"window-surface", AllocationSite::WindowSurface},
        {"ribbon", AllocationSite::RibbonArray},
        {"ladder", AllocationSite::LadderArray},
    };
    for (const Named& named : sites) {
        if (text == named.name) {
            site = named.site;
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

// One option of the command line: its name, the name of the value that
// follows it (none: it takes none), whether it may be given more than once,
// what it does with the value, and its entry in --help. A handler that
// refuses its value says why in `error`; the parser puts the option and the
// value in front.
struct OptionRow {
    const char* name;
    // Null is what marks a flag: the parser then refuses "--name=value" and does not consume the
    // next argument.
    const char* valueName;
    // When true, the parser skips its duplicate check, and the handler decides what a second use
    // means: --keys appends, while --param a=1 followed by --param a=2 leaves 2.
    bool repeatable;
    // Null for --help alone, whose row is there for its help text. The parser returns before any
    // handler is called when --help stands as an argument, and "--help=x" is refused because the
    // row takes no value.
    bool (*apply)(std::string_view value, RenderOptions& options, std::string& error);
    // Its lines in --help, each ending in a newline; none: the next row's
    // lines describe this option too, and --help names the two together.
    const char* help;

    constexpr bool takesValue() const { return valueName != nullptr; }
};

bool applyClient(std::string_view value, RenderOptions& options, std::string& error) {
    // The upper bound is the largest int16, the type of the fields. parsePair writes them only
    // when both parts are good, so a refusal leaves the defaults.
    if (parsePair(value, 'x', 1, 32767, options.clientWidth, options.clientHeight)) return true;
    error = "want WxH, each 1 to 32767";
    return false;
}

bool applyScreen(std::string_view value, RenderOptions& options, std::string& error) {
    if (parsePair(value, 'x', 1, 32767, options.screenWidth, options.screenHeight)) return true;
    error = "want WxH, each 1 to 32767";
    return false;
}

bool applyDpi(std::string_view value, RenderOptions& options, std::string& error) {
    if (parsePair(value, ',', 1, 32767, options.dpiX, options.dpiY)) return true;
    error = "want X,Y, each 1 to 32767";
    return false;
}

// Keys and commands go into the same list, which is how their order relative to each other on the
// command line is kept. An empty string is accepted and stored as an input with no characters.
bool applyKeys(std::string_view value, RenderOptions& options, std::string&) {
    options.inputs.push_back(RenderInput{RenderInput::Kind::Keys, std::string(value), 0});
    return true;
}

// A menu command by name or identifier, from the menu resource itself.
bool applyCommand(std::string_view value, RenderOptions& options, std::string& error) {
    uint16 id = 0;
    // The search covers the whole menu, commands with dialogs included, so naming one of those
    // leads to the hint below and not to a message that the name is unknown. findMenuCommand
    // writes the reason itself when nothing fits, or several do.
    if (!findMenuCommand(menuCommands(volMenuResource()), value, id, error)) return false;
    // For Save Picture the lookup returns "--png", and the message ends "use --png". Such a
    // command is not added to the inputs.
    if (const char* instead = optionsInsteadOfDialog(id)) {
        error = "it opens a dialog of the window, which volutrix-render has not: use " + std::string(instead);
        return false;
    }
    options.inputs.push_back(RenderInput{RenderInput::Kind::Command, {}, id});
    return true;
}

bool applySeed(std::string_view value, RenderOptions& options, std::string& error) {
    long long number = 0;
    // The bound is 2^32 - 1, so the cast to 32 bits below loses nothing. It is parsed as long long
    // because the bound does not fit a signed 32-bit integer.
    if (!parseNumber(value, 0, 4294967295LL, number)) {
        error = "want seconds, 0 to 4294967295";
        return false;
    }
    options.seed = static_cast<std::uint32_t>(number);
    return true;
}

bool applyCycles(std::string_view value, RenderOptions& options, std::string& error) {
    long long number = 0;
    // The most cycles allowed also fits a 32-bit long, so the cast holds on platforms where long
    // is that narrow.
    if (!parseNumber(value, 0, 100000000, number)) {
        error = "want 0 to 100000000";
        return false;
    }
    options.cycles = static_cast<long>(number);
    return true;
}

// An output file: a name, or "-" for standard output.
template <std::string RenderOptions::*file>
bool applyFile(std::string_view value, RenderOptions& options, std::string& error) {
    // "--png=" reaches this point with an empty value. It has to be refused, because an empty
    // string in the field stands for an output that was not asked for.
    if (value.empty()) {
        error = "want a file name, or - for standard output";
        return false;
    }
    options.*file = value;
    return true;
}

// An output that only goes to a named file.
template <std::string RenderOptions::*file>
bool applyNamedFile(std::string_view value, RenderOptions& options, std::string& error) {
    // "-" is refused here, before it could be stored as though it were a file's name. The --curve
    // option uses this handler too, so the curve file cannot be read from standard input through
    // "-".
    if (value.empty() || value == "-") {
        error = "want a file name (this output cannot go to standard output)";
        return false;
    }
    options.*file = value;
    return true;
}

bool applyFrames(std::string_view value, RenderOptions& options, std::string& error) {
    long long number = 0;
    // Zero is refused along with negative counts, so a frame count given here is at least 1.
    if (!parseNumber(value, 1, 10000, number)) {
        error = "want 1 to 10000";
        return false;
    }
    options.frames = static_cast<int>(number);
    return true;
}

bool applyFps(std::string_view value, RenderOptions& options, std::string& error) {
    long long number = 0;
    if (!parseNumber(value, 1, 100, number)) {
        error = "want 1 to 100";
        return false;
    }
    options.fps = static_cast<int>(number);
    return true;
}

bool applyThickness(std::string_view value, RenderOptions& options, std::string& error) {
    // parsePositive stores the number only when it accepts it, so a refused value leaves
    // `thickness` as it was. Zero counts as refused: leaving the option out is the way to get the
    // default.
    if (parsePositive(value, 1e6, options.thickness)) return true;
    error = "want a number above 0, in world units";
    return false;
}

bool applyScale(std::string_view value, RenderOptions& options, std::string& error) {
    if (parsePositive(value, 1e6, options.scale)) return true;
    error = "want a number of millimetres per world unit above 0";
    return false;
}

// The flag handlers ignore their value and cannot fail. The parser has already refused any
// "=value" for them, since their rows name no value.
bool applyMtl(std::string_view, RenderOptions& options, std::string&) {
    options.mtl = true;
    return true;
}

bool applyBackground(std::string_view value, RenderOptions& options, std::string& error) {
    // What is stored is the index into curveBackgroundNames, so reordering that array changes what
    // the number means wherever it is read. The names in the message below are typed out and have
    // to follow the array by hand.
    for (int k = 0; k < curveBackgroundNameCount; ++k) {
        if (value == curveBackgroundNames[k]) {
            options.background = k;
            return true;
        }
    }
    error = "want classic-green, white or black";
    return false;
}

bool applyNoOutlines(std::string_view, RenderOptions& options, std::string&) {
    options.noOutlines = true;
    return true;
}

bool applyLayFlat(std::string_view, RenderOptions& options, std::string&) {
    options.layFlat = true;
    return true;
}

bool applyTurnAbout(std::string_view value, RenderOptions& options, std::string& error) {
    // The word is checked before the comparison below, which would otherwise take any misspelling
    // for tumble-axis.
    if (value != "tumble-axis" && value != "principal-axis") {
        error = "want tumble-axis or principal-axis";
        return false;
    }
    options.turnAboutPrincipal = value == "principal-axis";
    return true;
}

bool applyParams(std::string_view, RenderOptions& options, std::string&) {
    // The row is repeatable because a second --params sets the same flag again and changes
    // nothing.
    options.params = true;
    return true;
}

bool applyMaxMemory(std::string_view value, RenderOptions& options, std::string& error) {
    // "512M" becomes 512 shifted left by 20 bits, 536870912 bytes. parseByteSize refuses 0 and
    // sizes above 1 PiB, and then leaves the limit as it was.
    if (parseByteSize(value, options.maxMemory)) return true;
    error = "want a size in bytes, or with K, M, G or T: 512M, 2G";
    return false;
}

bool applyFailingSite(std::string_view value, RenderOptions& options, std::string& error) {
    AllocationSite site{};
    if (!parseSite(value, site)) {
        error = "want window-bitmap, canvas-bitmap, window-surface, ribbon or ladder";
        return false;
    }
    options.failingSite = site;
    return true;
}

bool applyKappa(std::string_view value, RenderOptions& options, std::string&) {
    // Only the text is stored. Whether it is a valid function is decided in applyCurveOptions,
    // once the step count and step size it will be sampled with are known. An empty value still
    // counts as given, since the optional then holds an empty string.
    options.kappa = std::string(value);
    return true;
}

bool applyTau(std::string_view value, RenderOptions& options, std::string&) {
    options.tau = std::string(value);
    return true;
}

bool applyParam(std::string_view value, RenderOptions& options, std::string& error) {
    const std::size_t equals = value.find('=');
    // Without an '=' the position is npos and this takes the whole text; the test below looks for
    // that before it trusts the name.
    const std::string_view name = value.substr(0, equals);
    double number = 0.0;
    if (equals == std::string_view::npos || name.size() != 1 || name[0] < 'a' || name[0] > 'c') {
        error = "want NAME=VALUE with NAME a, b or c";
        return false;
    }
    // For "b=2.5" the number is read from "2.5". An empty text after the '=' goes to parseRealText
    // as it is, and any reason for refusing it comes from there.
    if (!parseRealText(value.substr(equals + 1), number, error)) return false;
    // The letter gives the index: 'a' is 0, 'b' is 1 and 'c' is 2. The range test above keeps it
    // inside the three parameters.
    options.parameters[name[0] - 'a'] = number;
    return true;
}

bool applySteps(std::string_view value, RenderOptions& options, std::string& error) {
    int16 steps = 0;
    // The limits on the step count belong to parseStepsText, which also writes the reason, so none
    // are repeated here.
    if (!parseStepsText(value, steps, error)) return false;
    options.steps = steps;
    return true;
}

// One handler serves --width, --step-size, --kappa-mult and --tau-mult; the template argument
// picks the field. The fields are optionals so that applyCurveOptions can tell an option left out
// from one that repeats the current value.
template <std::optional<double> RenderOptions::*field>
bool applyReal(std::string_view value, RenderOptions& options, std::string& error) {
    double number = 0.0;
    if (!parseRealText(value, number, error)) return false;
    options.*field = number;
    return true;
}

bool applyIntegrator(std::string_view value, RenderOptions& options, std::string& error) {
    // Matched by exact name, with case. The field stays unset without the option, which lets
    // applyCurveOptions keep the integrator in use.
    if (value == "classic" || value == "accurate") {
        options.integrator = value == "classic" ? Integrator::Classic : Integrator::Accurate;
        return true;
    }
    error = "want classic or accurate";
    return false;
}

bool applyRibbonFrame(std::string_view value, RenderOptions& options, std::string& error) {
    if (value == "frenet" || value == "rotation-minimising") {
        options.ribbonFrame = value == "frenet" ? RibbonFrame::Frenet : RibbonFrame::RotationMinimising;
        return true;
    }
    error = "want frenet or rotation-minimising";
    return false;
}

bool applyClose(std::string_view value, RenderOptions& options, std::string& error) {
    // The names come from closingParameterName, so the option accepts the same spelling that
    // closeCurve uses in its messages. Whether the parameter suits the current curve is not known
    // yet; closeCurve checks it later.
    const ClosingParameter parameters[] = {ClosingParameter::A, ClosingParameter::B, ClosingParameter::C,
                                           ClosingParameter::Steps};
    for (ClosingParameter p : parameters) {
        if (value == closingParameterName(p)) {
            options.close = p;
            return true;
        }
    }
    error = "want a, b, c or steps";
    return false;
}

bool applyNumbers(std::string_view, RenderOptions& options, std::string&) {
    options.numbers = true;
    return true;
}

// The plot's kind is its file's extension.
bool applyPlot(std::string_view value, RenderOptions& options, std::string& error) {
    auto endsIn = [&](std::string_view tail) {
        // A name that is nothing but the extension, such as ".png", is refused: there has to be at
        // least one character before it.
        if (value.size() <= tail.size()) return false;
        for (std::size_t k = 0; k < tail.size(); ++k) {
            const char c = value[value.size() - tail.size() + k];
            // Upper-case ASCII letters in the file name are lowered before comparing, so "k.PNG"
            // passes. The tails are compared as they stand and must be passed in lower case.
            if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != tail[k]) return false;
        }
        return true;
    };
    if (!endsIn(".png") && !endsIn(".svg")) {
        error = "want a file name ending in .png or .svg";
        return false;
    }
    // Asked after the name is found good; plotAvailable supplies the reason when no plot can be
    // drawn.
    if (!plotAvailable(error)) return false;
    options.plotFile = value;
    return true;
}

bool applyPlotSize(std::string_view value, RenderOptions& options, std::string& error) {
    // The lower bound of 16 keeps very small plots out, and the upper one is the limit that
    // pictures drawn off the window share.
    if (parsePair(value, 'x', 16, maxPictureSide, options.plotWidth, options.plotHeight)) return true;
    error = "want WxH, each 16 to " + std::to_string(maxPictureSide);
    return false;
}

bool applyAt(std::string_view value, RenderOptions& options, std::string& error) {
    double s = 0.0;
    if (!parseRealText(value, s, error)) return false;
    // The position is not compared with the curve's length here, because the curve is not built
    // while options are read. A stored value also satisfies the --show check in
    // checkExportOptions.
    options.at = s;
    return true;
}

bool applyShow(std::string_view value, RenderOptions& options, std::string& error) {
    // The marks are gathered in a local, so a list with one bad item leaves options.show
    // unchanged.
    StudyMarks marks;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = value.find(',', from);
        // For "frame,plane" the first round takes the 5 characters before the comma and moves
        // `from` to 6; the second finds no comma and takes the rest. An empty item, as in "frame,"
        // or "frame,,plane", matches no name and is refused. A repeated item sets the same mark
        // twice and does no harm.
        const std::string_view item = value.substr(from, comma == std::string_view::npos ? value.npos : comma - from);
        if (item == "frame") {
            marks.frame = true;
        } else if (item == "circle") {
            marks.circle = true;
        } else if (item == "plane") {
            marks.plane = true;
        } else {
            error = "want frame, circle or plane, separated by commas";
            return false;
        }
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    options.show = marks;
    return true;
}

// In the order --help lists them: the order they take effect in. --help
// itself the parser takes before all others.
constexpr OptionRow optionRows[] = {
    {"--client", "WxH", false, applyClient,
         "client area of the window in pixels (default 640x480)\n"},
    {"--screen", "WxH", false, applyScreen,
         "screen size, which is also the canvas size (default 1920x1080)\n"},
    {"--dpi", "X,Y", false, applyDpi,
         "logical pixels per inch along x and y (default 96,96)\n"},
    {"--curve", "FILE", false, applyNamedFile<&RenderOptions::curveFile>,
         "opens the curve file FILE once the window is shown, before\n"
         "the --keys and --command inputs, which then change it\n"},
    {"--background", "NAME", false, applyBackground,
         "the colour behind the ribbon: classic-green (the default),\n"
         "white or black, as View > Background chooses it, after\n"
         "the --curve file and before the inputs\n"},
    {"--no-outlines", nullptr, false, applyNoOutlines,
         "draws the rungs without their outline, as View > Outlines\n"
         "turned off does (with --background white: a handout)\n"},
    {"--keys", "STRING", true, applyKeys,
         "types each character of STRING into the window\n"},
    {"--command", "NAME", true, applyCommand,
         "chooses the menu command called NAME, or with identifier\n"
         "NAME (the list of both is at the end of this text)\n"
         "(--keys and --command may be repeated; they are\n"
         "delivered in the order given)\n"},
    {"--seed", "N", false, applySeed,
         "the calendar time, in seconds, that the Random family's\n"
         "clock reads (default: the real clock)\n"},
    {"--cycles", "N", false, applyCycles,
         "idle cycles to run after the input (default 1, at most\n"
         "100000000). While Tumble is on each cycle draws a frame:\n"
         "about 0.7 ms at 640x480 with 125 steps on a current PC, more\n"
         "for a larger client area or more steps, so the most takes\n"
         "about 20 hours\n"},
    {"--png", "FILE", false, applyFile<&RenderOptions::pngFile>,
         "the client area as the last frame left it, as a PNG\n"},
    {"--csv", "FILE", false, applyFile<&RenderOptions::csvFile>,
         "the ribbon: a header line i,px,py,pz,ex,ey,ez,bx,by,bz,\n"
         "one line per sample, then the lines mean,x,y,z and\n"
         "radius,r of the last build (with --cycles 0 and no --curve\n"
         "nothing is built: no samples, and mean and radius 0)\n"},
    {"--obj", "FILE", false, applyFile<&RenderOptions::objFile>,
         "the ribbon as a Wavefront OBJ mesh: each sample's point\n"
         "and edge as vertices, the binormals as normals, a quad per rung\n"},
    {"--params", nullptr, true, applyParams,
         "prints the text of File > Show Current Params\n"},
    {"--save-curve", "FILE", false, applyNamedFile<&RenderOptions::saveCurveFile>,
         "writes the curve and the view after the cycles as a curve\n"
         "file (.volutrix), with the --curve file's name and\n"
         "description while the curve is still that one\n"},
    {"--mtl", nullptr, false, applyMtl,
         "with --obj: the two faces as the materials front and back,\n"
         "written to an MTL file beside the OBJ (its extension .mtl)\n"},
    {"--stl", "FILE", false, applyNamedFile<&RenderOptions::stlFile>,
         "the ribbon as a solid for printing, a binary STL: thickened\n"
         "along its binormal, both ends capped, in millimetres\n"},
    {"--thickness", "T", false, applyThickness,
         "the solid's thickness in world units (default a tenth of\n"
         "the Width, and at least 1.2 mm at the --scale)\n"},
    {"--scale", "MM", false, applyScale,
         "millimetres per world unit in the STL (default 10)\n"},
    {"--lay-flat", nullptr, false, applyLayFlat,
         "the meshes (the solid, the glTF, the OBJ with its MTL)\n"
         "turned onto the curve's largest principal plane, the XY\n"
         "plane (a plane curve lies in it), resting on z = 0\n"},
    {"--glb", "FILE", false, applyNamedFile<&RenderOptions::glbFile>,
         "the ribbon as binary glTF, the two faces as two materials\n"},
    {"--gif", "FILE", false, applyNamedFile<&RenderOptions::gifFile>,
         "the tumble from the last frame's view as an animated GIF\n"
         "that loops, at the client size\n"},
    {"--mp4", "FILE", false, applyNamedFile<&RenderOptions::mp4File>,
         "the same as an MP4 video (H.264, yuv420p; even sizes)\n"},
    {"--webm", "FILE", false, applyNamedFile<&RenderOptions::webmFile>,
         "the same as a WebM video (VP9; even sizes)\n"},
    {"--frames", "N", false, applyFrames,
         "frames of the animations, which make one whole turn\n"
         "(default 32: a tumble step each)\n"},
    {"--turn-about", "AXIS", false, applyTurnAbout,
         "what the animations turn about: tumble-axis (the default,\n"
         "the screen's vertical at the start) or principal-axis (the\n"
         "curve's direction of greatest spread)\n"},
    {"--fps", "N", false, applyFps,
         "frames a second of the animations (default 25)\n"},
    {"--max-memory", "SIZE", false, applyMaxMemory,
         "the most the pixels of the client area and the canvas, and\n"
         "an animation's encoder, may take, in bytes or with K, M, G\n"
         "or T (default 1G): a run that would take more is refused\n"
         "with what it would need\n"},
    {"--kappa", "EXPR", false, applyKappa,
         "chooses the Custom family with curvature EXPR, a\n"
         "function of s and the parameters a, b, c\n"},
    {"--tau", "EXPR", false, applyTau,
         "the same for the torsion (either alone keeps the other\n"
         "at the current family's function)\n"},
    {"--param", "NAME=VALUE", true, applyParam,
         "sets the parameter a, b or c (may be repeated)\n"},
    {"--steps", "N", false, applySteps,
         "the Number of Steps, 10 to 32767\n"},
    {"--width", "X", false, applyReal<&RenderOptions::width>,
         nullptr},
    {"--step-size", "X", false, applyReal<&RenderOptions::stepSize>,
         nullptr},
    {"--kappa-mult", "X", false, applyReal<&RenderOptions::kappaMultiplier>,
         nullptr},
    {"--tau-mult", "X", false, applyReal<&RenderOptions::tauMultiplier>,
         "the Width, Step Size, Kappa and Tau Multipliers\n"
         "(these apply after start-up, in this order, before\n"
         "--keys and --command; a bad expression, or one that is\n"
         "not a finite number at some sample of the Number of Steps\n"
         "and Step Size it is drawn with, exits with status 2)\n"},
    {"--integrator", "NAME", false, applyIntegrator,
         "classic (the default): the Euler step; accurate: a\n"
         "fourth-order step, kappa and tau taken at each step's\n"
         "two Gauss points (applied before --kappa and --tau,\n"
         "which are checked at the points it samples)\n"},
    {"--ribbon-frame", "NAME", false, applyRibbonFrame,
         "frenet (the default): the band along the principal\n"
         "normal; rotation-minimising: along a normal carried\n"
         "without twist\n"},
    {"--close", "NAME", false, applyClose,
         "a, b, c (of a typed curve) or steps: finds the value\n"
         "of that parameter nearest the current one at which the\n"
         "curve closes best, prints it (a = 1.0053096491487339)\n"
         "on standard output, or on standard error when an\n"
         "output goes there, and draws with it (after --keys and\n"
         "--command, before the cycles; exit status 2 when no\n"
         "value is found)\n"},
    {"--numbers", nullptr, false, applyNumbers,
         "prints the curve's numbers as \"name value\" lines, in this\n"
         "order: samples, length (L = (n-1) h), total_curvature\n"
         "(the integral of |kappa| ds), total_curvature_turns (the\n"
         "same over 2 pi), total_torsion, size (the diagonal of the\n"
         "points' box), closure_gap (|r(L) - r(0)| over the size),\n"
         "frame_mismatch (|T(L) - T(0)| + |N(L) - N(0)|),\n"
         "edge_clearance (how near the band comes to itself, over\n"
         "its width), edges_closer_than_width (1 or 0), closed (1\n"
         "when the gap is below 1 %); for a closed curve then\n"
         "linking (Lk of the band's two edges), twist (Tw) and\n"
         "writhe (Wr = Lk - Tw); with --at, then at_sample, at_s,\n"
         "at_kappa, at_tau, at_radius_of_curvature and\n"
         "at_radius_of_torsion\n"},
    {"--profile", "FILE", false, applyFile<&RenderOptions::profileFile>,
         "the frame and functions at each sample as CSV: a header\n"
         "line s,kappa,tau,rx,ry,rz,tx,ty,tz,nx,ny,nz,bx,by,bz, then\n"
         "one line per sample (kappa and tau as the builder stepped\n"
         "with them, multipliers included, read back from the frames;\n"
         "sample 0's, which no step uses, continue samples 1 and 2)\n"},
    {"--plot", "FILE", false, applyPlot,
         "the kappa(s) and tau(s) plot, with the zeros of kappa (and\n"
         "s* with --at), as a PNG or an SVG by FILE's extension\n"},
    {"--plot-size", "WxH", false, applyPlotSize,
         "the plot's size in pixels (default 800x400)\n"},
    {"--at", "S", false, applyAt,
         "the point s* = S along the curve (the nearest sample)\n"},
    {"--show", "LIST", false, applyShow,
         "with --at: what --png and the animations draw there, any of\n"
         "frame (T, N, B as arrows, with their legend), circle (the\n"
         "osculating circle) and plane (the osculating plane),\n"
         "separated by commas\n"},
    {"--fail-allocation", "SITE", false, applyFailingSite,
         "testing aid: every allocation at SITE fails (window-bitmap,\n"
         "canvas-bitmap, window-surface, ribbon, ladder)\n"},
    {"--help", nullptr, false, nullptr,
         "shows this text\n"},
};
// Taken from the table so that the parser's `seen` array grows with each new row.
constexpr int optionCount = static_cast<int>(std::size(optionRows));

// What the options ask of each other, once all are read.
bool checkExportOptions(const RenderOptions& options, std::string& error) {
    // The MTL file's name is made from the OBJ's, so an OBJ on standard output gives nothing to
    // name it after.
    if (options.mtl && (options.objFile.empty() || options.objFile == "-")) {
        error = "--mtl needs --obj FILE (the MTL is written beside it)";
        return false;
    }
    // options.mtl alone can stand for "--obj with --mtl" here, because the check above has already
    // refused --mtl without a named OBJ file.
    if (options.layFlat && options.stlFile.empty() && options.glbFile.empty() && !options.mtl) {
        error = "--lay-flat needs --stl, --glb or --obj with --mtl (the plain --obj and --csv are the ribbon as built)";
        return false;
    }
    // applyClient lets each side go up to 32767. The tighter limit is for pictures drawn off the
    // window, so it depends on the screen size and the animations asked for, and cannot be checked
    // when --client itself is read.
    if (drawsOffWindow(options) && (options.clientWidth > maxPictureSide || options.clientHeight > maxPictureSide)) {
        error = "--client " + std::to_string(options.clientWidth) + "x" + std::to_string(options.clientHeight) +
                " is larger than the largest picture, " + std::to_string(maxPictureSide) + "x" +
                std::to_string(maxPictureSide);
        return false;
    }
    if (options.show.any() && !options.at) {
        error = "--show needs --at S, the point to show it at";
        return false;
    }
    const bool video = !options.mp4File.empty() || !options.webmFile.empty();
    // The video frames have the client's size, and yuv420p stores colour at half the resolution
    // both ways, so 641x480 is refused. The GIF has no such limit.
    if (video && (options.clientWidth % 2 != 0 || options.clientHeight % 2 != 0)) {
        error = "--mp4 and --webm need an even --client width and height";
        return false;
    }
    return true;
}

// Returns the row's index, not a pointer, because the parser marks repeated options by that index.
// Names have to match in full; a shortened option is unknown.
int findOption(std::string_view name) {
    for (int k = 0; k < optionCount; ++k) {
        if (name == optionRows[k].name) return k;
    }
    return -1;
}

}  // namespace

ParseResult parseRenderOptions(int argc, const char* const* argv, RenderOptions& options,
                               std::string& error) {
    // Clears whatever the caller had set, so fields without an option hold their defaults. After
    // an error the options read before it remain filled in, and the result is not meant to be run.
    options = RenderOptions{};
    // Help wins over everything else, even an option that would be an error.
    for (int i = 1; i < argc; ++i) {
        // This pass does not tell options from their values, so "--keys -h" shows the help, while
        // "--keys=-h" passes the characters on as keys.
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return ParseResult::Help;
    }

    // One mark per table row, used for the options that may be given once.
    bool seen[optionCount] = {};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // --option=value is the same as --option value.
        const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string_view::npos;
        // Only the first '=' divides the argument: "--param=a=1.5" gives the name "--param" and
        // leaves "a=1.5" for the handler. With no '=' the position is npos and the name is the
        // whole argument. An argument that does not start with "--" is not divided at all.
        const std::string_view name = arg.substr(0, equals);
        const int row = findOption(name);
        if (row < 0) {
            error = "unknown option '" + std::string(name) + "' (see --help)";
            return ParseResult::Error;
        }
        const OptionRow& option = optionRows[row];
        std::string_view value;
        if (equals != std::string_view::npos) {
            // The test is for the '=' sign itself, so "--mtl=" is refused as well, though nothing
            // follows it.
            if (!option.takesValue()) {
                error = std::string(option.name) + " takes no value";
                return ParseResult::Error;
            }
            value = arg.substr(equals + 1);
        } else if (option.takesValue()) {
            if (i + 1 >= argc) {
                error = std::string(option.name) + " needs a value";
                return ParseResult::Error;
            }
            // The next argument is taken as the value whatever it looks like, which lets --kappa
            // have an expression that starts with '-'. It also means that "--png --csv" names a
            // file "--csv". Advancing `i` keeps the loop from reading the value as an option.
            value = argv[++i];
        }
        if (!option.repeatable) {
            // Checked before the handler runs, so the first value is still in place when the
            // second is refused.
            if (seen[row]) {
                error = std::string(option.name) + " given more than once";
                return ParseResult::Error;
            }
            seen[row] = true;
        }
        std::string reason;
        if (!option.apply(value, options, reason)) {
            // For --fps 0 this reads: bad value for --fps: '0' (want 1 to 100).
            error = "bad value for " + std::string(option.name) + ": '" + std::string(value) + "' (" + reason + ")";
            return ParseResult::Error;
        }
    }
    // Comes last because a later argument can still satisfy an earlier one, as with --mtl before
    // --obj.
    return checkExportOptions(options, error) ? ParseResult::Run : ParseResult::Error;
}

namespace {

// The text before the options' entries and after them.
constexpr const char* usageHead =
    "Usage: volutrix-render [options]\n"
    "Runs Volutrix without a display: its start-up, input handling and idle\n"
    "cycles, then writes what was asked for. The options take effect in this\n"
    "order, whatever their order on the command line:\n"
    "\n";
// The picture limit and the default memory size in the help are plain text. A change to
// maxPictureSide or to a default has to be carried over here and into the table by hand.
constexpr const char* usageTail =
    "\n"
    "Pictures and animations may be larger than the screen (up to 8192x8192):\n"
    "with --client beyond --screen they are drawn off the window at the client\n"
    "size. Long work shows a progress bar on standard error when it is a terminal.\n"
    "\n"
    "FILE may be - for standard output, for one output only, and not for --stl,\n"
    "--glb, the animations or the curve files. Numbers in the outputs are printed\n"
    "with %.17g, so the same inputs give byte-identical files. Message boxes are\n"
    "printed to standard error.\n"
    "\n"
    "Exit status: 0 on success (also when an input ended the program: standard\n"
    "error then says which, and what it kept from being delivered); 1 when the\n"
    "program reported a failure (a \"Memory Problems!\" box), the window's\n"
    "surface could not be allocated, or an output or a message could not be\n"
    "written; 2 for a bad option or value, nothing to write, two outputs to one\n"
    "file or to standard output, sizes past --max-memory, or a curve file that\n"
    "cannot be read or shown.\n";

// An entry's text starts in this column; a name too long for the room
// before it stands on a line of its own.
constexpr std::size_t helpColumn = 20;

}  // namespace

// Builds the text row by row. Names collect until a row with help text comes, so --width,
// --step-size, --kappa-mult and --tau-mult appear together above one description. The last row of
// the table therefore needs help text of its own, or the names gathered before it would be
// dropped.
std::string renderUsage() {
    std::string text = usageHead;
    std::string names;
    for (const OptionRow& row : optionRows) {
        if (!names.empty()) names += ", ";
        names += row.name;
        if (row.takesValue()) names += std::string(" ") + row.valueName;
        if (row.help == nullptr) continue;
        const std::string indent(helpColumn, ' ');
        text += "  " + names;
        // The strict comparison leaves at least one space before the text. "--background NAME" has
        // 17 characters, 19 with the margin, and gets one space; "--param NAME=VALUE" reaches 20
        // and so stands on its own line.
        if (2 + names.size() < helpColumn) {
            text.append(helpColumn - 2 - names.size(), ' ');
        } else {
            text += "\n" + indent;
        }
        for (const char* line = row.help; *line != '\0';) {
            // Each help text must end in a newline: the loop finds every line's end by it, and the
            // result of strchr is used without a test for null.
            const char* end = std::strchr(line, '\n');
            text.append(line, end + 1);
            line = end + 1;
            // The indent is added only when another line follows, so the next entry starts at the
            // margin.
            if (*line != '\0') text += indent;
        }
        names.clear();
    }
    return text + usageTail;
}

// Lists the names in the table's order, leaving out the one row without a handler.
std::vector<std::string> renderOptionNames() {
    std::vector<std::string> names;
    for (const OptionRow& row : optionRows) {
        if (row.apply != nullptr) names.emplace_back(row.name);  // --help the parser takes first
    }
    return names;
}

}  // namespace vx
