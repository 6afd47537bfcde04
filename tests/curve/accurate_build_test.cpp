#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/curve/curve_globals.h"

namespace vx::testing {
namespace {

using AccurateBuild = CurveGlobalsTest;

// A family's curve as a value, stepped by `integrator` along `frame`.
CurveDefinition familyCurve(CurveFormula kappa, CurveFormula tau, int16 numSteps, Integrator integrator,
                            RibbonFrame frame = RibbonFrame::Frenet) {
    CurveDefinition curve;
    curve.functions.kappaFormula = kappa;
    curve.functions.tauFormula = tau;
    curve.numSteps = numSteps;
    curve.integrator = integrator;
    curve.ribbonFrame = frame;
    return curve;
}

std::vector<RibbonSample> samplesOf(const CurveDefinition& curve, double* holonomy = nullptr) {
    Ribbon ribbon;
    EXPECT_EQ(buildRibbon(curve, ribbon), BuildOutcome::Built);
    if (holonomy != nullptr) *holonomy = ribbon.holonomy();
    return {ribbon.samples(), ribbon.samples() + ribbon.count()};
}

// The exact helix of constant κ and τ from the classic starting frame.
Vec3 exactHelix(double kappa, double tau, double s) {
    const double r3 = std::sqrt(3.0), r6 = std::sqrt(6.0), r2 = std::sqrt(2.0);
    const Vec3 t0{1 / r3, 1 / r3, 1 / r3}, n0{-1 / r6, -1 / r6, 2 / r6}, b0{1 / r2, -1 / r2, 0.0};
    const double w2 = kappa * kappa + tau * tau, w = std::sqrt(w2);
    return ((tau * tau * s / w2 + kappa * kappa * std::sin(w * s) / (w2 * w)) * t0 +
            (kappa * (1 - std::cos(w * s)) / w2) * n0) +
           (kappa * tau * (s - std::sin(w * s) / w) / w2) * b0;
}

// How far a sample's frame is from orthonormal: its band direction N and
// face normal B against unit length and a right angle (T is then N x B).
double offSquare(const RibbonSample& sample, double width) {
    const Vec3 n = (1.0 / width) * (sample.edge - sample.point);
    return std::max({std::fabs(length(n) - 1.0), std::fabs(length(sample.binormal) - 1.0),
                     std::fabs(dot(n, sample.binormal))});
}

TEST_F(AccurateBuild, TheHelixFamilyLiesOnTheExactHelix) {
    struct Case {
        double kappaMultiplier;
        double tauMultiplier;
    };
    const Case cases[] = {{1.0, 1.0}, {1.0, 0.0}, {2.25, 0.5}};
    for (const Case& c : cases) {
        CurveDefinition curve = familyCurve(helixKappa, helixTau, 125, Integrator::Accurate);
        curve.kappaMultiplier = c.kappaMultiplier;
        curve.tauMultiplier = c.tauMultiplier;
        const std::vector<RibbonSample> samples = samplesOf(curve);
        ASSERT_EQ(samples.size(), 125u);
        const double size = fitRibbon(samples.data(), 125).radius;
        double worst = 0.0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            worst = std::max(worst, length(samples[i].point - exactHelix(c.kappaMultiplier, c.tauMultiplier,
                                                                         0.1 * static_cast<double>(i))));
        }
        EXPECT_LE(worst, 1e-11 * size) << c.kappaMultiplier << " " << c.tauMultiplier;
    }
}

TEST_F(AccurateBuild, TheRandomWalkDrawsTheSameUnderBothIntegrators) {
    // The same seed, the walk drawn for a build under each integrator: the
    // same draws.
    const auto walkWith = [](Integrator integrator) {
        selectFamily(Random);
        randomFamilyState.seedPending = false;
        randomFamilyState.randomSeed = 4711;
        curveParams.frame.integrator = integrator;
        return currentCurveDefinition();
    };
    const CurveDefinition classic = walkWith(Integrator::Classic);
    const CurveSamples classicWalk = *classic.functions.samples;
    const CurveDefinition accurate = walkWith(Integrator::Accurate);
    ASSERT_NE(accurate.functions.samples, nullptr);
    EXPECT_EQ(accurate.functions.samples->kappa, classicWalk.kappa);
    EXPECT_EQ(accurate.functions.samples->secondKappa, classicWalk.secondKappa);
    EXPECT_EQ(accurate.functions.samples->tau, classicWalk.tau);
    EXPECT_EQ(accurate.integrator, Integrator::Accurate);

    // The classic step takes two different κ draws for T and N and lets them
    // part: its tangent is the step to the next point. The accurate frame
    // stays square.
    const std::vector<RibbonSample> classicSamples = samplesOf(classic);
    const std::vector<RibbonSample> accurateSamples = samplesOf(accurate);
    double classicWorst = 0.0, accurateWorst = 0.0;
    for (std::size_t i = 0; i + 1 < classicSamples.size(); ++i) {
        const Vec3 t = classicSamples[i + 1].point - classicSamples[i].point;
        const Vec3 n = classicSamples[i].edge - classicSamples[i].point;
        classicWorst = std::max(classicWorst, std::fabs(dot(t, n)) / (length(t) * length(n)));
        accurateWorst = std::max(accurateWorst, offSquare(accurateSamples[i], 0.3));
    }
    EXPECT_GT(classicWorst, 0.05);
    EXPECT_LT(accurateWorst, 1e-13);
}

TEST_F(AccurateBuild, TheFrameStaysOrthonormalOverTheLongestCurve) {
    const std::vector<RibbonSample> samples =
        samplesOf(familyCurve(phoneCordKappa, phoneCordTau, 32767, Integrator::Accurate));
    EXPECT_LT(offSquare(samples.back(), 0.3), 1e-13);
}

TEST_F(AccurateBuild, ACarriedBandKeepsTheCurveAndReportsItsClosingAngle) {
    // The classic curve with a rotation-minimising band: the same points,
    // the band turned off the principal normal.
    const std::vector<RibbonSample> frenet = samplesOf(familyCurve(helixKappa, helixTau, 125, Integrator::Classic));
    double holonomy = 0.0;
    const std::vector<RibbonSample> carried = samplesOf(
        familyCurve(helixKappa, helixTau, 125, Integrator::Classic, RibbonFrame::RotationMinimising), &holonomy);
    for (std::size_t i = 0; i < frenet.size(); ++i) EXPECT_EQ(frenet[i].point, carried[i].point) << i;
    EXPECT_EQ(frenet[0].edge, carried[0].edge);
    EXPECT_GT(length(frenet.back().edge - carried.back().edge), 0.01);
    EXPECT_NE(holonomy, 0.0);
}

TEST_F(AccurateBuild, TheGapOfACurveIsTheGapOfItsBuild) {
    // A circle of κ = 1 over 126 samples of 2π/125 closes; over 100 it does not.
    CurveDefinition curve = familyCurve(helixKappa, pseudobaseballKappa, 126, Integrator::Accurate);
    curve.tauMultiplier = 0.0;
    curve.stepSize = 2 * std::acos(-1.0) / 125;
    EXPECT_LT(closureGapOf(curve), 1e-13);
    std::vector<double> gaps;
    closureGapsOf(curve, gaps);
    ASSERT_EQ(gaps.size(), 126u);
    EXPECT_EQ(gaps.front(), 0.0);
    EXPECT_EQ(gaps.back(), closureGapOf(curve));
    EXPECT_GT(gaps[100], 0.5);
}

}  // namespace
}  // namespace vx::testing

