// Applying a typed curve: what it changes when it is accepted, and that a
// refused one changes nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <numbers>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/custom_curve.h"
#include "app/exact_values.h"
#include "app/curve_state.h"
#include "curve/ribbon_builder.h"
#include "resources/command_ids.h"
#include "tests/app/shell_fixture.h"

namespace vx::test {
namespace {

// Copies the samples out of shellRibbon, so that a ribbon kept in a test stays as it was when the
// next cycle builds another. A null pointer gives an empty vector, since no range can be made from
// it.
std::vector<RibbonSample> samplesNow() {
    if (shellRibbon.samples() == nullptr) return {};
    return {shellRibbon.samples(), shellRibbon.samples() + shellRibbon.count()};
}

// Compares with == and no tolerance: the tests here claim the same doubles, not close ones. The
// sizes are compared first, which keeps the index into b within range.
bool sameRibbon(const std::vector<RibbonSample>& a, const std::vector<RibbonSample>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(a[i].point == b[i].point && a[i].edge == b[i].edge && a[i].binormal == b[i].binormal)) return false;
    }
    return true;
}

// The step, counted from 1, at which s first passes `limit` when s grows by
// repeated addition of h, as the builder's does.
int firstStepBeyond(double limit, double h, double& s) {
    // The first s tested is h, not 0, because the addition comes before the comparison. The sum is
    // left in s for the caller, since step * h can round to another double. h must be positive, or
    // the loop may never end.
    s = 0.0;
    for (int step = 1;; ++step) {
        s = s + h;
        if (s > limit) return step;
    }
}

using CustomCurveTest = ShellTest;

TEST_F(CustomCurveTest, AnAcceptedCurveBecomesTheCustomFamilyWithItsMarkAndKeepsThePresets) {
    startAndSettle();
    // A number of steps other than the 125 the program starts with, so that keeping the preset can
    // be told from falling back to it.
    curveParams.numSteps = 400;
    const CurveParams before = curveParams;
    CustomCurveRefusal refusal;
    ASSERT_TRUE(applyCustomCurve(window, {"a*sin(b*s)", "c", {2.0, 0.5, 0.3}}, refusal));
    EXPECT_EQ(curveParams.family, Custom);
    EXPECT_EQ(curveParams.kappaFn, customKappa);
    EXPECT_EQ(curveParams.numSteps, before.numSteps);
    EXPECT_EQ(curveParams.stepSize, before.stepSize);
    EXPECT_EQ(curveParams.width, before.width);
    EXPECT_TRUE(checked(cmd::customCurve));
    EXPECT_FALSE(checked(cmd::pseudobaseball));
    // Applying only raises the flag; the ribbon is built in the next cycle, which is why its count
    // is read after cycle() and not here.
    EXPECT_EQ(appState.rebuildFlag, 1);
    // With a = 2, b = 0.5 and c = 0.3, κ at s = 1 is 2 * sin(0.5) and τ is 0.3. The installed
    // functions must already hold the parameters, as only s is passed.
    EXPECT_EQ(customKappa(1.0), 2.0 * std::sin(0.5));
    EXPECT_EQ(customTau(1.0), 0.3);
    cycle();
    EXPECT_EQ(shellRibbon.count(), 400);

    // A classic family takes the mark back.
    sendMessage(window, Msg::Char, '2', 0);
    cycle();
    EXPECT_FALSE(checked(cmd::customCurve));
    EXPECT_TRUE(checked(cmd::helix));
}

