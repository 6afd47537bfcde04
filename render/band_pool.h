#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vx {

// A few threads, started once, that run one job at a time in pieces: the
// caller's thread and the pool's each take the next piece nobody has taken
// until none is left, and run() returns when every piece is done. A thread
// that is slow to wake (its core busy with other work) takes fewer pieces
// or none, and is not waited for. Nothing is allocated once the pool stands.
class BandPool {
public:
    using Part = void (*)(void* job, int piece);

    // `threads` in all, the caller's among them; 1 starts none.
    explicit BandPool(int threads);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    int threads() const { return threads_; }
    // part(job, k) once for every k in [0, pieces), in no particular order
    // and on no particular thread.
    void run(Part part, void* job, int pieces);
    // One piece a thread.
    void run(Part part, void* job) { run(part, job, threads_); }

    // The threads a heavy frame takes: VOLUTRIX_THREADS when it is a whole
    // number from 1 on, else one a core up to four.
    static int chosenThreads();

private:
    void serve();
    // Takes and runs pieces of generation `generation` while any are left.
    void work(std::uint32_t generation, Part part, void* job, int pieces);

    int threads_ = 1;
    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable done_;
    // The job, written under the mutex with a new generation.
    Part part_ = nullptr;
    void* job_ = nullptr;
    int pieces_ = 0;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    // The generation, for threads that look for one before they sleep.
    std::atomic<std::uint64_t> published_{0};
    // The generation (high half) and the next piece to take (low half): a
    // thread still holding an older job can take nothing of a newer one.
    std::atomic<std::uint64_t> claim_{0};
    std::atomic<int> finished_{0};
    std::vector<std::thread> workers_;
};

}  // namespace vx
