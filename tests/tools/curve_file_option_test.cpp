// volutrix-render's --curve and --save-curve: what one run saves, the next
// opens as the same ribbon and picture; bad files and unwritable ones are
// one line and their own exit status.
#include <gtest/gtest.h>


#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/curve_file.h"
#include "tools/render_options.h"
#include "tools/render_session.h"
#include "tests/support/scratch_folder.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;


// Runs the render tool inside the test process, with the files of each test in a scratch folder of
// its own. A test calls run() once or more, reads the status it returns and the text in `err`, and
// then looks at the files left behind.
class CurveFileOptionTest : public ::testing::Test {
protected:


    // Runs the tool in this process on the command line `arguments`; what it
    // says on standard error lands in `err`.
    int run(std::vector<std::string> arguments) {
        // The parser gets a normal argv, so the program's name goes in front. It is inserted
        // before the pointers are gathered, because growing the vector afterwards could move the
        // strings they point to.
        arguments.insert(arguments.begin(), "volutrix-render");
        std::vector<const char*> argv;
        for (const std::string& argument : arguments) argv.push_back(argument.c_str());
        RenderOptions options;
        std::string error;
        // Any parse result other than Run ends here as status 2, with the parser's reason in `err`
        // and no session started.
        if (parseRenderOptions(static_cast<int>(argv.size()), argv.data(), options, error) != ParseResult::Run) {
            err = error;
            return 2;
        }
        ::testing::internal::CaptureStderr();
        // Standard error is captured around the session alone, and `err` is replaced on each run,
        // so it speaks for the latest one.
        const int status = runRenderSession(options);
        err = ::testing::internal::GetCapturedStderr();
        return status;
    }

    ScratchFolder folder_;
    std::string err;
};

// Options that bring the program into a state worth saving; `name` labels the test.
struct ToolState {
    const char* name;
    std::vector<std::string> inputs;
};

// Adds the parameter to the fixture through WithParamInterface, so that run() and the folder are
// shared with the plain tests below.
class CurveFileToolRoundTrip : public CurveFileOptionTest, public ::testing::WithParamInterface<ToolState> {};

// The first run makes picture, table and curve file from one state; the second starts from the
// curve file alone and must give the same bytes.
TEST_P(CurveFileToolRoundTrip, TheSavedCurveOpensAsTheSameCsvAndPng) {
    std::vector<std::string> first = GetParam().inputs;
    // The list ends in --png on purpose: the first string inserted after it is that option's
    // value, so the two steps must stay in this order.
    for (const char* argument : {"--cycles", "3", "--seed", "424242", "--png"}) first.push_back(argument);
    first.insert(first.end(), {folder_.pathOf("a.png"), "--csv", folder_.pathOf("a.csv"), "--save-curve", folder_.pathOf("a.volutrix")});
    ASSERT_EQ(run(first), 0) << err;
    // Zero cycles, since the saved state already includes the three of the first run. No seed or
    // other state option is passed either, so whatever shapes the ribbon has to come from the
    // file.
    ASSERT_EQ(run({"--curve", folder_.pathOf("a.volutrix"), "--cycles", "0", "--png", folder_.pathOf("b.png"), "--csv",
                   folder_.pathOf("b.csv")}),
              0)
        << err;
    EXPECT_EQ(fileContents(folder_.pathOf("b.csv")), fileContents(folder_.pathOf("a.csv")));
    EXPECT_EQ(fileContents(folder_.pathOf("b.png")), fileContents(folder_.pathOf("a.png")));
}

