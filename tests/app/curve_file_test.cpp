// Curve files in the program: what is saved opens in a fresh program as the
// same ribbon and the same picture, byte for byte; a file that cannot be
// shown is refused with its field and reason, and changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/curve_file_actions.h"
#include "app/custom_curve.h"
#include "app/idle_cycle.h"
#include "app/curve_state.h"
#include "curve/random_source.h"
#include "curve/ribbon_builder.h"
#include "platform/window/window.h"
#include "app/window_bitmap.h"
#include "resources/command_ids.h"
#include "tests/app/program_run_fixture.h"
#include "io/png_writer.h"
#include "io/ribbon_export.h"
#include "tests/support/scratch_folder.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// Constant, so that the seed the Random family takes from the clock is the same in each run.
std::int64_t fixedClock() { return 1234567; }

// Drives a running program as a user would. The helpers are public because the scenario tables
// call them from lambdas outside the class. Those that send messages end with one cycle, so the
// program has acted on the input when they return. SetUp() here starts nothing itself: each test
// calls start() or startAndSettle() first.
class CurveFileProgramTest : public ProgramRunTest {
public:
    void SetUp() override {
        ProgramRunTest::SetUp();
        setCalendarClock(fixedClock);
        forgetCurveWords();  // none from an earlier test in this process
    }
    void TearDown() override {
        // The clock is set for the whole process, so it is taken back before the base is torn down
        // and does not reach the next test.
        setCalendarClock(nullptr);
        ProgramRunTest::TearDown();
    }

    // Sends all the characters and then runs a single cycle, so "NWk" is three changes but one
    // turn of the program. Two calls give two turns, which matters while the curve tumbles.
    void keys(const char* text) {
        for (const char* c = text; *c != '\0'; ++c) {
            // Through unsigned char, because a plain char may be signed and a byte above 127 would
            // then widen to a huge WParam.
            sendMessage(window, Msg::Char, static_cast<WParam>(static_cast<unsigned char>(*c)), 0);
        }
        cycle();
    }
    void command(uint16 id) {
        sendMessage(window, Msg::Command, id, 0);
        cycle();
    }
    void scroll(Msg bar, ScrollCode code) {
        sendMessage(window, bar, static_cast<WParam>(code), 0);
        cycle();
    }
    // The presses are sent together and share one cycle, as the characters in keys() do.
    void click(Msg button, int times) {
        for (int k = 0; k < times; ++k) sendMessage(window, button, 0, 0);
        cycle();
    }
    // One turn without input, for the lambdas that need time to pass.
    void idle() { cycle(); }
    WindowHandle programWindow() const { return window; }

protected:
    ScratchFolder folder_;
};

struct Scenario {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    std::function<void(CurveFileProgramTest&)> reach;
};

class CurveFileRoundTripTest : public CurveFileProgramTest, public ::testing::WithParamInterface<Scenario> {};

