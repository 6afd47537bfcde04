#include "render/band_pool.h"

#include <cstdlib>

#if defined(__linux__)
#include <sched.h>
#endif

namespace vx {

BandPool::BandPool(int threads) : threads_(threads < 1 ? 1 : threads) {
#if defined(__EMSCRIPTEN__)
    // The page's build has no threads: every part runs on the caller's.
    threads_ = 1;
#endif
    workers_.reserve(static_cast<size_t>(threads_ - 1));
    for (int k = 1; k < threads_; ++k) workers_.emplace_back([this, k] { serve(k); });
}

BandPool::~BandPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void BandPool::run(Part part, void* job) {
    if (threads_ == 1) {
        part(job, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        part_ = part;
        job_ = job;
        pending_ = threads_ - 1;
        ++generation_;
    }
    start_.notify_all();
    part(job, 0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
}

void BandPool::serve(int part) {
    std::uint64_t seen = 0;
    for (;;) {
        Part work = nullptr;
        void* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            work = part_;
            job = job_;
        }
        work(job, part);
        bool last = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            last = --pending_ == 0;
        }
        if (last) done_.notify_one();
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
