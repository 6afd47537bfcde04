/*
 * Feeds simulated menu clicks, keys, mouse presses and wheel turns to the Qt window and checks two
 * stages: the messages these events leave in the queue, and the curve, viewer, menu marks and
 * scroll bars after the program has handled them. The tests begin with startAndSettle, since the
 * window and its widgets must exist before an event can be sent. A check placed before cycle()
 * shows what Qt changed by itself; one placed after it shows the program's answer. Messages taken
 * out with takeQueued no longer reach the program unless the test dispatches them itself.
 */
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWindow>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/curve_state.h"
#include "platform/qt/program_scroll_bar.h"
#include "resources/command_ids.h"
#include "tests/qt/qt_fixture.h"
#include "viewer/viewer.h"

namespace vx::test {
namespace {

using QtInput = QtWindowTest;

// The messages waiting in the queue, taken out; a Paint is handled on the
// way, since it stays until the window is painted.
std::vector<MessageRecord> takeQueued() {
    std::vector<MessageRecord> taken;
    MessageRecord message;
    while (peekMessage(message)) {
        // Without this dispatch the loop would not end: peekMessage would keep giving back the
        // same waiting Paint.
        if (message.message == Msg::Paint) {
            dispatchMessage(message);
        } else {
            taken.push_back(message);
        }
    }
    return taken;
}

TEST_F(QtInput, ChoosingAFamilyMovesTheCheckMark) {
    ASSERT_NE(startAndSettle(), nullptr);
    clickMenuItem(cmd::helix);
    // The mark is the program's to move: nothing changes before it has
    // handled the command.
    EXPECT_TRUE(action(cmd::pseudobaseball)->isChecked());
    EXPECT_FALSE(action(cmd::helix)->isChecked());
    cycle();
    EXPECT_FALSE(action(cmd::pseudobaseball)->isChecked());
    EXPECT_TRUE(action(cmd::helix)->isChecked());
    EXPECT_EQ(curveParams.family, Helix);
}

// Qt toggles a checkable action by itself when it is clicked. The check before cycle() catches
// that, and the one after it shows the program clearing the mark.
TEST_F(QtInput, ChoosingACheckedItemLeavesTheMarkToTheProgram) {
    ASSERT_NE(startAndSettle(), nullptr);
    clickMenuItem(cmd::tumble);
    EXPECT_TRUE(action(cmd::tumble)->isChecked()) << "the item unchecked itself";
    cycle();
    EXPECT_FALSE(action(cmd::tumble)->isChecked());
    EXPECT_EQ(appState.tumbleOn, 0);
    clickMenuItem(cmd::fastShading);  // inside the Shading sub-menu
    cycle();
    EXPECT_TRUE(action(cmd::fastShading)->isChecked());
    EXPECT_FALSE(action(cmd::prettyShading)->isChecked());
}

TEST_F(QtInput, TypedTextBecomesOneCharPerCharacterWithItsLatin1Code) {
    ASSERT_NE(startAndSettle(), nullptr);
    // Messages left over from the start would otherwise be counted in the first case.
    drainMessages();
    const struct {
        QString typed;
        std::vector<WParam> codes;
    } cases[] = {
        {"W", {'W'}},
        {"w", {'w'}},
        {"Nn", {'N', 'n'}},
        {" ", {' '}},
        {"+-*/", {'+', '-', '*', '/'}},
        {QString::fromUtf8("\xc3\xa9"), {0xE9}},  // é, Latin-1 233
        {QString::fromUtf8("\xe2\x82\xac"), {}},  // € has no Latin-1 code
    };
    for (const auto& c : cases) {
        // One key press that types the text, as an input method may send it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.typed);
        // The release carries the same text as the press, so a character wrongly sent on release
        // would show up as a second code.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, c.typed);
        QApplication::sendEvent(client(), &press);
        QApplication::sendEvent(client(), &release);
        std::vector<WParam> got;
        for (const MessageRecord& m : takeQueued()) {
            EXPECT_EQ(m.message, Msg::Char) << c.typed.toStdString();
            EXPECT_EQ(m.window, window);
            got.push_back(m.wParam);
        }
        // Comparing the whole list catches missing, extra and swapped characters: "Nn" must give
        // 78, then 110. For the euro sign the list must stay empty.
        EXPECT_EQ(got, c.codes) << c.typed.toStdString();
    }
}

TEST_F(QtInput, TypedCharactersChangeTheCurve) {
    ASSERT_NE(startAndSettle(), nullptr);
    QTest::keyClicks(client(), "2TT");
    cycle();
    EXPECT_EQ(curveParams.family, Helix);
    EXPECT_TRUE(action(cmd::helix)->isChecked());
    // The 2 picks the helix and the two Ts multiply by 1.5 each, giving 2.25, which a double holds
    // exactly.
    EXPECT_EQ(curveParams.tauMultiplier, 1.0 * 1.5 * 1.5);
    QTest::keyClicks(client(), "nw");
    cycle();
    EXPECT_EQ(curveParams.numSteps, 83);
    // Written as a quotient because EXPECT_EQ compares exactly, and in doubles 0.3 / 1.5 is not
    // the same number as 0.2.
    EXPECT_EQ(curveParams.width, 0.3 / 1.5);
    // Alt with a letter is for the menus, not the program.
    QTest::keyClick(client(), Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(takeQueued().empty());
}

TEST_F(QtInput, SpaceStopsTheTumbleAndTheMarkFollows) {
    ASSERT_NE(startAndSettle(), nullptr);
    QTest::keyClick(client(), Qt::Key_Space);
    cycle();
    EXPECT_EQ(appState.tumbleOn, 0);
    EXPECT_FALSE(action(cmd::tumble)->isChecked());
}

// One click on a part of the bar and the thumb movement it must cause. With a span of 3200, a line
// is 3200 / 32 = 100 and a page 3200 / 8 = 400.
struct ScrollCase {
    const char* name;
    QStyle::SubControl part;
    int steps;   // the thumb moves by steps x span / divisor
    int divisor;
};

TEST_F(QtInput, ClicksOnTheHorizontalBarPanByLinesAndPages) {
    ASSERT_NE(startAndSettle(), nullptr);
    appState.tumbleOn = 0;
    // The cast gives access to partRect and is not checked at run time, so the backend has to
    // create its bars as ProgramScrollBar.
    auto* bar = static_cast<ProgramScrollBar*>(scrollBar(ScrollBar::Horizontal));
    const int span = appState.scrollSpanX;
    const ScrollCase cases[] = {
        {"line right", QStyle::SC_ScrollBarAddLine, 1, 32},
        {"line left", QStyle::SC_ScrollBarSubLine, -1, 32},
        {"page right", QStyle::SC_ScrollBarAddPage, 1, 8},
    };
    // The cases share one program, so each starts where the last one ended. From 0 and with a span
    // of 3200, the thumb goes to 100, back to 0, then to 400; that is why the position and center
    // are read again in each round.
    for (const ScrollCase& c : cases) {
        cycle();
        const int before = getScrollPos(window, ScrollBar::Horizontal);
        const Vec3 centerBefore = theViewer.center;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->partRect(c.part).center());
        // Qt never moves the thumb on its own.
        EXPECT_EQ(bar->value(), before) << c.name;
        cycle();
        const int expected = before + c.steps * (span / c.divisor);
        EXPECT_EQ(getScrollPos(window, ScrollBar::Horizontal), expected) << c.name;
        EXPECT_EQ(bar->value(), expected) << c.name;
        EXPECT_NE(theViewer.center, centerBefore) << c.name << ": the picture did not pan";
    }
}

TEST_F(QtInput, LineClickOnTheVerticalBarPansTheOtherWay) {
    ASSERT_NE(startAndSettle(), nullptr);
    appState.tumbleOn = 0;
    auto* bar = static_cast<ProgramScrollBar*>(scrollBar(ScrollBar::Vertical));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->partRect(QStyle::SC_ScrollBarAddLine).center());
    const std::vector<MessageRecord> queued = takeQueued();
    // One click must queue exactly one message. It is examined here and not dispatched.
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].message, Msg::VScroll);
    EXPECT_EQ(queued[0].wParam, static_cast<WParam>(ScrollCode::LineDown));
}

