// The curve file fuzz target: each input is the bytes of a curve file (see
// curve_file_driver.h). A broken invariant aborts, which the fuzzer reports
// as a crash and keeps the input as its reproducer.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "fuzz/curve_file_driver.h"

// The program runs in the locale of its environment, as the window does:
// fuzz/run replays the corpus in one with a decimal comma.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vx::fuzz::CurveFileReport report = vx::fuzz::driveCurveFile(data, size);
    if (std::getenv("VOLUTRIX_FUZZ_VERBOSE") != nullptr) {
        std::fprintf(stderr, "read %s, opened %s%s%s\n", report.read ? "yes" : "no", report.opened ? "yes" : "no",
                     report.refusal.empty() ? "" : ": ", report.refusal.c_str());
    }
    if (!report.broken.empty()) {
        std::fprintf(stderr, "==volutrix== broken invariant: %s\n", report.broken.c_str());
        std::fflush(stderr);
        std::abort();
    }
    return 0;
}
