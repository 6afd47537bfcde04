/*
 * Gives curve tests a fixture that puts the shared global state back before and after a test, and
 * helpers that copy the current ribbon out of the global arrays and compare two such copies
 * exactly. Tests copy because a later build can rewrite those arrays in place.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/app_state.h"
#include "curve/curve_params.h"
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

inline std::vector<RibbonSample> currentSamples() {
    if (ribbonArrays.ribbon == nullptr) return {};
    return {ribbonArrays.ribbon, ribbonArrays.ribbon + ribbonArrays.ribbonCount};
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
