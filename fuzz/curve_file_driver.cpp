/*
 * Puts a string of bytes through the curve file reader and the running program, and reports the
 * first rule that breaks. The bytes are parsed, some inputs are also read back through a real file
 * and a FIFO, and a document that parses is applied to a fresh Program. What that program saves is
 * parsed and applied to a second Program, and the pictures, ribbons and saved texts of the two are
 * compared. The program's state lives in globals, so the first Program must be gone before the
 * second starts, and Snapshot copies carry its results across.
 */
#include "fuzz/curve_file_driver.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "app/curve_file_actions.h"
#include "app/entry_point.h"
#include "app/idle_cycle.h"
#include "io/curve_file.h"
#include "curve/curve_params.h"
#include "curve/custom_family.h"
#include "app/curve_state.h"
#include "curve/random_source.h"
#include "curve/ribbon_builder.h"
#include "platform/gdi/gdi.h"
#include "platform/headless/headless_backend.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"
#include "app/window_bitmap.h"
#include "resources/command_ids.h"
#include "viewer/viewer.h"

namespace vx::fuzz {

namespace {

const char instanceToken = 0;
// Both programs are given this same day, so nothing that depends on the date can differ between
// them or between two runs of one input.
std::int64_t fixedCalendar() { return 20261222; }

// A fresh program on a small headless display, settled by its first cycle.
class Program {
public:
    // The order matters: the backend must be installed before startProgram makes the window, and
    // the globals are put back first because they outlive the Program before this one. When the
    // start fails, window stays null and no cycle runs, so a caller must test it before use.
    Program() {
        resetWindowServices();
        backend_.setClientSize(96, 64);
        backend_.setScreenSize(128, 96);
        installWindowBackend(&backend_);
        initializeShellGlobals();
        restoreCurveStartValues();
        setCalendarClock(fixedCalendar);
        window = startProgram(&instanceToken, nullptr, 1);
        if (window != nullptr) idleCycle(window);
    }
    // The window goes first, while the backend it was made on is still installed. backend_ is
    // destroyed only after this body, so the pointer to it has to be withdrawn here. The ribbon is
    // a global and would otherwise keep its samples for the next Program.
    ~Program() {
        if (window != nullptr && isWindow(window)) destroyWindow(window);
        shellRibbon.release();
        resetWindowServices();
        installWindowBackend(nullptr);
        setCalendarClock(nullptr);
    }
    // The installed backend is a pointer into this object, which a copy would not share.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    WindowHandle window = nullptr;

private:
    HeadlessBackend backend_;
};

// What a file may change, to the bit.
struct Snapshot {
    CurveParams params;
    RandomFamilyState random;
    std::string kappa;
    std::string tau;
    ExpressionParameters parameters;
    Viewer viewer;
    AppState state;
    // Kept apart because it belongs to the canvas, which the copy of AppState only refers to.
    uint8 twoColor = 0;
    std::vector<bool> marks;
    std::vector<ColorRef> pixels;
    std::vector<RibbonSample> ribbon;
};

// Copies everything by value, so that the result can still be read once the program is closed, as
// the first program's snapshot is. The window must exist, for its surface is read directly.
Snapshot snapshotOf(WindowHandle window) {
    Snapshot s;
    s.params = curveParams;
    s.random = randomFamilyState;
    s.kappa = customFamilyState.kappa.text();
    s.tau = customFamilyState.tau.text();
    s.parameters = customFamilyState.parameters;
    s.viewer = theViewer;
    s.state = appState;
    s.twoColor = appState.canvas != nullptr ? appState.canvas->twoColor : 0;
    // The mark of item id lands at index id - 1: item 1 at 0, item 700 at 699.
    for (uint16 id = 1; id <= 700; ++id) s.marks.push_back(isMenuItemChecked(getMenu(window), id));
    s.pixels = window->surface.pixels;
    s.ribbon.assign(shellRibbon.samples(), shellRibbon.samples() + shellRibbon.count());
    return s;
}

// Stricter than == for doubles: 0.0 and -0.0 differ, while a NaN equals itself when its bits do. A
// length of 0 is answered without memcmp, which must not be given the null pointers an empty
// vector may hand out.
bool sameBytes(const void* a, const void* b, std::size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }

// Field by field where padding would make a whole-record comparison lie.
bool sameSnapshot(const Snapshot& a, const Snapshot& b) {
    const CurveParams& p = a.params;
    const CurveParams& q = b.params;
    const bool params = p.family == q.family && p.kappaFn == q.kappaFn && p.tauFn == q.tauFn &&
                        p.numSteps == q.numSteps && sameBytes(&p.stepSize, &q.stepSize, sizeof(double)) &&
                        sameBytes(&p.width, &q.width, sizeof(double)) &&
                        sameBytes(&p.kappaMultiplier, &q.kappaMultiplier, sizeof(double)) &&
                        sameBytes(&p.tauMultiplier, &q.tauMultiplier, sizeof(double));
    const bool random = a.random.seedPending == b.random.seedPending && a.random.randomSeed == b.random.randomSeed &&
                        sameBytes(&a.random.kappaWalk, &b.random.kappaWalk, sizeof(double)) &&
                        sameBytes(&a.random.tauWalk, &b.random.tauWalk, sizeof(double));
    // The parameters are compared as one block, which holds only as long as their record has no
    // padding; the same goes for RibbonSample below.
    const bool custom = a.kappa == b.kappa && a.tau == b.tau &&
                        sameBytes(&a.parameters, &b.parameters, sizeof(ExpressionParameters));
    const Viewer& v = a.viewer;
    const Viewer& w = b.viewer;
    const auto same = [](double x, double y) { return sameBytes(&x, &y, sizeof(double)); };
    const bool viewer = same(v.size, w.size) && same(v.halfWidth, w.halfWidth) && same(v.halfHeight, w.halfHeight) &&
                        same(v.distance, w.distance) && same(v.lensAngle, w.lensAngle) &&
                        same(v.focalLength, w.focalLength) && sameBytes(&v.center, &w.center, sizeof(Vec3)) &&
                        sameBytes(&v.eye, &w.eye, sizeof(Vec3)) && sameBytes(&v.orientation, &w.orientation, sizeof(Mat3));
    const bool state = a.state.rebuildFlag == b.state.rebuildFlag && a.state.redrawFlag == b.state.redrawFlag &&
                       a.state.tumbleOn == b.state.tumbleOn && a.state.lightOnTop == b.state.lightOnTop &&
                       a.state.checkedFamilyItem == b.state.checkedFamilyItem &&
                       sameBytes(&a.state.lightDirection, &b.state.lightDirection, sizeof(Vec3)) &&
                       a.twoColor == b.twoColor;
    // The sizes are compared before the bytes, so the byte comparison never runs past the shorter
    // ribbon.
    return params && random && custom && viewer && state && a.marks == b.marks && a.pixels == b.pixels &&
           a.ribbon.size() == b.ribbon.size() &&
           sameBytes(a.ribbon.data(), b.ribbon.data(), a.ribbon.size() * sizeof(RibbonSample));
}

// Keeps only the first failure, since later ones may merely follow from it. It writes into the
// caller's report, which must outlive it.
class Checker {
public:
    explicit Checker(CurveFileReport& report) : report_(report) {}