TEST_F(CustomCurveTest, ABadExpressionIsRefusedWithItsPositionAndChangesNothing) {
    startAndSettle();
    const std::vector<RibbonSample> before = samplesNow();
    // Cleared by hand, so that a flag still at 0 after both attempts shows that neither refusal
    // asked for a build.
    appState.rebuildFlag = 0;
    for (const bool inKappa : {true, false}) {
        // One expression is broken at a time and the other is valid, so the refusal has to name
        // the right function.
        const CustomCurve curve = inKappa ? CustomCurve{"sin(s", "1", {}} : CustomCurve{"1", "2*", {}};
        CustomCurveRefusal refusal;
        EXPECT_FALSE(applyCustomCurve(window, curve, refusal));
        EXPECT_EQ(refusal.kind, CustomCurveRefusal::Kind::Expression);
        EXPECT_EQ(refusal.function, inKappa ? CurveFunction::Kappa : CurveFunction::Tau);
        // Positions count from 1, and both faults are found just past the end: "sin(s" has five
        // characters, giving 6, and "2*" has two, giving 3.
        EXPECT_EQ(describeRefusal(refusal),
                  inKappa ? "missing closing parenthesis at position 6" : "the expression ends too early at position 3");
    }
    EXPECT_EQ(curveParams.family, Pseudobaseball);
    EXPECT_EQ(curveParams.kappaFn, pseudobaseballKappa);
    EXPECT_TRUE(checked(cmd::pseudobaseball));
    EXPECT_FALSE(checked(cmd::customCurve));
    EXPECT_EQ(appState.rebuildFlag, 0);
    EXPECT_TRUE(customFamilyState.kappa.empty());
    cycle();
    EXPECT_TRUE(sameRibbon(samplesNow(), before));
}

TEST_F(CustomCurveTest, AValueThatIsNotFiniteIsRefusedNamingTheFunctionSAndStep) {
    startAndSettle();
    CustomCurveRefusal refusal;
    // A good curve goes in first, so that the refusals below have an installed custom curve they
    // could damage.
    ASSERT_TRUE(applyCustomCurve(window, {"s", "1", {}}, refusal));
    const CompiledFunction* kappaBefore = &customFamilyState.kappa;
    const std::string kappaTextBefore = customFamilyState.kappa.text();

    double s = 0.0;
    // sqrt(2-s) is still finite at s = 2 and NaN at the first s above it. The step and s expected
    // are found by the same repeated addition as the builder's, so they can be compared exactly.
    const int step = firstStepBeyond(2.0, curveParams.stepSize, s);
    const CustomCurve curve{"1", "sqrt(2-s)", {}};
    EXPECT_FALSE(applyCustomCurve(window, curve, refusal));
    EXPECT_EQ(refusal.kind, CustomCurveRefusal::Kind::NotFinite);
    EXPECT_EQ(refusal.function, CurveFunction::Tau);
    EXPECT_EQ(refusal.step, step);
    EXPECT_EQ(refusal.s, s);
    char expected[128];
    // Seventeen significant digits identify a double, so the text must carry the very s of the
    // failing step, not a rounded one.
    std::snprintf(expected, sizeof expected, "not a finite number (nan) at s = %.17g (step %d)", s, step);
    EXPECT_EQ(describeRefusal(refusal), expected);
    // κ is named before τ at the same s; a parameter can be what breaks it.
    EXPECT_FALSE(applyCustomCurve(window, {"1/(a-s)", "1/(a-s)", {0.1, 1.0, 1.0}}, refusal));
    // Both expressions divide by zero at the first step, where s equals a = 0.1, so both fail at
    // once and the order of checking decides which is named. The value is infinite, not NaN:
    // either is refused.
    EXPECT_EQ(refusal.function, CurveFunction::Kappa);
    EXPECT_EQ(refusal.step, 1);
    EXPECT_TRUE(std::isinf(refusal.value));

    EXPECT_EQ(&customFamilyState.kappa, kappaBefore);
    EXPECT_EQ(customFamilyState.kappa.text(), kappaTextBefore);
    EXPECT_EQ(customFamilyState.tau.text(), "1");
    // The installed κ is still the function s and still evaluates after two refusals, beyond its
    // text being unchanged.
    EXPECT_EQ(customKappa(0.75), 0.75);
}

