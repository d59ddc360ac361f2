/*
 * Shows a block's alternative pictures as a list, one row per picture, with the row number as the
 * index of the picture. The item delegate holds no drawing code: it passes painting and measuring
 * back to the list, which asks the block for its size and its bitmaps.
 */
#include "parampages/IhmOwnerDrawListBox.h"

#include "blocks/FctBase.h"
#include "gdi/Color.h"
#include "graphics/GfxBitmapFns.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kTailleSansBloc = 40;

class CDelegueImages final : public QStyledItemDelegate {
public:
    // The list is also the delegate's parent, so Qt deletes the delegate with it and the pointer
    // stays valid throughout.
    explicit CDelegueImages(CIhmOwnerDrawListBox* liste) : QStyledItemDelegate(liste), m_pListe(liste) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_pListe->DrawItem(*p, option.rect, index.row(), (option.state & QStyle::State_Selected) != 0);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_pListe->TailleItem(); }

private:
    CIhmOwnerDrawListBox* m_pListe;
};

} // namespace

CIhmOwnerDrawListBox::CIhmOwnerDrawListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new CDelegueImages(this));
    // Holds because TailleItem does not depend on the row; a size that varied by row would break
    // the layout.
    setUniformItemSizes(true);
}

// The text stays empty because DrawItem works from the row number alone.
void CIhmOwnerDrawListBox::AddItem() { addItem(QString()); }

// Only the width grows with the pictures: a block of 48 x 32 with a picture 60 wide gives 60 x 32.
// Without a block the rows are 40 x 40 squares.
QSize CIhmOwnerDrawListBox::TailleItem() const
{
    if (m_pFct == nullptr)
        return {kTailleSansBloc, kTailleSansBloc};
    // The block's own size on the sheet; a picture wider than the block
    // still shows whole beside the others.
    int cx = 0;
    int cy = 0;
    m_pFct->CalcTaille(cx, cy);
    for (int i = 0; i < m_pFct->GetNbEntreesBitmap(); ++i) {
        if (GfxImage image = LoadBitmapResource(m_pFct->GetBitmapEntree(i)))
            cx = std::max(cx, image->width());
    }
    return {cx, cy};
}

void CIhmOwnerDrawListBox::DrawItem(QPainter& p, const QRect& rect, int i, bool selectionne) const
{
    p.save();
    if (m_pFct != nullptr && i >= 0 && i < m_pFct->GetNbEntreesBitmap()) {
        p.fillRect(rect, Qt::white);
        if (GfxImage image = LoadBitmapResource(m_pFct->GetBitmapEntree(i))) {
            // Centred: a picture 40 wide in a row 60 wide starts 10 to the right. One larger than
            // the row starts at the row's corner instead of at a negative offset.
            const QPoint coin(rect.left() + std::max(0, (rect.width() - image->width()) / 2),
                rect.top() + std::max(0, (rect.height() - image->height()) / 2));
            p.drawImage(coin, *image);
        } else {
            // No picture in the program for this choice: its number keeps
            // the choices apart.
            p.setPen(Qt::black);
            p.drawText(rect, Qt::AlignCenter, QString::number(i + 1));
        }
        p.setPen(ToQColor(COULEUR_CADRE));
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline extends one pixel beyond the rectangle's width and height, so both
        // are reduced by 1 to stay inside the row.
        p.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    // Drawn last and on the same rectangle, so the selection colour covers the ordinary frame.
    if (selectionne) {
        p.setPen(ToQColor(COULEUR_CHOIX));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    p.restore();
}
