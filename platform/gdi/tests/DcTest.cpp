// The device context drawn into memory images and probed pixel by pixel.
#include "GuiApp.h"
#include "gdi/Dc.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Checks the device context by drawing into small images and reading back pixels, measures and
// return values. Most tests build a white CMemoryDC, select pens, brushes or fonts, draw, and
// probe the pixels on both sides of an expected edge; a few put a CDC over a QPainter to cover
// translation, clipping and print preview. Text is compared with QFontMetrics or through the
// columns it inks, so the expectations do not depend on exact glyph shapes.
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

class DcTest : public ::testing::Test {
protected:
    // Fonts and their metrics need a running QGuiApplication, so it is ensured before each test
    // body.
    void SetUp() override { EnsureGuiApp(); }
};

CFont TestFont(int height = -12)
{
    // The negative default asks for a character height, which ToQFont turns straight into a pixel
    // size without measuring a cell.
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.SetFaceName("DejaVu Sans");
    return CFont(lf);
}

// Columns of the image holding any pixel that is not white.
std::pair<int, int> InkColumns(const CMemoryDC& dc)
{
    // Columns are walked from left to right and each is left at its first inked pixel. Both ends
    // are inclusive, and a blank image gives -1 for both, which callers rely on.
    const QImage& img = dc.GetImage();
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (QColor(img.pixel(x, y)) != Qt::white) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

TEST_F(DcTest, rectangleOutlinesInsideAndFillsWithTheBrush)
{
    CMemoryDC dc(40, 40);
    dc.SelectObject(CPen(PS_SOLID, 0, Black));
    dc.SelectObject(CBrush(Red));
    // Right and bottom edges are exclusive: 10 to 20 puts the outline on pixels 10 and 19 and
    // leaves 20 untouched.
    dc.Rectangle(CRect(10, 10, 20, 20));
    EXPECT_EQ(dc.GetPixel(10, 10), Black);
    EXPECT_EQ(dc.GetPixel(19, 19), Black);
    EXPECT_EQ(dc.GetPixel(19, 10), Black);
    EXPECT_EQ(dc.GetPixel(15, 15), Red);
    EXPECT_EQ(dc.GetPixel(20, 20), White);
    EXPECT_EQ(dc.GetPixel(20, 15), White);

    dc.FillSolidRect(CRect(0, 0, 5, 5), Blue);
    EXPECT_EQ(dc.GetPixel(4, 4), Blue);
    EXPECT_EQ(dc.GetPixel(5, 4), White);

    // Only a one-pixel border takes the brush; the middle at 30, 30 stays white.
    dc.FrameRect(CRect(25, 25, 35, 35), CBrush(Blue));
    EXPECT_EQ(dc.GetPixel(25, 30), Blue);
    EXPECT_EQ(dc.GetPixel(34, 30), Blue);
    EXPECT_EQ(dc.GetPixel(30, 30), White);
}

TEST_F(DcTest, linesStopOnePixelShortAndPolylineKeepsThePosition)
{
    CMemoryDC dc(30, 30);
    dc.SelectObject(CPen(PS_SOLID, 1, Black));
    dc.MoveTo(2, 5);
    dc.LineTo(10, 5);
    EXPECT_EQ(dc.GetPixel(2, 5), Black);
    EXPECT_EQ(dc.GetPixel(9, 5), Black);
    EXPECT_EQ(dc.GetPixel(10, 5), White);
    // The end pixel is not painted, yet it becomes the current position, so a following LineTo
    // would start by painting it.
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(10, 5));
    // Polyline starts from its own first point, not from the current position, and likewise leaves
    // its last point, 25, 10, unpainted.
    const CPoint pts[] = {{20, 0}, {20, 10}, {25, 10}};
    dc.Polyline(pts, 3);
    EXPECT_EQ(dc.GetPixel(20, 9), Black);
    EXPECT_EQ(dc.GetPixel(24, 10), Black);
    EXPECT_EQ(dc.GetPixel(25, 10), White);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(10, 5));
}

