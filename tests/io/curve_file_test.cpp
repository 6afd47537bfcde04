// The curve file as a document: what is written reads back the same, to the
// bit; what is malformed is refused with the field and the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <thread>

#include "io/curve_file.h"
#include "tests/support/scratch_folder.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// Exercises formatCurveFile and parseCurveFile in memory, and writeCurveFile and readCurveFile on
// disk. The in-memory round trips go through roundTrip, and the comparison helpers look at the bit
// patterns of doubles, so -0.0 and 0.0 count as different where == would call them equal. Refusals
// are held mainly by a table of bad documents: small builders wrap a faulty fragment in an
// otherwise valid envelope, and one parameterised test checks the field and the reason. The disk
// cases share a fixture with a scratch folder and add special files, links, a concurrent writer
// and a full disk.
std::uint64_t bitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }

// A record with values that are hard to carry through text. Its family is "random", so the seed
// has a use; the expressions and parameters of the custom family are left alone here and have
// their own round trip further down.
CurveFileRecord fullRecord() {
    CurveFileRecord record;
    record.name = "Trefoil";
    // Holds what a JSON string must escape (quotes, a line break, a backslash) together with
    // brackets inside the string and one non-ASCII character. Near the end stands a real backslash
    // followed by a real quote, so an escape undone once too often or too seldom changes the text.
    record.description = "A knot, \"closed\" [1,\n  2] \\\" [ \u03ba.";
    record.family = "random";
    // The seed and the step count sit at the top of the ranges the reader accepts, 0 to 65535 and
    // 10 to 32767, so a limit that is off by one refuses this record.
    record.randomSeed = 65535;
    record.numSteps = 32767;
    record.width = 0.3 * 1.5 * 1.5;
    record.stepSize = 0.1 / 1.5;
    // One third has no finite binary or decimal form: cut to 15 digits, 0.333333333333333 reads
    // back as another double. The negative zero after it is lost by a writer that drops the sign
    // of zero.
    record.kappaMultiplier = 1.0 / 3.0;
    record.tauMultiplier = -0.0;
    record.view.orientation[0] = CurveFileVec3{0.5, -0.8660254037844386, 1e-17};
    record.view.orientation[1] = CurveFileVec3{0.8660254037844387, 0.5, -2.5e-300};
    // 4.9e-324 rounds to the smallest subnormal double, whose bit pattern is the integer 1. A
    // writer or parser that flushes subnormals to zero fails on this element.
    record.view.orientation[2] = CurveFileVec3{4.9e-324, 0.0, 1.0};
    record.view.center = CurveFileVec3{0.1 + 0.2, -1e300, 123456789.123456789};
    record.view.distance = -7.25;
    record.view.lensAngle = 1.047197551 * 1.5;
    record.view.twoColor = true;
    record.view.fastShading = true;
    record.view.lightOnTop = false;
    record.view.tumble = false;
    record.view.outlines = false;
    record.view.background = 1;  // white
    record.view.orthographic = true;
    return record;
}

CurveFileRead roundTrip(const CurveFileRecord& record) {
    std::string text;
    CurveFileError error;
    EXPECT_TRUE(formatCurveFile(record, text, error)) << error.field << " " << error.reason;
    return parseCurveFile(text);
}

// Two optionals match when both are empty, or when both hold the same 64 bits. The presence check
// is fatal because the comparison after it dereferences both; it ends this helper only, and the
// calling test goes on.
void expectSameBits(const std::optional<double>& actual, const std::optional<double>& expected, const char* what) {
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    if (expected) {
        EXPECT_EQ(bitsOf(*actual), bitsOf(*expected)) << what << ": " << *actual << " vs " << *expected;
    }
}

// Compares the three components separately, so a failure shows which of x, y and z differs; the
// label names the vector alone.
void expectSameBits(const CurveFileVec3& actual, const CurveFileVec3& expected, const char* what) {
    EXPECT_EQ(bitsOf(actual.x), bitsOf(expected.x)) << what;
    EXPECT_EQ(bitsOf(actual.y), bitsOf(expected.y)) << what;
    EXPECT_EQ(bitsOf(actual.z), bitsOf(expected.z)) << what;
}

