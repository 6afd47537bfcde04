/*
 * Drives the drawing layer's contexts, pens, brushes and bitmaps through creation, selection,
 * drawing and deletion, and checks the layer's own bookkeeping along the way. The usual order is
 * to create an object, select it and keep what it displaced, draw, select the displaced one back,
 * and only then delete, because deleting a selected object is refused and reported as misuse.
 * Pools, counters and the misuse handler are shared by all the tests, so counts are compared with
 * those taken at a test's start. The last part copies the brush pool and two contexts' state to
 * prove that a combined brush-and-polygon call ends where the separate calls end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/allocation_gate.h"
#include "platform/gdi/gdi_objects.h"
#include "tests/platform/gdi_fixture.h"

namespace vx {
namespace {

using testing::MisuseRecorder;

// Fails a test that ends with more or fewer live contexts or objects than it began with, so the
// tests here must delete all they create even where they do not check the counts themselves.
class GdiObjects : public ::testing::Test {
protected:
    void SetUp() override { base = gdiCounts(); }
    // GoogleTest runs this after a fatal assertion too, so a test cut short with handles still
    // alive reports the leak here as well as its own failure.
    void TearDown() override {
        EXPECT_EQ(gdiCounts().liveContexts, base.liveContexts);
        EXPECT_EQ(gdiCounts().liveObjects, base.liveObjects);
    }
    GdiCounts base;
};

TEST_F(GdiObjects, MemoryContextStartsWithStockObjectsThatAreNotCounted) {
    DcHandle dc = createCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(gdiCounts().liveContexts, base.liveContexts + 1);
    EXPECT_EQ(gdiCounts().liveObjects, base.liveObjects);

    // The stock bitmap is one pixel.
    EXPECT_NE(getPixel(dc, 0, 0), 0xFFFFFFFFu);
    // getPixel answers 0xFFFFFFFF for a point outside the selected bitmap. Refusals at (1, 0) and
    // (0, 1) beside an accepted (0, 0) pin the size down.
    EXPECT_EQ(getPixel(dc, 1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(getPixel(dc, 0, 1), 0xFFFFFFFFu);

    // Drawing with what is selected at the start: a white fill, a black outline.
    BitmapHandle bitmap = createCompatibleBitmap(dc, 5, 5);
    ASSERT_NE(bitmap, nullptr);
    BitmapHandle stockBitmap = selectObject(dc, bitmap);
    ASSERT_NE(stockBitmap, nullptr);
    // The corners lie on the outermost pixels of the 5 by 5 bitmap. The outline includes its end
    // points, so (4, 4) is black and (2, 2) shows the fill.
    const Point16 square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    ASSERT_TRUE(polygon(dc, square, 4));
    EXPECT_EQ(getPixel(dc, 0, 0), rgb(0, 0, 0));
    EXPECT_EQ(getPixel(dc, 4, 4), rgb(0, 0, 0));
    EXPECT_EQ(getPixel(dc, 2, 2), rgb(255, 255, 255));

    // The stock bitmap has to go back before the delete below, which would refuse a bitmap still
    // selected, and the return value proves that ours was the one in place.
    EXPECT_EQ(selectObject(dc, stockBitmap), bitmap);
    EXPECT_TRUE(deleteDC(dc));
    EXPECT_TRUE(deleteObject(bitmap));
}

// Each kind of object goes through the same chain: stock to first, first to second, second back to
// stock. Every step must hand back the object selected just before it.
TEST_F(GdiObjects, SelectObjectReturnsWhatItDisplaced) {
    DcHandle dc = createCompatibleDC(nullptr);
    PenHandle red = createPen(PenStyle::Solid, 1, rgb(255, 0, 0));
    PenHandle blue = createPen(PenStyle::Solid, 1, rgb(0, 0, 255));
    BrushHandle green = createSolidBrush(rgb(0, 255, 0));
    BrushHandle grey = createSolidBrush(rgb(128, 128, 128));
    BitmapHandle first = createCompatibleBitmap(dc, 4, 4);
    BitmapHandle second = createCompatibleBitmap(dc, 4, 4);
    // Two pens, two brushes and two bitmaps make six; the context is counted apart.
    EXPECT_EQ(gdiCounts().liveObjects, base.liveObjects + 6);

    PenHandle stockPen = selectObject(dc, red);
    ASSERT_NE(stockPen, nullptr);
    EXPECT_EQ(selectObject(dc, blue), red);
    // Putting the stock pen back is what releases blue. Red was already released when blue
    // displaced it, so both can be deleted at the end.
    EXPECT_EQ(selectObject(dc, stockPen), blue);

    BrushHandle stockBrush = selectObject(dc, green);
    ASSERT_NE(stockBrush, nullptr);
    EXPECT_EQ(selectObject(dc, grey), green);
    EXPECT_EQ(selectObject(dc, stockBrush), grey);

    BitmapHandle stockBitmap = selectObject(dc, first);
    ASSERT_NE(stockBitmap, nullptr);
    EXPECT_EQ(selectObject(dc, second), first);
    EXPECT_EQ(selectObject(dc, stockBitmap), second);

    // The context is still alive here, so these deletes succeed only because none of the six is
    // selected any more.
    for (PenHandle p : {red, blue}) EXPECT_TRUE(deleteObject(p));
    for (BrushHandle b : {green, grey}) EXPECT_TRUE(deleteObject(b));
    for (BitmapHandle b : {first, second}) EXPECT_TRUE(deleteObject(b));
    EXPECT_TRUE(deleteDC(dc));
}

// One pen in two contexts at once, as the canvas's pen pair does.
TEST_F(GdiObjects, AnObjectSelectedIntoTwoContextsIsFreeOnlyWhenBothLetGo) {
    // The context draws straight into this surface's pixels, so the surface is declared first and
    // outlives it.
    PixelSurface window = testing::blankSurface(4, 4);
    DcHandle windowDC = createSurfaceDC(window);
    DcHandle memoryDC = createCompatibleDC(windowDC);
    EXPECT_EQ(gdiCounts().liveContexts, base.liveContexts + 2);
    PenHandle pen = createPen(PenStyle::Solid, 1, rgb(128, 0, 0));
    PenHandle oldWindowPen = selectObject(windowDC, pen);
    PenHandle oldMemoryPen = selectObject(memoryDC, pen);
    // Only the window lets go here. The memory context still holds the pen, so one selection
    // remains and the delete below must refuse.
    selectObject(windowDC, oldWindowPen);
    {
        // The recorder lives only around the call meant to fail, so the count of one report
        // belongs to that call.
        MisuseRecorder recorder;
        EXPECT_FALSE(deleteObject(pen));
        EXPECT_EQ(MisuseRecorder::reports().size(), 1u);
    }
    // The refused delete left the pen alive and selected here, so once this last selection is
    // undone the same handle can still be deleted.
    selectObject(memoryDC, oldMemoryPen);
    EXPECT_TRUE(deleteObject(pen));
    EXPECT_TRUE(deleteDC(memoryDC));
    EXPECT_TRUE(deleteDC(windowDC));
}

TEST_F(GdiObjects, PensAndBrushesDrawInTheirColours) {
    struct Case {
        PenStyle style;
        ColorRef pen;
        ColorRef brush;
    };
    // The second case uses channel values that differ from one another, so swapped or rounded
    // channels would show. The third gives the null pen a colour that must not appear anywhere.
    for (const Case& c : {Case{PenStyle::Solid, rgb(128, 0, 0), rgb(0, 255, 0)},
                          Case{PenStyle::Solid, rgb(1, 2, 3), rgb(250, 251, 252)},
                          Case{PenStyle::Null, rgb(9, 9, 9), rgb(40, 50, 60)}}) {
        PixelSurface surface = testing::blankSurface(6, 6);
        DcHandle dc = createSurfaceDC(surface);
        PenHandle pen = createPen(c.style, 1, c.pen);
        BrushHandle brush = createSolidBrush(c.brush);
        PenHandle oldPen = selectObject(dc, pen);
        BrushHandle oldBrush = selectObject(dc, brush);
        const Point16 square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
        ASSERT_TRUE(polygon(dc, square, 4));
        EXPECT_EQ(surface.at(3, 3), c.brush);
        // The fill alone covers (1, 1) but not the right and bottom edges. With the null pen (1,
        // 1) therefore has the brush's colour while (5, 5) stays paper; a solid pen draws over
        // both corners.
        EXPECT_EQ(surface.at(1, 1), c.style == PenStyle::Null ? c.brush : c.pen);
        EXPECT_EQ(surface.at(5, 5), c.style == PenStyle::Null ? testing::paper : c.pen);
        selectObject(dc, oldPen);
        selectObject(dc, oldBrush);
        deleteObject(pen);
        deleteObject(brush);
        deleteDC(dc);
    }
}

// Values such as (1, 2, 3) and (127, 0, 0) would be altered by a reduced palette, so getting them
// back unchanged shows that no colour is rounded.
TEST_F(GdiObjects, NearestColourIsTheColourItself) {
    DcHandle dc = createCompatibleDC(nullptr);
    for (ColorRef c : {rgb(0, 0, 0), rgb(255, 255, 255), rgb(127, 0, 0), rgb(1, 2, 3), rgb(0, 255, 255)}) {
        EXPECT_EQ(getNearestColor(dc, c), c);
    }
    deleteDC(dc);
}

TEST_F(GdiObjects, CompatibleBitmapIsBlackAndOfItsSize) {
    DcHandle dc = createCompatibleDC(nullptr);
    BitmapHandle bitmap = createCompatibleBitmap(dc, 7, 3);
    ASSERT_NE(bitmap, nullptr);
    BitmapHandle old = selectObject(dc, bitmap);
    for (int16 y = 0; y < 3; ++y) {
        for (int16 x = 0; x < 7; ++x) EXPECT_EQ(getPixel(dc, x, y), rgb(0, 0, 0));
    }
    // Columns run from 0 to 6 and rows from 0 to 2, so 7 and 3 are the first coordinates outside;
    // a negative one must be refused too and not wrap round.
    EXPECT_EQ(getPixel(dc, 7, 0), 0xFFFFFFFFu);
    EXPECT_EQ(getPixel(dc, 0, 3), 0xFFFFFFFFu);
    EXPECT_EQ(getPixel(dc, -1, 0), 0xFFFFFFFFu);
    selectObject(dc, old);
    deleteObject(bitmap);
    deleteDC(dc);
}

// A bitmap given another shape within its pixels keeps, in every row it
// still has, the columns it still has, as it widens and narrows; a shape
// beyond its pixels, or of nothing, is refused and changes nothing.
TEST_F(GdiObjects, AReshapedBitmapKeepsEachRowsPixels) {
    DcHandle dc = createCompatibleDC(nullptr);
    // The first size fixes the room for later shapes: 6 by 4 gives 24 pixels.
    BitmapHandle bitmap = createCompatibleBitmap(dc, 6, 4);
    ASSERT_NE(bitmap, nullptr);
    BitmapHandle old = selectObject(dc, bitmap);
    // A refused shape is an ordinary answer and not a misuse, so this count must be the same at
    // the end.
    const int misuses = gdiCounts().misuses;
    // The colour tells the column in red and the row in green, so a pixel that slid to another
    // place is noticed: (1, 2) becomes rgb(11, 3, 7). No mark is black, which keeps marks apart
    // from a new bitmap's pixels.
    auto mark = [](int x, int y) { return rgb(static_cast<uint8>(10 * x + 1), static_cast<uint8>(y + 1), 7); };
    ASSERT_TRUE(reshapeBitmap(bitmap, 2, 3));
    for (int16 y = 0; y < 3; ++y) {
        // Rows are packed at the current width, here 2. The pixel (1, 2) sits at index 5 now and
        // has to be at index 11 once the width is 5, so a reshape must move rows and not just
        // change the numbers.
        for (int16 x = 0; x < 2; ++x) bitmap->pixels[y * 2 + x] = mark(x, y);
    }
    struct Shape {
        int16 width, height;
        bool fits;
    };
    // Against a room of 24 pixels, 5 by 4 needs 20 and 6 by 4 exactly 24, while 7 by 4 needs 28
    // and 3 by 9 needs 27. The later shapes narrow the bitmap and widen it again.
    const Shape shapes[] = {{5, 4, true}, {6, 4, true}, {7, 4, false}, {3, 9, false}, {0, 2, false},
                            {2, -1, false}, {4, 2, true}, {1, 3, true}, {6, 4, true}};
    // Only pixels that were inside every accepted shape so far are checked. The 2 by 3 block
    // shrinks to 2 by 2 at 4x2 and to 1 by 2 at 1x3, and the final 6x4 does not bring the lost
    // ones back.
    int16 width = 2, height = 3;  // of the pixels still marked
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(::testing::Message() << shape.width << "x" << shape.height);
        EXPECT_EQ(reshapeBitmap(bitmap, shape.width, shape.height), shape.fits);
        // A refused shape leaves the tracked block as it was, so the loops below then check that
        // the refusal moved no marked pixel.
        if (shape.fits) {
            width = std::min(width, shape.width);
            height = std::min(height, shape.height);
        }
        EXPECT_EQ(bitmap->width, shape.fits ? shape.width : bitmap->width);
        for (int16 y = 0; y < height; ++y) {
            for (int16 x = 0; x < width; ++x) EXPECT_EQ(getPixel(dc, x, y), mark(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(bitmap->width, 6);
    EXPECT_EQ(bitmap->height, 4);
    EXPECT_EQ(gdiCounts().misuses, misuses);
    selectObject(dc, old);
    deleteObject(bitmap);
    deleteDC(dc);
}

TEST_F(GdiObjects, CompatibleBitmapFailsCleanlyWhenMemoryCannotBeHad) {
    DcHandle dc = createCompatibleDC(nullptr);
    // The gate answers false for the canvas bitmap's site alone, so a modest 640 by 480 bitmap
    // fails as if memory had run out while other allocations go on.
    setAllocationGate([](AllocationSite site) { return site != AllocationSite::CanvasBitmap; });
    EXPECT_EQ(createCompatibleBitmap(dc, 640, 480), nullptr);
    // The gate stays in force until it is replaced. Left in place it would make the refusals below
    // meaningless and the 1920 by 1080 bitmap impossible.
    setAllocationGate(nullptr);
    struct Size {
        int16 width;
        int16 height;
    };
    // The first size asks for 32767 * 32767 pixels, over a thousand million; the others have a
    // side that is zero or negative.
    for (Size s : {Size{32767, 32767}, Size{0, 10}, Size{10, 0}, Size{-5, 10}, Size{10, -5}}) {
        EXPECT_EQ(createCompatibleBitmap(dc, s.width, s.height), nullptr) << s.width << "x" << s.height;
    }
    // None of the failed creations may leave an object counted as live.
    EXPECT_EQ(gdiCounts().liveObjects, base.liveObjects);
    BitmapHandle screen = createCompatibleBitmap(dc, 1920, 1080);
    EXPECT_NE(screen, nullptr);
    deleteObject(screen);
    deleteDC(dc);
}

// Every pool runs dry at its size, gives an empty handle, and recovers as
// soon as one is deleted.
TEST_F(GdiObjects, PoolsRunDryAtTheirSizeAndRecover) {
    // Each pool is filled to its full size below, so an object left over from another test would
    // make a creation fail too early.
    ASSERT_EQ(base.liveContexts, 0);
    ASSERT_EQ(base.liveObjects, 0);
    // Works for any kind of handle, given how to make and destroy one. A fatal assertion returns
    // from the lambda only, so the remaining pools are still tried after one fails.
    auto exhaust = [](auto create, auto destroy, int size) {
        std::vector<decltype(create())> made;
        for (int i = 0; i < size; ++i) {
            made.push_back(create());
            ASSERT_NE(made.back(), nullptr) << i;
        }
        EXPECT_EQ(create(), nullptr);
        // One deletion must make room for exactly one new object. Its handle takes the deleted
        // one's place in the list, so the final loop deletes each live handle once.
        destroy(made.back());
        made.back() = create();
        EXPECT_NE(made.back(), nullptr);
        for (auto h : made) destroy(h);
    };
    exhaust([] { return createCompatibleDC(nullptr); }, [](DcHandle h) { deleteDC(h); }, gdiContextPoolSize);
    exhaust([] { return createPen(PenStyle::Solid, 1, 0); }, [](PenHandle h) { deleteObject(h); }, gdiPenPoolSize);
    exhaust([] { return createSolidBrush(0); }, [](BrushHandle h) { deleteObject(h); }, gdiBrushPoolSize);
    // A bitmap can be made without a context to be compatible with.
    exhaust([] { return createCompatibleBitmap(nullptr, 2, 2); }, [](BitmapHandle h) { deleteObject(h); },
            gdiBitmapPoolSize);
}

// The per-rung pattern of a frame, many times over: nothing is left behind.
TEST_F(GdiObjects, ManyBrushCyclesLeaveNothingAlive) {
    PixelSurface window = testing::blankSurface(16, 16);
    DcHandle windowDC = createSurfaceDC(window);
    DcHandle memoryDC = createCompatibleDC(windowDC);
    for (int i = 0; i < 10000; ++i) {
        // The cast wraps at 256, so the reds repeat; only the cycle matters, not the colour.
        BrushHandle brush = createSolidBrush(rgb(static_cast<uint8>(i), 0, 0));
        ASSERT_NE(brush, nullptr);
        BrushHandle oldMemory = selectObject(memoryDC, brush);
        BrushHandle oldWindow = selectObject(windowDC, brush);
        selectObject(windowDC, oldWindow);
        selectObject(memoryDC, oldMemory);
        // The brush must have left both contexts by now. A selection count that stayed one too
        // high would stop the test at the first cycle it happened in.
        ASSERT_TRUE(deleteObject(brush));
    }
    EXPECT_EQ(gdiCounts().liveObjects, base.liveObjects);
    deleteDC(memoryDC);
    deleteDC(windowDC);
}

// Each case provokes one misuse; the recorder must see exactly one report
// and the call must refuse.
struct MisuseCase {
    // Becomes the test's name suffix, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    std::function<bool()> provoke;  // answers whether the faulty call refused
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failure would print the raw bytes of the parameter.
void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.name; }

class GdiMisuse : public ::testing::TestWithParam<MisuseCase> {};

// Each case must clean up after itself with legitimate calls only: a second misuse would break the
// count of one report, and a handle left alive would break the live counts compared at the end.
TEST_P(GdiMisuse, IsReportedOnceAndRefused) {
    const GdiCounts before = gdiCounts();
    bool refused = false;
    {
        MisuseRecorder recorder;
        refused = GetParam().provoke();
        EXPECT_EQ(MisuseRecorder::reports().size(), 1u);
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(gdiCounts().misuses, before.misuses + 1);
    EXPECT_EQ(gdiCounts().liveContexts, before.liveContexts);
    EXPECT_EQ(gdiCounts().liveObjects, before.liveObjects);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GdiMisuse,
    ::testing::Values(
        MisuseCase{"DeletePenStillSelected",
                   [] {
                       DcHandle dc = createCompatibleDC(nullptr);
                       PenHandle pen = createPen(PenStyle::Solid, 1, 0);
                       PenHandle old = selectObject(dc, pen);
                       // The refusal leaves the pen alive and selected, so the case still has to
                       // put the old pen back and delete the pen properly.
                       bool refused = !deleteObject(pen);
                       selectObject(dc, old);
                       deleteObject(pen);
                       deleteDC(dc);
                       return refused;
                   }},
        MisuseCase{"DeleteBrushStillSelected",
                   [] {
                       DcHandle dc = createCompatibleDC(nullptr);
                       BrushHandle brush = createSolidBrush(0);
                       BrushHandle old = selectObject(dc, brush);
                       bool refused = !deleteObject(brush);
                       selectObject(dc, old);
                       deleteObject(brush);
                       deleteDC(dc);
                       return refused;
                   }},
        MisuseCase{"DeleteBitmapStillSelected",
                   [] {
                       DcHandle dc = createCompatibleDC(nullptr);
                       BitmapHandle bitmap = createCompatibleBitmap(dc, 2, 2);
                       BitmapHandle old = selectObject(dc, bitmap);
                       bool refused = !deleteObject(bitmap);
                       selectObject(dc, old);
                       deleteObject(bitmap);
                       deleteDC(dc);
                       return refused;
                   }},
        MisuseCase{"DeleteContextTwice",
                   [] {
                       DcHandle dc = createCompatibleDC(nullptr);
                       deleteDC(dc);
                       // The handle is stale but not null. That makes it a misuse, whereas
                       // deleting a null handle is merely answered with false.
                       return !deleteDC(dc);
                   }},
        MisuseCase{"DeleteSurfaceContextTwice",
                   [] {
                       PixelSurface surface = testing::blankSurface(2, 2);
                       DcHandle dc = createSurfaceDC(surface);
                       deleteDC(dc);
                       return !deleteDC(dc);
                   }},
        MisuseCase{"DrawOnADeletedContext",
                   [] {
                       DcHandle dc = createCompatibleDC(nullptr);
                       deleteDC(dc);
                       const Point16 p[] = {{0, 0}, {1, 1}};
                       return !polygon(dc, p, 2);
                   }},
        MisuseCase{"FillOnADeletedContext",
                   [] {
                       DcHandle dc = createCompatibleDC(nullptr);
                       deleteDC(dc);
                       return !patBlt(dc, 0, 0, 1, 1, RasterOp::PatCopy);
                   }},
        MisuseCase{"CopyFromADeletedContext",
                   [] {
                       DcHandle target = createCompatibleDC(nullptr);
                       DcHandle source = createCompatibleDC(nullptr);
                       deleteDC(source);
                       // The target is alive, so the single report can only concern the source.
                       bool refused = !bitBlt(target, 0, 0, 1, 1, source, 0, 0, RasterOp::SrcCopy);
                       deleteDC(target);
                       return refused;
                   }},
        MisuseCase{"DeletePenTwice",
                   [] {
                       PenHandle pen = createPen(PenStyle::Solid, 1, 0);
                       deleteObject(pen);
                       return !deleteObject(pen);
                   }},
        MisuseCase{"SelectADeletedBrush",
                   [] {
                       DcHandle dc = createCompatibleDC(nullptr);
                       BrushHandle brush = createSolidBrush(0);
                       deleteObject(brush);
                       // Null is the refusal. A selection that succeeds returns the displaced
                       // object, which on a new context is the stock brush and so never null.
                       bool refused = selectObject(dc, brush) == nullptr;
                       deleteDC(dc);
                       return refused;
                   }},
        MisuseCase{"SelectAnEmptyBrush",
                   [] {
                       DcHandle dc = createCompatibleDC(nullptr);
                       // Selecting an empty handle is a misuse, although deleting one is not.
                       bool refused = selectObject(dc, BrushHandle{}) == nullptr;
                       deleteDC(dc);
                       return refused;
                   }},
        MisuseCase{"SelectIntoADeletedContext",
                   [] {
                       DcHandle dc = createCompatibleDC(nullptr);
                       PenHandle pen = createPen(PenStyle::Solid, 1, 0);
                       deleteDC(dc);
                       // The pen never became selected, so the delete that follows is legitimate
                       // and adds no report.
                       bool refused = selectObject(dc, pen) == nullptr;
                       deleteObject(pen);
                       return refused;
                   }},
        MisuseCase{"DeleteAStockPen",
                   [] {
                       DcHandle dc = createCompatibleDC(nullptr);
                       PenHandle pen = createPen(PenStyle::Solid, 1, 0);
                       PenHandle stock = selectObject(dc, pen);
                       // Our pen has already displaced the stock pen in this context, so the
                       // refusal comes from its being stock and not from its being selected here.
                       bool refused = !deleteObject(stock);
                       selectObject(dc, stock);
                       deleteObject(pen);
                       deleteDC(dc);
                       return refused;
                   }},
        MisuseCase{"BitmapIntoTwoContexts",
                   [] {
                       DcHandle a = createCompatibleDC(nullptr);
                       DcHandle b = createCompatibleDC(nullptr);
                       BitmapHandle bitmap = createCompatibleBitmap(a, 2, 2);
                       BitmapHandle old = selectObject(a, bitmap);
                       // Pens and brushes may be in two contexts at once, but a bitmap may be in
                       // only one. The refused call leaves it selected in the first context alone,
                       // so restoring that one is enough to free it.
                       bool refused = selectObject(b, bitmap) == nullptr;
                       selectObject(a, old);
                       deleteObject(bitmap);
                       deleteDC(a);
                       deleteDC(b);
                       return refused;
                   }},
        MisuseCase{"BitmapIntoAWindowContext",
                   [] {
                       PixelSurface surface = testing::blankSurface(2, 2);
                       DcHandle dc = createSurfaceDC(surface);
                       BitmapHandle bitmap = createCompatibleBitmap(dc, 2, 2);
                       // A window context keeps drawing on its own surface and accepts no bitmap,
                       // so nothing needs to be selected back before the delete.
                       bool refused = selectObject(dc, bitmap) == nullptr;
                       deleteObject(bitmap);
                       deleteDC(dc);
                       return refused;
                   }},
        MisuseCase{"HandleThatIsNotOurs",
                   [] {
                       // Zeroed memory that no pool handed out, aligned to 64 bytes so that a
                       // crooked address is not what gives it away.
                       alignas(64) unsigned char bytes[256] = {};
                       return !deleteDC(reinterpret_cast<DcHandle>(bytes));
                   }}),
    [](const ::testing::TestParamInfo<MisuseCase>& param) { return std::string(param.param.name); });

TEST(GdiMisuseHandler, DefaultCountsAndReportsAndNullRestoresIt) {
    // The check against the default further down relies on another handler being installed when
    // the test starts; it is kept to be put back.
    const GdiMisuseHandler installed = gdiMisuseHandler();
    setGdiMisuseHandler(nullptr);
    const GdiMisuseHandler byDefault = gdiMisuseHandler();
    EXPECT_NE(byDefault, nullptr);
    EXPECT_NE(byDefault, installed);
    PenHandle pen = createPen(PenStyle::Solid, 1, 0);
    // This first delete is legitimate and comes before the capture starts, so the text captured is
    // from the second one only.
    deleteObject(pen);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(deleteObject(pen));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    setGdiMisuseHandler(installed);
    EXPECT_NE(printed.find("misuse"), std::string::npos);
    // Clears the misuse provoked on purpose, so that it does not stay in the shared count.
    resetGdiMisuses();
    EXPECT_EQ(gdiCounts().misuses, 0);
}

// An empty handle is answered with false and no report, unlike a stale one, so clean-up code may
// pass on a handle whose creation failed.
TEST(GdiEmptyHandles, DeletingNothingIsHarmless) {
    const int before = gdiCounts().misuses;
    EXPECT_FALSE(deleteDC(nullptr));
    EXPECT_FALSE(deleteObject(PenHandle{}));
    EXPECT_FALSE(deleteObject(BrushHandle{}));
    EXPECT_FALSE(deleteObject(BitmapHandle{}));
    EXPECT_EQ(gdiCounts().misuses, before);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Everything the drawing layer keeps about brushes and contexts, to compare.
struct BrushState {
    // The pool type is built from a callable; one that does nothing will do, because brushState
    // assigns the real pool over it.
    decltype(gdi::brushes) pool{[](BrushObject&) {}};
    gdi::Counts counts;
    BrushObject* memoryBrush = nullptr;
    BrushObject* windowBrush = nullptr;
    // The selection counts are copied as numbers because the brush objects pointed to above go on
    // changing after the snapshot.
    int memorySelections = 0;
    int windowSelections = 0;
};

// Reads through both handles without a check, so both contexts must be alive. The pool is copied
// by value, which lets later calls change the real one without touching the snapshot.
BrushState brushState(DcHandle memoryDC, DcHandle windowDC) {
    BrushState s;
    s.pool = gdi::brushes;
    s.counts = gdi::counts;
    s.memoryBrush = memoryDC->brush;
    s.windowBrush = windowDC->brush;
    s.memorySelections = memoryDC->brush->selections;
    s.windowSelections = windowDC->brush->selections;
    return s;
}

// The ring and its two ends must match as well as the records, so it is not enough for the same
// brushes to be alive.
bool samePool(const decltype(gdi::brushes)& a, const decltype(gdi::brushes)& b) {
    if (a.head != b.head || a.tail != b.tail || std::memcmp(a.ring, b.ring, sizeof a.ring) != 0) return false;
    for (int i = 0; i < a.recordCount; ++i) {
        // The fields are compared one by one because padding between them could differ under
        // memcmp. Records no longer live are compared too, so even the colour left in a deleted
        // brush has to agree.
        const BrushObject& x = a.records[i];
        const BrushObject& y = b.records[i];
        if (x.live != y.live || x.stock != y.stock || x.selections != y.selections || x.color != y.color) return false;
    }
    return true;
}

bool sameState(const BrushState& a, const BrushState& b) {
    return samePool(a.pool, b.pool) && a.counts.objects == b.counts.objects &&
           a.counts.misuses == b.counts.misuses && a.memoryBrush == b.memoryBrush &&
           a.windowBrush == b.windowBrush && a.memorySelections == b.memorySelections &&
           a.windowSelections == b.windowSelections;
}

struct OwnBrushCase {
    const char* name;
    Point16 points[4];
};

void PrintTo(const OwnBrushCase& c, std::ostream* os) { *os << c.name; }

class PolygonWithOwnBrush : public ::testing::TestWithParam<OwnBrushCase> {};

// The frame's one-go brush pair leaves the pixels, the pool, the counts and
// both contexts exactly as the five calls one by one do.
TEST_P(PolygonWithOwnBrush, LeavesWhatTheStepsOneByOneLeave) {
    const OwnBrushCase& c = GetParam();
    PixelSurface window = testing::blankSurface(8, 8);
    DcHandle windowDC = createSurfaceDC(window);
    DcHandle memoryDC = createCompatibleDC(windowDC);
    BitmapHandle bitmap = createCompatibleBitmap(memoryDC, 24, 16);
    BitmapHandle oldBitmap = selectObject(memoryDC, bitmap);
    PenHandle pen = createPen(PenStyle::Solid, 1, testing::outline);
    PenHandle oldPen = selectObject(memoryDC, pen);
    // Reads the whole 24 by 16 canvas, 384 pixels, so a stray pixel outside the polygon is caught
    // as well.
    auto canvas = [&] {
        std::vector<ColorRef> pixels;
        for (int16 y = 0; y < 16; ++y)
            for (int16 x = 0; x < 24; ++x) pixels.push_back(getPixel(memoryDC, x, y));
        return pixels;
    };
    const std::vector<ColorRef> blank = canvas();
    // Taken before the brush is made. Creating and deleting a brush changes the pool's
    // bookkeeping, so each run has to start from this copy for its end state to be comparable.
    const decltype(gdi::brushes) before = gdi::brushes;

    // The reference run, step by step. The brush enters both contexts but only the memory context
    // is drawn on, and both selections are undone before the delete.
    BrushHandle brush = createSolidBrush(testing::ink);
    const BrushHandle displacedMemory = selectObject(memoryDC, brush);
    const BrushHandle displacedWindow = selectObject(windowDC, brush);
    polygon(memoryDC, c.points, 4);
    selectObject(windowDC, displacedWindow);
    selectObject(memoryDC, displacedMemory);
    deleteObject(brush);
    const BrushState steps = brushState(memoryDC, windowDC);
    const std::vector<ColorRef> stepPixels = canvas();
    // Had the polygon drawn nothing, the pixel comparisons further down would pass without proving
    // anything.
    ASSERT_NE(stepPixels, blank);

    // Back to the start: the pool as it was, the canvas blank again.
    auto restart = [&] {
        // The pool is assigned in place, so its records keep their addresses. It is put back again
        // at the end because the clearing brush uses the pool itself. The counts need no
        // rewinding, since that brush is both created and deleted.
        gdi::brushes = before;
        // This relies on the paper colour being the one a new bitmap starts with; the check after
        // each restart would fail otherwise.
        BrushHandle clear = createSolidBrush(testing::paper);
        BrushHandle kept = selectObject(memoryDC, clear);
        patBlt(memoryDC, 0, 0, 24, 16, RasterOp::PatCopy);
        selectObject(memoryDC, kept);
        deleteObject(clear);
        gdi::brushes = before;
    };
    restart();
    ASSERT_EQ(canvas(), blank);

    BrushHandle targetOld = nullptr;
    BrushHandle otherOld = nullptr;
    // The last two arguments receive the brushes displaced in the first and the second context, in
    // that order, as the two selections of the reference run returned them.
    ASSERT_TRUE(gdi::fast::polygonWithOwnBrush(memoryDC, windowDC, testing::ink, c.points, 4, targetOld, otherOld));
    EXPECT_EQ(targetOld, displacedMemory);
    EXPECT_EQ(otherOld, displacedWindow);
    EXPECT_TRUE(sameState(brushState(memoryDC, windowDC), steps));
    EXPECT_EQ(canvas(), stepPixels);

    // The same again from a run that checked the contexts once.
    restart();
    ASSERT_EQ(canvas(), blank);
    const gdi::fast::OwnBrushPolygons run(memoryDC, windowDC);
    ASSERT_TRUE(run.usable());
    // Cleared so that the answers of the previous call cannot pass for this one's.
    targetOld = nullptr;
    otherOld = nullptr;
    ASSERT_TRUE(run.quadrilateral(testing::ink, c.points, targetOld, otherOld));
    EXPECT_EQ(targetOld, displacedMemory);
    EXPECT_EQ(otherOld, displacedWindow);
    EXPECT_TRUE(sameState(brushState(memoryDC, windowDC), steps));
    EXPECT_EQ(canvas(), stepPixels);

    // Only the memory context holds a pen and a bitmap of ours; both must leave it before they are
    // deleted.
    selectObject(memoryDC, oldPen);
    deleteObject(pen);
    selectObject(memoryDC, oldBitmap);
    deleteObject(bitmap);
    deleteDC(memoryDC);
    deleteDC(windowDC);
}

// The last shape reaches from column -9 to 12 and down to row 40, so on the 24 by 16 canvas only
// columns 0 to 12 and rows 3 to 15 can be touched.
INSTANTIATE_TEST_SUITE_P(
    Cases, PolygonWithOwnBrush,
    ::testing::Values(OwnBrushCase{"WithinATwoByTwoBlock", {{3, 3}, {3, 4}, {4, 4}, {4, 3}}},
                      OwnBrushCase{"Large", {{1, 1}, {2, 14}, {22, 12}, {20, 2}}},
                      OwnBrushCase{"PartlyOffTheSurface", {{-9, 3}, {-9, 40}, {12, 40}, {12, 3}}}),
    [](const ::testing::TestParamInfo<OwnBrushCase>& p) { return p.param.name; });

// Where one of the steps would not go through plainly it does nothing at
// all and leaves them to the caller.
TEST(PolygonWithOwnBrushRefusal, DoesNothingForADeadContextOneContextTwiceOrNoBrushLeft) {
    PixelSurface window = testing::blankSurface(8, 8);
    DcHandle windowDC = createSurfaceDC(window);
    DcHandle memoryDC = createCompatibleDC(windowDC);
    DcHandle dead = createCompatibleDC(nullptr);
    deleteDC(dead);
    const Point16 points[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    BrushHandle a = nullptr;
    BrushHandle b = nullptr;
    // The snapshot includes the misuse count, so the refusals below must also be silent, unlike
    // those of the ordinary calls on a deleted context.
    const BrushState start = brushState(memoryDC, windowDC);
    EXPECT_FALSE(gdi::fast::polygonWithOwnBrush(dead, windowDC, 0, points, 4, a, b));
    EXPECT_FALSE(gdi::fast::polygonWithOwnBrush(memoryDC, dead, 0, points, 4, a, b));
    EXPECT_FALSE(gdi::fast::polygonWithOwnBrush(memoryDC, memoryDC, 0, points, 4, a, b));
    // A run over such contexts draws nothing either.
    for (const auto& [target, other] : {std::pair{dead, windowDC}, std::pair{memoryDC, dead}, std::pair{memoryDC, memoryDC}}) {
        const gdi::fast::OwnBrushPolygons run(target, other);
        EXPECT_FALSE(run.usable());
        EXPECT_FALSE(run.quadrilateral(0, points, a, b));
    }
    EXPECT_TRUE(sameState(brushState(memoryDC, windowDC), start));
    // Built while brushes are still to be had, so the run has to notice the empty pool at the call
    // itself and not when it is constructed.
    const gdi::fast::OwnBrushPolygons run(memoryDC, windowDC);
    std::vector<BrushHandle> all;
    // Takes brushes until creation answers null, which drains the pool whatever its size.
    for (BrushHandle h = createSolidBrush(0); h != nullptr; h = createSolidBrush(0)) all.push_back(h);
    // A second snapshot is needed because the drained pool no longer equals the one at the start.
    const BrushState dry = brushState(memoryDC, windowDC);
    EXPECT_FALSE(gdi::fast::polygonWithOwnBrush(memoryDC, windowDC, 0, points, 4, a, b));
    EXPECT_FALSE(run.quadrilateral(0, points, a, b));
    EXPECT_TRUE(sameState(brushState(memoryDC, windowDC), dry));
    for (BrushHandle h : all) deleteObject(h);
    // Both were null from the beginning, so this shows that none of the refused calls wrote to its
    // output arguments.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(gdiCounts().liveObjects, start.counts.objects);
    deleteDC(memoryDC);
    deleteDC(windowDC);
}

}  // namespace
}  // namespace vx
