#pragma once

// A test program that compiles allocation_counter.cpp routes every
// allocation through operator new (plain, array, nothrow and aligned) past
// this record: while `counting` is on, each one is counted.
namespace vx::test {

struct AllocationCount {
    bool counting = false;
    long allocations = 0;
};

AllocationCount& allocationCount();

}  // namespace vx::test
