// Printing of a project: one job of up to three sections in this order, the
// editing window (FBD sheet or ladder rungs), the supervision window and the
// summary table, each cut into pages, every page with the header and footer
// of the print settings.
#include "views/BaseView.h"

#include "Settings.h"
#include "frames/CadreInterface.h"
#include "print/TableauView.h"

#include "core/BaseKinds.h"
#include "core/LangString.h"
#include "documents/IhmProjetDoc.h"
#include "gdi/Dc.h"
#include "graphics/GfxLdFond.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t IDS_CONFIG_IMPRESSION = 36061;
constexpr uint32_t IDS_AUCUNE_VUE_IMPRESSION = 37155;
constexpr uint32_t IDS_SELECTION_EDITION_VIDE = 37547;
constexpr uint32_t IDS_SELECTION_SUPERVISION_VIDE = 37548;
// A ladder sheet is laid out this wide for printing.
constexpr int kLargeurLd = 1024;
// Printer coordinates stay within 16 bits.
constexpr double kCoordonneeMax = 32767;

// A section never takes more pages than this across or down, whatever the
// settings make of its body.
constexpr int kPagesMax = 100;
// The margins of the settings leave at least this share of the page's
// printable width and height to the body.
constexpr double kCorpsMin = 0.2;
// A body smaller than this (inches) takes no drawing.
constexpr double kCorpsMinPouces = 0.1;
// The print dialog's last page when the job's count is only known once
// printing begins.
constexpr int kPagesMaxDialogue = 0xFFFF;

int ArrondiHaut(double valeur)
{
    if (!(valeur < kPagesMax))
        return kPagesMax;
    return std::max(1, int(std::ceil(valeur - 1e-9)));
}

// The margins of the settings held to the page (inches): a pair that would
// leave the body less than kCorpsMin of the page shrinks in proportion.
std::array<double, 4> MargesPage(const std::array<double, 4>& marges, double largeur, double hauteur)
{
    std::array<double, 4> m = marges;
    const auto tenir = [](double& a, double& b, double page) {
        const double max = std::max(0.0, page * (1 - kCorpsMin));
        if (a + b > max) {
            const double facteur = max / (a + b);
            a *= facteur;
            b *= facteur;
        }
    };
    tenir(m[0], m[2], largeur);
    tenir(m[1], m[3], hauteur);
    return m;
}

} // namespace

// One section of the job: the view that draws it, its extent in the view's
// logical units, its page grid and its pages.
struct SSectionImpression {
    uint32_t code = 0;
    bool imprime = false;
    CIhmBaseView* vue = nullptr;
    CRect etendue;
    // Sheets to fill (1, 2 or 4), 0 in free mode.
    uint32_t feuilles = 0;
    uint8_t zone = 0;
    bool fond = true;
    int travers = 0;
    int bas = 0;
    int Pages() const { return travers * bas; }
    // An FBD window drawn at 1/1 for the job: its zoom and scroll position,
    // given back when the job ends.
    bool zoomRendu = false;
    uint8_t num = 1;
    uint8_t den = 1;
    CPoint defilement;
};

struct SJobImpression {
    std::array<SSectionImpression, 3> sections;
    std::unique_ptr<CIhmTableauView> tableau;
    // The section and the body of the page printing, in printer pixels.
    SSectionImpression* courante = nullptr;
    CRect corps;
    // The page's tile of the window's extent, in its logical units: a page
    // shows that and nothing of the window around it, also where the scale
    // that fits the tile leaves the body room to spare.
    CRect tuile;
    // A ladder sheet: its size before it was laid out for printing, its row
    // height and header band in logical units.
    QSize tailleLd;
    int hauteurLigneLd = 0;
    int enTeteLd = 0;
};

