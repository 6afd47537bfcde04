#include "tools/render_session.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/curve_state.h"
#include "app/animation_export.h"
#include "app/app_state.h"
#include "app/curve_file_actions.h"
#include "app/entry_point.h"
#include "app/idle_cycle.h"
#include "app/message_boxes.h"
#include "app/message_loop.h"
#include "app/mesh_export.h"
#include "app/offscreen_view.h"
#include "app/view_commands.h"
#include "curve/ribbon_builder.h"
#include "io/png_writer.h"
#include "io/ribbon_export.h"
#include "io/whole_file_writer.h"
#include "platform/allocation_gate.h"
#include "platform/headless/headless_backend.h"
#include "platform/window/window.h"
#include "resources/vol_menu.h"
#include "tools/calendar_seed.h"
#include "tools/command_names.h"
#include "tools/curve_options.h"
#include "tools/progress_bar.h"
#include "tools/study_outputs.h"

namespace vx {

namespace {

constexpr int showNormal = 1;

// The allocation gate takes no context, so the failing site lives here.
AllocationSite failingSite = AllocationSite::WindowBitmapObject;
bool refuseFailingSite(AllocationSite site) { return site != failingSite; }

// Every output goes through the one writer: a file is replaced whole, and
// standard output (by any of its names) or a pipe is written through.
bool writeOutput(const std::string& name, const char* what, bool (*write)(std::FILE*, const void*),
                 const void* data) {
    const WriteOutcome outcome = writeFileWhole(name, [&](std::FILE* out) { return write(out, data); });
    if (outcome.ok) return true;
    if (name == "-") {
        std::fprintf(stderr, "volutrix-render: could not write the %s to standard output\n", what);
    } else {
        std::fprintf(stderr, "volutrix-render: could not write the %s to %s: %s\n", what, name.c_str(),
                     outcome.reason.c_str());
    }
    return false;
}

// The picture output: the window's own surface, or (with none) the client
// area drawn off the window.
struct PictureOutput {
    const RenderOptions* options;
    const PixelSurface* surface;
    const PictureMarks* marks;  // drawn over it, when there are any
};

// A large picture takes seconds: its rows show on the progress bar of long
// work, as an animation's frames do.
bool pngWithProgress(std::FILE* out, const PixelSurface& picture, const std::string& file) {
    ProgressBar bar(stderr, "volutrix-render: " + (file == "-" ? std::string("standard output") : file), "rows",
                    picture.height, 64);
    return writePng(out, picture, PngCompression::Standard, [&bar](int rows) {
        bar.update(rows);
        return true;
    });
}

bool pngOf(std::FILE* out, const void* data) {
    const auto* picture = static_cast<const PictureOutput*>(data);
    const std::string& file = picture->options->pngFile;
    if (picture->surface != nullptr && !*picture->marks) return pngWithProgress(out, *picture->surface, file);
    if (picture->surface != nullptr) {
        // The window's picture stays as the window shows it: the marks go
        // on a copy.
        PixelSurface marked = *picture->surface;
        (*picture->marks)(marked, theViewer);
        return pngWithProgress(out, marked, file);
    }
    // A client area larger than the screen is cut by the screen-sized canvas:
    // its picture is drawn off the window at the client size instead.
    std::string why;
    bool written = false;
    const bool drawn = drawCurrentView(
        picture->options->clientWidth, picture->options->clientHeight,
        [&](const PixelSurface& drawnPicture) { return written = pngWithProgress(out, drawnPicture, file); }, why,
        *picture->marks);
    if (!drawn && !why.empty()) std::fprintf(stderr, "volutrix-render: %s\n", why.c_str());
    return drawn && written;
}

bool reportExport(const ExportOutcome& outcome) {
    if (!outcome.written()) std::fprintf(stderr, "volutrix-render: %s\n", outcome.message.c_str());
    return outcome.written();
}

bool writeAnimation(const std::string& file, AnimationFormat format, const RenderOptions& options,
                    const PictureMarks& marks) {
    if (file.empty()) return true;
    AnimationSettings settings;
    settings.marks = marks;
    settings.format = format;
    settings.frames = options.frames;
    settings.axis = options.turnAboutPrincipal ? TurnAxis::PrincipalAxis : TurnAxis::Tumble;
    settings.width = options.clientWidth;
    settings.height = options.clientHeight;
    settings.framesPerSecond = options.fps;
    ProgressBar bar(stderr, "volutrix-render: " + file, "frames", options.frames);
    return reportExport(saveAnimation(file, settings, [&bar](int done, int) {
        bar.update(done);
        return true;
    }));
}

bool writeMesh(const std::string& file, MeshFormat format, const RenderOptions& options) {
    if (file.empty()) return true;
    MeshSettings settings;
    settings.format = format;
    settings.thickness = options.thickness;
    settings.scale = options.scale;
    settings.layFlat = options.layFlat;
    return reportExport(exportMesh(file, settings));
}

bool csvOf(std::FILE* out, const void* data) { return writeRibbonCsv(out, *static_cast<const RibbonView*>(data)); }
bool objOf(std::FILE* out, const void* data) { return writeRibbonObj(out, *static_cast<const RibbonView*>(data)); }

std::string counted(long long n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Says which input ended the program and what it kept from being delivered:
// the rest of its characters, the later inputs, the idle cycles.
void reportEndingInput(const std::string& input, long long charactersLeft, long long inputsLeft, long cycles) {
    std::string left;
    const auto add = [&left](const std::string& part) { left += (left.empty() ? "" : ", ") + part; };
    if (charactersLeft > 0) add(counted(charactersLeft, "more character") + " of it");
    if (inputsLeft > 0) add(counted(inputsLeft, "later input"));
    if (cycles > 0) add(counted(cycles, "idle cycle"));
    if (left.empty()) return;
    std::fprintf(stderr, "volutrix-render: %s ended the program; not delivered: %s\n", input.c_str(), left.c_str());
}

// "--command 101 (File > Exit)"
std::string commandInput(uint16 id) {
    std::string text = "--command " + std::to_string(id);
    for (const MenuCommand& command : menuCommands(volMenuResource())) {
        if (command.id == id) return text + " (" + command.location + ")";
    }
    return text;
}

// --background and --no-outlines, as the View menu sets them, so that the
// marks and a saved curve file agree with the picture.
void applyLookOptions(WindowHandle window, const RenderOptions& options) {
    if (options.background) setBackground(window, static_cast<Background>(*options.background));
    if (options.noOutlines) setOutlines(window, false);
}

// Delivers the inputs in order, until one of them ends the program.
void deliverInputs(WindowHandle window, const RenderOptions& options) {
    const std::vector<RenderInput>& inputs = options.inputs;
    if (!isWindow(window)) return;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const RenderInput& input = inputs[i];
        const long long inputsLeft = static_cast<long long>(inputs.size() - i - 1);
        if (input.kind == RenderInput::Kind::Command) {
            sendMessage(window, Msg::Command, input.commandId, 0);
            if (!isWindow(window)) {
                reportEndingInput(commandInput(input.commandId), 0, inputsLeft, options.cycles);
                return;
            }
            continue;
        }
        for (std::size_t k = 0; k < input.keys.size(); ++k) {
            const char c = input.keys[k];
            sendMessage(window, Msg::Char, static_cast<WParam>(static_cast<unsigned char>(c)), 0);
            if (!isWindow(window)) {
                reportEndingInput("--keys '" + input.keys + "' at its character '" + std::string(1, c) + "'",
                                  static_cast<long long>(input.keys.size() - k - 1), inputsLeft, options.cycles);
                return;
            }
        }
    }
}

// The look's options and the inputs, then --close on the curve they leave;
// false with the reason when --close finds no value. An input that ends
// the program leaves nothing to close.
bool deliverInputsAndClose(WindowHandle window, const RenderOptions& options, std::string& refused) {
    applyLookOptions(window, options);
    deliverInputs(window, options);
    return !isWindow(window) || applyCloseOption(window, options, refused);
}

// Handles every queued message and runs `cycles` idle cycles, as the
// program's loop would; stops early at Quit. Returns the cycles run. A long
// run shows its progress on standard error when that is a terminal.
long runCycles(WindowHandle window, long cycles) {
    // A cycle with nothing to draw takes less than a look at the clock.
    ProgressBar progress(stderr, "", "cycles", cycles, 64);
    long done = 0;
    int exitCode = 0;
    for (;;) {
        const LoopStep step = handleNextMessage(exitCode);
        if (step == LoopStep::Quit) return done;
        if (step == LoopStep::Message) continue;
        if (done >= cycles) return done;
        idleCycle(window);
        ++done;
        progress.update(done);
    }
}

bool writeOutputs(WindowHandle window, const RenderOptions& options) {
    bool ok = true;
    const PictureMarks marks = studyMarks(options);
    if (!options.pngFile.empty()) {
        const PictureOutput picture{&options, clientBeyondScreen(options) ? nullptr : &window->surface, &marks};
        ok = writeOutput(options.pngFile, "picture", pngOf, &picture) && ok;
    }
    // The viewer's centre and size are still the ones the builder fitted, as
    // every input came before the first cycle, which always builds; with no
    // build (no cycle, no curve file) there are no samples.
    const RibbonView ribbon = currentRibbon();
    if (!options.csvFile.empty()) ok = writeOutput(options.csvFile, "ribbon", csvOf, &ribbon) && ok;
    if (!options.objFile.empty() && options.mtl) {
        ok = writeMesh(options.objFile, MeshFormat::ObjWithMaterials, options) && ok;
    } else if (!options.objFile.empty()) {
        if (const std::string problem = objCoordinateProblem(ribbon); !problem.empty()) {
            std::fprintf(stderr, "volutrix-render: cannot export the mesh: %s\n", problem.c_str());
            ok = false;
        } else {
            ok = writeOutput(options.objFile, "mesh", objOf, &ribbon) && ok;
        }
    }
    ok = writeMesh(options.stlFile, MeshFormat::SolidStl, options) && ok;
    ok = writeMesh(options.glbFile, MeshFormat::Glb, options) && ok;
    ok = writeAnimation(options.gifFile, AnimationFormat::Gif, options, marks) && ok;
    ok = writeAnimation(options.mp4File, AnimationFormat::Mp4, options, marks) && ok;
    ok = writeAnimation(options.webmFile, AnimationFormat::WebM, options, marks) && ok;
    if (options.params) {
        char text[sizeof appState.paramsText];
        formatCurrentParams(text, sizeof text);
        std::printf("%s\n", text);
        ok = std::fflush(stdout) == 0 && ok;
    }
    return writeStudyOutputs(options) && ok;
}

bool openCurve(WindowHandle window, const RenderOptions& options) {
    if (options.curveFile.empty()) return true;
    const CurveFileOutcome outcome = openCurveFile(window, options.curveFile);
    if (!outcome.ok) std::fprintf(stderr, "volutrix-render: %s\n", outcome.message.c_str());
    return outcome.ok;
}

bool saveCurve(WindowHandle window, const RenderOptions& options) {
    if (options.saveCurveFile.empty()) return true;
    if (!isWindow(window)) {
        std::fprintf(stderr, "volutrix-render: the window is gone: no curve to save to %s\n",
                     options.saveCurveFile.c_str());
        return false;
    }
    const CurveFileOutcome outcome = saveCurveFile(window, options.saveCurveFile);
    if (!outcome.ok) std::fprintf(stderr, "volutrix-render: %s\n", outcome.message.c_str());
    return outcome.ok;
}

}  // namespace

int runRenderSession(const RenderOptions& options) {
    HeadlessBackend backend;
    backend.setClientSize(options.clientWidth, options.clientHeight);
    backend.setScreenSize(options.screenWidth, options.screenHeight);
    backend.setDpi(options.dpiX, options.dpiY);
    bool failureReported = false;
    backend.setMessageBoxObserver([&failureReported](const HeadlessBackend::MessageBoxRecord& box) {
        std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
        if (box.caption == memoryProblemsCaption) failureReported = true;
    });
    installWindowBackend(&backend);
    if (options.failingSite) {
        failingSite = *options.failingSite;
        setAllocationGate(refuseFailingSite);
    }
    if (options.seed) fixCalendarSeconds(*options.seed);

    static const char instanceToken = 0;
    WindowHandle window = startProgram(&instanceToken, nullptr, showNormal);
    int status = 1;
    if (window == nullptr) {
        std::fprintf(stderr, "volutrix-render: the main window could not be created\n");
    } else if (!openCurve(window, options)) {
        status = 2;
        if (isWindow(window)) destroyWindow(window);
    } else if (std::string refused; !applyCurveOptions(window, options, refused)) {
        std::fprintf(stderr, "volutrix-render: %s\n", refused.c_str());
        status = 2;
        if (isWindow(window)) destroyWindow(window);
    } else if (std::string refusedClose; !deliverInputsAndClose(window, options, refusedClose)) {
        std::fprintf(stderr, "volutrix-render: %s\n", refusedClose.c_str());
        status = 2;
        if (isWindow(window)) destroyWindow(window);
    } else {
        runCycles(window, options.cycles);
        if (!backend.surfaceShortages().empty()) {
            const HeadlessBackend::SizeRecord& size = backend.surfaceShortages().front();
            std::fprintf(stderr, "volutrix-render: cannot allocate a %dx%d window surface\n", size.width,
                         size.height);
            status = 1;
        } else if (failureReported) {
            status = 1;
        } else if (const std::string problem = studyPointProblem(options); !problem.empty()) {
            std::fprintf(stderr, "volutrix-render: %s\n", problem.c_str());
            status = 2;
        } else {
            status = writeOutputs(window, options) ? 0 : 1;
            if (!saveCurve(window, options)) status = 1;
        }
        if (isWindow(window)) destroyWindow(window);
    }

    shellRibbon.release();
    forgetCurveWords();  // with the curve: a later run in this process starts without them
    resetWindowServices();
    setAllocationGate(nullptr);
    installWindowBackend(nullptr);
    // A message box or a report that could not be written is a failure too:
    // the user never saw it.
    if (std::fflush(stderr) != 0 || std::ferror(stderr) != 0) status = 1;
    return status;
}

}  // namespace vx