TEST_F(QtInput, DraggingTheThumbActsOnlyOnRelease) {
    ASSERT_NE(startAndSettle(), nullptr);
    appState.tumbleOn = 0;
    cycle();
    auto* bar = static_cast<ProgramScrollBar*>(scrollBar(ScrollBar::Horizontal));
    const QPoint grip = bar->partRect(QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(30, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(30, 0));
    const std::vector<MessageRecord> queued = takeQueued();
    ASSERT_FALSE(queued.empty());
    // A drag may queue several track messages or none; whatever comes before the last message must
    // be a track.
    for (size_t i = 0; i + 1 < queued.size(); ++i) {
        EXPECT_EQ(queued[i].wParam, static_cast<WParam>(ScrollCode::ThumbTrack));
    }
    const MessageRecord& release = queued.back();
    EXPECT_EQ(release.message, Msg::HScroll);
    ASSERT_EQ(release.wParam, static_cast<WParam>(ScrollCode::ThumbPosition));
    // The position travels in the low word of lParam; the cast to int16 restores its sign.
    const int16 releasedAt = static_cast<int16>(lowWord(release.lParam));
    EXPECT_GT(releasedAt, 0);
    // Until the program takes the position, the thumb is back where it was.
    EXPECT_EQ(bar->value(), 0);
    // takeQueued removed these messages, so they are handed over by hand, in their queued order,
    // with the final position last.
    for (const MessageRecord& m : queued) dispatchMessage(m);
    EXPECT_EQ(getScrollPos(window, ScrollBar::Horizontal), releasedAt);
    EXPECT_EQ(bar->value(), releasedAt);
}

TEST_F(QtInput, TheWheelDoesNotMoveAThumb) {
    ASSERT_NE(startAndSettle(), nullptr);
    drainMessages();
    QScrollBar* bar = scrollBar(ScrollBar::Vertical);
    // An angle of -120 is one ordinary wheel notch downward, which would raise the value of a
    // plain QScrollBar. The bar starts at 0, so a move would be noticed.
    QWheelEvent wheel(QPointF(5, 40), bar->mapToGlobal(QPointF(5, 40)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(takeQueued().empty());
}

TEST_F(QtInput, MouseButtonsInTheClientAreaDolly) {
    ASSERT_NE(startAndSettle(), nullptr);
    appState.tumbleOn = 0;
    const struct {
        Qt::MouseButton button;
        QPoint at;
        double change;
    } cases[] = {
        {Qt::LeftButton, QPoint(10, 10), -0.5},
        {Qt::LeftButton, QPoint(200, 150), -0.5},
        {Qt::RightButton, QPoint(50, 60), 0.5},
    };
    // A left press takes 0.5 off the distance and a right press adds 0.5. The two left clicks at
    // different points show that the place does not matter.
    for (const auto& c : cases) {
        const double before = theViewer.distance;
        QTest::mouseClick(client(), c.button, {}, c.at);
        cycle();
        EXPECT_EQ(theViewer.distance, before + c.change);
    }
    // A double click, as the display delivers it (press, release, press
    // with the double click, release), is two presses.
    const double before = theViewer.distance;
    // Sent to the native window, the events pass through Qt's own routing to the client view. The
    // point therefore has to be converted from client to global to window coordinates.
    QWindow* native = frame()->windowHandle();
    QTest::mouseDClick(native, Qt::LeftButton, {}, native->mapFromGlobal(client()->mapToGlobal(QPoint(20, 20))));
    cycle();
    EXPECT_EQ(theViewer.distance, before - 0.5 - 0.5);
}

TEST_F(QtInput, PressesOnTheScrollBarsAreNotButtonMessages) {
    ASSERT_NE(startAndSettle(), nullptr);
    drainMessages();
    QScrollBar* bar = scrollBar(ScrollBar::Horizontal);
    // Qt passes a mouse press that a widget does not accept on to its parent, so a press on the
    // bar could otherwise end up as a button message. Other kinds of message are allowed here.
    QTest::mouseClick(bar, Qt::RightButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
    for (const MessageRecord& m : takeQueued()) {
        EXPECT_NE(m.message, Msg::RButtonDown);
        EXPECT_NE(m.message, Msg::LButtonDown);
    }
}

}  // namespace
}  // namespace vx::test
