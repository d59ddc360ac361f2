// Rectangles, points and MulDiv.
#include "gdi/Color.h"
#include "gdi/Geometry.h"

#include <gtest/gtest.h>

#include <limits>

TEST(GeometryTest, mulDivRoundsHalfAwayFromZero)
{
    struct Case { int a, b, c, expected; };
    // Halves move away from zero: 3*3/2 is 4.5 and gives 5, -4.5 gives -5. A zero divisor or a
    // quotient beyond int gives -1, while the last row needs a product wider than 32 bits although
    // its quotient fits.
    const Case cases[] = {
        {3, 3, 2, 5}, {1, 3, 2, 2}, {-3, 3, 2, -5}, {-1, 3, 2, -2}, {1, 3, -2, -2},
        {4, 1, 3, 1}, {5, 1, 3, 2}, {10, 0, 7, 0}, {7, 1, 0, -1},
        {0x7FFFFFFF, 2, 1, -1}, {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(GeometryTest, rightAndBottomEdgesAreOutside)
{
    CRect r(10, 20, 30, 40);
    EXPECT_TRUE(r.PtInRect({10, 20}));
    EXPECT_TRUE(r.PtInRect({29, 39}));
    EXPECT_FALSE(r.PtInRect({30, 25}));
    EXPECT_FALSE(r.PtInRect({15, 40}));
    EXPECT_FALSE(r.PtInRect({9, 25}));
    // Zero width leaves no column inside, so even the rectangle's own corner is outside.
    EXPECT_FALSE(CRect(5, 5, 5, 9).PtInRect({5, 5}));
}

TEST(GeometryTest, normalizeInflateOffset)
{
    // Left exceeds right and top exceeds bottom, which counts as empty until NormalizeRect swaps
    // each pair.
    CRect r(30, 40, 10, 20);
    EXPECT_TRUE(r.IsRectEmpty());
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(10, 20, 30, 40));
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(8, 17, 32, 43));
    // The four amounts move left, top, right and bottom inwards: 8+1, 17+2, 32-3, 43-4.
    r.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(9, 19, 29, 39));
    r.OffsetRect(-9, 1);
    EXPECT_EQ(r, CRect(0, 20, 20, 40));
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.CenterPoint(), CPoint(10, 30));
}

TEST(GeometryTest, unionIgnoresEmptyAndIntersectClearsWhenDisjoint)
{
    // The empty rectangle has zero width but non-zero coordinates, so a union that only skipped
    // all-zero rectangles would stretch to 50.
    CRect a(0, 0, 10, 10), b(5, 5, 20, 20), empty(50, 50, 50, 60), u, i;
    EXPECT_TRUE(u.UnionRect(a, b));
    EXPECT_EQ(u, CRect(0, 0, 20, 20));
    EXPECT_TRUE(u.UnionRect(a, empty));
    EXPECT_EQ(u, a);
    // u still holds a here, so this also checks that a failed union clears the old result.
    EXPECT_FALSE(u.UnionRect(empty, CRect()));
    EXPECT_TRUE(u.IsRectNull());
    EXPECT_TRUE(i.IntersectRect(a, b));
    EXPECT_EQ(i, CRect(5, 5, 10, 10));
    // Touching edges share nothing, since the right edge is excluded.
    EXPECT_FALSE(i.IntersectRect(a, CRect(10, 0, 20, 10)));
    EXPECT_TRUE(i.IsRectNull());
}

TEST(GeometryTest, colourComponents)
{
    COLORREF c = RGB(0x12, 0x34, 0x56);
    EXPECT_EQ(c, 0x563412u);
    EXPECT_EQ(GetRValue(c), 0x12u);
    EXPECT_EQ(GetGValue(c), 0x34u);
    EXPECT_EQ(GetBValue(c), 0x56u);
}

// Coordinates near the ends of the int range: sizes, centres, offsets and
// inflations stop at the end of the range instead of wrapping around.
TEST(GeometryTest, arithmeticNearTheIntLimitsSaturates)
{
    constexpr int lo = std::numeric_limits<int>::min();
    constexpr int hi = std::numeric_limits<int>::max();
    struct Case { CRect r; int width, height; CPoint centre; };
    // In the first row the width is 2147483649, two above hi, and the left and right edges sum to
    // -2147483449, whose half is truncated towards zero to -1073741724. Likewise lo + hi is -1 and
    // centres on 0.
    const Case cases[] = {
        {CRect(-2147483549, 0, 100, 10), hi, 10, CPoint(-1073741724, 5)},
        {CRect(lo, lo, hi, hi), hi, hi, CPoint(0, 0)},
        {CRect(hi, hi, lo, lo), lo, lo, CPoint(0, 0)},
        {CRect(hi - 1, lo, hi, lo + 1), 1, 1, CPoint(hi - 1, lo + 1)},
        {CRect(hi, hi, hi, hi), 0, 0, CPoint(hi, hi)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r.Width(), c.width) << c.r.left << "," << c.r.right;
        EXPECT_EQ(c.r.Height(), c.height) << c.r.top << "," << c.r.bottom;
        EXPECT_EQ(c.r.Size(), CSize(c.width, c.height));
        EXPECT_EQ(c.r.CenterPoint(), c.centre);
    }

    CRect r(hi - 10, lo + 10, hi - 5, lo + 20);
    // Each edge saturates by itself, so the 5 by 10 size is lost and the rectangle collapses onto
    // one corner.
    r.OffsetRect(100, -100);
    EXPECT_EQ(r, CRect(hi, lo, hi, lo));
    r = CRect(lo + 1, lo + 1, hi - 1, hi - 1);
    r.InflateRect(5, 5);
    EXPECT_EQ(r, CRect(lo, lo, hi, hi));
    // Subtracting lo pushes right and bottom up to hi; negating lo first would overflow, as -lo
    // has no int value.
    r.DeflateRect(lo, lo, lo, lo);
    EXPECT_EQ(r, CRect(lo, lo, hi, hi));
    r = CRect(0, 0, 10, 10);
    r.DeflateRect(lo, 0, 0, lo);
    EXPECT_EQ(r, CRect(lo, 0, 10, hi));

    CPoint p(hi - 1, lo + 1);
    p.Offset(10, -10);
    EXPECT_EQ(p, CPoint(hi, lo));
    EXPECT_EQ(CPoint(lo, hi) - CPoint(1, -1), CSize(lo, hi));
    EXPECT_EQ(CPoint(hi, lo) + CPoint(1, -1), CPoint(hi, lo));
    EXPECT_EQ(CPoint(hi, lo) + CSize(1, -1), CPoint(hi, lo));
    EXPECT_EQ(CPoint(lo, hi) - CSize(1, -1), CPoint(lo, hi));
    // The far corner is the point plus the size, each sum clamped: hi - 5 + 10 stops at hi and lo
    // - 10 at lo.
    EXPECT_EQ(CRect(CPoint(hi - 5, lo), CSize(10, -10)), CRect(hi - 5, lo, hi, lo));
}
