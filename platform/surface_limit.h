#pragma once

#include <cstdint>

#include "platform/types.h"

namespace vx {

// The largest client area a window may have, as the side of a square in
// device pixels: 16384, or less where this machine's memory cannot hold the
// surface of that size together with the toolkit's own copy of it, the old
// ones kept while a resize makes the new ones, and room for the rest of the
// program.
int32 largestClientSide();

// The same for a machine with `availableBytes` to spare.
int32 largestClientSide(std::uint64_t availableBytes);

}  // namespace vx