TEST_F(DcTest, dottedPenLeavesGapsAndGeometricPenIsWide)
{
    CMemoryDC dc(40, 40);
    // In transparent mode the gaps of a broken pen keep what lies beneath, here the white image.
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(CPen(PS_ALTERNATE, 0, Black));
    dc.MoveTo(0, 2);
    dc.LineTo(20, 2);
    EXPECT_EQ(dc.GetPixel(0, 2), Black);
    EXPECT_EQ(dc.GetPixel(1, 2), White);
    EXPECT_EQ(dc.GetPixel(2, 2), Black);

    // Five pixels centred on row 20 cover rows 18 to 22, so row 24 lies outside.
    dc.SelectObject(CPen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 5, Red));
    dc.MoveTo(5, 20);
    dc.LineTo(30, 20);
    EXPECT_EQ(dc.GetPixel(15, 18), Red);
    EXPECT_EQ(dc.GetPixel(15, 22), Red);
    EXPECT_EQ(dc.GetPixel(15, 24), White);
}

TEST_F(DcTest, aWidePensZeroLengthLineIsADotOfItsWidthAndAThinOnesIsNothing)
{
    CMemoryDC dc(60, 30);
    // Round caps by default: a round dot 10 pixels across.
    dc.SelectObject(CPen(PS_SOLID, 10, Red));
    dc.MoveTo(15, 15);
    dc.LineTo(15, 15);
    EXPECT_EQ(dc.GetPixel(15, 15), Red);
    EXPECT_EQ(dc.GetPixel(11, 15), Red);
    EXPECT_EQ(dc.GetPixel(15, 19), Red);
    // The corner 10, 10 is about 7 pixels from the centre, beyond the radius of 5, which tells a
    // round dot from a square one.
    EXPECT_EQ(dc.GetPixel(10, 10), White);
    EXPECT_EQ(dc.GetPixel(21, 15), White);
    // Square caps: a square; flat caps: nothing.
    dc.SelectObject(CPen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, 10, Blue));
    dc.MoveTo(40, 15);
    dc.LineTo(40, 15);
    // Four pixels away on both axes is about 5.7 from the centre: a square cap covers it where a
    // round one would not.
    EXPECT_EQ(dc.GetPixel(36, 11), Blue);
    dc.SelectObject(CPen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 10, Black));
    dc.MoveTo(40, 15);
    dc.LineTo(40, 15);
    // Blue left from the square dot shows that the flat-capped black line painted nothing.
    EXPECT_EQ(dc.GetPixel(40, 15), Blue);
    // With a thin pen the end pixel is left out, and here the end is also the start, so no pixel
    // remains.
    dc.SelectObject(CPen(PS_SOLID, 1, Black));
    dc.MoveTo(52, 5);
    dc.LineTo(52, 5);
    EXPECT_EQ(dc.GetPixel(52, 5), White);
}

TEST_F(DcTest, aScrolledPainterPlacesOnePixelLinesWhereItPlacesWideOnes)
{
    // A scrolled window draws its logical coordinates through a painter
    // moved by the scroll position.
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Logical 12, 25 lands on device 2, 5, and the line's excluded end at 40 lands on 30, making
    // 29 the last black pixel.
    painter.translate(-10, -20);
    {
        // The inner block ends the context's life before painter.end(), while the painter it draws
        // through is still active.
        CDC dc(painter);
        dc.SelectObject(CPen(PS_SOLID, 1, Black));
        dc.MoveTo(12, 25);
        dc.LineTo(40, 25);
        // The 2-pixel pen at logical column 15 must ink device column 5, the same shift the thin
        // pen gets.
        dc.SelectObject(CPen(PS_SOLID, 2, Red));
        dc.MoveTo(15, 35);
        dc.LineTo(15, 50);
    }
    painter.end();
    EXPECT_EQ(QColor(image.pixel(2, 5)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(29, 5)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(2, 4)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(5, 25)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(8, 25)), QColor(Qt::white));
}

