#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/render_options.h"

namespace vx {

// The bytes the surfaces of a run take, four bytes a pixel: the window's
// client area and the screen-sized canvas, and for a picture drawn off the
// window (an animation, or a client area beyond the screen) a surface and a
// canvas of the client size.
std::uint64_t surfaceBytes(const RenderOptions& options);

// The bytes an animation's encoder keeps beside the surfaces, from how much
// the encoders were seen to take a pixel; 0 without an animation.
std::uint64_t encoderBytes(const RenderOptions& options);

// Refuses a run whose surfaces and encoder would take more than
// options.maxMemory; `error` then gives what they would need.
bool checkMemoryBudget(const RenderOptions& options, std::string& error);

// "1073741824", "512M", "2G", "1GiB": bytes, or K, M, G, T (powers of 1024).
bool parseByteSize(std::string_view text, std::uint64_t& bytes);

// 1073741824 as "1 GiB", 4302585632 as "4.0 GiB".
std::string readableBytes(std::uint64_t bytes);

}  // namespace vx
