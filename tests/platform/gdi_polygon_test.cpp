#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "tests/platform/gdi_fixture.h"

namespace vx {
namespace {

using testing::Easel;
using Points = std::vector<Point16>;
using Picture = std::vector<std::string>;

// Pixel centre (x + 0.5, y + 0.5) inside by odd-even, a centre on an edge
// counting as right of it: count the crossings at or left of the centre.
bool centreInside(const Points& poly, int x, int y) {
    // Casts a ray to the left of the centre and counts the edges it meets. An odd count means
    // inside, so a doubly wound area counts as outside, as in the middle of the bow tie's top row.
    int crossings = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Point16 a = poly[i];
        // The modulo closes the polygon: the last point is joined to the first.
        Point16 b = poly[(i + 1) % poly.size()];
        // A horizontal edge never crosses the row of a centre, since centres lie at half
        // coordinates, and its dy of 0 would make the comparison below meaningless.
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        // The row range is half open, a.y <= y < b.y, so a vertex shared by two edges going the
        // same way is counted once and not twice. An edge from y = 2 to y = 6 takes part in rows 2
        // to 5.
        if (y < a.y || y >= b.y) continue;
        // Positive because of the swap above, so multiplying the inequality by 2dy keeps its
        // direction. 64 bits are needed: coordinate differences reach 65535 and their doubled
        // product passes the 32-bit range.
        const long long dy = b.y - a.y;
        // Edge (0,0)-(8,8) with pixel (3,3) gives 7 * 8 = 56 on the left and 48 + 8 = 56 on the
        // right. The equality counts as a crossing, which puts a centre on the edge to the right
        // of it.
        const long long dx = b.x - a.x;
        // X = a.x + (2y + 1 - 2a.y) dx / 2dy <= x + 1/2, times 2dy
        if (2 * dy * a.x + (2LL * y + 1 - 2LL * a.y) * dx <= 2 * dy * x + dy) ++crossings;
    }
    return crossings % 2 == 1;
}

// The pixel nearest to the exact line in the major axis' column; on a tie
// the one farther from the end with the smaller major coordinate.
bool onSegment(Point16 p, Point16 q, int x, int y) {
    long long dx = q.x - p.x;
    long long dy = q.y - p.y;
    // Both ends equal leave no major axis and a run of 0, so the single pixel is decided here.
    if (dx == 0 && dy == 0) return x == p.x && y == p.y;
    // An exact diagonal counts as x-major; either choice gives the same pixels there.
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    long long mp = xMajor ? p.x : p.y, mq = xMajor ? q.x : q.y;
    long long np = xMajor ? p.y : p.x, nq = xMajor ? q.y : q.x;
    // Ordering the ends by the major coordinate makes run positive and the answer the same for p-q
    // and q-p. The minor coordinates must be swapped along with them.
    if (mp > mq) {
        std::swap(mp, mq);
        std::swap(np, nq);
    }
    const long long m = xMajor ? x : y;
    const long long n = xMajor ? y : x;
    // Both end pixels belong to the line, unlike the half-open rows of the fill.
    if (m < mp || m > mq) return false;
    const long long run = mq - mp;
    const long long across = nq - np;
    // Scaled by 2 run to stay in integers, so d < run means less than half a pixel away. For
    // (1,7)-(4,0) the major axis is y, np = 4, run = 7 and across = -3. Row 2 with x = 3 gives 2 *
    // |-7 + 6| = 2, which is below 7, so the pixel is on the line.
    const long long d = std::llabs(2 * ((n - np) * run - (m - mp) * across));  // 2 run |n - N*|
    if (d < run) return true;
    // On a tie two pixels are equally near, and just the one further from np is taken. For
    // (0,1)-(6,4) at x = 1 the exact y is 1.5: y = 2 gives 6 > 3 and is drawn, y = 1 gives 0 > 3
    // and is not.
    return d == run && std::llabs(n - np) * run > std::llabs((m - mp) * across);
}

// The casts narrow without a range check, so callers must keep their sums within 16 bits.
Point16 pt(int x, int y) { return Point16{static_cast<int16>(x), static_cast<int16>(y)}; }

// In a picture each string is a row from the top and each character a column from the left: '#' is
// fill, 'o' is outline and '.' is untouched.
struct PictureCase {
    // Becomes the suffix of the test's name, so it must be unique in the list and hold just
    // letters, digits or underscores.
    const char* name;
    Points points;
    bool outlined;
    Picture expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PolygonPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PolygonPictures, CoverExactlyThesePixels) {
    const PictureCase& c = GetParam();
    Easel easel(8, 8, c.outlined);
    EXPECT_TRUE(easel.draw(c.points));
    EXPECT_EQ(easel.picture(), c.expected);
}

// The two squares show how the rules differ: the fill of (2,2)-(6,6) covers columns 2 to 5, while
// the outline also reaches column and row 6, because a line includes both its ends. The two
// diagonal triangles share an edge, and together they cover the whole surface with no pixel in
// both.
INSTANTIATE_TEST_SUITE_P(
    Rule, PolygonPictures,
    ::testing::Values(
        // Fill: centres strictly inside or on a left edge; outline: every vertex-to-vertex line.
        PictureCase{"SquareFill", {pt(2, 2), pt(6, 2), pt(6, 6), pt(2, 6)}, false,
                    {"........", "........", "..####..", "..####..", "..####..", "..####..", "........",
                     "........"}},
        PictureCase{"SquareOutlined", {pt(2, 2), pt(6, 2), pt(6, 6), pt(2, 6)}, true,
                    {"........", "........", "..ooooo.", "..o###o.", "..o###o.", "..o###o.", "..ooooo.",
                     "........"}},
        PictureCase{"Triangle", {pt(0, 0), pt(8, 0), pt(0, 8)}, false,
                    {"#######.", "######..", "#####...", "####....", "###.....", "##......", "#.......",
                     "........"}},
        // The diagonal runs through pixel centres: they go to the triangle on its right.
        PictureCase{"CentresOnTheRightOfAnEdge", {pt(0, 0), pt(8, 0), pt(8, 8)}, false,
                    {"########", ".#######", "..######", "...#####", "....####", ".....###", "......##",
                     ".......#"}},
        PictureCase{"CentresOnTheLeftOfAnEdge", {pt(0, 0), pt(8, 8), pt(0, 8)}, false,
                    {"........", "#.......", "##......", "###.....", "####....", "#####...", "######..",
                     "#######."}},
        PictureCase{"BowTie", {pt(0, 0), pt(8, 8), pt(8, 0), pt(0, 8)}, false,
                    {".......#", "#.....##", "##...###", "###.####", "###.####", "##...###", "#.....##",
                     ".......#"}},
        PictureCase{"BowTieOutlined", {pt(0, 0), pt(7, 7), pt(7, 0), pt(0, 7)}, true,
                    {"o.....#o", "oo...#oo", "o#o.#o#o", "o##oo##o", "o#.oo##o", "o.o..o#o", "oo....oo",
                     "o......o"}},
        PictureCase{"HalfOffTheTopLeft", {pt(-4, -4), pt(4, -4), pt(4, 4), pt(-4, 4)}, true,
                    {"####o...", "####o...", "####o...", "####o...", "ooooo...", "........", "........",
                     "........"}},
        PictureCase{"AllPointsEqual", {pt(3, 4), pt(3, 4), pt(3, 4), pt(3, 4)}, true,
                    {"........", "........", "........", "........", "...o....", "........", "........",
                     "........"}},
        PictureCase{"AllPointsEqualUnoutlined", {pt(3, 4), pt(3, 4), pt(3, 4), pt(3, 4)}, false,
                    {"........", "........", "........", "........", "........", "........", "........",
                     "........"}},
        PictureCase{"CollinearIsALine", {pt(0, 1), pt(6, 4), pt(2, 2)}, true,
                    {"........", "o.......", ".oo.....", "...oo...", ".....oo.", "........", "........",
                     "........"}},
        PictureCase{"TwoPointsAreALine", {pt(1, 7), pt(4, 0)}, true,
                    {"....o...", "....o...", "...o....", "...o....", "..o.....", "..o.....", ".o......",
                     ".o......"}},
        PictureCase{"CoversAllFromFarAway",
                    {pt(-30000, -30000), pt(30000, -30000), pt(30000, 30000), pt(-30000, 30000)}, true,
                    {"########", "########", "########", "########", "########", "########", "########",
                     "########"}},
        PictureCase{"EntirelyFarOff", {pt(30000, 30000), pt(30010, 30000), pt(30010, 30010)}, true,
                    {"........", "........", "........", "........", "........", "........", "........",
                     "........"}},
        PictureCase{"FarDiagonalThroughTheSurface", {pt(-30000, -30000), pt(30000, 30000)}, true,
                    {"o.......", ".o......", "..o.....", "...o....", "....o...", ".....o..", "......o.",
                     ".......o"}}),
    [](const ::testing::TestParamInfo<PictureCase>& param) { return std::string(param.param.name); });

// Random polygons, near and far, against the centre rule and the outline's
// nearest-pixel rule, pixel by pixel.
TEST(PolygonFill, FollowsTheFillAndOutlineRulesForRandomPolygons) {
    std::mt19937 random(20240611);
    // Reaches a few pixels past each side of the 16-pixel surface, so many polygons are partly
    // clipped.
    std::uniform_int_distribution<int> near(-6, 22);
    std::uniform_int_distribution<int> far(-32768, 32767);
    std::uniform_int_distribution<int> size(3, gdiMaxPolygonPoints);
    std::uniform_int_distribution<int> pick(0, 3);
    for (int trial = 0; trial < 1500; ++trial) {
        Points poly(static_cast<size_t>(size(random)));
        const Point16 corner = pt(near(random), near(random));
        for (Point16& p : poly) {
            // Trials rotate through three kinds: all points near, all points in a tiny block, and
            // a mixture in which each point has a one in four chance of lying anywhere in the
            // 16-bit range. In the tiny block pick gives 0 to 3, so % 2 and / 2 both yield 0 or 1.
            // With at least three points on four positions, repeated points and polygons without
            // area are common.
            if (trial % 3 == 1) {
                // Within a 2 x 2 block of points, the smallest polygons there are.
                p = pt(corner.x + pick(random) % 2, corner.y + pick(random) / 2);
                continue;
            }
            bool farOff = trial % 3 == 2 && pick(random) == 0;
            p = farOff ? pt(far(random), far(random)) : pt(near(random), near(random));
        }
        // The unoutlined copy lets the fill be checked on pixels that the outline hides in the
        // other one.
        Easel easel(16, 16, false);
        Easel outlined(16, 16, true);
        ASSERT_TRUE(easel.draw(poly));
        ASSERT_TRUE(outlined.draw(poly));
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool inside = centreInside(poly, x, y);
                ASSERT_EQ(easel.surface.at(x, y) == testing::ink, inside)
                    << "trial " << trial << " pixel " << x << "," << y;
                // The outline, every edge's line, goes over the fill.
                bool onOutline = false;
                for (size_t i = 0; i < poly.size(); ++i) {
                    onOutline = onOutline || onSegment(poly[i], poly[(i + 1) % poly.size()], x, y);
                }
                // The order of the choice matters: an outline pixel keeps the outline colour
                // whether its centre is inside or not.
                const ColorRef expected = onOutline ? testing::outline : inside ? testing::ink : testing::paper;
                ASSERT_EQ(outlined.surface.at(x, y), expected) << "trial " << trial << " pixel " << x << "," << y;
            }
        }
    }
}