    // Returns the condition itself, even when an earlier failure is already recorded, so a caller
    // can stop on this check alone.
    bool check(bool holds, const char* what) {
        if (!holds && report_.broken.empty()) report_.broken = what;
        return holds;
    }

    void checkOpened(WindowHandle window) {
        check(curveParams.numSteps >= 10, "Number of Steps below 10");  // and a 16-bit value: at most 32767
        check(shellRibbon.samples() != nullptr && shellRibbon.count() == curveParams.numSteps,
              "the ribbon does not hold Number of Steps samples");
        // No idle cycle runs between applying the record and this check, so applying it must
        // itself finish the build and the drawing.
        check(appState.rebuildFlag == 0 && appState.redrawFlag == 0, "a rebuild or redraw is pending after opening");
        const Mat3& m = theViewer.orientation;
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k) {
                const double expected = r == k ? 1.0 : 0.0;
                // A row times itself must give 1, and times another row 0. A row of length
                // 1.000001 gives about 1.000002, which is 2e-6 off and fails.
                check(std::fabs(dot(m.row[r], m.row[k]) - expected) <= 1e-9, "the orientation is not orthonormal");
            }
        }
        // The angle is set on a spare viewer through setLensAngle; if the value kept there is not
        // exactly the one asked for, the file has brought in an angle that call does not give.
        Viewer lens;
        initViewer(lens, 4.0);
        setLensAngle(lens, theViewer.lensAngle);
        check(lens.lensAngle == theViewer.lensAngle, "a lens the Lens commands cannot reach");
        check(isWindow(window) && appState.canvas != nullptr, "the window or its canvas is gone");
        check(windowServiceCounts().liveWindowDCs == 0, "a window context is still out");
        check(isMenuItemChecked(getMenu(window), appState.checkedFamilyItem), "the family's mark is not on");
    }

private:
    CurveFileReport& report_;
};

