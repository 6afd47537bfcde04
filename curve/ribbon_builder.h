#pragma once

#include <vector>

#include "curve/curve_definition.h"
#include "curve/ribbon.h"
#include "platform/types.h"

namespace vx {

enum class BuildOutcome : uint8 {
    Built,          // the ribbon holds numSteps samples
    NoSteps,        // numSteps < 1: nothing to build, the ribbon is empty
    RibbonRefused,  // no memory for the samples: the ribbon is empty
    LadderRefused,  // the allocation gate refused the rungs' site: the
                    // ribbon holds numSteps zeroed samples
};

// Steps the frame along the curve and writes one sample per step into
// `ribbon`, reusing its storage when the Number of Steps is the one it
// holds. Shows nothing and fits nothing: the caller decides what a refusal
// means and aims its viewer with fitRibbon. A built ribbon also holds the
// band's closing angle (Ribbon::holonomy) and, when asked, its inflections.
BuildOutcome buildRibbon(const CurveDefinition& curve, Ribbon& ribbon);

// How well the curve closes, stepped as a build steps it (closureGap of its
// last sample against its first, ClosureBand's size); nothing is written.
double closureGapOf(const CurveDefinition& curve);
// The same for every sample: gaps[i] as though the curve ended there.
void closureGapsOf(const CurveDefinition& curve, std::vector<double>& gaps);

}  // namespace vx
