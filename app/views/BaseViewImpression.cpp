// Printing of a view: the editing window of the project, page by page in the
// chosen page grid, with the header and footer of the print settings.
#include "views/BaseView.h"

#include "Settings.h"

#include "core/LangString.h"
#include "editors/IhmProjetDoc.h"
#include "gdi/Dc.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t IDS_CONFIG_IMPRESSION = 36061;
constexpr uint32_t IDS_AUCUNE_VUE_IMPRESSION = 37155;
constexpr uint32_t IDS_SELECTION_EDITION_VIDE = 37547;
// The printer's resolution is held to this many dots per inch.
constexpr int kResolutionMax = 600;

// Rounds up to a page count of at least 1. The small tolerance absorbs floating-point noise:
// 2.0000000001 gives 2, 2.1 gives 3, and 0 gives 1.
int ArrondiHaut(double valeur)
{
    return std::max(1, int(std::ceil(valeur - 1e-9)));
}

} // namespace

// Zone 1 is the whole scrollable sheet, 2 the box around the selected objects, and other values
// the view's client area. Without a document or a selection the result is empty.
CRect CIhmBaseView::GetPrintExtent(uint8_t zone)
{
    if (!m_pDoc)
        return CRect(0, 0, 0, 0);
    switch (zone) {
    case 1: {
        const CSize taille = GetTailleDefilement();
        return CRect(0, 0, taille.cx, taille.cy);
    }
    case 2: {
        CRect rect(0, 0, 0, 0);
        for (CGfxObjet* objet : ObjetsSelectionnes()) {
            const CRect r = objet->GetRect();
            // The first object replaces the empty rectangle instead of being joined to it;
            // otherwise the origin would always be part of the box.
            rect = rect.IsRectEmpty() ? r : CRect(std::min(rect.left, r.left), std::min(rect.top, r.top),
                std::max(rect.right, r.right), std::max(rect.bottom, r.bottom));
        }
        return rect;
    }
    default: return GetClientRectLogique();
    }
}

