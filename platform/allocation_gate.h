#pragma once

// Every sizeable allocation the program makes asks here first, so that a
// test or the fuzzer can make exactly one of them fail.
namespace vx {

enum class AllocationSite {
    WindowBitmapObject,  // the canvas object itself
    CanvasBitmap,        // the screen-sized off-screen bitmap
    WindowSurface,       // the pixels behind a window's client area
    RibbonArray,
    LadderArray,
};

// Answers true to let the allocation go ahead. The default gate allows all.
using AllocationGate = bool (*)(AllocationSite);

void setAllocationGate(AllocationGate gate);  // nullptr restores the default
bool allocationAllowed(AllocationSite site);

}  // namespace vx