// Each reaches a state with keys, commands, scroll bars and the mouse, after
// the first build, so pans and dollies are not undone by it.
const Scenario scenarios[] = {
    {"AtStart", [](CurveFileProgramTest&) {}},
    {"RandomFamily", [](CurveFileProgramTest& t) { t.keys("6"); }},
    {"RandomFamilyRebuiltWithNewNumbers", [](CurveFileProgramTest& t) { t.keys("6"); t.keys("NWk"); }},
    {"Rotations",
     [](CurveFileProgramTest& t) {
         // Turns about different axes do not commute, so coming back to x at the end gives an
         // orientation that counts per axis could not describe. The file has to keep the
         // orientation itself.
         t.command(cmd::xRotate);
         t.command(cmd::yRotate);
         t.command(cmd::zRotate);
         t.command(cmd::xRotate);
     }},
    {"Pans",
     [](CurveFileProgramTest& t) {
         t.keys("++*");
         t.keys("-//");
         t.scroll(Msg::HScroll, ScrollCode::LineDown);
         t.scroll(Msg::VScroll, ScrollCode::PageUp);
     }},
    {"Dollies",
     [](CurveFileProgramTest& t) {
         // Three presses against one, so the two buttons cannot simply cancel out.
         t.click(Msg::LButtonDown, 3);
         t.click(Msg::RButtonDown, 1);
     }},
    {"DolliedThroughTheEye", [](CurveFileProgramTest& t) { t.click(Msg::LButtonDown, 30); }},
    {"Lens",
     [](CurveFileProgramTest& t) {
         t.keys("LLl");
         t.command(cmd::wideAngle);
     }},
    {"NarrowestLens", [](CurveFileProgramTest& t) { t.keys("llllllllll"); }},
    {"TwoColor", [](CurveFileProgramTest& t) { t.command(cmd::twoColor); }},
    {"FastShading", [](CurveFileProgramTest& t) { t.command(cmd::fastShading); }},
    {"FastShadingByKey", [](CurveFileProgramTest& t) { t.keys("o"); }},
    {"LightBelow", [](CurveFileProgramTest& t) { t.command(cmd::lightOnTop); }},
    {"LightBelowByKey", [](CurveFileProgramTest& t) { t.keys("u"); }},
    {"LightFlippedTwice", [](CurveFileProgramTest& t) { t.keys("u"); t.command(cmd::lightOnTop); }},
    {"TumbleOffAfterTurning",
     [](CurveFileProgramTest& t) {
         // Two turns of the tumble come before the space switches it off. The file must then carry
         // both the turned orientation and the tumble being off.
         t.idle();
         t.idle();
         t.keys(" ");
         t.command(cmd::yRotate);
     }},
    {"EverythingAtOnce",
     [](CurveFileProgramTest& t) {
         // The digit goes first, because it chooses the family that the letters after it then
         // change.
         t.keys("3NNwSSkTT");
         t.command(cmd::twoColor);
         t.command(cmd::fastShading);
         t.command(cmd::lightOnTop);
         t.keys("+*L");
         t.click(Msg::RButtonDown, 2);
         t.command(cmd::zRotate);
     }},
    {"Ruffle", [](CurveFileProgramTest& t) { t.keys("5n"); }},
    {"Handout",
     [](CurveFileProgramTest& t) {
         t.command(cmd::backgroundWhite);
         t.command(cmd::outlines);
     }},
    {"OrthographicOnBlackFaceOn",
     [](CurveFileProgramTest& t) {
         t.keys("2");
         t.command(cmd::backgroundBlack);
         t.command(cmd::orthographicProjection);
         t.command(cmd::lookAlongThirdAxis);
     }},
    {"PhoneCordFewestSteps", [](CurveFileProgramTest& t) { t.keys("4nnnnnnnnn"); }},
    {"CustomFamily",
     [](CurveFileProgramTest& t) {
         CustomCurve curve;
         // The two expressions use a, b and c between them, so each parameter shapes the ribbon
         // and a lost one would show.
         curve.kappa = "a*sin(s) + b";
         curve.tau = "c/(1 + s^2)";
         // 2.5 and 0.25 are exact in binary, but -1.0 / 3.0 is not and has no finite decimal form.
         // The file must write enough digits for the same double to come back, or the ribbon would
         // differ in its last places.
         curve.parameters = ExpressionParameters{2.5, 0.25, -1.0 / 3.0};
         CustomCurveRefusal refusal;
         // A failed ASSERT_TRUE returns from this lambda and not from the test, which records the
         // failure and runs on.
         ASSERT_TRUE(applyCustomCurve(t.programWindow(), curve, refusal));
         t.idle();
         t.keys("NT+");
     }},
};

TEST_P(CurveFileRoundTripTest, SavedStateOpensInAFreshProgramAsTheSameRibbonAndPicture) {
    startAndSettle();
    GetParam().reach(*this);
    cycle();
    // Taken before the save with no cycle in between, so they show the very state that is written.
    const std::string savedCsv = csv();
    const std::string savedPng = png();
    const std::string path = folder_.pathOf("state.volutrix");
    const CurveFileOutcome saved = saveCurveFile(window, path);
    ASSERT_TRUE(saved.ok) << saved.message;

    restart();
    const CurveFileOutcome opened = openCurveFile(window, path);
    ASSERT_TRUE(opened.ok) << opened.message;
    EXPECT_EQ(csv(), savedCsv);
    EXPECT_EQ(png(), savedPng);
    // And it says so again: saving the opened state writes the same file.
    const CurveFileOutcome again = saveCurveFile(window, folder_.pathOf("again.volutrix"));
    ASSERT_TRUE(again.ok) << again.message;
    // Comparing the files also catches settings that neither the ribbon nor the picture shows,
    // such as whether the tumble is on. It holds as long as a save writes nothing that depends on
    // its own path.
    EXPECT_EQ(fileContents(folder_.pathOf("again.volutrix")), fileContents(path));
}