// False stops the job before the printer is started. An empty zone still returns true after its
// message: it sets m_bEditionVide, and OnBeginPrinting then counts no pages.
bool CIhmBaseView::OnPreparePrinting()
{
    if (!m_pDoc)
        return false;
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    info.ResetJob();
    if (!info.m_bImprimeEdition && !info.m_bImprimeSupervision && !info.m_bImprimeTableau) {
        MessageBoxStr(FormatLang(IDS_AUCUNE_VUE_IMPRESSION, LoadLangString(IDS_CONFIG_IMPRESSION)),
            platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    m_rectImpression = CRect(0, 0, 0, 0);
    if (info.m_bImprimeEdition) {
        m_rectImpression = GetPrintExtent(info.m_nZoneEdition);
        if (m_rectImpression.IsRectEmpty()) {
            MessageBoxLang(IDS_SELECTION_EDITION_VIDE, platform::MB_OK | platform::MB_ICONWARNING);
            info.m_bEditionVide = true;
        }
    }
    return true;
}

// Returns the number of pages and leaves the grid in m_Pages, across then down, for OnPrepareDC.
// The body is measured in inches, which lets screen and printer resolutions be compared.
int CIhmBaseView::OnBeginPrinting(CDC& dc)
{
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    const int dpiEcran = std::max(1, viewport()->logicalDpiX());
    // The fields as for page 1 of 1, so that the bands can be measured.
    info.ReplaceHeaderFooterFields(1, 1, {}, {}, {});
    const double dpiX = std::max(1, dc.GetDeviceCaps(LOGPIXELSX));
    const double dpiY = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
    // In the order left, top, right, bottom.
    const auto& m = info.m_Marges;
    const double corpsL = dc.GetDeviceCaps(HORZRES) / dpiX - m[0] - m[2];
    const double corpsH = dc.GetDeviceCaps(VERTRES) / dpiY - m[1] - m[3] - info.GetHeaderHeight(dc, dpiEcran) -
        info.GetFooterHeight(dc, dpiEcran);
    // Margins and bands that leave no room for a body also give no pages.
    if (!info.m_bImprimeEdition || info.m_bEditionVide || corpsL <= 0 || corpsH <= 0)
        return 0;
    switch (info.m_nFeuillesEdition) {
    case 1: info.m_Pages[0] = 1, info.m_Pages[1] = 1; break;
    case 2: info.m_Pages[0] = 2, info.m_Pages[1] = 1; break;
    case 4: info.m_Pages[0] = 2, info.m_Pages[1] = 2; break;
    default: {
        // Free: as many pages across as the sheet's width at scale 1 takes,
        // then as many down as that scale needs.
        const double largeur = double(m_rectImpression.Width()) / dpiEcran;
        const double hauteur = double(m_rectImpression.Height()) / dpiEcran;
        // A sheet of 20 by 15 inches on a body of 7.5 by 10 takes 3 pages across (2.67 rounded
        // up). The scale becomes 3 * 7.5 / 20 = 1.125, the height 16.875 inches, hence 2 pages
        // down and 6 in all.
        const int travers = ArrondiHaut(largeur / corpsL);
        const double echelle = travers * corpsL / largeur;
        info.m_Pages[0] = uint32_t(travers);
        info.m_Pages[1] = uint32_t(ArrondiHaut(hauteur * echelle / corpsH));
        break;
    }
    }
    return int(info.m_Pages[0] * info.m_Pages[1]);
}

// Sets the mapping that brings this page's part of the sheet onto the body, and keeps the body in
// m_corpsPage for OnPrint. It needs the grid from OnBeginPrinting.
bool CIhmBaseView::OnPrepareDC(CDC& dc, int page, int pages)
{
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    const int dpiEcran = std::max(1, viewport()->logicalDpiX());
    const QDateTime maintenant = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    // A document never saved has no path, and its title stands in.
    const std::string document = m_pDoc->GetPathName().empty() ? m_pDoc->GetTitle() : m_pDoc->GetPathName();
    info.ReplaceHeaderFooterFields(page, pages,
        platform::Utf8ToCp1252(locale.toString(maintenant.date(), QLocale::ShortFormat).toStdString()),
        platform::Utf8ToCp1252(locale.toString(maintenant.time(), QLocale::ShortFormat).toStdString()), document);
    const int travers = int(info.m_Pages[0]);
    const int bas = int(info.m_Pages[1]);
    if (page < 1 || page > pages || page > travers * bas)
        return false;
    // Pages run along a row first: with 3 across, page 5 is column 1, row 1, both counted from 0.
    const int colonne = (page - 1) % travers;
    const int ligne = (page - 1) / travers;
    const int w = std::max(1, m_rectImpression.Width());
    const int h = std::max(1, m_rectImpression.Height());
    const double dpiX = std::max(1, dc.GetDeviceCaps(LOGPIXELSX));
    const double dpiY = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
    const auto& m = info.m_Marges;
    const double enTete = info.GetHeaderHeight(dc, dpiEcran);
    const double pied = info.GetFooterHeight(dc, dpiEcran);
    const double wb = dc.GetDeviceCaps(HORZRES) - (m[0] + m[2]) * dpiX;
    const double hb = dc.GetDeviceCaps(VERTRES) - (m[1] + m[3] + enTete + pied) * dpiY;
    double sx = 0;
    double sy = 0;
    if (info.m_nFeuillesEdition == 0) {
        // One scale for both axes keeps the proportions; the width fills the row of pages exactly.
        sx = sy = travers * wb / w;
    } else {
        const double fx = wb / w;
        const double fy = hb / h;
        // A single page takes the smaller scale, so the whole extent fits undistorted. A larger
        // grid is filled in both directions, each axis with its own scale.
        if (travers == 1 && bas == 1)
            sx = sy = std::min(fx, fy);
        else
            sx = travers * fx, sy = bas * fy;
    }
    // Distance in printer pixels from the logical origin to this page's corner, counting an extent
    // that does not start at 0.
    const double x0 = m_rectImpression.left * sx + colonne * (w * sx / travers);
    const double y0 = m_rectImpression.top * sy + ligne * (h * sy / bas);
    const int gauche = int(m[0] * dpiX);
    const int haut = int((m[1] + enTete) * dpiY);
    m_corpsPage = CRect(gauche, haut, gauche + int(wb), haut + int(hb));
    // The mode comes first, because the fixed mapping modes ignore the extents set below.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(w, h);
    dc.SetViewportExt(int(w * sx), int(h * sy));
    // Moving the origin back by x0 and y0 puts the page's corner at the body's top left.
    dc.SetViewportOrg(int(gauche - x0), int(haut - y0));
    return true;
}

void CIhmBaseView::OnPrint(CDC& dc)
{
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    const int dpiEcran = std::max(1, viewport()->logicalDpiX());
    // The page's part of the sheet, clipped to the body.
    CRect visible = m_corpsPage;
    // Must be done while the mapping of OnPrepareDC is in force, before the switch to MM_TEXT
    // below.
    dc.DPtoLP(visible);
    visible.NormalizeRect();
    // The grid also serves the screen, so its background setting is put back after drawing.
    const bool fond = m_grille.IsAffichageFond();
    if (!info.m_bFondEdition)
        m_grille.SetAffichageFond(false);
    // The clip has to go before the bands are drawn, since they lie outside the body.
    const int niveau = dc.SaveDC();
    dc.IntersectClipRect(visible);
    Dessiner(dc, visible);
    dc.RestoreDC(niveau);
    m_grille.SetAffichageFond(fond);
    // The bands in printer pixels.
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    const int mode = dc.SetBkMode(TRANSPARENT);
    info.DessinerEnTete(dc, m_corpsPage.left, m_corpsPage.right, m_corpsPage.top, dpiEcran);
    info.DessinerPied(dc, m_corpsPage.left, m_corpsPage.right, m_corpsPage.bottom, dpiEcran);
    dc.SetBkMode(mode);
}

void CIhmBaseView::OnEndPrinting()
{
    m_rectImpression = CRect(0, 0, 0, 0);
    viewport()->update();
}

// Runs a whole job, for the printer and for the preview. True means that at least one page was
// drawn.
bool CIhmBaseView::Imprimer(QPrinter& imprimante)
{
    // The resolution cannot be changed once the painter is active.
    if (imprimante.resolution() > kResolutionMax)
        imprimante.setResolution(kResolutionMax);
    if (!OnPreparePrinting())
        return false;
    QPainter painter;
    if (!painter.begin(&imprimante)) {
        OnEndPrinting();
        return false;
    }
    bool imprime = false;
    {
        // The block ends the device context before painter.end().
        CDC dc(painter, DcOptions {true, false, 0});
        const int pages = OnBeginPrinting(dc);
        for (int page = 1; page <= pages; ++page) {
            // The first page is already there once the painter has begun.
            if (page > 1 && !imprimante.newPage())
                break;
            // Each page starts from the same state, so no mapping carries over to the next.
            const int niveau = dc.SaveDC();
            if (!OnPrepareDC(dc, page, pages)) {
                dc.RestoreDC(niveau);
                break;
            }
            OnPrint(dc);
            dc.RestoreDC(niveau);
            imprime = true;
        }
    }
    painter.end();
    OnEndPrinting();
    return imprime;
}

void CIhmBaseView::OnFilePrint()
{
    QPrinter imprimante(QPrinter::HighResolution);
    QPrintDialog dialogue(&imprimante, this);
    if (dialogue.exec() != QDialog::Accepted)
        return;
    Imprimer(imprimante);
}

void CIhmBaseView::OnFilePrintPreview()
{
    QPrinter imprimante(QPrinter::HighResolution);
    QPrintPreviewDialog apercu(&imprimante, this);
    // The preview asks again whenever it needs its pages redrawn, and each request runs the whole
    // job afresh on the printer it passes.
    connect(&apercu, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { Imprimer(*p); });
    apercu.exec();
}
