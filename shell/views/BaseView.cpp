/*
 * Shows a project document's graphic objects in a scrolling window, lets them be selected and
 * edited, and stores the view in the project file. A paint goes from paintEvent() to
 * RendreImage(), which draws into the buffer m_tampon through Dessiner(): background and grid,
 * then objects, then the outlines of the action in progress. Coordinates called logical are
 * viewport pixels plus the scroll position, with the zoom already in them. Nothing is drawn until
 * SetZoneDessin() or SetZoom() has set m_bZoneDefinie. After loading, AfterLoad() must follow
 * Serialize(), since it uses the identifiers read there to fetch the objects.
 */
#include "views/BaseView.h"

#include "WindowPlacement.h"
#include "frames/CadreInterface.h"
#include "views/PlacementFichier.h"

#include "core/BaseBuffer.h"
#include "core/BaseLoad.h"
#include "core/LangString.h"
#include "documents/IhmProjetDoc.h"
#include "gdi/Dc.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxLien.h"
#include "graphics/GfxNote.h"
#include "graphics/GfxTexte.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <QByteArray>
#include <QPaintEvent>
#include <QPainter>
#include <QFontMetrics>
#include <QScrollBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolTip>

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint32_t kKindBase = 0x10000000;
constexpr uint32_t IDS_PROBLEME_AFFICHAGE = 37002;
constexpr uint32_t IDS_CHANGER_TEXTE = 39022;
// The largest side of a sheet, and the smallest one, at 1/1.
constexpr int kZoneMax = 21000;
constexpr int kZoneMinLargeur = 490;
constexpr int kZoneMinHauteur = 350;

// The kinds whose label names them in the view's tooltip.
constexpr uint32_t kKindsInfoBulle[] = {0x40000000, 0x40000001, 0x40000002, 0x40000004, 0x40000008, 0x40000020,
    0x40000040, 0x40000100, 0x40000400, 0x40000800, 0x40001000, 0x40020000, 0x40080000, 0x40100000,
    0x40200000};

// Numbered reports of a painting failure: Res_0.txt, Res_1.txt ...
int g_nRapportAffichage = 0;

// Pins and links draw with the colours of the document they belong to: the
// project's six colours, in the order of the link colour dialog, go to the
// settings the graphics read. A document without colours (all zero, never
// given any) leaves the graphics' defaults.
void AppliquerCouleursDocument(CIhmProjetDoc& doc)
{
    const std::array<uint32_t, 6>& couleurs = doc.GetCouleursLiens();
    if (std::all_of(couleurs.begin(), couleurs.end(), [](uint32_t c) { return c == 0; }))
        return;
    // The order is that of the dialog, not of the pin types: entry 3 goes to type 5 and entry 4 to
    // type 3.
    SGfxDocument& gfx = GfxDocument();
    gfx.crLienActif = couleurs[0];
    gfx.crLienInactif = couleurs[1];
    gfx.crLien = couleurs[2];
    gfx.crPinType5 = couleurs[3];
    gfx.crPinType3 = couleurs[4];
    gfx.crForcage = couleurs[5];
}

} // namespace

