// The interactive half of the base view: the mouse, the keys, and the
// editing commands that act on the selection.
#include "views/BaseView.h"

#include "frames/CadreInterface.h"

#include "blocks/FctGraphe.h"
#include "core/BaseAbonne.h"
#include "core/LangString.h"
#include "documents/IhmProjetDoc.h"
#include "gdi/Dc.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFctSupervision.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxLdCellule.h"
#include "graphics/IhmZone.h"
#include "graphics/GfxLien.h"
#include "graphics/GfxTexte.h"
#include "platform/Notifier.h"

#include <QApplication>
#include <QGuiApplication>
#include <QClipboard>
#include <QMimeData>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

enum : uint32_t {
    IDS_RECOUVREMENT = 37016,
    IDS_REPARTITION = 37017,
    IDS_HORS_GRILLE = 37018,
    IDS_PARAM_IMPOSSIBLE = 37094,
    IDS_UNDO_GROUPER = 39001,
    IDS_UNDO_DISSOCIER = 39005,
    IDS_UNDO_EFFACER = 39006,
    IDS_UNDO_DEPLACER = 39007,
    IDS_UNDO_REPARTIR = 39008,
    IDS_UNDO_AVANT = 39011,
    IDS_UNDO_ARRIERE = 39012,
    IDS_UNDO_PARAMETRES = 39021,
};

enum : uint32_t {
    ID_AFFICHE_GRILLE = 32780,
    ID_ALIGNER_GAUCHE = 32799,
    ID_ALIGNER_DROITE = 32800,
    ID_ALIGNER_HAUT = 32801,
    ID_ALIGNER_BAS = 32802,
    ID_CENTRER_H = 32803,
    ID_CENTRER_V = 32804,
    ID_REPARTIR_H = 32805,
    ID_REPARTIR_V = 32806,
    ID_PREMIER_PLAN = 32807,
    ID_ARRIERE_PLAN = 32808,
    ID_GROUPER = 32809,
    ID_DISSOCIER = 32810,
    ID_PARAMETRAGE = 32834,
    ID_FORCAGE_FUGITIF = 32890,
    ID_FORCAGE_MAINTIEN = 32891,
    ID_FORCAGE_RELACHE = 32892,
    ID_GRILLE_12 = 32782,
    ID_GRILLE_48 = 32785,
    ID_COMMENTAIRES_AUCUN = 32940,
    ID_COMMENTAIRES_TOUS = 32941,
    ID_NUMEROS_TOUS = 33109,
    ID_NUMEROS_AUCUN = 33110,
    ID_ZOOM_400 = 32945,
    ID_ZOOM_25 = 32953,
    ID_EDIT_CLEAR = 57632,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_SELECT_ALL = 57642,
};

// The kinds that a click frames in the selection.
bool EstEncadrable(uint32_t kind)
{
    switch (kind) {
    case OBJ_GFX_BITMAP:
    case OBJ_GFX_FORME:
    case OBJ_GFX_FONCTION:
    case OBJ_GFX_LIGNE:
    case OBJ_GFX_ELLIPSE:
    case OBJ_GFX_CARRE:
    case OBJ_GFX_TEXTE:
    case OBJ_GFX_FCT_SUPERVISION:
    case OBJ_GFX_LD_TEXTE:
        return true;
    default:
        return false;
    }
}

std::vector<CGfxSelection*> Cadres(CGfxGestSelection& selection)
{
    std::vector<CGfxSelection*> cadres;
    for (POSITION pos = selection.GetHeadPosition(); pos;)
        if (auto* cadre = dynamic_cast<CGfxSelection*>(selection.GetNext(pos)))
            cadres.push_back(cadre);
    return cadres;
}

CRect RectCadre(CGfxSelection* cadre)
{
    CRect r;
    cadre->GetRectObjets(r, nullptr, 1);
    return r;
}

// What the window shows of a frame and of what moves with it: the frame with
// its handles, its objects, what hangs on them (block numbers, comments,
// pins) and the links of their pins, which are routed again by the move.
CRect RectAffiche(CGfxSelection* cadre)
{
    CRect r = RectCadre(cadre);
    cadre->GetBoundRect(r, 3);
    return r;
}

// What the window shows of every frame of a selection. A frame that a
// command does not move may still change: its objects' links are routed
// again when the blocks they join move, and its rectangle follows them.
CRect RectAfficheCadres(const std::vector<CGfxSelection*>& cadres)
{
    CRect r;
    for (CGfxSelection* cadre : cadres)
        r = r | RectAffiche(cadre);
    r.InflateRect(8, 8);
    return r;
}

} // namespace

// ---------------------------------------------------------------------------
// Mouse

