/*
 * Separates what the grid asks of a cell from how the cell stores it. The grid talks to the
 * abstract class, the ordinary cell keeps the values, and a default cell holds what cells of one
 * kind share. A new ordinary cell has CLR_DEFAULT as both colours and no font of its own;
 * GetDefaultCell leads to the cell that supplies them. State bits sit in the root class and are
 * read through the virtual GetState, so a class that overrides it also changes what IsSelected,
 * IsReadOnly and the like report.
 */
#pragma once
// The cells of the grid control: the abstract root with the state bits, the
// ordinary cell holding text, colours, font and margin, and the default cell
// that holds the defaults of one kind of cell.
#include "controls/GridDefs.h"

#include <memory>
#include <string>

class CGridDefaultCell;
class QWidget;

// The colour value that means: take the default cell's colour.
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

class CGridCellBase {
public:
    CGridCellBase() = default;
    virtual ~CGridCellBase() = default;
    // Cells are handled through base pointers, where a plain copy would cut off the derived part;
    // CopyFrom goes through the virtual setters instead.
    CGridCellBase(const CGridCellBase&) = delete;
    CGridCellBase& operator=(const CGridCellBase&) = delete;

    virtual void SetText(const std::string& text) = 0;
    virtual void SetImage(int image) = 0;
    virtual void SetData(intptr_t data) = 0;
    // Replaces the whole set of bits. To add one, pass the old ones too: SetState(GetState() |
    // GVIS_SELECTED) keeps the focus bit, SetState(GVIS_SELECTED) drops it.
    virtual void SetState(uint32_t state) { m_nState = state; }
    virtual void SetFormat(uint32_t format) = 0;
    virtual void SetTextClr(COLORREF c) = 0;
    virtual void SetBackClr(COLORREF c) = 0;
    // None removes the cell's own font.
    virtual void SetFont(const LOGFONT* font) = 0;
    virtual void SetMargin(unsigned margin) = 0;
    virtual void SetGrid(CGridCtrl* grid) = 0;
    virtual void SetCoords(int row, int col) = 0;

    // Never none: an empty text is an empty string.
    virtual std::string GetText() const = 0;
    virtual std::string GetTipText() const { return GetText(); }
    virtual int GetImage() const = 0;
    virtual intptr_t GetData() const = 0;
    virtual uint32_t GetState() const { return m_nState; }
    virtual uint32_t GetFormat() const = 0;
    virtual COLORREF GetTextClr() const = 0;
    virtual COLORREF GetBackClr() const = 0;
    virtual const LOGFONT* GetFont() const = 0;
    virtual const CFont* GetFontObject() const = 0;
    virtual CGridCtrl* GetGrid() const = 0;
    virtual QWidget* GetEditWnd() const = 0;
    virtual unsigned GetMargin() const = 0;
    // The grid's default cell for this cell's kind; none without a grid.
    virtual CGridDefaultCell* GetDefaultCell() const;

    virtual bool IsDefaultFont() const = 0;
    virtual bool IsEditing() const = 0;
    // These tests call GetState and do not read m_nState, so a default cell reports read-only
    // whatever its stored bits are.
    bool IsFocused() const { return GetState() & GVIS_FOCUSED; }
    bool IsFixed() const { return GetState() & GVIS_FIXED; }
    bool IsFixedCol() const { return GetState() & GVIS_FIXEDCOL; }
    bool IsFixedRow() const { return GetState() & GVIS_FIXEDROW; }
    bool IsSelected() const { return GetState() & GVIS_SELECTED; }
    bool IsReadOnly() const { return GetState() & GVIS_READONLY; }
    bool IsModified() const { return GetState() & GVIS_MODIFIED; }
    bool IsDropHighlighted() const { return GetState() & GVIS_DROPHILITED; }

    // Copies everything of another cell through the setters.
    virtual void CopyFrom(const CGridCellBase& other);
    // Clears just the bits kept here; a class with data of its own has to override it, as
    // CGridCell does.
    virtual void Reset() { m_nState = 0; }

    virtual bool Draw(CDC* dc, int row, int col, CRect rect, bool eraseBkgnd = true);
    virtual bool GetTextRect(CRect& rect);
    virtual bool GetTipTextRect(CRect& rect) { return GetTextRect(rect); }
    virtual CSize GetTextExtent(const std::string& text, CDC* dc = nullptr);
    virtual CSize GetCellExtent(CDC* dc);

