#pragma once
// A bar of two-state picture icons composed off screen: the front panel
// shows its indicators with it and switches them from a bit mask.
#include <cstdint>
#include <vector>

#include <QImage>

#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxObjet.h"

class IGfxVue;

// One icon of a bar's table: its place in the bar and its picture.
struct SGfxIconeDef {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t nIdRessource = 0;
};

class CGfxIconeBar : public CGfxObjet {
public:
    CGfxIconeBar();

    // Loads the icons of the table (all off) and sizes the bar to hold
    // them. Refused for an empty or missing table, or a bar that has icons.
    bool Create(const SGfxIconeDef* table, uint32_t nombre, COLORREF couleur, bool remplir);
    CSize GetSize() const { return {m_nLargeur, m_nHauteur}; }
    size_t GetNbIcones() const { return m_Icones.size(); }
    // False for an index out of range.
    bool SetEtat(uint32_t index, uint32_t etat);
    uint32_t GetEtat(uint32_t index) const { return index < m_Icones.size() ? m_Icones[index].nEtat : 0; }
    // Icon i takes bit i of the mask; the bar is then redrawn.
    void SetEtats(uint32_t masque);
    // Invalidates (without erasing) the icons whose bit differs.
    void InvalidateChanged(IGfxVue* vue, uint32_t ancien, uint32_t nouveau);
    void Draw(CDC& dc) override;

    // The program's background colour, the transparent colour of the bar.
    static COLORREF s_crFond;

private:
    struct SIcone {
        CPoint position;
        uint32_t nId = 0;
        GfxImage image;
        QImage masque;
        CSize taille;
        uint32_t nEtat = 0;
    };
    COLORREF m_crBarre = 0xFFFFFF;
    bool m_bRemplir = false;
    std::vector<SIcone> m_Icones;
    QImage m_Ecran; // the last composed bar, kept until the next drawing
    int m_nLargeur = 0;
    int m_nHauteur = 0;
};
