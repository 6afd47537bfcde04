// The writer that writes a file whole or not at all.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "io/whole_file_writer.h"
#include "tests/support/scratch_folder.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// Runs writeFileWhole and FileBatch on real files in a scratch folder and checks what stands there
// afterwards. The usual pattern is to put an old file in place, write over it with or without a
// WriteFault, then compare the outcome, the file's content and the number of entries, which shows
// up a forgotten temporary. Other tests aim at links, a pipe, a device, a folder and standard
// output, where the target itself must stay what it was. Two touch state of the whole process: one
// redirects descriptor 1 and must restore it, the other raises signals and so works in a forked
// child.
class WholeFileWriterTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the entry counts include only what that
    // test made.
    ScratchFolder folder_;
};

// An output written in small pieces, as the encoders write theirs.
bool writeInPieces(std::FILE* out, const std::string& text) {
    // The last piece may be shorter: 14 bytes go out as 3, 3, 3, 3 and 2.
    for (std::size_t at = 0; at < text.size(); at += 3) {
        const std::string piece = text.substr(at, 3);
        // A short count ends the writing at once. A full count only means that the stream took the
        // bytes: they may still be in its buffer, and the error may come at a later flush.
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
    // The limits below run from 0 to 39, so the last one lets 39 of these 40 bytes through: losing
    // a single byte must already fail the write.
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
    for (long long limit : {0LL, 1LL, 4095LL, 4096LL, 4097LL, 9999LL}) {
        const WriteOutcome outcome = writeFileWhole(
            path, [&](std::FILE* out) { return std::fwrite(text.data(), 1, text.size(), out) == text.size(); },
            WriteFault{limit});
        EXPECT_FALSE(outcome.ok) << "limit " << limit;
        EXPECT_FALSE(fs::exists(path)) << "limit " << limit;
        EXPECT_EQ(folder_.entries(), 0) << "limit " << limit;
    }
    // A limit equal to the length is no fault: it counts the bytes let through, and all 10000 fit.
    // This also shows that the failures above left nothing in the way.
    EXPECT_TRUE(writeFileWhole(
                    path, [&](std::FILE* out) { return std::fwrite(text.data(), 1, text.size(), out) == text.size(); },
                    WriteFault{10000})
                    .ok);
    EXPECT_EQ(fileContents(path), text);
}

// No system call fails here: the callback's false alone must discard the bytes already written,
// and the outcome must still carry a reason.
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
    // Mode 0640 differs from the 0644 that the common umask 022 gives a new file and from the 0600
    // of mkstemp, so a replacement that kept its own mode would show.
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
    // A relative link is resolved from the folder it lies in, not from the working directory. The
    // next link is absolute, so the chain far, near, ribbon.csv covers both kinds.
    fs::create_symlink("ribbon.csv", folder_.pathOf("near"));
    fs::create_symlink(folder_.pathOf("near"), folder_.pathOf("far"));
    ASSERT_TRUE(writeFileWhole(folder_.pathOf("far"), [](std::FILE* out) { return std::fputs("new", out) >= 0; }).ok);
    EXPECT_EQ(fileContents(target), "new");
    EXPECT_TRUE(fs::is_symlink(folder_.pathOf("near")));
    EXPECT_TRUE(fs::is_symlink(folder_.pathOf("far")));
    // The target and its two links; a link replaced by a plain file would keep this count, hence
    // the two checks above.
    EXPECT_EQ(folder_.entries(), 3);

    // This link leads to a name that does not exist yet: the write must make that file, not put
    // one in the link's place.
    fs::create_symlink("later.csv", folder_.pathOf("ahead"));
    ASSERT_TRUE(writeFileWhole(folder_.pathOf("ahead"), [](std::FILE* out) { return std::fputs("x", out) >= 0; }).ok);
    EXPECT_EQ(fileContents(folder_.pathOf("later.csv")), "x");
    EXPECT_TRUE(fs::is_symlink(folder_.pathOf("ahead")));

    // A link to itself has no end to find, so the write must fail with ELOOP. The callback returns
    // true, which leaves the path as the only cause.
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
    // Opening a FIFO for writing waits until someone opens it for reading, so the reader needs a
    // thread of its own; in one thread the write would wait forever.
    std::thread reader([&] {
        const int fd = ::open(path.c_str(), O_RDONLY);
        char buffer[64];
        // read returns 0 once no writer holds the pipe open, so the loop ends only after
        // writeFileWhole has closed its end.
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
        if (fd >= 0) ::close(fd);
    });
    const std::string text = "i,px,py\n0,1,2\n";
    const WriteOutcome outcome = writeFileWhole(path, [&](std::FILE* out) { return writeInPieces(out, text); });
    // Joined before the first ASSERT, because an early return with a running thread would end the
    // program. It also makes `received`, which has no lock, ready to read.
    reader.join();
    ASSERT_TRUE(outcome.ok) << outcome.reason;
    EXPECT_EQ(received, text);
    EXPECT_EQ(fs::status(path).type(), fs::file_type::fifo);
    EXPECT_EQ(folder_.entries(), 1);
}