TEST_F(CustomCurveTest, TheSamplesCheckedAreExactlyTheBuildersOnes) {
    startAndSettle();
    curveParams.numSteps = 300;
    curveParams.stepSize = 0.1;
    double limit = 0.0;
    // Summed 300 times instead of multiplied, because 0.1 has no exact double and the rounded sum
    // need not equal 30.
    for (int i = 0; i < 300; ++i) limit = limit + 0.1;  // the last s the builder takes
    CustomCurveRefusal refusal;
    // Finite up to and including the last sample, not one step further.
    char text[64];
    // Printed with 17 digits, the limit reads back as the same double, so s <= limit still holds
    // at step 300. Beyond it the expression takes ln(-1), which is NaN.
    std::snprintf(text, sizeof text, "s <= %.17g ? 1 : ln(-1)", limit);
    EXPECT_TRUE(applyCustomCurve(window, {text, "0", {}}, refusal));
    // One step more makes s pass the limit by 0.1, so the check must look at step 301 and refuse
    // there.
    curveParams.numSteps = 301;
    EXPECT_FALSE(applyCustomCurve(window, {text, "1", {}}, refusal));
    EXPECT_EQ(refusal.step, 301);
}

// The builder takes the values the check computed; any build gives the
// doubles that evaluating the expressions gives, whether its samples are the
// checked ones, a longer run of them, or others.
TEST_F(CustomCurveTest, CheckedSamplesBuildTheRibbonThatEvaluationBuilds) {
    startAndSettle();
    CustomCurveRefusal refusal;
    ASSERT_TRUE(applyCustomCurve(window, {"a*sin(b*s)+s/7", "c*cos(s)", {2.0, 0.5, 0.3}}, refusal));
    ASSERT_EQ(customFamilyState.samples->s.size(), static_cast<std::size_t>(curveParams.numSteps));
    {
        // The samples are what the builder reads: a changed one shows.
        const CurveSamples kept = *customFamilyState.samples;
        // Only the stored κ is altered, not the expression. A builder that evaluated the text
        // would ignore this and give the same ribbon before and after the value is put back.
        customFamilyState.samples->kappa[5] += 1.0;
        cycle();
        const std::vector<RibbonSample> altered = samplesNow();
        *customFamilyState.samples = kept;
        // Putting samples back by hand raises no flag, so the build has to be asked for.
        appState.rebuildFlag = 1;
        cycle();
        EXPECT_FALSE(sameRibbon(samplesNow(), altered));
    }
    // The curve is not applied again between rounds, so the keys add up: the "S" round already has
    // the "N" before it. The empty string takes the curve as it was accepted.
    for (const char* keys : {"", "N", "S", "NNn"}) {
        SCOPED_TRACE(keys);
        for (const char* key = keys; *key != '\0'; ++key) sendMessage(window, Msg::Char, *key, 0);
        cycle();
        const std::vector<RibbonSample> fromSamples = samplesNow();
        // The same functions without samples: every value evaluated.
        const CurveSamples kept = *customFamilyState.samples;
        // Without the list of s there is no sample to match, so the build must evaluate. The copy
        // in kept goes back afterwards, so the next round starts with samples again.
        customFamilyState.samples->s.clear();
        appState.rebuildFlag = 1;
        cycle();
        EXPECT_TRUE(sameRibbon(samplesNow(), fromSamples));
        *customFamilyState.samples = kept;
    }
    // Typed values of a custom curve are checked, and their samples kept.
    ExactValues values = currentExactValues();
    values.numSteps = 777;
    // Applying new numbers to a custom curve runs the check again, and its samples replace the old
    // ones: one for each of the 777 steps.
    ASSERT_TRUE(applyExactValues(values, refusal));
    EXPECT_EQ(customFamilyState.samples->s.size(), 777u);
}