// Leaves the view usable without a document: fonts at 1/1 and no action in progress. The sheet
// area is still undefined, so Dessiner() draws nothing yet.
CIhmBaseView::CIhmBaseView(QWidget* parent)
    : CIhmPrintView(parent)
{
    m_nKind = kKindBase;
    setObjectName("CIhmBaseView");
    m_gestVue.SetVue(this);
    // These objects also stand in m_gestVue, so this list must not delete them when it goes.
    m_objetsGardes.SetAutoDelete(false);
    CreateFonts(1, 1);
    ResetInteraction();
    // Mouse tracking is set per widget, and the viewport is the one that receives the mouse;
    // without it, moves with no button down would not arrive.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // The view paints every pixel itself from its own buffer.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

// Leaves the document first, so that it keeps no pointer to a view being destroyed. The selection
// frames go before the objects they frame, and the blocks still listed in m_blocsAffiches go last.
CIhmBaseView::~CIhmBaseView()
{
    if (m_pDoc)
        m_pDoc->RemoveVueGraphiques(this);
    // A selected group stands in both selections: it goes once.
    SortirGroupes();
    m_selection2.SetPermanentSeul(true);
    m_selection2.DeleteAll();
    m_selection.SetPermanentSeul(true);
    m_selection.DeleteAll();
    m_gestVue.SetAutoDelete(true);
    m_gestVue.DeleteAll();
    // The identifier is tested along with the address, so a block already deleted elsewhere is
    // passed over and not deleted twice.
    for (const auto& [bloc, id] : m_blocsAffiches)
        if (IsObjetAlive(bloc, id))
            delete bloc;
}

// Takes a block off the list the destructor deletes, so that the caller decides what becomes of
// it. Returns false when the block is not listed or no longer alive; a dead entry stays in the
// list, where the destructor skips it.
bool CIhmBaseView::ReprendreBlocAffiche(CFctBase* bloc)
{
    const auto it = std::find_if(m_blocsAffiches.begin(), m_blocsAffiches.end(),
        [bloc](const auto& affiche) { return affiche.first == bloc && IsObjetAlive(bloc, affiche.second); });
    if (it == m_blocsAffiches.end())
        return false;
    m_blocsAffiches.erase(it);
    return true;
}

// Keeps the registration in step with m_pDoc: the view leaves the old document before it joins the
// new one, and setting the same document again does not register it twice. Null detaches the view.
void CIhmBaseView::SetDocument(CIhmProjetDoc* doc)
{
    if (m_pDoc == doc)
        return;
    if (m_pDoc)
        m_pDoc->RemoveVueGraphiques(this);
    m_pDoc = doc;
    if (m_pDoc)
        m_pDoc->AddVueGraphiques(GetKind(), this);
}

// A view without a document counts as being in edition mode.
int CIhmBaseView::GetModeDocument() const
{
    return m_pDoc ? m_pDoc->GetMode() : FCT_MODE_EDITION;
}

// ---------------------------------------------------------------------------
// Zoom, fonts and the sheet area

void CIhmBaseView::OnInitialUpdate()
{
    CIhmPrintView::OnInitialUpdate();
    m_dragSource.SetVue(this);
    // The zoom is used as a fraction, so a zero in either half becomes 1 before it is handed on.
    if (m_numZoom == 0)
        m_numZoom = 1;
    if (m_denZoom == 0)
        m_denZoom = 1;
    m_dragRect.SetZoom(m_numZoom, m_denZoom);
    // Gives the grid its own rectangle again. This runs the size check and, if it passes, marks
    // the area as defined, sets the scroll bars and allows painting.
    SetZoneDessin(m_grille.GetRect());
    m_gestVue.SetZoom(m_numZoom, m_denZoom);
}

void CIhmBaseView::GetZoom(uint8_t& num, uint8_t& den) const
{
    num = m_numZoom;
    den = m_denZoom;
}

// Font sizes for a zoom, looked up by numerator * 256 + denominator. 1/2, 1/4 and 2/3 have sizes
// of their own; the others are in proportion, by whole division: 3/4 gives 63, 75, 105 for lcd and
// 12 for glyf. At 1/2 the proportion would give 42 and 50 where the table has 51 and 60. The
// denominator must not be zero; CreateFonts() sees to that.
CIhmBaseView::STaillesFontes CIhmBaseView::TaillesFontes(uint8_t num, uint8_t den)
{
    STaillesFontes t{};
    switch (num * 256 + den) {
    case 0x0102:
        t.petite = 51;
        t.normale = 60;
        break;
    case 0x0104:
        t.petite = 25;
        t.normale = 30;
        break;
    case 0x0203:
        t.petite = 59;
        t.normale = 70;
        break;
    default:
        t.petite = 85 * num / den;
        t.normale = 100 * num / den;
        break;
    }
    t.lcd = t.normale * 140 / 100;
    t.glyf = num == 1 && den == 1 ? kHauteurGlyf : t.normale / 6;
    return t;
}

// As in the Win32 LOGFONT, a negative height asks for the height of the characters and not of the
// whole cell.
CFont CIhmBaseView::FonteGlyf(int hauteur)
{
    LOGFONT lf;
    lf.lfHeight = -hauteur;
    lf.lfWeight = 400;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 49;
    lf.SetFaceName("Glyf1");
    return CFont(lf);
}

// Fonts 2 and 3 keep one size whatever the zoom; the other four follow it. The fonts are replaced
// in place, so a pointer handed out by GetFonte() stays valid after a zoom and then gives the new
// size.
void CIhmBaseView::CreateFonts(uint8_t num, uint8_t den)
{
    if (num == 0 || den == 0)
        num = den = 1;
    const STaillesFontes t = TaillesFontes(num, den);
    const auto glyf = &CIhmBaseView::FonteGlyf;
    m_fonts[0].CreatePointFont(t.petite, "Arial");
    m_fonts[1].CreatePointFont(t.normale, "Arial");
    m_fonts[2].CreatePointFont(140, "Q2normalFont");
    m_fonts[3] = glyf(kHauteurGlyf);
    m_fonts[4] = glyf(t.glyf);
    m_fonts[5].CreatePointFont(t.lcd, "Q2normalFont");
}

// Applies a zoom to the fonts, the object managers and the grid, and refuses a zero in either
// half. The text editor is closed first, because it was placed and given its font at the old zoom.
// The area then counts as defined, so painting may start even if SetZoneDessin() was not called.
void CIhmBaseView::SetZoom(uint8_t num, uint8_t den)
{
    if (num == 0 || den == 0)
        return;
    const uint8_t ancienNum = std::max<uint8_t>(m_numZoom, 1);
    const uint8_t ancienDen = std::max<uint8_t>(m_denZoom, 1);
    CloseEditTexte();
    CreateFonts(num, den);
    m_gestVue.SetZoom(num, den);
    m_selection.SetZoom(num, den);
    m_selection2.SetZoom(num, den);
    m_grille.SetZoom(num, den);
    m_dragRect.SetZoom(ancienNum, ancienDen);
    m_numZoom = num;
    m_denZoom = den;
    m_bZoneDefinie = true;
    MettreAJourScroll();
    viewport()->update();
}

// Changes the zoom while keeping the same point of the sheet in the middle of the window. The
// middle is brought back to 1/1 before SetZoom() replaces the old ratio.
void CIhmBaseView::AppliquerZoom(uint8_t num, uint8_t den)
{
    if (num == 0 || den == 0)
        return;
    const CRect client = GetClientRectLogique();
    const int ancienNum = std::max<uint8_t>(m_numZoom, 1);
    const int ancienDen = std::max<uint8_t>(m_denZoom, 1);
    // The logical point at the middle of the window, at 1/1.
    const int x = (client.left + client.right) / 2 * ancienDen / ancienNum;
    const int y = (client.top + client.bottom) / 2 * ancienDen / ancienNum;
    SetZoom(num, den);
    // Set after SetZoom(), because a scroll bar limits its value to the range it has at that
    // moment. With the middle at 1000, a window 800 wide and a zoom of 3/2, the value is 1500 -
    // 400 = 1100.
    horizontalScrollBar()->setValue(x * num / den - viewport()->width() / 2);
    verticalScrollBar()->setValue(y * num / den - viewport()->height() / 2);
}

// Sets the sheet's rectangle, given at the current zoom. The limits are brought to that zoom too:
// at 1/2 no side may pass 10500, and the sheet must be at least 245 by 175. Outside them it
// returns false and leaves the grid and the scroll bars as they were.
bool CIhmBaseView::SetZoneDessin(const CRect& rect)
{
    const int num = std::max<uint8_t>(m_numZoom, 1);
    const int den = std::max<uint8_t>(m_denZoom, 1);
    const int max = kZoneMax * num / den;
    if (rect.Width() > max || rect.Height() > max || rect.Width() < kZoneMinLargeur * num / den
        || rect.Height() < kZoneMinHauteur * num / den)
        return false;
    m_grille.SetArea(rect);
    m_bZoneDefinie = true;
    MettreAJourScroll();
    viewport()->update();
    return true;
}

// The sheet plus a free margin at the right and the bottom, 100 and 50 at 1/1, hence 50 and 25 at
// 1/2.
CSize CIhmBaseView::GetTailleDefilement() const
{
    const int num = std::max<uint8_t>(m_numZoom, 1);
    const int den = std::max<uint8_t>(m_denZoom, 1);
    const CRect zone = m_grille.GetRect();
    return CSize(zone.right + 100 * num / den, zone.bottom + 50 * num / den);
}

// The scroll sizes are given as the extent's right and bottom coordinates, not its width and
// height, since the origin is passed separately and may differ from zero.
void CIhmBaseView::MettreAJourScroll()
{
    const CRect etendue = GetEtendueDefilement();
    SetScrollOrigin(etendue.TopLeft());
    SetScrollSizes(CSize(etendue.right, etendue.bottom));
}

CPoint CIhmBaseView::GetScrollPos() const
{
    return CPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// Turns a viewport position into the units the objects use: with the view scrolled by 300, a click
// at x = 10 is at 310. The zoom does not come in, as the objects' coordinates already include it.
CPoint CIhmBaseView::VersLogique(const QPoint& client) const
{
    const CPoint scroll = GetScrollPos();
    return CPoint(client.x() + scroll.x, client.y() + scroll.y);
}

CRect CIhmBaseView::GetClientRectLogique() const
{
    const CPoint scroll = GetScrollPos();
    return CRect(scroll.x, scroll.y, scroll.x + viewport()->width(), scroll.y + viewport()->height());
}

QRect CIhmBaseView::PartieUtilisee()
{
    // The objects' extent, in logical units: the viewport's pixels moved by
    // the scroll position.
    const CRect utilise = GetPrintExtent(1);
    if (utilise.IsRectEmpty())
        return {};
    const CPoint scroll = GetScrollPos();
    // A CRect ends before its right and bottom, while a QRect built from two points includes the
    // second, hence the -1: 10 to 20 becomes 10 to 19, still 10 pixels wide.
    return QRect(QPoint(utilise.left - scroll.x, utilise.top - scroll.y),
        QPoint(utilise.right - scroll.x - 1, utilise.bottom - scroll.y - 1))
        .intersected(viewport()->rect());
}

// ---------------------------------------------------------------------------
// Painting

void CIhmBaseView::OnEraseBkgnd(CDC& dc, const CRect& visible)
{
    // The part of the visible area outside the sheet, in at most four bands.
    const CRect feuille = m_grille.GetRect();
    const CBrush fond(m_bImpression ? RGB(255, 255, 255) : m_couleurFond);
    // The top and bottom bands take the full width, the side bands only the sheet's height, so no
    // two overlap. For 0,0,800,600 and a sheet at 100,50,500,400 they are 0,0,800,50;
    // 0,400,800,600; 0,50,100,400 and 500,50,800,400. A side where the sheet reaches the edge
    // gives an empty band, which is skipped.
    const CRect bandes[] = {
        CRect(visible.left, visible.top, visible.right, std::min(visible.bottom, feuille.top)),
        CRect(visible.left, std::max(visible.top, feuille.bottom), visible.right, visible.bottom),
        CRect(visible.left, std::max(visible.top, feuille.top), std::min(visible.right, feuille.left),
            std::min(visible.bottom, feuille.bottom)),
        CRect(std::max(visible.left, feuille.right), std::max(visible.top, feuille.top), visible.right,
            std::min(visible.bottom, feuille.bottom)),
    };
    // The sheet in its own colour (white on paper).
    dc.FillSolidRect(visible & feuille, m_bImpression ? RGB(255, 255, 255) : m_grille.GetCouleur());
    for (const CRect& bande : bandes)
        if (!bande.IsRectEmpty())
            dc.FillRect(bande, fond);
    // With several separate parts to draw again, the grid is drawn in those parts and not over the
    // whole rectangle around them.
    if (m_partiesDessin.size() > 1 && !m_bImpression)
        m_grille.DrawGrille(dc, m_partiesDessin);
    else
        m_grille.DrawGrille(dc, visible);
    // The selection is drawn here, under the objects, or in OnDraw(), over them, according to
    // m_bSelectionDessus; it is left off the paper.
    if (!m_bSelectionDessus && !m_bImpression)
        m_selection.Draw(dc);
}

void CIhmBaseView::OnDraw(CDC& dc, const CRect& visible)
{
    // On screen, only the objects near the part drawn again: what an object
    // draws beyond its rectangle (pins, numbers, handles) stays within the
    // margin.
    constexpr int kMargeDessin = 64;
    if (m_gestVue.GetCount() > 0) {
        if (m_bImpression) {
            m_gestVue.Draw(dc);
        } else {
            // A copy, since the zones are widened below and m_partiesDessin must keep the exact
            // parts. The list is empty when the whole viewport is drawn; the visible rectangle
            // then serves.
            std::vector<CRect> zones = m_partiesDessin.size() > 1 ? m_partiesDessin : std::vector<CRect>{visible};
            for (CRect& zone : zones)
                zone.InflateRect(kMargeDessin, kMargeDessin);
            m_gestVue.DrawDans(dc, zones);
        }
    }
    if (m_bImpression)
        return;
    if (m_bSelectionDessus)
        m_selection.Draw(dc);
    // The marker of the main frame's find result, when this view shows it.
    if (auto* cadre = CadreDe(this))
        if (CGfxObjFound* marqueur = cadre->GetMarqueur(GetKind()))
            marqueur->Draw(dc);
    // A selected link shows a handle on each point of its route.
    const CBrush ancien = dc.SelectObject(CBrush(RGB(0, 0, 0)));
    // Each handle is a square of 5 pixels centred on the point, as the right and bottom of the
    // rectangle are excluded.
    for (CGfxLien* lien : m_liens)
        for (const CPoint& p : lien->GetRoute())
            dc.FillSolidRect(CRect(p.x - 2, p.y - 2, p.x + 3, p.y + 3), RGB(0, 0, 0));
    dc.SelectObject(ancien);
}

// The frame of a selection being dragged out. The corners are put in order because the mouse may
// go up or left of the starting point, and the null brush leaves the objects inside visible.
void CIhmBaseView::DrawElastique(CDC& dc)
{
    CRect r(m_ptDebut.x, m_ptDebut.y, m_ptCourant.x, m_ptCourant.y);
    r.NormalizeRect();
    const CPen ancien = dc.SelectObject(CPen(PS_DOT, 1, RGB(0, 0, 0)));
    const CBrush ancienBrush = dc.SelectObject(CBrush::Null());
    dc.Rectangle(r);
    dc.SelectObject(ancienBrush);
    dc.SelectObject(ancien);
}

void CIhmBaseView::DrawToolOutline(CDC& dc)
{
    const CPen ancien = dc.SelectObject(CPen(PS_DOT, 1, RGB(0, 0, 0)));
    const CBrush ancienBrush = dc.SelectObject(CBrush::Null());
    CRect r(m_ptDebut.x, m_ptDebut.y, m_ptCourant.x, m_ptCourant.y);
    r.NormalizeRect();
    // A link being drawn takes the outline of a line whatever the tool: 32793 has no case of its
    // own and goes to the default. The line uses the two points as they are, because the ordered
    // rectangle would lose its direction.
    switch (m_nEtat == kEtatLien ? 32793u : m_nOutil) {
    case 32794: // rectangle, text zone, picture
    case 32902:
    case 32912:
        dc.Rectangle(r);
        break;
    case 32795:
        dc.Ellipse(r);
        break;
    default: // the line, and a link being drawn
        dc.MoveTo(m_ptDebut);
        dc.LineTo(m_ptCourant);
        break;
    }
    dc.SelectObject(ancienBrush);
    dc.SelectObject(ancien);
}

// Draws the view in layers, from the background up. The document's colours are set first because
// the objects read them while drawing. On paper it stops after the objects, so no outline of an
// action is printed.
void CIhmBaseView::Dessiner(CDC& dc, const CRect& visible)
{
    if (!m_bZoneDefinie)
        return;
    if (m_pDoc)
        AppliquerCouleursDocument(*m_pDoc);
    OnEraseBkgnd(dc, visible);
    OnDraw(dc, visible);
    if (m_bImpression)
        return;
    if (m_nEtat == kEtatElastique)
        DrawElastique(dc);
    else if (m_nEtat == kEtatOutil || m_nEtat == kEtatLien)
        DrawToolOutline(dc);
    // The outlines of a drag over the view, red where they cannot land.
    if (m_bDragDedans && !m_dragRect.IsEmpty()) {
        std::vector<bool> refuses;
        // TestOutline() fills one flag for each rectangle, in the order of GetRects(), so the loop
        // below uses the same index for both.
        m_dragRect.TestOutline(m_decalageDrag, &m_gestVue, &m_grille, &refuses);
        const CBrush ancienBrush = dc.SelectObject(CBrush::Null());
        for (size_t i = 0; i < m_dragRect.GetRects().size(); ++i) {
            const CRect r = m_dragRect.GetRects()[i]->GetRectDeplace(m_decalageDrag);
            const CPen ancien = dc.SelectObject(CPen(PS_DOT, 1, refuses[i] ? RGB(255, 0, 0) : RGB(0, 0, 0)));
            dc.Rectangle(r);
            dc.SelectObject(ancien);
        }
        dc.SelectObject(ancienBrush);
    }
}

// An invalid rectangle, such as a default QRect, stands for the whole viewport. The size is at
// least 1 by 1, so that an image can be made before the view has a size.
QImage CIhmBaseView::RendreImage(const QRect& zone)
{
    const QRect tout(QPoint(0, 0), viewport()->size().expandedTo(QSize(1, 1)));
    return RendreImage(QRegion(zone.isValid() ? zone & tout : tout));
}

// Draws the given part of the viewport into m_tampon and returns the whole buffer, so the pixels
// outside the part are those of earlier paints. An empty part returns the buffer unchanged.
QImage CIhmBaseView::RendreImage(const QRegion& region)
{
    const QSize taille = viewport()->size().expandedTo(QSize(1, 1));
    const QRect tout(QPoint(0, 0), taille);
    QRegion parties = region & tout;
    // A new buffer holds no earlier picture, so after a change of size the whole viewport is
    // drawn, whatever part was asked for.
    if (m_tampon.size() != taille) {
        m_tampon = QImage(taille, QImage::Format_RGB32);
        parties = tout;
    }
    if (parties.isEmpty())
        return m_tampon;
    const QRect partie = parties.boundingRect();
    // The background painting covers every pixel once an area is set.
    if (!m_bZoneDefinie)
        m_tampon.fill(Qt::white);
    QPainter painter(&m_tampon);
    CRect visible = GetClientRectLogique();
    const QPoint origine(visible.left, visible.top);
    // The painter is moved back by the scroll position, so the drawing code works in logical units
    // and its output lands on viewport pixels.
    painter.translate(-visible.left, -visible.top);
    m_partiesDessin.clear();
    // For a part, the visible rectangle shrinks to the one around the region, the clip keeps the
    // pixels between its pieces, and each piece is listed in logical units. With a scroll of 300,
    // a piece from 10 to 30 is listed from 310 to 330. For the whole viewport the list stays
    // empty.
    if (parties != QRegion(tout)) {
        visible = CRect(visible.left + partie.left(), visible.top + partie.top(),
            visible.left + partie.left() + partie.width(), visible.top + partie.top() + partie.height());
        painter.setClipRegion(parties.translated(origine));
        for (const QRect& r : parties)
            m_partiesDessin.emplace_back(origine.x() + r.left(), origine.y() + r.top(), origine.x() + r.left() + r.width(),
                origine.y() + r.top() + r.height());
    }
    try {
        CDC dc(painter);
        Dessiner(dc, visible);
    } catch (const std::bad_alloc& e) {
        // A drawing resource that cannot be had: said once for this paint,
        // with a numbered report of the failure in the current folder.
        MessageBoxLang(IDS_PROBLEME_AFFICHAGE, platform::MB_OK);
        // The counter starts at 0 in each run and the file is opened with w+, so a new run writes
        // over the reports of an earlier one in the same folder.
        const std::string nom = platform::Format("Res_%d.txt", g_nRapportAffichage++);
        if (FILE* f = std::fopen(nom.c_str(), "w+")) {
            std::fputs(std::string(e.what()).substr(0, 255).c_str(), f);
            std::fclose(f);
        }
    }
    // Emptied because OnEraseBkgnd() and OnDraw() read it, and a drawing started elsewhere must
    // not be limited to these parts.
    m_partiesDessin.clear();
    // Ended before the image is handed out: an image copied while a painter
    // is active on it is copied whole.
    painter.end();
    return m_tampon;
}

void CIhmBaseView::paintEvent(QPaintEvent* event)
{
    // Only what was invalidated is drawn again: the values of a few pins,
    // the outlines of a drag; its parts in one drawing, which draws only the
    // objects near one of them.
    // The region is drawn into the image before the viewport's painter
    // opens: drawing may ask for another paint, which must not find a
    // painter already active on the viewport.
    const QRegion region = event->region();
    RendreImage(region);
    QPainter painter(viewport());
    // The buffer has the viewport's size, so the same rectangle serves as source and target.
    for (const QRect& r : region)
        painter.drawImage(r, m_tampon, r);
}

void CIhmBaseView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    MettreAJourScroll();
}

// The buffer holds the picture at the old scroll position, so the whole viewport is drawn again
// and no pixels are moved.
void CIhmBaseView::scrollContentsBy(int, int)
{
    viewport()->update();
}

// Takes a rectangle in logical units and asks for its repaint in viewport pixels. One pixel more
// in width and height covers a border drawn on the right and bottom edges.
void CIhmBaseView::Invalidate(const CRect& rect, bool)
{
    const CPoint scroll = GetScrollPos();
    viewport()->update(QRect(rect.left - scroll.x, rect.top - scroll.y, rect.Width() + 1, rect.Height() + 1));
}

// With decaler, the rectangle is in logical units and the scroll position is taken off; without
// it, the rectangle is already in viewport pixels. Before the area is defined there is nothing to
// repaint.
void CIhmBaseView::InvalidateRectLogique(const CRect& rect, bool decaler, bool)
{
    if (!m_bZoneDefinie)
        return;
    if (decaler) {
        Invalidate(rect, true);
        return;
    }
    viewport()->update(QRect(rect.left, rect.top, rect.Width() + 1, rect.Height() + 1));
}

// Repaints the area of the selection with 2 pixels around it for the frames; rafraichir asks for
// the whole viewport as well.
void CIhmBaseView::InvalidateSelection(bool rafraichir)
{
    CRect r = RectSelection();
    r.InflateRect(2, 2);
    InvalidateRectLogique(r);
    if (rafraichir)
        viewport()->update();
}

void CIhmBaseView::InvalidateObjet(CGfxObjet* objet)
{
    if (!objet)
        return;
    CRect r = objet->GetRect();
    r.InflateRect(1, 1);
    InvalidateRectLogique(r);
}

// The index does not follow the order of m_fonts: 0 gives the normal font, which is entry 1, and
// another value gives the small one, entry 0.
CFont* CIhmBaseView::GetFonte(int index)
{
    return index == 0 ? &m_fonts[1] : &m_fonts[0];
}

// Climbs the parents to the nearest MDI window and activates it unless it is active already. A
// view outside an MDI area is left as it is.
void CIhmBaseView::ActiverFenetre()
{
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
        if (auto* fenetre = qobject_cast<QMdiSubWindow*>(parent)) {
            if (QMdiArea* zone = fenetre->mdiArea(); zone && zone->activeSubWindow() != fenetre)
                zone->setActiveSubWindow(fenetre);
            return;
        }
}

bool CIhmBaseView::viewportEvent(QEvent* event)
{
    // A click of either button, or a context menu asked from the keyboard,
    // makes this view's window the active one: its commands act on what was
    // clicked, not on the window that was active before (the front panel in
    // a run).
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::ContextMenu)
        ActiverFenetre();
    if (event->type() == QEvent::ToolTip) {
        AfficherInfoBulle(static_cast<QHelpEvent*>(event)->pos());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// The tip is hidden when there is no object, no label or a kind that is not listed, so the text of
// the object passed before does not stay on screen.
void CIhmBaseView::AfficherInfoBulle(const QPoint& client)
{
    QString texte;
    if (CGfxObjet* objet = m_gestVue.GetObjetAt(VersLogique(client))) {
        const uint32_t kind = objet->GetKind();
        if (std::find(std::begin(kKindsInfoBulle), std::end(kKindsInfoBulle), kind) != std::end(kKindsInfoBulle))
            if (const char* libelle = objet->GetLibelle())
                texte = QString::fromStdString(platform::Cp1252ToUtf8(libelle));
    }
    if (texte.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(viewport()->mapToGlobal(client), texte, viewport());
}

// ---------------------------------------------------------------------------
// Objects and selection

void CIhmBaseView::AddGfxObjet(CGfxObjet* objet)
{
    if (objet)
        m_gestVue.Add(objet);
}

// Finds the object under a point, which the user may be about to change, so the text being edited
// is closed first. A find marker on top is removed and the search made again until a real object
// or nothing is found; the loop ends because each turn takes one marker out.
CGfxObjet* CIhmBaseView::HitTestObjet(const CPoint& point)
{
    CloseEditTexte();
    for (;;) {
        CGfxObjet* objet = m_gestVue.GetObjetAt(point);
        if (!objet || objet->GetKind() != OBJ_GFX_OBJ_FOUND)
            return objet;
        RemoveObjFound(objet);
    }
}

// Given a marker, deletes that one and returns true. Given null or another kind of object, deletes
// the markers in the view and returns false. The caller's pointer to a deleted marker must not be
// used again.
bool CIhmBaseView::RemoveObjFound(CGfxObjet* objet)
{
    const auto enlever = [this](CGfxObjet* marque) {
        // The rectangle is copied while the marker still exists, and repainted once it is out of
        // the view.
        CRect r = marque->GetRect();
        r.InflateRect(1, 1);
        m_gestVue.Remove(marque);
        delete marque;
        InvalidateRectLogique(r);
    };
    if (objet && objet->GetKind() == OBJ_GFX_OBJ_FOUND) {
        enlever(objet);
        return true;
    }
    // Listed first and deleted afterwards, because removing a marker during the walk would upset
    // the position in the list.
    std::vector<CGfxObjet*> marques;
    for (POSITION pos = m_gestVue.GetHeadPosition(); pos;)
        if (CGfxObjet* o = GfxObjetOf(m_gestVue.GetNext(pos)); o && o->GetKind() == OBJ_GFX_OBJ_FOUND)
            marques.push_back(o);
    for (CGfxObjet* marque : marques)
        enlever(marque);
    return false;
}

// Finds the frame that holds an object, also when the frame holds several, or returns null. The
// members are gathered in a list that does not own them and is emptied at once, so the objects are
// untouched.
CGfxSelection* CIhmBaseView::CadreDans(CGfxGestSelection& selection, CGfxObjet* objet)
{
    for (POSITION pos = selection.GetHeadPosition(); pos;) {
        auto* cadre = dynamic_cast<CGfxSelection*>(selection.GetNext(pos));
        if (!cadre)
            continue;
        CBaseGestObjet membres(false);
        CRect r;
        cadre->GetRectObjets(r, &membres, 1);
        const bool membre = membres.Find(objet) != nullptr;
        membres.RemoveAll();
        if (membre)
            return cadre;
    }
    return nullptr;
}

// Takes out of m_selection the groups that also stand in m_selection2, without deleting them. They
// are returned so that SerializeVue() can put them back; before a deletion the result is ignored,
// and the groups go once, with m_selection2.
std::vector<CGfxSelection*> CIhmBaseView::SortirGroupes()
{
    std::vector<CGfxSelection*> groupes;
    for (POSITION pos = m_selection2.GetHeadPosition(); pos;)
        if (auto* cadre = dynamic_cast<CGfxSelection*>(m_selection2.GetNext(pos)); cadre && m_selection.Find(cadre))
            groupes.push_back(cadre);
    for (CGfxSelection* cadre : groupes)
        m_selection.RemoveObjet(cadre);
    return groupes;
}

// Returns the frame of an object, making one only when needed: a frame that already starts with
// the object is returned as it is, so selecting twice does not frame it twice. A new frame belongs
// to m_selection, whose deletion in DeselectAll() ends it; the caller must not delete it.
CGfxSelection* CIhmBaseView::SelectObjet(CGfxObjet* objet)
{
    if (!objet)
        return nullptr;
    for (POSITION pos = m_selection.GetHeadPosition(); pos;)
        if (auto* cadre = dynamic_cast<CGfxSelection*>(m_selection.GetNext(pos)); cadre && cadre->GetFirstObjet() == objet)
            return cadre;
    // A member of a group brings the whole group into the selection.
    if (CGfxSelection* groupe = GroupeDe(objet)) {
        if (!m_selection.Find(groupe))
            m_selection.AddObjet(groupe);
        return groupe;
    }
    const SGfxStyleSelection style = objet->GetStyleSelection();
    CGfxSelection* cadre = CGfxSelection::Create(&style, 1);
    cadre->SetZoom(m_numZoom ? m_numZoom : 1, m_denZoom ? m_denZoom : 1);
    cadre->SelectObjet(objet);
    m_selection.AddObjet(cadre);
    return cadre;
}

std::vector<CGfxObjet*> CIhmBaseView::ObjetsSelectionnes()
{
    CBaseGestObjet liste(false);
    CRect r;
    m_selection.GetRectObjets(r, &liste, 1);
    std::vector<CGfxObjet*> objets;
    for (POSITION pos = liste.GetHeadPosition(); pos;)
        if (CGfxObjet* o = GfxObjetOf(liste.GetNext(pos)))
            objets.push_back(o);
    liste.RemoveAll();
    return objets;
}

bool CIhmBaseView::IsSelectionPlots()
{
    const std::vector<CGfxObjet*> objets = ObjetsSelectionnes();
    // The test for an empty list is needed because all_of is true of an empty range.
    return !objets.empty() && std::all_of(objets.begin(), objets.end(), [](CGfxObjet* o) {
        return o->GetKind() == OBJ_GFX_PLOT_ES;
    });
}

std::vector<CGfxLien*> CIhmBaseView::GetLiensSegment(const CPoint& p1, const CPoint& p2)
{
    std::vector<CGfxLien*> liens;
    for (POSITION pos = m_gestVue.GetHeadPosition(); pos;)
        if (auto* lien = dynamic_cast<CGfxLien*>(m_gestVue.GetNext(pos)); lien && lien->ContainsSegment(p1, p2))
            liens.push_back(lien);
    return liens;
}

CRect CIhmBaseView::RectSelection()
{
    CRect r;
    m_selection.GetBoundRect(r, 0);
    return r;
}

// The links are repainted while they are still listed, so that their handles disappear from the
// screen.
void CIhmBaseView::DeselectLiens()
{
    for (CGfxLien* lien : m_liens)
        InvalidateObjet(lien);
    m_liens.clear();
}

// Selected links are kept in m_liens and get no frame in m_selection; OnDraw() marks them with
// handles. The list does not own them, so it must be emptied before the links are deleted.
void CIhmBaseView::SelectLien(CGfxLien* lien)
{
    if (!lien || std::find(m_liens.begin(), m_liens.end(), lien) != m_liens.end())
        return;
    m_liens.push_back(lien);
    InvalidateObjet(lien);
}

// Empties the selection and, if asked, the selected links. The area is measured before the frames
// are deleted, as it comes from them.
void CIhmBaseView::DeselectAll(bool avecLiens, CRect* rect)
{
    if (avecLiens)
        DeselectLiens();
    if (m_selection.GetCount() == 0)
        return;
    CRect zone = RectSelection();
    zone.InflateRect(2, 2);
    InvalidateRectLogique(zone);
    m_selection.DeleteAll();
    // rect gathers the areas to repaint over several calls: an empty one takes this area, another
    // is widened to hold both, so 0,0,10,10 with 20,20,40,40 gives 0,0,40,40. The value
    // -1,-1,-1,-1 means that the caller wants nothing back.
    if (rect && !(*rect == CRect(-1, -1, -1, -1)))
        *rect = rect->IsRectEmpty() ? zone : (*rect | zone);
}

// Selects what a dragged rectangle takes in. The find markers go first so that they are not met on
// the way. Links join m_liens, the kinds listed get a frame, and the others are passed over.
void CIhmBaseView::SelectObjetsInRect(CRect rect)
{
    rect.NormalizeRect();
    RemoveObjFound(nullptr);
    for (POSITION pos = m_gestVue.GetHeadPosition(); pos;) {
        CGfxObjet* objet = m_gestVue.GetNextObjetContained(pos, rect);
        if (!objet)
            continue;
        switch (objet->GetKind()) {
        case OBJ_GFX_LIEN:
            SelectLien(static_cast<CGfxLien*>(objet));
            break;
        case OBJ_GFX_BITMAP:
        case OBJ_GFX_FORME:
        case OBJ_GFX_FONCTION:
        case OBJ_GFX_LIGNE:
        case OBJ_GFX_ELLIPSE:
        case OBJ_GFX_CARRE:
        case OBJ_GFX_TEXTE:
        case OBJ_GFX_PLOT_ES:
        case OBJ_GFX_FCT_SUPERVISION:
        case OBJ_GFX_LD_TEXTE:
            SelectObjet(objet);
            break;
        default:
            break;
        }
    }
    InvalidateSelection();
}

// Empties the view but spares the objects in m_objetsGardes, which are taken out before the
// deletion and put back after it. The list of links is cleared and the frames deleted before the
// objects, so nothing is left pointing at a deleted one.
void CIhmBaseView::ViderVue()
{
    CloseEditTexte();
    m_gestVue.RemoveObjets(&m_objetsGardes);
    m_liens.clear();
    SortirGroupes();
    m_selection2.SetPermanentSeul(true);
    m_selection2.DeleteAll();
    m_selection.SetPermanentSeul(true);
    m_selection.DeleteAll();
    m_selection.SetPermanentSeul(false);
    m_selection2.SetPermanentSeul(false);
    // The manager owns its objects for the time of this deletion only; the flag is set back before
    // the kept objects return.
    m_gestVue.SetAutoDelete(true);
    m_gestVue.DeleteAll();
    m_gestVue.SetAutoDelete(false);
    m_gestVue.AddObjets(&m_objetsGardes);
    ResetInteraction();
    viewport()->update();
}

// Forgets the action in progress and the pointers that go with it, which may be to objects just
// deleted. It repaints nothing; a caller that needs the handles gone from the screen must ask for
// that itself.
void CIhmBaseView::ResetInteraction()
{
    m_ptDebut = m_ptCourant = CPoint();
    SetEtat(kEtatAucun);
    m_liens.clear();
    m_bRepetTouche = false;
    m_bordTouche = 0;
    m_bDragEnAttente = false;
    m_bDragDedans = false;
    m_pPinDepart = nullptr;
    m_pObjetDeplace = nullptr;
}

void CIhmBaseView::SetEtat(int etat)
{
    m_nEtat = etat;
}

// Brings a point of the sheet to the nearest multiple of 12, the middle going down: 18 gives 12
// and 19 gives 24.
CPoint CIhmBaseView::SnapPoint12(const CPoint& point)
{
    const auto snap = [](int v) {
        const int q = v / 12;
        return v > 12 * q + 6 ? 12 * (q + 1) : 12 * q;
    };
    return CPoint(snap(point.x), snap(point.y));
}

// Scrolls only when the object's position is outside the window, and then brings it to the middle,
// as far as the scroll bars allow. Returns false for null or for an object that is not in this
// view.
bool CIhmBaseView::MontreObjet(CGfxObjet* objet)
{
    if (!objet || !m_gestVue.Find(objet))
        return false;
    const CPoint position = objet->GetPosition();
    if (!GetClientRectLogique().PtInRect(position)) {
        horizontalScrollBar()->setValue(position.x - viewport()->width() / 2);
        verticalScrollBar()->setValue(position.y - viewport()->height() / 2);
    }
    return true;
}

void CIhmBaseView::OnChangeMode(int mode)
{
    if (mode != FCT_MODE_EDITION)
        DeselectAll(true);
}

// ---------------------------------------------------------------------------
// Undo steps and the in-place text editor

void CIhmBaseView::SaveUndo(uint32_t nomId)
{
    if (m_pDoc)
        m_pDoc->SaveUndo(nomId, true);
}

void CIhmBaseView::DocumentModifie()
{
    if (m_pDoc)
        m_pDoc->OnDocModifie(0);
}

// Opens an editor over the text of an object, after closing one still open. The result goes
// through edition.fin, which CloseEditTexte() calls with the final text and whether it was
// changed.
bool CIhmBaseView::EditerTexte(SGfxEditTexte edition)
{
    CloseEditTexte();
    const CPoint scroll = GetScrollPos();
    auto* edit = new CIhmCtrlColorEdit(this, viewport());
    const QFont fonte = edition.fonte ? edition.fonte->ToQFont() : m_fonts[1].ToQFont();
    edit->setFont(fonte);
    edit->setFrame(false);
    edit->setTextMargins(0, 0, 0, 0);
    // The first line where the object draws it.
    edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    edit->SetBackColor(edition.fond);
    edit->SetTextColor(edition.couleurTexte);
    // A limit of 0 leaves the editor's own maximum length.
    if (edition.limite > 0)
        edit->setMaxLength(static_cast<int>(edition.limite));
    // Never smaller than one line of the font, so that what is typed shows.
    const CRect& r = edition.rect;
    const QFontMetrics mesure(fonte);
    edit->setGeometry(r.left - scroll.x, r.top - scroll.y, std::max(r.Width(), mesure.averageCharWidth() * 8),
        std::max(r.Height(), mesure.height() + 2));
    // The editor keeps a pointer to this string, so it is a member that outlives the call and not
    // a local copy.
    m_strEditTexte = edition.texte;
    edit->SetTextBuffer(&m_strEditTexte);
    edit->setModified(false);
    if (!edition.saisie.empty()) {
        // The typed character replaced the text: closing now keeps it.
        edit->setText(QString::fromStdString(platform::Cp1252ToUtf8(edition.saisie)));
        // Set after setText(), which clears the modified flag of a line edit; otherwise closing
        // now would count as no change.
        edit->setModified(true);
        edit->end(false);
    } else
        edit->selectAll();
    edit->show();
    edit->setFocus();
    m_pEditTexte = edit;
    m_finEditTexte = std::move(edition.fin);
    return true;
}

// Ends the editing and hands the text to the function given to EditerTexte(), also when nothing
// was changed. The undo step is saved before that call, while the object still has its old text,
// and the document is marked as modified after it.
void CIhmBaseView::CloseEditTexte()
{
    if (!m_pEditTexte)
        return;
    CIhmCtrlColorEdit* edit = m_pEditTexte;
    // Cleared first, so that a second call made while the editor is closing, by a loss of focus or
    // by the function below, returns at once.
    m_pEditTexte = nullptr;
    // Escape put the first text back, which leaves the edit unmodified.
    const bool modifie = edit->isModified();
    if (modifie && m_pDoc)
        SaveUndo(IDS_CHANGER_TEXTE);
    // Moved to a local variable before it is called, so that it may itself open another editor and
    // set m_finEditTexte anew.
    const auto fin = std::move(m_finEditTexte);
    m_finEditTexte = nullptr;
    edit->EndEdit();
    edit->hide();
    if (fin)
        fin(m_strEditTexte, modifie);
    if (modifie && m_pDoc)
        DocumentModifie();
    viewport()->update();
}

// ---------------------------------------------------------------------------
// The view record in the project file

bool CIhmBaseView::Serialize(CBaseBuffer& ar)
{
    if (ar.IsStoring()) {
        CBaseObjet::Serialize(ar);
        // The frame's placement as it is now; a view without a frame keeps
        // the one it was given.
        std::array<uint8_t, 44> placement = m_placement;
        for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
            if (auto* fenetre = qobject_cast<QMdiSubWindow*>(parent)) {
                placement = SWindowPlacement::Of(*fenetre).ToBytes();
                break;
            }
        // The reading below takes the fields in this same order, so a change here must be made
        // there too: placement length and bytes, zoom, three identifiers, wiring flag, grid.
        ar.WriteDWord(static_cast<uint32_t>(placement.size()));
        ar.WriteBytes(placement.data(), placement.size());
        ar.WriteByte(std::max<uint8_t>(m_numZoom, 1));
        ar.WriteByte(std::max<uint8_t>(m_denZoom, 1));
        ar.WriteDWord(m_gestVue.GetId());
        ar.WriteDWord(m_selection.GetId());
        ar.WriteDWord(m_selection2.GetId());
        ar.WriteBool(m_bCablageFilaire);
        m_grille.Serialize(ar);
        SerializeVue(ar);
        return true;
    }
    uint32_t longueur = 0;
    ar.ReadDWord(longueur);
    // A placement of another length is skipped by the length read, so that the zoom after it is
    // still found in its place.
    if (longueur == m_placement.size()) {
        ar.ReadBytes(m_placement.data(), m_placement.size());
        // Where the file says the view's frame stood, for an import that
        // puts the frame there again.
        setProperty(kPlacementFichier,
            QByteArray(reinterpret_cast<const char*>(m_placement.data()), int(m_placement.size())));
    } else {
        ar.Skip(longueur);
    }
    uint8_t num = 1;
    uint8_t den = 1;
    ar.ReadByte(num);
    ar.ReadByte(den);
    // The key used in m_zooms: 3/2 gives 3 * 256 + 2 = 0x0302. A pair the view does not offer,
    // zeros included, is replaced by 1/1.
    const uint32_t cle = num * 256u + den;
    if (std::none_of(m_zooms.begin(), m_zooms.end(), [cle](const SZoomVue& z) { return z.cle == cle; }))
        num = den = 1;
    // The identifiers of the managers as they were stored: objects, selection, groups. AfterLoad()
    // finds the loaded managers by them.
    for (uint32_t& id : m_idsGest)
        ar.ReadDWord(id);
    ar.ReadBool(m_bCablageFilaire);
    CreateFonts(num, den);
    m_numZoom = num;
    m_denZoom = den;
    m_grille.Serialize(ar);
    return true;
}

// Writes the three managers, each with its objects; when loading it does nothing. What must not be
// stored is taken out for the time of the writing and put back afterwards, so the view is the same
// before and after.
bool CIhmBaseView::SerializeVue(CBaseBuffer& ar)
{
    if (!ar.IsStoring())
        return true;
    // Closed first, so that the text being typed is in its object before the object is written.
    CloseEditTexte();
    // Taking objects out and putting them back would ask for repaints of a view that does not
    // change in the end.
    m_gestVue.SetInvalidate(false);
    m_gestVue.SetKeepMasque(false);
    // Objects kept aside and the ladder cells and texts are not part of the
    // view's own graphics.
    CBaseGestObjet exclus(false);
    exclus.AddObjets(&m_objetsGardes);
    for (POSITION pos = m_gestVue.GetHeadPosition(); pos;) {
        CBaseObjet* objet = m_gestVue.GetNext(pos);
        if (objet->GetKind() == OBJ_GFX_LD_CELLULE || objet->GetKind() == OBJ_GFX_LD_TEXTE)
            exclus.AddObjet(objet);
    }
    m_gestVue.RemoveObjets(&exclus);
    // The groups are stored once, with the second selection; one selected
    // now is read back unselected.
    const std::vector<CGfxSelection*> groupes = SortirGroupes();
    const auto remettre = [this, &groupes] {
        for (CGfxSelection* groupe : groupes)
            m_selection.AddObjet(groupe);
    };
    try {
        m_gestVue.Serialize(ar);
        m_gestVue.SerializeObjets(ar, 0);
        m_selection.Serialize(ar);
        m_selection.SerializeObjets(ar, 0);
        m_selection2.Serialize(ar);
        m_selection2.SerializeObjets(ar, 0);
    } catch (...) {
        // A failed write passes the error on only after the groups, the objects and the two flags
        // are back, so the view can go on being used.
        remettre();
        m_gestVue.AddObjets(&exclus);
        exclus.RemoveAll();
        m_gestVue.SetInvalidate(true);
        m_gestVue.SetKeepMasque(true);
        throw;
    }
    remettre();
    m_gestVue.AddObjets(&exclus);
    exclus.RemoveAll();
    m_gestVue.SetInvalidate(true);
    m_gestVue.SetKeepMasque(true);
    return true;
}

void CIhmBaseView::AfterLoad(CBaseBuffer&)
{
    // The managers read with the view hand their objects over to the view's
    // own and are dropped.
    CBaseGestObjet* cibles[3] = {&m_gestVue, &m_selection, &m_selection2};
    for (int i = 0; i < 3; ++i) {
        auto* lu = dynamic_cast<CBaseGestObjet*>(FindLoadedObjet(m_idsGest[i]));
        // Nothing was loaded under this identifier, or it is the view's own manager, which must
        // not be emptied into itself and deleted.
        if (!lu || lu == cibles[i])
            continue;
        std::vector<CBaseObjet*> objets;
        // Copied to a vector first, so that the loaded manager can be emptied before its objects
        // join another one; deleting it then takes none of them along.
        for (POSITION pos = lu->GetHeadPosition(); pos;)
            objets.push_back(lu->GetNext(pos));
        lu->RemoveAll();
        for (CBaseObjet* objet : objets)
            cibles[i]->AddObjet(objet);
        RemoveLoadedObjet(lu);
        delete lu;
        m_idsGest[i] = 0;
    }
    // A frame whose objects left with a block the program does not have
    // (the blocks are finished before the views) frames nothing.
    m_selection.RemoveEmptyFrames();
    m_selection2.RemoveEmptyFrames();
    // Serialize() set only the fonts and the two numbers. The objects and frames that have just
    // joined the managers receive the zoom here, and the scroll bars are set for the grid that was
    // read.
    SetZoom(m_numZoom, m_denZoom);
}

// The zooms offered, from the largest to the smallest. The first number is numerator * 256 +
// denominator, the same key as in TaillesFontes() and Serialize(): 0x0504 is 5/4, or 125 %. The
// list is built at the first call and lasts until the program ends, so the reference may be kept.
const std::vector<CIhmBaseView::SZoomVue>& CIhmBaseView::ZoomsEdition()
{
    static const std::vector<SZoomVue> zooms = {
        {0x0302, 32947}, // 150 %
        {0x0504, 32948}, // 125 %
        {0x0101, 32949}, // 100 %
        {0x0304, 32950}, // 75 %
        {0x0203, 32951}, // 66 %
        {0x0102, 32952}, // 50 %
        {0x0104, 32953}, // 25 %
    };
    return zooms;
}
