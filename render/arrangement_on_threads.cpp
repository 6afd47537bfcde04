#include "render/arrangement_on_threads.h"

#include <cstdint>

#include "render/depth_sort_on_threads.h"

namespace vx {

namespace {

struct ProjectionJob {
    const Viewer* viewer;
    const FrameColours* colours;
    const RibbonSample* ribbon;
    int rungs;
    int pieces;
    FrameRecords* records;
};

void projectShare(void* context, int piece) {
    const ProjectionJob& job = *static_cast<const ProjectionJob*>(context);
    // Even bounds, so that every range but the last goes two samples at a
    // time from its start.
    auto bound = [&job](int p) {
        return p == job.pieces ? job.rungs
                               : static_cast<int>(static_cast<std::int64_t>(job.rungs / 2) * p / job.pieces) * 2;
    };
    projectRungs(*job.viewer, *job.colours, job.ribbon, bound(piece), bound(piece + 1), *job.records);
}

}  // namespace

int arrangeFrameOnThreads(const Viewer& viewer, const FrameColours& colours, const RibbonSample* ribbon, int count,
                          FrameRecords& records, FrameRung* spare, BandPool& pool) {
    const int rungs = rungsOf(ribbon, count);
    if (rungs == 0) return 0;
    // A few pieces a thread, so that one slow to start leaves its share to the others.
    ProjectionJob job{&viewer, &colours, ribbon, rungs, 4 * pool.threads(), &records};
    pool.run(projectShare, &job, job.pieces);
    sortByDepthKeyOnThreads(records.rungs, rungs, spare, pool);
    return rungs;
}

}  // namespace vx
