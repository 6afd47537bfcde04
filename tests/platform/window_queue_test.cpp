/*
 * Exercises the message queue: what may enter it, the order in which messages leave, and what
 * dispatching them does. peekMessage takes posted messages first, then a pending quit, and makes
 * up a Paint for an invalid window once the posted ones are gone; if it has nothing, it polls the
 * backend and looks again. The tests stand in for that backend with a pump hook that records the
 * waits or posts input. Some drain the queue without dispatching, while others run the usual
 * translate and dispatch loop.
 */
#include <vector>

#include "platform/window/window.h"
#include "tests/platform/window_fixture.h"

namespace vx::testing {
namespace {

using MessageQueue = WindowServicesTest;

TEST_F(MessageQueue, QuitComesOutWithItsCodeAfterTheMessagesQueuedBeforeIt) {
    WindowHandle window = makeWindow();
    ASSERT_TRUE(postMessage(window, Msg::Command, 1, 0));
    ASSERT_TRUE(postMessage(window, Msg::Char, 'x', 0));
    // A message for no window is queued in turn like the others, and comes out with a null handle.
    ASSERT_TRUE(postMessage(nullptr, Msg::Command, 3, 0));
    postQuitMessage(7);
    const std::vector<MessageRecord> taken = drainQueue();
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[0].message, Msg::Command);
    EXPECT_EQ(taken[0].wParam, 1);
    EXPECT_EQ(taken[0].window, window);
    EXPECT_EQ(taken[1].message, Msg::Char);
    EXPECT_EQ(taken[1].wParam, 'x');
    EXPECT_EQ(taken[2].window, nullptr);
    EXPECT_EQ(taken[3].message, Msg::Quit);
    EXPECT_EQ(taken[3].wParam, 7);
}

TEST_F(MessageQueue, PeekOnAnEmptyQueueAsksForInputWithoutWaiting) {
    std::vector<int> waits;
    // The hook receives the wait the queue asks for. Each empty peek polls once with 0, so it
    // never blocks.
    display.setPumpHook([&](int waitMs) { waits.push_back(waitMs); });
    MessageRecord m;
    EXPECT_FALSE(peekMessage(m));
    EXPECT_FALSE(peekMessage(m));
    EXPECT_EQ(waits, (std::vector<int>{0, 0}));
}

TEST_F(MessageQueue, InputArrivingDuringThePollIsTakenByThatPoll) {
    WindowHandle window = makeWindow();
    // The queue is empty when the peek begins. It succeeds only because the queue is looked at
    // again after the backend has been polled.
    display.setPumpHook([&](int) { postMessage(window, Msg::LButtonDown, 0, 0); });
    MessageRecord m;
    ASSERT_TRUE(peekMessage(m));
    EXPECT_EQ(m.message, Msg::LButtonDown);
}

TEST_F(MessageQueue, WaitAsksTheBackendOnlyWhenThereIsNothingToDo) {
    WindowHandle window = makeWindow();
    std::vector<int> waits;
    display.setPumpHook([&](int waitMs) { waits.push_back(waitMs); });
    postMessage(window, Msg::Command, 1, 0);
    waitMessage(250);
    // A queued message makes waitMessage return without asking the backend at all.
    EXPECT_TRUE(waits.empty());
    drainQueue();
    // drainQueue ends with a peek that finds nothing and polls with 0, so the record is cleared to
    // leave only the wait of 250.
    waits.clear();
    waitMessage(250);
    EXPECT_EQ(waits, (std::vector<int>{250}));
}

TEST_F(MessageQueue, OnlyAKeyThatTypesACharacterBecomesOne) {
    WindowHandle window = makeWindow();
    struct Case {
        Msg message;
        WParam wParam;
        bool posts;
    };
    // A KeyDown carries its character in wParam, with 0 for none. The last two rows have a
    // character but are not KeyDown, so the kind of message has to be tested as well as the value.
    const Case cases[] = {
        {Msg::KeyDown, 'a', true},
        {Msg::KeyDown, ' ', true},
        {Msg::KeyDown, 0, false},  // a key with no character (a shift key)
        {Msg::Char, 'b', false},
        {Msg::Command, 'c', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wParam));
        // 42 is a marker that shows lParam is carried over from the KeyDown to the Char.
        EXPECT_EQ(translateMessage(MessageRecord{window, c.message, c.wParam, 42}), c.posts);
        const std::vector<MessageRecord> taken = drainQueue();
        ASSERT_EQ(taken.size(), c.posts ? 1u : 0u);
        if (c.posts) {
            EXPECT_EQ(taken[0].message, Msg::Char);
            EXPECT_EQ(taken[0].wParam, c.wParam);
            EXPECT_EQ(taken[0].lParam, 42);
            EXPECT_EQ(taken[0].window, window);
        }
    }
}

TEST_F(MessageQueue, DispatchDeliversToTheProcedureAndDropsMessagesOfADestroyedWindow) {
    WindowHandle window = makeWindow();
    postMessage(window, Msg::Command, 5, 0);
    postMessage(window, Msg::Command, 6, 0);
    MessageRecord m;
    ASSERT_TRUE(peekMessage(m));
    dispatchMessage(m);
    EXPECT_EQ(procLog().count(Msg::Command), 1);
    destroyWindow(window);
    // Command 6 was queued before the window died and still comes out of the queue; it is
    // dispatchMessage that drops it and returns 0.
    ASSERT_TRUE(peekMessage(m));
    EXPECT_EQ(dispatchMessage(m), 0);
    EXPECT_EQ(procLog().count(Msg::Command), 1);
    // Once the window is gone, new messages are refused on entry, both posted and sent.
    EXPECT_FALSE(postMessage(window, Msg::Command, 7, 0));
    EXPECT_EQ(sendMessage(window, Msg::Command, 8, 0), 0);
    EXPECT_EQ(procLog().count(Msg::Command), 1);
}

