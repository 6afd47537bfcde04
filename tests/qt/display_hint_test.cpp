// The words for a start without a display: the commands named are the
// ones that work from where the program was started.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/qt/display_hint.h"
#include "tests/support/scratch_folder.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

struct HintCase {
    const char* name;
    const char* executable;  // below the scratch folder, or absolute
    const char* working;     // below the scratch folder, or absolute
    const char* window;      // what follows "xvfb-run -a "; @ stands for the scratch folder
    const char* renderer;    // what comes before " --png out.png"
};

void PrintTo(const HintCase& c, std::ostream* out) { *out << c.name; }

class NoDisplayHint : public ::testing::TestWithParam<HintCase> {
protected:
    // A clone with its build tree: <scratch>/clone/build/{CMakeCache.txt, app/volutrix}.
    void SetUp() override {
        fs::create_directories(scratch_.path() / "clone/build/app");
        fs::create_directories(scratch_.path() / "clone/build/tools");
        std::ofstream(scratch_.path() / "clone/build/CMakeCache.txt") << "# cache\n";
    }

    fs::path at(const char* path) const { return path[0] == '/' ? fs::path(path) : scratch_.path() / path; }
    std::string expand(std::string text) const {
        if (const auto mark = text.find('@'); mark != std::string::npos) text.replace(mark, 1, scratch_.path().string());
        return text;
    }

    ScratchFolder scratch_;
};

TEST_P(NoDisplayHint, NamesTheCommandsAsTypedFromHere) {
    const HintCase& c = GetParam();
    const std::string hint = noDisplayHint(at(c.executable), at(c.working));
    EXPECT_NE(hint.find("neither DISPLAY nor WAYLAND_DISPLAY is set"), std::string::npos) << hint;
    EXPECT_NE(hint.find("xvfb-run -a " + expand(c.window) + "\n"), std::string::npos) << hint;
    EXPECT_NE(hint.find(":   " + expand(c.renderer) + " --png out.png\n"), std::string::npos) << hint;
}

INSTANTIATE_TEST_SUITE_P(
    Places, NoDisplayHint,
    ::testing::Values(
        HintCase{"Installed", "/usr/bin/volutrix", "clone", "volutrix", "volutrix-render"},
        HintCase{"InstalledUnderAPrefix", "clone/build/../bin/volutrix", "/", "volutrix", "volutrix-render"},
        HintCase{"CloneFromItsTop", "clone/build/app/volutrix", "clone", "build/app/volutrix",
                 "build/tools/volutrix-render"},
        HintCase{"CloneFromItsBuildTree", "clone/build/app/volutrix", "clone/build", "app/volutrix",
                 "tools/volutrix-render"},
        HintCase{"CloneFromTheProgramsFolder", "clone/build/app/volutrix", "clone/build/app", "./volutrix",
                 "@/clone/build/tools/volutrix-render"},
        HintCase{"CloneFromElsewhere", "clone/build/app/volutrix", "elsewhere", "@/clone/build/app/volutrix",
                 "@/clone/build/tools/volutrix-render"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(RunningExecutable, IsThisTestProgram) {
    const fs::path self = runningExecutable(nullptr);
    EXPECT_TRUE(self.is_absolute());
    EXPECT_EQ(self.filename(), "qt_tests");
}

}  // namespace
}  // namespace vx::test
