/*
 * Pins the rounding, zoom and zero-step behaviour of CIhmZone's grid arithmetic, with each test
 * building its own zone and setting the step before any zoom.
 */
#include <gtest/gtest.h>

#include "graphics/IhmZone.h"

TEST(IhmZone, SnapsToTheNearestStepHalfwayDown)
{
    CIhmZone zone;
    zone.SetPas(12);
    struct Cas {
        int in;
        int out;
    };
    // Exact halves go to the lower multiple, also below zero: 6 gives 0 and -6 gives -12.
    const Cas cas[] = {{18, 12}, {19, 24}, {0, 0}, {6, 0}, {7, 12}, {-6, -12}, {-5, 0}, {-7, -12}};
    for (const Cas& c : cas) {
        EXPECT_EQ(zone.Snap(c.in), c.out) << c.in;
        EXPECT_EQ(zone.SnapY(c.in), c.out) << c.in;
    }
    EXPECT_EQ(zone.SnapPoint({18, 31}), CPoint(12, 36));
}

TEST(IhmZone, ZoomScalesTheCurrentStepOnly)
{
    CIhmZone zone;
    zone.SetPas(12);
    zone.SetZoom(3, 2);
    EXPECT_EQ(zone.GetPasX(), 18);
    EXPECT_EQ(zone.GetPasY(), 12);
    EXPECT_EQ(zone.Snap(26), 18);
    // The base variant ignores the zoom: with step 12, 19 goes to 24, where step 18 would give 18.
    EXPECT_EQ(zone.SnapPointBase({19, 17}), CPoint(24, 12));
    // Both axes divide by the zoomed 18, so 17 is still row 0.
    EXPECT_EQ(zone.GetCellule({40, 17}), (SIhmCellule{2, 0}));
    SIhmCellule a;
    SIhmCellule b;
    zone.GetCellules({18, 36, 54, 90}, a, b);
    EXPECT_EQ(a, (SIhmCellule{1, 2}));
    EXPECT_EQ(b, (SIhmCellule{3, 5}));
    // Edges round down to a step, then shift: 50 becomes 36, plus 18 is 54.
    EXPECT_EQ(zone.AlignRect({20, 40, 50, 70}, 1, -1, true, false), CRect(36, 40, 54, 70));
    EXPECT_EQ(zone.AlignRect({20, 40, 50, 70}, 1, -1, false, true), CRect(20, 18, 50, 36));
}

TEST(IhmZone, NegativeCoordinatesReadAsUnsigned16Bits)
{
    CIhmZone zone;
    zone.SetPas(10);
    // -1 reads as 65535, and 65535 / 10 is 6553.
    EXPECT_EQ(zone.GetCellule({-1, 5}), (SIhmCellule{6553, 0}));
    EXPECT_EQ(zone.SnapPointBase({-1, 0}), CPoint(65530, 0));
}

TEST(IhmZone, ZeroStepGivesZeroEverywhere)
{
    CIhmZone zone;
    EXPECT_EQ(zone.GetCellule({50, 50}), SIhmCellule{});
    EXPECT_EQ(zone.Snap(50), 0);
    EXPECT_EQ(zone.SnapPoint({50, 50}), CPoint(0, 0));
    EXPECT_EQ(zone.SnapPointBase({50, 50}), CPoint(0, 0));
    // Without a step the rectangle comes back unchanged, not zeroed.
    EXPECT_EQ(zone.AlignRect({1, 2, 3, 4}, 1, 1, true, true), CRect(1, 2, 3, 4));
    zone.SetZoom(3, 0);
    EXPECT_EQ(zone.GetPasX(), 0);
}