// A folder of the run's own for the file and the FIFO the bytes are read
// through, removed with what it holds when the run ends; empty when none can
// be made.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        // mkdtemp writes the name it chose over the six X's, so this must be a writable array and
        // not a pointer to a literal.
        char name[] = "/tmp/volutrix-curve-fuzz-XXXXXX";
        if (mkdtemp(name) != nullptr) path = name;
    }
    ~ScratchFolder() {
        if (path.empty()) return;
        // With an error code, remove_all reports a failure here instead of throwing out of a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

// Made on the first call and shared by all later inputs of the run; a failure to make it is kept
// as well, as an empty path.
const std::string& scratchFolder() {
    static const ScratchFolder folder;
    return folder.path;
}

// Two refusals are the same when field and reason agree. Two records are compared by the text they
// format to, so a difference that the format does not write goes unseen.
bool sameRead(const CurveFileRead& a, const CurveFileRead& b) {
    if (a.ok != b.ok) return false;
    if (!a.ok) return a.error.field == b.error.field && a.error.reason == b.error.reason;
    std::string textA;
    std::string textB;
    CurveFileError error;
    const bool formattedA = formatCurveFile(a.record, textA, error);
    const bool formattedB = formatCurveFile(b.record, textB, error);
    return formattedA == formattedB && textA == textB;
}

// Writes `text` into the FIFO once a reader has it open, unless the reader
// is done first (it refused the FIFO without reading). A reader that closes
// early gives EPIPE here, not the end of the program.
void feedFifo(const std::string& fifo, const std::string& text, const std::atomic<bool>& readerDone) {
    // Blocked for this thread alone, which ends with this function, so the mask is not put back.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    int fd = -1;
    while (fd < 0 && !readerDone.load()) {
        // Without a reader, a non-blocking open for writing fails at once, and the loop can look
        // at readerDone again. A blocking open would wait for ever if the reader never opened the
        // FIFO, and the join in checkFileReads with it.
        fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    if (fd < 0) return;
    // Back to blocking writes: otherwise a text larger than the pipe's buffer would fail as soon
    // as the buffer is full, and be cut short.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    for (std::size_t at = 0; at < text.size();) {
        const ssize_t wrote = write(fd, text.data() + at, text.size() - at);
        if (wrote <= 0) break;
        // A write may take only part of the text: if 65536 of 100000 bytes go, the next one starts
        // at 65536 with 34464 left.
        at += static_cast<std::size_t>(wrote);
    }
    close(fd);
}

// The same bytes read from a file read as the text does; a FIFO, a file
// that may never end, is refused as not a regular file without waiting for
// its writer (the writer is there, and would feed it, for a reader that
// waited). A file
// and a FIFO cost a write, a thread and a rendezvous: one input in eight,
// by its length, takes these ways too.
void checkFileReads(const std::string& text, const CurveFileRead& parsed, Checker& checker) {
    // A length of 16 goes on and 17 returns here; an empty text goes on too.
    if (text.size() % 8 != 0) return;
    const std::string& folder = scratchFolder();
    if (!checker.check(!folder.empty(), "no scratch folder for the file reads")) return;
    const std::string file = folder + "/input.volutrix";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!checker.check(out != nullptr, "the scratch file cannot be written")) return;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose comes first in the condition so that the file is closed even after a short write; its
    // result counts because buffered bytes may fail only then.
    if (!checker.check(std::fclose(out) == 0 && written, "the scratch file cannot be written")) return;
    checker.check(sameRead(readCurveFile(file), parsed), "the file reads otherwise than its text");

    const std::string fifo = folder + "/pipe.volutrix";
    // The FIFO stays in the shared folder from one input to the next, so finding it there already
    // is no failure.
    if (mkfifo(fifo.c_str(), 0600) != 0 && errno != EEXIST) return;  // no FIFOs here
    std::atomic<bool> readerDone{false};
    // The thread gets its own copies of the path and the text but shares the flag, which lives on
    // this stack: the join must come before the function returns.
    std::thread writer(feedFifo, fifo, text, std::cref(readerDone));
    const CurveFileRead throughFifo = readCurveFile(fifo);
    // Must be set before the join, as it is what ends the writer's loop when the FIFO was never
    // opened for reading.
    readerDone.store(true);
    writer.join();
    checker.check(!throughFifo.ok && throughFifo.error.reason == "is not a regular file",
                  "a FIFO is not refused as not a regular file");
}

}  // namespace

