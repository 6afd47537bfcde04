// The tool's real outputs written through a disk that fills at every byte
// position: the file is there whole, or not at all, and a file that was
// already there keeps every byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "io/whole_file_writer.h"
#include "platform/gdi/pixel_surface.h"
#include "io/png_writer.h"
#include "io/ribbon_export.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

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
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("volutrix-output-fault-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    int entries() const { return static_cast<int>(std::distance(fs::directory_iterator(folder_), {})); }

    fs::path folder_;
};

TEST_P(OutputWriteFault, FailsAtEveryBytePositionWithoutLeavingAnything) {
    const fs::path whole = folder_ / "whole";
    ASSERT_TRUE(writeFileWhole(whole.string(), GetParam().write).ok);
    const std::string bytes = contents(whole);
    ASSERT_GT(bytes.size(), 20u);

    const fs::path fresh = folder_ / "fresh";
    const fs::path old = folder_ / "old";
    const std::string oldBytes = "an older output, left alone\n";
    { std::ofstream(old, std::ios::binary) << oldBytes; }
    for (long long n = 0; n < static_cast<long long>(bytes.size()); ++n) {
        const WriteOutcome onFresh = writeFileWhole(fresh.string(), GetParam().write, WriteFault{n});
        ASSERT_FALSE(onFresh.ok) << "full after " << n << " bytes";
        EXPECT_FALSE(onFresh.reason.empty());
        ASSERT_FALSE(fs::exists(fresh)) << "full after " << n << " bytes";
        ASSERT_FALSE(writeFileWhole(old.string(), GetParam().write, WriteFault{n}).ok);
        ASSERT_EQ(contents(old), oldBytes) << "full after " << n << " bytes";
        ASSERT_EQ(entries(), 2) << "a temporary was left after " << n << " bytes";
    }
    // With room for every byte the same output is written whole.
    ASSERT_TRUE(writeFileWhole(fresh.string(), GetParam().write, WriteFault{static_cast<long long>(bytes.size())}).ok);
    EXPECT_EQ(contents(fresh), bytes);
}

INSTANTIATE_TEST_SUITE_P(ToolOutputs, OutputWriteFault, ::testing::ValuesIn(outputs),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace vx::test
