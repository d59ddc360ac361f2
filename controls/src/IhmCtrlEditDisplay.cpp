/*
 * Edits a screen of one-character cells. m_screen holds the text and the fields, and the grid
 * cells are a view of it: typing and deleting change m_screen first, then RewriteCells copies the
 * characters and ColourRect or DrawZone the colours. m_sel keeps the selection, which Widened
 * stretches over the fields it touches. A drag keeps the moving zone in m_dragged and the screen
 * without it in m_saved, and each move starts again from m_saved, so trial placements never pile
 * up.
 */
#include "controls/IhmCtrlEditDisplay.h"

#include "controls/ControlBeep.h"
#include "controls/DisplayChars.h"

#include <algorithm>

CIhmCtrlEditDisplay::CIhmCtrlEditDisplay(int rows, int cols, QWidget* parent)
    : CIhmCtrlFlexGrid(rows, cols, 0, 0, parent)
{
    connect(&m_timer, &QTimer::timeout, this, [this] { OnBlinkTimer(); });
}

void CIhmCtrlEditDisplay::PreSubclassWindow()
{
    UseDisplayFont();
    const long cols = GetCols();
    if (cols > 0) {
        // Column widths are in twips, 1440 to the inch. A client 960 pixels wide at 96 pixels per
        // inch is 14400 twips, so 20 columns get 720 each, which is 48 pixels.
        const long width = long(GetClientRect().Width()) * 1440 / PixelsPerInchX() / cols;
        for (long c = 0; c < cols; ++c)
            SetColWidth(c, width);
    }
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c) {
            SetCellFormat(r, c, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            // The base class is named because the flex grid's own SetCellBackColor takes just a
            // colour, applies it at the current cell and hides this one.
            CGridCtrl::SetCellBackColor(r, c, CELL_BACK);
            CGridCtrl::SetCellTextColor(r, c, CELL_TEXT);
            SetCellText(r, c, " ");
        }
    SelectCells(0, 0, 0, 0);
    SetProp24(2);
    SetBackColorSel(0x800000);
    SetForeColorSel(0xFFFFFF);
    const CRect all = GridRect();
    // The model starts with one space per grid cell, matching the blanks just written to the
    // cells.
    m_screen.SetZone(all, std::string(size_t(all.Width() * all.Height()), ' '));
    m_timer.start(250);
}

void CIhmCtrlEditDisplay::SelectCells(int col1, int row1, int col2, int row2)
{
    // The first cell must be set before the far one: SetCol and SetRow pull the far corner back
    // onto the current cell.
    if (GetCol() != col1 || GetRow() != row1) {
        SetCol(col1);
        SetRow(row1);
    }
    if (GetColSel() != col2 || GetRowSel() != row2) {
        SetColSel(col2);
        SetRowSel(row2);
    }
    // Both corners are included and stay in the order given, so m_sel[0] and m_sel[1] remain the
    // cell that a stretched selection starts from.
    m_sel[0] = col1;
    m_sel[1] = row1;
    m_sel[2] = col2;
    m_sel[3] = row2;
}

CRect CIhmCtrlEditDisplay::GetSelection() const
{
    // Sorts the two corners and makes right and bottom exclusive: m_sel of 5, 2, 3, 2 gives the
    // rectangle 3, 2, 6, 3.
    return CRect(std::min(m_sel[0], m_sel[2]), std::min(m_sel[1], m_sel[3]), std::max(m_sel[0], m_sel[2]) + 1,
        std::max(m_sel[1], m_sel[3]) + 1);
}

CRect CIhmCtrlEditDisplay::Widened(CRect r) const
{
    m_screen.ExtendToChamps(r);
    return r;
}

// Selects r (right and bottom exclusive), keeping its orientation.
void CIhmCtrlEditDisplay::SelectRect(const CRect& r)
{
    const int c1 = r.right > r.left ? r.right - 1 : r.right + 1;
    const int r1 = r.bottom > r.top ? r.bottom - 1 : r.bottom + 1;
    if (r.right >= r.left && r.bottom >= r.top)
        SelectCells(r.left, r.top, c1, r1);
    else {
        CRect n = r;
        n.NormalizeRect();
        SelectCells(n.left, n.top, n.right - 1, n.bottom - 1);
    }
}