void CIhmBaseView::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    if (!m_pDoc || GetModeDocument() != FCT_MODE_EDITION)
        return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const CPoint point = VersLogique(event->position().toPoint());
    CGfxObjet* objet = HitTestObjet(point);
    CGfxSelection* cadre2 = objet ? CadreDans(m_selection2, objet) : nullptr;
    CGfxSelection* cadre = objet ? CadreDans(m_selection, objet) : nullptr;

    if (cadre2 && !cadre) {
        if (!shift)
            DeselectAll(true);
        SelectObjet(objet);
        m_bDragEnAttente = true;
    } else if (cadre && !shift) {
        // A press on the selection drags it once the mouse moves.
        m_bDragEnAttente = true;
    } else if (cadre && shift) {
        InvalidateSelection();
        m_selection.RemoveObjet(cadre);
        if (!cadre->IsPermanent())
            delete cadre;
    } else if (!objet) {
        m_bordTouche = m_grille.HitBord(point);
        if (m_bordTouche == CIhmGrille::kBordAucun) {
            if (!shift)
                DeselectAll(true);
            if (GetKind() == GFX_VUE_EDITION || GetKind() == GFX_VUE_SUPERVISION) {
                SetEtat(kEtatElastique);
                m_ptDebut = m_ptCourant = point;
            }
        } else {
            DeselectAll(true);
            // How far beyond the sheet the view may scroll while the border
            // follows the mouse out of the window.
            const int num = std::max<uint8_t>(m_numZoom, 1);
            const int den = std::max<uint8_t>(m_denZoom, 1);
            const CPoint scroll = GetScrollPos();
            m_margeX = std::min(100 * num / den, viewport()->width() - m_grille.GetRect().right + scroll.x);
            m_margeY = std::min(50 * num / den, viewport()->height() - m_grille.GetRect().bottom + scroll.y);
            m_ptBordClient = event->position().toPoint();
            if (!m_pMinuterieBord) {
                m_pMinuterieBord = new QTimer(this);
                m_pMinuterieBord->setInterval(20);
                connect(m_pMinuterieBord, &QTimer::timeout, this, [this] {
                    if (m_bordTouche == 0 || !(QGuiApplication::mouseButtons() & Qt::LeftButton) || !SuivreBord(m_ptBordClient))
                        m_pMinuterieBord->stop();
                });
            }
            viewport()->setCursor(m_bordTouche == CIhmGrille::kBordDroit ? Qt::SizeHorCursor
                    : m_bordTouche == CIhmGrille::kBordBas                 ? Qt::SizeVerCursor
                                                                           : Qt::SizeFDiagCursor);
        }
    } else if (objet->GetKind() == OBJ_GFX_LIEN) {
        auto* lien = static_cast<CGfxLien*>(objet);
        const bool selectionne = std::find(m_liens.begin(), m_liens.end(), lien) != m_liens.end();
        if (shift && selectionne) {
            // The link becomes the first of the selected ones.
            m_liens.remove(lien);
            m_liens.push_front(lien);
            InvalidateObjet(lien);
        } else if (selectionne) {
            // A selected link's segment moves with the mouse: across a
            // vertical segment, along a horizontal one; some do not move.
            const int type = lien->GetTypeSegment();
            if (type != 2) {
                m_pObjetDeplace = lien;
                m_nIdObjetDeplace = lien->GetId();
                m_ptDebut = m_ptCourant = point;
                viewport()->setCursor(type == 0 ? Qt::SizeHorCursor : Qt::SizeVerCursor);
                SetEtat(kEtatSegment);
            }
        } else {
            if (!shift)
                DeselectLiens();
            SelectLien(lien);
        }
    } else if (objet->GetKind() == OBJ_GFX_CONNEXION && GetKind() == GFX_VUE_EDITION) {
        // A link is drawn from the pin; the FBD view makes it on button up.
        DeselectAll(true);
        m_pPinDepart = static_cast<CGfxConnexion*>(objet);
        m_nIdPinDepart = objet->GetId();
        m_ptDebut = m_ptCourant = m_pPinDepart->GetPointConnexion();
        viewport()->setCursor(Qt::CrossCursor);
        SetEtat(kEtatLien);
    } else if (objet->GetKind() == OBJ_GFX_PLOT_ES || EstEncadrable(objet->GetKind())) {
        // Terminals are selected only with terminals.
        const bool plot = objet->GetKind() == OBJ_GFX_PLOT_ES;
        if (!shift || (m_selection.GetCount() > 0 && IsSelectionPlots() != plot))
            DeselectAll(false);
        DeselectLiens();
        SelectObjet(objet);
        m_bDragEnAttente = true;
    }
    m_ptPression = event->position().toPoint();
    viewport()->update();
}

void CIhmBaseView::mouseMoveEvent(QMouseEvent* event)
{
    const CPoint point = VersLogique(event->position().toPoint());
    if (m_bordTouche != 0 && (event->buttons() & Qt::LeftButton)) {
        m_ptBordClient = event->position().toPoint();
        // Held beyond the window, the border keeps following as the view
        // scrolls.
        if (SuivreBord(m_ptBordClient) && !viewport()->rect().contains(m_ptBordClient) && m_pMinuterieBord)
            m_pMinuterieBord->start();
        return;
    }
    if (m_bDragEnAttente && (event->buttons() & Qt::LeftButton)) {
        if ((event->position().toPoint() - m_ptPression).manhattanLength() >= QApplication::startDragDistance()) {
            m_bDragEnAttente = false;
            StartDrag();
        }
        return;
    }
    if (m_nEtat != kEtatAucun && m_nEtat != kEtatSegment) {
        DefilementAuto(event->position().toPoint());
        if (m_nEtat == kEtatElastique || m_nEtat == kEtatLien || m_nEtat == kEtatOutil) {
            m_ptCourant = VersLogique(event->position().toPoint());
            viewport()->update();
            return;
        }
    }
    if (!(event->buttons() & Qt::LeftButton) && m_pDoc && GetModeDocument() == FCT_MODE_EDITION) {
        const uint32_t bord = m_grille.HitBord(point);
        if (bord == CIhmGrille::kBordDroit)
            viewport()->setCursor(Qt::SizeHorCursor);
        else if (bord == CIhmGrille::kBordBas)
            viewport()->setCursor(Qt::SizeVerCursor);
        else if (bord == CIhmGrille::kBordCoin)
            viewport()->setCursor(Qt::SizeFDiagCursor);
        else
            viewport()->unsetCursor();
    }
}

