#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vx::test {

// The pixels of a PNG as 0x00BBGGRR, row by row, or nothing.
inline std::vector<std::uint32_t> pngPixels(const std::string& file, unsigned& width, unsigned& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = image.width;
    height = image.height;
    for (std::uint32_t& p : pixels) p &= 0x00FFFFFFu;
    return pixels;
}

}  // namespace vx::test