INSTANTIATE_TEST_SUITE_P(States, CurveFileRoundTripTest, ::testing::ValuesIn(scenarios),
                         [](const ::testing::TestParamInfo<Scenario>& param) { return std::string(param.param.name); });

// After opening, the program goes on as it would have: the next cycles
// tumble and draw as in the program that saved.
TEST_F(CurveFileProgramTest, TheOpenedProgramGoesOnAsTheSavedOneWould) {
    startAndSettle();
    keys("6+L");
    const std::string path = folder_.pathOf("going-on.volutrix");
    ASSERT_TRUE(saveCurveFile(window, path).ok);
    // The same five cycles as after opening below. Each one can turn the curve further, so a
    // different count would give another picture.
    for (int k = 0; k < 5; ++k) cycle();
    const std::string laterPng = png();
    // A copy, because theViewer is a global that the restart and the opened file overwrite.
    const Viewer laterViewer = theViewer;

    restart();
    ASSERT_TRUE(openCurveFile(window, path).ok);
    for (int k = 0; k < 5; ++k) cycle();
    EXPECT_EQ(png(), laterPng);
    expectSameViewer(theViewer, laterViewer);
}

TEST_F(CurveFileProgramTest, OpeningMovesTheMarksToTheFilesFamilyAndSettings) {
    startAndSettle();
    const std::string path = folder_.pathOf("marks.volutrix");
    keys("5");
    // Each command moves a setting away from where the program starts. After the restart a mark
    // that the file failed to set would still stand at its starting value and be seen.
    command(cmd::twoColor);
    command(cmd::fastShading);
    command(cmd::lightOnTop);
    command(cmd::tumble);
    ASSERT_TRUE(saveCurveFile(window, path).ok);
    restart();
    ASSERT_TRUE(openCurveFile(window, path).ok);
    // Where items exclude each other, both sides are checked: the file's mark is set and the
    // starting one is cleared.
    EXPECT_TRUE(checked(cmd::ruffle));
    EXPECT_FALSE(checked(cmd::pseudobaseball));
    EXPECT_TRUE(checked(cmd::twoColor));
    EXPECT_TRUE(checked(cmd::fastShading));
    EXPECT_FALSE(checked(cmd::prettyShading));
    EXPECT_FALSE(checked(cmd::lightOnTop));
    EXPECT_FALSE(checked(cmd::tumble));
}

TEST_F(CurveFileProgramTest, OpeningMovesTheMarksToTheFilesLook) {
    startAndSettle();
    const std::string path = folder_.pathOf("look.volutrix");
    // Outlines are on at the start, so this command turns them off, and the file must say false.
    command(cmd::outlines);
    command(cmd::backgroundBlack);
    command(cmd::orthographicProjection);
    ASSERT_TRUE(saveCurveFile(window, path).ok);
    const std::string text = fileContents(path);
    // Looks at the text itself, so the field names, their values and the space after the colon are
    // fixed too. Reading the file back would not notice a change made in both the writer and the
    // reader.
    EXPECT_NE(text.find("\"background\": \"black\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"outlines\": false"), std::string::npos) << text;
    EXPECT_NE(text.find("\"projection\": \"orthographic\""), std::string::npos) << text;
    restart();
    ASSERT_TRUE(openCurveFile(window, path).ok);
    EXPECT_FALSE(checked(cmd::outlines));
    EXPECT_TRUE(checked(cmd::backgroundBlack));
    EXPECT_FALSE(checked(cmd::backgroundClassicGreen));
    EXPECT_TRUE(checked(cmd::orthographicProjection));
    EXPECT_FALSE(checked(cmd::perspectiveProjection));
    // A file without them, as every file before them, opens as the program
    // starts: outlined, green, in perspective.
    ASSERT_TRUE(openCurveFile(window, VOLUTRIX_GALLERY_DIR "/02-helix.volutrix").ok);
    EXPECT_TRUE(checked(cmd::outlines));
    EXPECT_TRUE(checked(cmd::backgroundClassicGreen));
    EXPECT_TRUE(checked(cmd::perspectiveProjection));
    // The marks are kept apart from what is drawn, so the viewer and the canvas are checked as
    // well.
    EXPECT_EQ(theViewer.orthographic, 0);
    EXPECT_EQ(appState.canvas->backgroundColor, rgb(0, 255, 0));
}