bool CIhmBaseView::SuivreBord(const QPoint& client)
{
    const int num = std::max<uint8_t>(m_numZoom, 1);
    const int den = std::max<uint8_t>(m_denZoom, 1);
    const CPoint point = VersLogique(client);
    CRect zone = m_grille.GetRect();
    if (m_bordTouche != CIhmGrille::kBordBas)
        zone.right = zone.left + std::clamp(point.x - zone.left, 490 * num / den, 21000 * num / den);
    if (m_bordTouche != CIhmGrille::kBordDroit)
        zone.bottom = zone.top + std::clamp(point.y - zone.top, 350 * num / den, 21000 * num / den);
    if (!SetZoneDessin(zone))
        return false;
    // Beyond the window the view scrolls towards the mouse, never further
    // than its margin beyond the sheet.
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const int largeur = viewport()->width();
    const int hauteur = viewport()->height();
    if (m_bordTouche != CIhmGrille::kBordBas && client.x() > largeur) {
        const int limite = zone.right + m_margeX - largeur;
        h->setValue(std::max(h->value(), std::min(h->value() + client.x() - largeur, limite)));
    }
    if (m_bordTouche != CIhmGrille::kBordDroit && client.y() > hauteur) {
        const int limite = zone.bottom + m_margeY - hauteur;
        v->setValue(std::max(v->value(), std::min(v->value() + client.y() - hauteur, limite)));
    }
    return true;
}

int CIhmBaseView::PasDefilement(int& compteur)
{
    return compteur++ / 5;
}

void CIhmBaseView::DefilementAuto(const QPoint& client)
{
    // Inside the window less 15 pixels nothing scrolls and the steps start
    // again slowly.
    const QRect calme = viewport()->rect().adjusted(15, 15, -15, -15);
    if (calme.contains(client)) {
        m_nCompteurDefilement = 1;
        return;
    }
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    int dx = 0;
    int dy = 0;
    if (client.y() > calme.bottom() && v->value() < v->maximum())
        dy = 1;
    else if (client.y() < calme.top() && v->value() > v->minimum())
        dy = -1;
    if (client.x() > calme.right() && h->value() < h->maximum())
        dx = 1;
    else if (client.x() < calme.left() && h->value() > h->minimum())
        dx = -1;
    if (dx == 0 && dy == 0) {
        m_nCompteurDefilement = 1;
        return;
    }
    const int pas = PasDefilement(m_nCompteurDefilement);
    h->setValue(h->value() + dx * pas);
    v->setValue(v->value() + dy * pas);
}

void CIhmBaseView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_bDragEnAttente = false;
    const CPoint point = VersLogique(event->position().toPoint());
    if (m_bordTouche != 0) {
        m_bordTouche = 0;
        if (m_pMinuterieBord)
            m_pMinuterieBord->stop();
        viewport()->unsetCursor();
        m_gestVue.RebuildMasque();
        viewport()->update();
        return;
    }
    if (GetModeDocument() != FCT_MODE_EDITION) {
        // A pin, a link or a supervision block clicked becomes the object of
        // the forcing commands, whichever view forces it.
        CGfxObjet* objet = HitTestObjet(point);
        const uint32_t kind = objet ? objet->GetKind() : 0;
        SetObjetForce(kind == OBJ_GFX_CONNEXION || kind == OBJ_GFX_LIEN || kind == OBJ_GFX_FCT_SUPERVISION ? objet : nullptr,
            point);
        OnCliqueSimu(objet, point);
        return;
    }
    if (m_nEtat != kEtatAucun)
        FinInteraction(point);
}

// ---------------------------------------------------------------------------
// Forcing

void CIhmBaseView::SetObjetForce(CGfxObjet* objet, const CPoint& point)
{
    m_pObjetForce = objet;
    m_nIdObjetForce = objet ? objet->GetId() : 0;
    m_ptForce = point;
}

CGfxObjet* CIhmBaseView::GetObjetForce() const
{
    return m_pObjetForce && IsObjetAlive(m_pObjetForce, m_nIdObjetForce) ? m_pObjetForce : nullptr;
}

bool CIhmBaseView::EstForcable(CGfxObjet* objet) const
{
    if (!objet || !m_pDoc || GetModeDocument() == FCT_MODE_EDITION)
        return false;
    // A supervision block is forced on its value field.
    if (objet->GetKind() == OBJ_GFX_FCT_SUPERVISION) {
        int groupe = 0;
        int numero = 0;
        uint32_t type = 0;
        return static_cast<CGfxFctSupervision*>(objet)->GetChampAt(m_ptForce, groupe, numero, type);
    }
    CGfxConnexion* pin = nullptr;
    if (objet->GetKind() == OBJ_GFX_LIEN)
        pin = static_cast<CGfxLien*>(objet)->GetSource();
    else if (objet->GetKind() == OBJ_GFX_CONNEXION) {
        pin = static_cast<CGfxConnexion*>(objet);
        // An input forces the output that drives it, through the link the
        // editing sheet shows when this sheet lacks it.
        if (pin->IsEntree() && pin->IsConnectee()) {
            CGfxConnexion* liee = pin->GetLien() ? pin : GfxFindConnexionLiee(pin);
            pin = liee ? liee->GetOtherConnexion() : nullptr;
        } else if (pin->IsEntree()) {
            pin = nullptr;
        }
    }
    return pin && pin->GetBloc();
}

bool CIhmBaseView::Forcer(uint32_t code)
{
    CGfxObjet* objet = GetObjetForce();
    if (!CadreDe(this) || !EstForcable(objet))
        return false;
    const auto mode = static_cast<uint32_t>(GetModeDocument());
    if (objet->GetKind() == OBJ_GFX_FCT_SUPERVISION)
        static_cast<CGfxFctSupervision*>(objet)->Forcer(code, mode, m_ptForce);
    else
        objet->UpdateEtat(code, mode);
    viewport()->update();
    return true;
}

