/*
 * Checks block fills and block copies by making one call on a small surface and comparing the
 * pixels with an answer worked out separately in plain int arithmetic. Sources store their own
 * coordinates as colours, so a wrong offset shows up as a wrong pixel. The later tests carry a
 * bitmap from a memory context to a surface and swap the pixels under a live context. Selected
 * objects are put back before they are deleted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/platform/gdi_fixture.h"

namespace vx {
namespace {

using testing::Easel;

// The fields are int16, so the cases can sit at the ends of that range. Sums such as x + width
// have to be formed in int, as 32767 + 32767 = 65534 no longer fits the field.
struct RectCase {
    int16 x, y, width, height;
};

// A rectangle fill covers [x, x + width) x [y, y + height) (a negative extent
// runs back from the origin), cut to the surface.
TEST(PatBlt, FillsTheRectangleClippedToTheSurface) {
    for (RectCase r : {RectCase{2, 3, 4, 2}, RectCase{0, 0, 8, 8}, RectCase{-3, -2, 5, 4}, RectCase{6, 5, 10, 10},
                       RectCase{-100, -100, 200, 200}, RectCase{5, 5, -3, -2}, RectCase{-32768, -32768, 32767, 32767},
                       RectCase{32767, 32767, 32767, 32767}, RectCase{8, 0, 4, 4}, RectCase{3, 3, 0, 5}}) {
        Easel easel(8, 8);
        ASSERT_TRUE(patBlt(easel.dc, r.x, r.y, r.width, r.height, RasterOp::PatCopy));
        // Sorting the two edges handles negative extents: {5, 5, -3, -2} gives left 2, right 5,
        // top 3, bottom 5, so columns 2 to 4 and rows 3 to 4 are inked. The explicit int is needed
        // because an int16 and an int sum would not deduce one type.
        int left = std::min<int>(r.x, r.x + r.width), right = std::max<int>(r.x, r.x + r.width);
        int top = std::min<int>(r.y, r.y + r.height), bottom = std::max<int>(r.y, r.y + r.height);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                bool inside = x >= left && x < right && y >= top && y < bottom;
                ASSERT_EQ(easel.surface.at(x, y), inside ? testing::ink : testing::paper)
                    << r.x << "," << r.y << " " << r.width << "x" << r.height << " at " << x << "," << y;
            }
        }
    }
}

TEST(PatBlt, WantsThePatternCopy) {
    Easel easel(4, 4);
    // The fill refuses a copy operation and must leave the surface untouched.
    EXPECT_FALSE(patBlt(easel.dc, 0, 0, 4, 4, RasterOp::SrcCopy));
    EXPECT_EQ(easel.surface.at(0, 0), testing::paper);
}

// Every pixel of a source carries its own coordinates, so a copy shows where
// each target pixel came from.
PixelSurface numbered(int32 width, int32 height) {
    PixelSurface s = testing::blankSurface(width, height);
    for (int32 y = 0; y < height; ++y) {
        // The constant 7 keeps pixel (0, 0) different from paper, which is zero in all three
        // channels.
        for (int32 x = 0; x < width; ++x) s.pixels[static_cast<size_t>(y * width + x)] = rgb(x, y, 7);
    }
    return s;
}

struct CopyCase {
    int16 x, y, width, height, sourceX, sourceY;
};

TEST(BitBlt, CopiesTheBlockClippedToBothSurfaces) {
    // The size 6 by 5 is repeated as the bounds on sx and sy below, so change them together.
    const PixelSurface pattern = numbered(6, 5);
    for (CopyCase c : {CopyCase{0, 0, 6, 5, 0, 0}, CopyCase{1, 2, 3, 2, 2, 1}, CopyCase{-2, -1, 8, 8, 0, 0},
                       CopyCase{0, 0, 8, 8, -2, -3}, CopyCase{5, 6, 10, 10, 1, 1}, CopyCase{2, 2, 20, 20, 4, 3},
                       CopyCase{-32768, -32768, 32767, 32767, 0, 0}, CopyCase{0, 0, 32767, 32767, -32768, 32767},
                       CopyCase{3, 3, 0, 4, 0, 0}, CopyCase{0, 0, 8, 8, 6, 0}}) {
        PixelSurface source = pattern;
        DcHandle sourceDC = createSurfaceDC(source);
        Easel easel(8, 8);
        ASSERT_TRUE(bitBlt(easel.dc, c.x, c.y, c.width, c.height, sourceDC, c.sourceX, c.sourceY, RasterOp::SrcCopy));
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Maps a target pixel back to its source. With target origin (1, 2) and source
                // origin (2, 1), pixel (1, 2) reads source (2, 1). With source origin (-2, -3) and
                // target origin (0, 0), pixel (0, 0) maps outside the source and stays paper.
                const int sx = x - c.x + c.sourceX, sy = y - c.y + c.sourceY;
                const bool copied = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height && sx >= 0 &&
                                    sy >= 0 && sx < 6 && sy < 5;
                ASSERT_EQ(easel.surface.at(x, y), copied ? pattern.at(sx, sy) : testing::paper)
                    << "case " << c.x << "," << c.y << " from " << c.sourceX << "," << c.sourceY << " at " << x
                    << "," << y;
            }
        }
        EXPECT_EQ(source.pixels, pattern.pixels);
        deleteDC(sourceDC);
    }
}

// Within one surface the block moves as if copied through a scratch buffer.
TEST(BitBlt, OverlappingCopyWithinOneSurface) {
    // The cases move the block diagonally both ways, right, down and up, since each direction
    // needs its own safe scan order. In the fourth, a plain top-down copy would smear row 0 over
    // rows 1 to 4. Both blocks fit the 8 by 8 surface, so the expected value needs no clipping.
    for (CopyCase c : {CopyCase{1, 2, 5, 4, 0, 0}, CopyCase{0, 0, 5, 4, 2, 3}, CopyCase{2, 0, 4, 6, 0, 0},
                       CopyCase{0, 1, 6, 4, 0, 0}, CopyCase{0, 0, 6, 4, 0, 1}}) {
        const PixelSurface before = numbered(8, 8);
        PixelSurface surface = before;
        DcHandle dc = createSurfaceDC(surface);
        ASSERT_TRUE(bitBlt(dc, c.x, c.y, c.width, c.height, dc, c.sourceX, c.sourceY, RasterOp::SrcCopy));
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool inBlock = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
                const ColorRef expected = inBlock ? before.at(x - c.x + c.sourceX, y - c.y + c.sourceY) : before.at(x, y);
                ASSERT_EQ(surface.at(x, y), expected) << x << "," << y;
            }
        }
        deleteDC(dc);
    }
}

// The canvas pattern: a memory context's bitmap copied to a window's surface.
TEST(BitBlt, FromAMemoryBitmapToAWindowSurface) {
    DcHandle memoryDC = createCompatibleDC(nullptr);
    BitmapHandle canvas = createCompatibleBitmap(memoryDC, 32, 24);
    BitmapHandle old = selectObject(memoryDC, canvas);
    BrushHandle brush = createSolidBrush(rgb(0, 255, 0));
    BrushHandle oldBrush = selectObject(memoryDC, brush);
    ASSERT_TRUE(patBlt(memoryDC, 0, 0, 32, 24, RasterOp::PatCopy));

    Easel window(10, 6);
    ASSERT_TRUE(bitBlt(window.dc, 0, 0, 10, 6, memoryDC, 0, 0, RasterOp::SrcCopy));
    for (ColorRef p : window.surface.pixels) EXPECT_EQ(p, rgb(0, 255, 0));
    EXPECT_FALSE(bitBlt(window.dc, 0, 0, 10, 6, memoryDC, 0, 0, RasterOp::PatCopy));
    // A copy refuses a negative width, whereas the fill above accepts one and runs back from the
    // origin.
    EXPECT_FALSE(bitBlt(window.dc, 0, 0, -1, 6, memoryDC, 0, 0, RasterOp::SrcCopy));

    selectObject(memoryDC, oldBrush);
    deleteObject(brush);
    selectObject(memoryDC, old);
    deleteObject(canvas);
    deleteDC(memoryDC);
}

// A window's surface may be resized between calls; the context follows it.
TEST(SurfaceContext, DrawsIntoTheSurfaceAsItIsNow) {
    Easel easel(2, 2);
    // Assigning replaces the size and the pixels but keeps the same surface object, the one the
    // context was created on.
    easel.surface = testing::blankSurface(5, 3);
    ASSERT_TRUE(patBlt(easel.dc, 0, 0, 100, 100, RasterOp::PatCopy));
    // The oversized fill is cut to the new 5 by 3 surface, which makes 15 pixels.
    EXPECT_EQ(std::count(easel.surface.pixels.begin(), easel.surface.pixels.end(), testing::ink), 15);
    EXPECT_EQ(getPixel(easel.dc, 4, 2), testing::ink);
    EXPECT_EQ(getPixel(easel.dc, 5, 2), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace vx