void CIhmCtrlEditDisplay::ColourRect(const CRect& r, COLORREF text, COLORREF back)
{
    // The rectangle is cut to the grid, so a zone that sticks out colours just the cells that
    // exist.
    for (int y = std::max(0, r.top); y < std::min(r.bottom, GetRowCount()); ++y)
        for (int x = std::max(0, r.left); x < std::min(r.right, GetColumnCount()); ++x) {
            CGridCtrl::SetCellTextColor(y, x, text);
            CGridCtrl::SetCellBackColor(y, x, back);
        }
    // The cells are drawn by the viewport: it is the one to repaint.
    viewport()->update();
}

void CIhmCtrlEditDisplay::DrawZone(const SIhmDisplayZone& zone)
{
    // The plain colours go first over the whole zone, as the field colours are laid on top of
    // them.
    ColourRect(zone.rect, CELL_TEXT, CELL_BACK);
    for (int i = 0; i < zone.nbChamps; ++i) {
        const SIhmDisplayChamp& f = zone.champs[i];
        ColourRect(f.CellRect(), f.IsModifiable() ? FIELD_MODIFIABLE : FIELD_FIXED, CELL_BACK);
    }
}

void CIhmCtrlEditDisplay::RewriteCells(const CRect& given)
{
    CRect r = given;
    r.NormalizeRect();
    for (int y = std::max(0, r.top); y < std::min(r.bottom, GetRowCount()); ++y)
        for (int x = std::max(0, r.left); x < std::min(r.right, GetColumnCount()); ++x) {
            const int i = m_screen.GetCellIndex(x, y);
            // A cell without a character in the model's text counts as blank, which still lets a
            // field fill it below.
            unsigned char ch = i >= 0 && size_t(i) < m_screen.texte.size() ? static_cast<unsigned char>(m_screen.texte[size_t(i)]) : ' ';
            // A field's cells may be blank in the text (a page keeps only the
            // plain characters there): they show the field's own text.
            for (int f = 0; f < m_screen.nbChamps; ++f) {
                const SIhmDisplayChamp& champ = m_screen.champs[f];
                // A field has one character per cell from its x: with x 4 and the text "AB", cell
                // 5 shows B. Once a field has given a non-blank character, later ones no longer
                // replace it.
                if (champ.y == y && x >= champ.x && x - champ.x < int(champ.texte.size()) && ch == ' ')
                    ch = static_cast<unsigned char>(champ.texte[size_t(x - champ.x)]);
            }
            if (ch < 32)
                ch = ' ';
            const std::string text(1, char(ch));
            // Cells that already show the right character are left alone.
            if (GetCellText(y, x) != text)
                SetCellText(y, x, text);
        }
    // The cells are drawn by the viewport: it is the one to repaint.
    viewport()->update();
}

void CIhmCtrlEditDisplay::OnChar(unsigned ch)
{
    if (m_bDragging || ch < 32 || ch > 255)
        return;
    const uint8_t code = AnsiToDisplayCode(uint8_t(ch));
    if (code == 0) {
        ControlBeep();
        return;
    }
    const CRect sel = GetSelection();
    // The area to redraw is taken before ClearRect, while the fields the selection touches can
    // still widen it.
    const CRect cleared = Widened(sel);
    m_screen.ClearRect(sel);
    SIhmDisplayZone one;
    one.SetZone(CRect(sel.left, sel.top, sel.left + 1, sel.top + 1), std::string(1, char(code)));
    m_screen.PasteZone(one);
    RewriteCells(cleared);
    ColourRect(one.rect, CELL_TEXT, CELL_BACK);
    int col = sel.left, row = sel.top;
    // The selection moves on like a caret: from the last column to the start of the next row, and
    // it stays put on the last cell of the grid.
    if (col + 1 < GetColumnCount())
        ++col;
    else if (row + 1 < GetRowCount()) {
        col = 0;
        ++row;
    }
    SelectCells(col, row, col, row);
}