void CIhmBaseView::OnCliqueSimu(CGfxObjet* objet, const CPoint& point)
{
    SetObjetForce(nullptr, point);
    if (!objet || !m_pDoc)
        return;
    const auto mode = static_cast<uint32_t>(GetModeDocument());
    switch (objet->GetKind()) {
    case OBJ_GFX_LD_CELLULE:
        // A discrete input contact toggles the output it stands for.
        if (CFctBase* fonction = static_cast<CGfxLdCellule*>(objet)->GetFonction())
            objet->UpdateEtat(fonction->GetType() == 161 ? 5 : 1, mode);
        viewport()->update();
        return;
    case OBJ_GFX_CONNEXION:
    case OBJ_GFX_LIEN:
    case OBJ_GFX_FCT_SUPERVISION:
        SetObjetForce(objet, point);
        Forcer(1);
        return;
    default:
        objet->UpdateEtat(0, mode);
        viewport()->update();
        return;
    }
}

void CIhmBaseView::FinInteraction(const CPoint& point)
{
    if (m_nEtat == kEtatElastique) {
        m_ptCourant = point;
        CRect elastique(m_ptDebut.x, m_ptDebut.y, m_ptCourant.x, m_ptCourant.y);
        elastique.NormalizeRect();
        // A click without a drag selects nothing.
        if (!elastique.IsRectEmpty())
            SelectObjetsInRect(elastique);
    }
    SetEtat(kEtatAucun);
    m_pPinDepart = nullptr;
    m_pObjetDeplace = nullptr;
    viewport()->unsetCursor();
    viewport()->update();
}

void CIhmBaseView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const CPoint point = VersLogique(event->position().toPoint());
    if (CGfxObjet* objet = HitTestObjet(point))
        OnDoubleClic(objet, point);
}

void CIhmBaseView::OuvrirParametres(CGfxObjet* objet)
{
    bool ouvert = false;
    if (objet->GetKind() == OBJ_GFX_FONCTION)
        ouvert = static_cast<CGfxFonction*>(objet)->EditParam() >= 0;
    else if (objet->GetKind() == OBJ_GFX_FCT_SUPERVISION)
        ouvert = static_cast<CGfxFctSupervision*>(objet)->EditParam() > 0;
    if (!ouvert)
        MessageBoxLang(IDS_PARAM_IMPOSSIBLE);
    viewport()->update();
}

void CIhmBaseView::OnDoubleClic(CGfxObjet* objet, const CPoint&)
{
    const int mode = GetModeDocument();
    if (objet->GetKind() == OBJ_GFX_FONCTION
        || (objet->GetKind() == OBJ_GFX_FCT_SUPERVISION && mode == FCT_MODE_EDITION)) {
        OuvrirParametres(objet);
    } else if (objet->GetKind() == OBJ_GFX_TEXTE && mode == FCT_MODE_EDITION) {
        static_cast<CGfxTexte*>(objet)->BeginEdit(0, nullptr);
    }
}

void CIhmBaseView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_pDoc)
        return;
    // From the screen position: the event comes from the viewport for a click
    // and from the view itself for the keyboard's menu key.
    const CPoint point = VersLogique(viewport()->mapFromGlobal(event->globalPos()));
    CGfxObjet* objet = HitTestObjet(point);
    SetObjetForce(objet, point);
    const int mode = GetModeDocument();
    if (mode == FCT_MODE_EDITION && objet) {
        CGfxSelection* cadre2 = CadreDans(m_selection2, objet);
        CGfxSelection* cadre = CadreDans(m_selection, objet);
        // The menu acts on what the click shows: an object outside the
        // selection (a link included, which has no frame) empties it first,
        // so that the menu's Effacer never takes the former selection along.
        if (cadre2 && !cadre) {
            DeselectAll(false);
            SelectObjet(objet);
        } else if (!cadre) {
            DeselectAll(false);
            if (EstEncadrable(objet->GetKind()))
                SelectObjet(objet);
        }
        if (objet->GetKind() == OBJ_GFX_LIEN) {
            auto* lien = static_cast<CGfxLien*>(objet);
            if (std::find(m_liens.begin(), m_liens.end(), lien) == m_liens.end())
                DeselectLiens();
            SelectLien(lien);
        } else
            DeselectLiens();
    } else if (!objet)
        DeselectAll(true);
    viewport()->update();
    OnMenuContextuel(objet, event->globalPos());
}

void CIhmBaseView::OnMenuContextuel(CGfxObjet* objet, const QPoint& ecran)
{
    auto* cadre = CadreDe(this);
    if (!cadre)
        return;
    const bool edition = GetModeDocument() == FCT_MODE_EDITION;
    const bool ld = m_pDoc && m_pDoc->GetLangage() == FCT_LANGAGE_LADDER;
    int kind = 0;
    uint32_t filtre = 0;
    if (!objet) {
        if (!edition)
            kind = 18;
        else if (!ld)
            kind = 8;
        else if (GetKind() == GFX_VUE_LD_EDITION)
            kind = 9;
        else if (GetKind() == GFX_VUE_SUPERVISION) {
            kind = 9;
            filtre = 0x10;
        }
    } else if (objet->GetKind() == OBJ_GFX_CONNEXION || objet->GetKind() == OBJ_GFX_LIEN) {
        kind = edition ? (objet->GetKind() == OBJ_GFX_LIEN ? 3 : 0) : 17;
    } else if (EstEncadrable(objet->GetKind())) {
        if (edition)
            kind = m_selection.GetCount() == 1 ? 7 : 10;
        else if (objet->GetKind() == OBJ_GFX_FONCTION)
            kind = 16;
        else if (objet->GetKind() == OBJ_GFX_FCT_SUPERVISION) {
            // On one of its value fields the forcing menu, else the block's.
            int groupe = 0;
            int numero = 0;
            uint32_t type = 0;
            kind = static_cast<CGfxFctSupervision*>(objet)->GetChampAt(m_ptForce, groupe, numero, type) ? 17 : 16;
        }
    }
    if (kind != 0)
        cadre->ShowContextMenu(kind, ecran, filtre);
}

// ---------------------------------------------------------------------------
// Keys

