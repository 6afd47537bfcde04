#include "render/depth_sort_on_threads.h"

#include <algorithm>
#include <cstdint>

#include "render/depth_order.h"

namespace vx {

namespace {

constexpr int mostParts = 64;

bool keyBefore(const FrameRung& a, const FrameRung& b) { return a.key < b.key; }

struct SortJob {
    FrameRung* from;  // the runs of this round
    FrameRung* to;    // where the round writes them merged
    int count;
    int shares;  // of each round's output, one piece each
    int runs;
    int32 bounds[mostParts + 1];  // run r is [bounds[r], bounds[r + 1])
    bool lastRound;               // then each part looks for equal neighbours in its share
    bool tied[2 * mostParts];
};

// Each part its own run, first moved to `to` when that is where the rounds
// want the runs to start.
void sortRun(void* context, int part) {
    SortJob& job = *static_cast<SortJob*>(context);
    if (part >= job.runs) return;
    const int32 begin = job.bounds[part];
    const int32 end = job.bounds[part + 1];
    FrameRung* run = job.from + begin;
    if (job.to != job.from) run = std::copy(job.from + begin, job.from + end, job.to + begin) - (end - begin);
    std::sort(run, run + (end - begin), keyBefore);
}

// How many of the first k entries of the merge of a (na entries) and b (nb)
// come from a, equal keys taken from a first.
int takenFromFirst(const FrameRung* a, int na, const FrameRung* b, int nb, int k) {
    int low = std::max(0, k - nb);
    int high = std::min(k, na);
    for (;;) {
        const int i = low + (high - low) / 2;
        const int j = k - i;
        if (i > 0 && j < nb && a[i - 1].key > b[j].key) {
            high = i - 1;  // too many from a
        } else if (j > 0 && i < na && b[j - 1].key >= a[i].key) {
            low = i + 1;  // too few from a
        } else {
            return i;
        }
    }
}

// A share of the round's output, [count * share / shares, ...), from
// whichever pairs of runs it covers.
void mergeShare(void* context, int share) {
    SortJob& job = *static_cast<SortJob*>(context);
    const int low = static_cast<int>(static_cast<std::int64_t>(job.count) * share / job.shares);
    const int high = static_cast<int>(static_cast<std::int64_t>(job.count) * (share + 1) / job.shares);
    for (int pair = 0; 2 * pair < job.runs; ++pair) {
        const int start = job.bounds[2 * pair];
        const int middle = job.bounds[std::min(2 * pair + 1, job.runs)];
        const int stop = job.bounds[std::min(2 * pair + 2, job.runs)];
        const int from = std::max(low, start);
        const int to = std::min(high, stop);
        if (from >= to) continue;
        const FrameRung* a = job.from + start;
        const FrameRung* b = job.from + middle;
        const int na = middle - start;
        const int nb = stop - middle;
        int i = takenFromFirst(a, na, b, nb, from - start);
        int j = from - start - i;
        FrameRung* out = job.to + from;
        for (int k = from; k < to; ++k) *out++ = (j >= nb || (i < na && a[i].key <= b[j].key)) ? a[i++] : b[j++];
    }
    if (job.lastRound) {
        bool tied = false;
        // Within the share: the entries either side of a share's start are
        // compared once every share is written.
        for (int k = low + 1; k < high; ++k) tied |= job.to[k - 1].key == job.to[k].key;
        job.tied[share] = tied;
    }
}

}  // namespace

void sortByDepthKeyOnThreads(FrameRung* rungs, int count, FrameRung* spare, BandPool& pool) {
    const int runs = std::min(pool.threads(), mostParts);
    if (runs < 2 || count < 64 * runs) {
        sortByDepthKey(rungs, count);
        return;
    }
    if (putInOrderWhenMonotonic(rungs, count)) return;

    int rounds = 0;
    for (int r = runs; r > 1; r = (r + 1) / 2) ++rounds;
    SortJob job{};
    job.count = count;
    job.shares = 2 * runs;
    job.runs = runs;
    for (int r = 0; r <= runs; ++r) {
        job.bounds[r] = static_cast<int32>(static_cast<std::int64_t>(count) * r / runs);
    }
    // The runs start where an odd number of rounds ends in `rungs`.
    job.from = rungs;
    job.to = rounds % 2 != 0 ? spare : rungs;
    pool.run(sortRun, &job, runs);
    job.from = job.to;
    job.to = job.from == rungs ? spare : rungs;
    while (job.runs > 1) {
        job.lastRound = job.runs <= 2;
        pool.run(mergeShare, &job, job.shares);
        const int merged = (job.runs + 1) / 2;
        for (int r = 0; r <= merged; ++r) job.bounds[r] = job.bounds[std::min(2 * r, job.runs)];
        job.runs = merged;
        std::swap(job.from, job.to);
    }
    // job.from is `rungs` now.
    bool tied = std::any_of(job.tied, job.tied + job.shares, [](bool t) { return t; });
    for (int share = 1; share < job.shares; ++share) {
        const int start = static_cast<int>(static_cast<std::int64_t>(count) * share / job.shares);
        tied |= start > 0 && start < count && rungs[start - 1].key == rungs[start].key;
    }
    if (tied) {
        for (int k = 0; k < count; ++k) spare[rungs[k].position] = rungs[k];
        std::copy(spare, spare + count, rungs);
        sortByDepthKey(rungs, count);
    }
}

}  // namespace vx