namespace vx::testing {
namespace {

TEST_F(AccurateBuild, MarksTheRungsWhereKappaPassesThroughZero) {
    // The Phone-cord's κ = 10 sin s changes sign at s = π, 2π, ... 5π: on
    // the rung whose step takes κ across it.
    struct Case {
        Integrator integrator;
        RibbonFrame frame;
    };
    const Case cases[] = {{Integrator::Classic, RibbonFrame::Frenet},
                          {Integrator::Accurate, RibbonFrame::Frenet},
                          {Integrator::Accurate, RibbonFrame::RotationMinimising}};
    const double pi = std::acos(-1.0);
    for (const Case& c : cases) {
        CurveDefinition curve = familyCurve(phoneCordKappa, phoneCordTau, 160, c.integrator, c.frame);
        curve.markInflections = true;
        Ribbon ribbon;
        ASSERT_EQ(buildRibbon(curve, ribbon), BuildOutcome::Built);
        std::vector<int> marked;
        for (std::size_t i = 0; i < ribbon.inflections().size(); ++i) {
            if (ribbon.inflections()[i] != 0) marked.push_back(static_cast<int>(i));
        }
        ASSERT_EQ(ribbon.inflections().size(), 159u);
        ASSERT_EQ(marked.size(), 5u);
        for (int k = 0; k < 5; ++k) {
            // The rung from sample i (s = 0.1 i) to i + 1 holds the zero.
            const double zero = (k + 1) * pi;
            EXPECT_LE(0.1 * marked[k], zero + 0.1) << k;
            EXPECT_GE(0.1 * (marked[k] + 1), zero - 0.1) << k;
        }
        curve.markInflections = false;
        ASSERT_EQ(buildRibbon(curve, ribbon), BuildOutcome::Built);
        EXPECT_TRUE(ribbon.inflections().empty());
    }
}

}  // namespace
}  // namespace vx::testing
