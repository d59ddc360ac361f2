/*
 * Turns mouse gestures and commands into drawing work on a sheet: placing lines, boxes, ellipses,
 * text zones and pictures, resizing what is selected, restyling it and setting a background
 * picture. A press, its moves and the release go through BeginToolAction, TrackToolMove and
 * EndToolAction, and what these do not take goes on to the base view. They share the state
 * m_nEtat, the armed tool and two corner points. The gesture is tracked in zoomed view units and
 * leaves the objects alone; at the release CreateShape or EndResize checks the sheet's area, takes
 * the undo step, converts to unscaled units and updates the mask and the document.
 */
#include "editviews/IhmFormeView.h"

#include "frames/MainFrame.h"
#include "frames/Menus.h"

#include "blocks/FctBase.h"
#include "core/BaseAbonne.h"
#include "core/LangString.h"
#include "gdi/Dc.h"
#include "graphics/GfxBitmap.h"
#include "graphics/GfxBitmapInfo.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFctSupervision.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxLdCellule.h"
#include "graphics/GfxSelection.h"
#include "graphics/GfxShapes.h"
#include "graphics/GfxTexte.h"
#include "graphics/IhmZone.h"
#include "platform/Text.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

namespace {

// The size of a text zone made by a click, room for a line of a few words.
constexpr int kLargeurTexteMin = 120;
// Both minimum sizes are unscaled. CreateShape multiplies them by the zoom and later divides
// again, so a click at 150 % makes a zone of 180 by 36 in the view, stored as 120 by 24.
constexpr int kHauteurTexteMin = 24;

// The cursor of a handle code: the sizing direction of the edges it moves.
Qt::CursorShape CurseurDe(uint32_t poignee)
{
    // Opposite corners move along the same diagonal and so share a cursor. A code without a case
    // here, zero included, gives the plain arrow.
    switch (poignee) {
    case GFX_POIGNEE_GAUCHE:
    case GFX_POIGNEE_DROITE:
        return Qt::SizeHorCursor;
    case GFX_POIGNEE_HAUT:
    case GFX_POIGNEE_BAS:
        return Qt::SizeVerCursor;
    case GFX_POIGNEE_HAUT_GAUCHE:
    case GFX_POIGNEE_BAS_DROITE:
        return Qt::SizeFDiagCursor;
    case GFX_POIGNEE_HAUT_DROITE:
    case GFX_POIGNEE_BAS_GAUCHE:
        return Qt::SizeBDiagCursor;
    case 9:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Whether a frame frames a line whose handles run from its bottom-left to
// its top-right corner.
bool LigneMontante(CGfxSelection* cadre)
{
    // BeginResize asks this to decide whether to swap the top and bottom of the tracked rectangle.
    const SGfxStyleSelection style = cadre->GetStyleSelection();
    return style.nForme == GFX_CADRE_LIGNE && style.nVariante == 0;
}

} // namespace

namespace {
bool g_bAfficheMasques = false;
} // namespace

// The flag is copied by the constructor, so a call here counts for the views built after it and
// does not reach into those already open.
void AfficherMasques(bool afficher)
{
    g_bAfficheMasques = afficher;
}

CIhmFormeView::CIhmFormeView(QWidget* parent)
    : CIhmBaseView(parent)
{
    m_bAfficheMasque = g_bAfficheMasques;
    m_gestVue.SetMasque(&m_masque);
    // The qualified name calls this class's own version. During construction a derived override
    // would not run in any case, and this makes that plain.
    CIhmFormeView::ResetInteraction();
}

CIhmFormeView::~CIhmFormeView()
{
    // The objects the base view still holds leave a manager without mask.
    m_gestVue.SetMasque(nullptr);
    // The manager drops its pointer to the zone before the mask gives the zone up, so it never
    // holds a pointer to a zone that is gone.
    m_gestVue.SetZoneMasque(nullptr);
    m_masque.ReleaseZone();
}

void CIhmFormeView::OnInitialUpdate()
{
    // A zone that is already there is kept. Both the grid's zone and the mask's are in place
    // before the base class does its own initial update.
    if (!m_grille.GetZone())
        m_grille.SetZone(std::make_unique<CIhmZone>());
    PreparerMasque();
    CIhmBaseView::OnInitialUpdate();
}

void CIhmFormeView::PreparerMasque()
{
    // The early return makes a second call harmless. The mask owns the zone and the manager gets a
    // plain pointer to it, which is why the rebuild comes last: it needs the zone to write into.
    if (m_masque.GetZone())
        return;
    m_masque.SetZone(std::make_unique<CIhmZone>());
    m_gestVue.SetZoneMasque(m_masque.GetZone());
    m_gestVue.RebuildMasque();
}

void CIhmFormeView::DrawMasque(CDC& dc) const
{
    // The mask is a display aid and stays off the paper.
    if (m_bAfficheMasque && !m_bImpression)
        m_masque.DrawMasque(dc);
}

// Puts the tool, the handle and the tracked rectangles back to rest, with a width of 1 and a
// border. The two colours and the chosen picture file are not reset here.
void CIhmFormeView::ResetInteraction()
{
    CIhmBaseView::ResetInteraction();
    m_nStyleTrait = 1;
    m_bBordure = true;
    m_nOutil = 0;
    m_bPoigneeSaisie = false;
    m_nPoignee = 0;
    m_suivis.clear();
}

// Works as a toggle: choosing the tool already held puts it away and gives the normal cursor back.
// A caller that wants the tool armed whatever its state must compare with m_nOutil first, as
// ChoisirImage does.
void CIhmFormeView::SelectTool(uint32_t outil)
{
    if (outil == m_nOutil) {
        m_nOutil = 0;
        if (m_nEtat == kEtatOutilArme)
            SetEtat(kEtatAucun);
        viewport()->unsetCursor();
        return;
    }
    m_nOutil = outil;
    viewport()->setCursor(Qt::CrossCursor);
    SetEtat(kEtatOutilArme);
}

bool CIhmFormeView::DessinPermis() const
{
    // In a window that is not the main frame there is no drawing switch to consult, and the edit
    // mode alone decides.
    auto* cadre = qobject_cast<CIhmMainFrame*>(window());
    return m_pDoc && GetModeDocument() == FCT_MODE_EDITION && (!cadre || cadre->m_bDessin);
}

// ---------------------------------------------------------------------------
// Mouse

void CIhmFormeView::mousePressEvent(QMouseEvent* event)
{
    // An open text edit is closed before the click is looked at, so that no gesture starts with
    // one still open. When BeginToolAction takes the click, the base view does not see it and
    // starts nothing of its own.
    if (event->button() == Qt::LeftButton && m_pDoc && GetModeDocument() == FCT_MODE_EDITION) {
        CloseEditTexte();
        setFocus();
        if (BeginToolAction(VersLogique(event->position().toPoint()), event->modifiers() & Qt::AltModifier))
            return;
    }
    CIhmBaseView::mousePressEvent(event);
}

void CIhmFormeView::SetRunCursor(const CPoint& point)
{
    // The hand over what a click acts on: the value field of a supervision
    // block, a rung cell holding an element, an input block that a click
    // switches, a pin that may be forced (an input fed by a link is forced
    // at its source and shows the arrow).
    bool action = false;
    // Over empty sheet the object is null, each cast then fails, and the arrow remains.
    CGfxObjet* objet = m_gestVue.GetObjetAt(point);
    if (auto* box = dynamic_cast<CGfxFonction*>(objet)) {
        const CFctBase* bloc = box->GetBloc();
        action = bloc && bloc->GetModeType() == FCT_MODE_TYPE_ENTREE && bloc->GetNbPinsAux() == 0;
    } else if (auto* pin = dynamic_cast<CGfxConnexion*>(objet)) {
        action = !(pin->IsEntree() && pin->IsConnectee()) && pin->GetType() != GFX_PIN_AUX;
    } else if (auto* supervision = dynamic_cast<CGfxFctSupervision*>(objet)) {
        int groupe = 0;
        int numero = 0;
        uint32_t type = 0;
        action = supervision->GetChampAt(point, groupe, numero, type);
    } else if (auto* cellule = dynamic_cast<CGfxLdCellule*>(objet)) {
        action = cellule->GetFonction() != nullptr;
    }
    const Qt::CursorShape forme = action ? Qt::PointingHandCursor : Qt::ArrowCursor;
    // Moves arrive in quick succession; the cursor is set just when its shape changes.
    if (viewport()->cursor().shape() != forme)
        viewport()->setCursor(forme);
}

void CIhmFormeView::mouseMoveEvent(QMouseEvent* event)
{
    // Outside edit mode the cursor is chosen first and the move still goes on through the tracking
    // below to the base view.
    if (m_pDoc && GetModeDocument() != FCT_MODE_EDITION)
        SetRunCursor(VersLogique(event->position().toPoint()));
    if (TrackToolMove(VersLogique(event->position().toPoint()), event->modifiers() & Qt::AltModifier,
            event->buttons() & Qt::LeftButton)) {
        // The sheet scrolls only during a drag. TrackToolMove also takes moves with a tool merely
        // armed or over a handle, and these must not scroll it.
        if (m_nEtat == kEtatOutil || m_nEtat == kEtatTaille)
            DefilementAuto(event->position().toPoint());
        return;
    }
    CIhmBaseView::mouseMoveEvent(event);
}

void CIhmFormeView::mouseReleaseEvent(QMouseEvent* event)
{
    // The button is tested first, so releasing another button in the middle of a drag does not end
    // the gesture.
    if (event->button() == Qt::LeftButton && EndToolAction())
        return;
    CIhmBaseView::mouseReleaseEvent(event);
}

// Starts a gesture and returns true if it took the click. An armed tool comes before the handles.
// A click outside the area returns false and leaves the tool armed for another try. Alt turns off
// the snapping to the grid.
bool CIhmFormeView::BeginToolAction(const CPoint& clic, bool alt)
{
    CPoint point = clic;
    if (m_nOutil != 0) {
        if (!alt)
            point = m_grille.SnapPoint(point);
        if (!m_grille.PtInArea(point.x, point.y))
            return false;
        DeselectAll(true);
        m_ptDebut = m_ptCourant = point;
        if (m_nOutil == ID_OUTIL_IMAGE) {
            // The outline of a picture is the picture's own size from the start.
            const CSize taille = TailleImage();
            m_ptCourant = CPoint(point.x + taille.cx, point.y + taille.cy);
            const CRect r(m_ptDebut.x, m_ptDebut.y, m_ptCourant.x, m_ptCourant.y);
            viewport()->setCursor(m_grille.IsOutside(r) ? Qt::ForbiddenCursor : Qt::CrossCursor);
        } else {
            viewport()->setCursor(Qt::CrossCursor);
        }
        SetEtat(kEtatOutil);
        viewport()->update();
        return true;
    }
    uint32_t poignee = 0;
    // The handle is looked for at the true mouse position. Snapping first could move the point off
    // a small handle.
    if (m_selection.FindHandle(point, poignee) && poignee != 0) {
        // The handle must be stored before BeginResize, which may replace it with another code for
        // a rising line.
        m_nPoignee = poignee;
        m_bPoigneeSaisie = true;
        BeginResize();
        // The edges move by whole grid steps from where they stand.
        m_ptCourant = alt ? point : m_grille.SnapPoint(point);
        SetEtat(kEtatTaille);
        viewport()->update();
        return true;
    }
    return false;
}

// Follows the mouse according to m_nEtat and returns true when the move is used up. With no
// gesture under way it looks for a handle under the pointer, and a false result leaves the move to
// the base view.
bool CIhmFormeView::TrackToolMove(const CPoint& souris, bool alt, bool bouton)
{
    CPoint point = souris;
    switch (m_nEtat) {
    case kEtatOutilArme:
        if (m_nOutil == 0)
            return false;
        if (!alt)
            point = m_grille.SnapPoint(point);
        viewport()->setCursor(m_grille.PtInArea(point.x, point.y) ? Qt::CrossCursor : Qt::ForbiddenCursor);
        return true;
    case kEtatOutil: {
        if (!alt)
            point = m_grille.SnapPoint(point);
        // Outside the area the corner points are left alone: the outline stays at its last good
        // place, and a release there creates the shape from it.
        if (!m_grille.PtInArea(point.x, point.y)) {
            viewport()->setCursor(Qt::ForbiddenCursor);
            return true;
        }
        if (m_nOutil == ID_OUTIL_IMAGE) {
            // The picture keeps its size, its corner follows the mouse.
            const CSize taille(m_ptCourant.x - m_ptDebut.x, m_ptCourant.y - m_ptDebut.y);
            // The size was taken from the old corners just above, so it must be computed before
            // this line. With corners (100,50) and (180,110), a mouse at (200,90) gives (200,90)
            // and (280,150).
            m_ptDebut = point;
            m_ptCourant = CPoint(point.x + taille.cx, point.y + taille.cy);
            const CRect r(m_ptDebut.x, m_ptDebut.y, m_ptCourant.x, m_ptCourant.y);
            viewport()->setCursor(m_grille.IsOutside(r) ? Qt::ForbiddenCursor : Qt::CrossCursor);
        } else {
            m_ptCourant = point;
            viewport()->setCursor(Qt::CrossCursor);
        }
        viewport()->update();
        return true;
    }
    case kEtatTaille: {
        if (!alt) {
            // Coordinates left of or above the sheet are brought to 0 before snapping. With Alt
            // the point is used as it is, negative or not.
            point.x = std::max(point.x, 0);
            point.y = std::max(point.y, 0);
            point = m_grille.SnapPoint(point);
        }
        // TrackResize gets the step since the last move, not the distance from the start, so
        // m_ptCourant must be updated after it. From x = 100, moves to 110 and then 130 pass 10
        // and 20, and the edge has moved 30 in all.
        TrackResize(CPoint(point.x - m_ptCourant.x, point.y - m_ptCourant.y));
        m_ptCourant = point;
        viewport()->setCursor(m_grille.PtInArea(point.x, point.y) ? Qt::CrossCursor : Qt::ForbiddenCursor);
        viewport()->update();
        return true;
    }
    default:
        break;
    }
    // Handles are looked for only in edit mode, with no gesture under way and the left button up.
    if (m_nEtat != kEtatAucun || bouton || !m_pDoc || GetModeDocument() != FCT_MODE_EDITION)
        return false;
    // Over a handle of the selection the cursor tells which edges it moves.
    uint32_t poignee = 0;
    m_selection.FindHandle(point, poignee);
    m_bPoigneeSaisie = poignee != 0;
    m_nPoignee = poignee;
    if (!m_bPoigneeSaisie)
        return false;
    CurseurPoignee(poignee);
    return true;
}

void CIhmFormeView::CurseurPoignee(uint32_t poignee)
{
    const Qt::CursorShape forme = CurseurDe(poignee);
    if (viewport()->cursor().shape() != forme)
        viewport()->setCursor(forme);
}

// Ends the gesture in progress and returns true if there was one. The state is cleared before the
// work is done, so the repaint after a resize no longer draws the dotted outlines.
bool CIhmFormeView::EndToolAction()
{
    if (m_nEtat == kEtatOutil) {
        SetEtat(kEtatAucun);
        const uint32_t outil = m_nOutil;
        // A tool serves once: it is put away before the shape is made, even if CreateShape then
        // refuses the shape.
        m_nOutil = 0;
        CreateShape(outil);
        return true;
    }
    if (m_nEtat == kEtatTaille) {
        SetEtat(kEtatAucun);
        m_bPoigneeSaisie = false;
        EndResize();
        viewport()->unsetCursor();
        return true;
    }
    if (m_nEtat == kEtatOutilArme && m_nOutil != 0) {
        // A press outside the page leaves the tool armed.
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Shapes

CSize CIhmFormeView::TailleImage() const
{
    const QSize taille = QImageReader(QString::fromStdString(m_strImage)).size();
    // An unreadable file gives an empty outline here without a message; ImageLisible reports it
    // when the picture is to be placed.
    if (!taille.isValid())
        return CSize(0, 0);
    // A zoom part of zero counts as 1, so the division cannot fail. A picture of 200 by 100 at 50
    // % measures 100 by 50 in the view.
    const int num = std::max<uint8_t>(m_numZoom, 1);
    const int den = std::max<uint8_t>(m_denZoom, 1);
    return CSize(taille.width() * num / den, taille.height() * num / den);
}

bool CIhmFormeView::ImageLisible(const std::string& fichier)
{
    // The picture is loaded just to learn whether it can be, and then dropped.
    if (LoadBitmapFile(fichier))
        return true;
    MessageBoxLangFormat(IDS_GFX_ERR_ACCES_FICHIER, fichier, platform::MB_OK | platform::MB_ICONERROR);
    return false;
}

void CIhmFormeView::CreateShape(uint32_t outil)
{
    viewport()->unsetCursor();
    // The direction a line was dragged in.
    const long long produit =
        static_cast<long long>(m_ptCourant.x - m_ptDebut.x) * static_cast<long long>(m_ptCourant.y - m_ptDebut.y);
    // Normalizing loses which way the drag went, so the product is taken from the raw points
    // above. A drag from (10,10) to (50,40) gives 40 * 30, positive: a falling line. From (10,40)
    // to (50,10) it gives 40 * -30: a rising one. A level or upright line gives 0 and counts as
    // rising.
    CRect r(m_ptDebut.x, m_ptDebut.y, m_ptCourant.x, m_ptCourant.y);
    r.NormalizeRect();
    if (outil == ID_OUTIL_TEXTE) {
        // A text zone made by a click, of no width or no height, would be
        // an object nobody sees with an edit of no room: it gets room for
        // a line of text. A dragged one keeps the size dragged.
        const int num = std::max<uint8_t>(m_numZoom, 1);
        const int den = std::max<uint8_t>(m_denZoom, 1);
        if (r.Width() == 0 || r.Height() == 0) {
            // Each side keeps the larger of its own and the minimum. At 100 %, a level drag 200
            // wide becomes 200 by 24, not 120 by 24.
            r.right = std::max(r.right, r.left + kLargeurTexteMin * num / den);
            r.bottom = std::max(r.bottom, r.top + kHauteurTexteMin * num / den);
        }
    }
    viewport()->update();
    // The check comes after a clicked text zone was enlarged, so a click close to the right or
    // bottom edge can be refused although the point itself lies inside.
    if (m_grille.IsOutside(r)) {
        if (outil == ID_OUTIL_IMAGE)
            MessageBoxLang(IDS_IMAGE_HORS_ZONE);
        return;
    }
    // A picture whose file cannot be read (gone since it was chosen) is not
    // placed: it would be an empty frame, saved without its pixels.
    if (outil == ID_OUTIL_IMAGE && !ImageLisible(m_strImage))
        return;
    // Taken after the area and picture checks, so a shape refused there adds no undo step.
    SaveUndo(IDS_UNDO_FORME);
    const int num = std::max<uint8_t>(m_numZoom, 1);
    const int den = std::max<uint8_t>(m_denZoom, 1);
    // Back from view to unscaled units, rounding toward zero: at 150 % a left edge of 150 or 151
    // is stored as 100.
    const CPoint position(r.left * den / num, r.top * den / num);
    const CSize taille(r.Width() * den / num, r.Height() * den / num);
    const auto largeur = static_cast<uint8_t>(m_nStyleTrait);
    std::unique_ptr<CGfxObjet> forme;
    CGfxTexte* texte = nullptr;
    switch (outil) {
    case ID_OUTIL_LIGNE:
        forme = CreateGfxLigne(position, taille, largeur, m_crTrait,
            produit > 0 ? GFX_LIGNE_DESCENDANTE : GFX_LIGNE_MONTANTE);
        break;
    case ID_OUTIL_RECTANGLE:
        forme = CreateGfxCarre(position, taille, false, m_bBordure, largeur, m_crTrait, m_crFond);
        break;
    case ID_OUTIL_ELLIPSE:
        forme = CreateGfxEllipse(position, taille, false, m_bBordure, largeur, m_crTrait, m_crFond);
        break;
    case ID_OUTIL_TEXTE: {
        auto zone = std::make_unique<CGfxTexte>();
        zone->MoveTo(position);
        zone->SetSize(taille);
        zone->SetBordure(m_bBordure);
        zone->SetLargeurPen(largeur);
        zone->SetCouleurPen(m_crTrait);
        zone->SetCouleurFond(m_crFond);
        zone->SetTexte(std::string());
        // The plain pointer stays good after the move below, since the object itself does not
        // change place.
        texte = zone.get();
        forme = std::move(zone);
        break;
    }
    case ID_OUTIL_IMAGE: {
        auto image = CreateGfxBitmap(position, taille, m_strImage);
        image->SetBordure(m_bBordure);
        forme = std::move(image);
        break;
    }
    default:
        return;
    }
    // From here the unique_ptr no longer frees the object; the calls below work with the plain
    // pointer.
    CGfxObjet* objet = forme.release();
    objet->SetZoom(static_cast<uint8_t>(num), static_cast<uint8_t>(den));
    SelectObjet(objet);
    AddGfxObjet(objet);
    m_gestVue.ReorderObjet(objet, true);
    m_gestVue.RebuildMasque();
    CRect zone = objet->GetRect();
    zone.InflateRect(7, 7);
    InvalidateRectLogique(zone);
    DocumentModifie();
    // Editing starts last, once the zone is selected, in the view and part of the modified
    // document.
    if (texte)
        texte->BeginEdit(0, nullptr);
}

// Gives each selected object a working rectangle at the zoom. The drag changes these copies, and
// the objects keep their size until EndResize.
void CIhmFormeView::BeginResize()
{
    m_suivis.clear();
    const int num = std::max<uint8_t>(m_numZoom, 1);
    const int den = std::max<uint8_t>(m_denZoom, 1);
    for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
        auto* cadre = dynamic_cast<CGfxSelection*>(m_selection.GetNext(pos));
        CGfxObjet* objet = cadre ? cadre->GetFirstObjet() : nullptr;
        if (!objet)
            continue;
        // The object's own rectangle at the zoom (a line's hit rectangle is a
        // pixel larger).
        const CRect l = objet->GetRectLogique();
        CRect r(l.left * num / den, l.top * num / den, l.right * num / den, l.bottom * num / den);
        if (LigneMontante(cadre)) {
            // The line's ends follow the handles: from its bottom-left to
            // its top-right corner.
            r = CRect(r.left, r.bottom, r.right, r.top);
            // With top and bottom swapped, r.right and r.bottom hold the line's top-right end, so
            // that handle must act as the bottom-right one. A line in the box (10,10)-(50,40) is
            // tracked as left 10, top 40, right 50, bottom 10.
            if (m_nPoignee == GFX_POIGNEE_HAUT_DROITE)
                m_nPoignee = GFX_POIGNEE_BAS_DROITE;
            else if (m_nPoignee == GFX_POIGNEE_BAS_GAUCHE)
                m_nPoignee = GFX_POIGNEE_HAUT_GAUCHE;
        }
        // The entry keeps a plain pointer to the selection's frame, so the selection must not
        // change before EndResize has run.
        m_suivis.push_back({cadre, r});
    }
    viewport()->setCursor(Qt::CrossCursor);
}

// Moves the grabbed edges of every tracked rectangle by the same step. An edge may cross its
// opposite: left 10 moved by 60 against right 50 leaves left 70. The rectangle is kept that way,
// because EndResize reads a line's direction from the signs and a later move may bring the edge
// back.
void CIhmFormeView::TrackResize(const CPoint& d)
{
    for (SSuivi& suivi : m_suivis) {
        CRect& r = suivi.rect;
        switch (m_nPoignee) {
        case GFX_POIGNEE_GAUCHE:
            r.left += d.x;
            break;
        case GFX_POIGNEE_DROITE:
            r.right += d.x;
            break;
        case GFX_POIGNEE_HAUT:
            r.top += d.y;
            break;
        case GFX_POIGNEE_HAUT_GAUCHE:
            r.top += d.y;
            r.left += d.x;
            break;
        case GFX_POIGNEE_HAUT_DROITE:
            r.top += d.y;
            r.right += d.x;
            break;
        case GFX_POIGNEE_BAS:
            r.bottom += d.y;
            break;
        case GFX_POIGNEE_BAS_GAUCHE:
            r.bottom += d.y;
            r.left += d.x;
            break;
        case GFX_POIGNEE_BAS_DROITE:
            r.bottom += d.y;
            r.right += d.x;
            break;
        default:
            break;
        }
    }
}

void CIhmFormeView::EndResize()
{
    const int num = std::max<uint8_t>(m_numZoom, 1);
    const int den = std::max<uint8_t>(m_denZoom, 1);
    for (const SSuivi& suivi : m_suivis) {
        CGfxObjet* objet = suivi.cadre->GetFirstObjet();
        if (!objet)
            continue;
        // A size reaching out of the sheet's area is refused: the object
        // stays as it was, and no undo step is kept for it.
        CRect r = suivi.rect;
        // Only the copy is normalized; suivi.rect keeps its signs for the line's direction below.
        r.NormalizeRect();
        if (!m_grille.PtInArea(r.left, r.top) || !m_grille.PtInArea(r.right, r.bottom))
            continue;
        // One undo step for each object resized.
        SaveUndo(IDS_UNDO_TAILLE);
        if (auto* ligne = dynamic_cast<CGfxLigne*>(objet)) {
            const long long produit =
                static_cast<long long>(suivi.rect.Width()) * static_cast<long long>(suivi.rect.Height());
            // A rising line tracked as (10,40,50,10) has width 40 and height -30, so it stays
            // rising. Dragging one end past the other changes one sign and turns the line over.
            // The frame then takes the line's new style, so that it matches.
            ligne->SetDirection(produit > 0 ? GFX_LIGNE_DESCENDANTE : GFX_LIGNE_MONTANTE);
            suivi.cadre->SetStyleSelection(ligne->GetStyleSelection());
        }
        CRect avant = objet->GetRect();
        avant.InflateRect(7, 7);
        InvalidateRectLogique(avant);
        // The object is cleared from the mask while it still has its old rectangle and marked
        // again once the new one is set. In the other order its old place would stay marked.
        m_gestVue.ClearObjetMasque(objet);
        objet->SetRectLogique(CRect(r.left * den / num, r.top * den / num, r.right * den / num, r.bottom * den / num));
        objet->SetZoom(static_cast<uint8_t>(num), static_cast<uint8_t>(den));
        m_gestVue.MarkObjetMasque(objet);
        suivi.cadre->SetRectCadre(objet->GetRect());
        DocumentModifie();
    }
    m_suivis.clear();
    InvalidateSelection(true);
    viewport()->update();
}

void CIhmFormeView::OnDraw(CDC& dc, const CRect& visible)
{
    // The order sets what lies on top: the sheet, then the mask, then the outlines of a resize.
    CIhmBaseView::OnDraw(dc, visible);
    DrawMasque(dc);
    if (m_nEtat != kEtatTaille)
        return;
    // The outlines of the objects being resized.
    const CPen ancien = dc.SelectObject(CPen(PS_DOT, 1, RGB(0, 0, 0)));
    // With the null brush the outlines are not filled and the objects below stay visible.
    const CBrush ancienBrush = dc.SelectObject(CBrush::Null());
    for (const SSuivi& suivi : m_suivis) {
        CRect r = suivi.rect;
        r.NormalizeRect();
        dc.Rectangle(r);
    }
    dc.SelectObject(ancienBrush);
    dc.SelectObject(ancien);
}

// ---------------------------------------------------------------------------
// Style

void CIhmFormeView::ApplyStyle(uint32_t code)
{
    // Without a selection only the current style changed: the document
    // neither takes an empty undo step nor becomes modified.
    if (m_selection.GetCount() == 0)
        return;
    if (m_pDoc) {
        switch (code) {
        case kStyleTrait:
            SaveUndo(IDS_UNDO_COULEUR_TRAIT);
            break;
        case kStyleFond:
            SaveUndo(IDS_UNDO_COULEUR_FOND);
            break;
        case kStyleEpaisseur:
            SaveUndo(IDS_UNDO_EPAISSEUR);
            break;
        default:
            SaveUndo(IDS_UNDO_BORDURE);
            break;
        }
    }
    SGfxStyle style;
    style.crPen = m_crTrait;
    style.crFond = m_crFond;
    style.nLargeur = m_nStyleTrait;
    style.bBordure = m_bBordure ? 1 : 0;
    for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
        auto* cadre = dynamic_cast<CGfxSelection*>(m_selection.GetNext(pos));
        if (!cadre)
            continue;
        CRect avant;
        cadre->GetRectObjets(avant, nullptr, 1);
        // The style is a local variable, so a subscriber must copy what it needs and not keep the
        // pointer.
        NotifyAbonnes(cadre, code, &style, sizeof style, 1, 0);
        CRect apres;
        cadre->GetRectObjets(apres, nullptr, 1);
        // A new thickness or border can change the extent, so the area before and the area after
        // are both repainted.
        CRect zone = avant | apres;
        zone.InflateRect(7, 7);
        InvalidateRectLogique(zone);
    }
    DocumentModifie();
    viewport()->update();
}

void CIhmFormeView::ChoisirCouleur(bool trait)
{
    // The reference makes the choice land in the member itself. Colours hold red in the low byte:
    // 0x0000FF opens the dialog on pure red. Cancelling leaves the colour and the selection as
    // they were.
    uint32_t& couleur = trait ? m_crTrait : m_crFond;
    QColorDialog dialogue(QColor(couleur & 0xFF, (couleur >> 8) & 0xFF, (couleur >> 16) & 0xFF), window());
    if (dialogue.exec() != QDialog::Accepted)
        return;
    const QColor choisie = dialogue.selectedColor();
    couleur = RGB(choisie.red(), choisie.green(), choisie.blue());
    ApplyStyle(trait ? kStyleTrait : kStyleFond);
}

void CIhmFormeView::ChoisirImage()
{
    // The filter text: the name, then its pattern, between bars.
    const QString texte = QString::fromStdString(platform::Cp1252ToUtf8(LoadLangString(IDS_FILTRE_BMP)));
    const QStringList champs = texte.split('|');
    QFileDialog dialogue(window());
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    dialogue.setFileMode(QFileDialog::ExistingFile);
    if (champs.size() >= 2)
        dialogue.setNameFilter(champs[0]);
    dialogue.setDefaultSuffix("bmp");
    if (!m_strImage.empty())
        dialogue.selectFile(QString::fromStdString(m_strImage));
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return;
    // A file that is no picture is refused at once, the tool left as it was.
    const std::string choisi = dialogue.selectedFiles().front().toStdString();
    if (!ImageLisible(choisi))
        return;
    m_strImage = choisi;
    // With the picture tool already armed, SelectTool would put it away; choosing another file
    // then just replaces the name.
    if (m_nOutil != ID_OUTIL_IMAGE)
        SelectTool(ID_OUTIL_IMAGE);
}

// ---------------------------------------------------------------------------
// The sheet's background picture

bool CIhmFormeView::FondModifiable() const
{
    // OnCmdMsg uses this both to grey the background commands and to check again before it runs
    // them.
    return m_pDoc && GetModeDocument() == FCT_MODE_EDITION && GetKind() != GFX_VUE_LD_EDITION;
}

void CIhmFormeView::ChoisirFond()
{
    // Every format the picture reader knows, or any file.
    QStringList motifs;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        motifs << QStringLiteral("*.") + QString::fromLatin1(format);
    // Qt reads the patterns from the brackets, separated by spaces: the formats bmp and png give
    // "(*.bmp *.png)" after the name.
    const QString images = TexteLangue(IDS_FILTRE_IMAGES) + " (" + motifs.join(' ') + ")";
    QFileDialog dialogue(window(), TexteLangue(IDS_POP_FOND));
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    dialogue.setFileMode(QFileDialog::ExistingFile);
    dialogue.setNameFilters({images, TexteLangue(IDS_TOUS_FICHIERS)});
    const std::string& actuelle = m_grille.GetNomImage();
    if (!actuelle.empty())
        dialogue.selectFile(QString::fromStdString(actuelle));
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return;
    // The whole path: a name relative to the folder of the moment would
    // name another file once the project is opened from elsewhere.
    const std::string chemin = QFileInfo(dialogue.selectedFiles().front()).absoluteFilePath().toStdString();
    // Tried before anything changes, so an unreadable file leaves the present background in place
    // and adds no undo step.
    if (!LoadBitmapFile(chemin)) {
        MessageBoxLangFormat(IDS_IMAGE_ILLISIBLE, platform::Utf8ToCp1252(chemin),
            platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    SaveUndo(IDS_UNDO_FOND);
    m_grille.SetNomImage(chemin);
    // Display is switched on as well; otherwise a picture chosen while the background was hidden
    // would not appear.
    m_grille.SetAffichageFond(true);
    DocumentModifie();
    viewport()->update();
}

void CIhmFormeView::RetirerFond()
{
    // With no picture set there is nothing to undo, and the document is not marked as modified.
    if (m_grille.GetNomImage().empty())
        return;
    SaveUndo(IDS_UNDO_FOND);
    m_grille.SetNomImage(std::string());
    DocumentModifie();
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Commands

bool CIhmFormeView::OnCmdMsg(uint32_t id, SCmdUI* ui)
{
    switch (id) {
    case ID_OUTIL_LIGNE:
    case ID_OUTIL_RECTANGLE:
    case ID_OUTIL_ELLIPSE:
    case ID_OUTIL_TEXTE:
    case ID_OUTIL_IMAGE:
        if (ui) {
            ui->Enable(DessinPermis());
            ui->SetCheck(m_nOutil == id);
        } else if (id == ID_OUTIL_IMAGE) {
            ChoisirImage();
        } else {
            SelectTool(id);
        }
        return true;
    case ID_BORDURE:
        if (ui) {
            ui->Enable(DessinPermis());
            ui->SetCheck(m_bBordure);
        } else {
            // The new setting also holds for shapes drawn later, so it changes even when nothing
            // is selected.
            m_bBordure = !m_bBordure;
            ApplyStyle(kStyleBordure);
        }
        return true;
    case ID_TRAIT_SIMPLE:
    case ID_TRAIT_DOUBLE:
    case ID_TRAIT_TRIPLE:
        if (ui) {
            ui->Enable(DessinPermis());
            ui->SetCheck(m_nStyleTrait == id - 32785);
        } else {
            // The width is the command's number less 32785, so a number of 32786 gives 1. These
            // three command numbers are tied to the widths and cannot be renumbered freely.
            m_nStyleTrait = id - 32785;
            ApplyStyle(kStyleEpaisseur);
        }
        return true;
    case ID_EPAISSEUR:
    case ID_AFFECTER_TRAIT:
    case ID_AFFECTER_FOND:
        // These commands give the selection the current width or colour again without changing the
        // setting.
        if (ui)
            ui->Enable(DessinPermis());
        else
            ApplyStyle(id == ID_EPAISSEUR ? kStyleEpaisseur : id == ID_AFFECTER_TRAIT ? kStyleTrait : kStyleFond);
        return true;
    case ID_CHOISIR_TRAIT:
    case ID_CHOISIR_FOND:
        if (ui)
            ui->Enable(DessinPermis());
        else
            ChoisirCouleur(id == ID_CHOISIR_TRAIT);
        return true;
    case ID_FOND_CHOISIR:
        if (ui)
            ui->Enable(FondModifiable());
        else if (FondModifiable())
            ChoisirFond();
        return true;
    case ID_FOND_RETIRER:
        if (ui)
            ui->Enable(FondModifiable() && !m_grille.GetNomImage().empty());
        else if (FondModifiable())
            RetirerFond();
        return true;
    case ID_FOND_AFFICHER:
        // How the sheet is shown, as the zoom: the project file does not
        // keep it, so it is neither an undo step nor a change.
        if (ui) {
            ui->Enable(FondModifiable() && !m_grille.GetNomImage().empty());
            ui->SetCheck(!m_grille.GetNomImage().empty() && m_grille.IsAffichageFond());
        } else if (FondModifiable()) {
            m_grille.SetAffichageFond(!m_grille.IsAffichageFond());
            viewport()->update();
        }
        return true;
    default:
        return CIhmBaseView::OnCmdMsg(id, ui);
    }
}