// The states range from the untouched start through keys and menu commands given by identifier to
// a typed curve, whose expressions, parameter values a=1.5 and b=0.25 and 300 steps must all
// survive the file. A setting added to the curve file wants a row here that changes it from its
// start value.
INSTANTIATE_TEST_SUITE_P(
    States, CurveFileToolRoundTrip,
    ::testing::Values(ToolState{"Start", {}}, ToolState{"RandomFamily", {"--keys", "6"}},
                      ToolState{"Rotations", {"--command", "114", "--command", "121", "--command", "120"}},
                      ToolState{"LensTwoColorFastLightBelow", {"--keys", "LLl", "--command", "666", "--command", "111",
                                                               "--command", "109"}},
                      ToolState{"KeysForShadingAndLight", {"--keys", "4ouNW"}},
                      ToolState{"TumbleOff", {"--keys", " 5", "--command", "114"}},
                      ToolState{"TypedCurve", {"--kappa", "a*cos(s)", "--tau", "b", "--param", "a=1.5", "--param",
                                               "b=0.25", "--steps", "300"}}),
    [](const ::testing::TestParamInfo<ToolState>& param) { return std::string(param.param.name); });

TEST_F(CurveFileOptionTest, EveryGalleryCurveGoesThroughTheToolAndBackUnchanged) {
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(VOLUTRIX_GALLERY_DIR)) {
        // Other files may lie in the gallery folder; they are neither run nor counted.
        if (entry.path().extension() != ".volutrix") continue;
        ++files;
        // The file's path is added to a failure inside the loop, which otherwise would not tell
        // which curve it was.
        SCOPED_TRACE(entry.path().string());
        ASSERT_EQ(run({"--curve", entry.path().string(), "--seed", "77", "--cycles", "2", "--png", folder_.pathOf("a.png"),
                       "--csv", folder_.pathOf("a.csv"), "--save-curve", folder_.pathOf("a.volutrix")}),
                  0)
            << err;
        // Both runs write to the same names for each curve, so a failed run must stop the test
        // before the comparison meets files of the curve before; hence ASSERT and not EXPECT.
        ASSERT_EQ(run({"--curve", folder_.pathOf("a.volutrix"), "--cycles", "0", "--png", folder_.pathOf("b.png"), "--csv",
                       folder_.pathOf("b.csv")}),
                  0)
            << err;
        EXPECT_EQ(fileContents(folder_.pathOf("b.csv")), fileContents(folder_.pathOf("a.csv")));
        EXPECT_EQ(fileContents(folder_.pathOf("b.png")), fileContents(folder_.pathOf("a.png")));
        // The table and picture don't show the name and description, so these are compared by
        // reading both curve files back.
        const CurveFileRead gallery = readCurveFile(entry.path().string());
        const CurveFileRead saved = readCurveFile(folder_.pathOf("a.volutrix"));
        ASSERT_TRUE(gallery.ok && saved.ok);
        EXPECT_EQ(saved.record.name, gallery.record.name);
        EXPECT_EQ(saved.record.description, gallery.record.description);
    }
    // Guards against a folder with few or no curves, where the loop would pass having checked next
    // to nothing.
    EXPECT_GE(files, 13);
}

// The name and description go with the curve: the other options keep them
// while it is that curve, and another family is a curve without them.
TEST_F(CurveFileOptionTest, TheSavedCurveKeepsTheOpenedFilesNameWhileItIsThatCurve) {
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the tool opens it.
    std::ofstream(folder_.pathOf("helix.volutrix"))
        << R"({"version": 1, "name": "Spring", "description": "A helix, wider.", "curve": {"family": "helix"},
               "numbers": {"width": 0.5}})";
    // Steps, width and lens change here, but the family stays helix, so the name must stay too.
    ASSERT_EQ(run({"--curve", folder_.pathOf("helix.volutrix"), "--steps", "250", "--keys", "WL+", "--save-curve",
                   folder_.pathOf("same.volutrix")}),
              0)
        << err;
    const CurveFileRead same = readCurveFile(folder_.pathOf("same.volutrix"));
    ASSERT_TRUE(same.ok);
    EXPECT_EQ(same.record.name, "Spring");
    EXPECT_EQ(same.record.description, "A helix, wider.");

    // Key 3 switches to the vortex family, a different curve from the one the name belonged to.
    ASSERT_EQ(run({"--curve", folder_.pathOf("helix.volutrix"), "--keys", "3", "--save-curve",
                   folder_.pathOf("other.volutrix")}),
              0)
        << err;
    const std::string other = fileContents(folder_.pathOf("other.volutrix"));
    EXPECT_NE(other.find(R"("family": "vortex")"), std::string::npos) << other;
    // The raw text is searched, since the field itself must be absent, not merely empty.
    EXPECT_EQ(other.find(R"("name")"), std::string::npos) << other;
    EXPECT_EQ(other.find(R"("description")"), std::string::npos) << other;
}

