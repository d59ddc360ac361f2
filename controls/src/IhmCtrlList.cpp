/*
 * Tree-based list whose cells are painted and measured by the program instead of the Qt style.
 * InitOwnerDraw puts in a custom header and a delegate; the delegate then calls back into the list
 * for each cell, taking its height from MeasureItem, its width from ItemTextWidth and its text
 * from DrawItemText. Drawing goes through a CDC laid over the QPainter. drawRow adds the optional
 * grid lines once the cells of a row are done.
 */
#include "controls/IhmCtrlList.h"

#include "controls/IhmCtrlTheme.h"
#include "gdi/Color.h"
#include "gdi/Dc.h"
#include "platform/Text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>
#include <vector>

namespace {
constexpr int kMarge = 4;

// Draws each cell as the list wants it and gives items their height.
class ListCellDelegate final : public QStyledItemDelegate {
public:
    explicit ListCellDelegate(CIhmCtrlList* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        COLORREF back, text;
        // The highlighted first column comes before the selection test, so its cell keeps the
        // panel colour even in a selected row.
        if (m_list->m_bFirstColumnHighlight && index.column() == 0) {
            back = THEME_PANEL_COLOR;
            text = GetSysColor(COLOR_WINDOWTEXT);
        } else if (selected) {
            back = GetSysColor(COLOR_HIGHLIGHT);
            text = GetSysColor(COLOR_HIGHLIGHTTEXT);
        } else {
            back = GetSysColor(COLOR_WINDOW);
            text = GetSysColor(COLOR_WINDOWTEXT);
        }
        painter->save();
        CDC dc(*painter);
        const QRect q = option.rect;
        // QRect::right() is the last pixel inside, while CRect wants the edge just after it: a
        // cell at 10, 20 pixels wide, has right() 29 and becomes 10..30.
        const CRect cell(q.left(), q.top(), q.right() + 1, q.bottom() + 1);
        dc.FillSolidRect(cell, back);
        // MeasureText selects this same font, so widths measured there match what is drawn here.
        dc.SelectObject(CFont(LogFontFromQFont(QApplication::font())));
        dc.SetTextColor(text);
        dc.SetBkColor(back);
        m_list->DrawItemText(dc, CRect(cell.left + 1, cell.top, cell.right, cell.bottom), index);
        painter->restore();
    }

    // A negative ItemTextWidth keeps the standard width; a text 20 pixels wide gives 1 + 20 + 2 *
    // 4 = 29.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(m_list->MeasureItem());
        // The text, one pixel in from the cell's left, and a margin after it.
        if (const int largeur = m_list->ItemTextWidth(index); largeur >= 0)
            s.setWidth(1 + largeur + 2 * kMarge);
        return s;
    }

private:
    CIhmCtrlList* m_list;
};
}

CIhmCtrlList::CIhmCtrlList(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    // Lets the view measure one row and reuse its height, which holds because MeasureItem depends
    // on the font alone.
    setUniformRowHeights(true);
}

void CIhmCtrlList::InitOwnerDraw(int scale)
{
    // With a hidden header the delegate is not installed either, and the cells keep their standard
    // drawing.
    if (isHeaderHidden())
        return;
    if (scale > 1) {
        // The size is in tenths of a point: a scale of 2 asks for 190, that is 19 points.
        CFont font;
        font.CreatePointFont(95 * scale, "MS Serif");
        setFont(font.ToQFont());
    }
    // The owner-drawn header replaces the list's own: the columns keep the
    // widths they were given before it came, and the header answers clicks
    // as the old one did (a list sorted from its headings).
    QHeaderView* ancien = header();
    // Widths and clickability are copied out first because setHeader deletes the header it
    // replaces.
    std::vector<int> largeurs;
    for (int c = 0; c < ancien->count(); ++c)
        largeurs.push_back(ancien->sectionSize(c));
    const bool cliquable = ancien->sectionsClickable();
    m_pHeader = new CIhmCtrlHeader(this);
    setHeader(m_pHeader);
    m_pHeader->setSectionsClickable(cliquable);
    for (int c = 0; c < static_cast<int>(largeurs.size()); ++c)
        setColumnWidth(c, largeurs[static_cast<size_t>(c)]);
    // A header put in place once the list is shown is not shown by itself.
    setHeaderHidden(false);
    setItemDelegate(new ListCellDelegate(this));
}

void CIhmCtrlList::DrawItemText(CDC& dc, const CRect& zone, const QModelIndex& index) const
{
    // The device context draws Windows-1252 text.
    const std::string s = platform::Utf8ToCp1252(index.data().toString().left(MAX_TEXT).toStdString());
    dc.DrawText(s, zone, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

// The negative result tells sizeHint to keep the width worked out by the standard delegate.
int CIhmCtrlList::ItemTextWidth(const QModelIndex&) const
{
    return -1;
}

// One pixel is enough since only font metrics are wanted. The CDC dies on return, so the callback
// must not keep it.
int CIhmCtrlList::MeasureText(const std::function<int(CDC&)>& measure)
{
    QImage feuille(1, 1, QImage::Format_RGB32);
    QPainter painter(&feuille);
    CDC dc(painter);
    dc.SelectObject(CFont(LogFontFromQFont(QApplication::font())));
    return measure(dc);
}

// With a 300 pixel viewport and 220 taken by the other columns, 80 remain: a last column needing
// 60 is widened to 80, one needing 95 stays at 95.
void CIhmCtrlList::FitLastColumn()
{
    const int derniere = columnCount() - 1;
    if (derniere < 0)
        return;
    resizeColumnToContents(derniere);
    int reste = viewport()->width();
    for (int c = 0; c < derniere; ++c)
        reste -= columnWidth(c);
    if (columnWidth(derniere) < reste)
        setColumnWidth(derniere, reste);
}

void CIhmCtrlList::SetGridLines(bool on)
{
    if (m_bGridLines == on)
        return;
    m_bGridLines = on;
    viewport()->update();
}

void CIhmCtrlList::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cells fill their whole background, so the lines must come after them or they would be
    // painted over.
    QTreeWidget::drawRow(painter, option, index);
    if (!m_bGridLines)
        return;
    const QRect rangee = option.rect;
    painter->save();
    painter->setPen(QPen(ToQColor(GetSysColor(COLOR_3DFACE)), 0));
    painter->drawLine(0, rangee.bottom(), viewport()->width(), rangee.bottom());
    const QHeaderView* entete = header();
    for (int c = 0; c < entete->count(); ++c) {
        if (entete->isSectionHidden(c))
            continue;
        // Last pixel inside the section: position 40 and size 30 give 69. The viewport position
        // already takes horizontal scrolling into account.
        const int droite = entete->sectionViewportPosition(c) + entete->sectionSize(c) - 1;
        painter->drawLine(droite, rangee.top(), droite, rangee.bottom());
    }
    painter->restore();
}

int CIhmCtrlList::MeasureItem() const
{
    const QFontMetrics fm(font());
    return fm.height() + fm.leading() + 1;
}
