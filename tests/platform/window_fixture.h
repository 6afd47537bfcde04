#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/window/menu.h"
#include "platform/window/window_services.h"

namespace vx::testing {

// Every message a test window's procedure received, in order.
struct ProcLog {
    std::vector<MessageRecord> received;
    // Lets a test make the procedure answer Close itself, or paint.
    bool closeByDefault = true;
    bool paintWithBeginPaint = true;
    // The Destroy handler asks for the window's destruction again.
    bool closeAgainOnDestroy = false;
    PaintInfo lastPaint;

    int count(Msg message) const {
        int n = 0;
        for (const MessageRecord& m : received) n += m.message == message ? 1 : 0;
        return n;
    }
};

inline ProcLog& procLog() {
    static ProcLog log;
    return log;
}

inline LResult recordingProc(WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    ProcLog& log = procLog();
    log.received.push_back(MessageRecord{window, message, wParam, lParam});
    if (message == Msg::Paint && log.paintWithBeginPaint) {
        beginPaint(window, log.lastPaint);
        endPaint(window, log.lastPaint);
        return 0;
    }
    if (message == Msg::Close && !log.closeByDefault) return 0;
    if (message == Msg::Destroy && log.closeAgainOnDestroy) {
        EXPECT_TRUE(isWindow(window));  // still a window while it hears Destroy
        sendMessage(window, Msg::Close, 0, 0);
        EXPECT_FALSE(destroyWindow(window));
    }
    return defWindowProc(window, message, wParam, lParam);
}

inline void failOnWindowMisuse(const char* what) { ADD_FAILURE() << "window services misuse: " << what; }
inline void ignoreWindowMisuse(const char*) {}

constexpr ColorRef testBackground = rgb(0, 255, 0);

// A fresh set of window services on a headless display for each test.
class WindowServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetWindowServices();
        resetWindowMisuses();
        setWindowMisuseHandler(failOnWindowMisuse);
        procLog() = ProcLog{};
        installWindowBackend(&display);
    }

    void TearDown() override {
        resetWindowServices();
        installWindowBackend(nullptr);
        setWindowMisuseHandler(nullptr);
    }

    static WindowClass testClass(const char* name = "TestClass") {
        WindowClass c;
        c.className = name;
        c.style = csHRedraw | csVRedraw;
        c.proc = recordingProc;
        c.background = testBackground;
        return c;
    }

    WindowHandle makeWindow(MenuHandle menu = nullptr) {
        if (!isClassRegistered("TestClass")) registerClass(testClass());
        return createWindow("TestClass", "Test", wsOverlappedWindow | wsVScroll | wsHScroll,
                            useDefault, useDefault, useDefault, useDefault, nullptr, menu, nullptr);
    }

    // Takes every queued message without dispatching it.
    std::vector<MessageRecord> drainQueue() {
        std::vector<MessageRecord> out;
        MessageRecord m;
        while (peekMessage(m)) {
            out.push_back(m);
            if (out.size() > 5000) break;
        }
        return out;
    }

    HeadlessBackend display;
};

}  // namespace vx::testing