TEST(CurveFileTest, EveryFieldReadsBackAsWritten) {
    const CurveFileRecord record = fullRecord();
    const CurveFileRead read = roundTrip(record);
    ASSERT_TRUE(read.ok) << read.error.field << " " << read.error.reason;
    const CurveFileRecord& back = read.record;
    EXPECT_EQ(back.version, curveFileVersion);
    EXPECT_EQ(back.name, record.name);
    EXPECT_EQ(back.description, record.description);
    EXPECT_EQ(back.family, "random");
    EXPECT_EQ(back.randomSeed, record.randomSeed);
    EXPECT_EQ(back.numSteps, record.numSteps);
    expectSameBits(back.width, record.width, "width");
    expectSameBits(back.stepSize, record.stepSize, "stepSize");
    expectSameBits(back.kappaMultiplier, record.kappaMultiplier, "kappaMultiplier");
    expectSameBits(back.tauMultiplier, record.tauMultiplier, "tauMultiplier (negative zero)");
    // The rows are optional one by one, so each is asserted present before it is dereferenced. A
    // missing row ends the test here.
    for (int r = 0; r < 3; ++r) {
        ASSERT_TRUE(back.view.orientation[r]);
        expectSameBits(*back.view.orientation[r], *record.view.orientation[r], "orientation");
    }
    ASSERT_TRUE(back.view.center);
    expectSameBits(*back.view.center, *record.view.center, "center");
    expectSameBits(back.view.distance, record.view.distance, "distance");
    expectSameBits(back.view.lensAngle, record.view.lensAngle, "lensAngle");
    EXPECT_EQ(back.view.twoColor, true);
    EXPECT_EQ(back.view.fastShading, true);
    EXPECT_EQ(back.view.lightOnTop, false);
    EXPECT_EQ(back.view.tumble, false);
    EXPECT_EQ(back.view.outlines, false);
    EXPECT_EQ(back.view.background, 1);
    EXPECT_EQ(back.view.orthographic, true);
}

// The library writes the shortest text that reads back to the same double;
// random bit patterns (subnormals, extremes, every exponent) hold it to that.
TEST(CurveFileTest, AnyFiniteDoubleReadsBackToTheSameBits) {
    // The seed is fixed and the standard defines the output of mt19937_64, so the same 4000 values
    // come up on every run and a failure can be repeated.
    std::mt19937_64 bits(20261222);
    CurveFileRecord record;
    for (int k = 0; k < 4000; ++k) {
        double value = 0.0;
        // JSON has no spelling for infinity or NaN, and the writer refuses both. They are the
        // patterns whose 11 exponent bits are all ones, about one draw in 2048, so the loop seldom
        // repeats.
        do {
            value = std::bit_cast<double>(bits());
        } while (!std::isfinite(value));
        record.width = value;
        // The neighbouring double on the side of zero, one unit in the last place away, so a
        // writer that gives too few digits merges the two. Stepping towards zero also keeps the
        // value finite; a step outwards from the largest double would give infinity.
        record.view.distance = std::nextafter(value, 0.0);
        const CurveFileRead read = roundTrip(record);
        ASSERT_TRUE(read.ok);
        ASSERT_EQ(bitsOf(*read.record.width), bitsOf(value)) << value;
        ASSERT_EQ(bitsOf(*read.record.view.distance), bitsOf(*record.view.distance));
    }
}

// With the custom family the reader requires the expressions, as the table below shows for a
// missing kappa. The expressions must come back character for character, the parameters bit for
// bit: -2.0 / 3.0 has no finite decimal form and 1e-300 needs an exponent to stay short.
TEST(CurveFileTest, TheCustomFamilyKeepsItsExpressionsAndParameters) {
    CurveFileRecord record;
    record.family = customFamilyName;
    record.kappaExpression = "a*sin(s) + b";
    record.tauExpression = "c/(1+s^2)";
    record.a = 0.1;
    record.b = -2.0 / 3.0;
    record.c = 1e-300;
    const CurveFileRead read = roundTrip(record);
    ASSERT_TRUE(read.ok) << read.error.reason;
    EXPECT_EQ(read.record.kappaExpression, record.kappaExpression);
    EXPECT_EQ(read.record.tauExpression, record.tauExpression);
    expectSameBits(read.record.a, record.a, "a");
    expectSameBits(read.record.b, record.b, "b");
    expectSameBits(read.record.c, record.c, "c");
}

TEST(CurveFileTest, ANonFiniteNumberIsNotWrittenAndTheFieldIsNamed) {
    CurveFileRecord record;
    record.kappaMultiplier = std::numeric_limits<double>::infinity();
    std::string text;
    CurveFileError error;
    EXPECT_FALSE(formatCurveFile(record, text, error));
    EXPECT_EQ(error.field, "numbers.kappaMultiplier");
    // Starts again from an empty record; otherwise the infinity set above would still be there and
    // could be the field that is reported.
    record = CurveFileRecord{};
    // Only the middle component is bad, yet the writer is expected to name the whole vector,
    // "view.center", without an index. The reader is finer: for a bad element of the orientation
    // it gives the row and column.
    record.view.center = CurveFileVec3{0.0, std::nan(""), 0.0};
    EXPECT_FALSE(formatCurveFile(record, text, error));
    EXPECT_EQ(error.field, "view.center");
}