// The long thin quadrilaterals of a wide ribbon, and their twisted (bow-tie)
// forms where it turns edge on: many rows to each edge, the chains' edges
// ending on any row, the same row among them, ends reaching past every side
// of the surface, near and far; against the centre rule pixel by pixel,
// drawn whole and in bands of rows cut at random.
TEST(PolygonFill, LongSliversFollowTheFillRuleInEveryBand) {
    constexpr int width = 48;
    constexpr int height = 160;
    std::mt19937 random(20270102);
    std::uniform_int_distribution<int> x(-20, width + 20);
    std::uniform_int_distribution<int> y(-30, height + 30);
    std::uniform_int_distribution<int> far(-32768, 32767);
    std::uniform_int_distribution<int> across(-6, 6);
    std::uniform_int_distribution<int> row(0, height);
    for (int trial = 0; trial < 600; ++trial) {
        // One sample's point and edge, then the next sample's, a few pixels
        // on; every third rung from far off through a pixel of the surface,
        // its edges some ten thousand rows long.
        Point16 point = pt(x(random), y(random));
        Point16 edge = pt(x(random), y(random));
        if (trial % 3 == 2) {
            const Point16 through = pt(std::clamp(int{edge.x}, 0, width - 1), std::clamp(int{edge.y}, 0, height - 1));
            point = pt(far(random), far(random));
            edge = pt(std::clamp(2 * through.x - point.x, -32768, 32767), std::clamp(2 * through.y - point.y, -32768, 32767));
        }
        const int ox = across(random);
        const int oy = trial % 4 == 0 ? 0 : across(random);
        Points poly{point, edge, pt(edge.x + ox, edge.y + oy), pt(point.x + ox, point.y + oy)};
        if (trial % 3 == 0) std::swap(poly[2], poly[3]);
        Easel whole(width, height, false);
        ASSERT_TRUE(whole.draw(poly));
        for (int py = 0; py < height; ++py) {
            for (int px = 0; px < width; ++px) {
                ASSERT_EQ(whole.surface.at(px, py) == testing::ink, centreInside(poly, px, py))
                    << "trial " << trial << " pixel " << px << "," << py;
            }
        }
        std::vector<int> cuts{0, height, row(random), row(random)};
        std::sort(cuts.begin(), cuts.end());
        Easel bands(width, height, false);
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            SurfaceView band = gdi::targetOf(*bands.dc);
            band.top = cuts[k];
            band.height = cuts[k + 1];
            gdi::fast::drawOn(band, *bands.dc, poly.data(), static_cast<int>(poly.size()));
        }
        ASSERT_EQ(bands.picture(), whole.picture()) << "trial " << trial;
    }
}

