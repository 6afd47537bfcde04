/*
 * Checks the search for the parameter value or sample count at which a curve closes, together with
 * the Brent minimiser, on curves whose answers are known beforehand. Circles are generated sample
 * by sample with helicalStep, closureGap scores how far a later point and frame lie from the first
 * ones, and closeByValue or closeBySamples looks for a dip of that score near a given start.
 * Further tests feed in gaps without a dip and frames whose gap can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "curve/brent_minimum.h"
#include "curve/closing_search.h"
#include "curve/magnus_step.h"

namespace vx::testing {
namespace {

const double kPi = std::acos(-1.0);

struct Curve {
    std::vector<Vec3> points;
    std::vector<FrameAxes> axes;
};

// A circle of curvature κ by the fourth-order step (exact here).
Curve circle(double kappa, double h, int count) {
    Curve c;
    FramePose pose{{}, FrameTurn{}};
    for (int i = 0; i < count; ++i) {
        const FrameAxes a = axesOf(pose.turn);
        c.points.push_back(pose.point);
        c.axes.push_back(a);
        // The pose is stored before the step, so sample i lies i * h along the curve and 126
        // samples span 125 steps.
        pose = helicalStep(pose, a, {kappa, 0.0}, h);
    }
    return c;
}

double gapOf(const Curve& c, std::size_t last, double size) {
    return closureGap(c.points.front(), c.axes.front(), c.points[last], c.axes[last], size);
}

TEST(ClosingSearch, FindsTheCurvatureThatClosesACircle) {
    // 126 samples of 2π/125: the circle of κ = a closes at a = 1 (and at
    // every whole number); from each start the nearest closing is found.
    const double h = 2 * kPi / 125;
    // The size passed is the circle's diameter: curvature a has radius 1/a.
    const auto gap = [&](double a) { return gapOf(circle(a, h, 126), 125, 2.0 / a); };
    struct Case {
        double start;
        double closing;
    };
    const Case cases[] = {{1.05, 1.0}, {0.8, 1.0}, {1.3, 1.0}, {2.2, 2.0}};
    for (const Case& c : cases) {
        const ClosingValue found = closeByValue(gap, c.start);
        ASSERT_TRUE(found.found) << c.start;
        EXPECT_NEAR(found.value, c.closing, 1e-12) << c.start;
        EXPECT_GT(found.gapBefore, 0.1) << c.start;
        EXPECT_LT(found.gapAfter, 1e-12) << c.start;
    }
}

TEST(ClosingSearch, FindsTheNumberOfStepsThatClosesACircle) {
    // κ = 1, h = 0.1: one turn is 62.83 steps, so 64 samples close best,
    // and two turns (125.66 steps) 127 samples.
    const Curve c = circle(1.0, 0.1, 200);
    std::vector<double> gaps;
    for (std::size_t i = 0; i < c.points.size(); ++i) gaps.push_back(gapOf(c, i, 2.0));
    struct Case {
        int start;
        int closing;
    };
    // From 100 the dip at 127 is 27 samples away, the one at 64 is 36. From 12 the small gaps at
    // the curve's own beginning must not count as a closing.
    const Case cases[] = {{50, 64}, {64, 64}, {100, 127}, {12, 64}};
    for (const Case& k : cases) {
        const ClosingValue found = closeBySamples(gaps, k.start);
        ASSERT_TRUE(found.found) << k.start;
        EXPECT_EQ(found.value, k.closing) << k.start;
        EXPECT_LE(found.gapAfter, found.gapBefore) << k.start;
        // A count of n samples has its gap at index n - 1, so for 64 the two neighbours are
        // gaps[62] and gaps[64].
        EXPECT_LT(found.gapAfter, gaps[static_cast<std::size_t>(k.closing - 2)]) << k.start;
        EXPECT_LT(found.gapAfter, gaps[static_cast<std::size_t>(k.closing)]) << k.start;
    }
}

TEST(ClosingSearch, ReportsNoValueWhenTheGapDoesNotDip) {
    // A parameter the curve does not use, and one whose every value is refused.
    EXPECT_FALSE(closeByValue([](double) { return 0.5; }, 1.0).found);
    EXPECT_FALSE(closeByValue([](double) { return std::nan(""); }, 1.0).found);
    EXPECT_FALSE(closeByValue([](double a) { return a; }, 1.0).found);
    const std::vector<double> rising{0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0};
    EXPECT_FALSE(closeBySamples(rising, 12).found);
}

TEST(ClosingSearch, GapCountsPointsByTheSizeAndTheFrameAsItIs) {
    const FrameAxes a{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const FrameAxes turned{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    EXPECT_DOUBLE_EQ(closureGap({0, 0, 0}, a, {0, 0, 0}, a, 3.0), 0.0);
    EXPECT_DOUBLE_EQ(closureGap({0, 0, 0}, a, {0, 3, 4}, a, 10.0), 0.5);
    // A quarter turn moves tangent and normal by √2 each: √(2 + 2) = 2.
    EXPECT_DOUBLE_EQ(closureGap({0, 0, 0}, a, {0, 0, 0}, turned, 1.0), 2.0);
}

TEST(BrentMinimum, LocatesASmoothMinimumToHalfTheDigits) {
    const MinimumFound m = brentMinimum([](double x) { return (x - 2.0) * (x - 2.0) + 1.0; }, 0.0, 5.0);
    ASSERT_TRUE(m.found);
    // Near the minimum an error of 1e-7 in x changes the value by only 1e-14, hence the two
    // tolerances.
    EXPECT_NEAR(m.at, 2.0, 1e-7);
    EXPECT_NEAR(m.value, 1.0, 1e-14);
}

}  // namespace
}  // namespace vx::testing
