// Every writer of the program through a file system that fails at each byte
// it writes, and at the rename that puts the file in place, with unnamed and
// named temporaries alike: the file is there whole or not at all, a file
// already there keeps every byte, nothing else is left, and the failure
// says why.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/curve_file.h"
#include "io/gif_animation.h"
#include "io/png_writer.h"
#include "io/ribbon_export.h"
#include "io/ribbon_glb.h"
#include "io/solid_ribbon_stl.h"
#include "io/video_animation.h"
#include "io/whole_file_writer.h"
#include "tests/io/io_fixture.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

const HelixRibbon& smallRibbon() {
    static const HelixRibbon ribbon(6, 0.2);
    return ribbon;
}

struct Writer {
    const char* name;
    ContentWriter write;
};

bool videoOf(std::FILE* out, VideoFormat format) {
    VideoAnimationWriter video;
    std::string error;
    bool ok = video.begin(out, VideoSettings{format, 16, 16, 25, 1}, error);
    for (int k = 0; k < 2 && ok; ++k) ok = video.addFrame(testFrame(16, 16, k, 20), error);
    return ok && video.finish(error);
}

const Writer writers[] = {
    {"Png", [](std::FILE* out) { return writePng(out, testFrame(8, 6, 0, 9), PngCompression::Fast); }},
    {"Csv", [](std::FILE* out) { return writeRibbonCsv(out, smallRibbon().view()); }},
    {"Obj", [](std::FILE* out) { return writeRibbonObj(out, smallRibbon().view()); }},
    {"ObjWithMaterials", [](std::FILE* out) { return writeRibbonObjWithMaterials(out, smallRibbon().view(), "a.mtl"); }},
    {"Mtl", [](std::FILE* out) { return writeRibbonMtl(out, FaceColors{rgb(255, 255, 0), rgb(255, 0, 255)}); }},
    {"Stl", [](std::FILE* out) { return writeSolidRibbonStl(out, smallRibbon().view(), 0.03, 10.0); }},
    {"Glb",
     [](std::FILE* out) {
         std::string error;
         return writeRibbonGlb(out, smallRibbon().view(), FaceColors{}, error);
     }},
    {"Gif",
     [](std::FILE* out) {
         GifAnimationWriter gif;
         std::string error;
         bool ok = gif.begin(out, 12, 10, 25, error);
         for (int k = 0; k < 3 && ok; ++k) ok = gif.addFrame(testFrame(12, 10, k, 20), error);
         return ok && gif.finish(error);
     }},
    {"Mp4", [](std::FILE* out) { return videoOf(out, VideoFormat::Mp4); }},
    {"WebM", [](std::FILE* out) { return videoOf(out, VideoFormat::WebM); }},
    {"CurveFile",
     [](std::FILE* out) {
         CurveFileRecord record;
         record.name = "Helix";
         record.numSteps = 250;
         record.width = 0.3;
         record.view.center = CurveFileVec3{0.5, -1.0, 2.0};
         std::string text;
         CurveFileError error;
         return formatCurveFile(record, text, error) && std::fwrite(text.data(), 1, text.size(), out) == text.size();
     }},
};

class WriterFaults : public ScratchFolderTest, public ::testing::WithParamInterface<Writer> {};

TEST_P(WriterFaults, AtEveryByteAndRenameLeaveNothingHalfWritten) {
    const Writer& writer = GetParam();
    const std::string whole = pathOf("whole");
    ASSERT_TRUE(writeFileWhole(whole, writer.write).ok);
    const std::string bytes = contents(whole);
    ASSERT_GT(bytes.size(), 20u);
    fs::remove(whole);
    // The bytes written, which are more than the file holds where an
    // encoder goes back to patch its sizes in.
    auto written = static_cast<long long>(bytes.size());
    while (!writeFileWhole(whole, writer.write, WriteFault{written, -1}).ok) {
        ASSERT_LT(written, 2 * static_cast<long long>(bytes.size())) << "never written whole";
        ++written;
    }
    fs::remove(whole);

    const std::string fresh = pathOf("fresh");
    const std::string old = pathOf("old");
    const std::string oldBytes = "an older output, left alone\n";
    { std::ofstream(old, std::ios::binary) << oldBytes; }
    // The bytes go through the same stream whatever the temporary is: each
    // byte is failed with one kind of temporary, the two kinds taking turns,
    // and the rename with both.
    for (const bool named : {false, true}) {
        std::vector<WriteFault> faults;
        for (long long n = named ? 1 : 0; n < written; n += 2) faults.push_back({n, -1, named});
        faults.push_back({-1, 0, named});
        for (const WriteFault& fault : faults) {
            const std::string at = std::string(named ? "named" : "unnamed") + ", full after " +
                                   std::to_string(fault.failAfterBytes) + " bytes, rename " +
                                   std::to_string(fault.failAtRename);
            const std::string reason = std::strerror(fault.failAtRename >= 0 ? EIO : ENOSPC);
            const WriteOutcome onFresh = writeFileWhole(fresh, writer.write, fault);
            ASSERT_FALSE(onFresh.ok) << at;
            ASSERT_EQ(onFresh.reason, reason) << at;
            ASSERT_FALSE(fs::exists(fresh)) << at;
            const WriteOutcome onOld = writeFileWhole(old, writer.write, fault);
            ASSERT_FALSE(onOld.ok) << at;
            ASSERT_EQ(onOld.reason, reason) << at;
            ASSERT_EQ(contents(old), oldBytes) << at;
            ASSERT_EQ(entries(), 1) << at << ": a temporary was left";
        }
        // With room for every byte the same output is written whole.
        const WriteFault room{written, -1, named};
        ASSERT_TRUE(writeFileWhole(fresh, writer.write, room).ok);
        EXPECT_EQ(contents(fresh), bytes);
        fs::remove(fresh);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, WriterFaults, ::testing::ValuesIn(writers),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace vx::test