// What the reader refuses is not written: the file would not open again.
TEST(CurveFileTest, ATextLongerThanTheReaderTakesIsNotWrittenAndTheFieldIsNamed) {
    // Exactly at the limit, which the expected reason below puts at 4096 bytes. The four texts are
    // first shown to pass at this length, so the refusals that follow can come from nothing but
    // the added bytes.
    const std::string longest(curveFileTextLimit, 'x');
    CurveFileRecord record;
    record.family = customFamilyName;
    record.name = longest;
    record.description = longest;
    // Spaces fill the expression up to the limit: "s" and 4095 blanks make 4096 bytes while it
    // remains a plain "s". The tau expression does the same with "0".
    record.kappaExpression = "s" + std::string(curveFileTextLimit - 1, ' ');
    record.tauExpression = "0" + std::string(curveFileTextLimit - 1, ' ');
    const CurveFileRead read = roundTrip(record);
    ASSERT_TRUE(read.ok) << read.error.field << " " << read.error.reason;
    EXPECT_EQ(read.record.description, longest);

    // Pairs the name used in the file with the member that holds the text, as the two differ:
    // "curve.kappa" is kappaExpression. The pointer to member lets one loop lengthen each text in
    // turn.
    struct Case {
        const char* field;
        std::string CurveFileRecord::*text;
    };
    for (const Case& tooLong : {Case{"name", &CurveFileRecord::name}, Case{"description", &CurveFileRecord::description},
                                Case{"curve.kappa", &CurveFileRecord::kappaExpression},
                                Case{"curve.tau", &CurveFileRecord::tauExpression}}) {
        // A fresh copy for each case, so that just one text is too long and the field named in the
        // error is unambiguous. The two added bytes give 4098 against 4096.
        CurveFileRecord over = record;
        over.*tooLong.text += "\u03ba";  // two bytes of UTF-8 past the limit
        std::string text;
        CurveFileError error;
        EXPECT_FALSE(formatCurveFile(over, text, error)) << tooLong.field;
        EXPECT_EQ(error.field, tooLong.field);
        EXPECT_EQ(error.reason, "is longer than 4096 bytes");
    }
}

// The version and the curve's family are all this document gives. What a file leaves out must stay
// unset instead of being filled with a default: EXPECT_FALSE on an optional such as width asks
// whether it holds a value, not what the value is.
TEST(CurveFileTest, TheSmallestFileTakesEverythingElseFromTheProgram) {
    const CurveFileRead read = parseCurveFile(R"({"version": 1, "curve": {"family": "helix"}})");
    ASSERT_TRUE(read.ok) << read.error.reason;
    EXPECT_EQ(read.record.family, "helix");
    EXPECT_FALSE(read.record.numSteps);
    EXPECT_FALSE(read.record.width);
    EXPECT_FALSE(read.record.randomSeed);
    EXPECT_FALSE(read.record.view.orientation[0]);
    EXPECT_FALSE(read.record.view.tumble);
}

// Unknown keys stand at the top level and inside curve, numbers and view, each beside a known key
// that must still be read. Being passed over does not lift the limits on them: the table below has
// an unknown key refused for a number that overflows and another for its nesting.
TEST(CurveFileTest, UnknownKeysArePassedOver) {
    const CurveFileRead read = parseCurveFile(
        R"({"version": 1, "later": {"x": [1, 2]}, "curve": {"family": "vortex", "colour": "red"},
            "numbers": {"steps": 200, "glow": true}, "view": {"tumble": false, "fog": 0.5}})");
    ASSERT_TRUE(read.ok) << read.error.reason;
    EXPECT_EQ(read.record.family, "vortex");
    EXPECT_EQ(read.record.numSteps, 200);
    EXPECT_EQ(read.record.view.tumble, false);
}

// One row of the table. The name becomes the end of the test's name, so it must be unique and made
// of letters, digits or underscores. An empty field means the fault lies with the document as a
// whole. The text is a std::string because some rows contain a NUL byte, where a C string would
// end. reasonPart needs to be only a piece of the message.
struct BadDocument {
    const char* name;
    std::string text;
    const char* field;
    const char* reasonPart;
};

