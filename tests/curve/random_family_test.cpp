#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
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

// The classic family's κ and τ, kept here as the oracle of the walk: each
// call moves its walk, and at s == stepSize the walk and the generator
// restart, as the classic builder's κ, κ, τ calls drove them.
struct ClassicWalk {
    RandomFamilyState state;
    double stepSize = 0.1;

    double step(double walk) { return randomBelow(2) != 0 ? walk + 0.2 : walk - 0.2; }
    double kappa(double s) {
        if (s == stepSize) {
            state.kappaWalk = 1.0;
            if (state.seedPending) {
                state.seedPending = false;
                state.randomSeed = seedRandomFromClock();
            } else {
                seedRandom(state.randomSeed);
            }
        }
        state.kappaWalk = step(state.kappaWalk);
        return state.kappaWalk;
    }
    double tau(double s) {
        if (s == stepSize) state.tauWalk = 1.0;
        state.tauWalk = step(state.tauWalk);
        return state.tauWalk;
    }
    // One classic build's calls, in its order.
    CurveSamples build(int steps) {
        CurveSamples out;
        double s = 0.0;
        for (int i = 0; i < steps; ++i) {
            s = s + stepSize;
            out.s.push_back(s);
            out.kappa.push_back(kappa(s));
            out.secondKappa.push_back(kappa(s));
            out.tau.push_back(tau(s));
        }
        return out;
    }
};

bool sameBits(double a, double b) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

bool sameWalk(const std::vector<double>& a, const std::vector<double>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameBits);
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

    // One build of the current parameters, as the shell builds; returns the
    // κ, κ and τ values of its steps, times the multipliers.
    std::vector<Evaluation> build() {
        evaluations.clear();
        const CurveDefinition curve = currentCurveDefinition();
        const CurveSamples& walk = *curve.functions.samples;
        for (std::size_t i = 0; i < walk.s.size(); ++i) {
            evaluations.push_back({'k', walk.s[i], walk.kappa[i] * curve.kappaMultiplier});
            evaluations.push_back({'k', walk.s[i], walk.secondKappa[i] * curve.kappaMultiplier});
            evaluations.push_back({'t', walk.s[i], walk.tau[i] * curve.tauMultiplier});
        }
        buildRibbon(curve, shellRibbon);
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
    EXPECT_TRUE(sameSamples({shellRibbon.samples(), shellRibbon.samples() + 60}, firstRibbon));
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
    // A Step Size that no s equals: the walks go on from where they are.
    CurveSamples walk;
    drawRandomWalk(randomFamilyState, 1, std::numeric_limits<double>::quiet_NaN(), walk);
    const double k = walk.kappa[0];
    const double t = walk.tau[0];
    EXPECT_TRUE(k == 5.2 || k == 4.8) << k;
    EXPECT_TRUE(t == 5.2 || t == 4.8) << t;
}

// The walk drawn once per build is, bit for bit, what the classic calls
// drew, build after build: for the Step Sizes where s meets the Step Size on
// the first step only, on every step (0, infinity), or never (NaN), and for
// the seed pending or remembered.
TEST_F(RandomFamily, TheDrawnWalkIsTheClassicCallsWalkForAnyStepSize) {
    const double stepSizes[] = {0.1,  0.37699111836, -0.1, 0.0, -0.0, std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(), 4.9e-324, 1e300};
    for (const double h : stepSizes) {
        SCOPED_TRACE(h);
        for (const bool pending : {true, false}) {
            ClassicWalk classic;
            classic.stepSize = h;
            classic.state.seedPending = pending;
            classic.state.randomSeed = 0x4321;
            RandomFamilyState state = classic.state;
            for (const int steps : {25, 40, 7}) {
                const uint16 sourceBefore = randomState;
                const uint16 counterBefore = randomCounter;
                const CurveSamples expected = classic.build(steps);
                const uint16 sourceAfter = randomState;
                const uint16 counterAfter = randomCounter;
                randomState = sourceBefore;
                randomCounter = counterBefore;
                CurveSamples drawn;
                drawRandomWalk(state, static_cast<int16>(steps), h, drawn);
                EXPECT_TRUE(sameWalk(drawn.s, expected.s));
                EXPECT_TRUE(sameWalk(drawn.kappa, expected.kappa));
                EXPECT_TRUE(sameWalk(drawn.secondKappa, expected.secondKappa));
                EXPECT_TRUE(sameWalk(drawn.tau, expected.tau));
                EXPECT_EQ(randomState, sourceAfter);
                EXPECT_EQ(randomCounter, counterAfter);
                EXPECT_EQ(state.seedPending, classic.state.seedPending);
                EXPECT_EQ(state.randomSeed, classic.state.randomSeed);
                EXPECT_TRUE(sameBits(state.kappaWalk, classic.state.kappaWalk));
                EXPECT_TRUE(sameBits(state.tauWalk, classic.state.tauWalk));
            }
        }
    }
}

}  // namespace
}  // namespace vx::testing
