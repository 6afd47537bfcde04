// Every row of the command and character tables: the change it makes, the
// flag it raises and the marks it moves, with everything else left alone.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app/main_window_proc.h"
#include "app/shell_actions.h"
#include "app/window_bitmap.h"
#include "resources/command_ids.h"
#include "tests/app/shell_fixture.h"
#include "viewer/viewer_motion.h"

namespace vx::test {
namespace {

// The items whose marks snapshot() reads. Marks are compared as whole maps, so a row that sets the
// mark of an item left out here would fail.
const uint16 markedItems[] = {cmd::pseudobaseball, cmd::helix, cmd::vortex, cmd::phoneCord,
                              cmd::ruffle, cmd::random, cmd::twoColor, cmd::fastShading,
                              cmd::prettyShading, cmd::tumble, cmd::lightOnTop};

// Everything a handler may change.
struct Snapshot {
    CurveParams curve;
    uint8 tumbleOn = 0;
    uint16 checkedFamilyItem = 0;
    uint8 lightOnTop = 0;
    Vec3 light;
    uint8 twoColor = 0;
    Viewer viewer;
    std::map<uint16, bool> marks;
};

// A row names the one flag that must be 1, and the other must stay 0. None wants both at 0.
enum class Flag { None, Rebuild, Redraw };

// One message and its outcome. expect works on a copy of the state taken just before the message,
// so it can be written as a change and not as a full state.
struct Row {
    std::string name;
    Msg message;
    uint16 wParam;
    Flag flag;
    // Turns the state before into the state expected after.
    std::function<void(Snapshot&)> expect;
};

// GoogleTest finds this by argument lookup, so it has to stay in Row's namespace; failures then
// show the name instead of raw bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// Choosing a family leaves both multipliers alone. index runs from 0 to 5 and picks the same
// column in each table: 3 gives the phone cord with 160 steps, width 0.2 and step size 0.1.
void family(Snapshot& s, int16 index) {
    s.curve.family = index;
    static const CurveFn kappa[] = {pseudobaseballKappa, helixKappa, vortexKappa,
                                    phoneCordKappa, ruffleKappa, randomKappa};
    static const CurveFn tau[] = {pseudobaseballTau, helixTau, vortexTau, phoneCordTau, ruffleTau, randomTau};
    static const int16 steps[] = {125, 125, 200, 160, 100, 125};
    static const double width[] = {0.3, 0.3, 0.1, 0.2, 3.5, 0.3};
    static const double stepSize[] = {0.1, 0.1, 0.02, 0.1, 37.699111836 / 100, 0.1};
    s.curve.kappaFn = kappa[index];
    s.curve.tauFn = tau[index];
    s.curve.numSteps = steps[index];
    s.curve.width = width[index];
    s.curve.stepSize = stepSize[index];
    // The old mark goes before the new one is set; the other way round, choosing the family
    // already chosen would end with no mark.
    s.marks[s.checkedFamilyItem] = false;
    s.checkedFamilyItem = static_cast<uint16>(cmd::pseudobaseball + index);
    s.marks[s.checkedFamilyItem] = true;
}

// The expected view comes from the viewer's own motion functions, so these rows test which motion
// a message starts and by how much, not its arithmetic. The lambda copies its arguments because it
// runs after this call has returned.
std::function<void(Snapshot&)> rotated(double ax, double ay, double az) {
    return [=](Snapshot& s) { rotateViewer(s.viewer, ax, ay, az); };
}
std::function<void(Snapshot&)> lens(double factor) {
    return [=](Snapshot& s) { setLensAngle(s.viewer, factor * s.viewer.lensAngle); };
}
std::function<void(Snapshot&)> panned(int16 dx, int16 dy) {
    return [=](Snapshot& s) { panViewer(s.viewer, dx, dy); };
}
// The member pointer lets one helper serve width, step size and both multipliers. A decrease
// divides by 1.5 instead of multiplying by 2/3, as results are compared without tolerance. From
// 2.25 the two ways lead to 3.375 and 1.5.
std::function<void(Snapshot&)> times(double CurveParams::*field, bool increase) {
    return [=](Snapshot& s) {
        double& v = s.curve.*field;
        v = increase ? v * 1.5 : v / 1.5;
    };
}
std::function<void(Snapshot&)> familyOf(int16 index) {
    return [=](Snapshot& s) { family(s, index); };
}
void nothing(Snapshot&) {}

// 1.3 times this is 1 to within rounding, so l takes back what L widens.
const double lensNarrow = 0.7692307692307692;

std::vector<Row> commandRows() {
    using C = CurveParams;
    // The rows assume the state after startup: 125 steps, tumbling on, light on top, pretty
    // shading, one color. Toggles are therefore written as the result of one press, and the step
    // counts as whole numbers: 125 * 1.5 = 187.5 gives 187 and 125 / 1.5 = 83.3 gives 83.
    std::vector<Row> rows = {
        {"ResetParams", Msg::Command, cmd::resetParams, Flag::Rebuild,
         [](Snapshot& s) { s.curve.kappaMultiplier = s.curve.tauMultiplier = 1.0; }},
        {"LightOnTop", Msg::Command, cmd::lightOnTop, Flag::None,
         [](Snapshot& s) {
             // The row has Flag::None because the command changes the light without asking for a
             // frame; the last MarksTest shows when it appears.
             s.lightOnTop = 0;
             s.light = Vec3{-0.0, -1.0, -0.0};
             s.marks[cmd::lightOnTop] = false;
         }},
        {"FastShading", Msg::Command, cmd::fastShading, Flag::Redraw,
         [](Snapshot& s) { s.marks[cmd::fastShading] = true, s.marks[cmd::prettyShading] = false; }},
        {"PrettyShading", Msg::Command, cmd::prettyShading, Flag::Redraw, nothing},
        {"TwoColor", Msg::Command, cmd::twoColor, Flag::Redraw,
         [](Snapshot& s) { s.twoColor = 1, s.marks[cmd::twoColor] = true; }},
        {"Tumble", Msg::Command, cmd::tumble, Flag::None,
         [](Snapshot& s) { s.tumbleOn = 0, s.marks[cmd::tumble] = false; }},
        {"XRotate", Msg::Command, cmd::xRotate, Flag::Redraw, rotated(0.5235987755, 0, 0)},
        {"YRotate", Msg::Command, cmd::yRotate, Flag::Redraw, rotated(0, 0.5235987755, 0)},
        {"ZRotate", Msg::Command, cmd::zRotate, Flag::Redraw, rotated(0, 0, 0.5235987755)},
        {"WideAngle", Msg::Command, cmd::wideAngle, Flag::Redraw, lens(1.5)},
        {"Telephoto", Msg::Command, cmd::telephoto, Flag::Redraw, lens(2.0 / 3.0)},
        {"StepsIncrease", Msg::Command, cmd::stepsIncrease, Flag::Rebuild,
         [](Snapshot& s) { s.curve.numSteps = 187; }},
        {"StepsDecrease", Msg::Command, cmd::stepsDecrease, Flag::Rebuild,
         [](Snapshot& s) { s.curve.numSteps = 83; }},
        {"WidthIncrease", Msg::Command, cmd::widthIncrease, Flag::Rebuild, times(&C::width, true)},
        {"WidthDecrease", Msg::Command, cmd::widthDecrease, Flag::Rebuild, times(&C::width, false)},
        {"StepSizeIncrease", Msg::Command, cmd::stepSizeIncrease, Flag::Rebuild, times(&C::stepSize, true)},
        {"StepSizeDecrease", Msg::Command, cmd::stepSizeDecrease, Flag::Rebuild, times(&C::stepSize, false)},
        {"KappaIncrease", Msg::Command, cmd::kappaIncrease, Flag::Rebuild, times(&C::kappaMultiplier, true)},
        {"KappaDecrease", Msg::Command, cmd::kappaDecrease, Flag::Rebuild, times(&C::kappaMultiplier, false)},
        {"TauIncrease", Msg::Command, cmd::tauIncrease, Flag::Rebuild, times(&C::tauMultiplier, true)},
        {"TauDecrease", Msg::Command, cmd::tauDecrease, Flag::Rebuild, times(&C::tauMultiplier, false)},
        {"ShowCurrentParams", Msg::Command, cmd::showCurrentParams, Flag::None, nothing},
        {"About", Msg::Command, cmd::about, Flag::None, nothing},
        {"Contents", Msg::Command, cmd::helpContents, Flag::None, nothing},
        {"UnknownCommand", Msg::Command, 999, Flag::None, nothing},
        {"UnknownCommandZero", Msg::Command, 0, Flag::None, nothing},
    };
    const char* names[] = {"Pseudobaseball", "Helix", "Vortex", "PhoneCord", "Ruffle", "Random"};
    for (int16 i = 0; i < 6; ++i) {
        rows.push_back({std::string("Family") + names[i], Msg::Command,
                        static_cast<uint16>(cmd::pseudobaseball + i), Flag::Rebuild, familyOf(i)});
    }
    return rows;
}

std::vector<Row> characterRows() {
    using C = CurveParams;
    // For K, T, S, W, N and L the capital increases and the small letter decreases, so both need
    // rows. 0 and 7 lie just outside the family keys 1 to 6, and Q checks that only the small q
    // asks for a redraw.
    std::vector<Row> rows = {
        {"Space", Msg::Char, ' ', Flag::None, [](Snapshot& s) { s.tumbleOn = 0, s.marks[cmd::tumble] = false; }},
        {"Star", Msg::Char, '*', Flag::Redraw, panned(0, -50)},
        {"Plus", Msg::Char, '+', Flag::Redraw, panned(-50, 0)},
        {"Minus", Msg::Char, '-', Flag::Redraw, panned(50, 0)},
        {"Slash", Msg::Char, '/', Flag::Redraw, panned(0, 50)},
        {"K", Msg::Char, 'K', Flag::Rebuild, times(&C::kappaMultiplier, true)},
        {"k", Msg::Char, 'k', Flag::Rebuild, times(&C::kappaMultiplier, false)},
        {"T", Msg::Char, 'T', Flag::Rebuild, times(&C::tauMultiplier, true)},
        {"t", Msg::Char, 't', Flag::Rebuild, times(&C::tauMultiplier, false)},
        {"S", Msg::Char, 'S', Flag::Rebuild, times(&C::stepSize, true)},
        {"s", Msg::Char, 's', Flag::Rebuild, times(&C::stepSize, false)},
        {"W", Msg::Char, 'W', Flag::Rebuild, times(&C::width, true)},
        {"w", Msg::Char, 'w', Flag::Rebuild, times(&C::width, false)},
        {"N", Msg::Char, 'N', Flag::Rebuild, [](Snapshot& s) { s.curve.numSteps = 187; }},
        {"n", Msg::Char, 'n', Flag::Rebuild, [](Snapshot& s) { s.curve.numSteps = 83; }},
        {"L", Msg::Char, 'L', Flag::Redraw, lens(1.3)},
        {"l", Msg::Char, 'l', Flag::Redraw, lens(lensNarrow)},
        {"O", Msg::Char, 'O', Flag::Redraw, nothing},
        {"o", Msg::Char, 'o', Flag::Redraw, nothing},  // the shading marks stay
        {"q", Msg::Char, 'q', Flag::Redraw, nothing},
        {"u", Msg::Char, 'u', Flag::Redraw, [](Snapshot& s) { s.light = Vec3{-0.0, -1.0, -0.0}; }},
        {"UnknownX", Msg::Char, 'x', Flag::None, nothing},
        {"UnknownZero", Msg::Char, '0', Flag::None, nothing},
        {"UnknownSeven", Msg::Char, '7', Flag::None, nothing},
        {"UnknownQ", Msg::Char, 'Q', Flag::None, nothing},
    };
    for (int16 i = 0; i < 6; ++i) {
        rows.push_back({std::string("Digit") + static_cast<char>('1' + i), Msg::Char,
                        static_cast<uint16>('1' + i), Flag::Rebuild, familyOf(i)});
    }
    return rows;
}

class HandlerTableTest : public ShellTest, public ::testing::WithParamInterface<Row> {
protected:
    // Copies the live state by value, so a snapshot keeps its contents when a later message
    // changes the program.
    Snapshot snapshot() const {
        Snapshot s;
        s.curve = curveParams;
        s.tumbleOn = appState.tumbleOn;
        s.checkedFamilyItem = appState.checkedFamilyItem;
        s.lightOnTop = appState.lightOnTop;
        s.light = appState.lightDirection;
        s.twoColor = appState.canvas->twoColor;
        s.viewer = theViewer;
        // Read through checked() and not worked out from the state, so a mark out of step with its
        // state shows.
        for (uint16 id : markedItems) s.marks[id] = checked(id);
        return s;
    }
};

TEST_P(HandlerTableTest, ChangesExactlyWhatItsRowSays) {
    const Row& row = GetParam();
    // Flags raised by starting up must be gone before the message, or the None rows would see
    // them.
    startAndSettle();
    // Multipliers away from 1 so that Reset and the factors show.
    curveParams.kappaMultiplier = 2.25;
    // Differs from the other multiplier too, so a handler that changed the wrong one would be
    // noticed.
    curveParams.tauMultiplier = 0.5;
    // Must come after the multipliers are set and before the message; expect then edits this copy
    // and not the program.
    Snapshot expected = snapshot();
    row.expect(expected);

    // The procedure is called directly and no cycle() follows, so the flags are read as the
    // handler left them.
    EXPECT_EQ(mainWindowProc(window, row.message, row.wParam, 0), 0);
    const Snapshot actual = snapshot();

    EXPECT_EQ(appState.rebuildFlag, row.flag == Flag::Rebuild ? 1 : 0);
    EXPECT_EQ(appState.redrawFlag, row.flag == Flag::Redraw ? 1 : 0);
    EXPECT_EQ(actual.curve.family, expected.curve.family);
    EXPECT_EQ(actual.curve.kappaFn, expected.curve.kappaFn);
    EXPECT_EQ(actual.curve.tauFn, expected.curve.tauFn);
    EXPECT_EQ(actual.curve.numSteps, expected.curve.numSteps);
    // Doubles are compared exactly, so each expectation has to round the same way as the handler.
    EXPECT_EQ(actual.curve.stepSize, expected.curve.stepSize);
    EXPECT_EQ(actual.curve.width, expected.curve.width);
    EXPECT_EQ(actual.curve.kappaMultiplier, expected.curve.kappaMultiplier);
    EXPECT_EQ(actual.curve.tauMultiplier, expected.curve.tauMultiplier);
    EXPECT_EQ(actual.tumbleOn, expected.tumbleOn);
    EXPECT_EQ(actual.checkedFamilyItem, expected.checkedFamilyItem);
    EXPECT_EQ(actual.lightOnTop, expected.lightOnTop);
    EXPECT_EQ(actual.light, expected.light);
    EXPECT_EQ(actual.twoColor, expected.twoColor);
    expectSameViewer(actual.viewer, expected.viewer);
    EXPECT_EQ(actual.marks, expected.marks);
    // No row may close the window, not even q or an unknown command.
    EXPECT_TRUE(isWindow(window));
}

// The row's name becomes the end of the test's name, so it must be unique within its table and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Commands, HandlerTableTest, ::testing::ValuesIn(commandRows()),
                         [](const auto& testInfo) { return testInfo.param.name; });
INSTANTIATE_TEST_SUITE_P(Characters, HandlerTableTest, ::testing::ValuesIn(characterRows()),
                         [](const auto& testInfo) { return testInfo.param.name; });

using MarksTest = ShellTest;

TEST_F(MarksTest, StartMarksMatchTheStartState) {
    start();
    for (uint16 id : markedItems) {
        const bool expected = id == cmd::pseudobaseball || id == cmd::prettyShading || id == cmd::tumble ||
                              id == cmd::lightOnTop;
        EXPECT_EQ(checked(id), expected) << "item " << id;
    }
}

// Goes from phone cord by key to helix by command to random by key: both routes have to clear the
// mark the other one set, or an old mark would remain.
TEST_F(MarksTest, FamilyByKeyMovesTheSingleMarkThatTheMenuShows) {
    start();
    sendMessage(window, Msg::Char, '4', 0);
    sendMessage(window, Msg::Command, cmd::helix, 0);
    sendMessage(window, Msg::Char, '6', 0);
    for (uint16 id = cmd::pseudobaseball; id <= cmd::random; ++id) {
        EXPECT_EQ(checked(id), id == cmd::random) << "item " << id;
    }
    EXPECT_EQ(appState.checkedFamilyItem, cmd::random);
}

// The o key moves no mark. A shading command then sets one mark and clears the other, so the two
// are never on together.
TEST_F(MarksTest, ShadingKeysLeaveTheMarksUntilTheNextShadingCommand) {
    start();
    sendMessage(window, Msg::Char, 'o', 0);
    EXPECT_TRUE(checked(cmd::prettyShading));
    EXPECT_FALSE(checked(cmd::fastShading));
    sendMessage(window, Msg::Command, cmd::fastShading, 0);
    EXPECT_TRUE(checked(cmd::fastShading));
    EXPECT_FALSE(checked(cmd::prettyShading));
    sendMessage(window, Msg::Command, cmd::prettyShading, 0);
    EXPECT_TRUE(checked(cmd::prettyShading));
    EXPECT_FALSE(checked(cmd::fastShading));
}

// Two-color starts at 0, so three commands give 1, 0, 1. Space and the tumble command switch the
// same state: one turns it off, the other on again.
TEST_F(MarksTest, TwoColorAndTumbleMarksFollowTheirState) {
    start();
    for (int i = 1; i <= 3; ++i) {
        sendMessage(window, Msg::Command, cmd::twoColor, 0);
        EXPECT_EQ(appState.canvas->twoColor, i % 2);
        EXPECT_EQ(checked(cmd::twoColor), i % 2 == 1);
    }
    sendMessage(window, Msg::Char, ' ', 0);
    EXPECT_FALSE(checked(cmd::tumble));
    sendMessage(window, Msg::Command, cmd::tumble, 0);
    EXPECT_TRUE(checked(cmd::tumble));
    EXPECT_EQ(appState.tumbleOn, 1);
}

// The key negates only the direction; the command negates the direction and the flag. After both,
// y is back at 1 while lightOnTop is 0, so the command cannot be setting the direction from the
// flag.
TEST_F(MarksTest, LightKeyFlipsTheLightButNotTheMark) {
    start();
    sendMessage(window, Msg::Char, 'u', 0);
    EXPECT_EQ(appState.lightDirection.y, -1.0);
    EXPECT_EQ(appState.lightOnTop, 1);
    EXPECT_TRUE(checked(cmd::lightOnTop));
    // The mark now shows the light on top while it is below; the command
    // flips both again.
    sendMessage(window, Msg::Command, cmd::lightOnTop, 0);
    EXPECT_EQ(appState.lightDirection.y, 1.0);
    EXPECT_EQ(appState.lightOnTop, 0);
    EXPECT_FALSE(checked(cmd::lightOnTop));
}

TEST_F(MarksTest, LightOnTopShowsInTheNextFrameDrawnForAnotherReason) {
    startAndSettle();
    // Tumbling is turned off so that the view stays put and later frames can differ only by the
    // light.
    sendMessage(window, Msg::Command, cmd::tumble, 0);
    // q raises the redraw flag and changes nothing else in the snapshot, so it serves to ask for a
    // frame.
    sendMessage(window, Msg::Char, 'q', 0);
    cycle();
    const std::vector<ColorRef> lit = pixels();
    sendMessage(window, Msg::Command, cmd::lightOnTop, 0);
    cycle();
    EXPECT_EQ(pixels(), lit) << "the light command itself draws nothing";
    sendMessage(window, Msg::Char, 'q', 0);
    cycle();
    EXPECT_NE(pixels(), lit);
}

}  // namespace
}  // namespace vx::test
