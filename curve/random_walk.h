#pragma once

#include "curve/curve_definition.h"
#include "platform/types.h"

namespace vx {

// The Random family's walk, kept between builds.
struct RandomFamilyState {
    bool seedPending = true;
    uint16 randomSeed = 0;
    double kappaWalk = 1.0;
    double tauWalk = 1.0;
};

// Draws the walk of one build from the random source: the values the
// family's κ, κ, τ would take at each of numSteps steps of stepSize, in
// that order. Where a step's s (reached by repeated addition) equals
// stepSize both walks restart from 1.0 and the generator restarts, with a
// fresh seed from the clock at the first restart after the family was
// selected, else with the remembered seed. `walk` keeps its memory between
// draws; numSteps < 1 draws nothing.
void drawRandomWalk(RandomFamilyState& state, int16 numSteps, double stepSize, CurveSamples& walk);

}  // namespace vx
