#include "platform/web/page_memory.h"

#include <emscripten/emscripten.h>
#include <emscripten/heap.h>
#include <malloc.h>

namespace vx {

namespace {

constexpr std::uint64_t headroom = std::uint64_t{48} << 20;

}  // namespace

std::uint64_t moduleBytesInUse() { return static_cast<std::uint64_t>(mallinfo().uordblks); }

std::uint64_t moduleBytesFree() {
    const std::uint64_t most = emscripten_get_heap_max();
    const std::uint64_t now = emscripten_get_heap_size();
    // Free blocks inside the memory it has, and what it may still grow by.
    const std::uint64_t inside = static_cast<std::uint64_t>(mallinfo().fordblks);
    return (most > now ? most - now : 0) + inside;
}

bool moduleHasRoomFor(std::uint64_t bytes) {
    const std::uint64_t free = moduleBytesFree();
    return free > headroom && bytes <= free - headroom;
}

}  // namespace vx

// For the page's tests: what the allocator holds, in bytes.
extern "C" EMSCRIPTEN_KEEPALIVE double vx_bytes_in_use() { return static_cast<double>(vx::moduleBytesInUse()); }
