// The outputs a command line asks for: at least one.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/render_options.h"
#include "tools/render_outputs.h"

namespace vx::test {
namespace {

struct OutputCase {
    const char* name;
    const char* arguments;
    const char* error;  // nullptr: accepted
};

class RenderOutputsTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(RenderOutputsTest, AreCheckedAsAWhole) {
    std::vector<std::string> words{"volutrix-render"};
    std::istringstream in(GetParam().arguments);
    for (std::string word; in >> word;) words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    RenderOptions options;
    std::string error;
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

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderOutputsTest,
    ::testing::Values(
        OutputCase{"NothingToWrite", "--keys 2 --cycles 3",
                   "nothing to write: give --png, --csv, --obj or --params (see --help)"},
        OutputCase{"EachOutputAlone", "--png a.png --csv a.csv --obj a.obj --params", nullptr},
        OutputCase{"OneOnStandardOutput", "--png - --csv a.csv", nullptr},
        OutputCase{"ParamsAlone", "--params", nullptr}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace vx::test
