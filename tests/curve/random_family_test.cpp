#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/curve/curve_globals.h"

namespace vx::testing {
namespace {

struct Evaluation {
    char fn;  // 'k' or 't'
    double s;
    double value;
    friend bool operator==(const Evaluation&, const Evaluation&) = default;
};

std::vector<Evaluation> evaluations;
std::int64_t clockSeconds = 0;

std::int64_t fixedClock() { return clockSeconds; }

double loggedKappa(double s) {
    const double v = randomKappa(s);
    evaluations.push_back({'k', s, v});
    return v;
}

double loggedTau(double s) {
    const double v = randomTau(s);
    evaluations.push_back({'t', s, v});
    return v;
}

class RandomFamily : public CurveGlobalsTest {
protected:
    void SetUp() override {
        CurveGlobalsTest::SetUp();
        evaluations.clear();
        setCalendarClock(fixedClock);
        clockSeconds = 0x5A5A0123;
        selectFamily(Random);
    }

    // One build of the current parameters; returns its κ and τ values.
    std::vector<Evaluation> build() {
        evaluations.clear();
        buildRibbon(nullptr, curveParams.numSteps, curveParams.stepSize, curveParams.width,
                    loggedKappa, loggedTau);
        return evaluations;
    }

    // The walk a build must take from `seed`: on the first step both κ
    // evaluations restart the generator and draw the same bit; every other
    // evaluation draws the next one.
    static std::vector<double> expectedWalk(uint16 seed, int steps) {
        seedRandom(seed);
        auto next = [](double walk) { return randomBelow(2) != 0 ? walk + 0.2 : walk - 0.2; };
        std::vector<double> values;
        double kappa = next(1.0);
        double tau = next(1.0);
        values.insert(values.end(), {kappa, kappa, tau});
        for (int i = 1; i < steps; ++i) {
            kappa = next(kappa);
            values.push_back(kappa);
            kappa = next(kappa);
            values.push_back(kappa);
            tau = next(tau);
            values.push_back(tau);
        }
        return values;
    }

    static std::vector<double> valuesOf(const std::vector<Evaluation>& log) {
        std::vector<double> values;
        for (const Evaluation& e : log) values.push_back(e.value);
        return values;
    }
};

TEST_F(RandomFamily, FirstBuildSeedsFromTheClockAndWalksOneBitPerEvaluation) {
    curveParams.numSteps = 40;
    const std::vector<Evaluation> log = build();
    EXPECT_FALSE(randomFamilyState.seedPending);
    EXPECT_EQ(randomFamilyState.randomSeed, 0x0123);

    ASSERT_EQ(log.size(), 120u);
    EXPECT_EQ(valuesOf(log), expectedWalk(0x0123, 40));
    EXPECT_EQ(log[0].value, log[1].value);  // the first two curvatures agree
    EXPECT_TRUE(log[2].value == 1.2 || log[2].value == 0.8) << log[2].value;
}

TEST_F(RandomFamily, LaterBuildsReproduceTheWalkFromTheRememberedSeed) {
    curveParams.numSteps = 60;
    const std::vector<Evaluation> first = build();
    const std::vector<RibbonSample> firstRibbon = currentSamples();

    clockSeconds += 1;  // no longer consulted
    nextRandom();       // nor does anything drawn in between matter
    EXPECT_EQ(build(), first);
    EXPECT_TRUE(sameSamples(currentSamples(), firstRibbon));
    EXPECT_EQ(randomFamilyState.randomSeed, 0x0123);

    // More steps lengthen the same curve.
    curveParams.numSteps = 90;
    const std::vector<Evaluation> longer = build();
    ASSERT_EQ(longer.size(), 270u);
    EXPECT_EQ(std::vector<Evaluation>(longer.begin(), longer.begin() + 180), first);
    EXPECT_TRUE(sameSamples({ribbonArrays.ribbon, ribbonArrays.ribbon + 60}, firstRibbon));
}

TEST_F(RandomFamily, MultipliersScaleTheSameWalk) {
    curveParams.numSteps = 20;
    const std::vector<double> plain = valuesOf(build());
    curveParams.kappaMultiplier = 2.0;
    curveParams.tauMultiplier = -1.0;
    const std::vector<Evaluation> scaled = build();
    ASSERT_EQ(scaled.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const double factor = scaled[i].fn == 'k' ? 2.0 : -1.0;
        EXPECT_EQ(scaled[i].value, factor * plain[i]) << i;
    }
}

TEST_F(RandomFamily, SelectingAgainDrawsANewSeed) {
    curveParams.numSteps = 50;
    const std::vector<double> first = valuesOf(build());

    // Within the same second of the clock the seed, and so the curve, repeats.
    selectFamily(Random);
    curveParams.numSteps = 50;
    EXPECT_EQ(valuesOf(build()), first);

    clockSeconds = 0x5A5A0777;
    selectFamily(Random);
    curveParams.numSteps = 50;
    const std::vector<double> second = valuesOf(build());
    EXPECT_EQ(randomFamilyState.randomSeed, 0x0777);
    EXPECT_EQ(second, expectedWalk(0x0777, 50));
    EXPECT_NE(second, first);
}

TEST_F(RandomFamily, AClockSeedOfZeroIsNotReproduced) {
    clockSeconds = 0x7FFF0000;
    curveParams.numSteps = 50;
    const std::vector<double> first = valuesOf(build());
    EXPECT_EQ(randomFamilyState.randomSeed, 0);
    EXPECT_NE(valuesOf(build()), first);
}

TEST_F(RandomFamily, TheWalksRestartOnlyWhereSEqualsTheStepSize) {
    curveParams.numSteps = 3;
    build();
    randomFamilyState.kappaWalk = 5.0;
    randomFamilyState.tauWalk = 5.0;
    // s = 2h is not the first step: the walks go on from where they are.
    const double k = randomKappa(2.0 * curveParams.stepSize);
    const double t = randomTau(2.0 * curveParams.stepSize);
    EXPECT_TRUE(k == 5.2 || k == 4.8) << k;
    EXPECT_TRUE(t == 5.2 || t == 4.8) << t;
}

}  // namespace
}  // namespace vx::testing