    virtual bool Edit(int row, int col, const CRect& rect, const CPoint& point, int id, unsigned ch);
    // Accepts any text; a cell type that restricts its content overrides this and returns false to
    // refuse.
    virtual bool ValidateEdit(const std::string& /*text*/) { return true; }
    virtual void EndEdit() {}
    virtual bool PrintCell(CDC* dc, int row, int col, CRect rect);

    virtual void OnEndEdit() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseLeave() {}
    virtual void OnClick(const CPoint& /*pointCellRelative*/) {}
    virtual void OnClickDown(const CPoint& /*pointCellRelative*/) {}
    virtual void OnRClick(const CPoint& /*pointCellRelative*/) {}
    virtual void OnDblClick(const CPoint& /*pointCellRelative*/) {}
    // Sets the arrow cursor; true.
    virtual bool OnSetCursor();

protected:
    uint32_t m_nState = 0;
};

class CGridCell : public CGridCellBase {
public:
    CGridCell();
    ~CGridCell() override;

    void SetText(const std::string& text) override { m_strText = text; }
    void SetImage(int image) override { m_nImage = image; }
    void SetData(intptr_t data) override { m_lParam = data; }
    void SetFormat(uint32_t format) override { m_nFormat = format; }
    void SetTextClr(COLORREF c) override { m_crFgClr = c; }
    void SetBackClr(COLORREF c) override { m_crBkClr = c; }
    void SetFont(const LOGFONT* font) override;
    void SetMargin(unsigned margin) override { m_nMargin = margin; }
    void SetGrid(CGridCtrl* grid) override { m_pGrid = grid; }
    // The position is dropped: the cell does not know its row and column, so it can move to
    // another row without an update. Draw and Edit are given both.
    void SetCoords(int /*row*/, int /*col*/) override {}

    std::string GetText() const override { return m_strText; }
    int GetImage() const override { return m_nImage; }
    intptr_t GetData() const override { return m_lParam; }
    uint32_t GetFormat() const override;
    // Gives the stored value as it is. A cell without a colour of its own returns CLR_DEFAULT,
    // which is no colour to paint with: the caller replaces it by the default cell's.
    COLORREF GetTextClr() const override { return m_crFgClr; }
    COLORREF GetBackClr() const override { return m_crBkClr; }
    const LOGFONT* GetFont() const override;
    const CFont* GetFontObject() const override;
    CGridCtrl* GetGrid() const override { return m_pGrid; }
    QWidget* GetEditWnd() const override { return m_pEditWnd; }
    unsigned GetMargin() const override;
    bool IsDefaultFont() const override { return !m_plfFont; }
    bool IsEditing() const override { return m_bEditing; }

    void Reset() override;
    bool Edit(int row, int col, const CRect& rect, const CPoint& point, int id, unsigned ch) override;
    void EndEdit() override;
    void OnEndEdit() override;

protected:
    std::string m_strText;
    intptr_t m_lParam = 0;
    int m_nImage = -1;
    uint32_t m_nFormat = 0xFFFFFFFF;
    COLORREF m_crFgClr = CLR_DEFAULT;
    COLORREF m_crBkClr = CLR_DEFAULT;
    std::unique_ptr<LOGFONT> m_plfFont;
    unsigned m_nMargin = 0xFFFFFFFF;
    bool m_bEditing = false;
    CGridCtrl* m_pGrid = nullptr;
    QWidget* m_pEditWnd = nullptr;
};

// Adds a size and a style to the values of an ordinary cell. It is shared, so a change made here
// shows in the cells that still rely on it.
class CGridDefaultCell : public CGridCell {
public:
    CGridDefaultCell();

    unsigned GetStyle() const { return m_dwStyle; }
    void SetStyle(unsigned style) { m_dwStyle = style; }
    int GetWidth() const { return m_Size.cx; }
    int GetHeight() const { return m_Size.cy; }
    void SetWidth(int w) { m_Size.cx = w; }
    void SetHeight(int h) { m_Size.cy = h; }

    // Stores the font and measures the default size and margin with it.
    void SetFont(const LOGFONT* font) override;
    const LOGFONT* GetFont() const override { return m_plfFont.get(); }
    const CFont* GetFontObject() const override { return &m_Font; }
    uint32_t GetState() const override { return m_nState | GVIS_READONLY; }
    // Data and state cannot be set on a default cell, so CopyFrom, which works through the
    // setters, leaves both unchanged.
    void SetData(intptr_t) override {}
    void SetState(uint32_t) override {}

private:
    // Width 30 and height 10 hold until a font is measured. SetFont overwrites the size, so call
    // SetWidth or SetHeight after it.
    CSize m_Size {30, 10};
    CFont m_Font;
    unsigned m_dwStyle = 0;
};
