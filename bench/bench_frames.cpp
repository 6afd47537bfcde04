// Frames against what they must at least cost, and the heavy ribbons.
//   frame_vs_shown_floor NAME RATIO  a frame on a 1920x1080 screen with a
//       640x480 client area against clearing the client area alone in the
//       canvas and copying it to the window (goal <= 2), for the presets and
//       helix-32767; the two are timed alternately and the figure is the
//       median of the pairs' ratios. shown_floor_ms NAME MS beside it.
//   frame_ms NAME MS, worst_frame_ms NAME MS, frame_ms_one_thread NAME MS
//       for the heavy ribbons: the median of 200 frames of a tumble on the
//       threads a heavy frame takes (VOLUTRIX_THREADS, else up to four), the
//       worst of those 200, and the median of the same frames on one thread,
//       each timed tumble run once untimed first. The canvas is the window's,
//       taking its memory as the client area shows it.
//   worst_vs_median_of_equal_work threads-N RATIO  the machine's own floor
//       for worst_frame_ms against frame_ms: 200 frames of the same work
//       cut into N equal pieces on a pool of the heavy frames' threads, each
//       piece a pass over 2 MB of its own; the worst frame against the
//       median (no split of a frame can do better than equal pieces).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "app/custom_curve.h"
#include "app/shell_build.h"
#include "app/window_bitmap.h"
#include "bench/figure_reporter.h"
#include "curve/curve_params.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/pixel_surface.h"
#include "platform/headless/headless_backend.h"
#include "platform/window/window.h"
#include "render/band_pool.h"
#include "viewer/viewer_motion.h"

namespace vx {
namespace {

constexpr double tumbleStep = 0.1963495408125;

struct Scenario {
    const char* name;
    int16 family;     // -1: the typed curve
    int16 numSteps;   // 0: the family's own
    int16 screenWidth, screenHeight, clientWidth, clientHeight;
};

const Scenario presets[] = {
    {"pseudobaseball", Pseudobaseball, 0, 1920, 1080, 640, 480},
    {"helix", Helix, 0, 1920, 1080, 640, 480},
    {"vortex", Vortex, 0, 1920, 1080, 640, 480},
    {"phone-cord", PhoneCord, 0, 1920, 1080, 640, 480},
    {"ruffle", Ruffle, 0, 1920, 1080, 640, 480},
    {"helix-32767", Helix, 32767, 1920, 1080, 640, 480},
};

const Scenario heavy[] = {
    {"pseudobaseball-32767", Pseudobaseball, 32767, 1920, 1080, 640, 480},
    {"vortex-32767", Vortex, 32767, 1920, 1080, 640, 480},
    {"helix-32767-3840x2160", Helix, 32767, 3840, 2160, 3840, 2160},
    // kappa = 2 sin(0.5 s), tau = 0.3, 32767 steps of 0.0006, Width 1.
    {"wide-typed-32767-1920x1080", -1, 32767, 1920, 1080, 1920, 1080},
};

LResult benchProc(WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    return defWindowProc(window, message, wParam, lParam);
}

// A headless window of the scenario's client size on its screen, its
// canvas, and the ribbon built after one tumble turn, as at start-up.
struct Scene {
    HeadlessBackend display;
    WindowHandle window = nullptr;
    std::unique_ptr<WindowBitmap> canvas;
    bool ready = false;