// A quadrilateral that goes along a segment and back (a rung whose two
// samples land on the same pixels, or one of no width) fills no pixel and
// is outlined as that segment, in both orders of its corners, near and far.
TEST(PolygonFill, SegmentThereAndBackFillsNothing) {
    std::mt19937 random(31);
    std::uniform_int_distribution<int> near(-6, 22);
    std::uniform_int_distribution<int> far(-32768, 32767);
    for (int trial = 0; trial < 600; ++trial) {
        const bool farOff = trial % 4 == 3;
        const Point16 p = farOff ? pt(far(random), far(random)) : pt(near(random), near(random));
        const Point16 q = pt(near(random), near(random));
        for (const Points& poly : {Points{p, q, q, p}, Points{p, p, q, q}}) {
            Easel filled(16, 16, false);
            Easel outlined(16, 16, true);
            ASSERT_TRUE(filled.draw(poly));
            ASSERT_TRUE(outlined.draw(poly));
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    ASSERT_EQ(filled.surface.at(x, y), testing::paper) << "trial " << trial << " pixel " << x << "," << y;
                    ASSERT_EQ(outlined.surface.at(x, y) == testing::outline, onSegment(p, q, x, y))
                        << "trial " << trial << " pixel " << x << "," << y;
                }
            }
        }
    }
}

