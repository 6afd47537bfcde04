// The writer that writes a file whole or not at all.
#include <gtest/gtest.h>


#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "io/whole_file_writer.h"
#include "tests/support/scratch_folder.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

class WholeFileWriterTest : public ::testing::Test {
protected:



    ScratchFolder folder_;
};

// An output written in small pieces, as the encoders write theirs.
bool writeInPieces(std::FILE* out, const std::string& text) {
    for (std::size_t at = 0; at < text.size(); at += 3) {
        const std::string piece = text.substr(at, 3);
        if (std::fwrite(piece.data(), 1, piece.size(), out) != piece.size()) return false;
    }
    return true;
}

TEST_F(WholeFileWriterTest, WritesTheWholeContentAndNothingElseIsLeftInTheFolder) {
    const std::string path = folder_.pathOf("ribbon.csv");
    const std::string text = "i,px,py\n0,1,2\n";
    const WriteOutcome outcome = writeFileWhole(path, [&](std::FILE* out) { return writeInPieces(out, text); });
    ASSERT_TRUE(outcome.ok) << outcome.reason;
    EXPECT_EQ(fileContents(path), text);
    EXPECT_EQ(folder_.entries(), 1);
}

TEST_F(WholeFileWriterTest, AFailureAtAnyByteLeavesAnOldFileExactlyAsItWasAndNoTemporary) {
    const std::string path = folder_.pathOf("picture.png");
    const std::string before = "the picture that was there";
    const std::string text(40, 'x');
    ASSERT_TRUE(writeFileWhole(path, [&](std::FILE* out) { return writeInPieces(out, before); }).ok);
    // Past the buffer's size too, so that failures inside fwrite and inside
    // the final flush are both reached.
    for (long long limit = 0; limit < static_cast<long long>(text.size()); ++limit) {
        const WriteOutcome outcome = writeFileWhole(
            path, [&](std::FILE* out) { return writeInPieces(out, text); }, WriteFault{limit});
        EXPECT_FALSE(outcome.ok) << "limit " << limit;
        EXPECT_EQ(outcome.reason, std::strerror(ENOSPC)) << "limit " << limit;
        EXPECT_EQ(fileContents(path), before) << "limit " << limit;
        EXPECT_EQ(folder_.entries(), 1) << "limit " << limit;
    }
}

TEST_F(WholeFileWriterTest, AFailureAtAnyByteOfANewFileLeavesNoFile) {
    const std::string path = folder_.pathOf("mesh.obj");
    const std::string text(10000, 'v');  // larger than the stream's buffer
    for (long long limit : {0LL, 1LL, 4095LL, 4096LL, 4097LL, 9999LL}) {
        const WriteOutcome outcome = writeFileWhole(
            path, [&](std::FILE* out) { return std::fwrite(text.data(), 1, text.size(), out) == text.size(); },
            WriteFault{limit});
        EXPECT_FALSE(outcome.ok) << "limit " << limit;
        EXPECT_FALSE(fs::exists(path)) << "limit " << limit;
        EXPECT_EQ(folder_.entries(), 0) << "limit " << limit;
    }
    EXPECT_TRUE(writeFileWhole(
                    path, [&](std::FILE* out) { return std::fwrite(text.data(), 1, text.size(), out) == text.size(); },
                    WriteFault{10000})
                    .ok);
    EXPECT_EQ(fileContents(path), text);
}

TEST_F(WholeFileWriterTest, AContentWriterThatGivesUpLeavesNothing) {
    const std::string path = folder_.pathOf("animation.gif");
    const WriteOutcome outcome = writeFileWhole(path, [](std::FILE* out) {
        std::fputs("GIF89a", out);
        return false;
    });
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.reason.empty());
    EXPECT_EQ(folder_.entries(), 0);
}

TEST_F(WholeFileWriterTest, AFolderThatDoesNotExistIsNamedAsTheReason) {
    const WriteOutcome outcome =
        writeFileWhole(folder_.pathOf("no-such-folder/out.png"), [](std::FILE*) { return true; });
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.reason, std::strerror(ENOENT));
    EXPECT_FALSE(writeFileWhole("", [](std::FILE*) { return true; }).ok);
}

TEST_F(WholeFileWriterTest, AReplacedFileKeepsItsPermissions) {
    const std::string path = folder_.pathOf("curve.volutrix");
    ASSERT_TRUE(writeFileWhole(path, [](std::FILE* out) { return std::fputs("a", out) >= 0; }).ok);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writeFileWhole(path, [](std::FILE* out) { return std::fputs("b", out) >= 0; }).ok);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fileContents(path), "b");
}

}  // namespace
}  // namespace vx::test