    explicit Scene(const Scenario& s) {
        resetWindowServices();
        display.setScreenSize(s.screenWidth, s.screenHeight);
        display.setClientSize(s.clientWidth, s.clientHeight);
        installWindowBackend(&display);
        if (!isClassRegistered("BenchFrames")) {
            WindowClass c;
            c.className = "BenchFrames";
            c.proc = benchProc;
            registerClass(c);
        }
        window = createWindow("BenchFrames", "Bench", wsOverlappedWindow, useDefault, useDefault, useDefault,
                              useDefault, nullptr, nullptr, nullptr);
        showWindow(window, 1);
        initializeShellGlobals();
        restoreCurveStartValues();
        resizeViewer(theViewer, s.clientWidth, s.clientHeight, 96, 96);
        if (s.family >= 0) {
            selectFamily(s.family);
            if (s.numSteps > 0) curveParams.numSteps = s.numSteps;
        } else {
            curveParams.width = 1.0;
            CustomCurveRefusal refusal;
            if (!applyCustomCurve(nullptr, {"2*sin(0.5*s)", "0.3", {1.0, 1.0, 1.0}}, s.numSteps, 0.0006, refusal)) {
                return;
            }
            curveParams.numSteps = s.numSteps;
            curveParams.stepSize = 0.0006;
        }
        rotateViewer(theViewer, 0.0, tumbleStep, 0.0);
        buildShellRibbon(window);
        // The window's own canvas: memory taken as the client area shows it.
        canvas = std::make_unique<WindowBitmap>(window, CanvasMemory::OnDemand);
        ready = canvas->isComplete() && shellRibbon.count() == curveParams.numSteps;
    }

    ~Scene() {
        canvas.reset();
        shellRibbon.release();
        resetWindowServices();
        installWindowBackend(nullptr);
    }