int CIhmBaseView::PasFleche(int compteur, uint8_t num, uint8_t den)
{
    const int n = static_cast<int>(std::log(static_cast<double>(compteur) * compteur));
    return 2 * (n + 1) * den * num;
}

void CIhmBaseView::keyPressEvent(QKeyEvent* event)
{
    if (!m_pDoc || GetModeDocument() != FCT_MODE_EDITION) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        SaveUndo(IDS_UNDO_EFFACER);
        Effacer();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        m_nFlechesTenues |= BitFleche(event->key());
        if (m_selection.GetCount() == 0)
            break;
        if (!m_bRepetTouche)
            m_nCompteurFleche = 1;
        m_bRepetTouche = true;
        const int s = PasFleche(m_nCompteurFleche++, std::max<uint8_t>(m_numZoom, 1), std::max<uint8_t>(m_denZoom, 1));
        // Every arrow held at this moment moves along its axis: Right and
        // Down held together go down and to the right.
        const auto tenue = [this](int key) { return (m_nFlechesTenues & BitFleche(key)) != 0 ? 1 : 0; };
        const int dx = (tenue(Qt::Key_Right) - tenue(Qt::Key_Left)) * s;
        const int dy = (tenue(Qt::Key_Down) - tenue(Qt::Key_Up)) * s;
        SaveUndo(IDS_UNDO_DEPLACER);
        DeplacerFleches(dx, dy);
        return;
    }
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

uint8_t CIhmBaseView::BitFleche(int key)
{
    switch (key) {
    case Qt::Key_Left: return 1;
    case Qt::Key_Right: return 2;
    case Qt::Key_Up: return 4;
    case Qt::Key_Down: return 8;
    default: return 0;
    }
}

