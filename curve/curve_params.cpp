#include "curve/curve_params.h"

#include <cmath>

#include "app/app_state.h"
#include "curve/random_source.h"

namespace vx {

CurveParams curveParams;
RandomFamilyState randomFamilyState;

namespace {

constexpr double kWalkStep = 0.2;
constexpr double kRuffleArcLength = 37.699111836;  // twelve half-turns of its sine

struct FamilyPreset {
    CurveFn kappaFn;
    CurveFn tauFn;
    int16 numSteps;
    double width;
    double stepSize;  // 0 for the Ruffle, whose step size follows from numSteps
};

constexpr FamilyPreset kFamilies[] = {
    {pseudobaseballKappa, pseudobaseballTau, 125, 0.3, 0.1},
    {helixKappa, helixTau, 125, 0.3, 0.1},
    {vortexKappa, vortexTau, 200, 0.1, 0.02},
    {phoneCordKappa, phoneCordTau, 160, 0.2, 0.1},
    {ruffleKappa, ruffleTau, 100, 3.5, 0.0},
    {randomKappa, randomTau, 125, 0.3, 0.1},
};
constexpr int kFamilyCount = sizeof(kFamilies) / sizeof(kFamilies[0]);

// One step of a walk: up or down by 0.2 on the next random bit.
double stepWalk(double walk) { return randomBelow(2) != 0 ? walk + kWalkStep : walk - kWalkStep; }

}  // namespace

void selectFamily(int16 family) {
    appState.rebuildFlag = 1;
    curveParams.family = family;
    const auto index = static_cast<uint16>(family);
    if (index >= kFamilyCount) return;

    const FamilyPreset& preset = kFamilies[index];
    curveParams.kappaFn = preset.kappaFn;
    curveParams.tauFn = preset.tauFn;
    if (family == Random) randomFamilyState.seedPending = true;
    curveParams.numSteps = preset.numSteps;
    curveParams.width = preset.width;
    curveParams.stepSize = family == Ruffle
                               ? kRuffleArcLength / static_cast<double>(curveParams.numSteps)
                               : preset.stepSize;
}

void resetMultipliers() {
    curveParams.kappaMultiplier = 1.0;
    curveParams.tauMultiplier = 1.0;
    appState.rebuildFlag = 1;
}

double pseudobaseballKappa(double) { return curveParams.kappaMultiplier; }
double pseudobaseballTau(double s) { return std::sin(s) * curveParams.tauMultiplier; }

double helixKappa(double) { return curveParams.kappaMultiplier; }
double helixTau(double) { return curveParams.tauMultiplier; }

double vortexKappa(double s) { return s * curveParams.kappaMultiplier; }
double vortexTau(double s) { return (5.0 / (1.0 + s)) * curveParams.tauMultiplier; }

double phoneCordKappa(double s) { return std::sin(s) * 10.0 * curveParams.kappaMultiplier; }
double phoneCordTau(double) { return 3.0 * curveParams.tauMultiplier; }

double ruffleKappa(double s) { return std::cos(s) * 0.6 * curveParams.kappaMultiplier; }
double ruffleTau(double s) { return std::sin(s) * 0.6 * curveParams.tauMultiplier; }

// The builder's first evaluations of a build are at s = stepSize exactly:
// there the walks restart, and the generator restarts from the remembered
// seed (or a fresh one from the clock after the family was selected), so
// every build retraces the same walk.
double randomKappa(double s) {
    RandomFamilyState& state = randomFamilyState;
    if (s == curveParams.stepSize) {
        state.kappaWalk = 1.0;
        if (state.seedPending) {
            state.seedPending = false;
            state.randomSeed = seedRandomFromClock();
        } else {
            seedRandom(state.randomSeed);
        }
    }
    state.kappaWalk = stepWalk(state.kappaWalk);
    return curveParams.kappaMultiplier * state.kappaWalk;
}

double randomTau(double s) {
    RandomFamilyState& state = randomFamilyState;
    if (s == curveParams.stepSize) state.tauWalk = 1.0;
    state.tauWalk = stepWalk(state.tauWalk);
    return curveParams.tauMultiplier * state.tauWalk;
}

}  // namespace vx