// Balanced brackets, so that depth is the one thing wrong: 3 gives [[[]]].
std::string deepNesting(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Splices the fragment in as raw text, so it may be something no JSON writer would produce, such
// as NaN. With "{}" the result is 59 bytes on one line, and the rows that expect a fault at byte
// 60 or 63 rely on that: a change to the envelope moves those positions.
std::string withNumbers(const std::string& numbers) {
    return R"({"version": 1, "curve": {"family": "helix"}, "numbers": )" + numbers + "}";
}
// The same envelope around a view. It adds two levels of nesting itself, the document and the
// view, so deepNesting(9) inside it reaches level 11, while an orientation matrix needs four.
std::string withView(const std::string& view) {
    return R"({"version": 1, "curve": {"family": "helix"}, "view": )" + view + "}";
}
// Supplies only the version; the caller's fragment must bring the family, unless a missing or
// wrong one is what the row is about.
std::string withCurve(const std::string& curve) { return R"({"version": 1, "curve": )" + curve + "}"; }

// Carries no state of its own. It ties the rows of the table to the TEST_P body, which runs once
// for each row as a separate test.
class CurveFileBadDocumentTest : public ::testing::TestWithParam<BadDocument> {};

// The field must match in full, the reason only in part, so the rest of a message can be reworded
// without touching the table. ok is asserted first because the error has a meaning only after a
// refusal.
TEST_P(CurveFileBadDocumentTest, IsRefusedNamingTheFieldAndTheReason) {
    const BadDocument& bad = GetParam();
    const CurveFileRead read = parseCurveFile(bad.text);
    ASSERT_FALSE(read.ok);
    EXPECT_EQ(read.error.field, bad.field);
    EXPECT_NE(read.error.reason.find(bad.reasonPart), std::string::npos) << read.error.reason;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurveFileBadDocumentTest,
    ::testing::Values(
        BadDocument{"Empty", "", "", "not a JSON document"},
        BadDocument{"Truncated", R"({"version": 1, "curve": {"fam)", "", "not a JSON document"},
        BadDocument{"NotAnObject", "[1, 2, 3]", "", "should be a JSON object"},
        BadDocument{"NoVersion", R"({"curve": {"family": "helix"}})", "version", "missing"},
        BadDocument{"VersionAsText", R"({"version": "1", "curve": {}})", "version", "not a string"},
        BadDocument{"NewerVersion", R"({"version": 2, "curve": {"family": "helix"}})", "version", "newer"},
        BadDocument{"VersionZero", R"({"version": 0, "curve": {}})", "version", "between 1 and"},
        BadDocument{"NoCurve", R"({"version": 1})", "curve", "missing"},
        BadDocument{"CurveNotAnObject", R"({"version": 1, "curve": "helix"})", "curve", "an object"},
        BadDocument{"UnknownFamily", withCurve(R"({"family": "spiral"})"), "curve.family", "\"spiral\" is none of"},
        BadDocument{"FamilyNumber", withCurve(R"({"family": 2})"), "curve.family", "should be a string"},
        BadDocument{"SeedTooLarge", withCurve(R"({"family": "random", "seed": 65536})"), "curve.seed", "between 0 and 65535"},
        BadDocument{"SeedNegative", withCurve(R"({"family": "random", "seed": -1})"), "curve.seed", "between 0 and 65535"},
        BadDocument{"SeedFraction", withCurve(R"({"family": "random", "seed": 1.5})"), "curve.seed", "whole number"},
        BadDocument{"CustomWithoutKappa", withCurve(R"({"family": "custom", "tau": "0"})"), "curve.kappa", "missing"},
        BadDocument{"CustomParameterAsText", withCurve(R"({"family": "custom", "kappa": "a", "tau": "0", "a": "1"})"),
                    "curve.a", "should be a number"},
        BadDocument{"HugeSteps", withNumbers(R"({"steps": 100000000000})"), "numbers.steps", "between 10 and 32767"},
        BadDocument{"HugerSteps", withNumbers(R"({"steps": 18446744073709551615})"), "numbers.steps", "between 10 and 32767"},
        BadDocument{"TooFewSteps", withNumbers(R"({"steps": 9})"), "numbers.steps", "between 10 and 32767"},
        BadDocument{"StepsFraction", withNumbers(R"({"steps": 125.5})"), "numbers.steps", "whole number"},
        BadDocument{"WidthAsText", withNumbers(R"({"width": "0.3"})"), "numbers.width", "not a string"},
        BadDocument{"NaNAsText", withNumbers(R"({"stepSize": "NaN"})"), "numbers.stepSize", "should be a number"},
        BadDocument{"InfinityAsText", withNumbers(R"({"kappaMultiplier": "Infinity"})"), "numbers.kappaMultiplier",
                    "should be a number"},
        BadDocument{"NullNumber", withNumbers(R"({"tauMultiplier": null})"), "numbers.tauMultiplier", "not null"},
        BadDocument{"OverflowingLiteral", withNumbers(R"({"width": 1e999})"), "numbers.width",
                    "too large a number (1e999)"},
        BadDocument{"OverflowingNegativeLiteral", withView(R"({"tumble": true, "distance": -1e999})"),
                    "view.distance", "too large a number (-1e999)"},
        BadDocument{"OverflowingInARow",
                    withView(R"({"orientation": [[1, 0, 0], [0, 1, 0], [0, 0, 1e400]], "center": [0, 0, 0]})"),
                    "view.orientation[2][2]", "too large a number"},
        BadDocument{"OverflowingAfterARow", withView(R"({"center": [0, 0, 0], "lensAngle": 2e308})"),
                    "view.lensAngle", "too large a number"},
        BadDocument{"OverflowingParameter", withCurve(R"({"family": "custom", "kappa": "a", "tau": "0", "a": 1e999})"),
                    "curve.a", "too large a number"},
        BadDocument{"OverflowingUnknownKey",
                    R"({"version": 1, "later": {"glow": 1e999}, "curve": {"family": "helix"}})", "later.glow",
                    "too large a number"},
        BadDocument{"OverflowingDocument", "1e999", "", "not a JSON document"},
        BadDocument{"StepsOfMoreDigitsThan64Bits", withNumbers(R"({"steps": 99999999999999999999999})"),
                    "numbers.steps", "between 10 and 32767"},
        BadDocument{"NegativeStepsOfMoreDigitsThan64Bits", withNumbers(R"({"steps": -99999999999999999999999})"),
                    "numbers.steps", "between 10 and 32767"},
        BadDocument{"StepsAsALargeDouble", withNumbers(R"({"steps": 1e6})"), "numbers.steps", "between 10 and 32767"},
        BadDocument{"SeedOfMoreDigitsThan64Bits",
                    withCurve(R"({"family": "random", "seed": 123456789012345678901234})"), "curve.seed",
                    "between 0 and 65535"},
        BadDocument{"NaNLiteral", withNumbers(R"({"width": NaN})"), "", "not a JSON document"},
        BadDocument{"ShortOrientation", withView(R"({"orientation": [[1, 0, 0], [0, 1, 0]]})"), "view.orientation",
                    "three rows"},
        BadDocument{"OrientationText", withView(R"({"orientation": [[1, 0, 0], [0, "1", 0], [0, 0, 1]]})"),
                    "view.orientation[1][1]", "should be a number"},
        BadDocument{"CenterOfTwo", withView(R"({"center": [1, 2]})"), "view.center", "three numbers"},
        BadDocument{"UnknownShading", withView(R"({"shading": "smooth"})"), "view.shading", "\"fast\" or \"pretty\""},
        BadDocument{"TumbleAsNumber", withView(R"({"tumble": 1})"), "view.tumble", "true or false"},
        BadDocument{"OutlinesAsText", withView(R"({"outlines": "no"})"), "view.outlines", "true or false"},
        BadDocument{"UnknownBackground", withView(R"({"background": "grey"})"), "view.background",
                    "\"classic-green\", \"white\" or \"black\", not \"grey\""},
        BadDocument{"BackgroundAsColour", withView(R"({"background": 16777215})"), "view.background",
                    "should be a string"},
        BadDocument{"UnknownProjection", withView(R"({"projection": "fisheye"})"), "view.projection",
                    "\"perspective\" or \"orthographic\""},
        BadDocument{"DeepNesting", deepNesting(100000), "", "deeper than"},
        BadDocument{"DeepInsideAKnownKey", withView(R"({"later": )" + deepNesting(9) + "}"), "", "deeper than"},
        BadDocument{"LongDescription",
                    R"({"version": 1, "description": ")" + std::string(curveFileTextLimit + 1, 'x') +
                        R"(", "curve": {"family": "helix"}})",
                    "description", "longer than 4096 bytes"},
        BadDocument{"InvalidUtf8Name", "{\"version\": 1, \"name\": \"\xff\", \"curve\": {\"family\": \"helix\"}}", "",
                    "not a JSON document"},
        BadDocument{"TooLarge", std::string(curveFileSizeLimit + 1, ' '), "", "larger than"},
        // The parser would stop at a NUL and call what came before whole.
        BadDocument{"NulAfterTheDocument", withNumbers("{}") + std::string(1, '\0') + "garbage", "",
                    "has a NUL byte at line 1, column 60 (byte 60)"},
        BadDocument{"NulInsideAString", std::string("{\"version\": 1, \"name\": \"a") + '\0' + "b\"}", "",
                    "has a NUL byte at line 1, column 26 (byte 26)"},
        BadDocument{"NulOnALaterLine", "{\"version\": 1,\n  \"curve\": {\"family\": \"helix\"}\n" +
                                           std::string(1, '\0') + "}", "",
                    "has a NUL byte at line 3, column 1 (byte 47)"},
        BadDocument{"GarbageAfterTheDocument", withNumbers("{}") + "\n  garbage", "",
                    "has more after the document, at line 2, column 3 (byte 63)"},
        BadDocument{"ASecondDocument", withNumbers("{}") + withNumbers("{}"), "",
                    "has more after the document, at line 1, column 60 (byte 60)"},
        BadDocument{"AClosingBracketTooMany", withNumbers("{}") + "}", "",
                    "has more after the document, at line 1, column 60 (byte 60)"}),
    [](const ::testing::TestParamInfo<BadDocument>& param) { return std::string(param.param.name); });

