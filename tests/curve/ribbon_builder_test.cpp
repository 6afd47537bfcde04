/*
 * Builds ribbons from a step count, a step size, a width and two functions of s, then checks the
 * samples and the viewer's fit to them. Results come back through the globals shellRibbon and
 * theViewer, so a test that compares two builds copies what it needs from the first before
 * starting the second. Worked figures are compared within a tolerance, repeated builds to the bit.
 * The last test builds from a CurveDefinition instead, once on its own thread and once on another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>


#include "tests/curve/curve_globals.h"
#include "tests/support/helix_first_step.h"
#include "viewer/viewer_motion.h"

namespace vx::testing {
namespace {

using RibbonBuilder = CurveGlobalsTest;

// None of the three checks ends the test, so a failure shows every axis that is off. The default
// tolerance suits the worked figures; a caller with a closed formula passes its own, such as
// 1e-12.
void expectVecNear(const Vec3& actual, const Vec3& expected, double tolerance = test::workedTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Vec3 vecOf(const double (&v)[3]) { return {v[0], v[1], v[2]}; }

// As both κ and τ this gives a helix. With zero for κ the curve is a straight line, whatever τ is.
double one(double) { return 1.0; }
double zero(double) { return 0.0; }

void buildHelix(int16 numSteps) {
    buildAndFit(numSteps, test::workedStepSize, test::workedWidth, one, one);
}

// A single sample is its own mean and its box has no extent, so centre, size and distance are
// exact zeroes and need no tolerance.
TEST_F(RibbonBuilder, OneStep) {
    buildHelix(1);
    ASSERT_EQ(shellRibbon.count(), 1);
    ASSERT_NE(shellRibbon.samples(), nullptr);
    const RibbonSample& s = shellRibbon.samples()[0];
    const test::WorkedSample& expected = test::helixFirstStep().first;
    EXPECT_EQ(s.point, (Vec3{0.0, 0.0, 0.0}));
    expectVecNear(s.edge, vecOf(expected.edge));
    expectVecNear(s.binormal, vecOf(expected.binormal));
    EXPECT_EQ(theViewer.center, (Vec3{0.0, 0.0, 0.0}));
    EXPECT_EQ(theViewer.size, 0.0);
    EXPECT_EQ(theViewer.distance, 0.0);
}

TEST_F(RibbonBuilder, HelixSamplesMeanAndRadius) {
    buildHelix(2);
    ASSERT_EQ(shellRibbon.count(), 2);
    const RibbonSample* r = shellRibbon.samples();
    const test::HelixFirstStep expected = test::helixFirstStep();
    expectVecNear(r[0].edge, vecOf(expected.first.edge));
    expectVecNear(r[1].point, vecOf(expected.second.point));
    expectVecNear(r[1].edge, vecOf(expected.second.edge));
    expectVecNear(r[1].binormal, vecOf(expected.second.binormal));

    // The mean of the two points is half the second; the box is the cube
    // between them, whose corners lie half a step (0.05) from the mean.
    const Vec3 second = vecOf(expected.second.point);
    expectVecNear(theViewer.center, {second.x / 2, second.y / 2, second.z / 2});
    EXPECT_NEAR(theViewer.size, test::workedStepSize / 2, test::workedTolerance);
    // This can be exact although the size is only near its worked value, because the distance is
    // compared with the size actually stored.
    EXPECT_EQ(theViewer.distance, 1.5 * theViewer.size);
}

// The defaulted comparison matches s exactly, so two logs are equal only if they hold the same
// doubles in the same order.
struct Call {
    char fn;
    double s;
    friend bool operator==(const Call&, const Call&) = default;
};
// The counting functions only append to this log, and it outlives a single test, so a test clears
// it before the build it watches.
std::vector<Call> calls;
double countingKappa(double s) {
    calls.push_back({'k', s});
    return 0.5;
}
double countingTau(double s) {
    calls.push_back({'t', s});
    return 0.25;
}

// A formula is a function of s alone, so each step asks it once for κ
// (which both of the step's uses take) and once for τ.
TEST_F(RibbonBuilder, EachStepEvaluatesKappaAndTauAtTheSameArcLength) {
    calls.clear();
    buildAndFit(7, 0.1, 0.3, countingKappa, countingTau);
    std::vector<Call> expected;
    double s = 0.0;
    for (int i = 0; i < 7; ++i) {
        s = s + 0.1;  // repeated addition: 0.1 * 3 is not 0.1 + 0.1 + 0.1
        // Seven steps give fourteen entries, κ before τ in each step, with s running from 0.1 to
        // about 0.7.
        expected.insert(expected.end(), {{'k', s}, {'t', s}});
    }
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(calls.front().s, 0.1);  // never at s = 0
}

TEST_F(RibbonBuilder, FitsTheViewerToTheRibbonAndKeepsItsTurn) {
    // At 640 by 480 the view is wider than it is high: the radius becomes the half height, and the
    // half width is 4/3 of it.
    resizeViewer(theViewer, 640, 480, 96, 96);
    rotateViewer(theViewer, 0.3, 0.2, 0.1);
    const Mat3 turned = theViewer.orientation;
    const double lens = theViewer.lensAngle;
    buildAndFit(125, 0.1, 0.3, pseudobaseballKappa, pseudobaseballTau);

    Vec3 sum;
    // The centre is compared exactly, so the points are added in sample order and the sum is
    // divided by 125; another order, or multiplying by 1/125, could round differently.
    for (int i = 0; i < 125; ++i) sum = sum + shellRibbon.samples()[i].point;
    EXPECT_EQ(theViewer.center, (Vec3{sum.x / 125.0, sum.y / 125.0, sum.z / 125.0}));
    const double r = theViewer.size;
    EXPECT_GT(r, 0.5);
    EXPECT_EQ(theViewer.halfHeight, r);
    EXPECT_EQ(theViewer.halfWidth, (640.0 / 480.0) * r);
    EXPECT_EQ(theViewer.distance, 1.5 * r);
    EXPECT_EQ(theViewer.eye, theViewer.center + theViewer.distance * turned.row[2]);
    EXPECT_EQ(theViewer.focalLength, theViewer.halfWidth / std::tan(lens / 2.0));
    EXPECT_EQ(theViewer.orientation, turned);
}

// Straight for ten steps, then curled tightly: most points crowd at the far end.
double crowdingKappa(double s) { return s < 1.05 ? 0.0 : 50.0; }

// Ten steps run straight and the other ninety curl with radius 1/50, so the mean lies close to the
// far end. The farthest corner of the box is then well over half a diagonal away, while from the
// box centre it would be exactly half; 0.75 separates the two. The mean lies inside the box, so no
// corner can be farther than the whole diagonal.
TEST_F(RibbonBuilder, RadiusIsMeasuredFromTheMeanNotTheBoxCentre) {
    buildAndFit(100, 0.1, 0.3, crowdingKappa, zero);
    // Both corners start at the origin, which doesn't widen the box because the curve's first
    // point is the origin.
    Vec3 lo, hi;
    for (int i = 0; i < 100; ++i) {
        const Vec3& p = shellRibbon.samples()[i].point;
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    }
    const double diagonal = length(hi - lo);
    EXPECT_GT(theViewer.size, 0.75 * diagonal);
    EXPECT_LE(theViewer.size, diagonal);
}

TEST_F(RibbonBuilder, WithoutCurvatureTheRibbonIsStraight) {
    buildAndFit(50, 0.1, 0.3, zero, one);
    const RibbonSample* r = shellRibbon.samples();
    // The curve sets out along (1, 1, 1), so a step of 0.1 advances each axis by 0.1/√3, about
    // 0.0577; sample 10 is near 0.577 on all three.
    const double step = 0.1 / std::sqrt(3.0);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        expectVecNear(r[i].point, {i * step, i * step, i * step}, 1e-12);
        // Torsion alone turns the normal (and so the ribbon) about the tangent.
        EXPECT_NEAR(dot(r[i].edge - r[i].point, {1.0, 1.0, 1.0}), 0.0, 1e-12);
        EXPECT_NEAR(length(r[i].edge - r[i].point), 0.3, 1e-12);
    }
}

TEST_F(RibbonBuilder, RebuildingReplacesTheRibbonAndRepeatsExactly) {
    buildAndFit(125, 0.1, 0.3, pseudobaseballKappa, pseudobaseballTau);
    const std::vector<RibbonSample> first = currentSamples();
    const Vec3 center = theViewer.center;
    const double size = theViewer.size;

    // A different curve with another count and width comes in between, so anything left over from
    // it would show in the third build.
    buildAndFit(160, 0.1, 0.2, phoneCordKappa, phoneCordTau);
    EXPECT_EQ(shellRibbon.count(), 160);

    buildAndFit(125, 0.1, 0.3, pseudobaseballKappa, pseudobaseballTau);
    EXPECT_TRUE(sameSamples(currentSamples(), first));
    EXPECT_EQ(theViewer.center, center);
    EXPECT_EQ(theViewer.size, size);
}

// The same Number of Steps again keeps the ribbon's storage where it is, and
// rewrites every sample to the bit: as a fresh build of the new curve.
TEST_F(RibbonBuilder, ARebuildWithTheSameStepsKeepsTheStorageAndRewritesEverySample) {
    buildAndFit(160, 0.1, 0.2, phoneCordKappa, phoneCordTau);
    const std::vector<RibbonSample> phoneCord = currentSamples();
    const Vec3 center = theViewer.center;
    const double size = theViewer.size;
    buildAndFit(160, 0.1, 0.3, pseudobaseballKappa, pseudobaseballTau);
    const std::vector<RibbonSample> pseudobaseball = currentSamples();
    const RibbonSample* ribbon = shellRibbon.samples();

    buildAndFit(160, 0.1, 0.2, phoneCordKappa, phoneCordTau);
    EXPECT_EQ(shellRibbon.samples(), ribbon);
    EXPECT_TRUE(sameSamples(currentSamples(), phoneCord));
    // Without this the test could pass on stale samples: it proves that the curve built in between
    // really differed.
    EXPECT_FALSE(sameSamples(pseudobaseball, phoneCord));
    EXPECT_EQ(theViewer.center, center);
    EXPECT_EQ(theViewer.size, size);
}

TEST_F(RibbonBuilder, BuildsAnyNumberOfStepsUpToTheBound) {
    // 32767 is the largest value an int16 holds, so a step counter of that type has no room to go
    // one past the end.
    for (int16 n : {int16{910}, int16{911}, int16{32767}}) {
        SCOPED_TRACE(n);
        buildAndFit(n, 0.1, 0.3, pseudobaseballKappa, pseudobaseballTau);
        EXPECT_EQ(shellRibbon.count(), n);
        EXPECT_TRUE(std::isfinite(theViewer.size));
        EXPECT_GT(theViewer.size, 0.0);
    }
}

TEST_F(RibbonBuilder, NoStepsLeavesNoRibbonAndTheViewerAlone) {
    buildHelix(10);
    const Vec3 center = theViewer.center;
    const double size = theViewer.size;
    calls.clear();
    // The first pass drops the helix's ribbon, the second starts from an empty one. Neither may
    // evaluate κ or τ, and the viewer keeps its fit to the helix.
    for (int16 n : {int16{0}, int16{-5}}) {
        EXPECT_EQ(buildAndFit(n, 0.1, 0.3, countingKappa, countingTau), BuildOutcome::NoSteps);
        EXPECT_EQ(shellRibbon.samples(), nullptr);
        EXPECT_EQ(shellRibbon.count(), 0);
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(theViewer.center, center);
    EXPECT_EQ(theViewer.size, size);
}

}  // namespace
}  // namespace vx::testing

namespace vx::testing {
namespace {

using CurveDefinitionBuild = CurveGlobalsTest;

// A definition is a value: a copy built on another thread gives the ribbon
// the shell's build gives, to the bit, for a family's formulas, the Random
// walk and a typed curve's checked samples.
TEST_F(CurveDefinitionBuild, ACopyBuiltOnAnotherThreadGivesTheSameRibbon) {
    CompiledFunction kappa;
    CompiledFunction tau;
    ExpressionError error;
    ASSERT_TRUE(kappa.compile("sin(s)*2+s/9", error));
    ASSERT_TRUE(tau.compile("cos(s/3)", error));
    // The local functions are moved away here, so the sampling below reads them from
    // customFamilyState.
    installCustomFunctions(std::move(kappa), std::move(tau), {});
    NonFiniteSample where;
    ASSERT_TRUE(sampleTypedCurve(customFamilyState.kappa, customFamilyState.tau, 400, 0.05, where,
                                 &spareCustomSamples()));

    struct Case {
        const char* name;
        void (*choose)();
    };
    const Case cases[] = {
        {"Phone-cord", [] { selectFamily(PhoneCord); }},
        {"Random", [] { selectFamily(Random); }},
        {"typed", [] {
             // The samples checked above went into the spare store, so they are adopted before the
             // build. The step count and step size must repeat the 400 and 0.05 they were drawn
             // with.
             adoptCheckedSamples();
             selectCustomFamily();
             curveParams.numSteps = 400;
             curveParams.stepSize = 0.05;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.choose();
        // Set after the family is chosen, so that choosing it cannot overwrite the multiplier.
        curveParams.kappaMultiplier = 1.5;
        const CurveDefinition curve = currentCurveDefinition();
        ASSERT_EQ(buildRibbon(curve, shellRibbon), BuildOutcome::Built);
        const std::vector<RibbonSample> here = currentSamples();

        const CurveDefinition copy = curve;
        Ribbon there;
        // Starts as the failing outcome, so the check below passes only if the thread stored its
        // own result.
        BuildOutcome outcome = BuildOutcome::NoSteps;
        // The join comes before outcome and there are read, and keeps the thread from outliving
        // the locals it captures by reference.
        std::thread([&] { outcome = buildRibbon(copy, there); }).join();
        ASSERT_EQ(outcome, BuildOutcome::Built);
        EXPECT_TRUE(sameSamples({there.samples(), there.samples() + there.count()}, here));
    }
}

}  // namespace
}  // namespace vx::testing