TEST_F(CustomCurveTest, CancelPutsBackTheCurveExactly) {
    // Random is among these because its ribbon must come back with the same values, not with newly
    // drawn ones.
    for (const int16 family : {Pseudobaseball, Vortex, Random, Custom}) {
        SCOPED_TRACE(family);
        startAndSettle();
        CustomCurveRefusal refusal;
        if (family == Custom) {
            ASSERT_TRUE(applyCustomCurve(window, {"a*cos(s)", "b", {1.5, 0.25, 0.0}}, refusal));
        } else {
            // The number keys follow the families' numbers from '1' on, so Vortex, chosen by '3',
            // has the number 2.
            sendMessage(window, Msg::Char, static_cast<WParam>('1' + family), 0);
        }
        sendMessage(window, Msg::Char, 'K', 0);  // a multiplier away from 1
        cycle();
        const std::vector<RibbonSample> before = samplesNow();
        const CurveParams params = curveParams;
        const uint16 mark = appState.checkedFamilyItem;

        // Taken before anything is changed, as it is all that the restore below is given to go by.
        const CustomCurveSnapshot snapshot = takeCustomCurveSnapshot();
        ASSERT_TRUE(applyCustomCurve(window, {"s^2", "sin(3*s)", {4.0, 5.0, 6.0}}, refusal));
        ExactValues values = currentExactValues();
        // The number of steps and the width change as well as the functions, so the restore has to
        // bring back both kinds of state.
        values.numSteps = 999;
        values.width = 2.0;
        ASSERT_TRUE(applyExactValues(values, refusal));
        cycle();
        // Guards the comparison after the restore: had the ribbon not changed, a restore that did
        // nothing would pass too.
        EXPECT_FALSE(sameRibbon(samplesNow(), before));

        restoreCustomCurveSnapshot(window, snapshot);
        cycle();
        EXPECT_TRUE(sameRibbon(samplesNow(), before));
        EXPECT_EQ(curveParams.family, params.family);
        EXPECT_EQ(curveParams.kappaFn, params.kappaFn);
        EXPECT_EQ(curveParams.numSteps, params.numSteps);
        EXPECT_EQ(curveParams.kappaMultiplier, params.kappaMultiplier);
        EXPECT_EQ(appState.checkedFamilyItem, mark);
        EXPECT_TRUE(checked(mark));
        // A classic family must come back with the custom mark off. For Custom the mark is that
        // very item, so the first half is false and nothing more is asked.
        EXPECT_FALSE(mark != cmd::customCurve && checked(cmd::customCurve));
        // Each family gets a program of its own. The closing SetUp pairs with the TearDown that
        // the framework calls after the test.
        TearDown();
        SetUp();
    }
}

TEST_F(CustomCurveTest, ThePrefilledCurveIsTheCurrentFamilysWithoutItsMultipliers) {
    startAndSettle();
    sendMessage(window, Msg::Char, '5', 0);
    sendMessage(window, Msg::Char, 'K', 0);
    // K has moved the multiplier away from 1, yet the text shows the family's own formula. Putting
    // the multiplier into the text would count it twice once the curve is applied.
    EXPECT_EQ(currentCustomCurve().kappa, "cos(s)*0.6");
    EXPECT_EQ(currentCustomCurve().tau, "sin(s)*0.6");
    sendMessage(window, Msg::Char, '6', 0);
    EXPECT_EQ(currentCustomCurve().kappa, "1");
}

// One table serves both parsers. The value is compared only for accepted rows, so the 0 in a
// refused row is a filler.
struct ValueText {
    const char* name;
    const char* text;
    bool steps;  // read as a Number of Steps, else as a real number
    bool accepted;
    double value;
};

// The steps run from 10 to 32767, the largest int16, and the rows 9 and 32768 sit just outside.
// For reals, spaces around the number are allowed, but hexadecimal, infinity, overflow and
// trailing text are refused.
const ValueText kValueTexts[] = {
    {"Steps", "400", true, true, 400},         {"StepsFloor", "10", true, true, 10},
    {"StepsCeiling", "32767", true, true, 32767}, {"StepsBelow", "9", true, false, 0},
    {"StepsAbove", "32768", true, false, 0},   {"StepsFraction", "12.5", true, false, 0},
    {"StepsWord", "many", true, false, 0},     {"Real", "0.25", false, true, 0.25},
    {"RealExponent", "-1.5e-3", false, true, -1.5e-3}, {"RealSpaces", " 2 ", false, true, 2},
    {"RealEmpty", "", false, false, 0},        {"RealHex", "0x10", false, false, 0},
    {"RealInfinity", "inf", false, false, 0},  {"RealOverflow", "1e999", false, false, 0},
    {"RealTrailing", "1.5x", false, false, 0},
};

class ExactValueTexts : public ::testing::TestWithParam<ValueText> {};