void CIhmCtrlEditDisplay::StepBack()
{
    // Moves one cell back, from column 0 to the end of the row above; at cell 0, 0 nothing moves.
    int col = m_sel[0], row = m_sel[1];
    if (col > 0)
        --col;
    else if (row > 0) {
        --row;
        col = GetColumnCount() - 1;
    }
    SelectCells(col, row, col, row);
}

void CIhmCtrlEditDisplay::DeleteSelection()
{
    const CRect sel = GetSelection();
    const CRect cleared = Widened(sel);
    m_screen.ClearRect(sel);
    RewriteCells(cleared);
    SelectCells(sel.left, sel.top, sel.left, sel.top);
}

void CIhmCtrlEditDisplay::OnKeyDown(unsigned key)
{
    if (m_bDragging)
        return;
    if (key == VK_BACK) {
        const CRect sel = GetSelection();
        // With a single cell selected, backspace erases the cell before it, so the step comes
        // first and DeleteSelection reads the new position. A larger selection is just erased.
        if (sel.Width() == 1 && sel.Height() == 1)
            StepBack();
        DeleteSelection();
    } else if (key == VK_DELETE) {
        DeleteSelection();
    } else if (key >= VK_PRIOR && key <= VK_DOWN) {
        // Arrows and page keys move the current cell as the grid does.
        CIhmCtrlFlexGrid::OnKeyDown(key);
        // OnSelChangeEvent may have chosen other cells than the key did, for instance past a
        // field. This puts the grid's focus cell and range back on the stored ones.
        PutSelection();
    }
}

CCellID CIhmCtrlEditDisplay::CellAt(CPoint point)
{
    CCellID cell = GetCellFromPoint(point);
    if (!cell.IsValid()) {
        // Beyond the last row or column: the nearest cell.
        cell.row = std::clamp(cell.row, 0, GetRowCount() - 1);
        cell.col = std::clamp(cell.col, 0, GetColumnCount() - 1);
    }
    return cell;
}

void CIhmCtrlEditDisplay::OnLButtonDown(CPoint point)
{
    const CCellID cell = GetCellFromPoint(point);
    const CRect sel = GetSelection();
    // A press inside the selection of a focused editor picks the selected zone up; any other press
    // goes to the grid and selects the cell under the pointer.
    if (cell.IsValid() && sel.PtInRect(CPoint(cell.col, cell.row)) && HasEditorFocus()) {
        setUpdatesEnabled(false);
        ColourRect(sel, CELL_TEXT, CELL_BACK);
        setUpdatesEnabled(true);
        // The zone is copied out before its place is cleared, and m_saved is taken after, so that
        // m_saved is the screen without the zone.
        m_screen.ExtractZone(sel, m_dragged);
        m_screen.ClearRect(sel);
        m_saved = m_screen;
        // m_grab is the grid cell under the pointer, from which the next move is measured;
        // m_dragOrigin is where RestorePreDrag returns the zone.
        m_grab = CPoint(cell.col, cell.row);
        m_dragOrigin = CPoint(m_dragged.rect.left, m_dragged.rect.top);
        m_bDragging = true;
        m_bFromOutside = false;
        // The grab keeps mouse events coming when the pointer leaves the grid; Qt lets just a
        // visible widget grab the mouse.
        if (viewport()->isVisible())
            viewport()->grabMouse();
    } else {
        CIhmCtrlFlexGrid::OnLButtonDown(point);
        SetProp24(1);
        if (cell.IsValid())
            SelectCells(cell.col, cell.row, cell.col, cell.row);
    }
    if (!m_bDragging)
        SelectRect(Widened(CRect(m_sel[0], m_sel[1], m_sel[2] + (m_sel[2] >= m_sel[0] ? 1 : -1),
            m_sel[3] + (m_sel[3] >= m_sel[1] ? 1 : -1))));
}

