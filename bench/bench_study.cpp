// The curve's numbers of the longest ribbon, every one of them: the frame
// and functions read back, the integrals, the closure, how near the band's
// edges come, and (the curve being a closed knot) Lk, Tw and Wr. And a
// frame of the 32767-step Helix with the point s* shown (its arrows, circle
// and plane drawn over the picture, the ribbon hiding them where nearer),
// against the plain frame, alternately:
//   numbers_ms 32767 MS
//   study_frame_ms helix-32767 MS
//   study_frame_vs_plain helix-32767 RATIO   (goal <= 1.5)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "app/shell_build.h"
#include "app/window_bitmap.h"
#include "bench/figure_reporter.h"
#include "curve/ribbon_builder.h"
#include "platform/headless/headless_backend.h"
#include "platform/window/window.h"
#include "render/study_overlay.h"
#include "viewer/viewer_motion.h"
#include "study/curve_numbers.h"
#include "study/frame_profile.h"

namespace vx {
namespace {

// The gallery's trefoil, κ = a + b cos s, τ = 1, in 32767 samples over its
// three periods.
double trefoilKappa(double s) { return 0.7931452159159617 + 2.8649159283564107 * std::cos(s); }
double trefoilTau(double) { return 1.0; }

void numbersMs(benchmark::State& state) {
    const auto steps = static_cast<int16>(state.range(0));
    const double stepSize = 6.0 * std::numbers::pi / (steps - 1);
    CurveDefinition trefoil;
    trefoil.functions.kappaFormula = trefoilKappa;
    trefoil.functions.tauFormula = trefoilTau;
    trefoil.numSteps = steps;
    trefoil.stepSize = stepSize;
    trefoil.width = 0.2;
    Ribbon ribbon;
    if (buildRibbon(trefoil, ribbon) != BuildOutcome::Built) state.SkipWithError("the trefoil was not built");
    const std::vector<RibbonSample> samples(ribbon.samples(), ribbon.samples() + ribbon.count());
    for (auto _ : state) {
        const CurveNumbers numbers = curveNumbers(samples, frameProfile(samples, stepSize, 0.2));
        if (!numbers.linkingFound) state.SkipWithError("the trefoil's band has no linking number");
        benchmark::DoNotOptimize(numbers);
    }
    state.counters["figure"] =
        benchmark::Counter(1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

LResult benchProc(WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    return defWindowProc(window, message, wParam, lParam);
}

// A plain frame of the Helix of 32767 steps in a 640x480 window, then the
// same frame with s* in the middle shown as the window shows it: the point's
// frame read from the samples, the marks drawn onto the window's picture.
void studyFrame(benchmark::State& state) {
    HeadlessBackend display;
    resetWindowServices();
    display.setScreenSize(1920, 1080);
    display.setClientSize(640, 480);
    installWindowBackend(&display);
    if (!isClassRegistered("BenchStudy")) {
        WindowClass c;
        c.className = "BenchStudy";
        c.proc = benchProc;
        registerClass(c);
    }
    WindowHandle window = createWindow("BenchStudy", "Bench", wsOverlappedWindow, useDefault, useDefault, useDefault,
                                       useDefault, nullptr, nullptr, nullptr);
    showWindow(window, 1);
    initializeShellGlobals();
    resizeViewer(theViewer, 640, 480, 96, 96);
    selectFamily(Helix);
    curveParams.numSteps = 32767;
    rotateViewer(theViewer, 0.0, 0.1963495408125, 0.0);
    buildShellRibbon(window);
    auto canvas = std::make_unique<WindowBitmap>(window);
    const std::span<const RibbonSample> samples(shellRibbon.samples(), static_cast<size_t>(shellRibbon.count()));
    StudyScratch scratch;
    const StudyMarks marks{true, true, true};
    auto frame = [&] { canvas->renderFrame(theViewer, appState.lightDirection, shellRibbon); };
    std::vector<double> plain, studied, ratios;
    int sample = 16383;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        frame();
        plain.push_back(msSince(t0));
        t0 = Clock::now();
        frame();
        const FrameAt at = frameAtSample(samples, curveParams.stepSize, curveParams.width, sample);
        DcHandle dc = getDC(window);
        drawStudyMarks(window->surface, theViewer, samples, at, marks, scratch);
        releaseDC(window, dc);
        studied.push_back(msSince(t0));
        ratios.push_back(studied.back() / plain.back());
        sample = sample == 16383 ? 16384 : 16383;  // s* moves, as a slider drag moves it
    }
    state.counters["figure"] = median(studied);
    state.counters["figure:study_frame_vs_plain"] = median(ratios);
    canvas.reset();
    shellRibbon.release();
    resetWindowServices();
    installWindowBackend(nullptr);
}

const auto* registeredFrame = benchmark::RegisterBenchmark("study_frame_ms/helix-32767", studyFrame)->Iterations(200);

const auto* registered = benchmark::RegisterBenchmark("numbers_ms", numbersMs)
                             ->Arg(32767)
                             ->Unit(benchmark::kMillisecond)
                             ->Repetitions(5)
                             ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace vx

int main(int argc, char** argv) { return vx::bench::runPrintingFigures(argc, argv); }
