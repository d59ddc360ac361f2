// The occupancy mask on its own: marking and clearing codes per cell, the
// OR under a rectangle and the obstacle walk along a row or a column.
#include "editviews/IhmMasque.h"

#include <gtest/gtest.h>

namespace {

class IhmMasqueTest : public ::testing::Test {
protected:
    IhmMasqueTest()
    {
        masque.SetZone(std::make_unique<CIhmZone>());
        masque.SetPas(12);
    }
    CIhmMasque masque;
};

TEST_F(IhmMasqueTest, withoutStepObjectNothingIsMarked)
{
    CIhmMasque vide;
    vide.MarkRect(CRect(0, 0, 100, 100), 0x10000);
    EXPECT_EQ(vide.GetMasqueRect(CRect(0, 0, 100, 100)), 0u);
    CPoint atteint;
    EXPECT_EQ(vide.FindObstacle(CPoint(0, 0), CPoint(0, 100), atteint), 0u);
}

TEST_F(IhmMasqueTest, zeroCodeOrEmptyRectangleChangesNothing)
{
    masque.MarkRect(CRect(0, 0, 48, 48), 0);
    masque.MarkRect(CRect(10, 10, 10, 40), 0x10000);
    EXPECT_EQ(masque.GetNbCellules(), 0u);
}

TEST_F(IhmMasqueTest, clearingKeepsTheOtherCodesAndDropsEmptyCells)
{
    masque.MarkRect(CRect(24, 24, 30, 30), 0x10000);
    masque.MarkRect(CRect(24, 24, 30, 30), 0x40000);
    EXPECT_EQ(masque.GetMasqueRect(CRect(24, 24, 25, 25)), 0x50000u);
    masque.ClearRect(CRect(24, 24, 30, 30), 0x10000);
    EXPECT_EQ(masque.GetMasqueRect(CRect(24, 24, 25, 25)), 0x40000u);
    EXPECT_EQ(masque.GetNbCellules(), 1u);
    masque.ClearRect(CRect(24, 24, 30, 30), 0x40000);
    EXPECT_EQ(masque.GetMasqueRect(CRect(24, 24, 25, 25)), 0u);
    EXPECT_EQ(masque.GetNbCellules(), 0u);
}

TEST_F(IhmMasqueTest, resetEntersEveryCellOfTheAreaAtZero)
{
    masque.MarkRect(CRect(0, 0, 12, 12), 0x100);
    const CRect area(0, 0, 120, 60);
    masque.Reset(&area);
    EXPECT_EQ(masque.GetNbCellules(), 11u * 6u);
    EXPECT_EQ(masque.GetMasqueRect(area), 0u);
}

TEST_F(IhmMasqueTest, obstacleWalk)
{
    // A block covering cells (5..6, 3..4).
    masque.MarkRect(CRect(60, 36, 80, 56), 0x40000000);
    struct Cas {
        CPoint a;
        CPoint b;
        uint32_t code;
        CPoint atteint;
    };
    // clang-format off
    const Cas cas[] = {
        {{0, 36}, {200, 36}, 0x40000000, {60, 36}},  // along a row into the block
        {{200, 48}, {0, 48}, 0x40000000, {72, 48}},  // backwards along a row
        {{60, 0}, {60, 200}, 0x40000000, {60, 36}},  // down a column
        {{0, 0}, {200, 0}, 0, {192, 0}},              // free row: b's cell
        {{60, 0}, {60, 12}, 0, {60, 12}},             // adjacent cells are not walked
        {{60, 24}, {60, 24}, 0, {60, 24}},            // one cell
        {{0, 0}, {100, 100}, 0, {8, 8}},              // neither row nor column: b's cell numbers
    };
    // clang-format on
    for (const Cas& c : cas) {
        CPoint atteint;
        EXPECT_EQ(masque.FindObstacle(c.a, c.b, atteint), c.code) << c.a.x << "," << c.a.y;
        EXPECT_EQ(atteint, c.atteint) << c.a.x << "," << c.a.y;
    }
}

} // namespace