// Two-point polygons are bare lines: nearest pixels, both ends, either direction.
TEST(PolygonOutline, FollowsTheNearestPixelRuleForRandomSegments) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> near(-8, 24);
    std::uniform_int_distribution<int> far(-32768, 32767);
    std::uniform_int_distribution<int> inside(0, 15);
    for (int trial = 0; trial < 3000; ++trial) {
        Point16 p;
        Point16 q;
        // Half of the trials, the odd ones, are long lines; the even ones alternate between
        // ordinary near segments and very short ones.
        if (trial % 4 == 0) {
            p = pt(near(random), near(random));
            q = pt(near(random), near(random));
        } else if (trial % 4 == 2) {
            // Short lines, one step or none.
            p = pt(near(random), near(random));
            // Each offset is -1, 0 or 1. When both are 0 the line is a single pixel.
            q = pt(p.x + inside(random) % 3 - 1, p.y + inside(random) % 3 - 1);
        } else {
            // A long line through a point of the surface, from far beyond both sides.
            const int cx = inside(random), cy = inside(random);
            // Halving keeps the ends within 16 bits: the largest is 15 + 16384 = 16399.
            const int ax = far(random) / 2, ay = far(random) / 2;
            p = pt(cx + ax, cy + ay);
            // Mirrors p about (cx, cy), so that pixel lies exactly on the line and the trial draws
            // something on the surface.
            q = pt(cx - ax, cy - ay);
        }
        Easel forward(16, 16);
        Easel backward(16, 16);
        ASSERT_TRUE(forward.draw({p, q}));
        ASSERT_TRUE(backward.draw({q, p}));
        // Compared before the pixel rule, so a tie broken by drawing direction shows up as a
        // difference between the two pictures.
        ASSERT_EQ(forward.picture(), backward.picture()) << "trial " << trial;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                ASSERT_EQ(forward.surface.at(x, y) == testing::outline, onSegment(p, q, x, y))
                    << "trial " << trial << " (" << p.x << "," << p.y << ")-(" << q.x << "," << q.y
                    << ") pixel " << x << "," << y;
            }
        }
    }
}