void CIhmCtrlEditDisplay::OnMouseMove(CPoint point, bool leftDown)
{
    if (!m_bDragging) {
        if (!leftDown)
            return;
        const CCellID cell = CellAt(point);
        // m_sel still holds the starting cell, so each move stretches the selection from there to
        // the cell under the pointer.
        CRect r(m_sel[0], m_sel[1], cell.col, cell.row);
        // A rectangle from the first cell to the pointer's, both included.
        r.right += r.right >= r.left ? 1 : -1;
        r.bottom += r.bottom >= r.top ? 1 : -1;
        SelectRect(Widened(r));
        return;
    }
    const CRect client = GetClientRect();
    // Drops the trial placement of the previous move; otherwise the zone would meet its own fields
    // and leave copies behind.
    m_screen = m_saved;
    if (!client.PtInRect(point)) {
        RewriteCells();
        m_cursor = Qt::ForbiddenCursor;
        setCursor(m_cursor);
        SetProp24(0);
        return;
    }
    const CCellID cell = CellAt(point);
    // With m_grab at column 5 and the pointer at column 8, a shift of 3 is asked for. m_grab then
    // advances by the shift MoveZone returns, not by the pointer's own step, so that it stays in
    // line with the zone.
    const CPoint moved = m_dragged.MoveZone(CPoint(cell.col - m_grab.x, cell.row - m_grab.y), GridRect());
    m_grab.Offset(moved.x, moved.y);
    // A zone put over the cells of another field is refused, as is a fifth
    // field.
    bool overField = false;
    for (int i = 0; i < m_screen.nbChamps; ++i)
        overField = overField || m_screen.champs[i].Meets(m_dragged.rect);
    const bool ok = !overField && m_screen.PasteZone(m_dragged);
    // A refused paste must leave no trace. The selection below still follows the zone, while the
    // cells show the screen without it.
    if (!ok)
        m_screen = m_saved;
    m_cursor = ok ? Qt::ArrowCursor : Qt::ForbiddenCursor;
    setCursor(m_cursor);
    SelectRect(m_dragged.rect);
    RewriteCells();
    SetProp24(1);
}

void CIhmCtrlEditDisplay::RestorePreDrag()
{
    // The shift is the origin less the present place: a zone now at column 9 that came from column
    // 4 moves by -5.
    m_dragged.MoveZone(CPoint(m_dragOrigin.x - m_dragged.rect.left, m_dragOrigin.y - m_dragged.rect.top), GridRect());
    m_screen = m_saved;
    m_screen.PasteZone(m_dragged);
}

void CIhmCtrlEditDisplay::OnLButtonUp(CPoint point)
{
    if (m_bDragging) {
        // The screen still holds the last move's placement, so the test starts again from m_saved.
        // The zone's place is the one from the last move; the release point just tells whether it
        // fell inside the editor.
        m_screen = m_saved;
        bool overField = false;
        for (int i = 0; i < m_screen.nbChamps; ++i)
            overField = overField || m_screen.champs[i].Meets(m_dragged.rect);
        // A drop outside the editor or on a refused place puts the zone back
        // where it came from, so that nothing is lost; a zone brought from
        // outside the editor is then not placed at all.
        const bool place = GetClientRect().PtInRect(point) && !overField && m_screen.PasteZone(m_dragged);
        if (!place && !m_bFromOutside)
            RestorePreDrag();
        if (place || !m_bFromOutside) {
            DrawZone(m_dragged);
            SelectRect(m_dragged.rect);
        }
        RewriteCells();
        m_cursor = Qt::ArrowCursor;
        unsetCursor();
        // Cleared before the owner is told and before the base handler runs, so that
        // OnSelChangeEvent treats later selection changes as ordinary ones.
        m_bDragging = false;
        viewport()->releaseMouse();
        SetProp24(2);
        // The owner reads the fields of the selection now that the zone
        // stands where it was dropped or put back.
        NotifyOwner(0);
    }
    CIhmCtrlFlexGrid::OnLButtonUp(point);
}

