#pragma once
// A bar of slots: each slot of a static table of item descriptors holds a
// skinned button, an embedded control or nothing (a gap of a set width, or
// a gap that stretches over what the others leave), and each window stands
// centred in its slot. Buttons run their command through the main frame's
// command table and follow its enabled and checked states.
#include "bars/Q2Button.h"

#include <QColor>
#include <QToolBar>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QPainter;

// One slot of a bar.
struct SQ2ItemBarre {
    QWidget* fenetre = nullptr;
    uint32_t normal = 0;
    uint32_t enfonce = 0;
    uint32_t survol = 0;
    uint32_t inactif = 0;
    uint32_t id = 0;
    // Bits 0-30: the width of a slot without window; bit 31: the slot
    // stretches, that width its minimum.
    uint32_t largeur = 0;
    uint32_t alternate = 0;
    uint32_t visible = 1;
};
inline constexpr uint32_t kQ2Etire = 0x80000000u;

class CIhmQ2ToolBar : public QToolBar {
    Q_OBJECT
public:
    // The command of an id (the main frame's command table).
    using FnCommande = std::function<QAction*(uint32_t id)>;

    CIhmQ2ToolBar(const QString& titre, std::vector<SQ2ItemBarre> items, FnCommande commande,
        QWidget* parent = nullptr);

    ~CIhmQ2ToolBar() override;

    // Makes the buttons of the descriptors, then the subclass's items.
    bool CreateBar();
    // Slot widths and window places, for the bar's width now: the slots
    // that do not fit go to further rows.
    void RecalcLayout();
    // The rows that the last layout made.
    int GetRangees() const { return m_nRangeesPlacees; }
    // The window of the first descriptor of that id, hidden or not.
    QWidget* GetItem(uint32_t id) const;
    // Shows or hides an item; a hidden one takes no room.
    void ShowItem(uint32_t id, bool show);
    const std::vector<SQ2ItemBarre>& GetItems() const { return m_items; }
    // The slots' rectangles of the last layout.
    const std::vector<QRect>& GetPlaces() const { return m_places; }
    int GetHauteur() const { return m_nHauteur; }
    // The bar's background: steel blue unless a bar chooses another.
    void SetFond(const QColor& fond);
    // A picture tiled over the background instead of the colour.
    void SetMotifFond(const QImage& motif);
    QColor GetFond() const { return m_fond; }

protected:
    virtual CIhmQ2Button* CreateItem();
    virtual bool InitItems() { return true; }
    // Paints the strip under the items: the background colour, or the
    // tiled picture.
    virtual void PeindreFond(QPainter& peintre, const QRect& client);
    // The descriptor of an id, null when none.
    SQ2ItemBarre* Item(uint32_t id);
    QWidget* Contenu() const { return m_pContenu; }
    // Each slot's width without stretching: its window's width + 4, its
    // own width, 0 when hidden.
    std::vector<int> LargeursSlots() const;

    std::vector<SQ2ItemBarre> m_items;
    FnCommande m_commande;
    int m_nHauteur = 0;

private:
    class CContenu;
    QWidget* m_pContenu;
    std::vector<QRect> m_places;
    // The rows whose height the bar asks, and those of the last layout.
    int m_nRangees = 1;
    int m_nRangeesPlacees = 1;
    QColor m_fond{49, 101, 156};
    QImage m_motif;
};