// Whether the line through rung b lies right of the line through rung a at row y.
bool rightOf(Point16 aTop, Point16 aBottom, Point16 bTop, Point16 bBottom, long long y) {
    // x(y) = top.x + (y - top.y)(bottom.x - top.x) / (bottom.y - top.y), compared over a common denominator.
    const long long da = aBottom.y - aTop.y, db = bBottom.y - bTop.y;
    // xa is the line's x at row y times da, and xb likewise times db. Cross-multiplying keeps the
    // order only while da and db are positive, which holds for rungs whose top lies above their
    // bottom.
    const long long xa = aTop.x * da + (y - aTop.y) * (aBottom.x - aTop.x);
    const long long xb = bTop.x * db + (y - bTop.y) * (bBottom.x - bTop.x);
    return xa * db < xb * da;
}

// A ribbon strip cut into quadrilaterals by rungs that never cross: the
// pieces cover exactly what the whole strip covers, each pixel once, and
// drawn with outlines they leave no gap.
TEST(PolygonSharing, StripPiecesTileTheStripWithoutGapOrOverlap) {
    std::mt19937 random(99);
    std::uniform_int_distribution<int> step(0, 5);
    // The tops end at 7 and the bottoms start at 10, so each rung runs downwards by at least 3
    // rows, as rightOf needs.
    std::uniform_int_distribution<int> topY(-2, 7);
    std::uniform_int_distribution<int> bottomY(10, 21);
    for (int trial = 0; trial < 300; ++trial) {
        const int pieces = 7;
        Points top{pt(-2, topY(random))};
        Points bottom{pt(-1, bottomY(random))};
        // Seven pieces need eight rungs. A rejected candidate is simply drawn again from the same
        // last rung.
        while (static_cast<int>(top.size()) <= pieces) {
            Point16 t = pt(top.back().x + step(random), topY(random));
            Point16 b = pt(bottom.back().x + step(random), bottomY(random));
            // Rows -2 and 21 are the extremes a rung's end can have. Two straight lines in the
            // same strict order at both rows keep that order in between, so the rungs neither
            // cross nor touch.
            if (rightOf(top.back(), bottom.back(), t, b, -2) && rightOf(top.back(), bottom.back(), t, b, 21)) {
                top.push_back(t);
                bottom.push_back(b);
            }
        }
        Points whole = top;
        // The bottoms are appended from right to left so that the boundary runs round the strip
        // without crossing itself. Eight rungs give 16 points, a number that must stay within
        // gdiMaxPolygonPoints if pieces is raised.
        whole.insert(whole.end(), bottom.rbegin(), bottom.rend());
        Easel wholeEasel(20, 20, false);
        ASSERT_TRUE(wholeEasel.draw(whole));

        std::vector<int> coverage(400, 0);
        Easel outlined(20, 20, true);
        for (int j = 0; j < pieces; ++j) {
            // Rung j + 1 is the right side here and the left side of the next piece. A centre
            // exactly on it must go to one of the two, or the count below becomes 0 or 2.
            Points quad{top[j], bottom[j], bottom[j + 1], top[j + 1]};
            Easel piece(20, 20, false);
            ASSERT_TRUE(piece.draw(quad));
            ASSERT_TRUE(outlined.draw(quad));
            for (size_t i = 0; i < 400; ++i) coverage[i] += piece.surface.pixels[i] == testing::ink ? 1 : 0;
        }
        for (size_t i = 0; i < 400; ++i) {
            const bool inWhole = wholeEasel.surface.pixels[i] == testing::ink;
            ASSERT_EQ(coverage[i], inWhole ? 1 : 0) << "trial " << trial << " pixel " << i;
            if (inWhole) {
                // Either drawn colour will do, since a later piece's fill may cover part of an
                // earlier piece's outline.
                ASSERT_NE(outlined.surface.pixels[i], testing::paper) << "gap at " << i;
            }
        }
    }
}