TEST_F(DcTest, aWidePolylineJoinsItsCornersAndAPaintInPartsDrawsWhatTheWholeDrawsThere)
{
    // A zigzag of a 4-pixel pen, with a corner at each turn.
    const CPoint zigzag[] = {{5, 30}, {20, 5}, {35, 30}, {50, 5}, {65, 30}};
    // Draws the same two polylines into a fresh image each time. An empty region means no
    // clipping, so the whole and the partial drawing differ only in their clip.
    const auto dessine = [&](const QRegion& parties) {
        QImage image(70, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        if (!parties.isEmpty())
            painter.setClipRegion(parties);
        {
            CDC dc(painter);
            dc.SelectObject(CPen(PS_SOLID, 4, Black));
            dc.Polyline(zigzag, 5);
            // The pen's end caps and joins are round: the corner's outer
            // edge is inked as far as the pen's half width above it.
            dc.SelectObject(CPen(PS_SOLID | PS_JOIN_MITER | PS_ENDCAP_FLAT, 4, Red));
            // The corner at 30, 36 with a half width of 2 reaches out to 32, 34; pixel 31, 35 lies
            // in that outer square, which only a mitred join fills completely.
            const CPoint coin[] = {{10, 36}, {30, 36}, {30, 39}};
            dc.Polyline(coin, 3);
        }
        painter.end();
        return image;
    };
    const QImage entier = dessine(QRegion());
    // The peak is at 20, 5 and the half width is 2, so ink is due just above it at row 4 but no
    // longer at row 2.
    EXPECT_EQ(QColor(entier.pixel(20, 4)), QColor(Qt::black));
    EXPECT_EQ(QColor(entier.pixel(20, 2)), QColor(Qt::white));
    // A mitred corner fills its outer square: no notch where the two
    // segments meet.
    EXPECT_EQ(QColor(entier.pixel(31, 35)), QColor(Qt::red));
    // Two parts far apart, with segments wholly between them left out: in
    // each part, the very pixels of the whole drawing.
    const QRegion parties = QRegion(0, 0, 22, 12) + QRegion(45, 20, 25, 20);
    const QImage morceaux = dessine(parties);
    // Pixels outside the parts must be white, so the loop also catches ink that escapes the clip.
    // ASSERT stops at the first difference instead of reporting each pixel.
    for (int y = 0; y < entier.height(); ++y)
        for (int x = 0; x < entier.width(); ++x)
            ASSERT_EQ(morceaux.pixel(x, y), parties.contains(QPoint(x, y)) ? entier.pixel(x, y) : QColor(Qt::white).rgb())
                << x << "," << y;
}

TEST_F(DcTest, patternBrushUsesTextAndBackgroundColoursFromTheBrushOrigin)
{
    CBrush checker;
    // The high bit is the leftmost pixel: 0xAA sets columns 0, 2, 4 and 6, and 0x55 sets the odd
    // ones.
    checker.CreatePatternBrush({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55});
    CMemoryDC dc(16, 16);
    dc.SetTextColor(Red);
    dc.SetBkColor(Blue);
    dc.FillRect(CRect(0, 0, 16, 8), checker);
    // Set bits take the background colour, clear bits the text colour.
    EXPECT_EQ(dc.GetPixel(0, 0), Blue);
    EXPECT_EQ(dc.GetPixel(1, 0), Red);
    EXPECT_EQ(dc.GetPixel(0, 1), Red);
    // The pattern repeats every 8 pixels, so column 9 reads column 1 of row 1, a set bit.
    EXPECT_EQ(dc.GetPixel(9, 1), Blue);
    // Moving the origin right by one makes pixel 0 read pattern column 7, a clear bit, and pixel 1
    // read column 0, a set one. Row 8 is row 0 again.
    dc.SetBrushOrg(1, 0);
    dc.FillRect(CRect(0, 8, 16, 16), checker);
    EXPECT_EQ(dc.GetPixel(0, 8), Red);
    EXPECT_EQ(dc.GetPixel(1, 8), Blue);
}

TEST_F(DcTest, anisotropicMappingScalesAndConvertsBothWays)
{
    CMemoryDC dc(60, 60);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, 200);
    // Extents of 200 over 100 double each unit, and the origin adds 5 before that: x becomes (x +
    // 5) * 2. Logical 0 to 10 therefore covers device columns 10 to 29.
    dc.SetWindowOrg(-5, 0);
    dc.FillSolidRect(CRect(0, 0, 10, 10), Red);
    EXPECT_EQ(dc.GetPixel(0, 0), Red); // logical 0,0 read back through the mapping
    EXPECT_EQ(dc.GetImage().pixelColor(10, 0), QColor(Qt::red));
    EXPECT_EQ(dc.GetImage().pixelColor(29, 19), QColor(Qt::red));
    EXPECT_EQ(dc.GetImage().pixelColor(30, 19), QColor(Qt::white));
    EXPECT_EQ(dc.GetImage().pixelColor(9, 5), QColor(Qt::white));
    CPoint p(3, 3);
    dc.LPtoDP(p);
    // (3 + 5) * 2 is 16 across, and 3 * 2 is 6 down, as the vertical origin is 0.
    EXPECT_EQ(p, CPoint(16, 6));
    dc.DPtoLP(p);
    EXPECT_EQ(p, CPoint(3, 3));

    // Save and restore bring the mapping and colours back.
    int level = dc.SaveDC();
    dc.SetMapMode(MM_TEXT);
    dc.SetTextColor(Blue);
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    // Black is the default colour, in force when the state was saved.
    EXPECT_EQ(dc.GetTextColor(), Black);
    // The restore above took the only saved state, so a relative restore has nothing left to
    // return to.
    EXPECT_FALSE(dc.RestoreDC(-1));
}