// The callback succeeds, so the failure comes from the target being a directory, and the directory
// must outlast it.
TEST_F(WholeFileWriterTest, AFolderInTheWayIsNamedAsTheReasonAndStays) {
    const std::string path = folder_.pathOf("pictures");
    fs::create_directory(path);
    const WriteOutcome outcome = writeFileWhole(path, [](std::FILE*) { return true; });
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.reason, std::strerror(EISDIR));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(folder_.entries(), 1);
}


// Every name of standard output writes into the descriptor the shell gave,
// at its place: appending where it was opened to append, never replacing
// the file behind it.
TEST_F(WholeFileWriterTest, StandardOutputByAnyNameIsWrittenThroughAppending) {
    const std::string log = folder_.pathOf("log");
    fs::create_symlink("/dev/stdout", folder_.pathOf("to-stdout"));
    fs::create_symlink(folder_.pathOf("to-stdout"), folder_.pathOf("to-link"));
    // The plain dash, device and descriptor paths, a path with redundant parts, this process's own
    // entry under /proc, and one link and a chain of two that end at /dev/stdout.
    const std::vector<std::string> names = {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "//dev/./stdout",
                                            "/proc/" + std::to_string(::getpid()) + "/fd/1",
                                            folder_.pathOf("to-stdout"), folder_.pathOf("to-link")};
    for (const std::string& name : names) {
        { std::FILE* made = std::fopen(log.c_str(), "w"); std::fputs("old\n", made); std::fclose(made); }
        // The inode number tells a file written in place from a new file under the same name.
        struct stat before {};
        ASSERT_EQ(::stat(log.c_str(), &before), 0);
        // Sends out what the test program has already printed, which would otherwise land in the
        // log once descriptor 1 points there.
        std::fflush(stdout);
        // Keeps the real standard output, to be put back after the write.
        const int saved = ::dup(1);
        // Opened to append, so the old line must survive. Opening the log anew by path would start
        // at offset 0 without O_APPEND and write over it.
        const int appending = ::open(log.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(appending, 0);
        ::dup2(appending, 1);
        ::close(appending);
        std::printf("printed first\n");  // still in stdout's buffer: it goes before the output
        const WriteOutcome outcome = writeFileWhole(name, [](std::FILE* out) { return std::fputs("new\n", out) >= 0; });
        // Flushed while descriptor 1 still points at the log, so anything left in the buffer does
        // not go to the real output. The ASSERT waits until descriptor 1 is back, so its early
        // return cannot leave the output redirected.
        std::fflush(stdout);
        ::dup2(saved, 1);
        ::close(saved);
        ASSERT_TRUE(outcome.ok) << name << ": " << outcome.reason;
        EXPECT_EQ(fileContents(log), "old\nprinted first\nnew\n") << name;
        struct stat after {};
        ASSERT_EQ(::stat(log.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << name << ": the file behind standard output was replaced";
    }
    EXPECT_EQ(folder_.entries(), 3);  // the log and the two links: no temporary
}

// A link to a device is written through, and the link and the device stay.
TEST_F(WholeFileWriterTest, ALinkToADeviceIsWrittenThroughAndStaysALink) {
    const std::string link = folder_.pathOf("discard");
    // Had the write replaced the link, the folder would still hold one entry, so the link's type
    // is checked as well as the count.
    fs::create_symlink("/dev/null", link);
    ASSERT_TRUE(writeFileWhole(link, [](std::FILE* out) { return std::fputs("gone", out) >= 0; }).ok);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(folder_.entries(), 1);
}

// While it is written, an output has no name in its folder where the file
// system makes unnamed temporaries; without them, a hidden one beside it.
TEST_F(WholeFileWriterTest, TheTemporaryHasNoNameWhileItIsWritten) {
    for (const bool named : {false, true}) {
        const std::string path = folder_.pathOf("ribbon.csv");
        // -1 is no possible count, so a callback that never ran fails the check below.
        int seen = -1;
        WriteFault fault;
        // Forces the way taken where the file system has no unnamed temporaries, so both ways are
        // tested on one machine.
        fault.noUnnamedTemporary = named;
        const WriteOutcome outcome = writeFileWhole(
            path,
            [&](std::FILE* out) {
                seen = folder_.entries();
                return std::fputs("i,px\n", out) >= 0;
            },
            fault);
        ASSERT_TRUE(outcome.ok) << outcome.reason;
        // Counted from inside the callback, before the file is put in place: an unnamed temporary
        // has no folder entry, a named one has one.
        EXPECT_EQ(seen, named ? 1 : 0) << (named ? "named" : "unnamed");
        EXPECT_EQ(fileContents(path), "i,px\n");
        EXPECT_EQ(folder_.entries(), 1);
        // The second round must start from an empty folder, or the old file would be counted in
        // `seen`.
        fs::remove(path);
    }
}

// Files of one batch are all in place, or none is touched: a fault at any
// byte of any of them, or at any rename, leaves every old file as it was,
// a new one absent, and no temporary; the failure names the file.
TEST_F(WholeFileWriterTest, ABatchIsPutInPlaceWholeOrNotAtAll) {
    const std::string first = folder_.pathOf("x.mtl");
    const std::string second = folder_.pathOf("x.obj");
    const std::string third = folder_.pathOf("new.txt");
    const std::string mtl = "newmtl front\n";
    const std::string obj = "v 0 0 0\nv 1 0 0\n";
    const std::string text = "made\n";
    // Adds the three files in order, stops at the first that fails, and calls commit all the same:
    // after a failed add, commit must report failure and put nothing in place.
    const auto writeBatch = [&](const WriteFault& fault) {
        FileBatch batch;
        for (const auto& [path, content] : {std::pair{first, mtl}, std::pair{second, obj}, std::pair{third, text}}) {
            if (!batch.add(path, [&](std::FILE* out) { return writeInPieces(out, content); }, fault).ok) break;
        }
        return batch.commit(fault);
    };
    for (const bool named : {false, true}) {
        const std::string where = named ? "named: " : "unnamed: ";
        // Run for each round, because the successful batch at the end of the first one has
        // replaced both old files; the third file, made by that batch, is removed below for the
        // same reason.
        for (const std::string& path : {first, second}) {
            ASSERT_TRUE(writeFileWhole(path, [](std::FILE* out) { return std::fputs("OLD\n", out) >= 0; }).ok);
        }
        fs::remove(third);
        std::vector<WriteFault> faults;
        // Limits run from 0 to 15. Those below 13 stop in the 13-byte MTL; 13, 14 and 15 let it
        // through and stop in the 16-byte OBJ, when one file is already written. A -1 turns a
        // fault off.
        for (long long n = 0; n < static_cast<long long>(obj.size()); ++n) faults.push_back(WriteFault{n, -1, named});
        // The later the rename that fails, the more there is to undo: at 2, two files are already
        // in place and must get their old content back.
        for (int rename = 0; rename < 3; ++rename) faults.push_back(WriteFault{-1, rename, named});
        for (const WriteFault& fault : faults) {
            const std::string at = where + "bytes " + std::to_string(fault.failAfterBytes) + ", rename " +
                                   std::to_string(fault.failAtRename);
            const WriteOutcome outcome = writeBatch(fault);
            ASSERT_FALSE(outcome.ok) << at;
            EXPECT_FALSE(outcome.reason.empty()) << at;
            EXPECT_FALSE(outcome.path.empty()) << at;
            EXPECT_EQ(fileContents(first), "OLD\n") << at;
            EXPECT_EQ(fileContents(second), "OLD\n") << at;
            EXPECT_FALSE(fs::exists(third)) << at;
            // Only the two old files may remain. An ASSERT, since a leftover would spoil the
            // counts of the faults that follow.
            ASSERT_EQ(folder_.entries(), 2) << at << ": a temporary or a second name was left";
        }
        // With both faults off the same batch must go through, after all the failures before it.
        const WriteOutcome whole = writeBatch(WriteFault{-1, -1, named});
        ASSERT_TRUE(whole.ok) << where << whole.reason;
        EXPECT_EQ(fileContents(first), mtl);
        EXPECT_EQ(fileContents(second), obj);
        EXPECT_EQ(fileContents(third), text);
        EXPECT_EQ(folder_.entries(), 3);
    }
}

TEST_F(WholeFileWriterTest, ABatchLeftUncommittedTouchesNothing) {
    const std::string path = folder_.pathOf("kept.png");
    ASSERT_TRUE(writeFileWhole(path, [](std::FILE* out) { return std::fputs("OLD", out) >= 0; }).ok);
    for (const bool named : {false, true}) {
        // Destroyed at the end of each pass without a commit, which must drop its temporary; the
        // checks after the loop see the folder once both batches are gone.
        FileBatch batch;
        WriteFault fault;
        fault.noUnnamedTemporary = named;
        ASSERT_TRUE(batch.add(path, [](std::FILE* out) { return std::fputs("NEW", out) >= 0; }, fault).ok);
    }
    EXPECT_EQ(fileContents(path), "OLD");
    EXPECT_EQ(folder_.entries(), 1);
}

// Each signal whose default is to end the program removes the named
// temporary being written, then ends it as the signal would. The signal is
// raised from inside the writing, in a child process.
TEST_F(WholeFileWriterTest, AnEndingSignalRemovesANamedTemporary) {
    // The write is repeated for each signal, as a process ended by one cannot go on to the next.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves by the signal or by _exit, so it does not return into GoogleTest or run
        // the fixture's destructors a second time.
        if (child == 0) {
            removeTemporaryOnEndingSignals();
            WriteFault fault;
            // A named temporary is the one that needs the handler: an unnamed one disappears by
            // itself when the process ends.
            fault.noUnnamedTemporary = true;
            writeFileWhole(
                folder_.pathOf("long.gif"),
                [&](std::FILE* out) {
                    std::fputs("GIF89a", out);
                    // Pushes the bytes out of the stream, so the temporary already holds data when
                    // the signal comes.
                    std::fflush(out);
                    ::raise(signal);
                    return true;
                },
                fault);
            ::_exit(0);  // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // True only if the signal itself ended the child. A handler that cleaned up and then
        // called exit would fail here, and the parent would lose sight of the cause.
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal;
        EXPECT_EQ(WTERMSIG(status), signal);
        // Neither the temporary nor long.gif may be there: the write was cut short before the file
        // could be put in place.
        EXPECT_EQ(folder_.entries(), 0) << "signal " << signal;
    }
}

}  // namespace
}  // namespace vx::test
