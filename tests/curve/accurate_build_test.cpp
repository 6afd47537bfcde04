#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/curve/curve_globals.h"

namespace vx::testing {
namespace {

using AccurateBuild = CurveGlobalsTest;

constexpr FrameChoices kAccurate{Integrator::Accurate, RibbonFrame::Frenet, false, false};

std::vector<RibbonSample> samplesOfBuild() {
    return {ribbonArrays.ribbon, ribbonArrays.ribbon + ribbonArrays.ribbonCount};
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
        curveParams.kappaMultiplier = c.kappaMultiplier;
        curveParams.tauMultiplier = c.tauMultiplier;
        buildRibbon(nullptr, 125, 0.1, 0.3, helixKappa, helixTau, kAccurate);
        const std::vector<RibbonSample> samples = samplesOfBuild();
        ASSERT_EQ(samples.size(), 125u);
        double worst = 0.0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            worst = std::max(worst, length(samples[i].point - exactHelix(c.kappaMultiplier, c.tauMultiplier,
                                                                         0.1 * static_cast<double>(i))));
        }
        EXPECT_LE(worst, 1e-11 * theViewer.size) << c.kappaMultiplier << " " << c.tauMultiplier;
    }
}

TEST_F(AccurateBuild, TheRandomWalkDrawsTheSameUnderBothIntegrators) {
    // The same seed, built once each way: the walks end on the same values
    // and the generator in the same place, so every draw was the same.
    struct After {
        double kappaWalk;
        double tauWalk;
        uint16 nextDraws[4];
    };
    const auto buildWith = [](const FrameChoices& choices) {
        selectFamily(Random);
        randomFamilyState.seedPending = false;
        randomFamilyState.randomSeed = 4711;
        buildRibbon(nullptr, 125, 0.1, 0.3, randomKappa, randomTau, choices);
        After after{randomFamilyState.kappaWalk, randomFamilyState.tauWalk, {}};
        for (uint16& draw : after.nextDraws) draw = randomBelow(1000);
        return after;
    };
    const After classic = buildWith(FrameChoices{});
    const std::vector<RibbonSample> classicSamples = samplesOfBuild();
    const After accurate = buildWith(kAccurate);
    const std::vector<RibbonSample> accurateSamples = samplesOfBuild();
    EXPECT_EQ(classic.kappaWalk, accurate.kappaWalk);
    EXPECT_EQ(classic.tauWalk, accurate.tauWalk);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(classic.nextDraws[k], accurate.nextDraws[k]) << k;

    // The classic step takes two different κ draws for T and N and lets them
    // part: its tangent is the step to the next point. The accurate frame
    // stays square.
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
    curveParams.numSteps = 32767;
    buildRibbon(nullptr, 32767, 0.1, 0.3, phoneCordKappa, phoneCordTau, kAccurate);
    EXPECT_LT(offSquare(ribbonArrays.ribbon[32766], 0.3), 1e-13);
}

TEST_F(AccurateBuild, ACarriedBandKeepsTheCurveAndReportsItsClosingAngle) {
    // The classic curve with a rotation-minimising band: the same points,
    // the band turned off the principal normal.
    buildRibbon(nullptr, 125, 0.1, 0.3, helixKappa, helixTau);
    const std::vector<RibbonSample> frenet = samplesOfBuild();
    double holonomy = 0.0;
    buildRibbon(nullptr, 125, 0.1, 0.3, helixKappa, helixTau,
                FrameChoices{Integrator::Classic, RibbonFrame::RotationMinimising, false, false}, &holonomy);
    const std::vector<RibbonSample> carried = samplesOfBuild();
    for (std::size_t i = 0; i < frenet.size(); ++i) EXPECT_EQ(frenet[i].point, carried[i].point) << i;
    EXPECT_EQ(frenet[0].edge, carried[0].edge);
    EXPECT_GT(length(frenet.back().edge - carried.back().edge), 0.01);
    EXPECT_NE(holonomy, 0.0);
}

}  // namespace
}  // namespace vx::testing
