// Taking the view out of the window: one full turn of the tumble at 1080p
// drawn alone and written as a GIF and an MP4 (on one core), and a 4K
// picture. Each figure is milliseconds for the whole export, file included.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/animation_export.h"
#include "app/app_state.h"
#include "app/entry_point.h"
#include "app/idle_cycle.h"
#include "app/offscreen_view.h"
#include "app/picture_export.h"
#include "bench/figure_reporter.h"
#include "app/curve_state.h"
#include "platform/headless/headless_backend.h"
#include "platform/window/window.h"

namespace {

// The program started on a headless display, after its first frame.
struct RunningProgram {
    // A member, so it outlives the destructor's body, which still destroys the window on it and
    // only then uninstalls it.
    vx::HeadlessBackend backend;
    vx::WindowHandle window = nullptr;

    RunningProgram() {
        vx::installWindowBackend(&backend);
        static const char instance = 0;
        window = vx::startProgram(&instance, nullptr, 1);
        vx::idleCycle(window);
    }
    ~RunningProgram() {
        if (vx::isWindow(window)) vx::destroyWindow(window);
        vx::shellRibbon.release();
        vx::resetWindowServices();
        vx::installWindowBackend(nullptr);
    }
};

std::string scratchFile(const char* name) {
    // The process id keeps two runs at once apart: process 4242 writes "turn.gif" to
    // /tmp/volutrix-bench-4242-turn.gif. Every iteration of one run writes the same path again.
    return "/tmp/volutrix-bench-" + std::to_string(::getpid()) + "-" + name;
}

// Runs `work` once per iteration and reports its milliseconds as the figure.
template <typename Work>
void timeExport(benchmark::State& state, Work&& work) {
    RunningProgram program;
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!work()) {
            // A run with an error gets no figure line from FigureReporter, so a failed export
            // can't pass for a fast one.
            state.SkipWithError("the export failed");
            return;
        }
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // The mean, not the median: exports of 300, 310 and 350 ms give 320.
    state.counters["figure"] = total / static_cast<double>(state.iterations());
}

void animation(benchmark::State& state, vx::AnimationFormat format, const char* name) {
    const std::string path = scratchFile(name);
    vx::AnimationSettings settings;
    settings.format = format;
    settings.width = 1920;
    settings.height = 1080;
    settings.frames = vx::framesPerTurn;
    settings.encoderThreads = 1;
    timeExport(state, [&] { return vx::saveAnimation(path, settings).written(); });
    // Reached after a failed export too, since timeExport returns normally then; it also stays
    // outside the timing.
    std::remove(path.c_str());
}

void gifTurn(benchmark::State& state) { animation(state, vx::AnimationFormat::Gif, "turn.gif"); }
void mp4Turn(benchmark::State& state) { animation(state, vx::AnimationFormat::Mp4, "turn.mp4"); }

void renderTurn(benchmark::State& state) {
    // The same size and number of frames as the animations but with no file written, so the gap
    // between the figures is roughly the cost of encoding and writing.
    timeExport(state, [] {
        std::string error;
        long long sum = 0;
        const bool ok = vx::drawTumble(
            1920, 1080, vx::framesPerTurn,
            [&sum](const vx::PixelSurface& frame, int) {
                // Reads one pixel per frame, index 1036800 of 1920 x 1080 (the start of row 540),
                // so the result is used at next to no cost.
                sum += frame.pixels[frame.pixels.size() / 2];
                return true;
            },
            error);
        benchmark::DoNotOptimize(sum);
        return ok;
    });
}

void picture4k(benchmark::State& state) {
    const std::string path = scratchFile("picture.png");
    timeExport(state, [&] { return vx::savePicture(path, 3840, 2160).written(); });
    std::remove(path.c_str());
}

}  // namespace

// The reporter turns the first slash into a space: "export_ms gif-1920x1080-32 VALUE". The size
// and the 32 are plain text, so they must be changed along with the settings above.
BENCHMARK(gifTurn)->Name("export_ms/gif-1920x1080-32")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(mp4Turn)->Name("export_ms/mp4-1920x1080-32")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(picture4k)->Name("export_ms/png-3840x2160")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(renderTurn)->Name("export_ms/render-1920x1080-32")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return vx::bench::runPrintingFigures(argc, argv); }