void CIhmCtrlEditDisplay::OnSelChangeEvent()
{
    // While a zone is dragged the selection stays on it, whatever cell the grid has made current.
    if (m_bDragging) {
        SelectRect(m_dragged.rect);
    } else {
        int col = int(GetCol());
        const int row = int(GetRow());
        const CRect cellRect(col, row, col + 1, row + 1);
        const SIhmDisplayChamp* f = m_screen.FindChampInRect(cellRect);
        // m_sel has not been updated yet, so it gives the cell the selection is leaving.
        const CRect prev(m_sel[0], m_sel[1], m_sel[0] + 1, m_sel[1] + 1);
        if (f && f->Meets(prev)) {
            // One step sideways inside a field jumps out of it, as the field is selected as a
            // whole. With a field on columns 4 to 6, going from 4 to 5 lands on 7. A field that
            // reaches the grid's edge is not left on that side.
            if (col == m_sel[0] + 1 && row == m_sel[1] && f->x + int(f->texte.size()) < GetColumnCount())
                col = f->x + int(f->texte.size());
            else if (col == m_sel[0] - 1 && row == m_sel[1] && f->x - 1 >= 0)
                col = f->x - 1;
        }
        int colSel = int(GetColSel()), rowSel = int(GetRowSel());
        // After a jump the far column follows, or the selection would stretch back over the field
        // just left.
        if (col != GetCol())
            colSel = col;
        CRect r(col, row, colSel, rowSel);
        r.right += r.right >= r.left ? 1 : -1;
        r.bottom += r.bottom >= r.top ? 1 : -1;
        SelectRect(Widened(r));
    }
    NotifyOwner(0);
}

void CIhmCtrlEditDisplay::OnBlinkTimer()
{
    // Each tick switches between 2 and 0, and a 1 left by a click becomes 2. During a drag the
    // mouse handlers set the value themselves.
    if (HasEditorFocus() && !m_bDragging)
        SetProp24(GetProp24() == 2 ? 0 : 2);
}

void CIhmCtrlEditDisplay::BeginDrag(const SIhmDisplayZone& zone, int grabCol, int grabRow)
{
    m_dragged = zone;
    // Nothing was cut from this screen, so m_saved is the whole of it and a refused drop leaves it
    // as it was. grabCol and grabRow are grid cells, since OnMouseMove compares them with the
    // pointer's cell.
    m_saved = m_screen;
    m_grab = CPoint(grabCol, grabRow);
    m_dragOrigin = CPoint(zone.rect.left, zone.rect.top);
    m_bDragging = true;
    m_bFromOutside = true;
    if (viewport()->isVisible())
        viewport()->grabMouse();
}

bool CIhmCtrlEditDisplay::AddField(SIhmDisplayZone zone)
{
    const CRect sel = GetSelection();
    // The zone is a copy, so moving it to the selection's top left corner leaves the caller's zone
    // unchanged.
    zone.MoveZone(CPoint(sel.left - zone.rect.left, sel.top - zone.rect.top), GridRect());
    const bool ok = m_screen.PasteZone(zone);
    if (ok)
        DrawZone(zone);
    RewriteCells();
    return ok;
}

void CIhmCtrlEditDisplay::ClearScreen()
{
    m_screen.ClearRect(m_screen.rect);
    RedrawScreen();
}

void CIhmCtrlEditDisplay::SetSelectionModifiable(bool on)
{
    const CRect sel = GetSelection();
    for (int i = 0; i < m_screen.nbChamps; ++i) {
        SIhmDisplayChamp& f = m_screen.champs[i];
        if (!f.Meets(sel))
            continue;
        f.params[0] = on ? 1 : 0;
        f.params[1] = 1;
        ColourRect(f.CellRect(), on ? FIELD_MODIFIABLE : FIELD_FIXED, CELL_BACK);
    }
    // Selecting the same cells and running the selection event makes the owner read the changed
    // fields; as the current cell has not moved, no field is jumped.
    SelectCells(m_sel[0], m_sel[1], m_sel[2], m_sel[3]);
    OnSelChangeEvent();
}

int CIhmCtrlEditDisplay::GetSelectionModifiable() const
{
    const CRect sel = GetSelection();
    int result = -1;
    for (int i = 0; i < m_screen.nbChamps; ++i) {
        const SIhmDisplayChamp& f = m_screen.champs[i];
        if (!f.Meets(sel) || !f.MayBeModified())
            continue;
        const int v = f.IsModifiable() ? 1 : 0;
        // Returns 1 or 0 when the fields that may be modified agree, and 2 when they differ or
        // there are none: one modifiable and one fixed field give 2.
        if (result >= 0 && result != v)
            return 2;
        result = v;
    }
    return result < 0 ? 2 : result;
}
