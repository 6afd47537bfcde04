#pragma once

#include <cstdint>

namespace vx {

// What the module's memory can still give: the most it may grow to, less
// what its allocator holds now. A picture larger than that is refused before
// it is asked for, so that a huge page keeps the surface it has rather than
// ending the program.
std::uint64_t moduleBytesFree();
// What the module's allocator holds now.
std::uint64_t moduleBytesInUse();

// Whether `bytes` more can be had, with room left for the rest of the
// program (the ribbon, a frame's records, the page's strings).
bool moduleHasRoomFor(std::uint64_t bytes);

}  // namespace vx