// A drawing scaled about a point lands at that size over the mapping,
// while fonts and measures stay the unscaled context's: a layout measured
// at full size draws at the scaled size; RestoreDC ends the scaling.
TEST_F(DcTest, scaledDrawingShrinksAboutItsOriginAndKeepsMeasures)
{
    CMemoryDC dc(200, 100);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, 200);
    CFont avant;
    // Made before the scaling to compare with the font made during it; equal heights show that
    // point sizes ignore ScaleDrawing.
    avant.CreatePointFont(100, "DejaVu Sans", &dc);
    dc.SelectObject(TestFont(-10));
    CRect mesure(0, 0, 0, 0);
    dc.DrawText("MMMMMMMMMM", mesure, DT_CALCRECT | DT_SINGLELINE);
    const int niveau = dc.SaveDC();
    // The point 10, 10 stays where it is while distances from it are halved, on top of the
    // mapping's factor of 2.
    dc.ScaleDrawing(CPoint(10, 10), 0.5);
    CFont pendant;
    pendant.CreatePointFont(100, "DejaVu Sans", &dc);
    EXPECT_EQ(pendant.GetLogFont().lfHeight, avant.GetLogFont().lfHeight);
    CRect r(0, 0, 0, 0);
    dc.DrawText("MMMMMMMMMM", r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r, mesure);
    // Logical 10..30 comes to 10..20 at half size: device 20..40.
    dc.FillSolidRect(CRect(10, 10, 30, 30), Red);
    EXPECT_EQ(dc.GetImage().pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(dc.GetImage().pixelColor(39, 39), QColor(Qt::red));
    EXPECT_EQ(dc.GetImage().pixelColor(41, 41), QColor(Qt::white));
    // Text starts at the fixed column 10, device 20, where the red square also starts. The square
    // therefore does not widen the ink span on the left, and the longer text sets its right end.
    dc.TextOut(10, 60, "MMMMMMMMMM");
    EXPECT_TRUE(dc.RestoreDC(niveau));
    // The text's ink spans half its measured width on the device (2 x 0.5).
    const auto [premiere, derniere] = InkColumns(dc);
    // The doubling and the halving cancel, so device pixels equal logical units; the tolerance
    // covers side bearings and rounding.
    EXPECT_NEAR(derniere - premiere + 1, mesure.Width(), 3);
    dc.FillSolidRect(CRect(80, 0, 90, 10), Blue);
    // At full mapping again, logical 80 to 90 covers device columns 160 to 179, so this is the
    // last pixel filled.
    EXPECT_EQ(dc.GetImage().pixelColor(179, 19), QColor(Qt::blue));
}