    void frame() { canvas->showFrame(theViewer, appState.lightDirection, shellRibbon); }
};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The frame and the shown floor alternately, each run once untimed before
// it is timed so that it finds the cache as it leaves it itself.
void frameVsShownFloor(benchmark::State& state, Scenario s) {
    Scene scene(s);
    if (!scene.ready) {
        state.SkipWithError("no scene");
        return;
    }
    WindowBitmap floorCanvas(scene.window, s.screenWidth, s.screenHeight);
    PixelSurface floorWindow{s.clientWidth, s.clientHeight,
                             std::vector<ColorRef>(static_cast<size_t>(s.clientWidth) * s.clientHeight, 0)};
    DcHandle floorWindowDC = createSurfaceDC(floorWindow);
    if (!floorCanvas.isComplete() || floorWindowDC == nullptr) {
        if (floorWindowDC != nullptr) deleteDC(floorWindowDC);
        state.SkipWithError("no canvas for the floor");
        return;
    }
    auto shownFloor = [&] {
        BrushHandle old = selectObject(floorCanvas.memoryDC, floorCanvas.backgroundBrush);
        patBlt(floorCanvas.memoryDC, 0, 0, s.clientWidth, s.clientHeight, RasterOp::PatCopy);
        selectObject(floorCanvas.memoryDC, old);
        bitBlt(floorWindowDC, 0, 0, s.clientWidth, s.clientHeight, floorCanvas.memoryDC, 0, 0, RasterOp::SrcCopy);
        benchmark::DoNotOptimize(floorWindow.pixels.data());
        benchmark::ClobberMemory();
    };
    auto frame = [&] {
        scene.frame();
        benchmark::ClobberMemory();
    };
    std::vector<double> frames, floors, ratios;
    for (auto _ : state) {
        frame();
        Clock::time_point t0 = Clock::now();
        frame();
        const double f = secondsSince(t0);
        shownFloor();
        t0 = Clock::now();
        shownFloor();
        const double g = secondsSince(t0);
        frames.push_back(f);
        floors.push_back(g);
        ratios.push_back(f / g);
    }
    deleteDC(floorWindowDC);
    state.counters["figure"] = median(ratios);
    state.counters["figure:shown_floor_ms"] = median(floors) * 1e3;
    state.counters["frame_ms"] = median(frames) * 1e3;
}

// 200 frames of a tumble, each timed, after the same 200 untimed; the median
// and the worst.
void heavyFrames(benchmark::State& state, Scenario s) {
    Scene scene(s);
    if (!scene.ready) {
        state.SkipWithError("no scene");
        return;
    }
    // The same 200 views each time: the tumble comes round every 32 steps.
    const Viewer start = theViewer;
    auto tumble = [&](std::vector<double>& times) {
        theViewer = start;
        times.clear();
        scene.frame();
        for (int k = 0; k < 200; ++k) {
            rotateViewer(theViewer, 0.0, tumbleStep, 0.0);
            const Clock::time_point t0 = Clock::now();
            scene.frame();
            benchmark::ClobberMemory();
            times.push_back(secondsSince(t0) * 1e3);
        }
    };
    std::vector<double> times, alone;
    for (auto _ : state) {
        // Each tumble is run once before it is timed: the frames of a window
        // that tumbles on, not its first ones, which touch fresh memory and
        // go on threads only once two have taken long on one.
        tumble(times);
        tumble(times);
        // And on one thread: the canvas without its pool.
        std::unique_ptr<BandPool> pool = std::move(scene.canvas->bandPool);
        tumble(alone);
        tumble(alone);
        scene.canvas->bandPool = std::move(pool);
    }
    state.counters["figure"] = median(times);
    state.counters["figure:worst_frame_ms"] = *std::max_element(times.begin(), times.end());
    state.counters["figure:frame_ms_one_thread"] = median(alone);
    state.counters["threads"] = scene.canvas->bandPool != nullptr ? scene.canvas->bandPool->threads() : 1;
}

// Equal pieces of fixed work: each piece passes over its own 2 MB six times.
struct EqualWork {
    std::vector<std::vector<std::uint32_t>> pieces;
    std::vector<std::uint64_t> sums;
};

void equalPiece(void* context, int piece) {
    EqualWork& work = *static_cast<EqualWork*>(context);
    std::vector<std::uint32_t>& data = work.pieces[static_cast<size_t>(piece)];
    std::uint64_t sum = 0;
    for (std::uint32_t pass = 0; pass < 6; ++pass) {
        for (std::uint32_t& v : data) {
            v = v * 2654435761u + pass;
            sum += v >> 7;
        }
    }
    work.sums[static_cast<size_t>(piece)] = sum;
}

void equalWorkFrames(benchmark::State& state) {
    BandPool pool(BandPool::chosenThreads());
    const int threads = pool.threads();
    EqualWork work{std::vector<std::vector<std::uint32_t>>(static_cast<size_t>(threads),
                                                           std::vector<std::uint32_t>(size_t{512} * 1024, 1)),
                   std::vector<std::uint64_t>(static_cast<size_t>(threads), 0)};
    std::vector<double> times;
    for (auto _ : state) {
        for (int round = 0; round < 2; ++round) {
            times.clear();
            for (int k = 0; k < 200; ++k) {
                const Clock::time_point t0 = Clock::now();
                pool.run(equalPiece, &work, threads);
                benchmark::DoNotOptimize(work.sums.data());
                times.push_back(secondsSince(t0) * 1e3);
            }
        }
    }
    const double middle = median(times);
    state.counters["figure"] = middle > 0.0 ? *std::max_element(times.begin(), times.end()) / middle : 0.0;
    state.counters["frame_ms"] = middle;
}

}  // namespace
}  // namespace vx

int main(int argc, char** argv) {
    using namespace vx;
    for (const Scenario& s : presets) {
        benchmark::RegisterBenchmark((std::string("frame_vs_shown_floor/") + s.name).c_str(), frameVsShownFloor, s)
            ->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true);
    }
    for (const Scenario& s : heavy) {
        benchmark::RegisterBenchmark((std::string("frame_ms/") + s.name).c_str(), heavyFrames, s)
            ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
    }
    const std::string equal = "worst_vs_median_of_equal_work/threads-" + std::to_string(BandPool::chosenThreads());
    benchmark::RegisterBenchmark(equal.c_str(), equalWorkFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
    return bench::runPrintingFigures(argc, argv);
}
