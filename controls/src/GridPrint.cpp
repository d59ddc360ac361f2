// Printing of the grid: pages measured in characters of the printer font,
// heading rows and columns repeated on every page, a header and a footer.
#include "controls/GridCtrl.h"

#include "core/LangString.h"
#include "platform/Text.h"

#include <QPainter>
#include <QPrinter>

#include <ctime>

namespace {

// The character-size sample: every letter of the alphabet in both cases.
constexpr const char* kSample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";

// Gives the local time in the "%c" form of the current C locale. localtime_r fills the local tm,
// so no static buffer is shared, and text too long for the buffer would give an empty string.
std::string DateTimeText()
{
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    char buf[128];
    size_t n = std::strftime(buf, sizeof buf, "%c", &tm);
    return std::string(buf, n);
}

} // namespace

// A negative argument leaves its setting as it was, so a caller can change one value alone. Left
// and right are counted in character widths; header, footer and gap in character heights.
void CGridCtrl::SetPrintMarginInfo(int header, int footer, int left, int right, int top, int bottom, int gap)
{
    if (header >= 0) m_nHeaderHeight = header;
    if (footer >= 0) m_nFooterHeight = footer;
    if (left >= 0) m_nLeftMargin = left;
    if (right >= 0) m_nRightMargin = right;
    if (top >= 0) m_nTopMargin = top;
    if (bottom >= 0) m_nBottomMargin = bottom;
    if (gap >= 0) m_nGap = gap;
}

// Fills pages greedily and returns the index that opens each one. Sizes {20, 40, 50, 30} from
// index 1 with a limit of 100 give {1, 3}: 40 + 50 fits, and another 30 would make 120. The result
// holds at least the first index, so there is no job of zero pages.
std::vector<int> CGridCtrl::PageStarts(const std::vector<int>& sizes, int first, int limit)
{
    std::vector<int> starts {first};
    int sum = 0;
    for (int i = first; i < int(sizes.size()); ++i) {
        int s = sizes[size_t(i)];
        // The sum > 0 test gives an item larger than the limit a page of its own instead of
        // opening an empty page before it.
        if (sum > 0 && sum + s > limit) {
            starts.push_back(i);
            sum = 0;
        }
        sum += s;
    }
    return starts;
}

// Runs a whole job: OnBeginPrinting measures and sets the page count, OnPrint draws each page, and
// OnEndPrinting drops the font. It returns false when the painter cannot start on the printer.
bool CGridCtrl::Print(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    DcOptions options;
    options.printing = true;
    options.numColors = printer.colorMode() == QPrinter::GrayScale ? 2 : 0;
    CDC dc(painter, options);
    CPrintInfo info;
    OnBeginPrinting(&dc, &info);
    for (unsigned page = 1; page <= info.GetMaxPage(); ++page) {
        // The painter starts on the first page by itself, so a new page is asked for only from the
        // second on.
        if (page > 1)
            printer.newPage();
        info.m_nCurPage = page;
        // OnPrint changes the mapping and the origins. Restoring the saved state keeps one page's
        // offsets from adding to the next.
        int saved = dc.SaveDC();
        OnPrint(&dc, &info);
        dc.RestoreDC(saved);
    }
    OnEndPrinting(&dc, &info);
    painter.end();
    return true;
}