TEST_F(DcTest, clippingLimitsDrawingAndReportsItsBox)
{
    CMemoryDC dc(40, 40);
    dc.IntersectClipRect(CRect(10, 10, 20, 20));
    // Cutting a corner out makes the clip more than one rectangle, but its bounding box stays the
    // same.
    dc.ExcludeClipRect(CRect(10, 10, 12, 12));
    CRect box;
    EXPECT_EQ(dc.GetClipBox(box), COMPLEXREGION);
    EXPECT_EQ(box, CRect(10, 10, 20, 20));
    // The fill covers the whole image so that the clip alone decides which pixels turn red.
    dc.FillSolidRect(CRect(0, 0, 40, 40), Red);
    EXPECT_EQ(dc.GetPixel(15, 15), Red);
    EXPECT_EQ(dc.GetPixel(10, 10), White);
    EXPECT_EQ(dc.GetPixel(20, 15), White);
    // A null region removes the clip, and the next fill reaches the corner that was excluded.
    dc.SelectClipRgn(nullptr);
    dc.FillSolidRect(CRect(0, 0, 40, 40), Blue);
    EXPECT_EQ(dc.GetPixel(10, 10), Blue);
}

TEST_F(DcTest, regionsCombineAndHitTest)
{
    CRgn ellipse, square, poly, result;
    ellipse.CreateEllipticRgn(0, 0, 40, 20);
    square.CreateRectRgn(0, 0, 20, 20);
    const CPoint tri[] = {{0, 0}, {30, 0}, {0, 30}};
    poly.CreatePolygonRgn(tri, 3, ALTERNATE);
    EXPECT_TRUE(ellipse.PtInRegion(20, 10));
    EXPECT_FALSE(ellipse.PtInRegion(1, 1));
    // The right edge is exclusive, so column 20 is already outside a square that ends at 20.
    EXPECT_FALSE(square.PtInRegion(20, 5));
    EXPECT_TRUE(poly.PtInRegion(5, 5));
    // The slanted side runs along x + y = 30; 25, 25 lies beyond it, while 5, 5 lies within.
    EXPECT_FALSE(poly.PtInRegion(25, 25));
    EXPECT_EQ(result.CombineRgn(square, ellipse, RGN_DIFF), COMPLEXREGION);
    // The square's corner lies outside the ellipse and survives the subtraction; 15, 10 is in both
    // shapes and goes.
    EXPECT_TRUE(result.PtInRegion(1, 1));
    EXPECT_FALSE(result.PtInRegion(15, 10));
    EXPECT_EQ(result.CombineRgn(square, CRgn(), RGN_AND), NULLREGION);
    EXPECT_EQ(result.CombineRgn(square, ellipse, RGN_OR), COMPLEXREGION);
    // A partial overlap is enough: the rectangle runs past the ellipse's tip at column 40, while
    // the next one starts beyond it.
    EXPECT_TRUE(result.RectInRegion(CRect(35, 8, 50, 12)));
    EXPECT_FALSE(result.RectInRegion(CRect(41, 0, 50, 12)));
    CRect box;
    result.GetRgnBox(box);
    EXPECT_EQ(box, CRect(0, 0, 40, 20));
}

TEST_F(DcTest, invertingLineDrawnTwiceRestoresTheImage)
{
    CMemoryDC dc(20, 20);
    dc.FillSolidRect(CRect(0, 0, 10, 20), Red);
    // R2_NOT inverts the destination and ignores the pen's colour, so red becomes cyan and a
    // second pass brings the red back.
    dc.SetROP2(R2_NOT);
    dc.SelectObject(CPen(PS_SOLID, 0, Black));
    dc.MoveTo(5, 0);
    dc.LineTo(5, 20);
    EXPECT_EQ(dc.GetPixel(5, 3), RGB(0, 255, 255));
    dc.MoveTo(5, 0);
    dc.LineTo(5, 20);
    EXPECT_EQ(dc.GetPixel(5, 3), Red);
    dc.InvertRect(CRect(12, 0, 14, 2));
    EXPECT_EQ(dc.GetPixel(12, 0), Black);
}

