// The fuzzer's seed corpus and every input that once broke the program,
// replayed through the fuzz target's own driver and invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/curve_file_driver.h"
#include "fuzz/program_driver.h"
#include "resources/command_ids.h"
#include "resources/vol_menu.h"
#include "tools/command_names.h"

namespace vx::robustness {
namespace {

namespace fs = std::filesystem;

fs::path folderOf(const char* folder) { return fs::path(VOLUTRIX_FUZZ_DIR) / folder; }

// Every input in the folder; its README says what the folder is for.
std::vector<fs::path> inputsIn(const char* folder) {
    std::vector<fs::path> files;
    const fs::path dir = folderOf(folder);
    if (!fs::is_directory(dir)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().filename() != "README") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fuzz::DriveReport replay(const std::vector<std::uint8_t>& bytes) {
    return fuzz::driveProgram(bytes.data(), bytes.size());
}

TEST(FuzzReplay, EverySeedKeepsTheInvariants) {
    const std::vector<fs::path> seeds = inputsIn("corpus");
    ASSERT_GE(seeds.size(), 5u);
    for (const fs::path& seed : seeds) {
        const fuzz::DriveReport report = replay(bytesOf(seed));
        EXPECT_EQ(report.broken, "") << seed.filename();
        EXPECT_EQ(report.exitCode, 0) << seed.filename();
    }
}

TEST(FuzzReplay, EveryInputThatOnceBrokeTheProgramNowKeepsTheInvariants) {
    // Without the folder there would be nothing to replay, and the test would pass unseen.
    ASSERT_TRUE(fs::is_directory(folderOf("regressions"))) << folderOf("regressions") << " is missing";
    for (const fs::path& input : inputsIn("regressions")) {
        const fuzz::DriveReport report = replay(bytesOf(input));
        EXPECT_EQ(report.broken, "") << input.filename();
        EXPECT_EQ(report.exitCode, 0) << input.filename();
    }
}

// The driver is only as good as what it reaches: the seeds do build, draw,
// end by a failure and end by File Exit.
TEST(FuzzReplay, TheSeedsReachBuildsFailuresAndTheEnd) {
    const auto run = [](const char* name) { return replay(bytesOf(fs::path(VOLUTRIX_FUZZ_DIR) / "corpus" / name)); };
    const fuzz::DriveReport startup = run("startup");
    EXPECT_EQ(startup.idleCycles, 4);
    EXPECT_EQ(startup.builds, 1);
    EXPECT_FALSE(startup.endedByInput);

    const fuzz::DriveReport ribbon = run("ribbon-fails");
    EXPECT_TRUE(ribbon.failureReported);
    EXPECT_TRUE(ribbon.endedByInput);
    EXPECT_EQ(ribbon.builds, 0);

    const fuzz::DriveReport canvas = run("canvas-fails");
    EXPECT_TRUE(canvas.failureReported);
    EXPECT_EQ(canvas.idleCycles, 0);

    const fuzz::DriveReport menu = run("menu-sweep");
    EXPECT_TRUE(menu.endedByInput);  // its last item is File Exit
    EXPECT_GT(menu.builds, 10);
}

// A command's byte is its place in the menu, so a command added to the menu
// is reached too: every one chosen in turn, each followed by an idle cycle,
// then File Exit. The two dialogs the driver types into are left to their
// own seeds (custom-curves, set-values).
TEST(FuzzReplay, EveryCommandOfTheMenuChosenByItsPlaceKeepsTheInvariants) {
    const std::vector<MenuCommand> commands = menuCommands(volMenuResource());
    std::vector<std::uint8_t> bytes = {0x00, 0x00};
    std::uint8_t exitPlace = 0;
    int chosen = 0;
    for (std::size_t place = 0; place < commands.size(); ++place) {
        const uint16 id = commands[place].id;
        if (id == cmd::exitProgram) exitPlace = static_cast<std::uint8_t>(place);
        if (id == cmd::exitProgram || id == cmd::customCurve || id == cmd::setValues) continue;
        bytes.insert(bytes.end(), {0x00, static_cast<std::uint8_t>(place), 0xB0});
        ++chosen;
    }
    bytes.insert(bytes.end(), {0x00, exitPlace});
    const fuzz::DriveReport report = replay(bytes);
    EXPECT_EQ(report.broken, "");
    EXPECT_TRUE(report.endedByInput) << "File Exit, chosen by its place, ended the program";
    EXPECT_EQ(report.exitCode, 0);
    EXPECT_EQ(report.events, 2 * chosen + 1) << "a command read bytes of its own, or ended the program early";
    EXPECT_GT(report.builds, 10);
}

// Frames of 32767 steps on the desktop screen pass the budget: they are
// left out, and the program still ends cleanly.
TEST(FuzzReplay, InputsBeyondTheBudgetAreLeftOutNotRun) {
    std::vector<std::uint8_t> bytes = {0x05, 0x00, 0x4F, 'N', 0x4F, 'N'};
    for (int i = 0; i < 8; ++i) bytes.push_back(0xBF);
    const fuzz::DriveReport report = replay(bytes);
    EXPECT_EQ(report.broken, "");
    EXPECT_GT(report.skippedEvents, 0);
    EXPECT_EQ(report.exitCode, 0);
}

std::string summary(const fuzz::DriveReport& r) {
    return r.broken + " events " + std::to_string(r.events) + " idle " + std::to_string(r.idleCycles) + " builds " +
           std::to_string(r.builds) + " skipped " + std::to_string(r.skippedEvents) + " applied " +
           std::to_string(r.curvesApplied) + " refused " + std::to_string(r.curvesRefused) + " failure " +
           std::to_string(r.failureReported) + " ended " + std::to_string(r.endedByInput) + " status " +
           std::to_string(r.exitCode);
}

std::string summary(const fuzz::CurveFileReport& r) {
    return r.broken + " read " + std::to_string(r.read) + " opened " + std::to_string(r.opened) + " " + r.refusal;
}

// In a locale with a decimal comma (the window's toolkit adopts the user's)
// every seed and every regression runs as in the C locale: the same
// numbers read, the same curves applied and refused, the same invariants.
// ctest runs it through tests/support/with_comma_locale.sh.
TEST(FuzzReplay, EveryInputRunsAlikeInACommaLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "");
    if (std::string(std::localeconv()->decimal_point) != ",") {
        std::setlocale(LC_ALL, before.c_str());
        GTEST_SKIP() << "the user's locale writes no decimal comma (LC_ALL=" << before << ")";
    }
    const std::string comma = std::setlocale(LC_ALL, nullptr);
    const auto inC = [&comma](const auto& run) {
        std::setlocale(LC_ALL, "C");
        const auto result = run();
        std::setlocale(LC_ALL, comma.c_str());
        return result;
    };
    std::vector<fs::path> programInputs = inputsIn("corpus");
    for (const fs::path& input : inputsIn("regressions")) programInputs.push_back(input);
    for (const fs::path& input : programInputs) {
        const std::vector<std::uint8_t> bytes = bytesOf(input);
        const fuzz::DriveReport here = replay(bytes);
        EXPECT_EQ(here.broken, "") << input.filename();
        EXPECT_EQ(summary(here), summary(inC([&bytes] { return replay(bytes); }))) << input.filename();
    }
    std::vector<fs::path> curveInputs = inputsIn("curve-corpus");
    for (const fs::directory_entry& entry : fs::directory_iterator(VOLUTRIX_GALLERY_DIR)) {
        curveInputs.push_back(entry.path());
    }
    for (const fs::path& input : curveInputs) {
        const std::vector<std::uint8_t> bytes = bytesOf(input);
        const fuzz::CurveFileReport here = fuzz::driveCurveFile(bytes.data(), bytes.size());
        EXPECT_EQ(here.broken, "") << input.filename();
        EXPECT_EQ(summary(here),
                  summary(inC([&bytes] { return fuzz::driveCurveFile(bytes.data(), bytes.size()); })))
            << input.filename();
    }
    std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
}  // namespace vx::robustness