// JSON has one kind of number: 100.0 and 1e2 are the whole number 100.
TEST(CurveFileTest, AWholeNumberWithAFractionOfZeroIsWhole) {
    // The numbers are kept as text because their spelling is what is tested; as C++ literals,
    // 100.0 and 1e2 would be the same value before the parser saw them.
    struct Case {
        const char* version;
        const char* steps;
        const char* seed;
        int expectedSteps;
    };
    // 70e-1 is 7 and 10e-1 is 1, so a negative exponent does not by itself make a fraction.
    // 32767.0, 65535.0, 1.0e1 and 0.0 are the ends of the allowed ranges, which must hold for this
    // spelling too.
    for (const Case c : {Case{"1.0", "100.0", "7.0", 100}, Case{"1", "1e2", "70e-1", 100},
                         Case{"1.000", "32767.0", "65535.0", 32767}, Case{"10e-1", "1.0e1", "0.0", 10}}) {
        const CurveFileRead read = parseCurveFile(std::string(R"({"version": )") + c.version +
                                                  R"(, "curve": {"family": "random", "seed": )" + c.seed +
                                                  R"(}, "numbers": {"steps": )" + c.steps + "}}");
        ASSERT_TRUE(read.ok) << c.steps << ": " << read.error.field << " " << read.error.reason;
        EXPECT_EQ(read.record.version, 1);
        EXPECT_EQ(read.record.numSteps, c.expectedSteps) << c.steps;
    }
    // The other side of the rule: a fraction of one millionth is refused, not rounded to 100.
    const CurveFileRead fraction = parseCurveFile(withNumbers(R"({"steps": 100.000001})"));
    ASSERT_FALSE(fraction.ok);
    EXPECT_EQ(fraction.error.reason, "should be a whole number");
    // 2.0 must first pass as the whole number 2 and only then be compared with the known version.
    // The reason is therefore "newer", not that the number should be whole.
    const CurveFileRead newer = parseCurveFile(R"({"version": 2.0, "curve": {"family": "helix"}})");
    ASSERT_FALSE(newer.ok);
    EXPECT_NE(newer.error.reason.find("newer"), std::string::npos) << newer.error.reason;
}

