// The outputs a command line asks for: at least one, and no two into the
// same file or onto standard output together.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/render_options.h"
#include "tools/render_outputs.h"
#include "tests/support/scratch_folder.h"

namespace vx::test {
namespace {

// Checks the step that follows parsing, where checkOutputs looks at a finished RenderOptions and
// decides whether its outputs can be written side by side. Each row of the table holds a command
// line and the exact message expected, or null when the line is acceptable. The line is split into
// words and parsed, which must succeed, and the result is handed to checkOutputs. A last test
// fills the options by hand to compare two names of one file on disk.
struct OutputCase {
    const char* name;
    const char* arguments;
    const char* error;  // nullptr: accepted
};

class RenderOutputsTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(RenderOutputsTest, AreCheckedAsAWhole) {
    std::vector<std::string> words{"volutrix-render"};
    std::istringstream in(GetParam().arguments);
    // Words are split at white space with no quoting, so a path in the table cannot contain a
    // space.
    for (std::string word; in >> word;) words.push_back(word);
    std::vector<const char*> argv;
    // The pointers are taken only after words is complete, since a growing vector moves its
    // strings and would leave them dangling.
    for (const std::string& word : words) argv.push_back(word.c_str());
    RenderOptions options;
    std::string error;
    // The parser accepts even clashing outputs, so a refusal below comes from checkOutputs alone.
    ASSERT_EQ(parseRenderOptions(static_cast<int>(argv.size()), argv.data(), options, error), ParseResult::Run)
        << error;
    const bool accepted = checkOutputs(options, error);
    if (GetParam().error == nullptr) {
        EXPECT_TRUE(accepted) << error;
    } else {
        EXPECT_FALSE(accepted);
        EXPECT_EQ(error, GetParam().error);
    }
}

// Paths are compared by where they lead: "dir/../same.out" and "./same.out" both come down to
// same.out, and the message quotes the second as it was typed. Two outputs can clash without
// sharing a typed path, as --params prints to standard output and --mtl derives ribbon.mtl from
// ribbon.obj.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderOutputsTest,
    ::testing::Values(
        OutputCase{"NothingToWrite", "--keys 2 --cycles 3",
                   "nothing to write: give --png, --csv, --obj, --params, --stl, --glb, --gif, --mp4, --webm, --save-curve, --numbers, --profile or --plot (see --help)"},
        OutputCase{"EachOutputAlone", "--png a.png --csv a.csv --obj a.obj --params", nullptr},
        OutputCase{"OneOnStandardOutput", "--png - --csv a.csv", nullptr},
        OutputCase{"ParamsAlone", "--params", nullptr},
        OutputCase{"SameFile", "--png same.out --csv same.out", "--png and --csv both write to 'same.out'"},
        OutputCase{"SameFileSpelledTwoWays", "--csv dir/../same.out --obj ./same.out",
                   "--csv and --obj both write to './same.out'"},
        OutputCase{"TwoOnStandardOutput", "--png - --csv -", "--png and --csv both write to standard output"},
        OutputCase{"PictureAndParamsOnStandardOutput", "--png - --params",
                   "--png and --params both write to standard output"},
        OutputCase{"AnimationAndMeshAlone", "--gif a.gif", nullptr},
        OutputCase{"AnimationOverThePicture", "--png turn.out --mp4 turn.out", "--png and --mp4 both write to 'turn.out'"},
        OutputCase{"TheMaterialsBesideTheObj", "--obj ribbon.obj --mtl --stl ribbon.mtl",
                   "--mtl and --stl both write to 'ribbon.mtl'"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Two names of one file on the disk are one output too.
TEST(RenderOutputsLinks, ALinkToTheSameFileClashes) {
    namespace fs = std::filesystem;
    const ScratchFolder scratch;
    const fs::path& folder = scratch.path();
    const fs::path file = folder / "picture.png";
    const fs::path link = folder / "link.png";
    { std::FILE* made = std::fopen(file.c_str(), "w"); ASSERT_NE(made, nullptr); std::fclose(made); }
    // The two paths differ as text, so only a look at the disk can show that they are one file.
    fs::create_symlink(file, link);
    RenderOptions options;
    options.pngFile = file.string();
    options.objFile = link.string();
    std::string error;
    EXPECT_FALSE(checkOutputs(options, error));
    // The message gives the link as the user named it, not the file it leads to.
    EXPECT_EQ(error, "--png and --obj both write to '" + link.string() + "'");
}

}  // namespace
}  // namespace vx::test
