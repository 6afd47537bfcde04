/*
 * Holds the drawn-pixel bitmap behind nearest-first drawing and the word-at-a-time operations on
 * it. Within a frame the words under the reach are cleared first, then a rung's box is tested
 * against them, and its fill claims the bits still open and colours only those pixels. A reach
 * such as reachOfRungs measures bounds both the clearing and the drawing, so it has to be known
 * before either.
 */
#include "render/rung_cover.h"

#include <new>

namespace vx {

CoverScratch::CoverScratch(int32 width, int32 height, int lanes) {
    if (width <= 0 || height <= 0 || lanes <= 0) return;
    const int32 perRow = (width + 63) / 64;
    // The words are left uninitialised, so clearMask must run before they are read. If either
    // allocation fails both are dropped and the counts stay zero, which makes fits() answer false.
    words_.reset(new (std::nothrow) std::uint64_t[static_cast<size_t>(perRow) * static_cast<size_t>(height)]);
    reached_.reset(new (std::nothrow) std::uint8_t[laneBytes * static_cast<size_t>(lanes)]);
    if (words_ == nullptr || reached_ == nullptr) {
        words_.reset();
        reached_.reset();
        return;
    }
    wordsPerRow_ = perRow;
    rows_ = height;
    lanes_ = lanes;
}

Rect reachOfRungs(const FrameRecords& records, int rungs, int32 width, int32 height, int* handedOut) {
    DrawnExtent extent;
    int count = 0;
    for (int j = 0; j < rungs; ++j) {
        if (cover::drawable(records.samples[j], records.samples[j + 1])) {
            extent.add(rungCorners(records.samples[j], records.samples[j + 1]).corner);
            ++count;
        }
    }
    if (handedOut != nullptr) *handedOut = count;
    return extent.on(width, height);
}

namespace cover {

bool allDrawn(const CoverMask& mask, int32 x0, int32 x1, int32 y0, int32 y1) {
    const int32 w0 = x0 >> 6;
    const int32 w1 = x1 >> 6;
    // With x0 = 60 and x1 = 130, `first` is bits 60 to 63 of word 0, word 1 must be full, and
    // `last` is bits 0 to 2 of word 2. A box within one word is settled by `first` alone.
    const std::uint64_t first = bitsBetween(x0 & 63, w0 == w1 ? (x1 & 63) : 63);
    const std::uint64_t last = bitsBetween(0, x1 & 63);
    const std::uint64_t* row = mask.words + static_cast<size_t>(y0) * static_cast<size_t>(mask.wordsPerRow);
    for (int32 y = y0; y <= y1; ++y, row += mask.wordsPerRow) {
        if ((row[w0] & first) != first) return false;
        if (w0 == w1) continue;
        for (int32 w = w0 + 1; w < w1; ++w) {
            if (row[w] != ~std::uint64_t{0}) return false;
        }
        if ((row[w1] & last) != last) return false;
    }
    return true;
}

void clearMask(const CoverMask& mask, int32 left, int32 right, int32 top, int32 bottom) {
    const int32 w0 = left >> 6;
    // `right` is exclusive and must exceed `left`. Whole words are cleared, so bits beside the
    // range in the end words go too.
    const int32 w1 = (right - 1) >> 6;
    for (int32 y = top; y < bottom; ++y) {
        std::memset(mask.words + static_cast<size_t>(y) * static_cast<size_t>(mask.wordsPerRow) + w0, 0,
                    static_cast<size_t>(w1 - w0 + 1) * sizeof(std::uint64_t));
    }
}

void CoveredFill::operator()(ColorRef* row, int32 y, int32 from, int32 to) const {
    std::uint64_t* bits = words + static_cast<size_t>(y) * static_cast<size_t>(wordsPerRow);
    const int32 w0 = from >> 6;
    const int32 w1 = (to - 1) >> 6;
    for (int32 w = w0; w <= w1; ++w) {
        const int32 low = w == w0 ? (from & 63) : 0;
        const int32 high = w == w1 ? ((to - 1) & 63) : 63;
        const std::uint64_t span = bitsBetween(low, high);
        std::uint64_t open = span & ~bits[w];
        if (open == 0) continue;
        // `open` was taken from the old bits, so the whole span can be marked before its pixels
        // are written.
        bits[w] |= span;
        ColorRef* const base = row + static_cast<std::ptrdiff_t>(w) * 64;
        if (open == span) {
            gdi::fillPixels(base + low, static_cast<size_t>(high - low + 1), color);
            continue;
        }
        // Runs of open pixels, one at a time.
        while (open != 0) {
            const int begin = __builtin_ctzll(open);
            const std::uint64_t rest = ~(open >> begin);
            // Open bits 3 to 5 and 9 give begin 3 and length 3, then begin 9 and length 1.
            // Counting the trailing zeros of zero is undefined, hence the test.
            const int length = rest == 0 ? 64 - begin : __builtin_ctzll(rest);
            gdi::fillPixels(base + begin, static_cast<size_t>(length), color);
            // A shift by 64 is undefined, so a run that ends at bit 63 empties `open` directly.
            open &= begin + length >= 64 ? 0 : (~std::uint64_t{0} << (begin + length));
        }
    }
}

}  // namespace cover

}  // namespace vx
