#pragma once
// The header bar over a ladder frame's rung grid: steel blue, one picture
// button for the entry on the module's panel, and the grid's column titles
// drawn by the rung view into the bar's bottom 20 pixels, over the grid's
// columns, so that they stay in place while the rows scroll.
#include "bars/Q2ToolBar.h"

class CIhmQ2BarHeaderGrille : public CIhmQ2ToolBar {
    Q_OBJECT
public:
    enum : uint32_t {
        ID_SAISIE_QUARN = 32919,
        IDB_SAISIE_QUARN = 917,
    };
    enum : int {
        kHauteur = 30,
        // The column titles take the bar's bottom 20 pixels.
        kHauteurTitres = 20,
    };
    // Draws the column titles into the band (bar coordinates) of the strip
    // given; it does nothing while there is no grid to follow.
    using FnTitres = std::function<void(QPainter& peintre, const QWidget& bande, const QRect& zone)>;

    // commande: the frame's action of the module-style entry.
    CIhmQ2BarHeaderGrille(FnCommande commande, FnTitres titres, QWidget* parent = nullptr);

    // The strip the titles are drawn on (repainted when the grid moves).
    QWidget* GetBande() const { return Contenu(); }

protected:
    void PeindreFond(QPainter& peintre, const QRect& client) override;

private:
    FnTitres m_titres;
};
