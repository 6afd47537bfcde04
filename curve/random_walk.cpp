#include "curve/random_walk.h"

#include <cstddef>

#include "curve/random_source.h"

namespace vx {

namespace {

constexpr double kWalkStep = 0.2;

// One step of a walk: up or down by 0.2 on the next random bit.
double stepWalk(double walk) { return randomBelow(2) != 0 ? walk + kWalkStep : walk - kWalkStep; }

// Both κ calls of a step: at s == stepSize the walk restarts, and so does
// the generator, from a fresh seed when one is pending.
double nextKappa(RandomFamilyState& state, double s, double stepSize) {
    if (s == stepSize) {
        state.kappaWalk = 1.0;
        if (state.seedPending) {
            state.seedPending = false;
            state.randomSeed = seedRandomFromClock();
        } else {
            seedRandom(state.randomSeed);
        }
    }
    state.kappaWalk = stepWalk(state.kappaWalk);
    return state.kappaWalk;
}

double nextTau(RandomFamilyState& state, double s, double stepSize) {
    if (s == stepSize) state.tauWalk = 1.0;
    state.tauWalk = stepWalk(state.tauWalk);
    return state.tauWalk;
}

}  // namespace

void drawRandomWalk(RandomFamilyState& state, int16 numSteps, double stepSize, CurveSamples& walk) {
    const std::size_t count = numSteps > 0 ? static_cast<std::size_t>(numSteps) : 0;
    walk.s.resize(count);
    walk.kappa.resize(count);
    walk.secondKappa.resize(count);
    walk.tau.resize(count);
    const double h = stepSize;
    double s = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        s = s + h;
        walk.s[i] = s;
        walk.kappa[i] = nextKappa(state, s, stepSize);
        walk.secondKappa[i] = nextKappa(state, s, stepSize);
        walk.tau[i] = nextTau(state, s, stepSize);
    }
}

}  // namespace vx
