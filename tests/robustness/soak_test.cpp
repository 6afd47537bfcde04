// A long run: idle cycles with Tumble on and random input every few cycles.
// Resident memory and the live drawing objects must stay flat. Quick by
// default; VOLUTRIX_SOAK_CYCLES=1000000 makes it the long soak.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/message_loop.h"
#include "app/curve_state.h"
#include "curve/ribbon_builder.h"
#include "platform/window/window.h"
#include "resources/command_ids.h"
#include "resources/vol_menu.h"
#include "tools/command_names.h"
#include "tests/robustness/robustness_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define VX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_ADDRESS_SANITIZER 1
#endif
#endif

namespace vx::robustness {
namespace {

long soakCycles() {
    const char* value = std::getenv("VOLUTRIX_SOAK_CYCLES");
    if (value == nullptr || *value == '\0') return 20000;
    const long n = std::strtol(value, nullptr, 10);
    return n > 0 ? n : 20000;
}

// Resident set size in KiB, from the second field of /proc/self/statm.
long residentKb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    long size = 0;
    long resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    if (read != 2) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Everything the user can do that leaves the program running with Tumble on:
// these keys, and every command of the menu, read from its resource, but
// File Exit, which ends the program, and Tumble itself.
constexpr char soakKeys[] = "123456KkTtSsWwNnLlOoqu*+-/";
std::vector<uint16> soakCommands() {
    std::vector<uint16> ids;
    for (const MenuCommand& command : menuCommands(volMenuResource())) {
        if (command.id != cmd::exitProgram && command.id != cmd::tumble) ids.push_back(command.id);
    }
    return ids;
}

class SoakTest : public ProgramTest {
protected:
    void randomInput(std::mt19937& rng) {
        const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        switch (pick(20)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
            case 7: HeadlessBackend::pressKey(window, soakKeys[pick(sizeof soakKeys - 1)]); break;
            case 8:
            case 9:
            case 10:
            case 11:
            case 12:
                HeadlessBackend::chooseMenuItem(window, commands_[pick(static_cast<int>(commands_.size()))]);
                break;
            case 13:
            case 14:
                HeadlessBackend::scroll(window, pick(2) != 0 ? ScrollBar::Horizontal : ScrollBar::Vertical,
                                        static_cast<ScrollCode>(pick(9)), static_cast<int16>(pick(65536) - 32768));
                break;
            case 15:
            case 16: HeadlessBackend::click(window, pick(2) != 0 ? Msg::LButtonDown : Msg::RButtonDown); break;
            case 17: invalidateWindow(window); break;
            case 18:
                // Now and then a new size, the empty and one-pixel ones among them.
                if (pick(8) == 0) {
                    backend.resizeClient(window, static_cast<int16>(pick(161)), static_cast<int16>(pick(121)));
                }
                break;
            default: break;  // a pause
        }
    }

    const std::vector<uint16> commands_ = soakCommands();
};

TEST_F(SoakTest, TumblingWithRandomInputKeepsMemoryAndObjectsFlat) {
    const long total = soakCycles();
    backend.setScreenSize(320, 240);
    backend.setClientSize(160, 120);
    ASSERT_NE(start(), nullptr);
    cycle();
    ASSERT_NE(appState.canvas, nullptr);
    const GdiCounts canvasOwn = gdiCounts();

    // Warm-up: every family, and the largest arrays the program can ask for,
    // so that the heap has seen its high-water mark before the measure.
    for (char family = '1'; family <= '6'; ++family) {
        type(family);
        cycles(2);
    }
    type('N', 20);
    cycles(2);
    ASSERT_EQ(curveParams.numSteps, 32767);
    type('1');
    cycles(2);
    backend.clearRecords();
    const long baselineKb = residentKb();
    long highestKb = baselineKb;

    std::mt19937 rng(19970417u);
    long nextInput = 1;
    int objectDrift = 0;
    int arrayMismatch = 0;
    int misuseSeen = 0;
    const long checkpoint = std::max<long>(total / 10, 1);
    std::string series;  // the resident size at each tenth of the run
    for (long i = 1; i <= total; ++i) {
        if (i == nextInput) {
            randomInput(rng);
            nextInput = i + 1 + static_cast<long>(rng() % 8u);
        }
        cycle();
        ASSERT_TRUE(isWindow(window) && appState.canvas != nullptr) << "the program ended at cycle " << i;
        const GdiCounts now = gdiCounts();
        if (now.liveContexts != canvasOwn.liveContexts || now.liveObjects != canvasOwn.liveObjects ||
            windowServiceCounts().liveWindowDCs != 0) {
            ++objectDrift;
        }
        if (now.misuses != 0) ++misuseSeen;
        if (shellRibbon.count() != curveParams.numSteps) ++arrayMismatch;
        if (i % checkpoint == 0) {
            // The display's records are the test's, not the program's.
            backend.clearRecords();
            const long nowKb = residentKb();
            highestKb = std::max(highestKb, nowKb);
            series += ' ';
            series += std::to_string(nowKb);
        }
    }
    EXPECT_EQ(appState.tumbleOn, 1);
    const long endKb = residentKb();
    highestKb = std::max(highestKb, endKb);
    std::printf("soak: %ld cycles, resident %ld KiB after warm-up, %ld KiB at most, %ld KiB at the end\n"
                "soak: resident KiB at each tenth:%s\n",
                total, baselineKb, highestKb, endKb, series.c_str());
    RecordProperty("cycles", static_cast<int>(std::min<long>(total, 2147483647L)));
    RecordProperty("residentAfterWarmUpKiB", static_cast<int>(baselineKb));
    RecordProperty("residentHighestKiB", static_cast<int>(highestKb));
    RecordProperty("residentEndKiB", static_cast<int>(endKb));

    EXPECT_EQ(objectDrift, 0) << "cycles that left contexts or objects beyond the canvas's own";
    EXPECT_EQ(misuseSeen, 0);
    EXPECT_EQ(arrayMismatch, 0) << "cycles after which the ribbon did not match Number of Steps";
    ASSERT_GT(baselineKb, 0);
#if !defined(VX_ADDRESS_SANITIZER)
    // The address sanitizer holds freed blocks back on purpose (its
    // quarantine), so the resident size grows there by design (with
    // ASAN_OPTIONS=quarantine_size_mb=0 it stays flat there too); elsewhere
    // it must not grow past the warm-up's by more than the allocator's slack.
    EXPECT_LE(highestKb - baselineKb, 2048) << "resident memory grew during the soak";
#endif

    guardAgainstEndlessLoop();
    HeadlessBackend::chooseMenuItem(window, cmd::exitProgram);
    EXPECT_EQ(runMessageLoop(window), 0);
}

}  // namespace
}  // namespace vx::robustness
