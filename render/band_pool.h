#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vx {

// A few threads, started once, that run one job at a time in parts: part 0
// on the caller's thread, the others on the pool's, and run() returns when
// every part is done. Nothing is allocated once the pool stands.
class BandPool {
public:
    using Part = void (*)(void* job, int part);

    // `threads` in all, the caller's among them; 1 starts none.
    explicit BandPool(int threads);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    int threads() const { return threads_; }
    void run(Part part, void* job);

    // The threads a heavy frame takes: VOLUTRIX_THREADS when it is a whole
    // number from 1 on, else one a core up to four.
    static int chosenThreads();

private:
    void serve(int part);

    int threads_ = 1;
    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable done_;
    Part part_ = nullptr;
    void* job_ = nullptr;
    std::uint64_t generation_ = 0;
    int pending_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace vx