TEST_P(ExactValueTexts, AreReadOrRefusedWithAReason) {
    const ValueText& c = GetParam();
    std::string reason;
    int16 steps = 0;
    double value = 0.0;
    const bool accepted = c.steps ? parseStepsText(c.text, steps, reason) : parseRealText(c.text, value, reason);
    EXPECT_EQ(accepted, c.accepted);
    if (c.accepted) {
        // The steps are widened to double so that one column can hold the expected value of either
        // parser.
        EXPECT_EQ(c.steps ? static_cast<double>(steps) : value, c.value);
    } else {
        EXPECT_FALSE(reason.empty());
    }
}

// The name column becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ExactValueTexts, ::testing::ValuesIn(kValueTexts),
                         [](const auto& p) { return std::string(p.param.name); });

struct ExpressionText {
    const char* name;
    const char* text;
    bool accepted;
    double value;
};

// Set Values takes an expression of constants through the curves' own
// engine, to the last bit of what the engine computes.
const ExpressionText kExpressionTexts[] = {
    {"PiOver250", "pi/250", true, std::numbers::pi / 250},
    {"TwoPiOver125", "2*pi/125", true, 2 * std::numbers::pi / 125},
    {"Root", "sqrt(2)", true, 1.4142135623730951},
    {"PlainNumber", "0.6634832434626696", true, 0.6634832434626696},
    {"ArcLength", "s*2", false, 0},
    {"Parameter", "a+1", false, 0},
    {"Broken", "pi/", false, 0},
    {"Overflow", "1e999", false, 0},
    {"NotFinite", "ln(0)", false, 0},
    {"Hex", "0x10", false, 0},
};

class ExpressionValueTexts : public ::testing::TestWithParam<ExpressionText> {};

TEST_P(ExpressionValueTexts, AreReadThroughTheEngineOrRefused) {
    const ExpressionText& c = GetParam();
    // No row expects -1, so an accepted text that left the value unset would fail the comparison.
    double value = -1.0;
    std::string reason;
    EXPECT_EQ(parseNumberExpression(c.text, value, reason), c.accepted) << reason;
    if (c.accepted) {
        EXPECT_EQ(value, c.value);
    } else {
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the reason begins with "not a number". The other reason must match whole.
        EXPECT_EQ(reason.rfind("not a number", 0) == 0 || reason == "too large", true) << reason;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpressionValueTexts, ::testing::ValuesIn(kExpressionTexts),
                         [](const auto& p) { return std::string(p.param.name); });

// The check and build the window runs on another thread: it touches
// nothing of the program's, a newer edit abandons it part way, a curve
// checked with other numbers than the program's is not installed, and the
// ribbon built away is the one the window's thread builds, taken over with
// no build of its own.
TEST_F(CustomCurveTest, ACheckAwayIsAbandonedOnAskInstalledOnlyForItsNumbersAndItsRibbonTakenOver) {
    startAndSettle();
    // The views of two builds are compared at the end, and a tumbling curve would turn between
    // them.
    appState.tumbleOn = 0;
    CheckedCustomCurve job;
    job.curve = CustomCurve{"a*s", "b", {2.0, 0.5, 1.0}};
    job.numbers = curveParams;
    // Raised before the call, so the check meets it for certain and the test needs no second
    // thread or timing.
    std::atomic<bool> abandon{true};
    checkCustomCurveAway(job, &abandon);
    EXPECT_FALSE(job.ok);
    EXPECT_FALSE(job.built);
    EXPECT_EQ(job.refusal.kind, CustomCurveRefusal::Kind::Abandoned);
    EXPECT_EQ(curveParams.family, Pseudobaseball);

    abandon = false;
    // The check itself succeeds, as these numbers are good for the curve. One step more than the
    // program's is enough for the install to refuse it.
    job.numbers.numSteps = static_cast<int16>(curveParams.numSteps + 1);
    checkCustomCurveAway(job, &abandon);
    ASSERT_TRUE(job.ok);
    EXPECT_TRUE(job.built);
    EXPECT_EQ(curveParams.family, Pseudobaseball) << "a check changed the program";
    EXPECT_EQ(shellRibbon.count(), 125) << "a build away changed the program's ribbon";
    EXPECT_FALSE(installCheckedCustomCurve(window, job, BuildsOwnFit));
    EXPECT_EQ(curveParams.family, Pseudobaseball);

    // Starts from an empty job, so no result of the earlier checks can pass for this one's.
    job = CheckedCustomCurve{};
    job.curve = CustomCurve{"a*s", "b", {2.0, 0.5, 1.0}};
    job.numbers = curveParams;
    checkCustomCurveAway(job, &abandon);
    ASSERT_TRUE(installCheckedCustomCurve(window, job, BuildsOwnFit));
    EXPECT_EQ(curveParams.family, Custom);
    EXPECT_EQ(currentCustomCurve().kappa, "a*s");
    EXPECT_EQ(appState.rebuildFlag, 0) << "the ribbon built away was built again";
    EXPECT_EQ(appState.redrawFlag, 1);
    // Both the samples and the viewer are copied here, because the build below replaces them.
    const std::vector<RibbonSample> away(shellRibbon.samples(), shellRibbon.samples() + shellRibbon.count());
    const Viewer awayViewer = theViewer;

    // The same curve applied and built on this thread: the same ribbon and view.
    CustomCurveRefusal refusal;
    ASSERT_TRUE(applyCustomCurve(window, CustomCurve{"a*s", "b", {2.0, 0.5, 1.0}}, refusal));
    // Forces a build on this thread, so the comparison is not between the ribbon taken over and
    // itself.
    appState.rebuildFlag = 1;
    cycle();
    ASSERT_EQ(static_cast<std::size_t>(shellRibbon.count()), away.size());
    for (std::size_t i = 0; i < away.size(); ++i) {
        ASSERT_EQ(shellRibbon.samples()[i].edge, away[i].edge) << i;
        ASSERT_EQ(shellRibbon.samples()[i].binormal, away[i].binormal) << i;
    }
    expectSameViewer(theViewer, awayViewer);

    CheckedCustomCurve refused;
    // Function names are case-sensitive, and the refusal suggests the lower-case spelling. The
    // null flag means that nothing can abandon this check.
    refused.curve = CustomCurve{"Sin(s)", "1", {}};
    refused.numbers = curveParams;
    checkCustomCurveAway(refused, nullptr);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.refusal.kind, CustomCurveRefusal::Kind::Expression);
    EXPECT_NE(describeRefusal(refused.refusal).find("write 'sin'"), std::string::npos);
}