// A file that gives only the family draws what choosing the family draws in
// a program just started, seen whole: it keeps no place for the eye.
TEST_F(CurveFileProgramTest, AFileWithOnlyAFamilyDrawsTheFamilyWholeAsAFreshProgramFitsIt) {
    start();
    keys(" 3f");  // the first build, not turned by the tumble, then fitted
    const std::string expectedCsv = csv();
    const std::string expectedPng = png();
    restart();
    const std::string path = folder_.pathOf("vortex.volutrix");
    // The tumble is off here for the same reason as the space above: the two pictures can match
    // only if neither curve has turned.
    std::ofstream(path) << R"({"version": 1, "curve": {"family": "vortex"}, "view": {"tumble": false}})";
    cycle();
    keys("LLuo+2WW");  // whatever was shown before does not matter
    ASSERT_TRUE(openCurveFile(window, path).ok);
    // This turn does not move the view, since the file has switched the tumble off.
    cycle();
    EXPECT_EQ(csv(), expectedCsv);
    EXPECT_EQ(png(), expectedPng);
}

// --- the curve's name and description ----------------------------------------

const char describedWave[] = R"x({"version": 1, "name": "Wave \u03ba",
    "description": "A curvature that \"rolls\",\nover and over.",
    "curve": {"family": "custom", "kappa": "a*sin(s)", "tau": "b", "a": 2, "b": 0.5},
    "view": {"tumble": false}})x";

// The curve of describedWave as it would be typed. It must stay equal to that text in both
// expressions and in a, b and c, since the table below counts on typing it again being no change.
CustomCurve waveCurve() {
    CustomCurve curve;
    curve.kappa = "a*sin(s)";
    curve.tau = "b";
    curve.parameters = ExpressionParameters{2.0, 0.5, 1.0};  // c as the file leaves it
    return curve;
}

struct AfterOpening {
    const char* name;
    std::function<void(CurveFileProgramTest&)> change;
    // What the test expects after the change: true if the name and description are still there,
    // false if they are gone from both the program and the saved file.
    bool keepsTheWords;
};

class CurveWordsTest : public CurveFileProgramTest, public ::testing::WithParamInterface<AfterOpening> {};

// Applies the curve and runs a turn, so that it is in place before the test saves. It returns void
// because ASSERT_TRUE needs that, and a refusal ends this function but not the test that called
// it.
void typeCurve(CurveFileProgramTest& t, const CustomCurve& curve) {
    CustomCurveRefusal refusal;
    ASSERT_TRUE(applyCustomCurve(t.programWindow(), curve, refusal));
    t.idle();
}

// The name and description stay with the curve while it is that curve, and
// a save writes them; a new curve has none.
const AfterOpening afterOpening[] = {
    {"Nothing", [](CurveFileProgramTest&) {}, true},
    {"TheView",
     [](CurveFileProgramTest& t) {
         t.keys("+*Llou ");
         t.command(cmd::xRotate);
         t.command(cmd::twoColor);
         t.command(cmd::fastShading);
         t.click(Msg::LButtonDown, 2);
     },
     true},
    {"TheFiveNumbers",
     [](CurveFileProgramTest& t) {
         // The numbers, and resetting them, change how the same curve is drawn, so they do not
         // cost it its words.
         t.keys("NWwSkTT");
         t.command(cmd::resetParams);
     },
     true},
    {"TheSameCurveTypedAgain", [](CurveFileProgramTest& t) { typeCurve(t, waveCurve()); }, true},
    {"AnotherFamilyByKey", [](CurveFileProgramTest& t) { t.keys("3"); }, false},
    {"AnotherFamilyFromTheMenu", [](CurveFileProgramTest& t) { t.command(cmd::firstFamily + 1); }, false},
    {"TheRandomFamily", [](CurveFileProgramTest& t) { t.keys("6"); }, false},
    {"AnotherTau",
     [](CurveFileProgramTest& t) {
         CustomCurve curve = waveCurve();
         curve.tau = "b*s";
         typeCurve(t, curve);
     },
     false},
    {"AnotherParameter",
     [](CurveFileProgramTest& t) {
         CustomCurve curve = waveCurve();
         // Both expressions stay as they were. 2.5 in place of the file's 2 is enough to make it
         // another curve.
         curve.parameters.a = 2.5;
         typeCurve(t, curve);
     },
     false},
    {"AnotherFamilyAndBackToATypedOne",
     [](CurveFileProgramTest& t) {
         // Goes away and comes back to the custom family, but with cos for sin. The words must not
         // return just because the family is the same again.
         t.keys("2");
         CustomCurve curve = waveCurve();
         curve.kappa = "a*cos(s)";
         typeCurve(t, curve);
     },
     false},
};

