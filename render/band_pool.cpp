/*
 * Spreads the numbered pieces of a job over the calling thread and workers that stay alive between
 * jobs. run publishes the job under the mutex with a new generation, then takes pieces itself
 * through work, as the workers do. Pieces are claimed from one atomic word, completed ones are
 * counted in finished_, and run returns when that count reaches the total. One job runs at a time,
 * since a second would overwrite the shared fields.
 */
#include "render/band_pool.h"

#include <cstdlib>

#if defined(__linux__)
#include <sched.h>
#endif

namespace vx {

namespace {

// How long a thread looks for the next job, or the caller for the last
// pieces, before it sleeps: a heavy frame runs several jobs in a row, some
// tens of microseconds apart.
constexpr int spins = 4000;

inline void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

BandPool::BandPool(int threads) : threads_(threads < 1 ? 1 : threads) {
#if defined(__EMSCRIPTEN__)
    // The page's build has no threads: every piece runs on the caller's.
    threads_ = 1;
#endif
    workers_.reserve(static_cast<size_t>(threads_ - 1));
    for (int k = 1; k < threads_; ++k) workers_.emplace_back([this] { serve(); });
}

BandPool::~BandPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so a worker cannot miss the wake-up between testing the flag and
        // going to sleep.
        stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void BandPool::work(std::uint32_t generation, Part part, void* job, int pieces) {
    for (;;) {
        std::uint64_t claim = claim_.load(std::memory_order_acquire);
        if (static_cast<std::uint32_t>(claim >> 32) != generation) return;
        const int piece = static_cast<int>(claim & 0xFFFFFFFFu);
        if (piece >= pieces) return;
        // With generation 3 and piece 5 next, the word goes from (3, 5) to (3, 6). If another
        // thread took the piece or a new job was published, the exchange fails and the loop looks
        // again.
        if (!claim_.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel)) continue;
        part(job, piece);
        // Only the last piece to finish wakes the caller. Passing through the mutex first keeps
        // the notification from falling between the caller's check and its sleep.
        if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == pieces) {
            { std::lock_guard<std::mutex> lock(mutex_); }
            done_.notify_all();
        }
    }
}

void BandPool::run(Part part, void* job, int pieces) {
    if (pieces <= 0) return;
    if (threads_ == 1 || pieces == 1) {
        for (int k = 0; k < pieces; ++k) part(job, k);
        return;
    }
    std::uint32_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        part_ = part;
        job_ = job;
        pieces_ = pieces;
        generation = static_cast<std::uint32_t>(++generation_);
        // Reset before claim_ is released, or a piece finished early could have its count wiped
        // and run would wait forever.
        finished_.store(0, std::memory_order_relaxed);
        claim_.store(std::uint64_t{generation} << 32, std::memory_order_release);
        published_.store(generation_, std::memory_order_release);
    }
    start_.notify_all();
    work(generation, part, job, pieces);
    for (int spin = 0; finished_.load(std::memory_order_acquire) != pieces; ++spin) {
        if (spin < spins) {
            pause();
            continue;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) == pieces; });
        break;
    }
}

void BandPool::serve() {
    std::uint64_t seen = 0;
    for (;;) {
        for (int spin = 0; spin < spins && published_.load(std::memory_order_acquire) == seen; ++spin) pause();
        Part part = nullptr;
        void* job = nullptr;
        int pieces = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // A worker that slept through several jobs joins only the newest; if its pieces are
            // all taken, work returns at once.
            start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            part = part_;
            job = job_;
            pieces = pieces_;
        }
        work(static_cast<std::uint32_t>(seen), part, job, pieces);
    }
}

int BandPool::chosenThreads() {
#if defined(__EMSCRIPTEN__)
    return 1;
#endif
    const char* asked = std::getenv("VOLUTRIX_THREADS");
    if (asked != nullptr && asked[0] != '\0') {
        char* end = nullptr;
        const long n = std::strtol(asked, &end, 10);
        // Trailing characters, as in "4x", or a number outside 1 to 64 fall through to the core
        // count.
        if (*end == '\0' && n >= 1 && n <= 64) return static_cast<int>(n);
    }
    // The cores this process may run on (taskset), not the machine's.
    int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
#endif
    return cores < 1 ? 1 : cores < 4 ? cores : 4;
}

}  // namespace vx
