// The colour-themed pages, sheets, tabs, lists and headers.
#include "GridTestSupport.h"

#include "controls/IhmCtrlColorPropertyPage.h"
#include "controls/IhmCtrlColorPropertySheet.h"
#include "controls/IhmCtrlList.h"
#include "controls/IhmCtrlTheme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Converts the pixel to a COLORREF so that it compares directly with the theme constants and RGB
// values. The position must lie inside the image, as QImage::pixelColor gives an invalid colour
// outside it.
COLORREF At(const QImage& img, int x, int y) { return FromQColor(img.pixelColor(x, y)); }

// Both bounds are inclusive because QRect::right() is left + width - 1: QRect(12, 62, 196, 26)
// covers columns 12 to 207 and rows 62 to 87, 5096 pixels. Only exact matches count, so the
// blended edge pixels of smoothed text do not.
int CountColour(const QImage& img, const QRect& r, COLORREF c)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += At(img, x, y) == c;
    return n;
}

TEST(ColorPageTest, staticTextIsWhiteOnThePageColourAndEditsKeepTheirs)
{
    // Qt needs an application object before the first widget is built.
    EnsureApp();
    CIhmCtrlColorPropertyPage page;
    page.resize(300, 120);
    auto* label = new QLabel("WWWWWWWW", &page);
    QPalette own = label->palette();
    own.setColor(QPalette::WindowText, Qt::red);   // its own setting is overridden
    label->setPalette(own);
    label->setGeometry(10, 10, 200, 30);
    auto* edit = new QLineEdit(&page);
    edit->setGeometry(10, 60, 200, 30);
    page.show();
    QImage img = page.grab().toImage();
    // Both children end at column 209, so this point shows the bare page.
    EXPECT_EQ(At(img, 250, 100), THEME_PAGE_COLOR);
    const QRect labelArea(10, 10, 200, 30);
    EXPECT_GT(CountColour(img, labelArea, RGB(255, 255, 255)), 0);
    EXPECT_EQ(CountColour(img, labelArea, RGB(255, 0, 0)), 0);
    // Two pixels inside the label's corner, away from the glyphs: the page colour must show behind
    // the text.
    EXPECT_EQ(At(img, 12, 12), THEME_PAGE_COLOR);
    // The edit covers columns 10 to 209 and rows 60 to 89; the area is inset by 2 pixels on each
    // side to leave its frame out.
    EXPECT_EQ(CountColour(img, QRect(12, 62, 196, 26), THEME_PAGE_COLOR), 0);
}

TEST(ColorSheetTest, tabsOnThePageColourTextCutAndButtons)
{
    EnsureApp();
    CIhmCtrlColorPropertySheet sheet("t");
    auto* page = new CIhmCtrlColorPropertyPage;
    sheet.AddPage(page);
    sheet.AddPage(new CIhmCtrlColorPropertyPage);
    const QString longText(200, QChar('x'));
    CIhmCtrlColorTab* tab = sheet.GetTabControl();
    tab->setTabText(1, longText);
    // The 200 characters show a cut only while MAX_TEXT is below 200.
    EXPECT_EQ(tab->ItemText(1).size(), CIhmCtrlColorTab::MAX_TEXT);
    tab->setTabText(0, "Page");
    sheet.resize(400, 300);
    sheet.show();
    QImage img = tab->grab().toImage();
    const QRect r = tab->tabRect(0);
    // One pixel in from the corner, since a frame line on the edge would give its own colour.
    EXPECT_EQ(At(img, r.left() + 1, r.top() + 1), THEME_PAGE_COLOR);
    EXPECT_GT(CountColour(img, r, RGB(255, 255, 255)), 0);

    EXPECT_FALSE(sheet.IsApplyEnabled());
    sheet.SetModified(true);
    EXPECT_TRUE(sheet.IsApplyEnabled());
    sheet.HideApplyButton();
    sheet.HideCancelButton();
    // isHidden() reports an explicit hide, whatever the state of the parent window.
    EXPECT_TRUE(sheet.GetButton(CIhmCtrlColorPropertySheet::ID_APPLY_NOW)->isHidden());
    EXPECT_TRUE(sheet.GetButton(CIhmCtrlColorPropertySheet::ID_CANCEL)->isHidden());
    EXPECT_FALSE(sheet.GetButton(1)->isHidden());
}