namespace {

// The view of the document showing that kind of window, this one first.
CIhmBaseView* VueDocument(CIhmBaseView* vue, CIhmProjetDoc* doc, uint32_t kind)
{
    if (vue->GetKind() == kind)
        return vue;
    for (QWidget* fenetre : QApplication::topLevelWidgets())
        for (CIhmBaseView* autre : fenetre->findChildren<CIhmBaseView*>())
            if (autre->GetDocument() == doc && autre->GetKind() == kind)
                return autre;
    return nullptr;
}

// Page grid of a sheet count: 1 one page, 2 side by side, 4 two by two;
// false for free mode.
bool GrilleFeuilles(uint32_t feuilles, int& travers, int& bas)
{
    switch (feuilles) {
    case 1: travers = 1, bas = 1; return true;
    case 2: travers = 2, bas = 1; return true;
    case 4: travers = 2, bas = 2; return true;
    default: return false;
    }
}

// The extent of a section's window. The whole FBD sheet, or its selection,
// fitted to sheets prints as at 1/1 whatever the window's zoom (the sheets
// fix the size on paper): the window is drawn at 1/1 for the job. In free
// mode it prints at the window's zoom, but never below 1/1: there the
// screen draws the sheet's letters larger than the zoom, which on paper cut
// a note's text at its frame and moved the labels against their blocks.
// The visible portion prints what the window shows, at its zoom.
CRect EtendueAUnSurUn(SSectionImpression& section)
{
    CIhmBaseView& vue = *section.vue;
    const uint8_t num = std::max<uint8_t>(vue.GetNumerateur(), 1);
    const uint8_t den = std::max<uint8_t>(vue.GetDenominateur(), 1);
    const CRect etendue = vue.GetPrintExtent(section.zone);
    if (etendue.IsRectEmpty() || vue.GetFondLd() || (section.zone != 1 && section.zone != 2) || (num == 1 && den == 1) ||
        (section.feuilles == 0 && num > den))
        return etendue;
    section.zoomRendu = true;
    section.num = num;
    section.den = den;
    section.defilement = vue.GetScrollPos();
    vue.SetZoom(1, 1);
    return vue.GetPrintExtent(section.zone);
}

} // namespace

CRect CIhmBaseView::GetPrintExtent(uint8_t zone)
{
    if (!m_pDoc)
        return CRect(0, 0, 0, 0);
    CRect rect(0, 0, 0, 0);
    CGfxLdFond* fond = GetFondLd();
    switch (zone) {
    case 1: {
        if (fond) {
            // The rows in use, or the first row; the grid's full width.
            rect = fond->GetRectUtilise();
            if (rect.IsRectEmpty())
                rect = fond->GetRectLigne(0);
            break;
        }
        return GetEtendueDefilement();
    }
    case 2:
        for (CGfxObjet* objet : ObjetsSelectionnes()) {
            const CRect r = objet->GetRect();
            rect = rect.IsRectEmpty() ? r : CRect(std::min(rect.left, r.left), std::min(rect.top, r.top),
                std::max(rect.right, r.right), std::max(rect.bottom, r.bottom));
        }
        break;
    default:
        rect = GetClientRectLogique();
        if (fond) {
            // From the top of the first row the window reaches.
            const CRect ligne = fond->GetRectLigneAt(fond->ClampPoint(CPoint(fond->GetRect().left + 40, rect.top)));
            if (!ligne.IsRectEmpty())
                rect.top = ligne.top;
        }
        break;
    }
    if (fond && !rect.IsRectEmpty()) {
        rect.left = 10;
        rect.right = viewport()->width() - 9;
        rect.bottom += 20;
    }
    return rect;
}

