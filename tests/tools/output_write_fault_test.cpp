// The tool's real outputs written through a disk that fills at every byte
// position: the file is there whole, or not at all, and a file that was
// already there keeps every byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "io/whole_file_writer.h"
#include "platform/gdi/pixel_surface.h"
#include "io/png_writer.h"
#include "io/ribbon_export.h"
#include "tests/support/scratch_folder.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// Builds a tiny picture and ribbon, hands their writers to writeFileWhole, and repeats each write
// with a WriteFault at every length short of the full one. A good write comes first, since its
// size sets how many positions are tried and its bytes are what the last write must match. The
// output is written again for each position, so the work grows with about the square of its size
// and the inputs should stay small.
PixelSurface smallPicture() {
    PixelSurface surface;
    surface.width = 3;
    surface.height = 2;
    surface.pixels = {rgb(0, 255, 0), rgb(128, 0, 0), rgb(1, 2, 3), rgb(255, 255, 0), rgb(0, 0, 0), rgb(9, 8, 7)};
    return surface;
}

const RibbonSample smallRibbonSamples[] = {
    {{0.0, 0.0, 0.0}, {0.0, 0.1, 0.0}, {0.0, 0.0, 1.0}},
    {{0.25, 0.01, 0.0}, {0.24, 0.11, 0.0}, {0.0, 0.0, 0.999}},
};
// The third member is the mean of the samples' first vectors: (0 + 0.25) / 2 = 0.125 and (0 +
// 0.01) / 2 = 0.005. It and the count of 2 must follow the array if samples are added.
const RibbonView smallRibbon{smallRibbonSamples, 2, {0.125, 0.005, 0.0}, 0.125};

struct Output {
    const char* name;
    ContentWriter write;
};

const Output outputs[] = {
    {"Png", [](std::FILE* out) { return writePng(out, smallPicture()); }},
    {"Csv", [](std::FILE* out) { return writeRibbonCsv(out, smallRibbon); }},
    {"Obj", [](std::FILE* out) { return writeRibbonObj(out, smallRibbon); }},
};

class OutputWriteFault : public ::testing::TestWithParam<Output> {
protected:


    ScratchFolder folder_;
};

TEST_P(OutputWriteFault, FailsAtEveryBytePositionWithoutLeavingAnything) {
    const fs::path whole = folder_.path() / "whole";
    ASSERT_TRUE(writeFileWhole(whole.string(), GetParam().write).ok);
    const std::string bytes = fileContents(whole);
    // Guards the loop below, which would pass without trying anything if the output were empty.
    ASSERT_GT(bytes.size(), 20u);

    const fs::path fresh = folder_.path() / "fresh";
    const fs::path old = folder_.path() / "old";
    const std::string oldBytes = "an older output, left alone\n";
    { std::ofstream(old, std::ios::binary) << oldBytes; }
    // n stops one short of the size, since room for all the bytes is a success.
    for (long long n = 0; n < static_cast<long long>(bytes.size()); ++n) {
        const WriteOutcome onFresh = writeFileWhole(fresh.string(), GetParam().write, WriteFault{n});
        ASSERT_FALSE(onFresh.ok) << "full after " << n << " bytes";
        EXPECT_FALSE(onFresh.reason.empty());
        ASSERT_FALSE(fs::exists(fresh)) << "full after " << n << " bytes";
        ASSERT_FALSE(writeFileWhole(old.string(), GetParam().write, WriteFault{n}).ok);
        ASSERT_EQ(fileContents(old), oldBytes) << "full after " << n << " bytes";
        // The two entries are whole and old; fresh must not exist, so a third is a leftover.
        ASSERT_EQ(folder_.entries(), 2) << "a temporary was left after " << n << " bytes";
    }
    // With room for every byte the same output is written whole.
    ASSERT_TRUE(writeFileWhole(fresh.string(), GetParam().write, WriteFault{static_cast<long long>(bytes.size())}).ok);
    EXPECT_EQ(fileContents(fresh), bytes);
}

INSTANTIATE_TEST_SUITE_P(ToolOutputs, OutputWriteFault, ::testing::ValuesIn(outputs),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace vx::test
