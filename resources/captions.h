#pragma once

namespace vx {

// The captions of the program's message boxes: its own, and the one every
// failed allocation reports under.
inline constexpr const char* programCaption = "Volutrix";
inline constexpr const char* memoryProblemsCaption = "Memory Problems!";

}  // namespace vx
