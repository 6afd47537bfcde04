#pragma once

#include "render/band_pool.h"
#include "render/frame_records.h"

namespace vx {

// sortByDepthKey of a frame's rungs, given in the order of their positions
// as projectRungs leaves them, shared among the pool's threads: each thread
// sorts a run of them, then the runs are merged pairwise in rounds, every
// thread merging its share of each round's output. Where no two keys are
// equal there is one ascending order, so it is sortByDepthKey's exactly; a
// frame with equal keys is put back in the order of positions (which the
// entries carry) and sorted by sortByDepthKey itself, so equal keys keep
// that order too. `spare` holds `count` entries; nothing is allocated.
void sortByDepthKeyOnThreads(FrameRung* rungs, int count, FrameRung* spare, BandPool& pool);

}  // namespace vx
