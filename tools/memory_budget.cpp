#include "tools/memory_budget.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace vx {

namespace {

constexpr std::uint64_t bytesPerPixel = 4;

std::uint64_t pixels(int16 width, int16 height) {
    return static_cast<std::uint64_t>(width > 0 ? width : 0) * static_cast<std::uint64_t>(height > 0 ? height : 0);
}

// What an animation's encoder keeps beside the surfaces, in bytes a pixel of
// its frames: peak resident memory less the surfaces, measured from 1920x1080
// to 8192x8192 with four encoder threads. The GIF keeps the last frame and
// its colour indices; H.264 the frames its threads are coding, each with its
// half-pixel planes, and their references; VP9 its reference frames and its
// coding buffers.
constexpr std::uint64_t gifBytesPerPixel = 5;
constexpr std::uint64_t mp4BytesPerPixel = 45;
constexpr std::uint64_t webmBytesPerPixel = 80;

}  // namespace

std::uint64_t encoderBytes(const RenderOptions& options) {
    // The animations are written one after another: only the largest counts.
    std::uint64_t perPixel = 0;
    if (!options.gifFile.empty()) perPixel = std::max(perPixel, gifBytesPerPixel);
    if (!options.mp4File.empty()) perPixel = std::max(perPixel, mp4BytesPerPixel);
    if (!options.webmFile.empty()) perPixel = std::max(perPixel, webmBytesPerPixel);
    return perPixel * pixels(options.clientWidth, options.clientHeight);
}

std::uint64_t surfaceBytes(const RenderOptions& options) {
    // Surfaces other outputs add join this sum.
    const std::uint64_t client = pixels(options.clientWidth, options.clientHeight);
    const std::uint64_t offWindow = drawsOffWindow(options) ? 2 * client : 0;
    return bytesPerPixel * (client + pixels(options.screenWidth, options.screenHeight) + offWindow);
}

bool checkMemoryBudget(const RenderOptions& options, std::string& error) {
    const std::uint64_t encoder = encoderBytes(options);
    const std::uint64_t need = surfaceBytes(options) + encoder;
    if (need <= options.maxMemory) return true;
    // Two sizes that read alike get the exact count, so the message never
    // seems to say that 9.1 MiB is more than 9.1 MiB.
    std::string allowed = readableBytes(options.maxMemory);
    if (allowed == readableBytes(need)) allowed += " (" + std::to_string(options.maxMemory) + " bytes)";
    error = "a " + std::to_string(options.clientWidth) + "x" + std::to_string(options.clientHeight) +
            " client area and a " + std::to_string(options.screenWidth) + "x" + std::to_string(options.screenHeight) +
            " screen need " + readableBytes(need) + " (" + std::to_string(need) + " bytes) for their pixels" +
            (encoder > 0 ? " and the animation's encoder" : "") + ", more than the " + allowed +
            " allowed: ask for less, or allow more with --max-memory";
    return false;
}

bool parseByteSize(std::string_view text, std::uint64_t& bytes) {
    std::size_t digits = 0;
    std::uint64_t value = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])) != 0) {
        if (value > (UINT64_MAX - 9) / 10) return false;
        value = value * 10 + static_cast<std::uint64_t>(text[digits] - '0');
        ++digits;
    }
    if (digits == 0) return false;
    std::string unit;
    for (const char c : text.substr(digits)) unit += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (unit.size() == 3 && unit.substr(1) == "IB") unit.resize(1);  // "GiB" is "G"
    int shift = 0;
    if (unit == "K") {
        shift = 10;
    } else if (unit == "M") {
        shift = 20;
    } else if (unit == "G") {
        shift = 30;
    } else if (unit == "T") {
        shift = 40;
    } else if (!unit.empty() && unit != "B") {
        return false;
    }
    if (value == 0 || value > (std::uint64_t{1} << (50 - shift))) return false;  // at most 1 PiB
    bytes = value << shift;
    return true;
}

std::string readableBytes(std::uint64_t bytes) {
    static constexpr const char* units[] = {"bytes", "KiB", "MiB", "GiB", "TiB", "PiB"};
    int unit = 0;
    double value = static_cast<double>(bytes);
    while (value >= 1024.0 && unit < 5) {
        value /= 1024.0;
        ++unit;
    }
    char text[32];
    if (unit == 0 || value == static_cast<double>(static_cast<std::uint64_t>(value))) {
        std::snprintf(text, sizeof text, "%.0f %s", value, units[unit]);
    } else {
        std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    }
    return text;
}

}  // namespace vx