// Drawing on a small surface gives the same pixels as drawing on a large
// one and cutting the small one's window out of it.
TEST(PolygonClip, ClippedPicturesAreWindowsOfUnclippedOnes) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> coord(-150, 166);
    std::uniform_int_distribution<int> size(2, 6);
    // Large enough that the big surface clips nothing: coordinates from -150 to 166 become 10 to
    // 326, inside its 336 pixels a side. The small surface shows the 16 by 16 window that starts
    // at (160, 160).
    const int offset = 160;
    for (int trial = 0; trial < 300; ++trial) {
        Points poly(static_cast<size_t>(size(random)));
        for (Point16& p : poly) p = pt(coord(random), coord(random));
        Points shifted = poly;
        for (Point16& p : shifted) p = pt(p.x + offset, p.y + offset);
        Easel small(16, 16);
        Easel large(offset * 2 + 16, offset * 2 + 16);
        ASSERT_TRUE(small.draw(poly));
        ASSERT_TRUE(large.draw(shifted));
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                ASSERT_EQ(small.surface.at(x, y), large.surface.at(x + offset, y + offset))
                    << "trial " << trial << " pixel " << x << "," << y;
            }
        }
    }
}

// Storage beyond the surface's last row stays untouched whatever the points.
TEST(PolygonClip, NeverWritesOutsideTheSurface) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> far(-32768, 32767);
    std::uniform_int_distribution<int> near(-40, 56);
    const ColorRef guard = rgb(1, 2, 3);
    Easel easel(16, 16);
    // Appends 64 guard pixels after the 256 that the surface uses, so a write just past the last
    // row lands in checked storage.
    easel.surface.pixels.resize(16 * 16 + 64, guard);
    for (int trial = 0; trial < 2000; ++trial) {
        Points poly(4);
        for (Point16& p : poly) p = trial % 2 == 0 ? pt(far(random), far(random)) : pt(near(random), near(random));
        ASSERT_TRUE(easel.draw(poly));
    }
    // The guard is not refilled between draws, so one look at the end covers all the trials.
    for (size_t i = 16 * 16; i < easel.surface.pixels.size(); ++i) ASSERT_EQ(easel.surface.pixels[i], guard);
}