TEST_P(CurveWordsTest, ASaveWritesThemWhileTheCurveIsTheOneOpened) {
    startAndSettle();
    const std::string path = folder_.pathOf("wave.volutrix");
    std::ofstream(path) << describedWave;
    ASSERT_TRUE(openCurveFile(window, path).ok);
    cycle();
    GetParam().change(*this);
    cycle();

    const std::string saved = folder_.pathOf("saved.volutrix");
    ASSERT_TRUE(saveCurveFile(window, saved).ok);
    const CurveFileRead read = readCurveFile(saved);
    ASSERT_TRUE(read.ok) << read.error.field << " " << read.error.reason;
    if (GetParam().keepsTheWords) {
        // In the file the escape is JSON's, left alone by the raw string and decoded by the
        // reader; here the compiler turns it into the same character. The quotes and the line
        // break in the description make the same trip.
        EXPECT_EQ(read.record.name, "Wave \u03ba");
        EXPECT_EQ(read.record.description, "A curvature that \"rolls\",\nover and over.");
        EXPECT_EQ(curveWordsOfProgram().name, "Wave \u03ba");
    } else {
        // Searches the text and not the record read back, because an empty field and an absent one
        // could look alike there.
        EXPECT_EQ(fileContents(saved).find("\"name\""), std::string::npos) << fileContents(saved);
        EXPECT_EQ(fileContents(saved).find("\"description\""), std::string::npos) << fileContents(saved);
        EXPECT_TRUE(curveWordsOfProgram().name.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, CurveWordsTest, ::testing::ValuesIn(afterOpening),
                         [](const ::testing::TestParamInfo<AfterOpening>& param) {
                             return std::string(param.param.name);
                         });

// The Random family's curve is its seed: a new one is a new curve.
TEST_F(CurveFileProgramTest, ARandomCurveKeepsItsWordsUntilItsSeedChanges) {
    startAndSettle();
    const std::string path = folder_.pathOf("walk.volutrix");
    std::ofstream(path) << R"({"version": 1, "name": "Walk", "curve": {"family": "random", "seed": 7}})";
    ASSERT_TRUE(openCurveFile(window, path).ok);
    // These keys change the numbers and leave the seed at 7, so it is still the same walk.
    keys("NNW");
    EXPECT_EQ(curveWordsOfProgram().name, "Walk");
    // This counts on the fixed clock not yielding 7 again; with the same seed the name would stay.
    keys("6");  // a fresh seed from the clock
    EXPECT_TRUE(curveWordsOfProgram().name.empty());
}

// A file without them leaves the curve without any; one that is refused
// leaves the curve, and its name, as they were.
TEST_F(CurveFileProgramTest, TheWordsAreTheLastOpenedFilesAndARefusedFileKeepsThem) {
    startAndSettle();
    const std::string described = folder_.pathOf("wave.volutrix");
    std::ofstream(described) << describedWave;
    const std::string bare = folder_.pathOf("bare.volutrix");
    // The raw string needs the delimiter x, because sin(s) followed by a quote would end a plain
    // one.
    std::ofstream(bare) << R"x({"version": 1, "curve": {"family": "custom", "kappa": "a*sin(s)", "tau": "b",
                               "a": 2, "b": 0.5}})x";
    const std::string bad = folder_.pathOf("bad.volutrix");
    // One step is below the least allowed, 10, so the file is refused although its name and family
    // are good. A name taken over before the numbers were checked would show up as Bad.
    std::ofstream(bad) << R"({"version": 1, "name": "Bad", "curve": {"family": "helix"}, "numbers": {"steps": 1}})";

    ASSERT_TRUE(openCurveFile(window, described).ok);
    EXPECT_FALSE(openCurveFile(window, bad).ok);
    EXPECT_EQ(curveWordsOfProgram().name, "Wave \u03ba");
    // Typing the same curve again keeps the words, but opening a file replaces them with its own,
    // even when it has none. This comes after the refused file, which needs words to keep.
    ASSERT_TRUE(openCurveFile(window, bare).ok);  // the same curve, without them
    EXPECT_TRUE(curveWordsOfProgram().name.empty());
    EXPECT_TRUE(curveWordsOfProgram().description.empty());
}