TEST_F(DcTest, blockTransfersCombineWithTheDestination)
{
    CMemoryDC src(10, 10, RGB(0, 255, 0));
    CMemoryDC dst(10, 10, RGB(255, 255, 0));
    // Yellow AND green leaves green, so the left half must match the right half, which is a plain
    // copy.
    EXPECT_TRUE(dst.BitBlt(0, 0, 5, 10, &src, 0, 0, SRCAND));
    EXPECT_TRUE(dst.BitBlt(5, 0, 5, 10, &src, 0, 0, SRCCOPY));
    EXPECT_EQ(dst.GetPixel(2, 2), RGB(0, 255, 0));
    EXPECT_EQ(dst.GetPixel(7, 2), RGB(0, 255, 0));
    CMemoryDC red(4, 4, Red);
    // OR puts the red back over green, which gives yellow.
    EXPECT_TRUE(dst.BitBlt(0, 0, 4, 4, &red, 0, 0, SRCPAINT));
    EXPECT_EQ(dst.GetPixel(1, 1), RGB(255, 255, 0));
}

TEST_F(DcTest, edgesUseTheSystemColours)
{
    CMemoryDC dc(20, 20);
    CRect r(0, 0, 10, 10);
    // BF_ADJUST shrinks the caller's rectangle by the edge drawn, one pixel on each side here.
    dc.DrawEdge(r, BDR_SUNKENINNER, BF_RECT | BF_ADJUST);
    EXPECT_EQ(dc.GetPixel(0, 5), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(dc.GetPixel(9, 5), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(r, CRect(1, 1, 9, 9));
    // The first colour goes to the left and top sides, the second to the right and bottom.
    dc.Draw3dRect(CRect(10, 10, 20, 20), Red, Blue);
    EXPECT_EQ(dc.GetPixel(10, 12), Red);
    EXPECT_EQ(dc.GetPixel(19, 12), Blue);
    EXPECT_EQ(dc.GetPixel(12, 19), Blue);
}

TEST_F(DcTest, pointFontsFollowTheDeviceResolution)
{
    CMemoryDC dc(10, 10);
    CFont f;
    f.CreatePointFont(100, "DejaVu Sans", &dc);
    EXPECT_EQ(f.GetLogFont().lfHeight, -MulDiv(100, dc.GetDeviceCaps(LOGPIXELSY), 720));
    f.CreatePointFont(100, "DejaVu Sans");
    // Without a context the resolution is taken as 96 dpi: 9600 / 720 rounds to 13.
    EXPECT_EQ(f.GetLogFont().lfHeight, -13);
}

TEST_F(DcTest, calcRectMeasuresLikeTheFontMetrics)
{
    CMemoryDC dc(200, 100);
    CFont font = TestFont();
    dc.SelectObject(font);
    // The metrics use the same font and the same image as the context, so both measure at one
    // resolution.
    QFontMetrics fm(font.ToQFont(), dc.Image());
    // The byte E9 is the accented letter in Windows-1252; the expected width is taken from the
    // same text in UTF-8.
    const std::string text = "Caf\xE9 ABC xyz";
    // The rectangle starts far too small, so its final size can only come from the measuring.
    CRect r(5, 5, 6, 6);
    int h = dc.DrawText(text, r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(r.Width(), fm.horizontalAdvance(QString::fromUtf8("Café ABC xyz")));
    EXPECT_EQ(h, fm.height());
    EXPECT_EQ(r.Height(), fm.height());
    EXPECT_EQ(dc.GetTextExtent(text).cx, r.Width());

    // Word breaking: each word that does not fit goes on a line of its own.
    CRect narrow(0, 0, fm.horizontalAdvance("ABCD"), 0);
    h = dc.DrawText("ab cd ef", narrow, DT_CALCRECT | DT_WORDBREAK);
    // Two lines for three words: two of them fit side by side in the given width.
    EXPECT_EQ(h, 2 * fm.height());
    CRect lines(0, 0, 500, 0);
    // A carriage return with line feed counts as one break, as does a line feed alone. The width
    // shrinks from 500 to that of the longest line.
    EXPECT_EQ(dc.DrawText("one\r\ntwo\nthree", lines, DT_CALCRECT), 3 * fm.height());
    EXPECT_EQ(lines.Width(), fm.horizontalAdvance("three"));

    // Tabs go to the next stop of eight average characters.
    CRect tabs(0, 0, 500, 0);
    dc.DrawText("a\tb", tabs, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
    // The tab swallows the width of the letter before it: whatever that is, the next letter starts
    // at the first stop.
    EXPECT_EQ(tabs.Width(), 8 * fm.averageCharWidth() + fm.horizontalAdvance("b"));

    // '&' prefixes are removed unless DT_NOPREFIX.
    CRect prefix(0, 0, 500, 0), plain(0, 0, 500, 0);
    dc.DrawText("&File", prefix, DT_CALCRECT | DT_SINGLELINE);
    dc.DrawText("&File", plain, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(prefix.Width(), fm.horizontalAdvance("File"));
    EXPECT_EQ(plain.Width(), fm.horizontalAdvance("&File"));
}

TEST_F(DcTest, alignmentAndEllipsisPlaceTheInk)
{
    CFont font = TestFont();
    struct Case { unsigned format; const char* text; };
    const Case cases[] = {
        {DT_SINGLELINE | DT_VCENTER, "MMMM"},
        {DT_SINGLELINE | DT_VCENTER | DT_RIGHT, "MMMM"},
        {DT_SINGLELINE | DT_VCENTER | DT_CENTER, "MMMM"},
        {DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, "MMMMMMMMMMMMMMMMMMMM"},
    };
    for (const Case& c : cases) {
        CMemoryDC dc(120, 30);
        dc.SelectObject(font);
        dc.SetBkMode(TRANSPARENT);
        // The image leaves 20 pixels free on both sides of the rectangle, so ink that strays out
        // is seen rather than cut off by the image.
        CRect r(20, 0, 100, 30);
        dc.DrawText(c.text, r, c.format);
        auto [first, last] = InkColumns(dc);
        // A blank image would give -1, so this stops before the position checks are applied to
        // nothing.
        ASSERT_GE(first, 0);
        EXPECT_GE(first, r.left) << c.format;
        EXPECT_LT(last, r.right) << c.format;
        if (c.format & DT_RIGHT)
            EXPECT_GE(last, r.right - 4);
        else if (c.format & DT_CENTER)
            EXPECT_NEAR((first + last) / 2, (r.left + r.right) / 2, 3);
        else
            EXPECT_LE(first, r.left + 3);
    }
}

TEST_F(DcTest, opaqueTextFillsItsBackground)
{
    CMemoryDC dc(100, 30);
    dc.SelectObject(TestFont());
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(Blue);
    CRect r(0, 0, 100, 30);
    dc.DrawText("x", r, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(dc.GetPixel(0, 0), Blue);
    // The background is filled only behind the text, not across the rectangle.
    EXPECT_EQ(dc.GetPixel(60, 0), White);
    // Text out of the rectangle is clipped unless DT_NOCLIP.
    CMemoryDC clip(100, 30);
    clip.SelectObject(TestFont(-20));
    CRect tiny(0, 0, 4, 30);
    clip.DrawText("WWW", tiny, DT_SINGLELINE);
    // The large letters are far wider than 4 pixels, so the last inked column shows where the clip
    // cut them.
    EXPECT_LT(InkColumns(clip).second, 4);
}

TEST_F(DcTest, everyByteShowsItsGlyphTheSoftHyphenToo)
{
    // A soft hyphen alone, amid a line and measured: drawn and counted as a
    // hyphen, in TextOut and DrawText alike.
    for (const std::string text : {"\xAD", "a\xAD" "b"}) {
        CMemoryDC out(60, 30);
        out.SelectObject(TestFont(-20));
        out.TextOut(0, 0, text);
        CMemoryDC lettres(60, 30);
        lettres.SelectObject(TestFont(-20));
        // The same text without its hyphen is the yardstick; for the hyphen alone it is empty, and
        // its measure is taken as 0.
        const std::string sans = text.size() > 1 ? "ab" : "";
        lettres.TextOut(0, 0, sans);
        EXPECT_GT(out.GetTextExtent(text).cx, sans.empty() ? 0 : lettres.GetTextExtent(sans).cx) << text;
        // An empty drawing has -1 as its last column, so for the lone hyphen ink in any column
        // passes.
        EXPECT_GT(InkColumns(out).second, InkColumns(lettres).second) << text;
        CMemoryDC boite(60, 30);
        boite.SelectObject(TestFont(-20));
        CRect r(0, 0, 60, 30);
        boite.DrawText(text, r, DT_SINGLELINE | DT_NOPREFIX);
        EXPECT_EQ(InkColumns(boite), InkColumns(out)) << text;
    }
}

TEST_F(DcTest, widenedPathHitsAroundTheLine)
{
    CMemoryDC dc(100, 100);
    // A 6-pixel pen on row 50 reaches about 3 rows either way: 48 and 52 fall inside, 56 outside.
    // Flat caps end the shape at column 10, so column 5 is out.
    dc.SelectObject(CPen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 6, Black));
    dc.BeginPath();
    dc.MoveTo(10, 50);
    dc.LineTo(90, 50);
    dc.EndPath();
    // Widening replaces the recorded line by its outline; the bare line would enclose no area for
    // PathToRegion to return.
    EXPECT_TRUE(dc.WidenPath());
    CRgn region;
    EXPECT_TRUE(dc.PathToRegion(region));
    EXPECT_TRUE(region.PtInRegion(50, 48));
    EXPECT_TRUE(region.PtInRegion(50, 52));
    EXPECT_FALSE(region.PtInRegion(50, 56));
    EXPECT_FALSE(region.PtInRegion(5, 50));
    // Recording drew nothing; filling a recorded shape does.
    EXPECT_EQ(dc.GetPixel(50, 50), White);
    dc.SelectObject(CBrush(Red));
    dc.BeginPath();
    dc.Rectangle(CRect(0, 0, 10, 10));
    dc.EndPath();
    EXPECT_TRUE(dc.FillPath());
    EXPECT_EQ(dc.GetPixel(5, 5), Red);
    EXPECT_FALSE(dc.FillPath()); // used up
}

TEST_F(DcTest, transparentBlitLeavesTheKeyColourOut)
{
    CMemoryDC src(4, 4, Blue);
    // Columns 0 and 1 become red while 2 and 3 keep the key colour, so only the left half may
    // reach the destination.
    src.FillSolidRect(CRect(0, 0, 2, 4), Red);
    CMemoryDC dst(4, 4, White);
    EXPECT_TRUE(dst.TransparentBlt(0, 0, 4, 4, &src, 0, 0, 4, 4, Blue));
    EXPECT_EQ(dst.GetPixel(1, 1), Red);
    EXPECT_EQ(dst.GetPixel(3, 1), White);
}

TEST_F(DcTest, previewAnswersForThePrinterBehindIt)
{
    QImage printer(100, 100, QImage::Format_RGB32);
    printer.setDotsPerMeterX(11811); // 300 dots an inch
    printer.setDotsPerMeterY(11811);
    QImage screen(100, 100, QImage::Format_RGB32);
    QPainter painter(&screen);
    DcOptions options;
    options.preview = true;
    CDC dc(painter, options);
    // In preview mode drawing goes to the screen's painter while resolution and text measures come
    // from this device.
    dc.SetAttribDevice(&printer);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 300);
    CFont f;
    f.CreatePointFont(100, "DejaVu Sans", &dc);
    // 100 tenths of a point at 300 dpi is 30000 / 720, about 41.7, rounded to 42.
    EXPECT_EQ(f.GetLogFont().lfHeight, -42);
    dc.SelectObject(f);
    CRect r(0, 0, 0, 0);
    EXPECT_EQ(DrawTextDC(dc, "x", r, DT_CALCRECT | DT_SINGLELINE), QFontMetrics(f.ToQFont(), &printer).height());
    // Borrowing the printer's measures does not make the context count as printing.
    EXPECT_FALSE(dc.IsPrinting());
}
