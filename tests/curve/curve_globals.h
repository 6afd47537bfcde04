#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "app/shell_build.h"
#include "curve/random_source.h"
#include "curve/ribbon_builder.h"
#include "platform/allocation_gate.h"

namespace vx::testing {

// Every test of the curve model starts from the program's start values and
// leaves no arrays, clock or allocation gate behind.
class CurveGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }

    static void resetAll() {
        initializeShellGlobals();
        restoreCurveStartValues();
        setCalendarClock(nullptr);
        setAllocationGate(nullptr);
    }
};

// A build of these formulas (times the current multipliers) into the
// shell's ribbon, the viewer fitted to it as the idle cycle fits it.
inline BuildOutcome buildAndFit(int16 numSteps, double stepSize, double width, CurveFn kappaFn, CurveFn tauFn) {
    CurveDefinition curve;
    curve.functions.kappaFormula = kappaFn;
    curve.functions.tauFormula = tauFn;
    curve.kappaMultiplier = curveParams.kappaMultiplier;
    curve.tauMultiplier = curveParams.tauMultiplier;
    curve.numSteps = numSteps;
    curve.stepSize = stepSize;
    curve.width = width;
    const BuildOutcome outcome = buildRibbon(curve, shellRibbon);
    if (outcome == BuildOutcome::Built) {
        const RibbonFit fit = fitRibbon(shellRibbon);
        theViewer.center = fit.mean;
        setViewerSize(theViewer, fit.radius);
    }
    return outcome;
}

inline std::vector<RibbonSample> currentSamples() {
    if (shellRibbon.samples() == nullptr) return {};
    return {shellRibbon.samples(), shellRibbon.samples() + shellRibbon.count()};
}

inline bool sameSamples(const std::vector<RibbonSample>& a, const std::vector<RibbonSample>& b) {
    // The four-iterator form compares lengths too, so a ribbon does not match a longer one that
    // merely starts the same way.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const RibbonSample& p, const RibbonSample& q) {
                          return p.point == q.point && p.edge == q.edge && p.binormal == q.binormal;
                      });
}

}  // namespace vx::testing
