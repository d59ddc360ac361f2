/*
 * Shows a set of bitmaps as one object, in which an icon appears while its state is nonzero.
 * Create loads the bitmaps and measures the area they span, SetEtats maps bit i of a mask to icon
 * i, and Draw composes the lit icons off screen at their natural size, then fits the result into
 * m_rect.
 */
#include "graphics/GfxIconeBar.h"

#include <algorithm>

#include "graphics/GfxGestObjet.h"

COLORREF CGfxIconeBar::s_crFond = 0xFFFFFF;

CGfxIconeBar::CGfxIconeBar()
{
    m_nKind = OBJ_GFX;
}

bool CGfxIconeBar::Create(const SGfxIconeDef* table, uint32_t nombre, COLORREF couleur, bool remplir)
{
    // Refused once icons exist, so a filled bar keeps its first table.
    if (nombre == 0 || table == nullptr || !m_Icones.empty()) {
        return false;
    }
    m_crBarre = couleur;
    m_bRemplir = remplir;
    for (uint32_t i = 0; i < nombre; ++i) {
        SIcone icone;
        icone.position = CPoint(static_cast<int>(table[i].x), static_cast<int>(table[i].y));
        icone.nId = table[i].nIdRessource;
        icone.image = LoadBitmapResource(icone.nId);
        // An icon whose bitmap fails to load still takes its place in the list, so that bit
        // numbers keep matching table rows.
        if (icone.image != nullptr) {
            icone.taille = GetBitmapSize(icone.image.get());
            icone.masque = MakeMask(*icone.image, s_crFond);
        }
        m_nLargeur = std::max(m_nLargeur, icone.position.x + icone.taille.cx);
        m_nHauteur = std::max(m_nHauteur, icone.position.y + icone.taille.cy);
        m_Icones.push_back(std::move(icone));
    }
    SetSize(GetSize());
    return true;
}

bool CGfxIconeBar::SetEtat(uint32_t index, uint32_t etat)
{
    if (index >= m_Icones.size()) {
        return false;
    }
    m_Icones[index].nEtat = etat;
    return true;
}

void CGfxIconeBar::SetEtats(uint32_t masque)
{
    // With five icons, SetEtat(5) fails and ends the loop; higher bits are ignored.
    for (uint32_t i = 0; i < 32; ++i) {
        if (!SetEtat(i, (masque >> i) & 1)) {
            break;
        }
    }
    if (IGfxGestVue* gest = GetGestVue()) {
        gest->InvalidateVue(m_rect);
    }
}

void CGfxIconeBar::InvalidateChanged(IGfxVue* vue, uint32_t ancien, uint32_t nouveau)
{
    if (vue == nullptr) {
        return;
    }
    const uint32_t change = ancien ^ nouveau;
    for (uint32_t i = 0; i < 32 && i < m_Icones.size(); ++i) {
        if ((change >> i & 1) == 0) {
            continue;
        }
        const SIcone& icone = m_Icones[i];
        // Icon positions are unzoomed and relative to the bar, hence the scaling before the
        // offset.
        CRect r = GfxZoomRect(CRect(icone.position, icone.taille), m_nNumerateur, m_nDenominateur);
        r.OffsetRect(m_rect.TopLeft());
        vue->Invalidate(r, false);
    }
}

void CGfxIconeBar::Draw(CDC& dc)
{
    if (m_Icones.empty() || m_nLargeur <= 0 || m_nHauteur <= 0) {
        return;
    }
    {
        CMemoryDC ecran(m_nLargeur, m_nHauteur, s_crFond);
        ecran.SetBkColor(s_crFond);
        ecran.SetBkMode(OPAQUE);
        for (SIcone& icone : m_Icones) {
            if (icone.nEtat == 0 || icone.image == nullptr) {
                continue;
            }
            DrawTransparent(*icone.image, ecran, CRect(icone.position, icone.taille), icone.masque,
                CRect(CPoint(0, 0), icone.taille));
        }
        // Copied because ecran goes away at the end of this block.
        m_Ecran = ecran.GetImage().copy();
    }
    QImage masque = MakeMask(m_Ecran, s_crFond);
    if (m_bRemplir) {
        dc.FillSolidRect(m_rect, m_crBarre);
    }
    DrawTransparent(m_Ecran, dc, m_rect, masque, CRect(0, 0, m_nLargeur, m_nHauteur));
}
