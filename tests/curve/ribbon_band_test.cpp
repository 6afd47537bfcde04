#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "curve/accurate_steps.h"
#include "curve/ribbon_band.h"

namespace vx::testing {
namespace {

const double kPi = std::acos(-1.0);

// The gallery's closed curve of constant torsion: κ = a + b cos s, τ = 0.3,
// closing after three periods (1501 samples of 2π/500).
constexpr double kA = 0.6634832434626696;
constexpr double kB = 1.1614742047991224;
constexpr double kTorsion = 0.3;
constexpr int kClosedCount = 1501;
const double kClosedStep = 2 * kPi / 500;

CurvatureAt closedCurve(double s) { return {kA + kB * std::cos(s), kTorsion}; }

Vec3 bandDirection(const RibbonSample& sample, double width) { return (1.0 / width) * (sample.edge - sample.point); }

TEST(RibbonBand, FrenetAndCarriedBandsShareTheCurve) {
    const double width = 0.3;
    std::vector<RibbonSample> frenet(kClosedCount), carried(kClosedCount);
    FrenetBand f{frenet.data(), width};
    RotationMinimisingBand r(carried.data(), width, false);
    stepByGaussPoints(kClosedCount, kClosedStep, closedCurve, f);
    stepByGaussPoints(kClosedCount, kClosedStep, closedCurve, r);
    for (int i = 0; i < kClosedCount; ++i) {
        EXPECT_EQ(frenet[i].point, carried[i].point) << i;
        const Vec3 n = bandDirection(carried[i], width);
        // The carried normal stays a unit normal: across the face normal too.
        EXPECT_NEAR(length(n), 1.0, 1e-12) << i;
        EXPECT_NEAR(dot(n, carried[i].binormal), 0.0, 1e-12) << i;
        EXPECT_NEAR(length(carried[i].binormal), 1.0, 1e-12) << i;
    }
    // Both start along the principal normal.
    EXPECT_EQ(frenet[0].edge, carried[0].edge);
    EXPECT_EQ(frenet[0].binormal, carried[0].binormal);
}

TEST(RibbonBand, SpreadsTheHolonomySoTheClosedBandHasNoSeam) {
    // Against the Frenet frame the carried normal turns by -∫τ ds = -0.3·6π
    // over the closed curve; the Frenet frame closes, so the carried one
    // misses by that angle, 0.2π once taken into (-π, π].
    const double width = 0.3;
    const double expected = std::remainder(kTorsion * 6 * kPi, 2 * kPi);
    struct Case {
        bool closeSeam;
        double seam;  // distance of the last edge from the first
    };
    const Case cases[] = {{false, 2 * width * std::sin(std::fabs(expected) / 2)}, {true, 0.0}};
    for (const Case& c : cases) {
        std::vector<RibbonSample> samples(kClosedCount);
        RotationMinimisingBand band(samples.data(), width, c.closeSeam);
        stepByGaussPoints(kClosedCount, kClosedStep, closedCurve, band);
        EXPECT_NEAR(band.holonomy(), expected, 1e-8) << c.closeSeam;
        EXPECT_NEAR(length(samples.back().edge - samples.front().edge), c.seam, 1e-8) << c.closeSeam;
        EXPECT_LT(length(samples.back().point - samples.front().point), 1e-7);
        // The first sample keeps the principal normal either way.
        FrenetBand f{samples.data(), width};
        std::vector<RibbonSample> reference(1);
        f.samples = reference.data();
        f.record(0, {}, startingAxes());
        EXPECT_LT(length(samples.front().edge - reference[0].edge), 1e-15) << c.closeSeam;
    }
}

TEST(RibbonBand, ConstantPiecesStepExactly) {
    // A circle of κ = 1 in pieces: 126 samples of 2π/125 close on the first.
    std::vector<RibbonSample> samples(126);
    FrenetBand band{samples.data(), 0.3};
    stepByConstantPieces(126, 2 * kPi / 125, [](int) { return CurvatureAt{1.0, 0.0}; }, band);
    EXPECT_LT(length(samples.back().point - samples.front().point), 1e-13);
    EXPECT_LT(length(samples.back().edge - samples.front().edge), 1e-13);
    EXPECT_LT(length(samples[63].point - samples[0].point) - 2.0, 1e-3);
}

TEST(RibbonBand, GaussPairsCoverEveryStepButTheUnrecordedLast) {
    std::vector<double> points;
    forEachGaussPair(4, 0.5, [&](double a, double b) {
        points.push_back(a);
        points.push_back(b);
    });
    ASSERT_EQ(points.size(), 6u);
    const double offsets[] = {0.5 - std::sqrt(3.0) / 6, 0.5 + std::sqrt(3.0) / 6};
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_NEAR(points[k], 0.5 * (static_cast<double>(k / 2) + offsets[k % 2]), 1e-15) << k;
        EXPECT_GT(points[k], 0.0);  // never s = 0, where κ = a/s has no value
    }
}

}  // namespace
}  // namespace vx::testing
