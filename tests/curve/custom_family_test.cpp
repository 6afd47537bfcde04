// The Custom family: typed κ(s) and τ(s), each × its multiplier.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "app/curve_state.h"
#include "tests/curve/curve_globals.h"

namespace vx::testing {
namespace {

struct ClosedForm {
    const char* name;
    int16 family;
};

// Random is left out: it has no formula of its own, and the expressions it reports are the
// Helix's.
const ClosedForm kClosedForms[] = {
    {"Pseudobaseball", Pseudobaseball}, {"Helix", Helix}, {"Vortex", Vortex},
    {"PhoneCord", PhoneCord},           {"Ruffle", Ruffle},
};

struct Multipliers {
    double kappa;
    double tau;
};

// Among them are a factor that rounds, a negative one, a zero and two extremes. The results stay
// finite even at the extremes: the Vortex at s = -50 gives κ = -5e301.
const Multipliers kMultipliers[] = {
    {1.0, 1.0}, {1.5, 1.0 / 1.5}, {2.25 * 1.5, 1.0}, {-3.0, 0.0}, {0.1, -7.25}, {1e300, 1e-300},
};

// The family's expressions compiled and installed as the Custom family.
void installExpressionsOf(int16 family) {
    CompiledFunction kappa;
    CompiledFunction tau;
    ExpressionError error;
    // A failed ASSERT returns from this helper only. The calling test is marked as failed but goes
    // on with whatever functions were installed before.
    ASSERT_TRUE(kappa.compile(familyKappaExpression(family), error)) << error.reason;
    ASSERT_TRUE(tau.compile(familyTauExpression(family), error)) << error.reason;
    installCustomFunctions(std::move(kappa), std::move(tau), {});
}

// Stricter than ==, which takes 0.0 and -0.0 for equal; a NaN matches only a NaN of the same bits.
bool sameBits(double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); }

class ClosedFormFamilies : public CurveGlobalsTest, public ::testing::WithParamInterface<ClosedForm> {};

TEST_P(ClosedFormFamilies, TheirExpressionsGiveTheSameFunctionValuesBitForBit) {
    const int16 family = GetParam().family;
    selectFamily(family);
    // The built-in functions are kept in locals, so the comparison does not depend on what
    // curveParams holds after the installation.
    const CurveFn kappaFn = curveParams.kappaFn;
    const CurveFn tauFn = curveParams.tauFn;
    installExpressionsOf(family);
    for (const Multipliers& m : kMultipliers) {
        curveParams.kappaMultiplier = m.kappa;
        curveParams.tauMultiplier = m.tau;
        double s = -50.0;
        for (int i = 0; i < 20000; ++i) {
            // customKappa applies the multiplier itself, while the built-in function returns the
            // bare formula, so only the right-hand side multiplies here.
            ASSERT_TRUE(sameBits(customKappa(s), kappaFn(s) * m.kappa)) << "kappa at s = " << s;
            ASSERT_TRUE(sameBits(customTau(s), tauFn(s) * m.tau)) << "tau at s = " << s;
            s = s + 0.00731;
        }
    }
}

TEST_P(ClosedFormFamilies, TheirExpressionsBuildTheSameRibbonBitForBit) {
    const int16 family = GetParam().family;
    for (const Multipliers& m : kMultipliers) {
        // 0 stands for the family's own number of steps; 3000 follows the curve much further,
        // where a difference in the last bit would have room to grow.
        for (const int16 steps : {int16{0}, int16{3000}}) {
            SCOPED_TRACE(m.kappa);
            // Each round starts afresh, so neither the Custom family nor the multipliers of the
            // round before carry over.
            restoreCurveStartValues();
            selectFamily(family);
            if (steps != 0) curveParams.numSteps = steps;
            curveParams.kappaMultiplier = m.kappa;
            curveParams.tauMultiplier = m.tau;
            buildShellRibbon(nullptr);
            // A copy is needed, because the second build goes into the same shell ribbon.
            const std::vector<RibbonSample> builtIn = currentSamples();
            const Viewer builtInViewer = theViewer;

            installExpressionsOf(family);
            // Choosing Custom keeps the number of steps, width and step size in place, so the two
            // builds differ only in where κ and τ come from.
            selectCustomFamily();
            buildShellRibbon(nullptr);
            EXPECT_TRUE(sameSamples(currentSamples(), builtIn));
            EXPECT_EQ(theViewer.center, builtInViewer.center);
            EXPECT_TRUE(sameBits(theViewer.size, builtInViewer.size));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Families, ClosedFormFamilies, ::testing::ValuesIn(kClosedForms),
                         [](const auto& p) { return std::string(p.param.name); });

using CustomFamily = CurveGlobalsTest;

TEST_F(CustomFamily, ChoosingItKeepsThePresetsAndTheMultipliers) {
    selectFamily(Vortex);
    curveParams.numSteps = 333;
    curveParams.kappaMultiplier = 2.25;
    const CurveParams before = curveParams;
    appState.rebuildFlag = 0;
    selectCustomFamily();
    EXPECT_EQ(curveParams.family, Custom);
    EXPECT_EQ(curveParams.kappaFn, customKappa);
    EXPECT_EQ(curveParams.tauFn, customTau);
    EXPECT_EQ(curveParams.numSteps, before.numSteps);
    EXPECT_EQ(curveParams.width, before.width);
    EXPECT_EQ(curveParams.stepSize, before.stepSize);
    EXPECT_EQ(curveParams.kappaMultiplier, before.kappaMultiplier);
    EXPECT_EQ(curveParams.tauMultiplier, before.tauMultiplier);
    EXPECT_EQ(appState.rebuildFlag, 1);
}

// customKappa may remember its last result, so asking again for the same s after a change is what
// would bring out a stale value.
TEST_F(CustomFamily, TheRememberedKappaIsForgottenWhenTheParametersOrFunctionsChange) {
    CompiledFunction kappa;
    CompiledFunction tau;
    ExpressionError error;
    ASSERT_TRUE(kappa.compile("a*s", error));
    ASSERT_TRUE(tau.compile("c", error));
    installCustomFunctions(std::move(kappa), std::move(tau), {});
    EXPECT_EQ(customKappa(2.0), 2.0);
    // With a = 1 the value at 2 was 2; with a = 5 it must be 10, though s has not changed.
    setCustomParameters({5.0, 1.0, 1.0});
    EXPECT_EQ(customKappa(2.0), 10.0);
    EXPECT_EQ(customKappa(2.0), 10.0);

    CompiledFunction other;
    ASSERT_TRUE(other.compile("-s", error));
    CompiledFunction sameTau;
    ASSERT_TRUE(sameTau.compile("c", error));
    // The argument is 2 once more, and only the expression differs: a remembered 10 would be
    // wrong, -2 is right.
    installCustomFunctions(std::move(other), std::move(sameTau), {});
    EXPECT_EQ(customKappa(2.0), -2.0);
    // -0 and +0 are different arguments.
    ASSERT_TRUE(other.compile("1/s", error));
    // The moved-from object was given a new text before it is moved again. τ may stay empty, as
    // only κ is evaluated below.
    installCustomFunctions(std::move(other), CompiledFunction{}, {});
    EXPECT_EQ(customKappa(0.0), std::numeric_limits<double>::infinity());
    // 0.0 == -0.0 holds, so a memory that compared arguments with == would return +∞ here again;
    // 1/-0.0 is -∞.
    EXPECT_EQ(customKappa(-0.0), -std::numeric_limits<double>::infinity());
}

TEST_F(CustomFamily, ExpressionsOfTheFamiliesAreWrittenWithoutTheirMultipliers) {
    EXPECT_EQ(familyKappaExpression(Vortex), "s");
    EXPECT_EQ(familyTauExpression(Vortex), "5/(1+s)");
    // The Random family has no formula: the Helix's stands in.
    EXPECT_EQ(familyKappaExpression(Random), "1");
    EXPECT_EQ(familyTauExpression(Random), "1");
    CompiledFunction kappa;
    CompiledFunction tau;
    ExpressionError error;
    ASSERT_TRUE(kappa.compile("s^2", error));
    ASSERT_TRUE(tau.compile("b", error));
    installCustomFunctions(std::move(kappa), std::move(tau), {});
    selectCustomFamily();
    // With Custom selected the current expressions are the typed texts themselves, no longer those
    // of a built-in family.
    EXPECT_EQ(currentKappaExpression(), "s^2");
    EXPECT_EQ(currentTauExpression(), "b");
}

}  // namespace
}  // namespace vx::testing
