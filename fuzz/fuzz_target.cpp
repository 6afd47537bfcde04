// The fuzz target: each input is a run of the program (see program_driver.h).
// A broken invariant aborts, which the fuzzer reports as a crash and keeps
// the input as its reproducer.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "fuzz/program_driver.h"

// The program runs in the locale of its environment, as the window does:
// fuzz/run replays the corpus in one with a decimal comma.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vx::fuzz::DriveReport report = vx::fuzz::driveProgram(data, size);
    if (std::getenv("VOLUTRIX_FUZZ_VERBOSE") != nullptr) {
        std::fprintf(stderr,
                     "events %d, idle cycles %d (%d events left out by the cost limits), builds %d, failure %s, "
                     "ended by the input %s, exit status %d\n",
                     report.events, report.idleCycles, report.skippedEvents, report.builds,
                     report.failureReported ? "yes" : "no", report.endedByInput ? "yes" : "no", report.exitCode);
    }
    if (!report.broken.empty()) {
        std::fprintf(stderr, "==volutrix== broken invariant: %s\n", report.broken.c_str());
        std::fflush(stderr);
        std::abort();
    }
    return 0;
}
