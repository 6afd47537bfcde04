#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "study/curve_numbers.h"
#include "study/linking_number.h"
#include "tests/study/study_ribbons.h"

namespace vx::testing {
namespace {

constexpr double pi = std::numbers::pi;

// Curves whose numbers are known in closed form, built by the program.
struct ClosedForm {
    const char* name;
    NaturalEquations curve;
    int steps;
    double stepSize;
    double width;
    double length;
    double totalCurvature;
    double totalTorsion;
    double tolerance;  // of the two integrals
    bool closed;
};

class CurveNumbersOf : public ::testing::TestWithParam<ClosedForm> {};

TEST_P(CurveNumbersOf, MatchTheClosedForms) {
    const ClosedForm& c = GetParam();
    const CurveNumbers numbers = builtRibbon(c.curve, c.steps, c.stepSize, c.width).numbers();
    EXPECT_EQ(numbers.samples, c.steps);
    EXPECT_NEAR(numbers.length, c.length, 1e-12);
    EXPECT_NEAR(numbers.totalCurvature, c.totalCurvature, c.tolerance);
    EXPECT_NEAR(numbers.totalTorsion, c.totalTorsion, c.tolerance);
    EXPECT_EQ(numbers.closed, c.closed);
    EXPECT_EQ(numbers.linkingFound, c.closed);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, CurveNumbersOf,
    ::testing::Values(
        // One turn of the unit circle: L = ∫|κ| = 2π; it closes (to the
        // Euler step's error) and its flat band has Lk = Tw = 0.
        ClosedForm{"Circle", {1.0, 0.0, 0.0, 0.0}, 1001, 2 * pi / 1000, 0.3, 2 * pi, 2 * pi, 0.0, 1e-9, true},
        // The helix: ∫τ = τL, ∫κ = κL.
        ClosedForm{"Helix", {0.4, 0.0, 0.3, 0.0}, 377, 0.1, 0.4, 37.6, 0.4 * 37.6, 0.3 * 37.6, 1e-9, false},
        // κ = s: ∫|κ| = L²/2 to the sum's error, h L / 2.
        ClosedForm{"Clothoid", {0.0, 0.0, 0.0, 1.0}, 251, 0.02, 0.1, 5.0, 12.5, 0.0, 0.06, false},
        // A curvature that changes sign: ∫|κ| over 1.5 periods of |sin| = 4·… of cos.
        ClosedForm{"SwingingCurvature", {0.0, 2.0, 0.0, 0.0}, 3001, pi / 1000, 0.1, 3 * pi, 12.0, 0.0, 0.01,
                   false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CurveNumbers, CircleClosesWithItsFrame) {
    const CurveNumbers numbers = builtRibbon({1.0, 0.0, 0.0, 0.0}, 1001, 2 * pi / 1000, 0.3).numbers();
    EXPECT_LT(numbers.closureGap, 1e-4);
    EXPECT_LT(numbers.frameMismatch, 1e-3);
    EXPECT_NEAR(numbers.size, 2 * std::sqrt(2.0), 1e-3);
    EXPECT_EQ(numbers.linking, 0);
    EXPECT_NEAR(numbers.twist, 0.0, 1e-9);
    EXPECT_NEAR(numbers.writhe, 0.0, 1e-9);
    EXPECT_FALSE(numbers.edgesCloserThanWidth);
}

TEST(CurveNumbers, OpenCurveHasNoBandNumbers) {
    const CurveNumbers numbers = builtRibbon({0.4, 0.0, 0.3, 0.0}, 377, 0.1, 0.4).numbers();
    EXPECT_GT(numbers.closureGap, 0.01);
    EXPECT_FALSE(numbers.closed);
    EXPECT_EQ(numbers.linking, 0);
    EXPECT_EQ(numbers.twist, 0.0);
    EXPECT_EQ(numbers.writhe, 0.0);
}

// A band round a circle whose rung makes m turns: Lk = Tw = m, Wr = 0, for
// either sense of turning.
TEST(CurveNumbers, TwistedAnnulusLinksAsItTwists) {
    for (int turns : {0, 1, 3, -2}) {
        SCOPED_TRACE(turns);
        const CurveNumbers numbers = twistedAnnulus(turns, 2000, 0.1).numbers();
        ASSERT_TRUE(numbers.closed);
        ASSERT_TRUE(numbers.linkingFound);
        EXPECT_EQ(numbers.linking, turns);
        EXPECT_NEAR(numbers.twist, turns, 1e-6);
        EXPECT_NEAR(numbers.writhe, 0.0, 1e-6);
    }
}

// The gallery's closed curves: Wr = Lk - Tw agrees with the Gauss double
// sum; the torus knot's band of width 0.2 passes through itself, so its
// edges link 12 times where a narrow band's link 15 times.
struct GalleryKnot {
    const char* name;
    NaturalEquations curve;
    int steps;
    double stepSize;
    double width;
    int linking;
    double writhe;
    bool closerThanWidth;
};

class GalleryKnots : public ::testing::TestWithParam<GalleryKnot> {};

TEST_P(GalleryKnots, WritheIsLinkingLessTwist) {
    const GalleryKnot& k = GetParam();
    const Band ribbon = builtRibbon(k.curve, k.steps, k.stepSize, k.width);
    const CurveNumbers numbers = ribbon.numbers();
    ASSERT_TRUE(numbers.closed);
    ASSERT_TRUE(numbers.linkingFound);
    EXPECT_EQ(numbers.linking, k.linking);
    EXPECT_EQ(numbers.edgesCloserThanWidth, k.closerThanWidth) << numbers.edgeClearance;
    // Tw is ∫τ ds / 2π for a band along N.
    EXPECT_NEAR(numbers.twist, numbers.totalTorsion / (2 * pi), 0.01);
    const double gauss = gaussWrithe(ribbon.samples);
    EXPECT_NEAR(gauss, k.writhe, 0.01);
    if (!k.closerThanWidth) {
        EXPECT_NEAR(numbers.writhe, gauss, 0.02);
    }
}

constexpr NaturalEquations constantTorsion{0.6634832434626696, 1.1614742047991224, 0.3, 0.0};
constexpr NaturalEquations torusKnot{1.1812207289582826, 2.713364578874632, 1.0, 0.0};
constexpr NaturalEquations trefoil{0.7931452159159617, 2.8649159283564107, 1.0, 0.0};

INSTANTIATE_TEST_SUITE_P(
    Curves, GalleryKnots,
    ::testing::Values(GalleryKnot{"ConstantTorsion", constantTorsion, 1500, 0.012566370614359173, 0.3, 3, 2.10, false},
                      GalleryKnot{"TorusKnot", torusKnot, 3000, 0.006283185307179587, 0.2, 12, 12.00, true},
                      GalleryKnot{"TorusKnotNarrow", torusKnot, 3000, 0.006283185307179587, 0.01, 15, 12.00, false},
                      GalleryKnot{"Trefoil", trefoil, 3001, 0.006283185307179587, 0.2, 9, 6.00, false}),
    [](const auto& test) { return std::string(test.param.name); });

// A band folded over itself: curvature radius below the width.
TEST(CurveNumbers, TightCircleIsCloserThanItsWidth) {
    const CurveNumbers numbers = builtRibbon({5.0, 0.0, 0.0, 0.0}, 1001, 2 * pi / 5000, 0.3).numbers();
    EXPECT_TRUE(numbers.edgesCloserThanWidth);
    EXPECT_NEAR(numbers.edgeClearance, (2 * 0.2 - 0.3) / 0.3, 0.01);
}

// A band one step short of closing (the gallery's circle) has its two ends
// next to each other, which is no passing through itself; a band wound
// twice round is.
TEST(CurveNumbers, EndsThatMeetAreNoCrossing) {
    const CurveNumbers shortOfClosing = builtRibbon({1.0, 0.0, 0.0, 0.0}, 125, 2 * pi / 125, 0.3).numbers();
    EXPECT_FALSE(shortOfClosing.closed);
    EXPECT_FALSE(shortOfClosing.edgesCloserThanWidth);
    const CurveNumbers twice = builtRibbon({1.0, 0.0, 0.0, 0.0}, 2001, 2 * pi / 1000, 0.3).numbers();
    EXPECT_TRUE(twice.edgesCloserThanWidth);
    EXPECT_LT(twice.edgeClearance, 0.1);
}

// Two round rings: linked once, either way round, and not linked.
TEST(LinkingNumber, RingsLinkOnceOrNotAtAll) {
    auto ring = [](Vec3 centre, Vec3 u, Vec3 v, bool reversed) {
        std::vector<Vec3> points;
        for (int i = 0; i < 500; ++i) {
            const double t = (reversed ? -1.0 : 1.0) * 2 * pi * i / 500;
            points.push_back(centre + (std::cos(t) * u + std::sin(t) * v));
        }
        return points;
    };
    const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const auto flat = ring({0, 0, 0}, x, y, false);
    // The sense of Gauss's integral, (r1 - r2) . (dr1 x dr2) / |r1 - r2|^3.
    EXPECT_EQ(linkingNumber(flat, ring({1, 0, 0}, x, z, false)), std::optional<int>(-1));
    EXPECT_EQ(linkingNumber(flat, ring({1, 0, 0}, x, z, true)), std::optional<int>(1));
    EXPECT_EQ(linkingNumber(ring({1, 0, 0}, x, z, false), flat), std::optional<int>(-1));
    EXPECT_EQ(linkingNumber(flat, ring({3, 0, 0}, x, z, false)), std::optional<int>(0));
}

}  // namespace
}  // namespace vx::testing
