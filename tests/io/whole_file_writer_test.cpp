// The writer that writes a file whole or not at all.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "io/whole_file_writer.h"
#include "tests/support/scratch_folder.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// Checks that writeFileWhole either puts the complete content at a path or leaves the folder as it
// was. Each test passes a callback that fills the stream, some with a WriteFault that cuts the
// output off after a number of bytes, then looks at the outcome, the content and the number of
// folder entries. That number is what reveals a forgotten temporary file. Later tests cover paths
// that are links, pipes or folders, where replacing the path itself would be wrong.
class WholeFileWriterTest : public ::testing::Test {
protected:
    ScratchFolder folder_;
};

// An output written in small pieces, as the encoders write theirs.
bool writeInPieces(std::FILE* out, const std::string& text) {
    // The last piece may be shorter: the 14 bytes of the CSV text go out as four pieces of 3 and
    // one of 2. A short write stops at once and reports false.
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

// The limits run from 0 to 39 for a text of 40 bytes, so each one falls short by at least a byte.
// The old file is written once and must survive all the attempts in turn.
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
        // The one entry is the old file; a second would be a temporary left behind.
        EXPECT_EQ(folder_.entries(), 1) << "limit " << limit;
    }
}

TEST_F(WholeFileWriterTest, AFailureAtAnyByteOfANewFileLeavesNoFile) {
    const std::string path = folder_.pathOf("mesh.obj");
    const std::string text(10000, 'v');  // larger than the stream's buffer
    // The limits lie at the start, on both sides of 4096, and one byte before the end.
    for (long long limit : {0LL, 1LL, 4095LL, 4096LL, 4097LL, 9999LL}) {
        const WriteOutcome outcome = writeFileWhole(
            path, [&](std::FILE* out) { return std::fwrite(text.data(), 1, text.size(), out) == text.size(); },
            WriteFault{limit});
        EXPECT_FALSE(outcome.ok) << "limit " << limit;
        EXPECT_FALSE(fs::exists(path)) << "limit " << limit;
        EXPECT_EQ(folder_.entries(), 0) << "limit " << limit;
    }
    // A limit equal to the length is enough: the fault counts the bytes that still fit. The
    // success also shows that the failed attempts left nothing in the way.
    EXPECT_TRUE(writeFileWhole(
                    path, [&](std::FILE* out) { return std::fwrite(text.data(), 1, text.size(), out) == text.size(); },
                    WriteFault{10000})
                    .ok);
    EXPECT_EQ(fileContents(path), text);
}

// The stream itself has no error here, so the false from the callback must be enough to drop the
// six bytes written. No system error lies behind it, so the reason only has to be non-empty.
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
    // The callback would succeed, so the failure can come only from the path.
    const WriteOutcome outcome =
        writeFileWhole(folder_.pathOf("no-such-folder/out.png"), [](std::FILE*) { return true; });
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.reason, std::strerror(ENOENT));
    EXPECT_FALSE(writeFileWhole("", [](std::FILE*) { return true; }).ok);
}

TEST_F(WholeFileWriterTest, AReplacedFileKeepsItsPermissions) {
    const std::string path = folder_.pathOf("curve.volutrix");
    ASSERT_TRUE(writeFileWhole(path, [](std::FILE* out) { return std::fputs("a", out) >= 0; }).ok);
    // Read and write for the owner, read for the group: 0640. Replacing a file by a new one would
    // lose this mode unless it is carried over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writeFileWhole(path, [](std::FILE* out) { return std::fputs("b", out) >= 0; }).ok);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fileContents(path), "b");
}

// A link stays a link: the file at the end of the chain is replaced, or made
// when the chain leads nowhere yet.
TEST_F(WholeFileWriterTest, ALinkStaysALinkAndTheFileItLeadsToIsWritten) {
    const std::string target = folder_.pathOf("ribbon.csv");
    ASSERT_TRUE(writeFileWhole(target, [](std::FILE* out) { return std::fputs("old", out) >= 0; }).ok);
    // A relative target counts from the link's own folder, not from the working directory. The
    // second link is absolute, so the chain far, near, ribbon.csv needs both kinds resolved.
    fs::create_symlink("ribbon.csv", folder_.pathOf("near"));
    fs::create_symlink(folder_.pathOf("near"), folder_.pathOf("far"));
    ASSERT_TRUE(writeFileWhole(folder_.pathOf("far"), [](std::FILE* out) { return std::fputs("new", out) >= 0; }).ok);
    EXPECT_EQ(fileContents(target), "new");
    EXPECT_TRUE(fs::is_symlink(folder_.pathOf("near")));
    EXPECT_TRUE(fs::is_symlink(folder_.pathOf("far")));
    // The target and its two links, with no temporary beside them.
    EXPECT_EQ(folder_.entries(), 3);

    // This link leads to a name that does not exist yet, so the write has to create later.csv and
    // not replace the link.
    fs::create_symlink("later.csv", folder_.pathOf("ahead"));
    ASSERT_TRUE(writeFileWhole(folder_.pathOf("ahead"), [](std::FILE* out) { return std::fputs("x", out) >= 0; }).ok);
    EXPECT_EQ(fileContents(folder_.pathOf("later.csv")), "x");
    EXPECT_TRUE(fs::is_symlink(folder_.pathOf("ahead")));

    // A link to itself has no end; following it must stop with an error.
    fs::create_symlink("loop", folder_.pathOf("loop"));
    const WriteOutcome loop = writeFileWhole(folder_.pathOf("loop"), [](std::FILE*) { return true; });
    EXPECT_FALSE(loop.ok);
    EXPECT_EQ(loop.reason, std::strerror(ELOOP));
}

// A pipe (or a device such as /dev/stdout) cannot be replaced: the bytes go
// through it, and it stays what it was.
TEST_F(WholeFileWriterTest, APipeIsWrittenThroughAndStaysAPipe) {
    const std::string path = folder_.pathOf("pipe");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::string received;
    // Opening a pipe for writing waits until someone opens it for reading, so the reader needs its
    // own thread.
    std::thread reader([&] {
        const int fd = ::open(path.c_str(), O_RDONLY);
        char buffer[64];
        // Reads until the writer closes its end and read gives 0. If the open failed, fd is
        // negative and the loop does not start.
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
        if (fd >= 0) ::close(fd);
    });
    const std::string text = "i,px,py\n0,1,2\n";
    const WriteOutcome outcome = writeFileWhole(path, [&](std::FILE* out) { return writeInPieces(out, text); });
    // Joined before the ASSERT, which may leave the function: destroying a thread not yet joined
    // ends the program. The join also makes `received` complete before it is compared.
    reader.join();
    ASSERT_TRUE(outcome.ok) << outcome.reason;
    EXPECT_EQ(received, text);
    EXPECT_EQ(fs::status(path).type(), fs::file_type::fifo);
    EXPECT_EQ(folder_.entries(), 1);
}

TEST_F(WholeFileWriterTest, AFolderInTheWayIsNamedAsTheReasonAndStays) {
    const std::string path = folder_.pathOf("pictures");
    fs::create_directory(path);
    const WriteOutcome outcome = writeFileWhole(path, [](std::FILE*) { return true; });
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.reason, std::strerror(EISDIR));
    EXPECT_TRUE(fs::is_directory(path));
    // The folder in the way is itself the one entry, so nothing was left beside it.
    EXPECT_EQ(folder_.entries(), 1);
}

}  // namespace
}  // namespace vx::test
