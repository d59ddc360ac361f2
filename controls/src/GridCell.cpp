// Cells of the grid: attributes, drawing, measuring, printing and editing.
#include "controls/GridCell.h"

#include "controls/GridCtrl.h"
#include "controls/InPlaceEdit.h"

#include <QGuiApplication>

// Chooses the default cell by the fixed flags in this cell's own state, so those flags must be set
// before inherited attributes are read. Null while the cell has no grid; callers have to allow for
// that.
CGridDefaultCell* CGridCellBase::GetDefaultCell() const
{
    CGridCtrl* grid = GetGrid();
    if (!grid)
        return nullptr;
    uint32_t s = GetState();
    return grid->DefaultCellFor((s & GVIS_FIXEDROW) != 0, (s & GVIS_FIXEDCOL) != 0);
}

// Copies attribute by attribute through the getters and setters. The position is not copied, so
// the caller sets the coordinates itself.
void CGridCellBase::CopyFrom(const CGridCellBase& other)
{
    if (this == &other)
        return;
    SetGrid(other.GetGrid());
    SetText(other.GetText());
    SetImage(other.GetImage());
    SetData(other.GetData());
    SetState(other.GetState());
    SetFormat(other.GetFormat());
    SetTextClr(other.GetTextClr());
    SetBackClr(other.GetBackClr());
    // A font taken from the defaults is passed on as null, so that the copy keeps following the
    // grid's default font instead of freezing it.
    SetFont(other.IsDefaultFont() ? nullptr : other.GetFont());
    SetMargin(other.GetMargin());
}

bool CGridCellBase::OnSetCursor()
{
    if (CGridCtrl* grid = GetGrid())
        grid->viewport()->setCursor(Qt::ArrowCursor);
    return true;
}

namespace {

void Line(CDC* dc, int x0, int y0, int x1, int y1)
{
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

// The raised edge of a heading cell: light along the top and left, dark
// along the right and bottom.
void RaisedEdge(CDC* dc, const CRect& r)
{
    // The light pair is drawn first and the dark pair second, so the corners they share at the top
    // right and bottom left end up dark.
    dc->SelectObject(CPen(PS_SOLID, 1, GetSysColor(COLOR_3DHIGHLIGHT)));
    dc->MoveTo(r.right, r.top);
    dc->LineTo(r.left, r.top);
    dc->LineTo(r.left, r.bottom);
    dc->SelectObject(CPen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW)));
    dc->MoveTo(r.right, r.top);
    dc->LineTo(r.right, r.bottom);
    dc->LineTo(r.left, r.bottom);
}

// The outline fits a square of side s. With left 10, top 20 and s 8, ascending puts the tip at
// (14, 20) over a base from 10 to 18 at y 28; descending turns it upside down.
void Triangle(CDC* dc, int left, int top, int s, bool ascending)
{
    if (ascending) {
        Line(dc, left + s / 2, top, left + s, top + s);
        Line(dc, left + s, top + s, left, top + s);
        Line(dc, left, top + s, left + s / 2, top);
    } else {
        Line(dc, left, top, left + s, top);
        Line(dc, left + s, top, left + s / 2, top + s);
        Line(dc, left + s / 2, top + s, left, top);
    }
}

// Returns whether the image was drawn, with its width in used (0 otherwise). The fit test allows
// twice the margin beyond the rectangle: one from 10 to 20 with margin 3 takes an image up to 16
// wide, since 10 + 16 = 20 + 6.
bool DrawImageAt(CGridCtrl* grid, CDC* dc, int image, const CRect& rect, unsigned margin, bool checkFit, int& used)
{
    used = 0;
    CImageList* list = grid->GetImageList();
    if (!list || image < 0 || image >= list->GetImageCount())
        return false;
    CSize sz = list->GetImageSize(image);
    if (checkFit && (rect.left + sz.cx > rect.right + int(2 * margin) || rect.top + sz.cy > rect.bottom + int(2 * margin)))
        return false;
    list->Draw(dc, image, rect.TopLeft());
    used = sz.cx;
    return true;
}

} // namespace

