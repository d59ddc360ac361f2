#pragma once
// Addresses, ranges and the records the grid control exchanges with its
// owner: cell descriptions, notifications, display requests, cache hints.
#include "gdi/Dc.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CGridCtrl;

// Cell state bits.
enum : uint32_t {
    GVIS_FOCUSED = 0x01,
    GVIS_SELECTED = 0x02,
    GVIS_DROPHILITED = 0x04,
    GVIS_READONLY = 0x08,
    GVIS_FIXED = 0x10,
    GVIS_FIXEDROW = 0x20,
    GVIS_FIXEDCOL = 0x40,
    GVIS_MODIFIED = 0x80,
    // Not selectable by dragging the mouse over it.
    GVIS_NODRAGSELECT = 0x100,
};

// Which fields of a cell description are wanted or valid.
enum : uint32_t {
    GVIF_TEXT = 0x01,
    GVIF_IMAGE = 0x02,
    GVIF_PARAM = 0x04,
    GVIF_STATE = 0x08,
    GVIF_BKCLR = 0x10,
    GVIF_FGCLR = 0x20,
    GVIF_FORMAT = 0x40,
    GVIF_FONT = 0x80,
    GVIF_MARGIN = 0x100,
    GVIF_ALL = 0xFFFFFFFF,
};

// Notification codes sent to the owner.
enum : int {
    GVN_CLICK = -2,
    GVN_DBLCLK = -3,
    GVN_RCLICK = -5,
    GVN_SELCHANGING = -100,
    GVN_SELCHANGED = -101,
    GVN_BEGINLABELEDIT = -105,
    GVN_ENDLABELEDIT = -106,
    GVN_ODCACHEHINT = -113,
    GVN_GETDISPINFO = -150,
};

// Grid line modes.
enum : int { GVL_NONE = 0, GVL_HORZ = 1, GVL_VERT = 2, GVL_BOTH = 3 };
// Auto-size styles.
enum : unsigned { GVS_DEFAULT = 0, GVS_HEADER = 1, GVS_DATA = 2, GVS_BOTH = 3 };

// Control id of the in-place editor, timer id of the autoscroll.
constexpr int IDC_INPLACE_CONTROL = 8;
constexpr int GRID_AUTOSCROLL_TIMER = 513;

// Edit commands the grid answers.
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_SELECT_ALL = 57642;

// Virtual keys of the keyboard handlers.
enum : unsigned {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_F2 = 113,
};

// Scroll codes of the scroll handlers.
enum : int {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};
enum : int { SB_HORZ = 0, SB_VERT = 1 };

// A cell address; (-1, -1) is no cell.
struct CCellID {
    int row = -1;
    int col = -1;
    constexpr CCellID() = default;
    constexpr CCellID(int r, int c) : row(r), col(c) {}
    // Both coordinates set (not necessarily inside a grid).
    constexpr bool IsValid() const { return row >= 0 && col >= 0; }
    friend constexpr bool operator==(const CCellID&, const CCellID&) = default;
};

// First row, first column, last row, last column; all -1 is empty.
struct CCellRange {
    int minRow = -1;
    int minCol = -1;
    int maxRow = -1;
    int maxCol = -1;
    constexpr CCellRange() = default;
    constexpr CCellRange(int r0, int c0, int r1, int c1) : minRow(r0), minCol(c0), maxRow(r1), maxCol(c1) {}
    // All values set and first not after last.
    constexpr bool IsValid() const { return minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0 && minRow <= maxRow && minCol <= maxCol; }
    constexpr bool InRange(int r, int c) const { return r >= minRow && r <= maxRow && c >= minCol && c <= maxCol; }
    constexpr CCellID GetTopLeft() const { return {minRow, minCol}; }
    friend constexpr bool operator==(const CCellRange&, const CCellRange&) = default;
};

// One cell's description, exchanged with the owner in virtual mode.
struct CellDescription {
    int row = 0;
    int col = 0;
    uint32_t mask = GVIF_ALL;
    uint32_t nState = 0;
    uint32_t nFormat = 0;
    int iImage = -1;
    COLORREF crBkClr = 0xFF000000;
    COLORREF crFgClr = 0xFF000000;
    intptr_t lParam = 0;
    LOGFONT lfFont;
    unsigned nMargin = 0;
    std::string strText; // Windows-1252
};

// The header of every notification.
struct NMHDR {
    CGridCtrl* hwndFrom = nullptr;
    int idFrom = 0;
    int code = 0;
};
struct GridNotification {
    NMHDR hdr;
    int iRow = -1;
    int iColumn = -1;
};
struct GridDisplayRequest {
    NMHDR hdr;
    CellDescription item;
};
struct GridCacheHint {
    NMHDR hdr;
    CCellRange range;
};

// What receives the grid's notifications: its owner, or else the first
// ancestor widget that implements this. The header tells by its code which
// record it heads (GridNotification, GridDisplayRequest, GridCacheHint).
class IGridNotifySink {
public:
    virtual ~IGridNotifySink() = default;
    // The answer; a negative answer to GVN_BEGINLABELEDIT or
    // GVN_ENDLABELEDIT refuses the edit. A display request is filled in place.
    virtual long OnGridNotify(NMHDR* header) = 0;
    // The command the grid sends after a left release on a cell (its
    // control id, code 0).
    virtual void OnGridCommand(CGridCtrl& /*grid*/, int /*id*/, int /*code*/) {}
};

// Images drawn in cells; not owned by the grid.
class CImageList {
public:
    int Add(const QImage& image);
    int GetImageCount() const { return int(m_images.size()); }
    CSize GetImageSize(int index) const;
    bool Draw(CDC* dc, int index, const CPoint& at) const;

private:
    std::vector<QImage> m_images;
};

// Print progress handed to the grid's print steps.
struct CPrintInfo {
    unsigned m_nMinPage = 1;
    unsigned m_nMaxPage = 1;
    unsigned m_nCurPage = 1;
    bool m_bPreview = false;
    // Where the page part being printed goes, in the page's logical units.
    CRect m_rectDraw;
    void SetMinPage(unsigned n) { m_nMinPage = n; }
    void SetMaxPage(unsigned n) { m_nMaxPage = n; }
    unsigned GetMaxPage() const { return m_nMaxPage; }
};
