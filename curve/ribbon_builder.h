#pragma once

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
// means and aims its viewer with fitRibbon.
BuildOutcome buildRibbon(const CurveDefinition& curve, Ribbon& ribbon);

}  // namespace vx
