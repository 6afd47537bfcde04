// The cost of one ribbon build per step for a typed curve, κ = a*sin(b*s)
// and τ = c, beside the families with presets (all but Random), each with
// the longest ribbon the Number of Steps allows.
#include <benchmark/benchmark.h>

#include "app/app_state.h"
#include "app/custom_curve.h"
#include "bench/figure_reporter.h"
#include "app/curve_state.h"
#include "curve/ribbon_builder.h"

namespace vx {
namespace {

constexpr int16 kSteps = 32767;

// Builds the longest ribbon once an iteration, after `beforeEach`, which
// ends the benchmark by answering false.
template <typename BeforeEach>
void buildLongest(benchmark::State& state, BeforeEach beforeEach) {
    for (auto _ : state) {
        if (!beforeEach()) return;
        // The idle cycle's build, at the longest Number of Steps.
        CurveDefinition curve = currentCurveDefinition();
        curve.numSteps = kSteps;
        if (buildRibbon(curve, shellRibbon) == BuildOutcome::Built) {
            const RibbonFit fit = fitRibbon(shellRibbon);
            theViewer.center = fit.mean;
            setViewerSize(theViewer, fit.radius);
        }
        benchmark::DoNotOptimize(shellRibbon.samples());
        benchmark::ClobberMemory();
    }
    state.counters["figure"] = benchmark::Counter(
        kSteps * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    shellRibbon.release();
}

void buildLongest(benchmark::State& state) {
    buildLongest(state, [] { return true; });
}

void startFrom(int16 family) {
    initializeShellGlobals();
    resizeViewer(theViewer, 640, 480, 96, 96);
    restoreCurveStartValues();
    selectFamily(family);
}

void buildFamily(benchmark::State& state, int16 family) {
    startFrom(family);
    buildLongest(state);
}

// Pseudobaseball's presets with the typed curve κ = a sin(bs), τ = c as the
// current family; false (the run skipped) if the texts did not compile.
bool startFromTypedCurve(benchmark::State& state) {
    startFrom(Pseudobaseball);
    CompiledFunction kappa;
    CompiledFunction tau;
    ExpressionError error;
    const ExpressionParameters parameters{2.0, 0.5, 0.3};
    kappa.setParameters(parameters);
    tau.setParameters(parameters);
    if (!kappa.compile("a*sin(b*s)", error) || !tau.compile("c", error)) {
        state.SkipWithError(error.reason.c_str());
        return false;
    }
    installCustomFunctions(std::move(kappa), std::move(tau), parameters);
    selectCustomFamily();
    return true;
}

void buildCustom(benchmark::State& state) {
    if (!startFromTypedCurve(state)) return;
    buildLongest(state);
}

// The typed curve stepped by the accurate integrator, its expressions
// evaluated at every Gauss point as build_ns_per_step_custom evaluates them
// at every step: beside that figure.
void buildCustomAccurate(benchmark::State& state) {
    if (!startFromTypedCurve(state)) return;
    curveParams.frame.integrator = Integrator::Accurate;
    buildLongest(state);
}

// What a slider's frame costs the curve: the check of every sample (which
// keeps the values), then the build, which reads them.
void checkAndBuildCustom(benchmark::State& state) {
    startFrom(Pseudobaseball);
    CustomCurveRefusal refusal;
    if (!applyCustomCurve(nullptr, {"a*sin(b*s)", "c", {2.0, 0.5, 0.3}}, refusal)) {
        state.SkipWithError("refused");
        return;
    }
    CustomFamilyState& custom = customFamilyState;
    buildLongest(state, [&] {
        if (findNonFiniteSample(custom.kappa, custom.tau, kSteps, curveParams.stepSize, refusal,
                                &spareCustomSamples())) {
            state.SkipWithError("not finite");
            return false;
        }
        adoptCheckedSamples();
        return true;
    });
}

template <typename... Args>
void add(const char* name, void (*fn)(benchmark::State&, Args...), Args... args) {
    benchmark::RegisterBenchmark(name, fn, args...)->Arg(kSteps)->Repetitions(5)->ReportAggregatesOnly(true);
}

const bool registered = [] {
    add("build_ns_per_step_custom", buildCustom);
    add("check_and_build_ns_per_step_custom", checkAndBuildCustom);
    add("build_ns_per_step_accurate_custom", buildCustomAccurate);
    add("build_ns_per_step_pseudobaseball", buildFamily, int16{Pseudobaseball});
    add("build_ns_per_step_helix", buildFamily, int16{Helix});
    add("build_ns_per_step_vortex", buildFamily, int16{Vortex});
    add("build_ns_per_step_phone_cord", buildFamily, int16{PhoneCord});
    add("build_ns_per_step_ruffle", buildFamily, int16{Ruffle});
    return true;
}();

}  // namespace
}  // namespace vx

int main(int argc, char** argv) { return vx::bench::runPrintingFigures(argc, argv); }
