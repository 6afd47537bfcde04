// The curve file fuzz target's checks in every test run: the gallery, the
// seeds, and a few hundred mutations of the gallery's files each open or are
// refused whole, and what opens saves and opens again as the same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/curve_file_driver.h"
#include "tests/support/scratch_folder.h"

namespace vx::robustness {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const std::string& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

fuzz::CurveFileReport drive(const std::string& bytes) {
    return fuzz::driveCurveFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(CurveFileReplay, EveryGalleryCurveOpensAndSavesBackToTheSamePicture) {
    for (const fs::path& file : filesIn(VOLUTRIX_GALLERY_DIR)) {
        const fuzz::CurveFileReport report = drive(test::fileContents(file));
        EXPECT_EQ(report.broken, "") << file;
        EXPECT_TRUE(report.opened) << file << ": " << report.refusal;
    }
}

TEST(CurveFileReplay, TheSeedsKeepTheInvariants) {
    const std::vector<fs::path> seeds = filesIn(std::string(VOLUTRIX_FUZZ_DIR) + "/curve-corpus");
    ASSERT_FALSE(seeds.empty());
    int opened = 0;
    for (const fs::path& seed : seeds) {
        const fuzz::CurveFileReport report = drive(test::fileContents(seed));
        EXPECT_EQ(report.broken, "") << seed;
        opened += report.opened ? 1 : 0;
    }
    EXPECT_GE(opened, 2);
}

// Bytes changed, spans cut out or doubled, files cut short: as the fuzzer
// mutates them, but the same every run.
TEST(CurveFileReplay, MutatedGalleryFilesOpenOrAreRefusedWhole) {
    std::uint32_t state = 2026;
    const auto next = [&state](std::uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % below;
    };
    const char replacements[] = "0123456789.-+eE\"{}[],: aszx\\";
    int opened = 0;
    int refused = 0;
    for (const fs::path& file : filesIn(VOLUTRIX_GALLERY_DIR)) {
        const std::string original = test::fileContents(file);
        for (int m = 0; m < 16; ++m) {
            std::string bytes = original;
            const std::size_t at = next(static_cast<std::uint32_t>(bytes.size()));
            const std::size_t span = 1 + next(8);
            switch (next(4)) {
                case 0: bytes[at] = replacements[next(sizeof replacements - 1)]; break;
                case 1: bytes.erase(at, span); break;
                case 2: bytes.insert(at, bytes.substr(at, span)); break;
                default: bytes.resize(at); break;
            }
            const fuzz::CurveFileReport report = drive(bytes);
            ASSERT_EQ(report.broken, "") << file << " mutated:\n" << bytes;
            (report.opened ? opened : refused) += 1;
        }
    }
    EXPECT_GT(opened, 10);
    EXPECT_GT(refused, 10);
}

}  // namespace
}  // namespace vx::robustness
