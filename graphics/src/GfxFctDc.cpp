/*
 * Carries text, bitmap and font calls over to the device context m_dc, converting SFctRect to
 * CRect and back. SelectPolice and RestorePolice use m_Precedentes as a stack, so nested
 * selections are undone in reverse order, one restore for one select.
 */
#include "graphics/GfxFctDc.h"

#include "graphics/GfxBitmapFns.h"

int CGfxFctDc::DrawText(const std::string& texte, SFctRect& rect, uint32_t flags)
{
    CRect r(rect.left, rect.top, rect.right, rect.bottom);
    const int hauteur = DrawTextDC(m_dc, texte, r, flags);
    if ((flags & FCT_DT_CALCRECT) != 0) {
        rect = SFctRect{r.left, r.top, r.right, r.bottom};
    }
    return hauteur;
}

bool CGfxFctDc::GetBitmapSize(uint32_t id, int& cx, int& cy)
{
    const GfxImage image = LoadBitmapResource(id);
    if (!image || image->isNull()) {
        cx = 0;
        cy = 0;
        return false;
    }
    cx = image->width();
    cy = image->height();
    return true;
}

void CGfxFctDc::DrawBitmap(uint32_t id, int x, int y)
{
    const GfxImage image = LoadBitmapResource(id);
    if (!image || image->isNull()) {
        return;
    }
    // QImage shares its pixels until one side writes, so work on this copy leaves the loaded image
    // as it was.
    QImage copie = *image;
    const QImage masque = MakeMask(copie, RGB(255, 255, 255));
    const CRect source(0, 0, copie.width(), copie.height());
    DrawTransparent(copie, m_dc, CRect(x, y, x + copie.width(), y + copie.height()), masque, source);
}

void CGfxFctDc::SelectPolice(const std::string& face, int dixiemesPoint)
{
    CFont police;
    police.CreatePointFont(dixiemesPoint, face, &m_dc);
    m_Precedentes.push_back(m_dc.SelectObject(police));
}

void CGfxFctDc::RestorePolice()
{
    // A restore without a matching select finds the stack empty and does nothing.
    if (!m_Precedentes.empty()) {
        m_dc.SelectObject(m_Precedentes.back());
        m_Precedentes.pop_back();
    }
}