TEST_F(MessageQueue, AFullQueueRefusesMessagesButNotQuit) {
    WindowHandle window = makeWindow();
    for (int i = 0; i < messageQueueCapacity; ++i) {
        ASSERT_TRUE(postMessage(window, Msg::Command, static_cast<WParam>(i), 0)) << i;
    }
    EXPECT_FALSE(postMessage(window, Msg::Command, 9999, 0));
    // Translating has to post a Char, so a full queue makes it return false even for a key that
    // types one.
    EXPECT_FALSE(translateMessage(MessageRecord{window, Msg::KeyDown, 'a', 0}));
    EXPECT_EQ(windowServiceCounts().queuedMessages, messageQueueCapacity);

    // Taking one frees one place; order holds across the wrap of the ring.
    MessageRecord m;
    ASSERT_TRUE(peekMessage(m));
    EXPECT_EQ(m.wParam, 0);
    // Takes the place that message 0 left, and its value continues the numbering, so the queue now
    // holds 1 up to the capacity.
    EXPECT_TRUE(postMessage(window, Msg::Command, static_cast<WParam>(messageQueueCapacity), 0));
    // The queue is full again, yet the quit is kept; that is why the drain below yields one more
    // than the capacity.
    postQuitMessage(3);
    const std::vector<MessageRecord> taken = drainQueue();
    ASSERT_EQ(taken.size(), static_cast<size_t>(messageQueueCapacity) + 1);
    for (int i = 0; i < messageQueueCapacity; ++i) ASSERT_EQ(taken[static_cast<size_t>(i)].wParam, i + 1);
    EXPECT_EQ(taken.back().message, Msg::Quit);
    EXPECT_EQ(taken.back().wParam, 3);
}

TEST_F(MessageQueue, AnInvalidWindowGetsOnePaintAfterThePostedMessages) {
    WindowHandle window = makeWindow();
    showWindow(window, 1);
    // Uses up the paint owed from showing, so that the Paint seen later can come only from the
    // invalidations.
    updateWindow(window);
    procLog().received.clear();
    invalidateWindow(window);
    // Invalidating twice still leaves one Paint: the request is a state of the window, not a
    // queued message.
    invalidateWindow(window);
    postMessage(window, Msg::Command, 1, 0);
    MessageRecord m;
    std::vector<Msg> taken;
    // The limit of ten ends the loop if dispatching did not validate the window, since each peek
    // would then give another Paint.
    while (peekMessage(m) && taken.size() < 10) {
        taken.push_back(m.message);
        dispatchMessage(m);
    }
    EXPECT_EQ(taken, (std::vector<Msg>{Msg::Command, Msg::Paint}));
}

TEST_F(MessageQueue, APaintThatTheProcedureIgnoresIsValidatedByTheDefault) {
    // recordingProc now hands Paint to defWindowProc instead of calling beginPaint itself.
    procLog().paintWithBeginPaint = false;
    WindowHandle window = makeWindow();
    showWindow(window, 1);
    MessageRecord m;
    ASSERT_TRUE(peekMessage(m));
    EXPECT_EQ(m.message, Msg::Paint);
    dispatchMessage(m);
    // Without validation by the default, this peek would return the same Paint again, and a
    // message loop would never become idle.
    EXPECT_FALSE(peekMessage(m));
}

}  // namespace
}  // namespace vx::testing

namespace vx::testing {
namespace {

TEST_F(MessageQueue, TheHeadlessUserActsThroughTheQueue) {
    WindowHandle window = makeWindow();
    ASSERT_TRUE(HeadlessBackend::pressKey(window, 'N'));
    ASSERT_TRUE(HeadlessBackend::chooseMenuItem(window, 116));
    ASSERT_TRUE(HeadlessBackend::scroll(window, ScrollBar::Vertical, ScrollCode::ThumbPosition, -40));
    ASSERT_TRUE(HeadlessBackend::click(window, Msg::RButtonDown, 3, 4));
    MessageRecord m;
    while (peekMessage(m)) {
        // The Char made from KeyDown is posted behind the three messages already waiting, so it
        // arrives last and not next to its key.
        translateMessage(m);
        dispatchMessage(m);
    }
    const std::vector<MessageRecord>& got = procLog().received;
    ASSERT_EQ(got.size(), 6u);  // Create, then what the user did
    EXPECT_EQ(got[1].message, Msg::KeyDown);
    EXPECT_EQ(got[2].message, Msg::Command);
    EXPECT_EQ(got[2].wParam, 116);
    EXPECT_EQ(got[3].message, Msg::VScroll);
    EXPECT_EQ(got[3].wParam, static_cast<WParam>(ScrollCode::ThumbPosition));
    // The position travels in the low 16 bits of lParam, where -40 is stored as 65496. The cast to
    // int16 brings the sign back.
    EXPECT_EQ(static_cast<int16>(lowWord(got[3].lParam)), -40);
    EXPECT_EQ(got[4].message, Msg::RButtonDown);
    EXPECT_EQ(got[4].lParam, makeLParam(3, 4));
    EXPECT_EQ(got[5].message, Msg::Char);  // typed after the queue it joined
    EXPECT_EQ(got[5].wParam, 'N');
}

}  // namespace
}  // namespace vx::testing