bool CIhmBaseView::OnPreparePrinting()
{
    if (!m_pDoc)
        return false;
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    info.ResetJob();
    info.m_nLangage = m_pDoc->GetLangage();
    if (!info.m_bImprimeEdition && !info.m_bImprimeSupervision && !info.m_bImprimeTableau) {
        MessageBoxStr(FormatLang(IDS_AUCUNE_VUE_IMPRESSION, LoadLangString(IDS_CONFIG_IMPRESSION)),
            platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    m_pJob = std::make_shared<SJobImpression>();
    const bool ladder = m_pDoc->GetLangage() == FCT_LANGAGE_LADDER;
    SSectionImpression& edition = m_pJob->sections[0];
    edition.code = CIhmPrintInfo::kSectionEdition;
    edition.imprime = info.m_bImprimeEdition;
    edition.vue = VueDocument(this, m_pDoc, ladder ? OBJ_VUE_LD_EDIT : OBJ_VUE_EDIT);
    edition.feuilles = ladder ? 0 : info.m_nFeuillesEdition;
    edition.zone = info.m_nZoneEdition;
    edition.fond = info.m_bFondEdition;
    SSectionImpression& supervision = m_pJob->sections[1];
    supervision.code = CIhmPrintInfo::kSectionSupervision;
    supervision.imprime = info.m_bImprimeSupervision;
    supervision.vue = VueDocument(this, m_pDoc, OBJ_VUE_SUPERVISION);
    supervision.feuilles = info.m_nFeuillesSupervision;
    supervision.zone = info.m_nZoneSupervision;
    supervision.fond = info.m_bFondSupervision;
    // An empty area is told; that window then prints nothing and the others
    // go on.
    const auto mesurer = [this](SSectionImpression& section, uint32_t message, bool& vide) {
        if (!section.imprime)
            return;
        section.etendue = section.vue ? EtendueAUnSurUn(section) : CRect(0, 0, 0, 0);
        if (section.etendue.IsRectEmpty()) {
            if (section.vue && !m_bPreparationDite)
                MessageBoxLang(message, platform::MB_OK | platform::MB_ICONWARNING);
            vide = true;
        }
    };
    mesurer(edition, IDS_SELECTION_EDITION_VIDE, info.m_bEditionVide);
    mesurer(supervision, IDS_SELECTION_SUPERVISION_VIDE, info.m_bSupervisionVide);
    SSectionImpression& tableau = m_pJob->sections[2];
    tableau.code = CIhmPrintInfo::kSectionTableau;
    tableau.imprime = info.m_bImprimeTableau;
    if (tableau.imprime)
        m_pJob->tableau = std::make_unique<CIhmTableauView>(*m_pDoc, info);
    for (const SSectionImpression& section : m_pJob->sections)
        if (section.imprime) {
            info.m_nSection = section.code;
            break;
        }
    return true;
}

int CIhmBaseView::OnBeginPrinting(CDC& dc)
{
    if (!m_pJob)
        return 0;
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    const int dpiEcran = std::max(1, viewport()->logicalDpiX());
    // The fields as for page 1 of 1, so that the bands can be measured.
    info.ReplaceHeaderFooterFields(1, 1, {}, {}, {});
    const double dpiX = std::max(1, dc.GetDeviceCaps(LOGPIXELSX));
    const double dpiY = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
    const auto m = MargesPage(info.m_Marges, dc.GetDeviceCaps(HORZRES) / dpiX, dc.GetDeviceCaps(VERTRES) / dpiY);
    const double corpsL = dc.GetDeviceCaps(HORZRES) / dpiX - m[0] - m[2];
    const double corpsH = dc.GetDeviceCaps(VERTRES) / dpiY - m[1] - m[3] - info.GetHeaderHeight(dc, dpiEcran) -
        info.GetFooterHeight(dc, dpiEcran);
    // Headers and footers that leave no room for a body print nothing.
    if (corpsL < kCorpsMinPouces || corpsH < kCorpsMinPouces)
        return 0;
    int total = 0;
    for (SSectionImpression& section : m_pJob->sections) {
        section.travers = section.bas = 0;
        if (!section.imprime)
            continue;
        if (section.code == CIhmPrintInfo::kSectionTableau) {
            // The table measures itself in screen pixels: the body's size.
            CIhmTableauView& tableau = *m_pJob->tableau;
            tableau.SetScrollSizes(CSize(int(corpsL * dpiEcran), int(corpsH * dpiEcran)));
            tableau.SetHauteurPage(int(corpsH * dpiEcran));
            QImage ecran(1, 1, QImage::Format_RGB32);
            ecran.setDotsPerMeterX(int(std::lround(dpiEcran / 0.0254)));
            ecran.setDotsPerMeterY(ecran.dotsPerMeterX());
            QPainter painter(&ecran);
            CDC dcEcran(painter);
            section.travers = 1;
            section.bas = tableau.PaginateTable(dcEcran);
        } else if (section.vue && !section.etendue.IsRectEmpty()) {
            if (CGfxLdFond* fond = section.vue->GetFondLd()) {
                // The rungs are laid out at a fixed width, then cut into
                // pages of 20 rows.
                CIhmBaseView* vue = section.vue;
                m_pJob->tailleLd = vue->size();
                vue->resize(kLargeurLd + vue->width() - vue->viewport()->width(), vue->height());
                section.etendue = vue->GetPrintExtent(section.zone);
                m_pJob->hauteurLigneLd = std::max(1, fond->GetHauteurLigne(0));
                m_pJob->enTeteLd = fond->GetHauteurEnTete(true);
                info.m_nLignesLd = std::max(1, section.etendue.Height() / m_pJob->hauteurLigneLd);
                section.travers = 1;
                section.bas = ArrondiHaut(double(info.m_nLignesLd) / CIhmPrintInfo::kLignesLdParPage);
            } else if (!GrilleFeuilles(section.feuilles, section.travers, section.bas)) {
                // Free: as many pages across as the sheet's width at scale 1
                // takes, then as many down as that scale needs.
                const double largeur = double(section.etendue.Width()) / dpiEcran;
                const double hauteur = double(section.etendue.Height()) / dpiEcran;
                section.travers = ArrondiHaut(largeur / corpsL);
                const double echelle = section.travers * corpsL / largeur;
                section.bas = ArrondiHaut(hauteur * echelle / corpsH);
            }
        }
        const size_t i = size_t(&section - m_pJob->sections.data());
        info.m_Pages[2 * i] = uint32_t(section.travers);
        info.m_Pages[2 * i + 1] = uint32_t(section.bas);
        total += section.Pages();
    }
    return total;
}

bool CIhmBaseView::OnPrepareDC(CDC& dc, int page, int pages)
{
    if (!m_pJob || page < 1 || page > pages)
        return false;
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    const int dpiEcran = std::max(1, viewport()->logicalDpiX());
    const QDateTime maintenant = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    const std::string document =
        m_pDoc->GetPathName().empty() ? m_pDoc->GetTitle() : platform::Utf8ToCp1252(m_pDoc->GetPathName());
    info.ReplaceHeaderFooterFields(page, pages,
        platform::Utf8ToCp1252(locale.toString(maintenant.date(), QLocale::ShortFormat).toStdString()),
        platform::Utf8ToCp1252(locale.toString(maintenant.time(), QLocale::ShortFormat).toStdString()), document);
    // The section of the page, and the page within it.
    SSectionImpression* section = nullptr;
    int p = page;
    for (SSectionImpression& s : m_pJob->sections) {
        if (p <= s.Pages()) {
            section = &s;
            break;
        }
        p -= s.Pages();
    }
    if (!section)
        return false;
    m_pJob->courante = section;
    info.m_nSection = section->code;
    info.m_nPageSection = uint32_t(p);
    const int travers = section->travers;
    const int bas = section->bas;
    const int colonne = (p - 1) % travers;
    const int ligne = (p - 1) / travers;
    const bool tableau = section->code == CIhmPrintInfo::kSectionTableau;
    const CRect etendue = tableau ? CRect(CPoint(0, 0), m_pJob->tableau->GetTotalSize()) : section->etendue;
    const int w = std::max(1, etendue.Width());
    const int h = std::max(1, etendue.Height());
    const double dpiX = std::max(1, dc.GetDeviceCaps(LOGPIXELSX));
    const double dpiY = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
    const auto m = MargesPage(info.m_Marges, dc.GetDeviceCaps(HORZRES) / dpiX, dc.GetDeviceCaps(VERTRES) / dpiY);
    const double enTete = info.GetHeaderHeight(dc, dpiEcran);
    const double pied = info.GetFooterHeight(dc, dpiEcran);
    const double wb = dc.GetDeviceCaps(HORZRES) - (m[0] + m[2]) * dpiX;
    const double hb = dc.GetDeviceCaps(VERTRES) - (m[1] + m[3] + enTete + pied) * dpiY;
    const bool ladder = !tableau && section->vue && section->vue->GetFondLd();
    double sx = 0;
    double sy = 0;
    double x0 = 0;
    double y0 = 0;
    if (tableau) {
        sx = wb / w;
        sy = hb / h;
    } else if (ladder) {
        // The extent's width fills the body; 20 rows and the header band
        // fill its height.
        sx = travers * wb / w;
        sy = std::min(hb / (m_pJob->enTeteLd + CIhmPrintInfo::kLignesLdParPage * m_pJob->hauteurLigneLd),
            kCoordonneeMax / h);
        x0 = etendue.left * sx;
        y0 = (etendue.top + ligne * CIhmPrintInfo::kLignesLdParPage * m_pJob->hauteurLigneLd - m_pJob->enTeteLd) * sy;
    } else {
        int t = 0;
        int b = 0;
        if (!GrilleFeuilles(section->feuilles, t, b)) {
            sx = sy = travers * wb / w;
        } else {
            const double fx = wb / w;
            const double fy = hb / h;
            if (travers == 1 && bas == 1)
                sx = sy = std::min(fx, fy);
            else
                sx = travers * fx, sy = bas * fy;
        }
        x0 = etendue.left * sx + colonne * (w * sx / travers);
        y0 = etendue.top * sy + ligne * (h * sy / bas);
    }
    m_pJob->tuile = CRect(etendue.left + colonne * w / travers, etendue.top + ligne * h / bas,
        etendue.left + (colonne + 1) * w / travers, etendue.top + (ligne + 1) * h / bas);
    const int gauche = int(m[0] * dpiX);
    const int haut = int((m[1] + enTete) * dpiY);
    m_pJob->corps = CRect(gauche, haut, gauche + int(wb), haut + int(hb));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(w, h);
    dc.SetViewportExt(int(w * sx), int(h * sy));
    dc.SetViewportOrg(int(gauche - x0), int(haut - y0));
    return true;
}

void CIhmBaseView::OnPrint(CDC& dc)
{
    if (!m_pJob || !m_pJob->courante)
        return;
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    const int dpiEcran = std::max(1, viewport()->logicalDpiX());
    const SSectionImpression& section = *m_pJob->courante;
    const CRect corps = m_pJob->corps;
    if (section.code == CIhmPrintInfo::kSectionTableau) {
        m_pJob->tableau->OnDraw(dc, int(info.m_nPageSection));
    } else if (CIhmBaseView* vue = section.vue) {
        // The page's part of the sheet, clipped to the body and to the
        // page's tile.
        CRect visible = corps;
        dc.DPtoLP(visible);
        visible.NormalizeRect();
        CGfxLdFond* fond = vue->GetFondLd();
        int premiereLigneY = 0;
        if (!fond) {
            visible = visible & m_pJob->tuile;
        } else {
            // The header band over the page's first row; nothing below its
            // last row.
            const int page = int(info.m_nPageSection);
            const int lignes = std::min(CIhmPrintInfo::kLignesLdParPage,
                info.m_nLignesLd - CIhmPrintInfo::kLignesLdParPage * (page - 1));
            premiereLigneY = section.etendue.top +
                (page - 1) * CIhmPrintInfo::kLignesLdParPage * m_pJob->hauteurLigneLd;
            visible.top = premiereLigneY - m_pJob->enTeteLd;
            visible.bottom = visible.top + m_pJob->enTeteLd + std::max(0, lignes) * m_pJob->hauteurLigneLd + 1;
        }
        const bool fondAffiche = vue->m_grille.IsAffichageFond();
        if (!section.fond)
            vue->m_grille.SetAffichageFond(false);
        const int niveau = dc.SaveDC();
        dc.IntersectClipRect(visible);
        {
            // The screen's look comes back even when drawing fails.
            struct SSurPapier {
                bool& drapeau;
                ~SSurPapier() { drapeau = false; }
            } surPapier {vue->m_bImpression = true};
            vue->Dessiner(dc, visible);
        }
        if (fond) {
            const CRect grille = fond->GetRect();
            dc.OffsetWindowOrg(0, grille.top - (premiereLigneY - m_pJob->enTeteLd));
            fond->DrawEnTete(dc);
        }
        dc.RestoreDC(niveau);
        vue->m_grille.SetAffichageFond(fondAffiche);
    }
    // The bands in printer pixels.
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    const int mode = dc.SetBkMode(TRANSPARENT);
    info.DessinerEnTete(dc, corps.left, corps.right, corps.top, dpiEcran);
    info.DessinerPied(dc, corps.left, corps.right, corps.bottom, dpiEcran);
    dc.SetBkMode(mode);
}

void CIhmBaseView::OnEndPrinting()
{
    if (m_pJob) {
        // A ladder sheet goes back to its window's width.
        for (const SSectionImpression& section : m_pJob->sections)
            if (section.vue && section.vue->GetFondLd() && m_pJob->tailleLd.isValid())
                section.vue->resize(m_pJob->tailleLd);
        for (const SSectionImpression& section : m_pJob->sections)
            if (section.vue && section.zoomRendu) {
                section.vue->SetZoom(section.num, section.den);
                section.vue->horizontalScrollBar()->setValue(section.defilement.x);
                section.vue->verticalScrollBar()->setValue(section.defilement.y);
            }
        for (const SSectionImpression& section : m_pJob->sections)
            if (section.vue)
                section.vue->viewport()->update();
    }
    m_pJob.reset();
    viewport()->update();
}

void CIhmBaseView::OnFilePrint()
{
    // The dialog opens on the application's printer; the one chosen there
    // becomes it.
    // What cannot print (no window chosen, an empty selection) is told
    // before the dialog opens; the windows are left as they were while it
    // shows, and the job is prepared again, without telling it twice, once
    // the printer is chosen.
    if (!OnPreparePrinting())
        return;
    const int derniere = DernierePageConnue();
    OnEndPrinting();
    CIhmPrintInfo& info = AppSettings().m_PrintInfo;
    QPrinter imprimante(QPrinter::HighResolution);
    info.AppliquerImprimante(imprimante);
    QPrintDialog dialogue(&imprimante, this);
    // The pages offered run to the job's last page when every section's
    // count is known before printing (sheet counts, no summary table);
    // otherwise as far as any job can go, and a page chosen past the last
    // one prints nothing.
    dialogue.setOption(QAbstractPrintDialog::PrintPageRange);
    dialogue.setMinMax(1, derniere > 0 ? derniere : kPagesMaxDialogue);
    if (dialogue.exec() != QDialog::Accepted)
        return;
    info.RetenirImprimante(imprimante);
    m_bPreparationDite = true;
    Imprimer(imprimante);
    m_bPreparationDite = false;
}

int CIhmBaseView::DernierePageConnue() const
{
    if (!m_pJob)
        return 0;
    int total = 0;
    for (const SSectionImpression& section : m_pJob->sections) {
        if (!section.imprime)
            continue;
        if (section.code == CIhmPrintInfo::kSectionTableau)
            return 0; // the table counts its pages as it lays them out
        if (section.etendue.IsRectEmpty())
            continue;
        if (section.feuilles == 0)
            return 0; // free mode: measured on the printer's page
        total += int(section.feuilles);
    }
    return total;
}

bool CIhmBaseView::OnFilePrintDirect()
{
    QPrinter imprimante(QPrinter::HighResolution);
    AppSettings().m_PrintInfo.AppliquerImprimante(imprimante);
    return Imprimer(imprimante);
}

void CIhmBaseView::OnFilePrintPreview()
{
    QPrinter imprimante(QPrinter::HighResolution);
    AppSettings().m_PrintInfo.AppliquerImprimante(imprimante);
    QPrintPreviewDialog apercu(&imprimante, this);
    // Most of the main window, so that a page can be read.
    if (QWidget* fenetre = window())
        apercu.resize(fenetre->size() * 4 / 5);
    connect(&apercu, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { Imprimer(*p); });
    // The main bar steps aside while the preview shows, and comes back after.
    auto* cadre = CadreDe(this);
    QToolBar* barre = cadre ? cadre->GetBarre(IIhmMainFrame::ID_BARRE_PRINCIPALE) : nullptr;
    const bool barreVisible = barre && barre->isVisible();
    if (barreVisible)
        cadre->ShowMainBar(false);
    apercu.exec();
    if (barreVisible)
        cadre->ShowMainBar(true);
}
