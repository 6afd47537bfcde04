/*
 * Replaces the global allocation operators so that a test can count the requests its code makes.
 * The `new` forms pass through note(), which adds to the shared record while `counting` is on,
 * then take memory from the C heap; the `delete` forms return it with free and leave the count
 * alone.
 */
#include "tests/support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace vx::test {

AllocationCount& allocationCount() {
    static AllocationCount count;
    return count;
}

}  // namespace vx::test

namespace {

void note() {
    vx::test::AllocationCount& count = vx::test::allocationCount();
    if (count.counting) ++count.allocations;
}

// malloc(0) may return null, which would pass for exhaustion here, so an empty request asks for
// one byte.
void* allocate(std::size_t size) {
    note();
    void* p = std::malloc(size != 0 ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    note();
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment, so the size is rounded up: 100 bytes at 64
    // become (100 + 63) / 64 * 64 = 128.
    void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// Failure comes back as null; going through allocate() would throw out of a noexcept function and
// end the process.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    note();
    return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    note();
    return std::malloc(size != 0 ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