void CIhmBaseView::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat() && BitFleche(event->key()) != 0) {
        m_nFlechesTenues &= uint8_t(~BitFleche(event->key()));
        m_bRepetTouche = false;
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

void CIhmBaseView::focusOutEvent(QFocusEvent* event)
{
    // The releases of keys held while the focus went elsewhere come to
    // another window: none is held any more here.
    m_nFlechesTenues = 0;
    m_bRepetTouche = false;
    QAbstractScrollArea::focusOutEvent(event);
}

void CIhmBaseView::DeplacerFleches(int dx, int dy)
{
    const bool plots = IsSelectionPlots();
    for (CGfxSelection* cadre : Cadres(m_selection)) {
        const uint32_t code = cadre->GetCodeMasqueAbonnes();
        // Blocks placed on terminals stay with their terminal.
        if (code & (GFX_MASQUE_ENTREE_PLACEE | GFX_MASQUE_SORTIE_PLACEE))
            continue;
        // Against another object the frame goes as far as the free place
        // in the direction of the move lets it.
        CPoint pas(plots ? 0 : dx, dy);
        while (DeplacerCadre(cadre, pas, plots) == IDS_RECOUVREMENT)
            pas = CPoint(pas.x - (pas.x > 0) + (pas.x < 0), pas.y - (pas.y > 0) + (pas.y < 0));
    }
    DocumentModifie();
}

uint32_t CIhmBaseView::DeplacerCadre(CGfxSelection* cadre, const CPoint& decalage, bool seulementVertical)
{
    if (decalage == CPoint())
        return 0;
    const CRect avant = RectCadre(cadre);
    CRect apres = avant;
    apres.OffsetRect(decalage);
    CRect test = apres;
    if (seulementVertical) {
        test.left = m_grille.GetRect().left;
        test.right = m_grille.GetRect().right;
    }
    if (m_grille.IsOutside(test))
        return IDS_HORS_GRILLE;
    const uint32_t code = cadre->GetCodeMasqueAbonnes();
    // The objects moved, marked again in the mask at their new place.
    std::vector<CGfxObjet*> propres;
    if (!IsCodeMasqueLibre(code) && m_gestVue.GetMasque()) {
        // The frame's own cells, and those of the pins and labels that move
        // with it, do not count against it.
        CBaseGestObjet objets(false);
        CRect r;
        cadre->GetRectObjets(r, &objets, 1);
        for (POSITION pos = objets.GetHeadPosition(); pos;)
            if (CGfxObjet* o = GfxObjetOf(objets.GetNext(pos)))
                propres.push_back(o);
        objets.RemoveAll();
        const std::vector<CGfxObjet*> dependants = Dependants(propres);
        propres.insert(propres.end(), dependants.begin(), dependants.end());
        for (CGfxObjet* o : propres)
            m_gestVue.ClearObjetMasque(o);
        const uint32_t occupe = m_gestVue.GetMasque()->GetMasqueRect(apres);
        if (!IsCodeMasqueLibre(occupe)) {
            for (CGfxObjet* o : propres)
                m_gestVue.MarkObjetMasque(o);
            return IDS_RECOUVREMENT;
        }
    }
    CRect zone = RectAffiche(cadre);
    cadre->MoveTo(CPoint(cadre->GetPosition().x + decalage.x, cadre->GetPosition().y + decalage.y));
    for (CGfxObjet* o : propres)
        m_gestVue.MarkObjetMasque(o);
    zone = zone | RectAffiche(cadre);
    zone.InflateRect(8, 8);
    InvalidateRectLogique(zone);
    return 0;
}

void CIhmBaseView::DeplacerSelection(const CPoint& decalage)
{
    // Dropped objects go where their outlines were accepted: an I/O block
    // over a terminal lands beside the page, where the terminal stands.
    if (decalage == CPoint())
        return;
    for (CGfxSelection* cadre : Cadres(m_selection)) {
        const CRect avant = RectCadre(cadre);
        CRect zone = avant;
        zone.OffsetRect(decalage);
        zone = zone | avant;
        zone.InflateRect(8, 8);
        cadre->MoveTo(CPoint(cadre->GetPosition().x + decalage.x, cadre->GetPosition().y + decalage.y));
        InvalidateRectLogique(zone);
    }
}

// ---------------------------------------------------------------------------
// Editing commands of the selection

void CIhmBaseView::Aligner(uint32_t commande)
{
    const std::vector<CGfxSelection*> cadres = Cadres(m_selection);
    if (cadres.empty())
        return;
    SaveUndo(IDS_UNDO_DEPLACER);
    const CRect avant = RectAfficheCadres(cadres);
    const CRect R = RectCadre(cadres.front());
    bool recouvrementDit = false;
    for (CGfxSelection* cadre : cadres) {
        const CRect r = RectCadre(cadre);
        CPoint d;
        switch (commande) {
        case ID_ALIGNER_GAUCHE:
            d.x = R.left - r.left;
            break;
        case ID_ALIGNER_DROITE:
            d.x = R.right - r.right;
            break;
        case ID_ALIGNER_HAUT:
            d.y = R.top - r.top;
            break;
        case ID_ALIGNER_BAS:
            d.y = R.bottom - r.bottom;
            break;
        case ID_CENTRER_H:
            d.y = (R.bottom - R.top) / 2 - (r.bottom - r.top) / 2 - r.top + R.top;
            break;
        default:
            d.x = (R.right - R.left) / 2 - (r.right - r.left) / 2 - r.left + R.left;
            break;
        }
        const uint32_t refus = DeplacerCadre(cadre, d);
        if (refus == IDS_RECOUVREMENT && !recouvrementDit) {
            recouvrementDit = true;
            MessageBoxLang(refus);
        } else if (refus == IDS_HORS_GRILLE)
            MessageBoxLang(refus);
    }
    InvalidateRectLogique(avant | RectAfficheCadres(cadres));
    DocumentModifie();
}

void CIhmBaseView::Repartir(uint32_t commande)
{
    std::vector<CGfxSelection*> cadres = Cadres(m_selection);
    if (cadres.size() < 3)
        return;
    if (m_pDoc)
        SaveUndo(IDS_UNDO_REPARTIR);
    const bool horizontal = commande == ID_REPARTIR_H;
    struct SPos {
        CGfxSelection* cadre;
        CRect rect;
    };
    std::vector<SPos> positions;
    for (CGfxSelection* cadre : cadres)
        positions.push_back({cadre, RectCadre(cadre)});
    // Equal keys keep their selection order.
    std::stable_sort(positions.begin(), positions.end(), [horizontal](const SPos& a, const SPos& b) {
        return horizontal ? a.rect.left < b.rect.left : a.rect.top < b.rect.top;
    });
    const size_t n = positions.size();
    const CRect F = positions.front().rect;
    const CRect L = positions.back().rect;
    int interieur = 0;
    for (size_t i = 1; i + 1 < n; ++i)
        interieur += horizontal ? positions[i].rect.Width() : positions[i].rect.Height();
    const int etendue = horizontal ? L.left - F.right : L.top - F.bottom;
    const int ecart = (etendue - interieur) / static_cast<int>(n - 1);
    if (etendue < 0 || ecart < 1) {
        MessageBoxLang(IDS_REPARTITION);
        return;
    }
    const CRect avant = RectAfficheCadres(cadres);
    int debut = (horizontal ? F.right : F.bottom) + ecart;
    for (size_t i = 1; i + 1 < n; ++i) {
        const CRect& r = positions[i].rect;
        const CPoint d = horizontal ? CPoint(debut - r.left, 0) : CPoint(0, debut - r.top);
        if (const uint32_t refus = DeplacerCadre(positions[i].cadre, d))
            MessageBoxLang(refus);
        debut += (horizontal ? r.Width() : r.Height()) + ecart;
    }
    InvalidateRectLogique(avant | RectAfficheCadres(cadres));
    DocumentModifie();
}

void CIhmBaseView::Ordonner(bool dessus)
{
    SaveUndo(dessus ? IDS_UNDO_AVANT : IDS_UNDO_ARRIERE);
    std::vector<CGfxObjet*> objets = ObjetsSelectionnes();
    if (!dessus)
        std::reverse(objets.begin(), objets.end());
    for (CGfxObjet* objet : objets)
        if (objet->GetKind() != OBJ_GFX_PLOT_ES)
            m_gestVue.ReorderObjet(objet, dessus);
    InvalidateSelection();
    DocumentModifie();
}

void CIhmBaseView::Grouper()
{
    if (IsSelectionPlots())
        return;
    SaveUndo(IDS_UNDO_GROUPER);
    const std::vector<CGfxObjet*> objets = ObjetsSelectionnes();
    // Groups gathered into the new one end with it.
    for (CGfxSelection* cadre : Cadres(m_selection)) {
        m_selection2.RemoveObjet(cadre);
        cadre->SetPermanent(false);
    }
    m_selection.DeleteAll();
    CGfxSelection* groupe = CGfxSelection::Create(nullptr, 1);
    groupe->SetZoom(std::max<uint8_t>(m_numZoom, 1), std::max<uint8_t>(m_denZoom, 1));
    // One frame around all the objects: selecting them one by one would keep
    // only the last.
    CBaseGestObjet membres(false);
    for (CGfxObjet* objet : objets)
        membres.AddObjet(objet);
    groupe->SelectObjets(&membres);
    groupe->SetPermanent(true);
    m_selection.AddObjet(groupe);
    // The group lives on in the second selection: a click on any member
    // selects it whole.
    m_selection2.AddObjet(groupe);
    InvalidateSelection(true);
    DocumentModifie();
}

void CIhmBaseView::Dissocier()
{
    SaveUndo(IDS_UNDO_DISSOCIER);
    InvalidateSelection(true);
    for (CGfxSelection* cadre : Cadres(m_selection)) {
        if (!cadre->IsPermanent())
            continue;
        CBaseGestObjet membres(false);
        CRect r;
        cadre->GetRectObjets(r, &membres, 1);
        m_selection.RemoveObjet(cadre);
        m_selection2.RemoveObjet(cadre);
        delete cadre;
        for (POSITION pos = membres.GetHeadPosition(); pos;)
            SelectObjet(GfxObjetOf(membres.GetNext(pos)));
        membres.RemoveAll();
    }
    InvalidateSelection(true);
    DocumentModifie();
}

void CIhmBaseView::DeleteSelection()
{
    std::vector<CGfxObjet*> objets = ObjetsSelectionnes();
    // The terminals belong to the module: a selection that takes them in
    // leaves them on the sheet.
    objets.erase(std::remove_if(objets.begin(), objets.end(),
                     [](const CGfxObjet* objet) { return objet->GetKind() == OBJ_GFX_PLOT_ES; }),
        objets.end());
    std::vector<std::pair<CGfxObjet*, uint32_t>> liens;
    for (CGfxLien* lien : m_liens)
        liens.emplace_back(lien, lien->GetId());
    m_liens.clear();
    // The groups of the deleted objects go with them.
    for (CGfxSelection* cadre : Cadres(m_selection))
        m_selection2.RemoveObjet(cadre);
    m_selection.SetPermanentSeul(true);
    m_selection.DeleteAll();
    m_selection.SetPermanentSeul(false);
    // The links of the objects' pins go first, while both their ends still
    // stand: leaving a pin takes the link out of the block model.
    for (CGfxObjet* objet : objets) {
        CBaseGestObjet suivants(false);
        CollectAbonnes(objet, &suivants, 2, OBJ_GFX_LIEN);
        for (POSITION pos = suivants.GetHeadPosition(); pos;) {
            CBaseObjet* lien = CBaseGestObjet::GetNext(pos);
            liens.emplace_back(static_cast<CGfxObjet*>(lien), lien->GetId());
        }
        suivants.RemoveAll();
    }
    for (const auto& [lien, id] : liens)
        if (IsObjetAlive(lien, id))
            delete lien;
    CFctGraphe* graphe = m_pDoc ? m_pDoc->GetGraphe() : nullptr;
    for (CGfxObjet* objet : objets) {
        if (!IsObjetAlive(objet, objet->GetId()))
            continue;
        CFctBase* bloc = objet->GetKind() == OBJ_GFX_FONCTION ? static_cast<CGfxFonction*>(objet)->GetBloc() : nullptr;
        // Its pins, number label and comment go with the object.
        DeleteAbonnes(objet, 1, 0);
        m_gestVue.Remove(objet);
        delete objet;
        // The block goes with its box on the editing sheet. A box of
        // another sheet only shows its block: the program keeps it, and
        // a block the sheet keeps for its box alone goes with it.
        if (bloc && ReprendreBlocAffiche(bloc))
            delete bloc;
        else if (bloc && graphe && GetKind() == GFX_VUE_EDITION) {
            graphe->RemoveObjet(bloc);
            delete bloc;
        }
    }
    DocumentModifie();
}

void CIhmBaseView::Effacer()
{
    CRect zone = RectSelection();
    zone.InflateRect(8, 8);
    DeleteSelection();
    InvalidateRectLogique(zone);
    viewport()->update();
}

void CIhmBaseView::SelectionnerTout()
{
    DeselectLiens();
    SelectObjetsInRect(m_grille.GetRect());
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Commands

bool CIhmBaseView::OnCmdMsg(uint32_t id, SCmdUI* ui)
{
    // A text typed in place ends before a command acts on the selection:
    // ending it may drop an empty text zone, and with it the frame that
    // selected it, which the command would otherwise go on using.
    if (!ui && m_pEditTexte
        && ((id >= ID_ALIGNER_GAUCHE && id <= ID_CENTRER_V) || id == ID_REPARTIR_H || id == ID_REPARTIR_V
            || id == ID_PREMIER_PLAN || id == ID_ARRIERE_PLAN || id == ID_GROUPER || id == ID_DISSOCIER
            || id == ID_EDIT_CLEAR))
        CloseEditTexte();
    const bool edition = m_pDoc && GetModeDocument() == FCT_MODE_EDITION;
    const bool selection = m_selection.GetCount() > 0;
    auto* cadre = CadreDe(this);
    const bool editionPermise = !cadre || cadre->m_bCommandesEdition;

    if (id >= ID_ALIGNER_GAUCHE && id <= ID_CENTRER_V) {
        if (ui)
            ui->Enable(edition && selection && editionPermise);
        else
            Aligner(id);
        return true;
    }
    switch (id) {
    case 57607:
    case 57608:
    case 57609:
        // A document prints in edition.
        if (ui) {
            ui->Enable(edition);
            return true;
        }
        if (id == 57609)
            OnFilePrintPreview();
        else if (id == 57608)
            OnFilePrintDirect();
        else
            OnFilePrint();
        return true;
    case 57643:
        // While a text is edited in place, undo is the editor's own.
        if (!m_pEditTexte)
            return false;
        if (ui)
            ui->Enable(m_pEditTexte->isUndoAvailable());
        else
            m_pEditTexte->undo();
        return true;
    case ID_REPARTIR_H:
    case ID_REPARTIR_V:
        if (ui)
            ui->Enable(edition && m_selection.GetCount() >= 3 && editionPermise);
        else
            Repartir(id);
        return true;
    case ID_PREMIER_PLAN:
    case ID_ARRIERE_PLAN:
        if (ui)
            ui->Enable(edition && selection && m_liens.empty() && editionPermise);
        else
            Ordonner(id == ID_PREMIER_PLAN);
        return true;
    case ID_GROUPER:
        if (ui)
            ui->Enable(edition && m_selection.GetCount() > 1 && !IsSelectionPlots() && editionPermise);
        else
            Grouper();
        return true;
    case ID_DISSOCIER: {
        if (ui) {
            const auto cadres = Cadres(m_selection);
            ui->Enable(edition && !IsSelectionPlots() && editionPermise
                && std::any_of(cadres.begin(), cadres.end(), [](CGfxSelection* c) { return c->IsPermanent(); }));
        } else
            Dissocier();
        return true;
    }
    case ID_AFFICHE_GRILLE:
        if (ui) {
            ui->Enable(true);
            ui->SetCheck(m_grille.IsAffichage());
        } else {
            m_grille.ToggleAffichage();
            viewport()->update();
        }
        return true;
    case ID_EDIT_CLEAR:
        if (ui)
            ui->Enable(edition && (selection || !m_liens.empty()));
        else {
            SaveUndo(IDS_UNDO_EFFACER);
            Effacer();
        }
        return true;
    case ID_EDIT_SELECT_ALL:
        if (ui)
            ui->Enable(edition);
        else
            SelectionnerTout();
        return true;
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
        if (ui)
            ui->Enable(m_pEditTexte || (edition && selection && !IsSelectionPlots()));
        else if (id == ID_EDIT_COPY)
            OnCopy();
        else
            OnCut();
        return true;
    case ID_EDIT_PASTE:
        if (ui) {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            ui->Enable(m_pEditTexte || (edition && data && data->hasFormat(kMimeObjetsQuarn)));
        } else
            OnPaste();
        return true;
    case ID_FORCAGE_FUGITIF:
    case ID_FORCAGE_MAINTIEN:
    case ID_FORCAGE_RELACHE:
        // Without an object clicked here, the command goes on to the frame,
        // whose own view may force something.
        if (!GetObjetForce())
            return false;
        if (ui)
            ui->Enable(cadre && EstForcable(GetObjetForce()));
        else
            Forcer(id - ID_FORCAGE_FUGITIF + 1);
        return true;
    case ID_PARAMETRAGE: {
        // In edition the one selected block; outside edition the block last
        // clicked.
        CGfxObjet* cible = nullptr;
        if (edition) {
            const std::vector<CGfxObjet*> objets = ObjetsSelectionnes();
            if (objets.size() == 1 && editionPermise)
                cible = objets.front();
        } else if (m_pDoc)
            cible = GetObjetForce();
        if (cible && cible->GetKind() != OBJ_GFX_FONCTION && cible->GetKind() != OBJ_GFX_FCT_SUPERVISION)
            cible = nullptr;
        if (ui)
            ui->Enable(cible != nullptr);
        else if (cible)
            OuvrirParametres(cible);
        return true;
    }
    default:
        break;
    }
    // Grid spacing: the four items set and check 12, 24, 36 and 48 pixels,
    // the spacings they name.
    if (id >= ID_GRILLE_12 && id <= ID_GRILLE_48) {
        const int pas = 12 * static_cast<int>(id - ID_GRILLE_12 + 1);
        if (ui) {
            ui->Enable(m_grille.GetZone() != nullptr && (!cadre || cadre->m_bGrille));
            ui->SetCheck(m_grille.GetZone() && m_grille.GetZone()->GetPasY() == pas);
        } else if (m_grille.GetZone()) {
            m_grille.SetPas(static_cast<uint16_t>(pas));
            viewport()->update();
        }
        return true;
    }
    // Every block's comment shown (Tous) or hidden (Aucun).
    if (id == ID_COMMENTAIRES_AUCUN || id == ID_COMMENTAIRES_TOUS) {
        CFctGraphe* graphe = m_pDoc ? m_pDoc->GetGraphe() : nullptr;
        if (ui)
            ui->Enable(graphe != nullptr);
        else if (graphe) {
            for (POSITION pos = graphe->GetBlocs().GetHeadPosition(); pos;)
                if (auto* bloc = dynamic_cast<CFctBase*>(graphe->GetBlocs().GetNext(pos))) {
                    bloc->SetAfficheCommentaire(id == ID_COMMENTAIRES_TOUS);
                    bloc->PublishProprietes();
                }
            viewport()->update();
        }
        return true;
    }
    // Every block's number shown or hidden, as one undo step.
    if (id == ID_NUMEROS_TOUS || id == ID_NUMEROS_AUCUN) {
        CFctGraphe* graphe = m_pDoc ? m_pDoc->GetGraphe() : nullptr;
        if (ui)
            ui->Enable(graphe != nullptr && GetModeDocument() == FCT_MODE_EDITION);
        else if (graphe) {
            SaveUndo(IDS_UNDO_PARAMETRES);
            for (POSITION pos = graphe->GetBlocs().GetHeadPosition(); pos;)
                if (auto* bloc = dynamic_cast<CFctBase*>(graphe->GetBlocs().GetNext(pos))) {
                    bloc->SetAfficheNumero(id == ID_NUMEROS_TOUS);
                    bloc->PublishProprietes();
                }
            viewport()->update();
            DocumentModifie();
        }
        return true;
    }
    if (id >= ID_ZOOM_400 && id <= ID_ZOOM_25) {
        const auto it = std::find_if(m_zooms.begin(), m_zooms.end(), [id](const SZoomVue& z) { return z.commande == id; });
        if (ui) {
            ui->Enable(it != m_zooms.end());
            ui->SetCheck(it != m_zooms.end() && it->cle == m_numZoom * 256u + m_denZoom);
        } else if (it != m_zooms.end()) {
            // The main frame's zoom box follows, and applies the zoom.
            if (cadre)
                cadre->ChoisirZoomCommande(id);
            else
                AppliquerZoom(static_cast<uint8_t>(it->cle >> 8), static_cast<uint8_t>(it->cle & 0xFF));
        }
        return true;
    }
    return false;
}