// Fixes the measures that OnPrint relies on. The order matters: the font gives the character size,
// that gives the margins, and those give the room left for rows and columns.
void CGridCtrl::OnBeginPrinting(CDC* dc, CPrintInfo* info)
{
    if (!dc || !info)
        return;
    const int screenX = logicalDpiX(), screenY = logicalDpiY();
    const int printerX = dc->GetDeviceCaps(LOGPIXELSX), printerY = dc->GetDeviceCaps(LOGPIXELSY);

    LOGFONT lf;
    // As in GDI, a negative height asks for the height of the characters, not of the whole line
    // cell.
    lf.lfHeight = -10;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_CHARACTER_PRECIS;
    lf.lfClipPrecision = CLIP_CHARACTER_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    lf.SetFaceName("Arial");
    m_PrinterFont = CFont(lf);
    CFont old = dc->SelectObject(*m_PrinterFont);

    // The character width: the sample's width over 52, the letters of the
    // alphabet in both cases.
    const std::string sample = kSample;
    CSize size = dc->GetTextExtent(sample);
    // At least 1 each way, so that margins and heights counted in characters do not shrink to
    // nothing.
    m_CharSize = CSize(std::max(1, size.cx / 52), std::max(1, size.cy));
    const int marginWidth = (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;

    m_PaperSize = CSize(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    if (m_bWysiwygPrinting && printerX > 0 && printerY > 0) {
        // Converts printer dots to screen pixels and takes three quarters of them: 4800 dots at
        // 600 dpi on a 96 dpi screen are 768 pixels, which gives 576.
        m_LogicalPageSize.cx = m_PaperSize.cx * screenX / printerX * 3 / 4;
        m_LogicalPageSize.cy = m_PaperSize.cy * screenY / printerY * 3 / 4;
    } else {
        // Here the page is made as wide as the whole grid plus margins, so the columns are scaled
        // onto one page. The height keeps the paper's proportions: a width of 1000 on 4800 by 6400
        // paper gives 1333.
        m_LogicalPageSize.cx = GetTotalWidth() + marginWidth;
        m_LogicalPageSize.cy = MulDiv(m_LogicalPageSize.cx, m_PaperSize.cy, std::max(1, m_PaperSize.cx));
    }

    // What is left for body rows. With a page of 1000, header and footer of 2, a gap of 1,
    // characters 16 high and heading rows of 20, it is 1000 - 96 - 20 = 884.
    m_nPageHeight = m_LogicalPageSize.cy - (m_nHeaderHeight + m_nFooterHeight + 2 * m_nGap) * m_CharSize.cy
        - GetFixedRowHeight();
    m_nNumPages = int(PageStarts(m_arRowHeights, m_nFixedRows, m_nPageHeight).size());

    m_nPageWidth = m_LogicalPageSize.cx - GetFixedColWidth() - marginWidth;
    m_nPageMultiplier = 1;
    if (m_bWysiwygPrinting) {
        // Each band of rows is printed once for each band of columns, so 3 row pages and 2 column
        // pages make 6 sheets.
        m_nPageMultiplier = int(PageStarts(m_arColWidths, m_nFixedCols, m_nPageWidth).size());
        m_nNumPages *= m_nPageMultiplier;
    }
    info->SetMaxPage(unsigned(m_nNumPages));
    info->m_nCurPage = 1;
    dc->SelectObject(old);
}

// Draws one page by moving the window origin from part to part, so that each helper can draw from
// its own zero point. It does nothing without the font from OnBeginPrinting.
void CGridCtrl::OnPrint(CDC* dc, CPrintInfo* info)
{
    if (!dc || !info || !m_PrinterFont)
        return;
    CFont old = dc->SelectObject(*m_PrinterFont);
    const int marginWidth = (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;
    // Maps the logical page onto the whole paper, so everything after this can be given in the
    // grid's own units.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(m_LogicalPageSize.cx, m_LogicalPageSize.cy);
    dc->SetViewportExt(m_PaperSize.cx, m_PaperSize.cy);
    // A negative origin pushes the drawing right by the left margin. In the same way, the negative
    // vertical offsets below move it down the page.
    dc->SetWindowOrg(-m_nLeftMargin * m_CharSize.cx, 0);

    info->m_rectDraw = CRect(0, 0, m_LogicalPageSize.cx - marginWidth, m_nHeaderHeight * m_CharSize.cy);
    PrintPageHeader(dc, info);
    dc->OffsetWindowOrg(0, -m_nHeaderHeight * m_CharSize.cy);
    dc->OffsetWindowOrg(0, -m_nGap * m_CharSize.cy);
    dc->OffsetWindowOrg(0, -GetFixedRowHeight());

    const int cur = int(info->m_nCurPage);
    const int mult = std::max(1, m_nPageMultiplier);
    // Pages go across the columns first, then down the rows. With 2 column pages, page 3 is row
    // page 2 with column page 0, and page 4 is row page 2 with column page 1.
    const int rowPage = cur / mult + (cur % mult ? 1 : 0);
    const int colPage = (cur % mult ? cur % mult : mult) - 1;
    // The same arguments as in OnBeginPrinting, so the breaks found here agree with the page count
    // announced there.
    const std::vector<int> rowStarts = PageStarts(m_arRowHeights, m_nFixedRows, m_nPageHeight);
    const std::vector<int> colStarts = m_bWysiwygPrinting
        ? PageStarts(m_arColWidths, m_nFixedCols, m_nPageWidth)
        : std::vector<int> {m_nFixedCols};
    m_nCurrPrintRow = rowPage - 1 < int(rowStarts.size()) ? rowStarts[size_t(rowPage - 1)] : m_nRows;
    const int endRow = rowPage < int(rowStarts.size()) ? rowStarts[size_t(rowPage)] : m_nRows;
    m_nPrintColumn = colPage < int(colStarts.size()) ? colStarts[size_t(colPage)] : m_nCols;
    const int endCol = colPage + 1 < int(colStarts.size()) ? colStarts[size_t(colPage + 1)] : m_nCols;

    // The page's range is kept in members because the two heading helpers read it from there.
    m_nPrintEndRow = endRow;
    PrintHeadingColumns(dc);
    info->m_rectDraw.bottom = GetFixedRowHeight();
    // The heading columns were drawn from the top of the body, so the origin goes back up for the
    // heading rows, then down and right for the body cells.
    dc->OffsetWindowOrg(0, GetFixedRowHeight());
    PrintHeadingRows(dc);
    dc->OffsetWindowOrg(-GetFixedColWidth(), -GetFixedRowHeight());

    if (m_nCurrPrintRow >= m_nRows) {
        dc->SelectObject(old);
        return;
    }
    bool firstRow = true;
    int y = 0;
    for (int r = m_nCurrPrintRow; r < endRow; ++r) {
        if (GetRowHeight(r) <= 0)
            continue;
        int saved = dc->SaveDC();
        // The offset is taken from the top of the body for each row and undone afterwards, so the
        // offsets do not add up.
        dc->OffsetWindowOrg(0, -y);
        PrintRowCells(r, dc, m_nPrintColumn, endCol, firstRow);
        dc->RestoreDC(saved);
        // Rows overlap by one unit to share a grid line: rows 20 high start at 0, 19 and 38.
        y += GetRowHeight(r) - 1;
        firstRow = false;
    }

    info->m_rectDraw.bottom = m_nFooterHeight * m_CharSize.cy;
    // The origin is set afresh, whatever the offsets before it. With a page of 1000 and a footer
    // of 32 it is -968, which puts the footer's top at 968.
    dc->SetWindowOrg(-m_nLeftMargin * m_CharSize.cx, m_nFooterHeight * m_CharSize.cy - m_LogicalPageSize.cy);
    PrintPageFooter(dc, info);
    dc->SetWindowOrg(0, 0);
    dc->SelectObject(old);
}

// Serves both the body and the heading columns. Each cell draws its bottom and right lines; the
// top line is added only in the first row and the left one only in the first column, so shared
// lines are not repeated.
void CGridCtrl::PrintRowCells(int row, CDC* dc, int firstCol, int endCol, bool firstRow)
{
    const int h = GetRowHeight(row);
    int x = 0;
    dc->SelectObject(CPen(PS_SOLID, 0, RGB(0, 0, 0)));
    for (int c = firstCol; c < endCol; ++c) {
        int w = GetColWidth(c);
        if (w <= 0)
            continue;
        // Neighbours share an edge: widths of 50 and 30 give 0 to 49 and 49 to 78.
        CRect rect(x, 0, x + w - 1, h - 1);
        // A missing cell prints no content but still gets its grid lines.
        if (CGridCellBase* cell = FindCell(row, c))
            cell->PrintCell(dc, row, c, rect);
        if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) {
            dc->MoveTo(c == firstCol ? rect.left : rect.left - 1, rect.bottom);
            dc->LineTo(rect.right, rect.bottom);
            if (firstRow) {
                dc->MoveTo(rect.left - (c == firstCol ? 0 : 1), rect.top);
                dc->LineTo(rect.right, rect.top);
            }
        }
        if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) {
            dc->MoveTo(rect.right, rect.top);
            dc->LineTo(rect.right, rect.bottom);
            if (c == firstCol) {
                dc->MoveTo(rect.left, rect.top);
                dc->LineTo(rect.left, rect.bottom);
            }
        }
        x += w - 1;
    }
}

void CGridCtrl::PrintHeadingRows(CDC* dc)
{
    int y = 0;
    for (int r = 0; r < m_nFixedRows; ++r) {
        int h = GetRowHeight(r);
        int x = 0;
        // The heading columns take their whole width, as the body starts
        // after them; the other columns overlap by their grid line, as the
        // body's cells do, so that each heading stands over its column.
        auto print = [&](int c, int pas) {
            int w = GetColWidth(c);
            if (CGridCellBase* cell = FindCell(r, c))
                cell->PrintCell(dc, r, c, CRect(x, y, x + w - 1, y + h - 1));
            x += w - pas;
        };
        for (int c = 0; c < m_nFixedCols; ++c)
            print(c, 0);
        // x already includes the heading columns, so their width is added to the limit. The first
        // column that would pass it ends the row.
        const int limit = m_nPageWidth + GetFixedColWidth();
        for (int c = m_nPrintColumn; c < m_nCols && x + GetColWidth(c) <= limit; ++c)
            print(c, 1);
        y += h;
    }
}

void CGridCtrl::PrintHeadingColumns(CDC* dc)
{
    // The heading-column cells of this page's rows, below the heading rows,
    // with their grid lines, each row overlapping the one before by its line
    // as the body's rows do.
    int y = 0;
    bool firstRow = true;
    for (int r = m_nCurrPrintRow; r < m_nPrintEndRow; ++r) {
        if (GetRowHeight(r) <= 0)
            continue;
        const int saved = dc->SaveDC();
        dc->OffsetWindowOrg(0, -y);
        // Using the body's own routine and the same step in y keeps these cells level with their
        // rows.
        PrintRowCells(r, dc, 0, m_nFixedCols, firstRow);
        dc->RestoreDC(saved);
        y += GetRowHeight(r) - 1;
        firstRow = false;
    }
}

void CGridCtrl::PrintPageHeader(CDC* dc, CPrintInfo* info)
{
    std::string centre;
    // The title comes from the nearest ancestor that has one. If none has, the centre stays empty.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (!w->windowTitle().isEmpty()) {
            centre = platform::Utf8ToCp1252(w->windowTitle().toStdString());
            break;
        }
    }
    const std::string right = LoadLangString(57344);
    LOGFONT lf = m_PrinterFont->GetLogFont();
    lf.lfWeight = FW_BOLD;
    CFont old = dc->SelectObject(CFont(lf));
    int mode = dc->SetBkMode(TRANSPARENT);
    CRect rect = info->m_rectDraw;
    const unsigned flags = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;
    dc->DrawText(centre, rect, flags | DT_CENTER);
    dc->DrawText(right, rect, flags | DT_RIGHT);
    dc->SelectObject(CPen(PS_SOLID, 0, RGB(0, 0, 0)));
    dc->MoveTo(rect.left, rect.bottom);
    dc->LineTo(rect.right, rect.bottom);
    dc->SetBkMode(mode);
    // Without this the cells printed after the header would start out with the bold font.
    dc->SelectObject(old);
}

void CGridCtrl::PrintPageFooter(CDC* dc, CPrintInfo* info)
{
    // The total is the maximum set in OnBeginPrinting, so it counts column pages as well as row
    // pages.
    const std::string right = platform::Format("Page %d of %d", int(info->m_nCurPage), int(info->GetMaxPage()));
    const std::string left = DateTimeText();
    CRect rect = info->m_rectDraw;
    dc->SelectObject(CPen(PS_SOLID, 0, RGB(0, 0, 0)));
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.right, rect.top);
    LOGFONT lf = m_PrinterFont->GetLogFont();
    lf.lfWeight = FW_BOLD;
    CFont old = dc->SelectObject(CFont(lf));
    int mode = dc->SetBkMode(TRANSPARENT);
    const unsigned flags = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;
    dc->DrawText(left, rect, flags | DT_LEFT);
    dc->DrawText(right, rect, flags | DT_RIGHT);
    dc->SetBkMode(mode);
    dc->SelectObject(old);
}

void CGridCtrl::OnEndPrinting(CDC*, CPrintInfo*)
{
    // Once the font is gone, OnPrint returns at once until OnBeginPrinting creates it again.
    m_PrinterFont.reset();
}