// The 200 brackets are far more than the nesting the reader allows, so counting those in the
// string would refuse the document. An escaped quote and one more bracket follow, which checks
// that the string is still taken as open after the escape.
TEST(CurveFileTest, BracketsInsideStringsAreNotNesting) {
    const std::string brackets(200, '[');
    const CurveFileRead read =
        parseCurveFile(R"({"version": 1, "name": ")" + brackets + R"(\"[", "curve": {"family": "ruffle"}})");
    ASSERT_TRUE(read.ok) << read.error.reason;
    EXPECT_EQ(read.record.name, brackets + "\"[");
}

// Nesting is counted outside strings only, so the count must read a
// string's escapes as the parser does: a \" leaves the string open however
// many brackets follow it, and a \\ leaves the quote after it to end it.
TEST(CurveFileTest, EscapesInsideStringsAreReadAsEscapesWhenNestingIsCounted) {
    // Four more than the limit, so the brackets exceed it on their own wherever they are counted,
    // without relying on the level the enclosing object adds.
    const std::string opening(curveFileNestingLimit + 4, '[');
    const std::string closing(curveFileNestingLimit + 4, ']');
    struct Name {
        std::string written;  // in the file
        // What the parser should hand back once the escapes are undone: the two characters \" in
        // the file become a single quote here.
        std::string read;
    };
    // In the first name a counter that ends the string at \" would count the brackets and refuse
    // the file. In the second, the first two backslashes are one escaped backslash and the third
    // belongs to the quote, so the string again stays open, and the same holds for the \" after
    // the brackets.
    const Name accepted[] = {
        {R"(\")" + opening, R"(")" + opening},
        {R"(\\\")" + opening + R"(\")", R"(\")" + opening + R"(")"},
    };
    for (const Name& name : accepted) {
        const CurveFileRead read =
            parseCurveFile(R"({"version": 1, "name": ")" + name.written + R"(", "curve": {"family": "ruffle"}})");
        ASSERT_TRUE(read.ok) << name.written << ": " << read.error.reason;
        EXPECT_EQ(read.record.name, name.read);
    }
    // A name that ends in a backslash ends where its quote is: what follows
    // is counted.
    const CurveFileRead deep = parseCurveFile(R"({"version": 1, "name": "a\\", "later": )" + opening + closing +
                                              R"(, "curve": {"family": "ruffle"}})");
    // Here the quote after the two backslashes does close the name, so the brackets under "later"
    // are real nesting. A counter that looked only at the character before the quote would think
    // the string still open and miss them.
    ASSERT_FALSE(deep.ok);
    EXPECT_NE(deep.error.reason.find("deeper than"), std::string::npos) << deep.error.reason;
}

// GoogleTest builds a new fixture object for each test, so each one gets its own folder_ and a
// file name used twice, such as "a.volutrix", belongs to a different ScratchFolder.
class CurveFileOnDiskTest : public ::testing::Test {
protected:
    ScratchFolder folder_;
};

// Shows that the pair works through a real file. The name alone is compared, as
// EveryFieldReadsBackAsWritten compares the fields one by one on the same record.
TEST_F(CurveFileOnDiskTest, WrittenFileReadsBack) {
    const std::string path = folder_.pathOf("a.volutrix");
    ASSERT_TRUE(writeCurveFile(path, fullRecord()).ok);
    const CurveFileRead read = readCurveFile(path);
    ASSERT_TRUE(read.ok) << read.error.reason;
    EXPECT_EQ(read.record.name, "Trefoil");
}

TEST_F(CurveFileOnDiskTest, AHundredMegabyteFileIsRefusedBySizeWithoutBeingRead) {
    const std::string path = folder_.pathOf("huge.volutrix");
    {
        // The inner block closes the stream, so the opening of the document is on disk before
        // resize_file extends it.
        std::ofstream out(path, std::ios::binary);
        out << R"({"version": 1, "curve": {"family": "helix"}, "pad": ")";
    }
    // 100u << 20 is 104857600 bytes, a hundred times the 1024 KB in the message. The extension
    // reads as zeros, so a reader that went by content would complain of a NUL byte; the expected
    // reason shows that the size was what decided.
    fs::resize_file(path, 100u << 20);  // sparse: costs no disk
    const CurveFileRead read = readCurveFile(path);
    ASSERT_FALSE(read.ok);
    EXPECT_NE(read.error.reason.find("larger than 1024 KB"), std::string::npos) << read.error.reason;
}

