/*
 * Checks how CGfxCxnPath turns a start point and a dragged band into a straight wire on a grid.
 * FondTest plays the grid: the path asks it for cells and connection points and reports the state
 * of the cells it crosses, which the tests compare through a map. Both tests go through SetFond,
 * SetStart, GetSegment, SetLine and Apply in that order, because the start fixes the direction and
 * Apply is given no line of its own.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "graphics/GfxCxnPath.h"

namespace {

// A rung grid of 10 x 10 cells: connection points at mid-height of the left
// and right edges; wires found by where the point lies in its cell.
class FondTest final : public IGfxLdFond {
public:
    // The place inside the cell picks the code: (18, 7) has x = 8 and y = 7, so 4, a vertical
    // start; (12, 15) has y = 5, so 1, a horizontal one; (12, 12) gives 0, no wire.
    SGfxLdCase GetCelluleLien(const CPoint& p, uint32_t& code) override
    {
        const SGfxLdCase c = GetCelluleAt(p);
        const int x = p.x % 10;
        const int y = p.y % 10;
        code = x >= 8 ? (y < 5 ? 2u : 4u) : (y == 5 ? 1u : 0u);
        return c;
    }
    SGfxLdCase GetCelluleAt(const CPoint& p) override { return {std::clamp(p.x / 10, 0, 6), std::max(0, p.y / 10)}; }
    CPoint GetPointConnexion(const SGfxLdCase& c, bool droite) override
    {
        return {c.nColonne * 10 + (droite ? 9 : 0), c.nLigne * 10 + 5};
    }
    CRect GetRectCellule(const SGfxLdCase& c) override
    {
        return {c.nColonne * 10, c.nLigne * 10, c.nColonne * 10 + 10, c.nLigne * 10 + 10};
    }
    CPoint SnapPoint(const CPoint& p) override { return p; }
    std::vector<SGfxLdCase> GetCellulesLigne(const CPoint& a, const CPoint& b) override
    {
        std::vector<SGfxLdCase> cellules;
        const SGfxLdCase ca = GetCelluleAt(a);
        const SGfxLdCase cb = GetCelluleAt(b);
        for (int r = ca.nLigne; r <= cb.nLigne; ++r) {
            for (int c = ca.nColonne; c <= cb.nColonne; ++c) {
                cellules.push_back({c, r});
            }
        }
        return cellules;
    }
    // A removed state is kept as its complement, so a test that expects a set state fails if the
    // path clears it.
    bool SetEtatConnexion(const SGfxLdCase& c, uint32_t etat, bool pose) override
    {
        etats[{c.nColonne, c.nLigne}] = pose ? etat : ~etat;
        return true;
    }
    std::map<std::pair<int, int>, uint32_t> etats;
};

} // namespace

TEST(GfxCxnPath, VerticalWireMarksFirstMiddleAndLastCells)
{
    FondTest fond;
    CGfxCxnPath band;
    band.SetFond(&fond);
    EXPECT_EQ(band.SetStart({18, 7}), CPoint(19, 5));
    ASSERT_TRUE(band.IsValide());
    EXPECT_FALSE(band.IsHorizontal());
    CRect ligne;
    ASSERT_TRUE(band.GetSegment({18, 7, 18, 36}, ligne));
    EXPECT_EQ(ligne, CRect(19, 5, 19, 35));
    CRect out;
    band.SetLine(ligne, out);
    EXPECT_EQ(out, CRect(18, 4, 20, 36));
    CRect zone;
    band.Apply(1, zone);
    EXPECT_EQ(fond.etats, (std::map<std::pair<int, int>, uint32_t>{
                              {{1, 0}, GFX_CXN_HAUT}, {{1, 1}, GFX_CXN_TRAVERSE},
                              {{1, 2}, GFX_CXN_TRAVERSE}, {{1, 3}, GFX_CXN_BAS}}));
    // Two pixels on each side of x = 19, and the full height of rows 0 to 3.
    EXPECT_EQ(zone, CRect(17, 0, 21, 40));

    // A vertical band within one cell has no height.
    EXPECT_FALSE(band.GetSegment({18, 7, 18, 8}, ligne));
}

TEST(GfxCxnPath, HorizontalWireAndNoWireUnderTheStart)
{
    FondTest fond;
    CGfxCxnPath band;
    band.SetFond(&fond);
    EXPECT_EQ(band.SetStart({12, 15}), CPoint(10, 15));
    ASSERT_TRUE(band.IsHorizontal());
    CRect ligne;
    ASSERT_TRUE(band.GetSegment({12, 15, 44, 15}, ligne));
    // From the left point of column 1, at 10, to the right point of column 4, 4 x 10 + 9 = 49.
    EXPECT_EQ(ligne, CRect(10, 15, 49, 15));
    CRect out;
    band.SetLine(ligne, out);
    CRect zone;
    band.Apply(1, zone);
    EXPECT_EQ(fond.etats.size(), 4u);
    for (const auto& [cellule, etat] : fond.etats) {
        EXPECT_EQ(etat, GFX_CXN_HORIZONTAL);
    }
    EXPECT_EQ(zone, CRect(10, 8, 50, 20));

    band.SetStart({12, 12});
    EXPECT_FALSE(band.IsValide());
    EXPECT_FALSE(band.GetSegment({0, 0, 30, 30}, ligne));
}
