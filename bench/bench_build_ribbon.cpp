// The cost of one ribbon build per step, for a short, a medium and the
// longest ribbon the Number of Steps allows.
#include <benchmark/benchmark.h>

#include "app/app_state.h"
#include "bench/figure_reporter.h"
#include "curve/curve_params.h"
#include "curve/ribbon_builder.h"

namespace vx {
namespace {

void buildNsPerStep(benchmark::State& state) {
    const auto steps = static_cast<int16>(state.range(0));
    initializeShellGlobals();
    resizeViewer(theViewer, 640, 480, 96, 96);
    curveParams = CurveParams{};
    selectFamily(Pseudobaseball);
    for (auto _ : state) {
        buildRibbon(nullptr, steps, curveParams.stepSize, curveParams.width, curveParams.kappaFn,
                    curveParams.tauFn);
        benchmark::DoNotOptimize(ribbonArrays.ribbon);
        benchmark::ClobberMemory();
    }
    // Time per iteration over steps * 1e-9: nanoseconds per step.
    state.counters["figure"] =
        benchmark::Counter(steps * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                             benchmark::Counter::kInvert);
    releaseRibbon();
}

const auto* registered = benchmark::RegisterBenchmark("build_ns_per_step", buildNsPerStep)
                             ->Arg(125)
                             ->Arg(910)
                             ->Arg(32767)
                             ->Repetitions(5)
                             ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace vx

int main(int argc, char** argv) { return vx::bench::runPrintingFigures(argc, argv); }