// Only a regular file is read: a FIFO with no writer, a device that never
// ends and a folder are refused at once, without waiting for a byte.
TEST_F(CurveFileOnDiskTest, AnythingButARegularFileIsRefusedWithoutWaiting) {
    // A plain open of a FIFO for reading blocks until someone opens it for writing, and nobody
    // does here. A reader that opens it that way hangs this test instead of failing it.
    const std::string fifo = folder_.pathOf("f.volutrix");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder_.pathOf("d.volutrix"));
    // The link leads to a device that delivers zeros without end, so the type that counts is that
    // of the target, not of the link. /dev/null is the opposite case: it would read as an empty
    // document if its type were not looked at.
    fs::create_symlink("/dev/zero", folder_.pathOf("z.volutrix"));
    for (const std::string& path : {fifo, folder_.pathOf("d.volutrix"), folder_.pathOf("z.volutrix"),
                                    std::string("/dev/null")}) {
        const CurveFileRead read = readCurveFile(path);
        ASSERT_FALSE(read.ok) << path;
        EXPECT_EQ(read.error.field, "") << path;
        EXPECT_EQ(read.error.reason, "is not a regular file") << path;
    }
    // The refusal must leave the path as it was: still a FIFO, neither removed nor replaced by a
    // regular file.
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

// The counterpart of the link to /dev/zero above: being a link is no ground for refusal when the
// target is a regular file.
TEST_F(CurveFileOnDiskTest, ALinkToARegularFileIsRead) {
    const std::string path = folder_.pathOf("a.volutrix");
    ASSERT_TRUE(writeCurveFile(path, fullRecord()).ok);
    fs::create_symlink(path, folder_.pathOf("link.volutrix"));
    const CurveFileRead read = readCurveFile(folder_.pathOf("link.volutrix"));
    ASSERT_TRUE(read.ok) << read.error.reason;
    EXPECT_EQ(read.record.name, "Trefoil");
}

// A file rewritten while it is read, in place or replaced whole, reads as
// one version or the other, never as a mix of the two (the width of one
// and the step size of the other); a read that keeps meeting a write is
// refused, saying so.
TEST_F(CurveFileOnDiskTest, AFileRewrittenWhileItIsReadGivesOneVersion) {
    const std::string path = folder_.pathOf("racing.volutrix");
    // Takes the numbers as text so that their length is under control: "0.30" keeps its trailing
    // zero, which a formatted double would drop.
    const auto version = [](const char* width, const char* stepSize) {
        return std::string(R"({"version": 1, "curve": {"family": "helix"}, "numbers": {"width": )") + width +
               R"(, "stepSize": )" + stepSize + "}}\n";
    };
    const std::string versions[2] = {version("0.30", "0.10"), version("0.55", "0.25")};
    // Equal lengths matter for the writes in place: they neither grow nor shorten the file, so a
    // mix of old and new bytes is still a valid document. A torn read would therefore parse, and
    // shows only as a width from one version beside a step size from the other.
    ASSERT_EQ(versions[0].size(), versions[1].size());
    { std::ofstream(path, std::ios::binary) << versions[0]; }
    // done tells the writer to stop. writes counts its finished rounds, and the reads below wait
    // for ten of them, so they start with the writer already at work.
    std::atomic<bool> done{false};
    std::atomic<int> writes{0};
    std::thread writer([&] {
        for (int k = 0; !done; ++k, ++writes) {
            const std::string& text = versions[k % 2];
            // Rounds go in fours: k = 0 and 1 write the two versions in place, k = 2 and 3 write
            // them through writeFileWhole. Both ways of writing thus get both versions.
            if (k % 4 < 2) {
                // In place, as an editor that does not replace the file does.
                const int fd = ::open(path.c_str(), O_WRONLY);
                if (fd >= 0) {
                    if (::pwrite(fd, text.data(), text.size(), 0) < 0) break;
                    ::close(fd);
                }
            } else {
                writeFileWhole(path, [&](std::FILE* out) { return std::fputs(text.c_str(), out) >= 0; });
            }
        }
    });
    while (writes < 10) std::this_thread::yield();
    int refused = 0;
    for (int read = 0; read < 150; ++read) {
        const CurveFileRead got = readCurveFile(path);
        if (!got.ok) {
            // rfind with position 0 tries the start of the string only, so this asks whether the
            // reason begins with these words. A refusal for another cause, such as broken JSON,
            // fails the test; this one is merely counted.
            EXPECT_EQ(got.error.reason.rfind("changed each time it was read", 0), 0u) << got.error.reason;
            ++refused;
            continue;
        }
        ASSERT_TRUE(got.record.width && got.record.stepSize);
        // Exact comparison is sound here: the text 0.30 and the literal 0.30 both convert to the
        // double nearest to that decimal.
        const bool first = *got.record.width == 0.30 && *got.record.stepSize == 0.10;
        const bool second = *got.record.width == 0.55 && *got.record.stepSize == 0.25;
        EXPECT_TRUE(first || second) << "width " << *got.record.width << ", step size " << *got.record.stepSize;
    }
    // The writer uses path, versions and the counters by reference, so it must have ended before
    // they go out of scope; join waits for the round in progress.
    done = true;
    writer.join();
    // Puts the count into the test report. How many reads are refused depends on timing, so the
    // only bound is that not all 150 were; if they were, no version would have been compared at
    // all.
    RecordProperty("refused", refused);
    EXPECT_LT(refused, 150) << "no read got through";
}