// A broken rule ends the run at the next test of the report or of a check's result. A refusal is a
// normal end: broken stays empty and refusal says why, with read telling whether the parser or the
// program refused.
CurveFileReport driveCurveFile(const std::uint8_t* data, std::size_t size) {
    CurveFileReport report;
    Checker checker(report);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CurveFileRead read = parseCurveFile(text);
    checkFileReads(text, read, checker);
    if (!report.broken.empty()) return report;
    report.read = read.ok;
    if (!read.ok) {
        checker.check(!read.error.reason.empty(), "a document refused without a reason");
        report.refusal = read.error.reason;
        return report;
    }

    std::string saved;
    Snapshot first;
    {
        // This block closes the first program before the second one starts on the same globals;
        // saved and first are declared outside it to survive.
        Program program;
        if (!checker.check(program.window != nullptr, "the program did not start")) return report;
        const Snapshot before = snapshotOf(program.window);
        CurveFileError error;
        report.opened = applyCurveRecord(program.window, read.record, error);
        if (!report.opened) {
            checker.check(!error.reason.empty(), "a file refused without a reason");
            checker.check(sameSnapshot(snapshotOf(program.window), before), "a refused file changed the program");
            report.refusal = error.field + " " + error.reason;
            return report;
        }
        checker.checkOpened(program.window);
        if (!report.broken.empty()) return report;
        CurveFileError formatError;
        // Every number the program holds after opening is finite, so it saves.
        if (!checker.check(formatCurveFile(curveRecordOfProgram(program.window), saved, formatError),
                           "the opened state cannot be saved")) {
            return report;
        }
        first = snapshotOf(program.window);
    }

    // From here on the saved text takes the place of the input, which may write the same state in
    // another way and so need not match what is saved.
    const CurveFileRead again = parseCurveFile(saved);
    if (!checker.check(again.ok, "the saved state does not read back")) return report;
    // Compared with the input's own record, since the picture and ribbon comparisons below would
    // not show a lost name.
    checker.check(again.record.name == read.record.name && again.record.description == read.record.description,
                  "the saved state lost the name or the description");
    Program program;
    CurveFileError error;
    if (!checker.check(applyCurveRecord(program.window, again.record, error), "the saved state is refused")) {
        return report;
    }
    const Snapshot second = snapshotOf(program.window);
    checker.check(second.pixels == first.pixels, "the saved state opens as another picture");
    checker.check(second.ribbon.size() == first.ribbon.size() &&
                      sameBytes(second.ribbon.data(), first.ribbon.data(), first.ribbon.size() * sizeof(RibbonSample)),
                  "the saved state opens as another ribbon");
    std::string savedAgain;
    CurveFileError formatError;
    // Saving must have settled after one round: a number that lost digits in the first text would
    // show here as a different second text.
    checker.check(formatCurveFile(curveRecordOfProgram(program.window), savedAgain, formatError) && savedAgain == saved,
                  "the saved state saves again as another text");
    return report;
}

}  // namespace vx::fuzz