TEST_F(CurveFileProgramTest, WordsGivenToTheCurveShownAreSavedAndGoWithIt) {
    startAndSettle();
    // The family is chosen before the words are given, because they belong to the curve shown at
    // that moment.
    keys("4");
    setCurveWords({"Cord", "Coils."});
    keys("W");
    const std::string path = folder_.pathOf("cord.volutrix");
    ASSERT_TRUE(saveCurveFile(window, path).ok);
    const CurveFileRead read = readCurveFile(path);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.record.name, "Cord");
    EXPECT_EQ(read.record.description, "Coils.");
    // The words are not erased when another curve is shown. They are withheld, and come back with
    // the curve they were given to.
    keys("5");
    EXPECT_TRUE(curveWordsOfProgram().name.empty());
    keys("4");  // the same family again is the same curve
    EXPECT_EQ(curveWordsOfProgram().name, "Cord");
}

// --- files that cannot be shown ----------------------------------------------

struct BadFile {
    const char* name;
    // A std::string and not a literal, so that entries can be put together by the helpers below or
    // by repeating a character.
    std::string text;
    const char* messagePart;
};

// The body brings its own braces: numbers with {"steps": 5} gives {"version": 1, "curve":
// {"family": "helix"}, "numbers": {"steps": 5}}. The curve is good, so the section is what gets
// refused.
std::string helixWith(const std::string& section, const std::string& body) {
    return R"({"version": 1, "curve": {"family": "helix"}, ")" + section + R"(": )" + body + "}";
}
// Unlike helixWith(), takes bare members without braces, and closes both the curve and the
// document after them.
std::string customCurve(const std::string& body) {
    return R"({"version": 1, "curve": {"family": "custom", )" + body + "}}";
}

// Each entry should fail for one reason, named by its message. The mirrored orientation has
// perpendicular rows of length 1, so it passes for a rotation until its handedness is checked.
// 1/(s-a) with a = 0.5 has its pole at s = 0.5. sqrt(10-s) is good at the start and fails once s
// passes 10, so looking at the first point alone would accept it. The last entry opens 50000
// arrays, which a reader that recurses without a limit could run out of stack on.
const BadFile badFiles[] = {
    {"Empty", "", "is not a JSON document"},
    {"Truncated", R"({"version": 1, "curve": {"family": "hel)", "is not a JSON document"},
    {"NotAnObject", R"("helix")", "should be a JSON object"},
    {"WrongType", helixWith("numbers", R"({"width": "wide"})"), "the field numbers.width should be a number, not a string"},
    {"HugeSteps", helixWith("numbers", R"({"steps": 1000000})"), "the field numbers.steps should be between 10 and 32767"},
    {"NaNAsText", helixWith("numbers", R"({"stepSize": "NaN"})"), "numbers.stepSize should be a number"},
    {"InfinityAsText", helixWith("view", R"({"distance": "-Infinity"})"), "view.distance should be a number"},
    {"LensTooWide", helixWith("view", R"({"lensAngle": 3.0})"), "the field view.lensAngle should be an angle"},
    {"LensZero", helixWith("view", R"({"lensAngle": 0})"), "the field view.lensAngle should be an angle"},
    {"OrientationNotARotation", helixWith("view", R"({"orientation": [[2, 0, 0], [0, 1, 0], [0, 0, 1]]})"),
     "view.orientation should be a rotation"},
    {"OrientationMirrored", helixWith("view", R"({"orientation": [[1, 0, 0], [0, 1, 0], [0, 0, -1]]})"),
     "not a mirror image"},
    {"KappaDoesNotCompile", customCurve(R"("kappa": "sin(s", "tau": "0")"), "the field curve.kappa does not compile"},
    {"TauUnknownName", customCurve(R"("kappa": "1", "tau": "q*s")"), "the field curve.tau does not compile"},
    {"KappaNotFinite", customCurve(R"x("kappa": "1/(s-a)", "tau": "0", "a": 0.5)x"),
     "the field curve.kappa is not a finite number"},
    {"TauNotFiniteLater", R"x({"version": 1, "curve": {"family": "custom", "kappa": "1", "tau": "sqrt(10-s)"},
        "numbers": {"steps": 200}})x",
     "the field curve.tau is not a finite number"},
    {"NewerVersion", R"({"version": 7, "curve": {"family": "helix"}})", "the field version is 7, from a newer program"},
    {"DeepNesting", std::string(50000, '[') + std::string(50000, ']'), "nests arrays and objects deeper than"},
};

class CurveFileRefusalTest : public CurveFileProgramTest, public ::testing::WithParamInterface<BadFile> {};

