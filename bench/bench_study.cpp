// The curve's numbers of the longest ribbon, every one of them: the frame
// and functions read back, the integrals, the closure, how near the band's
// edges come, and (the curve being a closed knot) Lk, Tw and Wr.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "app/app_state.h"
#include "bench/figure_reporter.h"
#include "curve/ribbon_builder.h"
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
    initializeShellGlobals();
    buildRibbon(nullptr, steps, stepSize, 0.2, trefoilKappa, trefoilTau);
    const std::vector<RibbonSample> samples(ribbonArrays.ribbon, ribbonArrays.ribbon + ribbonArrays.ribbonCount);
    releaseRibbon();
    for (auto _ : state) {
        const CurveNumbers numbers = curveNumbers(samples, frameProfile(samples, stepSize, 0.2));
        if (!numbers.linkingFound) state.SkipWithError("the trefoil's band has no linking number");
        benchmark::DoNotOptimize(numbers);
    }
    state.counters["figure"] =
        benchmark::Counter(1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const auto* registered = benchmark::RegisterBenchmark("numbers_ms", numbersMs)
                             ->Arg(32767)
                             ->Unit(benchmark::kMillisecond)
                             ->Repetitions(5)
                             ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace vx

int main(int argc, char** argv) { return vx::bench::runPrintingFigures(argc, argv); }
