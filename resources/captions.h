#pragma once

namespace vx {

// The captions of the program's message boxes: its own, and the one every
// failed allocation reports under; and the text of a canvas that could not
// be had, which both the canvas and the shell report.
inline constexpr const char* programCaption = "Volutrix";
inline constexpr const char* memoryProblemsCaption = "Memory Problems!";
inline constexpr const char* bitmapFailureText = "Failure in Bitmap Allocation!";

}  // namespace vx
