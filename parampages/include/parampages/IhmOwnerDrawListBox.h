#pragma once
// A list whose items are the pictures of a block: item i shows the block's
// entry picture i, centred on white in a black frame; the chosen item's
// frame is red.
#include <QListWidget>

class CFctBase;

class CIhmOwnerDrawListBox : public QListWidget {
public:
    static constexpr uint32_t COULEUR_CADRE = 0x000000;
    static constexpr uint32_t COULEUR_CHOIX = 0x0000FF;

    explicit CIhmOwnerDrawListBox(QWidget* parent = nullptr);

    void SetFct(CFctBase* bloc) { m_pFct = bloc; }
    CFctBase* GetFct() const { return m_pFct; }
    // Adds the item of the next picture (no text of its own).
    void AddItem();
    // Every item as high as the block on the sheet (its CalcTaille) and as
    // wide as the block or its widest picture; a 40 x 40 square without a
    // block.
    QSize TailleItem() const;
    // Draws item i into rect, framed red when selected.
    void DrawItem(QPainter& p, const QRect& rect, int i, bool selectionne) const;

private:
    CFctBase* m_pFct = nullptr;
};