TEST(ColorSheetTest, theCurrentTabStandsOutAndOpensOntoItsPage)
{
    EnsureApp();
    CIhmCtrlColorPropertySheet sheet("t");
    sheet.AddPage(new CIhmCtrlColorPropertyPage);
    sheet.AddPage(new CIhmCtrlColorPropertyPage);
    CIhmCtrlColorTab* tab = sheet.GetTabControl();
    tab->setTabText(0, "Commentaires");
    tab->setTabText(1, "Parametres");
    sheet.resize(400, 300);
    sheet.show();
    // Which tab is current shows: it alone has no line under it and its frame
    // stands higher; a click on the other tab moves both marks.
    const auto courantSeul = [&](int courant) {
        // Grabbed afresh at each call, so that the marks are those of the present current tab.
        const QImage img = tab->grab().toImage();
        for (int i = 0; i < 2; ++i) {
            const QRect r = tab->tabRect(i);
            // The last row of the whole control, below the tab's middle: the page colour there
            // means the line is open, white means it is drawn.
            const COLORREF dessous = At(img, r.center().x(), tab->height() - 1);
            // The top row of the tab's rectangle: only the higher frame of the current tab reaches
            // it, so the other tab leaves the page colour there.
            const COLORREF haut = At(img, r.center().x(), r.top());
            if (i == courant) {
                EXPECT_EQ(dessous, THEME_PAGE_COLOR) << i;
                EXPECT_EQ(haut, RGB(255, 255, 255)) << i;
            } else {
                EXPECT_EQ(dessous, RGB(255, 255, 255)) << i;
                EXPECT_EQ(haut, THEME_PAGE_COLOR) << i;
            }
        }
    };
    // Starting from tab 1 makes the click on tab 0 a real change.
    tab->setCurrentIndex(1);
    courantSeul(1);
    QTest::mouseClick(tab, Qt::LeftButton, {}, tab->tabRect(0).center());
    // Stops here if the click did not switch tabs, as the pixel checks would then fail for that
    // reason alone.
    ASSERT_EQ(tab->currentIndex(), 0);
    courantSeul(0);
}

TEST(ColorListTest, scaleOneKeepsTheFontAndLargerScalesTakeTheListFont)
{
    EnsureApp();
    CIhmCtrlList list;
    const QFont before = list.font();
    list.InitOwnerDraw(1);
    EXPECT_EQ(list.font(), before);
    ASSERT_NE(list.GetHeader(), nullptr);
    CIhmCtrlList big;
    big.InitOwnerDraw(2);
    // The serif face it asks for, drawn in the installed serif.
    EXPECT_EQ(big.font().family(), "DejaVu Serif");
    EXPECT_GT(big.MeasureItem(), list.MeasureItem());
    // Widths given before the owner-drawn header stay with the columns.
    CIhmCtrlList large;
    large.setHeaderLabels({"No", "Nom", "Label"});
    large.setColumnWidth(0, 30);
    large.setColumnWidth(2, 40);
    large.InitOwnerDraw(1);
    EXPECT_EQ(large.columnWidth(0), 30);
    EXPECT_EQ(large.columnWidth(2), 40);
    CIhmCtrlList headless;
    // The header must be hidden before InitOwnerDraw; GetHeader then gives null, so its result
    // needs a check.
    headless.setHeaderHidden(true);
    headless.InitOwnerDraw(1);
    EXPECT_EQ(headless.GetHeader(), nullptr);
}

TEST(ColorListTest, firstColumnHighlightAndThemedHeader)
{
    EnsureApp();
    CIhmCtrlList list;
    list.setColumnCount(2);
    list.setHeaderLabels({"Nom", "Valeur"});
    list.InitOwnerDraw(1);
    list.m_bFirstColumnHighlight = true;
    auto* item = new QTreeWidgetItem(&list, QStringList {"a", "b"});
    new QTreeWidgetItem(&list, QStringList {"c", "d"});
    // Column 0 takes x 0 to 79, so the samples at x 60 and x 120 fall in columns 0 and 1.
    list.setColumnWidth(0, 80);
    list.resize(300, 200);
    list.show();
    item->setSelected(true);
    ASSERT_EQ(list.selectedItems().size(), 1);
    QImage img = list.viewport()->grab().toImage();
    const QRect first = list.visualItemRect(item);
    // Although the row is selected, its first column keeps the panel colour; only the column after
    // it takes the selection colour.
    EXPECT_EQ(At(img, 60, first.top() + 1), THEME_PANEL_COLOR);
    EXPECT_EQ(At(img, 120, first.top() + 1), GetSysColor(COLOR_HIGHLIGHT));
    // Three pixels below the selected row lies the second item, which is not selected.
    EXPECT_EQ(At(img, 120, first.bottom() + 3), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(first.height(), list.MeasureItem());
    QImage head = list.GetHeader()->grab().toImage();
    EXPECT_EQ(At(head, 60, head.height() / 2), THEME_PANEL_COLOR);
    EXPECT_EQ(At(head, 0, 0), RGB(255, 255, 255));
}

} // namespace
