#pragma once
// Points, sizes and rectangles with the integer semantics the drawings rely
// on: a rectangle excludes its right and bottom edges, and scaling rounds
// half away from zero (MulDiv).
#include <algorithm>
#include <cstdint>
#include <limits>

// A coordinate computed in 64 bits, brought back to the int range: sums and
// differences of coordinates near the ends of the range stop at the end
// instead of wrapping.
constexpr int SaturerCoord(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
constexpr int AjouterCoord(int a, std::int64_t b) { return SaturerCoord(std::int64_t(a) + b); }
constexpr int SoustraireCoord(int a, std::int64_t b) { return SaturerCoord(std::int64_t(a) - b); }

// a * b / c computed in 64 bits and rounded half away from zero; -1 when c
// is 0 or the result does not fit in 32 bits.
int MulDiv(int a, int b, int c);

struct CSize {
    int cx = 0;
    int cy = 0;
    constexpr CSize() = default;
    constexpr CSize(int x, int y) : cx(x), cy(y) {}
    friend constexpr bool operator==(const CSize&, const CSize&) = default;
};

struct CPoint {
    int x = 0;
    int y = 0;
    constexpr CPoint() = default;
    constexpr CPoint(int px, int py) : x(px), y(py) {}
    constexpr void Offset(int dx, int dy) { x = AjouterCoord(x, dx); y = AjouterCoord(y, dy); }
    constexpr CPoint operator+(const CSize& s) const { return {AjouterCoord(x, s.cx), AjouterCoord(y, s.cy)}; }
    constexpr CPoint operator-(const CSize& s) const { return {SoustraireCoord(x, s.cx), SoustraireCoord(y, s.cy)}; }
    constexpr CPoint operator+(const CPoint& p) const { return {AjouterCoord(x, p.x), AjouterCoord(y, p.y)}; }
    constexpr CSize operator-(const CPoint& p) const { return {SoustraireCoord(x, p.x), SoustraireCoord(y, p.y)}; }
    friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr CRect(const CPoint& p, const CSize& s) : left(p.x), top(p.y), right(AjouterCoord(p.x, s.cx)), bottom(AjouterCoord(p.y, s.cy)) {}
    constexpr CRect(const CPoint& tl, const CPoint& br) : left(tl.x), top(tl.y), right(br.x), bottom(br.y) {}

    constexpr int Width() const { return SoustraireCoord(right, left); }
    constexpr int Height() const { return SoustraireCoord(bottom, top); }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    constexpr CPoint CenterPoint() const { return {int((std::int64_t(left) + right) / 2), int((std::int64_t(top) + bottom) / 2)}; }

    // Empty: no area (width or height not positive).
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // The right and bottom edges lie outside the rectangle.
    constexpr bool PtInRect(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    constexpr void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    constexpr void NormalizeRect()
    {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    constexpr void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    constexpr void InflateRect(int l, int t, int r, int b)
    {
        left = SoustraireCoord(left, l);
        top = SoustraireCoord(top, t);
        right = AjouterCoord(right, r);
        bottom = AjouterCoord(bottom, b);
    }
    constexpr void DeflateRect(int dx, int dy) { DeflateRect(dx, dy, dx, dy); }
    constexpr void DeflateRect(int l, int t, int r, int b)
    {
        left = AjouterCoord(left, l);
        top = AjouterCoord(top, t);
        right = SoustraireCoord(right, r);
        bottom = SoustraireCoord(bottom, b);
    }
    constexpr void OffsetRect(int dx, int dy)
    {
        left = AjouterCoord(left, dx);
        right = AjouterCoord(right, dx);
        top = AjouterCoord(top, dy);
        bottom = AjouterCoord(bottom, dy);
    }
    constexpr void OffsetRect(const CPoint& p) { OffsetRect(p.x, p.y); }

    // The common part; false and an all-zero rectangle when there is none.
    constexpr bool IntersectRect(const CRect& a, const CRect& b)
    {
        CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        *this = r;
        return true;
    }
    // The smallest rectangle holding both; empty rectangles are ignored.
    // False and an all-zero rectangle when both are empty.
    constexpr bool UnionRect(const CRect& a, const CRect& b)
    {
        if (a.IsRectEmpty() && b.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        if (a.IsRectEmpty()) { *this = b; return true; }
        if (b.IsRectEmpty()) { *this = a; return true; }
        *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
        return true;
    }
    constexpr CRect operator&(const CRect& o) const { CRect r; r.IntersectRect(*this, o); return r; }
    constexpr CRect operator|(const CRect& o) const { CRect r; r.UnionRect(*this, o); return r; }
    friend constexpr bool operator==(const CRect&, const CRect&) = default;
};
