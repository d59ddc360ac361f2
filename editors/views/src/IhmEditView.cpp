/*
 * Sets up the editing sheet's kind, zoom steps, page area and outside colour, and gives the grid
 * its zone at the first display.
 */
#include "editviews/IhmEditView.h"

#include "graphics/IhmZone.h"

#include <memory>

CIhmEditView::CIhmEditView(QWidget* parent)
    : CIhmBaseView(parent)
{
    m_nKind = GFX_VUE_EDITION;
    setObjectName("CIhmEditView");
    // High byte over low byte: 0x0302 is 3/2.
    m_zooms = {
        {0x0302, 32947}, // 150 %
        {0x0504, 32948}, // 125 %
        {0x0101, 32949}, // 100 %
        {0x0304, 32950}, // 75 %
        {0x0203, 32951}, // 66 %
        {0x0102, 32952}, // 50 %
        {0x0104, 32953}, // 25 %
    };
    m_grille.SetArea(CRect(80, 20, 570, 370));
    // The colour painted outside the page.
    m_couleurFond = RGB(49, 101, 156);
}

void CIhmEditView::OnInitialUpdate()
{
    // An existing zone is kept.
    if (!m_grille.GetZone())
        m_grille.SetZone(std::make_unique<CIhmZone>());
    CIhmBaseView::OnInitialUpdate();
}
