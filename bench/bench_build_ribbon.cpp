// The cost of one ribbon build per step, for a short, a medium and the
// longest ribbon the Number of Steps allows, each built again with the
// Number of Steps it has (its arrays kept); and for the longest, a build
// after one of another Number of Steps, so that both arrays are new.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/app_state.h"
#include "bench/figure_reporter.h"
#include "app/curve_state.h"
#include "curve/ribbon_builder.h"

namespace vx {
namespace {

// A build of the Pseudobaseball with `steps` steps into the shell's ribbon,
// and the viewer fitted to it, as the idle cycle builds.
CurveDefinition pseudobaseballOf(int16 steps) {
    CurveDefinition curve = currentCurveDefinition();
    curve.numSteps = steps;
    return curve;
}

void buildAndFit(const CurveDefinition& curve) {
    if (buildRibbon(curve, shellRibbon) != BuildOutcome::Built) return;
    const RibbonFit fit = fitRibbon(shellRibbon);
    theViewer.center = fit.mean;
    setViewerSize(theViewer, fit.radius);
}

// The longest Pseudobaseball built and fitted again and again by one
// integrator; the figure is nanoseconds per step.
void buildNsPerStepBy(benchmark::State& state, Integrator integrator) {
    const auto steps = static_cast<int16>(state.range(0));
    initializeShellGlobals();
    resizeViewer(theViewer, 640, 480, 96, 96);
    curveParams = CurveParams{};
    selectFamily(Pseudobaseball);
    curveParams.frame.integrator = integrator;
    const CurveDefinition curve = pseudobaseballOf(steps);
    for (auto _ : state) {
        buildAndFit(curve);
        benchmark::DoNotOptimize(shellRibbon.samples());
        benchmark::ClobberMemory();
    }
    // Time per iteration over steps * 1e-9: nanoseconds per step.
    state.counters["figure"] =
        benchmark::Counter(steps * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                             benchmark::Counter::kInvert);
    shellRibbon.release();
}

void buildNsPerStep(benchmark::State& state) { buildNsPerStepBy(state, Integrator::Classic); }

// The same stepped by the accurate integrator, to be set beside
// build_ns_per_step of the same run.
void buildAccurateNsPerStep(benchmark::State& state) { buildNsPerStepBy(state, Integrator::Accurate); }

// Each timed build follows an untimed one of a few steps, which lets the
// long arrays go; the timed build then allocates both again, as a change of
// the Number of Steps does. The figure is the median build.
void buildNewNsPerStep(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto steps = static_cast<int16>(state.range(0));
    const int16 otherSteps = 125;
    initializeShellGlobals();
    resizeViewer(theViewer, 640, 480, 96, 96);
    curveParams = CurveParams{};
    selectFamily(Pseudobaseball);
    const CurveDefinition other = pseudobaseballOf(otherSteps);
    const CurveDefinition curve = pseudobaseballOf(steps);
    std::vector<double> nsPerStep;
    for (auto _ : state) {
        buildAndFit(other);
        benchmark::ClobberMemory();
        const Clock::time_point t0 = Clock::now();
        buildAndFit(curve);
        benchmark::DoNotOptimize(shellRibbon.samples());
        benchmark::ClobberMemory();
        nsPerStep.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / steps);
    }
    if (!nsPerStep.empty()) {
        const auto middle = nsPerStep.begin() + static_cast<std::ptrdiff_t>(nsPerStep.size() / 2);
        std::nth_element(nsPerStep.begin(), middle, nsPerStep.end());
        state.counters["figure"] = *middle;
    }
    shellRibbon.release();
}

const auto* registered = benchmark::RegisterBenchmark("build_ns_per_step", buildNsPerStep)
                             ->Arg(125)
                             ->Arg(910)
                             ->Arg(32767)
                             ->Repetitions(5)
                             ->ReportAggregatesOnly(true);
const auto* registeredAccurate = benchmark::RegisterBenchmark("build_ns_per_step_accurate", buildAccurateNsPerStep)
                                     ->Arg(32767)
                                     ->Repetitions(5)
                                     ->ReportAggregatesOnly(true);
const auto* registeredNew = benchmark::RegisterBenchmark("build_new_ns_per_step", buildNewNsPerStep)
                                ->Arg(32767)
                                ->Repetitions(5)
                                ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace vx

int main(int argc, char** argv) { return vx::bench::runPrintingFigures(argc, argv); }
