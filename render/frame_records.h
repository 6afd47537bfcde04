#pragma once

#include <cstdint>

#include "platform/types.h"
#include "render/depth_order.h"

// What a frame keeps of its ribbon while it draws: per sample its two
// pixels, per rung its depth key, where it was filled and its fill colour.
// The view-space rungs themselves are worked out and dropped on the way.
namespace vx {

// A sample's point and edge as pixels, as projectPoint gives them, and which
// of the two it rejected or found on the window (bit 0 the point, bit 1 the
// edge). Every sample is projected once a frame, and the two rungs it
// belongs to take their pixels from here.
struct SampleProjection {
    Point16 pixels[2];  // the point's, then the edge's
    uint8 rejected;
    uint8 onWindow;
};

// One rung of a frame in the depth sort: its depth key, its position in the
// ladder (it joins samples `position` and `position` + 1) and the colour it
// is filled with, carried through the sort in what would be padding.
struct FrameRung {
    std::uint64_t key;
    std::int32_t position;
    ColorRef fill;
};
static_assert(sizeof(FrameRung) == 16, "a rung of the sort is two words");

// The working arrays of one frame, kept with the canvas rather than on the
// stack: a 32767-step frame needs some 830 KiB of them. Left unset between
// frames; each frame writes what it reads.
struct FrameRecords {
    FrameRung rungs[maxRungs];
    SampleProjection samples[maxRungs + 1];
};

}  // namespace vx