// Everything of the program a file could change.
struct ProgramState {
    CurveParams params;
    RandomFamilyState random;
    std::string customKappa;
    std::string customTau;
    Viewer viewer;
    uint8 tumbleOn;
    uint8 lightOnTop;
    Vec3 light;
    uint16 checkedFamilyItem;
    // Kept as well as the picture, since a refused file that merely asked for a rebuild would
    // change nothing visible until the next cycle.
    uint8 rebuildFlag;
    uint8 redrawFlag;
    uint8 twoColor;
    // The menu's own mark, which could move even when the drawing does not.
    bool fastMark;
    std::vector<ColorRef> pixels;
    std::vector<RibbonSample> ribbon;
};

ProgramState programState(WindowHandle window) {
    // The values are matched to the fields by their order. A new field goes in the same place in
    // both, and also needs its line in expectSameState().
    ProgramState state{curveParams,
                       randomFamilyState,
                       customFamilyState.kappa.text(),
                       customFamilyState.tau.text(),
                       theViewer,
                       appState.tumbleOn,
                       appState.lightOnTop,
                       appState.lightDirection,
                       appState.checkedFamilyItem,
                       appState.rebuildFlag,
                       appState.redrawFlag,
                       appState.canvas->twoColor,
                       isMenuItemChecked(getMenu(window), cmd::fastShading),
                       window->surface.pixels,
                       {shellRibbon.samples(), shellRibbon.samples() + shellRibbon.count()}};
    return state;
}

void expectSameState(const ProgramState& after, const ProgramState& before) {
    // EXPECT and not ASSERT, so that one run lists all the differences up to the ribbon.
    EXPECT_EQ(after.params.family, before.params.family);
    EXPECT_EQ(after.params.kappaFn, before.params.kappaFn);
    EXPECT_EQ(after.params.numSteps, before.params.numSteps);
    EXPECT_EQ(after.params.width, before.params.width);
    EXPECT_EQ(after.params.stepSize, before.params.stepSize);
    EXPECT_EQ(after.params.kappaMultiplier, before.params.kappaMultiplier);
    EXPECT_EQ(after.random.seedPending, before.random.seedPending);
    EXPECT_EQ(after.random.randomSeed, before.random.randomSeed);
    EXPECT_EQ(after.customKappa, before.customKappa);
    EXPECT_EQ(after.customTau, before.customTau);
    expectSameViewer(after.viewer, before.viewer);
    EXPECT_EQ(after.tumbleOn, before.tumbleOn);
    EXPECT_EQ(after.lightOnTop, before.lightOnTop);
    EXPECT_EQ(after.light, before.light);
    EXPECT_EQ(after.checkedFamilyItem, before.checkedFamilyItem);
    EXPECT_EQ(after.rebuildFlag, before.rebuildFlag);
    EXPECT_EQ(after.redrawFlag, before.redrawFlag);
    EXPECT_EQ(after.twoColor, before.twoColor);
    EXPECT_EQ(after.fastMark, before.fastMark);
    // Compared inside EXPECT_TRUE, so that a failure prints this short message and not the pixel
    // values.
    EXPECT_TRUE(after.pixels == before.pixels) << "the picture changed";
    // Must stop on a mismatch: the comparison below reads as many samples as there were before,
    // and would run past the end of a shorter ribbon.
    ASSERT_EQ(after.ribbon.size(), before.ribbon.size());
    // Compares bytes, so a NaN matches itself and 0.0 does not match -0.0.
    EXPECT_EQ(0, std::memcmp(after.ribbon.data(), before.ribbon.data(), before.ribbon.size() * sizeof(RibbonSample)));
}

TEST_P(CurveFileRefusalTest, IsRefusedWithItsMessageAndChangesNothing) {
    startAndSettle();
    keys("6NL+");  // a state of its own, unlike the file's
    // Taken after the cycle in keys(), and none is run until the second look, so the tumble cannot
    // be what makes a difference.
    const ProgramState before = programState(window);
    const std::string path = folder_.pathOf("bad.volutrix");
    // Binary, so that the bytes in the table reach the file unchanged.
    std::ofstream(path, std::ios::binary) << GetParam().text;

    const CurveFileOutcome outcome = openCurveFile(window, path);
    EXPECT_FALSE(outcome.ok);
    // The message has to name the file as well as the reason.
    EXPECT_NE(outcome.message.find("The curve file " + path), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find(GetParam().messagePart), std::string::npos) << outcome.message;
    expectSameState(programState(window), before);
}