// Works from back to front: background, focus frame, heading edge, image, sort arrow, text. Each
// stage shrinks the local copy of the rectangle for the next, so their order matters. The DC's
// state is saved first and restored on each way out after that.
bool CGridCellBase::Draw(CDC* dc, int row, int col, CRect rect, bool eraseBkgnd)
{
    CGridCtrl* grid = GetGrid();
    if (!grid || !dc || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    CGridDefaultCell* def = GetDefaultCell();
    if (!def) {
        dc->RestoreDC(saved);
        return false;
    }
    COLORREF textClr = GetTextClr() == CLR_DEFAULT ? def->GetTextClr() : GetTextClr();
    COLORREF bkClr;
    // A cell with a colour of its own is filled even when the caller asked for no erasing; an
    // inherited colour is filled only on request or for a selection.
    if (GetBackClr() == CLR_DEFAULT) {
        bkClr = def->GetBackClr();
    } else {
        eraseBkgnd = true;
        bkClr = GetBackClr();
    }

    const bool lines = grid->GetGridLines() != GVL_NONE;
    if (!IsFocused() && !IsDropHighlighted()) {
        CRect fill = rect;
        fill.right++;
        fill.bottom++;
        if (IsSelected() && grid->IsSelectionShown()) {
            dc->FillSolidRect(fill, grid->GetSelectionBackColour());
            dc->SetTextColor(grid->GetSelectionTextColour());
        } else {
            if (eraseBkgnd)
                dc->FillSolidRect(fill, bkClr);
            dc->SetTextColor(textClr);
        }
    } else {
        if (IsSelected() && grid->IsSelectionShown()) {
            bkClr = grid->GetSelectionBackColour();
            textClr = grid->GetSelectionTextColour();
            eraseBkgnd = true;
        }
        // The fill reaches one pixel further than the frame when grid lines show. With right at 50
        // the fill uses 51 and the frame 50 with lines, 51 without; both paths are back at 50
        // before the frame is deducted.
        rect.right++;
        rect.bottom++;
        if (eraseBkgnd)
            dc->FillSolidRect(rect, bkClr);
        if (lines) {
            rect.right--;
            rect.bottom--;
        }
        if (grid->GetFrameFocusCell())
            dc->FrameRect(rect, CBrush(textClr));
        dc->SetTextColor(textClr);
        if (!lines) {
            rect.right--;
            rect.bottom--;
        }
        rect.DeflateRect(0, 1, 1, 1);
    }

    if (IsFixed() && lines) {
        CCellID focus = grid->GetFocusCell();
        // A heading looks pressed while the focus cell lies in its row or column, provided that
        // tracking is on and the focus is a valid cell.
        bool sunken = grid->GetTrackFocusCell() && grid->IsValid(focus) && (focus.row == row || focus.col == col);
        if (sunken) {
            CRect edge = rect;
            edge.right++;
            edge.bottom++;
            dc->DrawEdge(edge, BDR_SUNKENINNER, BF_RECT);
        } else {
            RaisedEdge(dc, rect);
        }
        rect.DeflateRect(1, 1);
    }

    // When printing, the font already selected in the DC is kept.
    if (!dc->IsPrinting() && GetFontObject())
        dc->SelectObject(*GetFontObject());

    const unsigned margin = GetMargin();
    rect.DeflateRect(int(margin), 0);

    int used = 0;
    // The width returned in used is not needed here: GetTextRect moves the text past the image
    // further down.
    DrawImageAt(grid, dc, GetImage(), rect, margin, true, used);

    if (row == 0 && col == grid->GetSortColumn()) {
        const int offset = 2;
        // The arrow is the height of an M less 2 pixels above and below. An M 16 high gives 12; in
        // a rectangle 10 high that is too much and it becomes 10 - 4 = 6. At 0 or less no arrow is
        // drawn.
        int s = dc->GetTextExtent("M").cy - 2 * offset;
        if (s >= rect.Height())
            s = rect.Height() - 2 * offset;
        const bool vertical = GetFont() && GetFont()->lfEscapement == 900;
        if (s > 0 && rect.left + s < rect.right + int(2 * margin)) {
            int top = rect.bottom - offset - s;
            int left = vertical ? (rect.right - s + rect.left) / 2 : rect.right - s;
            // The light triangle goes down first, one pixel right and down, and the dark one over
            // it, which gives an embossed look.
            dc->SelectObject(CPen(PS_SOLID, 0, GetSysColor(COLOR_3DHIGHLIGHT)));
            Triangle(dc, left + 1, top + 1, s, grid->GetSortAscending());
            dc->SelectObject(CPen(PS_SOLID, 0, GetSysColor(COLOR_3DSHADOW)));
            Triangle(dc, left, top, s, grid->GetSortAscending());
            // Horizontal text gives up the arrow's width so the two do not overlap. With vertical
            // text the arrow is centred at the bottom and the width stays.
            if (!vertical)
                rect.right -= s;
        }
    }

    GetTextRect(rect);
    const std::string text = GetText();
    // The grid gets the first chance to draw the text; the plain DrawText follows only when it
    // returns false.
    if (!grid->DrawCellText(dc, row, col, text, rect, GetFormat() | DT_NOPREFIX))
        dc->DrawText(text, rect, GetFormat() | DT_NOPREFIX);
    dc->RestoreDC(saved);
    return true;
}

// Moves the left edge past the image: margin 3 and an image 16 wide shift it by 3 + 16 + 1 = 20.
// Without a valid image index the rectangle stays as it is.
bool CGridCellBase::GetTextRect(CRect& rect)
{
    CGridCtrl* grid = GetGrid();
    CImageList* list = grid ? grid->GetImageList() : nullptr;
    if (list && GetImage() >= 0 && GetImage() < list->GetImageCount())
        rect.left += int(GetMargin()) + list->GetImageSize(GetImage()).cx + 1;
    return true;
}

// The room the text needs, margins included. Without a DC a small memory one is made, which takes
// a grid and a running application. If there is still none, or the text is empty, the default
// cell's size is the answer, or an empty size without a default.
CSize CGridCellBase::GetTextExtent(const std::string& text, CDC* dc)
{
    CGridCtrl* grid = GetGrid();
    std::unique_ptr<CMemoryDC> own;
    if (!dc && !text.empty() && grid && QGuiApplication::instance()) {
        own = std::make_unique<CMemoryDC>(1, 1);
        dc = own.get();
    }
    CGridDefaultCell* def = GetDefaultCell();
    if (!dc || text.empty())
        return def ? CSize(def->GetWidth(), def->GetHeight()) : CSize();

    // The DC may belong to the caller, so its font is remembered here and put back after
    // measuring.
    CFont old = dc->GetCurrentFont();
    if (const CFont* f = GetFontObject())
        dc->SelectObject(*f);
    CSize size;
    const uint32_t format = GetFormat();
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
        int widest = 0;
        size_t start = 0;
        // The <= lets a text ending in a line break yield one last empty line; substr accepts a
        // start equal to the size.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            widest = std::max(widest, dc->GetTextExtent(line).cx);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        // The rectangle is one pixel wider than the widest line, so that this line does not wrap;
        // DrawText then only calculates the height.
        CRect r(0, 0, widest + 1, 0);
        dc->DrawText(text, r, format | DT_CALCRECT);
        size = CSize(r.Width(), r.Height());
    } else {
        size = dc->GetTextExtent(text);
    }
    TEXTMETRIC tm;
    dc->GetTextMetrics(tm);
    size.cx += tm.tmOverhang;
    dc->SelectObject(old);

    const int margin = int(GetMargin());
    // A text of 50 x 16 with margin 3 gives 62 x 22. Turned by 90 degrees (escapement in tenths of
    // a degree) it becomes 22 wide and 62 + 12 = 74 high.
    size.cx += 4 * margin;
    size.cy += 2 * margin;
    const LOGFONT* lf = GetFont();
    if (lf && (lf->lfEscapement == 900 || lf->lfEscapement == -900))
        size = CSize(size.cy, size.cx + 4 * margin);
    return size;
}

