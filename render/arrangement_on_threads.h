#pragma once

#include "curve/ribbon.h"
#include "render/band_pool.h"
#include "render/frame_arrangement.h"
#include "render/frame_records.h"
#include "viewer/viewer.h"

namespace vx {

// arrangeFrame with its work shared among the pool's threads: the samples
// projected in one range of rungs for each thread, then the depth sort on
// the threads too. The records are arrangeFrame's to the bit, the order of
// rungs with equal depths included. `spare` holds maxRungs entries the sort
// works in.
int arrangeFrameOnThreads(const Viewer& viewer, const FrameColours& colours, const RibbonSample* ribbon, int count,
                          FrameRecords& records, FrameRung* spare, BandPool& pool);

}  // namespace vx
