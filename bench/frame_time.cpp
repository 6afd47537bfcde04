// The time of one frame of each render preset, with nothing but the program
// itself: built natively and for WebAssembly (run in Node), so that bench/run
// can set the two side by side from one run. The program starts on the
// headless backend (640x480 client area, 1920x1080 screen, unless the preset
// names a size), the preset's
// family is typed, one idle cycle builds and draws the ribbon after one
// tumble turn, as at start-up; then the same frame is drawn again and again.
// Prints "frame_ns NAME NANOSECONDS", the best of several batches, and
// "frame_sum NAME HASH" of the client area's pixels, which the two builds
// must agree on for the times to be of the same frame.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/app_state.h"
#include "app/entry_point.h"
#include "app/idle_cycle.h"
#include "app/message_loop.h"
#include "app/curve_state.h"
#include "curve/ribbon_builder.h"
#include "platform/headless/headless_backend.h"
#include "platform/window/window.h"
#include "app/window_bitmap.h"

namespace vx {
namespace {

struct Preset {
    const char* name;
    char familyKey;
    int16 numSteps;  // 0: the family's own
    // The client area and the screen, both of this size (0: the headless
    // display's own, a 640x480 client on a 1920x1080 screen).
    int16 width = 0;
    int16 height = 0;
};

// The presets of the render benchmark, and the start-up curve on a page of
// 1440x900 at twice the density (its canvas is the client area).
constexpr Preset presets[] = {
    {"pseudobaseball", '1', 0}, {"helix", '2', 0},  {"vortex", '3', 0},
    {"phone-cord", '4', 0},     {"ruffle", '5', 0}, {"helix-32767", '2', 32767},
    {"pseudobaseball-2880x1800", '1', 0, 2880, 1800},
};

using Clock = std::chrono::steady_clock;

void drawFrame() {
    appState.canvas->renderFrame(theViewer, appState.lightDirection, shellRibbon);
}

// FNV-1a over the client area's pixels.
std::uint64_t pictureSum(const PixelSurface& surface) {
    std::uint64_t sum = 14695981039346656037ull;
    for (const ColorRef pixel : surface.pixels) {
        sum ^= pixel;
        sum *= 1099511628211ull;
    }
    return sum;
}

// Nanoseconds of one frame of the preset: the best batch's mean.
double timeFrame(const Preset& preset, std::uint64_t& sum) {
    HeadlessBackend display;
    if (preset.width > 0) {
        display.setScreenSize(preset.width, preset.height);
        display.setClientSize(preset.width, preset.height);
    }
    installWindowBackend(&display);
    static const char instanceToken = 0;
    WindowHandle window = startProgram(&instanceToken, nullptr, 1);
    double best = -1.0;
    if (window != nullptr) {
        sendMessage(window, Msg::Char, static_cast<WParam>(preset.familyKey), 0);
        if (preset.numSteps > 0) curveParams.numSteps = preset.numSteps;
        idleCycle(window);
        if (appState.canvas != nullptr && shellRibbon.samples() != nullptr) {
            drawFrame();  // warm
            sum = pictureSum(window->surface);
            // Batches of about 50 ms each, the first of which sets the size.
            long perBatch = 1;
            for (;;) {
                const auto start = Clock::now();
                for (long i = 0; i < perBatch; ++i) drawFrame();
                const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
                if (ns >= 5e7 || perBatch >= (1L << 20)) {
                    best = ns / static_cast<double>(perBatch);
                    break;
                }
                perBatch *= 2;
            }
            for (int batch = 0; batch < 7; ++batch) {
                const auto start = Clock::now();
                for (long i = 0; i < perBatch; ++i) drawFrame();
                const double ns =
                    std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(perBatch);
                if (ns < best) best = ns;
            }
        }
        if (isWindow(window)) destroyWindow(window);
    }
    shellRibbon.release();
    resetWindowServices();
    installWindowBackend(nullptr);
    return best;
}

}  // namespace
}  // namespace vx

// With names given, only those presets are timed.
int main(int argc, char** argv) {
    int status = 0;
    for (const vx::Preset& preset : vx::presets) {
        bool wanted = argc < 2;
        for (int i = 1; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], preset.name) == 0;
        if (!wanted) continue;
        std::uint64_t sum = 0;
        const double ns = vx::timeFrame(preset, sum);
        if (ns < 0.0) {
            std::fprintf(stderr, "frame_time: %s could not be drawn\n", preset.name);
            status = 1;
            continue;
        }
        std::printf("frame_ns %s %.0f\nframe_sum %s %016llx\n", preset.name, ns, preset.name,
                    static_cast<unsigned long long>(sum));
        std::fflush(stdout);
    }
    return status;
}
