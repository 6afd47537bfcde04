/*
 * Checks what selecting a curve family does to the shared globals, and which values the families'
 * formulas give. A selection copies the family's functions and preset into curveParams, leaves the
 * multipliers alone and raises appState.rebuildFlag; choosing Random also asks for a new seed. The
 * fixture restores the start values around each test, so the tests may write the globals freely.
 * Within a test a flag is cleared by hand before the call that should raise it, or an earlier
 * selection would hide a failure.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/curve/curve_globals.h"

namespace vx::testing {
namespace {

using CurveFamilies = CurveGlobalsTest;

struct Preset {
    int16 family;
    CurveFn kappaFn;
    CurveFn tauFn;
    int16 numSteps;
    double width;
    double stepSize;
};

// The rows stand in the order of the family numbers, because the table is also indexed by family,
// as in kPresets[Ruffle]; a new row must keep that order.
const Preset kPresets[] = {
    {Pseudobaseball, pseudobaseballKappa, pseudobaseballTau, 125, 0.3, 0.1},
    {Helix, helixKappa, helixTau, 125, 0.3, 0.1},
    {Vortex, vortexKappa, vortexTau, 200, 0.1, 0.02},
    {PhoneCord, phoneCordKappa, phoneCordTau, 160, 0.2, 0.1},
    {Ruffle, ruffleKappa, ruffleTau, 100, 3.5, 37.699111836 / 100.0},
    {Random, randomKappa, randomTau, 125, 0.3, 0.1},
};

TEST_F(CurveFamilies, StartValues) {
    EXPECT_EQ(curveParams.family, 0);
    // Family 0 is set at the start, yet no functions are installed until a family is selected, so
    // a valid family number does not mean the pointers can be called.
    EXPECT_EQ(curveParams.kappaFn, nullptr);
    EXPECT_EQ(curveParams.tauFn, nullptr);
    EXPECT_EQ(curveParams.numSteps, 125);
    EXPECT_EQ(curveParams.stepSize, 0.1);
    EXPECT_EQ(curveParams.width, 0.3);
    EXPECT_EQ(curveParams.kappaMultiplier, 1.0);
    EXPECT_EQ(curveParams.tauMultiplier, 1.0);
    EXPECT_TRUE(randomFamilyState.seedPending);
    EXPECT_EQ(randomFamilyState.randomSeed, 0);
    EXPECT_EQ(randomFamilyState.kappaWalk, 1.0);
    EXPECT_EQ(randomFamilyState.tauWalk, 1.0);
}

TEST_F(CurveFamilies, SelectingInstallsFunctionsAndPresetAndKeepsTheMultipliers) {
    for (const Preset& p : kPresets) {
        SCOPED_TRACE(p.family);
        // No preset holds 33 or 9.0, so a field the selection fails to write shows up. The
        // multipliers likewise differ from their start value of 1, so a reset of them would show.
        curveParams.numSteps = 33;
        curveParams.width = 9.0;
        curveParams.stepSize = 9.0;
        curveParams.kappaMultiplier = 2.25;
        curveParams.tauMultiplier = 0.5;
        appState.rebuildFlag = 0;

        selectFamily(p.family);
        EXPECT_EQ(appState.rebuildFlag, 1);
        EXPECT_EQ(curveParams.family, p.family);
        EXPECT_EQ(curveParams.kappaFn, p.kappaFn);
        EXPECT_EQ(curveParams.tauFn, p.tauFn);
        EXPECT_EQ(curveParams.numSteps, p.numSteps);
        EXPECT_EQ(curveParams.width, p.width);
        EXPECT_EQ(curveParams.stepSize, p.stepSize);
        EXPECT_EQ(curveParams.kappaMultiplier, 2.25);
        EXPECT_EQ(curveParams.tauMultiplier, 0.5);
    }
    // The quotient may differ from the decimal in its last bit; near 0.377 one such bit is about
    // 5.6e-17, within the tolerance.
    EXPECT_NEAR(kPresets[Ruffle].stepSize, 0.37699111836, 1e-16);
}

TEST_F(CurveFamilies, OnlySelectingRandomAsksForAFreshSeed) {
    randomFamilyState.seedPending = false;
    for (int16 f = 0; f < 5; ++f) selectFamily(f);
    EXPECT_FALSE(randomFamilyState.seedPending);
    selectFamily(Random);
    EXPECT_TRUE(randomFamilyState.seedPending);
    randomFamilyState.seedPending = false;
    selectFamily(Random);  // again, while already selected
    EXPECT_TRUE(randomFamilyState.seedPending);
}

TEST_F(CurveFamilies, AnIndexOutsideTheTableChangesOnlyTheFamilyAndTheFlag) {
    selectFamily(Vortex);
    // One past the last row, one below the first, and the largest int16. The family number is
    // stored even so, and code that uses it as an index must check its range first.
    for (int16 bad : {int16{6}, int16{-1}, int16{32767}}) {
        SCOPED_TRACE(bad);
        appState.rebuildFlag = 0;
        selectFamily(bad);
        EXPECT_EQ(appState.rebuildFlag, 1);
        EXPECT_EQ(curveParams.family, bad);
        EXPECT_EQ(curveParams.kappaFn, vortexKappa);
        EXPECT_EQ(curveParams.tauFn, vortexTau);
        EXPECT_EQ(curveParams.numSteps, 200);
        EXPECT_EQ(curveParams.width, 0.1);
        EXPECT_EQ(curveParams.stepSize, 0.02);
    }
}

TEST_F(CurveFamilies, ResetMultipliersTouchesNothingElse) {
    selectFamily(PhoneCord);
    curveParams.kappaMultiplier = 2.25;
    curveParams.tauMultiplier = 1.0 / 1.5;
    // The preset has 160 steps, so 240 would be lost if the reset applied the preset again.
    curveParams.numSteps = 240;
    randomFamilyState.kappaWalk = 3.0;
    appState.rebuildFlag = 0;
    resetMultipliers();
    EXPECT_EQ(curveParams.kappaMultiplier, 1.0);
    EXPECT_EQ(curveParams.tauMultiplier, 1.0);
    EXPECT_EQ(appState.rebuildFlag, 1);
    EXPECT_EQ(curveParams.family, PhoneCord);
    EXPECT_EQ(curveParams.kappaFn, phoneCordKappa);
    EXPECT_EQ(curveParams.numSteps, 240);
    EXPECT_EQ(curveParams.width, 0.2);
    EXPECT_EQ(curveParams.stepSize, 0.1);
    EXPECT_EQ(randomFamilyState.kappaWalk, 3.0);
}

// The build takes each formula's value times its multiplier, the product
// each family's function formed.
TEST_F(CurveFamilies, FormulasTimesTheirMultipliersGiveTheFamiliesValues) {
    const double s = 0.7;
    struct Case {
        const char* name;
        CurveFn fn;
        double multiplier;
        double expected;
    };
    auto check = [&](double km, double tm) {
        // Equality is exact, so each expected product is grouped as the build forms it, the
        // formula's value first and the multiplier last. Random has no row, as it has no fixed
        // formula to compare with.
        const Case cases[] = {
            {"pseudobaseballKappa", pseudobaseballKappa, km, km},
            {"pseudobaseballTau", pseudobaseballTau, tm, std::sin(s) * tm},
            {"helixKappa", helixKappa, km, km},
            {"helixTau", helixTau, tm, tm},
            {"vortexKappa", vortexKappa, km, s * km},
            {"vortexTau", vortexTau, tm, (5.0 / (1.0 + s)) * tm},
            {"phoneCordKappa", phoneCordKappa, km, std::sin(s) * 10.0 * km},
            {"phoneCordTau", phoneCordTau, tm, 3.0 * tm},
            {"ruffleKappa", ruffleKappa, km, std::cos(s) * 0.6 * km},
            {"ruffleTau", ruffleTau, tm, std::sin(s) * 0.6 * tm},
        };
        for (const Case& c : cases) EXPECT_EQ(c.fn(s) * c.multiplier, c.expected) << c.name << " km " << km;
    };
    check(1.0, 1.0);
    check(2.25, -1.5);
    check(0.0, 3.0);  // a Kappa Multiplier of 0 straightens every family
}

}  // namespace
}  // namespace vx::testing