TEST(Polygon, TakesTwoToSixteenPoints) {
    Points many;
    // One point more than the limit, so the call with too many points still has a real array
    // behind its count.
    for (int i = 0; i < gdiMaxPolygonPoints + 1; ++i) many.push_back(pt(i % 8, (i * 3) % 8));
    Easel easel(8, 8);
    const Picture blank(8, "........");
    EXPECT_FALSE(polygon(easel.dc, many.data(), 0));
    EXPECT_FALSE(polygon(easel.dc, many.data(), 1));
    EXPECT_FALSE(polygon(easel.dc, many.data(), gdiMaxPolygonPoints + 1));
    EXPECT_FALSE(polygon(easel.dc, nullptr, 4));
    // The refused calls must also have drawn nothing, not just returned false.
    EXPECT_EQ(easel.picture(), blank);
    EXPECT_TRUE(polygon(easel.dc, many.data(), gdiMaxPolygonPoints));
    EXPECT_NE(easel.picture(), blank);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// A band of rows of a surface, drawn clipped to its rows, holds exactly the
// whole draw's pixels there and leaves every other row as it was: random polygons, near and far and
// within 2 x 2 blocks, each cut at random rows, bands of one row and empty
// ones among them.
TEST(PolygonBands, BandsOfRowsDrawnApartMakeTheWholeDraw) {
    std::mt19937 random(20270102);
    std::uniform_int_distribution<int> near(-6, 22);
    std::uniform_int_distribution<int> far(-32768, 32767);
    std::uniform_int_distribution<int> size(2, gdiMaxPolygonPoints);
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_int_distribution<int> row(0, 16);
    for (int trial = 0; trial < 3000; ++trial) {
        Points poly(static_cast<size_t>(trial % 2 == 0 ? 4 : size(random)));
        const Point16 corner = pt(near(random), near(random));
        for (Point16& p : poly) {
            if (trial % 5 == 1) {
                p = pt(corner.x + pick(random) % 2, corner.y + pick(random) / 2);
                continue;
            }
            const bool farOff = trial % 5 == 2 && pick(random) == 0;
            p = farOff ? pt(far(random), far(random)) : pt(near(random), near(random));
        }
        std::vector<int> cuts{0, 16, row(random), row(random), row(random)};
        std::sort(cuts.begin(), cuts.end());
        for (const bool outlined : {false, true}) {
            Easel whole(16, 16, outlined);
            ASSERT_TRUE(whole.draw(poly));
            const Picture expected = whole.picture();
            for (size_t k = 0; k + 1 < cuts.size(); ++k) {
                // Each band on a blank surface of its own: its rows as the
                // whole draw has them, every other row untouched.
                Easel bands(16, 16, outlined);
                SurfaceView band = gdi::targetOf(*bands.dc);
                band.top = cuts[k];
                band.height = cuts[k + 1];
                gdi::fast::drawOn(band, *bands.dc, poly.data(), static_cast<int>(poly.size()));
                const Picture drawn = bands.picture();
                for (int y = 0; y < 16; ++y) {
                    const bool inBand = y >= cuts[k] && y < cuts[k + 1];
                    ASSERT_EQ(drawn[static_cast<size_t>(y)], inBand ? expected[static_cast<size_t>(y)] : "................")
                        << "trial " << trial << " band " << cuts[k] << ".." << cuts[k + 1] << " row " << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vx
