// Pagination of the grid and printing to PDF.
#include "GridTestSupport.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

namespace {

int PdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QByteArray bytes = file.readAll();
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(bytes).count(page));
}

int PrintToPdf(CGridCtrl& grid, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    EXPECT_TRUE(grid.Print(printer));
    return PdfPageCount(path);
}

// Prints the grid's first page on a letter-sized image "paper".
QImage PrintFirstPage(CGridCtrl& grid)
{
    CMemoryDC paper(850, 1100);
    CPrintInfo info;
    grid.OnBeginPrinting(&paper, &info);
    grid.OnPrint(&paper, &info);
    grid.OnEndPrinting(&paper, &info);
    return paper.GetImage();
}

} // namespace

TEST(GridPrintTest, pageStartsGiveATallRowAPageOfItsOwn)
{
    struct Case { std::vector<int> sizes; int first; int limit; std::vector<int> starts; };
    const Case cases[] = {
        {{20, 20, 20}, 1, 100, {1}},
        {{20, 40, 40, 40}, 1, 100, {1, 3}},
        {{20, 40, 40, 40}, 1, 80, {1, 3}},
        {{20, 500, 10}, 1, 100, {1, 2}},
        {{20, 10, 500, 10}, 1, 100, {1, 2, 3}},
        {{20}, 1, 100, {1}},
        {{}, 0, 100, {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGridCtrl::PageStarts(c.sizes, c.first, c.limit), c.starts);
}

TEST(GridPrintTest, pdfPagesFollowTheRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // Headings only: one page.
        GridFixture f(1, 3, 1, 1);
        EXPECT_EQ(PrintToPdf(*f.grid, dir.filePath("empty.pdf")), 1);
        EXPECT_EQ(f.grid->GetPrintPageMultiplier(), 1);
    }
    {
        GridFixture f(3, 3, 1, 1);
        f.Fill();
        EXPECT_EQ(PrintToPdf(*f.grid, dir.filePath("small.pdf")), 1);
    }
    {
        // Page height is about width x paper height / paper width: a row
        // far taller than that gets a page of its own.
        GridFixture f(4, 3, 1, 1);
        f.Fill();
        f.grid->SetRowHeight(2, 2000);
        EXPECT_EQ(PrintToPdf(*f.grid, dir.filePath("tall.pdf")), 3);
        EXPECT_EQ(f.grid->GetPrintPageCount(), 3);
    }
    {
        GridFixture f(400, 3, 1, 1);
        f.Fill();
        int pages = PrintToPdf(*f.grid, dir.filePath("long.pdf"));
        EXPECT_GT(pages, 1);
        EXPECT_EQ(pages, f.grid->GetPrintPageCount());
        EXPECT_EQ(f.grid->GetPrintPageMultiplier(), 1);
    }
}

TEST(GridPrintTest, whatYouSeePrintingSplitsWideGridsAcrossPages)
{
    QTemporaryDir dir;
    GridFixture f(3, 60, 1, 1);
    f.Fill();
    for (int c = 0; c < 60; ++c)
        f.grid->SetColWidth(c, 80);
    f.grid->SetWysiwygPrinting(true);
    int pages = PrintToPdf(*f.grid, dir.filePath("wide.pdf"));
    EXPECT_GT(f.grid->GetPrintPageMultiplier(), 1);
    EXPECT_EQ(pages, f.grid->GetPrintPageCount());
    EXPECT_EQ(pages % f.grid->GetPrintPageMultiplier(), 0);
}

TEST(GridPrintTest, pageWithoutRowsHasNoFooter)
{
    // Ink in the bottom band of page 1, printed into an image "paper".
    auto footerInk = [](int rows) {
        GridFixture f(rows, 3, 1, 1);
        f.Fill();
        const QImage img = PrintFirstPage(*f.grid);
        int ink = 0;
        for (int y = 1000; y < 1100; ++y)
            for (int x = 0; x < 850; ++x)
                ink += QColor(img.pixel(x, y)) != Qt::white;
        int cells = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 850; ++x)
                cells += QColor(img.pixel(x, y)) != Qt::white;
        return std::make_pair(ink, cells);
    };
    auto [noRowsFooter, noRowsCells] = footerInk(1);
    auto [rowsFooter, rowsCells] = footerInk(4);
    EXPECT_EQ(noRowsFooter, 0);
    EXPECT_GT(rowsFooter, 0);
    EXPECT_GT(noRowsCells, 0); // header and heading row
    EXPECT_GT(rowsCells, noRowsCells);
}

// The heading cells print beside the rows and above the columns they head,
// however many rows and columns come before: every body row and cell
// overlaps the one before by its grid line, and so do the headings.
TEST(GridPrintTest, headingCellsPrintInLineWithTheirRowsAndColumns)
{
    struct SPlace {
        int top = -1;
        int left = -1;
    };
    std::map<std::pair<int, int>, SPlace> places;
    class CCelluleNotee : public CGridCell {
    public:
        explicit CCelluleNotee(std::map<std::pair<int, int>, SPlace>& places) : m_Places(places) {}
        bool PrintCell(CDC* dc, int row, int col, CRect rect) override
        {
            // Where the page puts it, whatever origin the step drew from.
            const CPoint origine = dc->GetWindowOrg();
            m_Places[{row, col}] = {rect.top - origine.y, rect.left - origine.x};
            return CGridCell::PrintCell(dc, row, col, rect);
        }

    private:
        std::map<std::pair<int, int>, SPlace>& m_Places;
    };
    GridFixture f(1, 1, 1, 1);
    f.grid->SetDefaultCellType([&places] { return std::make_unique<CCelluleNotee>(places); });
    f.grid->SetRowCount(30);
    f.grid->SetColumnCount(6);
    for (int r = 0; r < 30; ++r)
        f.grid->SetRowHeight(r, 20);
    for (int c = 0; c < 6; ++c)
        f.grid->SetColWidth(c, 50);
    f.Fill();
    PrintFirstPage(*f.grid);
    for (int r = 1; r < 30; ++r) {
        if (!places.count({r, 1}))
            break;
        ASSERT_TRUE(places.count({r, 0})) << "row " << r;
        const int colonne = places[{r, 0}].top;
        const int corps = places[{r, 1}].top;
        EXPECT_EQ(colonne, corps) << "row " << r;
    }
    for (int c = 1; c < 6; ++c) {
        ASSERT_TRUE(places.count({0, c}) && places.count({1, c})) << "column " << c;
        const int tete = places[{0, c}].left;
        const int corps = places[{1, c}].left;
        EXPECT_EQ(tete, corps) << "column " << c;
    }
}