// The numbers tell the order apart: the file's 200 steps give way to 250 from --steps, and key N
// then makes 375 of them. N applied to the file's own value would give 300. The width, which no
// option touches, stays at the file's 0.5.
TEST_F(CurveFileOptionTest, TheCurveFileComesFirstAndTheOtherOptionsChangeIt) {
    std::ofstream(folder_.pathOf("helix.volutrix"))
        << R"({"version": 1, "curve": {"family": "helix"}, "numbers": {"steps": 200, "width": 0.5}})";
    ASSERT_EQ(run({"--curve", folder_.pathOf("helix.volutrix"), "--steps", "250", "--keys", "N", "--save-curve",
                   folder_.pathOf("out.volutrix")}),
              0)
        << err;
    const std::string saved = fileContents(folder_.pathOf("out.volutrix"));
    EXPECT_NE(saved.find(R"("family": "helix")"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("steps": 375)"), std::string::npos) << saved;  // 250, then Increase
    EXPECT_NE(saved.find(R"("width": 0.5)"), std::string::npos) << saved;
}

TEST_F(CurveFileOptionTest, ABadFileIsOneLineAndStatusTwoAndNothingIsWritten) {
    // Five steps is below the lower limit of 10, while the rest of the file is valid, so the
    // message must be about that field.
    std::ofstream(folder_.pathOf("bad.volutrix")) << R"({"version": 1, "curve": {"family": "helix"}, "numbers": {"steps": 5}})";
    EXPECT_EQ(run({"--curve", folder_.pathOf("bad.volutrix"), "--png", folder_.pathOf("x.png"), "--save-curve", folder_.pathOf("x.volutrix")}),
              2);
    // The whole text is compared, up to its single line break, which also proves that nothing else
    // was printed.
    EXPECT_EQ(err, "volutrix-render: The curve file " + folder_.pathOf("bad.volutrix") +
                       ": the field numbers.steps should be between 10 and 32767.\n");
    // The file is refused before any output is made, though both outputs could have been written.
    EXPECT_FALSE(fs::exists(folder_.pathOf("x.png")));
    EXPECT_FALSE(fs::exists(folder_.pathOf("x.volutrix")));

    EXPECT_EQ(run({"--curve", folder_.pathOf("missing.volutrix"), "--params"}), 2);
    EXPECT_NE(err.find("missing.volutrix cannot be opened: No such file or directory"), std::string::npos) << err;
}

TEST_F(CurveFileOptionTest, ACurveFileThatCannotBeWrittenIsStatusOne) {
    // The scratch folder starts empty, so the folders in this path do not exist and the save
    // fails. Status 1 marks a failed output, as against 2 for bad input or options.
    EXPECT_EQ(run({"--png", folder_.pathOf("ok.png"), "--save-curve", folder_.pathOf("no/such/folder/x.volutrix")}), 1);
    EXPECT_NE(err.find("volutrix-render: The curve could not be saved to " + folder_.pathOf("no/such/folder/x.volutrix")),
              std::string::npos)
        << err;
    EXPECT_TRUE(fs::exists(folder_.pathOf("ok.png")));  // the other outputs are written all the same
}

// Neither a lone dash nor nothing after the equals sign counts as a file name, and the message
// must name the option at fault.
TEST_F(CurveFileOptionTest, TheOptionsWantAFileName) {
    EXPECT_EQ(run({"--curve", "-", "--params"}), 2);
    EXPECT_NE(err.find("--curve"), std::string::npos) << err;
    EXPECT_EQ(run({"--params", "--save-curve="}), 2);
    EXPECT_NE(err.find("--save-curve"), std::string::npos) << err;
}

}  // namespace
}  // namespace vx::test
