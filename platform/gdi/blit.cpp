#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/simd.h"

#include "platform/gdi/raster.h"

// Rectangle fills and block copies: whole rows at a time, clipped first.
namespace vx {

namespace {

// [from, from + length) clipped to [0, limit), in 32 bits so that no int16
// sum can wrap.
struct Span {
    int32 from = 0;
    int32 to = 0;
};

// Fills of at least this many pixels (4 MiB, far beyond a core's own cache)
// bypass the cache.
constexpr size_t streamingFillPixels = size_t{1} << 20;

// Fills n pixels from p. A fill as large as the canvas would only push
// everything else out of the cache on its way to memory, and each line it
// writes would first be read: with SSE2 its aligned middle goes out in
// streaming stores, which skip both.
void fillRun(ColorRef* p, size_t n, ColorRef color) {
#if VX_SSE2
    if (n >= streamingFillPixels) {
        // Up to the first 64-byte boundary, then whole lines, then the rest.
        const size_t head = ((64 - reinterpret_cast<std::uintptr_t>(p) % 64) % 64) / sizeof(ColorRef);
        if (reinterpret_cast<std::uintptr_t>(p) % sizeof(ColorRef) == 0) {
            if (head > 0) gdi::fillPixels(p, head, color);
            ColorRef* line = p + head;
            const size_t lines = (n - head) / 16;
            const __m128i four = _mm_set1_epi32(static_cast<int>(color));
            for (size_t i = 0; i < lines; ++i, line += 16) {
                __m128i* at = reinterpret_cast<__m128i*>(line);
                _mm_stream_si128(at, four);
                _mm_stream_si128(at + 1, four);
                _mm_stream_si128(at + 2, four);
                _mm_stream_si128(at + 3, four);
            }
            _mm_sfence();
            const size_t rest = n - head - lines * 16;
            if (rest > 0) gdi::fillPixels(line, rest, color);
            return;
        }
    }
#endif
    gdi::fillPixels(p, n, color);
}

Span clipSpan(int32 from, int32 length, int32 limit) {
    if (length < 0) {  // a negative extent runs back from the origin
        from += length;
        length = -length;
    }
    return Span{std::max(from, int32{0}), std::min(from + length, limit)};
}

}  // namespace

ColorRef getNearestColor(DcHandle dc, ColorRef color) {
    if (gdi::liveContext(dc, "getNearestColor on a context that is not alive") == nullptr) return 0xFFFFFFFFu;
    return color;
}

bool patBlt(DcHandle dc, int16 x, int16 y, int16 width, int16 height, RasterOp op) {
    DeviceContext* c = gdi::liveContext(dc, "patBlt on a context that is not alive");
    if (c == nullptr || op != RasterOp::PatCopy) return false;
    SurfaceView t = gdi::targetOf(*c);
    Span xs = clipSpan(x, width, t.width);
    Span ys = clipSpan(y, height, t.height);
    if (xs.from >= xs.to || ys.from >= ys.to) return true;
    const ColorRef color = c->brush->color;
    const size_t stride = static_cast<size_t>(t.width);
    ColorRef* first = t.pixels + static_cast<size_t>(ys.from) * stride + static_cast<size_t>(xs.from);
    if (xs.from == 0 && xs.to == t.width) {
        // Whole rows are one run of memory: fill it in one go.
        fillRun(first, static_cast<size_t>(ys.to - ys.from) * stride, color);
        return true;
    }
    const size_t n = static_cast<size_t>(xs.to - xs.from);
    for (int32 row = ys.from; row < ys.to; ++row, first += stride) gdi::fillPixels(first, n, color);
    return true;
}

bool bitBlt(DcHandle target, int16 x, int16 y, int16 width, int16 height, DcHandle source, int16 sourceX,
            int16 sourceY, RasterOp op) {
    DeviceContext* tc = gdi::liveContext(target, "bitBlt to a context that is not alive");
    DeviceContext* sc = gdi::liveContext(source, "bitBlt from a context that is not alive");
    if (tc == nullptr || sc == nullptr || op != RasterOp::SrcCopy) return false;
    if (width < 0 || height < 0) return false;
    SurfaceView t = gdi::targetOf(*tc);
    SurfaceView s = gdi::targetOf(*sc);

    // Clip the target rectangle to the target, then to the source moved over it.
    const int32 dx = int32{sourceX} - x;
    const int32 dy = int32{sourceY} - y;
    int32 left = std::max({int32{x}, int32{0}, -dx});
    int32 top = std::max({int32{y}, int32{0}, -dy});
    int32 right = std::min({int32{x} + width, t.width, s.width - dx});
    int32 bottom = std::min({int32{y} + height, t.height, s.height - dy});
    if (left >= right || top >= bottom) return true;

    const size_t bytes = static_cast<size_t>(right - left) * sizeof(ColorRef);
    auto rowAt = [](const SurfaceView& v, int32 px, int32 py) {
        return v.pixels + static_cast<size_t>(py) * static_cast<size_t>(v.width) + px;
    };
    // The same surface may be both ends: walk rows so that none is read
    // after it was overwritten, and move within a row.
    if (t.pixels == s.pixels && dy < 0) {
        for (int32 row = bottom - 1; row >= top; --row) {
            std::memmove(rowAt(t, left, row), rowAt(s, left + dx, row + dy), bytes);
        }
    } else {
        for (int32 row = top; row < bottom; ++row) {
            std::memmove(rowAt(t, left, row), rowAt(s, left + dx, row + dy), bytes);
        }
    }
    return true;
}

ColorRef getPixel(DcHandle dc, int16 x, int16 y) {
    DeviceContext* c = gdi::liveContext(dc, "getPixel on a context that is not alive");
    if (c == nullptr) return 0xFFFFFFFFu;
    SurfaceView t = gdi::targetOf(*c);
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return 0xFFFFFFFFu;
    return *(t.pixels + static_cast<size_t>(y) * static_cast<size_t>(t.width) + x);
}

}  // namespace vx