TEST(ExpressionSteps, AWholeNumberExpressionIsANumberOfSteps) {
    int16 steps = 0;
    std::string reason;
    EXPECT_TRUE(parseStepsText("2^10", steps, reason));
    EXPECT_EQ(steps, 1024);
    // pi*100 is about 314.16, inside the allowed range but not whole: it is refused, not rounded.
    EXPECT_FALSE(parseStepsText("pi*100", steps, reason));
}

TEST_F(CustomCurveTest, ExactValuesApplyToEveryFamilyAndAreCheckedForTheCustomOne) {
    startAndSettle();
    ExactValues values{4000, 0.75, 0.05, 2.5, -1.0};
    CustomCurveRefusal refusal;
    ASSERT_TRUE(applyExactValues(values, refusal));
    EXPECT_EQ(curveParams.family, Pseudobaseball);
    EXPECT_EQ(curveParams.numSteps, 4000);
    EXPECT_EQ(curveParams.width, 0.75);
    EXPECT_EQ(curveParams.stepSize, 0.05);
    EXPECT_EQ(curveParams.kappaMultiplier, 2.5);
    EXPECT_EQ(curveParams.tauMultiplier, -1.0);

    // At 4000 steps of 0.05, s ends near 200, well short of 500, so the logarithm stays finite and
    // the curve is accepted.
    ASSERT_TRUE(applyCustomCurve(window, {"ln(500-s)", "1", {}}, refusal));
    values.stepSize = 1.0;  // s would pass 500
    EXPECT_FALSE(applyExactValues(values, refusal));
    // Steps of 1 add up exactly, so s is 500 at step 500 and ln(0) is minus infinity.
    EXPECT_EQ(refusal.step, 500);
    // The old step size remains: the check comes before the numbers are stored, so a refusal
    // leaves them as they were.
    EXPECT_EQ(curveParams.stepSize, 0.05);
}

}  // namespace
}  // namespace vx::test