// The image stands beside the text, so widths add up while the height is the larger of the two:
// text 62 x 22 with an image 16 x 32 gives 78 x 32.
CSize CGridCellBase::GetCellExtent(CDC* dc)
{
    CSize size = GetTextExtent(GetText(), dc);
    CGridCtrl* grid = GetGrid();
    CImageList* list = grid ? grid->GetImageList() : nullptr;
    if (list && GetImage() >= 0 && GetImage() < list->GetImageCount()) {
        CSize img = list->GetImageSize(GetImage());
        size.cx += img.cx;
        size.cy = std::max(size.cy, img.cy);
    }
    return size;
}

// The base cell cannot be edited and says so with false; CGridCell opens an editor instead.
bool CGridCellBase::Edit(int, int, const CRect&, const CPoint&, int, unsigned)
{
    return false;
}

// Prints black text without a background unless shaded printing is on. Focus, selection and the
// sort arrow are left out.
bool CGridCellBase::PrintCell(CDC* dc, int /*row*/, int /*col*/, CRect rect)
{
    CGridCtrl* grid = GetGrid();
    if (!grid || !dc || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    std::optional<COLORREF> back;
    COLORREF text = RGB(0, 0, 0);
    if (grid->GetShadedPrintOut()) {
        CGridDefaultCell* def = GetDefaultCell();
        if (def) {
            // Headings get their background in any case; an ordinary cell only when its own colour
            // differs from the default one, so plain cells leave the paper bare.
            if (IsFixed())
                back = GetBackClr() != CLR_DEFAULT ? GetBackClr() : def->GetBackClr();
            else if (GetBackClr() != CLR_DEFAULT && GetBackClr() != def->GetBackClr())
                back = GetBackClr();
            bool ownBack = GetBackClr() != CLR_DEFAULT;
            // The cell's own text colour counts only together with a background of its own;
            // otherwise the default text colour is used.
            text = ownBack && GetTextClr() != CLR_DEFAULT ? GetTextClr() : def->GetTextClr();
        }
        CRect fill = rect;
        fill.right++;
        fill.bottom++;
        // On a two-colour device, text without a background has its channels scaled down: white
        // becomes (76, 150, 28).
        if (dc->GetDeviceCaps(NUMCOLORS) == 2) {
            if (!back)
                text = RGB(unsigned(GetRValue(text) * 0.3), unsigned(GetGValue(text) * 0.59), unsigned(GetBValue(text) * 0.11));
            else
                dc->FillSolidRect(fill, *back);
        } else if (back) {
            dc->FillSolidRect(fill, *back);
        }
    }
    dc->SetTextColor(text);
    if (GetFontObject())
        dc->SelectObject(*GetFontObject());
    if (IsFixed() && grid->GetGridLines() != GVL_NONE) {
        RaisedEdge(dc, rect);
        rect.DeflateRect(1, 1);
    }
    const unsigned margin = GetMargin();
    rect.DeflateRect(int(margin), 0);
    int used = 0;
    // No fit test here, unlike on screen. The text moves right only if an image was really drawn.
    if (DrawImageAt(grid, dc, GetImage(), rect, margin, false, used))
        rect.left += int(margin) + used;
    dc->DrawText(GetText(), rect, GetFormat() | DT_NOPREFIX);
    dc->RestoreDC(saved);
    return true;
}

CGridCell::CGridCell()
{
    Reset();
}

CGridCell::~CGridCell() = default;

// 0xFFFFFFFF in the format or margin, CLR_DEFAULT in a colour and a missing font all mean "take
// the default cell's". The grid link is dropped too, so SetGrid must follow before defaults can be
// found. An open editor is forgotten, not closed.
void CGridCell::Reset()
{
    CGridCellBase::Reset();
    m_strText.clear();
    m_nImage = -1;
    m_nFormat = 0xFFFFFFFF;
    m_crFgClr = CLR_DEFAULT;
    m_crBkClr = CLR_DEFAULT;
    m_plfFont.reset();
    m_nMargin = 0xFFFFFFFF;
    m_bEditing = false;
    m_pGrid = nullptr;
    m_pEditWnd = nullptr;
}

void CGridCell::SetFont(const LOGFONT* font)
{
    if (!font) {
        m_plfFont.reset();
        return;
    }
    if (!m_plfFont)
        m_plfFont = std::make_unique<LOGFONT>();
    *m_plfFont = *font;
}

// The default is looked up at each call, not stored, so a cell without a format of its own follows
// later changes.
uint32_t CGridCell::GetFormat() const
{
    if (m_nFormat == 0xFFFFFFFF) {
        CGridDefaultCell* def = GetDefaultCell();
        return def ? def->GetFormat() : 0;
    }
    return m_nFormat;
}

unsigned CGridCell::GetMargin() const
{
    if (m_nMargin == 0xFFFFFFFF) {
        CGridDefaultCell* def = GetDefaultCell();
        return def ? def->GetMargin() : 0;
    }
    return m_nMargin;
}

const LOGFONT* CGridCell::GetFont() const
{
    if (!m_plfFont) {
        CGridDefaultCell* def = GetDefaultCell();
        return def ? def->GetFont() : nullptr;
    }
    return m_plfFont.get();
}

// The result must be used before the next request: asking another cell with a font of its own
// changes the object behind the same pointer.
const CFont* CGridCell::GetFontObject() const
{
    if (m_plfFont) {
        // One font object for every cell with a font of its own, remade at
        // each request.
        static CFont shared;
        shared.CreateFontIndirect(*m_plfFont);
        return &shared;
    }
    CGridDefaultCell* def = GetDefaultCell();
    return def ? def->GetFontObject() : nullptr;
}

bool CGridCell::Edit(int row, int col, const CRect& rect, const CPoint& /*point*/, int id, unsigned ch)
{
    // While an editor is open a further call makes no second one but passes the character on to
    // it.
    if (m_bEditing) {
        if (auto* edit = qobject_cast<CInPlaceEdit*>(m_pEditWnd))
            edit->SendChar(ch);
        return true;
    }
    Qt::Alignment align = Qt::AlignLeft;
    uint32_t format = GetFormat();
    if (format & DT_RIGHT)
        align = Qt::AlignRight;
    else if (format & DT_CENTER)
        align = Qt::AlignHCenter;
    m_bEditing = true;
    m_pEditWnd = new CInPlaceEdit(GetGrid(), rect, align, id, row, col, GetText(), ch);
    return true;
}

// Only asks the editor to finish; the editing flag stays set until OnEndEdit clears it.
void CGridCell::EndEdit()
{
    if (auto* edit = qobject_cast<CInPlaceEdit*>(m_pEditWnd))
        edit->EndEdit();
}

void CGridCell::OnEndEdit()
{
    m_bEditing = false;
    m_pEditWnd = nullptr;
}

// The format is set explicitly because a default cell has no other default to fall back on. The
// colours remain CLR_DEFAULT until the grid's constructor gives them.
CGridDefaultCell::CGridDefaultCell()
{
    m_nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    m_crFgClr = CLR_DEFAULT;
    m_crBkClr = CLR_DEFAULT;
    LOGFONT lf = GetMessageBoxLogFont();
    SetFont(&lf);
}

// Null is ignored, so a default cell is never left without a font. Margin and default size follow
// from the font: the margin is the width of a blank, and the height is one and a half times the
// text's, 16 giving 24.
void CGridDefaultCell::SetFont(const LOGFONT* font)
{
    if (!font)
        return;
    m_Font.CreateFontIndirect(*font);
    CGridCell::SetFont(font);
    if (!QGuiApplication::instance()) {
        // No screen to measure with.
        SetMargin(3);
        m_Size = CSize(40, 16);
        return;
    }
    CMemoryDC dc(1, 1);
    dc.SelectObject(m_Font);
    SetMargin(unsigned(dc.GetTextExtent(" ").cx));
    m_Size = dc.GetTextExtent(" XXXXXXXXXXXX ");
    m_Size.cy = m_Size.cy * 3 / 2;
}

// Returns the new image's index, which is what a cell stores as its image.
int CImageList::Add(const QImage& image)
{
    m_images.push_back(image);
    return int(m_images.size()) - 1;
}

CSize CImageList::GetImageSize(int index) const
{
    if (index < 0 || index >= GetImageCount())
        return {};
    return {m_images[size_t(index)].width(), m_images[size_t(index)].height()};
}

// The image is first painted into a memory DC of its size and then copied with SRCCOPY, which
// replaces the pixels underneath.
bool CImageList::Draw(CDC* dc, int index, const CPoint& at) const
{
    if (!dc || index < 0 || index >= GetImageCount())
        return false;
    const QImage& img = m_images[size_t(index)];
    CMemoryDC src(img.width(), img.height());
    src.Painter().drawImage(0, 0, img);
    return dc->BitBlt(at.x, at.y, img.width(), img.height(), &src, 0, 0, SRCCOPY);
}
