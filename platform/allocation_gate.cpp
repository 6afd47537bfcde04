/*
 * Keeps one process-wide gate pointer that each allocation query consults, null meaning yes.
 */
#include "platform/allocation_gate.h"

namespace vx {

namespace {
AllocationGate currentGate = nullptr;
}

void setAllocationGate(AllocationGate gate) { currentGate = gate; }

bool allocationAllowed(AllocationSite site) { return currentGate == nullptr || currentGate(site); }

}  // namespace vx
