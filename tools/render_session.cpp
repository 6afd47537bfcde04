#include "tools/render_session.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/app_state.h"
#include "app/entry_point.h"
#include "app/idle_cycle.h"
#include "app/message_boxes.h"
#include "app/message_loop.h"
#include "curve/ribbon_builder.h"
#include "io/whole_file_writer.h"
#include "platform/allocation_gate.h"
#include "platform/headless/headless_backend.h"
#include "platform/window/window.h"
#include "tools/calendar_seed.h"
#include "tools/png_writer.h"
#include "tools/ribbon_export.h"

namespace vx {

namespace {

constexpr int showNormal = 1;

// The allocation gate takes no context, so the failing site lives here.
AllocationSite failingSite = AllocationSite::WindowBitmapObject;
bool refuseFailingSite(AllocationSite site) { return site != failingSite; }

bool writeOutput(const std::string& name, const char* what, bool (*write)(std::FILE*, const void*),
                 const void* data) {
    if (name == "-") {
        if (write(stdout, data) && std::fflush(stdout) == 0) return true;
        std::fprintf(stderr, "volutrix-render: could not write the %s to standard output\n", what);
        return false;
    }
    const WriteOutcome outcome = writeFileWhole(name, [&](std::FILE* out) { return write(out, data); });
    if (!outcome.ok) {
        std::fprintf(stderr, "volutrix-render: could not write the %s to %s: %s\n", what, name.c_str(),
                     outcome.reason.c_str());
    }
    return outcome.ok;
}

bool pngOf(std::FILE* out, const void* data) { return writePng(out, *static_cast<const PixelSurface*>(data)); }
bool csvOf(std::FILE* out, const void* data) { return writeRibbonCsv(out, *static_cast<const RibbonView*>(data)); }
bool objOf(std::FILE* out, const void* data) { return writeRibbonObj(out, *static_cast<const RibbonView*>(data)); }

void deliverInputs(WindowHandle window, const RenderOptions& options) {
    for (const RenderInput& input : options.inputs) {
        if (input.kind == RenderInput::Kind::Command) {
            sendMessage(window, Msg::Command, input.commandId, 0);
            continue;
        }
        for (const char c : input.keys) {
            sendMessage(window, Msg::Char, static_cast<WParam>(static_cast<unsigned char>(c)), 0);
        }
    }
}

// Handles every queued message and runs `cycles` idle cycles, as the
// program's loop would; stops early at Quit. Returns the cycles run.
long runCycles(WindowHandle window, long cycles) {
    long done = 0;
    int exitCode = 0;
    for (;;) {
        const LoopStep step = handleNextMessage(exitCode);
        if (step == LoopStep::Quit) return done;
        if (step == LoopStep::Message) continue;
        if (done >= cycles) return done;
        idleCycle(window);
        ++done;
    }
}

bool writeOutputs(WindowHandle window, const RenderOptions& options, bool built) {
    bool ok = true;
    if (!options.pngFile.empty()) {
        ok = writeOutput(options.pngFile, "picture", pngOf, &window->surface) && ok;
    }
    // The builder fitted the viewer to the ribbon: its centre is the mean of
    // the points and its size the radius, and nothing moved them since, as
    // every input came before the first cycle, which always builds.
    RibbonView ribbon;
    if (built) {
        ribbon.samples = ribbonArrays.ribbon;
        ribbon.count = ribbonArrays.ribbonCount;
        ribbon.mean = theViewer.center;
        ribbon.radius = theViewer.size;
    }
    if (!options.csvFile.empty()) ok = writeOutput(options.csvFile, "ribbon", csvOf, &ribbon) && ok;
    if (!options.objFile.empty()) ok = writeOutput(options.objFile, "mesh", objOf, &ribbon) && ok;
    if (options.params) {
        char text[sizeof appState.paramsText];
        formatCurrentParams(text, sizeof text);
        std::printf("%s\n", text);
        ok = std::fflush(stdout) == 0 && ok;
    }
    return ok;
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
    } else {
        deliverInputs(window, options);
        const bool built = runCycles(window, options.cycles) > 0 && ribbonArrays.ribbon != nullptr;
        if (failureReported) {
            status = 1;
        } else {
            status = writeOutputs(window, options, built) ? 0 : 1;
        }
        if (isWindow(window)) destroyWindow(window);
    }

    releaseRibbon();
    resetWindowServices();
    setAllocationGate(nullptr);
    installWindowBackend(nullptr);
    return status;
}

}  // namespace vx