INSTANTIATE_TEST_SUITE_P(Table, CurveFileRefusalTest, ::testing::ValuesIn(badFiles),
                         [](const ::testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

TEST_F(CurveFileProgramTest, AHundredMegabyteFileIsRefusedBySizeAndChangesNothing) {
    startAndSettle();
    const ProgramState before = programState(window);
    const std::string path = folder_.pathOf("huge.volutrix");
    std::ofstream(path) << R"({"version": 1, "curve": {"family": "ruffle"}, "pad": ")";
    // Stretches the file to 100 * 1048576 bytes with zeros, a hundred times the limit, without the
    // test having to write them. The beginning looks like a curve file, so the size is what must
    // refuse it.
    fs::resize_file(path, 100u << 20);
    const CurveFileOutcome outcome = openCurveFile(window, path);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find("is larger than 1024 KB"), std::string::npos) << outcome.message;
    expectSameState(programState(window), before);
}

TEST_F(CurveFileProgramTest, AStateWithANumberBeyondTheDoublesIsNotSaved) {
    startAndSettle();
    // Still finite, being under the largest double of about 1.8e308, so the infinity comes from
    // the program's own key.
    curveParams.width = 1.5e308;
    keys("W");  // the Width becomes an infinity
    const std::string path = folder_.pathOf("infinite.volutrix");
    const CurveFileOutcome outcome = saveCurveFile(window, path);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find("numbers.width is not a finite number"), std::string::npos) << outcome.message;
    // The refusal must not leave an empty or half-written file behind.
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(CurveFileProgramTest, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    startAndSettle();
    // A save does not create the folders on the way to its file.
    const CurveFileOutcome missingFolder = saveCurveFile(window, folder_.pathOf("no/such/folder.volutrix"));
    EXPECT_FALSE(missingFolder.ok);
    EXPECT_NE(missingFolder.message.find("No such file or directory"), std::string::npos) << missingFolder.message;
    // The WriteFault makes the write fail as it would on a full disk, without needing one.
    const CurveFileOutcome full = saveCurveFile(window, folder_.pathOf("full.volutrix"), WriteFault{100});
    EXPECT_FALSE(full.ok);
    EXPECT_NE(full.message.find("No space left on device"), std::string::npos) << full.message;
    // Covers both failures, and would find a partly written file or a temporary one under any
    // name.
    EXPECT_TRUE(fs::is_empty(folder_.path()));
}

// The window opens a curve file through the same reader: a FIFO is refused
// at once, and nothing changes.
TEST_F(CurveFileProgramTest, AFifoIsRefusedWithoutWaitingAndChangesNothing) {
    startAndSettle();
    const ProgramState before = programState(window);
    const std::string path = folder_.pathOf("f.volutrix");
    // Nobody writes to this FIFO, so an ordinary open for reading would wait forever and hang the
    // test. The program has to see what kind of file it is before it waits.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const CurveFileOutcome outcome = openCurveFile(window, path);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "The curve file " + path + " is not a regular file.");
    expectSameState(programState(window), before);
}

// A curve so large that no view of it can be drawn (its centre or distance
// overflow) is still a curve: it is saved without the view's parts that are
// not finite, and the file opens again as the same curve.
TEST_F(CurveFileProgramTest, ACurveWhoseViewCannotBeDrawnIsSavedWithoutThatPartAndOpens) {
    startAndSettle();
    const std::string huge = folder_.pathOf("huge.volutrix");
    // 1e200 is a good double, but its square, 1e400, is beyond them all. Lengths worked out from
    // squares therefore overflow while the number itself can still be saved.
    std::ofstream(huge) << R"({"version": 1, "curve": {"family": "pseudobaseball"}, "numbers": {"stepSize": 1e200}})";
    ASSERT_TRUE(openCurveFile(window, huge).ok);
    const std::string saved = folder_.pathOf("saved.volutrix");
    const CurveFileOutcome outcome = saveCurveFile(window, saved);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    const std::string text = fileContents(saved);
    // The field must be left out altogether, since JSON has no way to write an infinity as a
    // number.
    EXPECT_EQ(text.find("distance"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("stepSize": 1e+200)"), std::string::npos) << text;
    const CurveFileOutcome reopened = openCurveFile(window, saved);
    EXPECT_TRUE(reopened.ok) << reopened.message;
    // Compared exactly, because the text 1e+200 must read back as the same double.
    EXPECT_EQ(curveParams.stepSize, 1e200);
}

}  // namespace
}  // namespace vx::test
