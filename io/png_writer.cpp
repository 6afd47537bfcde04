#include "io/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <vector>

namespace vx {

namespace {

// A failed write is reported by the caller, with its reason; libpng's own
// line on standard error would only say it twice, less clearly.
[[noreturn]] void quietError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
void quietWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// libpng reports errors by longjmp; every object here is plain or owned
// outside the jump's reach, so nothing is skipped over.
void writeRows(png_structp png, png_infop info, const PixelSurface& surface, PngCompression compression,
               const PngRowsWritten& rowsWritten, std::vector<png_byte>& row, bool& ok) {
    if (setjmp(png_jmpbuf(png))) {
        ok = false;
        return;
    }
    if (compression == PngCompression::Fast) {
        // Runs of one colour, row after row: the previous row's filter and
        // run-length matching find them at a fraction of the default's cost.
        png_set_compression_level(png, 1);
        png_set_compression_strategy(png, Z_RLE);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width),
                 static_cast<png_uint_32>(surface.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32 y = 0; y < surface.height; ++y) {
        for (int32 x = 0; x < surface.width; ++x) {
            const ColorRef c = surface.at(x, y);
            row[static_cast<size_t>(x) * 3] = redOf(c);
            row[static_cast<size_t>(x) * 3 + 1] = greenOf(c);
            row[static_cast<size_t>(x) * 3 + 2] = blueOf(c);
        }
        png_write_row(png, row.data());
        if (rowsWritten && !rowsWritten(y + 1)) {
            ok = false;
            return;
        }
    }
    png_write_end(png, nullptr);
    ok = true;
}

}  // namespace

bool writePng(std::FILE* out, const PixelSurface& surface, PngCompression compression,
              const PngRowsWritten& rowsWritten) {
    if (out == nullptr || surface.width <= 0 || surface.height <= 0) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(static_cast<size_t>(surface.width) * 3);
    bool ok = false;
    png_init_io(png, out);
    writeRows(png, info, surface, compression, rowsWritten, row, ok);
    png_destroy_write_struct(&png, &info);
    return ok && std::fflush(out) == 0;
}

}  // namespace vx