// The reason must carry the system's own text for the failed open, so a user can tell a missing
// file from a malformed one.
TEST_F(CurveFileOnDiskTest, AMissingFileSaysWhy) {
    const CurveFileRead read = readCurveFile(folder_.pathOf("none.volutrix"));
    ASSERT_FALSE(read.ok);
    EXPECT_NE(read.error.reason.find("No such file"), std::string::npos) << read.error.reason;
}

TEST_F(CurveFileOnDiskTest, AFullDiskLeavesTheEarlierFileAsItWas) {
    const std::string path = folder_.pathOf("kept.volutrix");
    {
        std::ofstream out(path, std::ios::binary);
        out << "earlier";
    }
    // WriteFault makes this write fail as on a full disk. The old contents can survive only if the
    // target is left alone until the new file is complete; opening it for truncation first would
    // already have lost "earlier".
    const WriteOutcome outcome = writeCurveFile(path, fullRecord(), WriteFault{40});
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.reason.find("No space left"), std::string::npos) << outcome.reason;
    EXPECT_EQ(fileContents(path), "earlier");
}

// WriteOutcome is checked through a single string, so here the field name is part of the reason,
// where formatCurveFile reports the two separately. The last check wants no file at all, not even
// an empty one, left under the target name.
TEST_F(CurveFileOnDiskTest, ANonFiniteNumberWritesNoFile) {
    CurveFileRecord record;
    record.width = -std::numeric_limits<double>::infinity();
    const WriteOutcome outcome = writeCurveFile(folder_.pathOf("inf.volutrix"), record);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.reason, "numbers.width is not a finite number");
    EXPECT_FALSE(fs::exists(folder_.pathOf("inf.volutrix")));
}

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

// These choices are optional in both directions: given, they come back as written; not given,
// their keys are absent from the text and the record has no value for them.
TEST(CurveFileFrameChoices, ReadBackAsWrittenAndAreLeftOutWhenNotGiven) {
    CurveFileRecord record;
    record.family = "phone-cord";
    record.integrator = "accurate";
    record.view.ribbonFrame = "rotation-minimising";
    record.view.closeSeam = true;
    // Setting a choice to false is still a choice: it has to be written and read back as false.
    record.view.markInflections = false;
    std::string text;
    CurveFileError error;
    ASSERT_TRUE(formatCurveFile(record, text, error));
    const CurveFileRead read = parseCurveFile(text);
    ASSERT_TRUE(read.ok) << read.error.field << " " << read.error.reason;
    EXPECT_EQ(read.record.integrator, "accurate");
    EXPECT_EQ(read.record.view.ribbonFrame, "rotation-minimising");
    EXPECT_EQ(read.record.view.closeSeam, true);
    EXPECT_EQ(read.record.view.markInflections, false);

    // A file without the keys, as the classic program's were, has none.
    ASSERT_TRUE(formatCurveFile(CurveFileRecord{}, text, error));
    // The same string was filled by the first format, with both keys in it. These checks therefore
    // also need formatCurveFile to replace the old contents; if it appended, the earlier keys
    // would be found.
    EXPECT_EQ(text.find("integrator"), std::string::npos);
    EXPECT_EQ(text.find("ribbonFrame"), std::string::npos);
    const CurveFileRead plain = parseCurveFile(R"({"version": 1, "curve": {"family": "helix"}})");
    ASSERT_TRUE(plain.ok);
    EXPECT_FALSE(plain.record.integrator);
    EXPECT_FALSE(plain.record.view.ribbonFrame);
    EXPECT_FALSE(plain.record.view.closeSeam);
}

TEST(CurveFileFrameChoices, AnUnknownChoiceIsRefusedNamingTheField) {
    // Whole documents instead of fragments, each with a single fault. The integrator appears
    // twice, since a string that is not among the choices and a value of the wrong type get
    // different reasons: the first lists the choices and quotes the value, the second asks for a
    // string.
    struct Case {
        std::string text;
        const char* field;
        const char* reasonPart;
    };
    const Case cases[] = {
        {R"({"version": 1, "curve": {"family": "helix", "integrator": "runge-kutta"}})", "curve.integrator",
         R"(should be "classic" or "accurate", not "runge-kutta")"},
        {R"({"version": 1, "curve": {"family": "helix", "integrator": 4}})", "curve.integrator", "should be a string"},
        {R"({"version": 1, "curve": {"family": "helix"}, "view": {"ribbonFrame": "bishop"}})", "view.ribbonFrame",
         R"(should be "frenet" or "rotation-minimising")"},
        {R"({"version": 1, "curve": {"family": "helix"}, "view": {"closeSeam": "yes"}})", "view.closeSeam",
         "true or false"},
    };
    for (const Case& c : cases) {
        const CurveFileRead read = parseCurveFile(c.text);
        ASSERT_FALSE(read.ok) << c.text;
        EXPECT_EQ(read.error.field, c.field) << c.text;
        EXPECT_NE(read.error.reason.find(c.reasonPart), std::string::npos) << read.error.reason;
    }
}

}  // namespace
}  // namespace vx::test
