#include "editviews/IhmLdEditView.h"
#include "editviews/IhmSupervisionView.h"
#include "editviews/IhmRechercheElem.h"

#include <utility>

#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "core/BaseAbonne.h"
#include "core/BaseGestObjet.h"
#include "core/DllDC43.h"
#include "core/DllEnsemble.h"
#include "core/LangString.h"
#include "controls/IhmCtrlJauge.h"
#include "gdi/Dc.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxLdCellule.h"
#include "ladder/FctLdDispatcher.h"
#include "frames/MainFrame.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QFontMetrics>
#include <QToolTip>

#include <algorithm>

namespace {

enum : uint32_t {
    IDS_UNDO_COUPER = 39003,
    IDS_UNDO_DEPOSER = 39004,
    IDS_UNDO_DEPLACER = 39007,
    IDS_UNDO_EFFACER = 39006,
    IDS_UNDO_COLLER = 39009,
    IDS_UNDO_PARAMETRES = 39021,
    IDS_UNDO_TRACE = 39032,
    IDS_UNDO_INSERER_LIGNE = 39033,
    IDS_UNDO_SUPPRIMER_LIGNE = 39034,
    IDS_PARAM_IMPOSSIBLE = 37094,
};

enum : uint32_t {
    ID_INSERER_LIGNE = 32917,
    ID_SUPPRIMER_LIGNE = 32981,
    ID_NORMALEMENT_OUVERT = 33083,
    ID_NORMALEMENT_FERME = 33084,
    ID_EDIT_CLEAR = 57632,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_SELECT_ALL = 57642,
    ID_EDIT_UNDO = 57643,
    ID_PARAMETRAGE = 32834,
    ID_FORCAGE_FUGITIF = 32890,
    ID_FORCAGE_MAINTIEN = 32891,
    ID_RELACHER = 32892,
    ID_ZOOM_400 = 32945,
    ID_ZOOM_25 = 32953,
};

// The ladder type of a discrete input.
constexpr uint16_t kTypeEntreeTor = 161;

// The moves of the grid's neighbour search.
enum : int { kHaut = 1, kBas = 2, kGauche = 3, kDroite = 4, kDebut = 5, kFin = 6, kPageHaut = 7, kPageBas = 8 };

bool IsObjetLd(CGfxObjet* objet)
{
    return objet != nullptr && (objet->GetKind() == OBJ_GFX_LD_CELLULE || objet->GetKind() == OBJ_GFX_LD_TEXTE);
}

CPoint Centre(CGfxObjet* objet)
{
    const CRect& r = objet->GetRect();
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// One copied place: its offset from the copy's top-left place, and what it
// showed (a cell's element, coil index and state word, or a comment).
struct SCelluleCopiee {
    int dc = 0;
    int dr = 0;
    bool bobine = false;
    bool commentaire = false;
    uint16_t numero = 0;
    uint32_t indexBobine = 0;
    uint32_t etat = 0;
    QByteArray texte;
};

// The places, then the place (column, row) their offsets start from, where
// a paste with nothing selected puts them back.
QByteArray EcrireCopie(const std::vector<SCelluleCopiee>& cellules, int c0, int r0)
{
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    out << static_cast<quint32>(cellules.size());
    for (const SCelluleCopiee& c : cellules)
        out << qint32(c.dc) << qint32(c.dr) << c.bobine << c.commentaire << quint16(c.numero)
            << quint32(c.indexBobine) << quint32(c.etat) << c.texte;
    out << qint32(c0) << qint32(r0);
    return record;
}

// The places of a copy; with origine, the place their offsets start from
// ((0, 0) when the record does not say).
std::vector<SCelluleCopiee> LireCopie(const QByteArray& record, CPoint* origine = nullptr)
{
    std::vector<SCelluleCopiee> cellules;
    QDataStream in(record);
    quint32 nombre = 0;
    in >> nombre;
    // Each place takes at least 24 bytes: a damaged count stops at the data.
    for (quint32 i = 0; i < nombre && in.status() == QDataStream::Ok && !in.atEnd(); ++i) {
        SCelluleCopiee c;
        qint32 dc = 0;
        qint32 dr = 0;
        quint16 numero = 0;
        quint32 index = 0;
        quint32 etat = 0;
        in >> dc >> dr >> c.bobine >> c.commentaire >> numero >> index >> etat >> c.texte;
        if (in.status() != QDataStream::Ok)
            break;
        c.dc = dc;
        c.dr = dr;
        c.numero = numero;
        c.indexBobine = index;
        c.etat = etat;
        cellules.push_back(std::move(c));
    }
    if (origine) {
        qint32 c0 = 0;
        qint32 r0 = 0;
        in >> c0 >> r0;
        *origine = in.status() == QDataStream::Ok ? CPoint(c0, r0) : CPoint(0, 0);
    }
    return cellules;
}

// Whether a copy may be placed at all: every offset within the rungs, and
// every element it names one of the program's ladder elements with the
// contact or the coil input the place shows. A copy from another program
// names elements this one may lack: those places become wires, as their
// state says.
bool CopieValide(const std::vector<SCelluleCopiee>& cellules, int nbLignes, CFctGraphe* graphe)
{
    if (cellules.empty() || nbLignes <= 0 || cellules.size() > size_t(GFX_LD_NB_COLONNES) * size_t(nbLignes))
        return false;
    for (const SCelluleCopiee& c : cellules) {
        if (c.dc <= -GFX_LD_NB_COLONNES || c.dc >= GFX_LD_NB_COLONNES || c.dr <= -nbLignes || c.dr >= nbLignes)
            return false;
        if (c.commentaire || c.numero == 0)
            continue;
        CFctBase* bloc = graphe ? graphe->GetBloc(c.numero) : nullptr;
        if (!bloc)
            continue;
        if (!bloc->IsLadder() || bloc->GetType() == LD_TYPE_DISPATCHER)
            return false;
        if (c.bobine ? c.indexBobine >= uint32_t(bloc->CountEntreesType2()) : bloc->CountSortiesType2() == 0)
            return false;
    }
    return true;
}

} // namespace

void CIhmLdEditView::SetBarreEnTete(QWidget* bande)
{
    m_pEnTete = bande;
}

void CIhmLdEditView::DessinerEnTete(QPainter& painter, const QWidget& bande, const QRect& zone)
{
    if (!m_Fond.IsConstruit() || !isVisible())
        return;
    // The grid's logical x is the rung view's viewport x (the view never
    // scrolls sideways); the titles stand over the grid's columns, 2 pixels
    // to the left.
    const QPoint origine = viewport()->mapTo(window(), QPoint(0, 0)) - bande.mapTo(window(), QPoint(0, 0));
    painter.setClipRect(zone);
    painter.translate(origine.x() - 2, zone.top() - m_Fond.GetRect().top);
    CDC dc(painter);
    m_Fond.DrawEnTete(dc);
}

QSize CIhmLdEditView::minimumSizeHint() const
{
    const int grille = m_Fond.GetLargeurTitres() + 2 * kMarge + 1;
    const int largeur = grille + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    return {std::max(largeur, CIhmBaseView::minimumSizeHint().width()), CIhmBaseView::minimumSizeHint().height()};
}

CGfxLdCellule* CIhmLdEditView::GetCelluleContexte() const
{
    CGfxObjet* objet = GetObjetForce();
    return objet && objet->GetKind() == OBJ_GFX_LD_CELLULE ? static_cast<CGfxLdCellule*>(objet) : nullptr;
}

CIhmLdEditView::CIhmLdEditView(QWidget* parent) : CIhmFormeView(parent)
{
    m_nKind = GFX_VUE_LD_EDITION;
    setObjectName("CIhmLdEditView");
    m_zooms = ZoomsEdition();
    m_Trace.SetFond(m_Fond.GetInterfaceLd());
    m_grille.SetArea(CRect(kMarge, kMarge, kMarge + 490, kMarge + 350));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // The colour around the grid.
    m_couleurFond = RGB(255, 255, 255);
    m_Live.setInterval(kPeriodeLive);
    connect(&m_Live, &QTimer::timeout, this, &CIhmLdEditView::RafraichirLive);
}

CIhmLdEditView::~CIhmLdEditView()
{
    if (CIhmLdDoc* doc = GetLdDoc(); doc && doc->GetVueLd() == this)
        doc->SetVueLd(nullptr);
    if (m_pDoc)
        m_pDoc->RemoveVueGraphiques(&m_Fond);
    RetirerCellules();
}

void CIhmLdEditView::SetDocument(CIhmProjetDoc* doc)
{
    if (m_pDoc == doc)
        return;
    if (CIhmLdDoc* ancien = GetLdDoc(); ancien && ancien->GetVueLd() == this)
        ancien->SetVueLd(nullptr);
    if (m_pDoc)
        m_pDoc->RemoveVueGraphiques(&m_Fond);
    RetirerCellules();
    CIhmBaseView::SetDocument(doc);
    if (m_pDoc)
        // The row comments go into the project file with the view.
        m_pDoc->AddVueGraphiques(m_Fond.GetKind(), &m_Fond);
    if (CIhmLdDoc* ld = GetLdDoc())
        ld->SetVueLd(this);
}

CIhmLdDoc* CIhmLdEditView::GetLdDoc() const
{
    return dynamic_cast<CIhmLdDoc*>(m_pDoc);
}

bool CIhmLdEditView::Edition() const
{
    return m_pDoc && GetModeDocument() == FCT_MODE_EDITION;
}

void CIhmLdEditView::OnInitialUpdate()
{
    PreparerMasque();
    CIhmBaseView::OnInitialUpdate();
    m_bInitialise = true;
    Reconstruire();
    Disposer();
}

// ---------------------------------------------------------------------------
// The grid and its layout

void CIhmLdEditView::RetirerCellules()
{
    m_nExtension = 0;
    m_pAncreClavier = m_pFinClavier = nullptr;
    if (!m_Fond.IsConstruit())
        return;
    DeselectAll(true);
    for (int c = 0; c < GFX_LD_NB_COLONNES; ++c)
        for (int r = 0; r < m_Fond.GetNbLignes(); ++r)
            if (CGfxObjet* objet = m_Fond.GetCellule(c, r))
                m_gestVue.Remove(objet);
    m_Fond.LibererCellules();
}

bool CIhmLdEditView::Reconstruire(bool forcer)
{
    CFctGraphe* graphe = m_pDoc ? m_pDoc->GetGraphe() : nullptr;
    auto* grille = graphe ? dynamic_cast<CFctLdDispatcher*>(graphe->FindLdDispatcher()) : nullptr;
    if (!grille) {
        RetirerCellules();
        return false;
    }
    // The row comments an imported project brought along.
    if (CIhmLdDoc* ld = GetLdDoc())
        for (const auto& [ligne, texte] : ld->PrendreCommentairesLignes())
            m_Fond.SetCommentaire(ligne, texte);
    if (!forcer && m_Fond.IsConstruit() && m_Fond.GetProgramme() == graphe
        && m_Fond.GetNbLignes() == std::min(grille->GetNbLignes(), 255))
        return true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RetirerCellules();
    Disposer();
    m_Fond.SetProgramme(graphe);
    for (int c = 0; c < GFX_LD_NB_COLONNES; ++c)
        for (int r = 0; r < m_Fond.GetNbLignes(); ++r)
            m_gestVue.Add(m_Fond.GetCellule(c, r));
    Disposer();
    UpdateLiensLd();
    QApplication::restoreOverrideCursor();
    emit programmeModifie();
    return true;
}

std::vector<QRect> CIhmLdEditView::PartieSurveillee()
{
    // Per rung, each run of neighbouring cells that hold an element or a
    // wire, as one rectangle.
    std::vector<QRect> cellules;
    const CPoint scroll = GetScrollPos();
    const auto ajouter = [&](const CRect& r) {
        const QRect vu = QRect(QPoint(r.left - scroll.x, r.top - scroll.y),
            QPoint(r.right - scroll.x - 1, r.bottom - scroll.y - 1))
                             .intersected(viewport()->rect());
        if (!vu.isEmpty())
            cellules.push_back(vu);
    };
    for (int ligne = 0, n = 0; ligne < m_Fond.GetNbLignes() && n < kRungsSurveilles; ++ligne) {
        if (!m_Fond.IsLigneUtilisee(ligne))
            continue;
        ++n;
        CRect suite;
        for (int c = 0; c < GFX_LD_COLONNE_COMMENTAIRE; ++c) {
            CGfxLdCellule* cellule = m_Fond.GetCelluleLd(c, ligne);
            if (!cellule || !(cellule->HasFonction() || cellule->GetEtat())) {
                if (!suite.IsRectEmpty())
                    ajouter(std::exchange(suite, CRect()));
                continue;
            }
            const CRect r = cellule->GetRect();
            suite = suite.IsRectEmpty() ? r : CRect(suite.left, std::min(suite.top, r.top), r.right, std::max(suite.bottom, r.bottom));
        }
        if (!suite.IsRectEmpty())
            ajouter(suite);
    }
    return cellules;
}

void CIhmLdEditView::Disposer()
{
    const uint8_t num = std::max<uint8_t>(m_numZoom, 1);
    const uint8_t den = std::max<uint8_t>(m_denZoom, 1);
    m_Fond.SetZoomGrille(num, den);
    const int largeur = std::max(viewport()->width() - 2 * kMarge, 0);
    const CRect zone(kMarge, kMarge, kMarge + largeur, kMarge + m_Fond.GetHauteurTotale() + 1);
    m_Fond.SetRectLogique(CRect(zone.left, zone.top, zone.right - 1, zone.bottom - 1));
    // The cells take their places in the new width, and the frames of the
    // selected cells follow them: rows scale with the zoom, columns share
    // the width.
    m_Fond.SetZoomGrille(num, den);
    for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
        auto* cadre = dynamic_cast<CGfxSelection*>(m_selection.GetNext(pos));
        if (CGfxObjet* cellule = cadre ? cadre->GetFirstObjet() : nullptr) {
            CRect rect;
            cellule->GetBoundRect(rect, 1);
            cadre->SetRectCadre(rect);
        }
    }
    m_grille.SetArea(zone);
    m_bZoneDefinie = true;
    const int ligne = std::max(1, static_cast<int>(GFX_LD_HAUTEUR_LIGNE) * num / den);
    const int visibles = std::max(2, viewport()->height() / ligne);
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, std::max(0, zone.bottom + kMarge - viewport()->height()));
    v->setSingleStep(ligne);
    v->setPageStep((visibles - 1) * ligne);
    horizontalScrollBar()->setRange(0, 0);
    m_gestVue.RebuildMasque();
    viewport()->update();
    if (m_pEnTete)
        m_pEnTete->update();
}

void CIhmLdEditView::resizeEvent(QResizeEvent* event)
{
    CIhmBaseView::resizeEvent(event);
    Disposer();
}

void CIhmLdEditView::SetZoom(uint8_t num, uint8_t den)
{
    CIhmBaseView::SetZoom(num, den);
    Disposer();
    viewport()->update();
}

void CIhmLdEditView::OnChangeMode(int mode)
{
    CIhmBaseView::OnChangeMode(mode);
    // A run starts with every input off.
    if (CFctGraphe* graphe = m_pDoc ? m_pDoc->GetGraphe() : nullptr)
        std::fill(graphe->GetSortiesForcees(), graphe->GetSortiesForcees() + 3, uint8_t{0});
    m_Fond.ResetEtats();
    if (CIhmLdDoc* doc = GetLdDoc())
        doc->ResetValeursPrecedentes();
    if (mode == FCT_MODE_EDITION || !GetLdDoc())
        m_Live.stop();
    else
        m_Live.start();
    viewport()->update();
}

void CIhmLdEditView::RafraichirLive()
{
    CIhmLdDoc* doc = GetLdDoc();
    if (!doc || GetModeDocument() == FCT_MODE_EDITION || !Reconstruire()) {
        m_Live.stop();
        return;
    }
    // The values are read while the monitoring thread waits; a busy thread
    // leaves this tick out.
    CIhmMonitorThread& moniteur = doc->GetMonitor();
    if (!moniteur.Lock(20))
        return;
    doc->RefreshLdValeurs();
    moniteur.Unlock();
}

void CIhmLdEditView::ViderVue()
{
    // The document's graph is about to be replaced: the cells let go of it.
    RetirerCellules();
    CIhmBaseView::ViderVue();
}

void CIhmLdEditView::AfterLoad(CBaseBuffer& ar)
{
    CIhmBaseView::AfterLoad(ar);
    Reconstruire(true);
    UpdateBarres();
}

// ---------------------------------------------------------------------------
// The ladder document's requests

void CIhmLdEditView::UpdateLiensLd()
{
    CFctLdDispatcher* grille = m_Fond.IsConstruit() ? m_Fond.GetGrille() : nullptr;
    if (!grille)
        return;
    bool change = false;
    for (int r = 0; r < m_Fond.GetNbLignes(); ++r)
        for (int c = 0; c < LD_NB_COLONNES; ++c) {
            CGfxLdCellule* cellule = m_Fond.GetCelluleLd(c, r);
            CFctBase* bloc = grille->GetBlocCellule(r, c);
            if (!cellule || cellule->GetFonction() == bloc)
                continue;
            change = true;
            if (CFctBase* ancien = cellule->GetFonction())
                GfxRemoveGraphique(ancien, cellule);
            if (!bloc)
                continue;
            // The cell shows the element as the grid holds it: its coil
            // index, and the word as it was (the subscription places the
            // element again).
            uint32_t cle = 0;
            uint8_t position = 0;
            uint8_t sous = 0;
            grille->DecodeCellule(r, c, cle, position, &sous);
            const uint16_t mot = grille->GetCellule(r, c);
            const bool flag = grille->IsCelluleFlag(r, c);
            cellule->SetIndexBobine(c == LD_COLONNE_BOBINE && sous > 0 ? sous - 1u : 0u);
            AddAbonne(bloc, cellule);
            grille->SetCelluleBits(r, c, 0xF3FF, mot & 0xF3FF);
            grille->SetCelluleFlag(r, c, flag);
        }
    // In a run the links are rebuilt at every refresh while the rung grid is
    // forced: the cells whose element or wires changed draw themselves again
    // as the states are redrawn.
    if (change || GetModeDocument() == FCT_MODE_EDITION)
        viewport()->update();
}

void CIhmLdEditView::MarquerElement(uint16_t)
{
    // Nothing to keep: each cell compares what it shows with what it showed
    // when the states are redrawn.
}

void CIhmLdEditView::RedrawEtats()
{
    if (!m_Fond.IsConstruit())
        return;
    // The power flow first, since a live value that changed may change the
    // colours of the whole rung; then each cell asks for its own place to
    // be drawn again when what it shows changed.
    m_Fond.PropagerEtats();
    m_Fond.RedrawEtats();
}

void CIhmLdEditView::UpdateBarres()
{
    // An element may have changed: the search bar writes its rows again.
    CIhmRechercheElem::SetModifie();
    emit programmeModifie();
}

std::vector<CGfxObjet*> CIhmLdEditView::CellulesUtilisees() const
{
    std::vector<CGfxObjet*> cellules;
    if (!m_Fond.IsConstruit())
        return cellules;
    for (int r = 0; r < m_Fond.GetNbLignes(); ++r)
        for (int c = 0; c < LD_NB_COLONNES; ++c)
            if (CGfxLdCellule* cellule = m_Fond.GetCelluleLd(c, r); cellule && cellule->HasFonction())
                cellules.push_back(cellule);
    return cellules;
}

// ---------------------------------------------------------------------------
// Drawing

void CIhmLdEditView::OnEraseBkgnd(CDC& dc, const CRect& visible)
{
    // A program whose rung grid came or changed since the last paint (a
    // module chosen, a file read) is shown as it is now.
    if (m_bInitialise)
        Reconstruire();
    CIhmBaseView::OnEraseBkgnd(dc, visible);
    m_Fond.Draw(dc);
    m_Fond.DrawSeparateurs(dc);
}

void CIhmLdEditView::OnDraw(CDC& dc, const CRect& visible)
{
    if (!m_bInitialise)
        return;
    CIhmBaseView::OnDraw(dc, visible);
    if (m_pJauge && m_Fond.IsConstruit()) {
        if (m_pJauge->GetElementCount() == 0)
            m_pJauge->InitElements(m_Fond.GetNbLignes());
        for (int r = 0; r < m_Fond.GetNbLignes(); ++r)
            m_pJauge->SetElement(r, m_Fond.IsLigneUtilisee(r));
        m_pJauge->m_nMarker = m_Fond.GetLigneAt(CPoint(m_Fond.GetRect().left, visible.top));
        if (m_pJauge->m_nMarker < 0) {
            int c = 0;
            m_Fond.GetColLigneAt(m_Fond.ClampPoint(CPoint(m_Fond.GetRect().left + GFX_LD_LARGEUR_NUMEROS, visible.top)),
                c, m_pJauge->m_nMarker);
        }
        m_pJauge->update();
    }
    DrawMasque(dc);
    if (m_nEtat == kEtatTrace && m_Trace.IsValide())
        m_Trace.Draw(dc);
    // The band of the mouse, or of the keyboard while Shift is held.
    const auto bande = [&dc](const CPoint& de, const CPoint& a) {
        CRect r(de.x, de.y, a.x, a.y);
        r.NormalizeRect();
        const CPen ancien = dc.SelectObject(CPen(PS_DOT, 1, RGB(0, 0, 128)));
        const CBrush ancienBrush = dc.SelectObject(CBrush::Null());
        dc.Rectangle(r);
        dc.SelectObject(ancienBrush);
        dc.SelectObject(ancien);
    };
    if (m_nEtat == kEtatBandeCellules || m_nEtat == kEtatBandeLignes)
        bande(m_ptDebut, m_ptCourant);
    else if (m_nExtension == 2 && m_pAncreClavier && m_pFinClavier)
        bande(Centre(m_pAncreClavier), Centre(m_pFinClavier));
}

const CFont* CIhmLdEditView::GetPoliceSymbole(int index) const
{
    return index == 0 || index == 1 ? &m_fonts[static_cast<size_t>(3 + index)] : nullptr;
}

// ---------------------------------------------------------------------------
// Selection

std::vector<CGfxObjet*> CIhmLdEditView::ObjetsLdSelectionnes()
{
    std::vector<CGfxObjet*> objets;
    for (CGfxObjet* objet : ObjetsSelectionnes())
        if (IsObjetLd(objet))
            objets.push_back(objet);
    return objets;
}

CGfxObjet* CIhmLdEditView::DernierSelectionne()
{
    const std::vector<CGfxObjet*> objets = ObjetsLdSelectionnes();
    return objets.empty() ? nullptr : objets.back();
}

int CIhmLdEditView::LigneSelection()
{
    int ligne = -1;
    for (CGfxObjet* objet : ObjetsLdSelectionnes()) {
        int c = 0;
        int r = 0;
        if (m_Fond.FindCellule(objet, c, r) && (ligne < 0 || r < ligne))
            ligne = r;
    }
    return ligne;
}

void CIhmLdEditView::SelectionnerBande(const CPoint& de, const CPoint& a, bool lignes)
{
    std::vector<CGfxObjet*> objets;
    m_Fond.GetCellulesRect(objets, de, a, lignes);
    const std::vector<CGfxObjet*> deja = ObjetsLdSelectionnes();
    for (CGfxObjet* objet : objets)
        if (objet && std::find(deja.begin(), deja.end(), objet) == deja.end())
            SelectObjet(objet);
}

void CIhmLdEditView::SelectionnerLigne(int ligne)
{
    for (int c = 0; c < GFX_LD_NB_COLONNES; ++c)
        if (CGfxObjet* objet = m_Fond.GetCellule(c, ligne))
            SelectObjet(objet);
}

void CIhmLdEditView::SelectionnerCellules()
{
    DeselectAll(true);
    for (int r = 0; r < m_Fond.GetNbLignes(); ++r)
        SelectionnerLigne(r);
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Mouse

void CIhmLdEditView::mousePressEvent(QMouseEvent* event)
{
    CloseEditTexte();
    if (event->button() != Qt::LeftButton || !Edition() || !Reconstruire()) {
        CIhmBaseView::mousePressEvent(event);
        return;
    }
    setFocus();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const CPoint point = VersLogique(event->position().toPoint());
    m_nExtension = 0;
    m_pAncreClavier = m_pFinClavier = nullptr;
    m_bDragEnAttenteLd = false;

    // A wire's anchor: the trace starts there, and erases a wire already
    // drawn in that direction.
    uint32_t code = 0;
    if (CGfxLdCellule* cellule = m_Fond.GetCelluleLien(point, code); cellule && code != 0) {
        uint32_t etat = 0;
        cellule->GetEtat(&etat);
        DeselectAll(true);
        m_bEffaceTrace = (etat & code) != 0;
        m_Trace.SetStart(point);
        m_bTraceTiree = false;
        if (m_Trace.IsValide()) {
            m_ptDebut = m_ptCourant = point;
            SetEtat(kEtatTrace);
        }
        viewport()->update();
        return;
    }
    // The row-number band selects whole rows.
    if (const int ligne = m_Fond.GetLigneAt(point); ligne >= 0) {
        int ancre = ligne;
        if (shift) {
            int min = -1;
            int max = -1;
            for (CGfxObjet* objet : ObjetsLdSelectionnes()) {
                int c = 0;
                int r = 0;
                if (m_Fond.FindCellule(objet, c, r)) {
                    min = min < 0 ? r : std::min(min, r);
                    max = std::max(max, r);
                }
            }
            if (min >= 0 && ligne < min)
                ancre = max;
            else if (min >= 0 && ligne > max)
                ancre = min;
        } else if (!ctrl)
            DeselectAll(true);
        m_ptDebut = Centre(m_Fond.GetCellule(0, ancre));
        m_ptCourant = Centre(m_Fond.GetCellule(GFX_LD_COLONNE_COMMENTAIRE, ligne));
        SelectionnerBande(m_ptDebut, m_ptCourant, true);
        SetEtat(kEtatBandeLignes);
        viewport()->update();
        return;
    }
    CGfxObjet* objet = HitTestObjet(point);
    if (!IsObjetLd(objet)) {
        if (!ctrl)
            DeselectAll(true);
        viewport()->update();
        return;
    }
    const std::vector<CGfxObjet*> selection = ObjetsLdSelectionnes();
    const bool selectionne = std::find(selection.begin(), selection.end(), objet) != selection.end();
    if (selectionne && !shift) {
        // A press on the selection drags it once the mouse moves.
        m_bDragEnAttenteLd = true;
        m_pObjetPresse = objet;
        m_ptPresse = point;
        m_ptPression = event->position().toPoint();
        m_bCtrlPresse = ctrl;
        return;
    }
    if (shift && !selection.empty()) {
        m_ptDebut = Centre(selection.front());
        DeselectAll(true);
        SelectObjet(selection.front());
        SelectionnerBande(m_ptDebut, point, false);
    } else {
        if (!ctrl && !selectionne)
            DeselectAll(true);
        if (!selectionne)
            SelectObjet(objet);
        m_ptDebut = point;
    }
    m_ptCourant = point;
    SetEtat(kEtatBandeCellules);
    viewport()->update();
}

void CIhmLdEditView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragEnAttenteLd) {
        if ((event->buttons() & Qt::LeftButton)
            && (event->position().toPoint() - m_ptPression).manhattanLength() >= QApplication::startDragDistance()) {
            m_bDragEnAttenteLd = false;
            LancerDrag();
        }
        return;
    }
    if (!(event->buttons() & Qt::LeftButton) || m_nEtat < kEtatBandeCellules) {
        if (!Edition()) {
            // The hand over a cell whose element a click forces.
            if (m_pDoc)
                SetRunCursor(VersLogique(event->position().toPoint()));
            CIhmBaseView::mouseMoveEvent(event);
        }
        return;
    }
    DefilementAuto(event->position().toPoint());
    const CPoint point = VersLogique(event->position().toPoint());
    if (point == m_ptCourant)
        return;
    switch (m_nEtat) {
    case kEtatTrace: {
        m_bTraceTiree = true;
        CRect ligne;
        CRect zone;
        if (m_Trace.GetSegment(CRect(m_ptDebut.x, m_ptDebut.y, point.x, point.y), ligne))
            m_Trace.SetLine(ligne, zone);
        m_ptCourant = point;
        break;
    }
    case kEtatBandeLignes: {
        int ligne = m_Fond.GetLigneAt(point);
        if (ligne < 0) {
            int c = 0;
            m_Fond.GetColLigneAt(m_Fond.ClampPoint(point), c, ligne);
        }
        ligne = std::clamp(ligne, 0, m_Fond.GetNbLignes() - 1);
        m_ptCourant = Centre(m_Fond.GetCellule(GFX_LD_COLONNE_COMMENTAIRE, ligne));
        DeselectAll(true);
        SelectionnerBande(m_ptDebut, m_ptCourant, true);
        break;
    }
    default: {
        // The band grows to the cell under the mouse once it leaves the
        // first one.
        m_ptCourant = point;
        int c0 = 0;
        int r0 = 0;
        int c1 = 0;
        int r1 = 0;
        m_Fond.GetColLigneAt(m_ptDebut, c0, r0);
        m_Fond.GetColLigneAt(point, c1, r1);
        if (c0 != c1 || r0 != r1) {
            DeselectAll(true);
            SelectionnerBande(m_ptDebut, m_Fond.ClampPoint(point), false);
        }
        break;
    }
    }
    viewport()->update();
}

void CIhmLdEditView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bDragEnAttenteLd && event->button() == Qt::LeftButton) {
        // A press on the selection that dragged nothing: with Control the
        // cell leaves the selection, else it ends selected alone.
        m_bDragEnAttenteLd = false;
        std::vector<CGfxObjet*> garder;
        if (m_bCtrlPresse) {
            for (CGfxObjet* objet : ObjetsLdSelectionnes())
                if (objet != m_pObjetPresse)
                    garder.push_back(objet);
        } else if (m_pObjetPresse)
            garder.push_back(m_pObjetPresse);
        DeselectAll(true);
        for (CGfxObjet* objet : garder)
            SelectObjet(objet);
        m_pObjetPresse = nullptr;
        viewport()->update();
        return;
    }
    if (event->button() != Qt::LeftButton || m_nEtat < kEtatBandeCellules) {
        CIhmBaseView::mouseReleaseEvent(event);
        return;
    }
    const CPoint point = VersLogique(event->position().toPoint());
    if (m_nEtat == kEtatTrace) {
        CRect ligne;
        if (m_bTraceTiree && m_Trace.GetSegment(CRect(m_ptDebut.x, m_ptDebut.y, point.x, point.y), ligne)) {
            CRect zone;
            m_Trace.SetLine(ligne, zone);
            SaveUndo(IDS_UNDO_TRACE);
            m_Trace.Apply(m_bEffaceTrace ? 0 : 1, zone);
            DocumentModifie();
        }
        m_Trace.SetStart(CPoint(-1, -1));
    }
    SetEtat(kEtatAucun);
    viewport()->update();
}

void CIhmLdEditView::OnDoubleClic(CGfxObjet* objet, const CPoint& point)
{
    if (!Edition()) {
        CIhmBaseView::OnDoubleClic(objet, point);
        return;
    }
    if (objet->GetKind() == OBJ_GFX_LD_CELLULE) {
        auto* cellule = static_cast<CGfxLdCellule*>(objet);
        if (!cellule->HasFonction())
            return;
        if (!cellule->EditParam())
            MessageBoxLang(IDS_PARAM_IMPOSSIBLE);
        cellule->RefreshFonction();
        viewport()->update();
    } else if (objet->GetKind() == OBJ_GFX_LD_TEXTE) {
        DeselectAll(true);
        static_cast<CGfxTexte*>(objet)->BeginEdit(0, nullptr);
    } else
        CIhmBaseView::OnDoubleClic(objet, point);
}

void CIhmLdEditView::OnCliqueSimu(CGfxObjet* objet, const CPoint& point)
{
    CIhmBaseView::OnCliqueSimu(objet, point);
    // A discrete input switched by the click is the simulated module's
    // input from now on.
    if (objet && objet->GetKind() == OBJ_GFX_LD_CELLULE && GetModeDocument() == FCT_MODE_SIMULATION)
        if (CFctBase* fonction = static_cast<CGfxLdCellule*>(objet)->GetFonction();
            fonction && fonction->GetType() == kTypeEntreeTor)
            PousserEntreesSimulees();
    RedrawEtats();
}

void CIhmLdEditView::PousserEntreesSimulees()
{
    // The inputs switched by hand (the program's three banks) are the
    // simulated module's input image, byte for byte.
    CFctGraphe* graphe = m_pDoc ? m_pDoc->GetGraphe() : nullptr;
    if (!graphe)
        return;
    const uint8_t* bancs = graphe->GetSortiesForcees();
    std::copy(bancs, bancs + 3, m_pDoc->GetBibliotheques().monitoring.GetImageEntrees());
}

// ---------------------------------------------------------------------------
// Context menus and tool tips

std::pair<int, uint32_t> CIhmLdEditView::PreparerMenuContextuel(const CPoint& point)
{
    SetObjetForce(nullptr, point);
    if (!m_pDoc || !Reconstruire())
        return {0, 0};
    if (!Edition()) {
        CGfxObjet* objet = HitTestObjet(point);
        if (objet && objet->GetKind() == OBJ_GFX_LD_CELLULE) {
            // The cell the forcing commands act on.
            SetObjetForce(objet, point);
            return {kMenuCellule, static_cast<CGfxLdCellule*>(objet)->HasFonction() ? 0x20000003u : 0x2000000Fu};
        }
        if (!objet)
            DeselectAll(true);
        return {objet ? 0 : kMenuFondSimulation, 0};
    }
    // The row-number band: the whole row, and the row commands.
    if (const int ligne = m_Fond.GetLigneAt(point); ligne >= 0) {
        DeselectAll(true);
        SelectionnerLigne(ligne);
        viewport()->update();
        return {kMenuLigne, 0x1000000Fu};
    }
    CGfxObjet* objet = HitTestObjet(point);
    if (!IsObjetLd(objet)) {
        DeselectAll(true);
        viewport()->update();
        return {objet ? 0 : kMenuFondLd, 0};
    }
    std::vector<CGfxObjet*> selection = ObjetsLdSelectionnes();
    if (std::find(selection.begin(), selection.end(), objet) == selection.end()) {
        DeselectAll(true);
        SelectObjet(objet);
        selection = {objet};
    }
    viewport()->update();
    // What a place holds chooses the items: an element, only wires, or
    // nothing; a comment with or without text.
    const auto contenu = [this](CGfxObjet* o) -> uint32_t {
        if (o->GetKind() == OBJ_GFX_LD_CELLULE) {
            auto* cellule = static_cast<CGfxLdCellule*>(o);
            if (cellule->HasFonction())
                return cellule->IsBobine() ? 0x2 : 0x1;
            return cellule->GetEtat() ? 0x4 : 0x8;
        }
        int c = 0;
        int r = 0;
        const std::string* texte = m_Fond.FindCellule(o, c, r) ? m_Fond.GetCommentaire(r) : nullptr;
        return texte && !texte->empty() ? 0x4 : 0x8;
    };
    if (selection.size() == 1)
        return {kMenuCellule, 0x10000000u | contenu(selection.front())};
    const bool plein = std::any_of(selection.begin(), selection.end(), [&](CGfxObjet* o) { return contenu(o) != 0x8; });
    return {kMenuCellules, plein ? 0x10000007u : 0x10000008u};
}

void CIhmLdEditView::contextMenuEvent(QContextMenuEvent* event)
{
    CloseEditTexte();
    auto* principal = qobject_cast<CIhmMainFrame*>(window());
    if (!principal || !m_pDoc)
        return;
    setFocus();
    // The event comes to the viewport from the mouse, to the view from the
    // keyboard: its screen point tells the place in both cases.
    const auto [menu, filtre] = PreparerMenuContextuel(VersLogique(viewport()->mapFromGlobal(event->globalPos())));
    if (menu != 0)
        principal->ShowContextMenu(menu, event->globalPos(), filtre);
}

QString CIhmLdEditView::InfoBulle(const CPoint& point)
{
    CGfxObjet* objet = m_Fond.IsConstruit() ? m_gestVue.GetObjetAt(point) : nullptr;
    std::string texte;
    if (objet && objet->GetKind() == OBJ_GFX_LD_CELLULE) {
        auto* cellule = static_cast<CGfxLdCellule*>(objet);
        if (!cellule->HasFonction())
            return {};
        if (cellule->HitTestPoint(point, false)) {
            // On the symbol or the label: what the element is, and its
            // comment.
            texte = cellule->GetTexte(false) + " : " + cellule->GetNomType();
            if (const char* libelle = cellule->GetLibelle(); libelle && *libelle)
                texte += "\n" + std::string(libelle);
            if (const std::string& commentaire = cellule->GetFonction()->GetCommentaire(); !commentaire.empty())
                texte += "\n" + commentaire;
        } else if (const char* libelle = cellule->GetLibelle())
            texte = libelle;
    } else if (objet && objet->GetKind() == OBJ_GFX_LD_TEXTE) {
        int c = 0;
        int r = 0;
        if (const std::string* commentaire = m_Fond.FindCellule(objet, c, r) ? m_Fond.GetCommentaire(r) : nullptr)
            texte = *commentaire;
    }
    // A long text wraps at word ends within 300 pixels.
    const QFontMetrics mesure(QToolTip::font());
    QStringList lignes;
    for (const QString& paragraphe : QString::fromStdString(platform::Cp1252ToUtf8(texte)).split('\n')) {
        QString ligne;
        for (const QString& mot : paragraphe.split(' ')) {
            const QString essai = ligne.isEmpty() ? mot : ligne + ' ' + mot;
            if (!ligne.isEmpty() && mesure.horizontalAdvance(essai) > kLargeurInfoBulle) {
                lignes << ligne;
                ligne = mot;
            } else
                ligne = essai;
        }
        lignes << ligne;
    }
    return lignes.join('\n').trimmed();
}

bool CIhmLdEditView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return CIhmBaseView::viewportEvent(event);
    auto* aide = static_cast<QHelpEvent*>(event);
    const QString texte = InfoBulle(VersLogique(aide->pos()));
    if (texte.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(aide->globalPos(), texte, viewport());
    return true;
}

// ---------------------------------------------------------------------------
// Elements dropped from the element bars

QMimeData* CIhmLdEditView::DonneesElement(uint16_t numero, int canal)
{
    QByteArray element;
    element.append(static_cast<char>(numero & 0xFF));
    element.append(static_cast<char>(numero >> 8));
    if (canal >= 0 && canal <= 0xFF)
        element.append(static_cast<char>(canal));
    auto* data = new QMimeData;
    data->setData(kMimeElementLd, element);
    return data;
}

bool CIhmLdEditView::DeposerElement(const CPoint& point, uint16_t numero, int canal)
{
    if (!Edition() || !Reconstruire())
        return false;
    int c = 0;
    int r = 0;
    m_Fond.GetColLigneAt(point, c, r);
    CGfxLdCellule* cellule = m_Fond.GetCelluleLd(c, r);
    CFctBase* bloc = m_pDoc->GetGraphe()->GetBloc(numero);
    if (!cellule || !bloc || !bloc->IsLadder() || bloc->GetType() == LD_TYPE_DISPATCHER)
        return false;
    // A contact shows an element's output, a coil drives one of its inputs.
    const bool bobine = c == LD_COLONNE_BOBINE;
    if (bobine ? bloc->CountEntreesType2() == 0 : bloc->CountSortiesType2() == 0)
        return false;
    // A channel is one input of the element: it goes into the coil column.
    if (canal >= 0 && (!bobine || canal >= bloc->CountEntreesType2()))
        return false;
    SaveUndo(IDS_UNDO_DEPOSER);
    CFctLdDispatcher* grille = m_Fond.GetGrille();
    const uint16_t liens = grille->GetCellule(r, c) & (LD_CELLULE_LIEN_A | LD_CELLULE_LIEN_B);
    if (CFctBase* ancien = cellule->GetFonction())
        GfxRemoveGraphique(ancien, cellule);
    grille->SetCelluleFlag(r, c, false);
    cellule->SetIndexBobine(canal >= 0 ? static_cast<uint32_t>(canal) : 0);
    AddAbonne(bloc, cellule);
    grille->SetCelluleBits(r, c, LD_CELLULE_LIEN_A | LD_CELLULE_LIEN_B, liens);
    DeselectAll(true);
    SelectObjet(cellule);
    DocumentModifie();
    viewport()->update();
    return true;
}

void CIhmLdEditView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only elements of the bars and cells of a rung view have a place in
    // the rungs.
    const QMimeData* data = event->mimeData();
    if (Edition() && (data->hasFormat(kMimeElementLd) || data->hasFormat(kMimeCellulesLd)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CIhmLdEditView::dragMoveEvent(QDragMoveEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (Edition() && m_Fond.GetCelluleLd(0, 0) && (data->hasFormat(kMimeElementLd) || data->hasFormat(kMimeCellulesLd))) {
        int c = 0;
        int r = 0;
        m_Fond.GetColLigneAt(VersLogique(event->position().toPoint()), c, r);
        if (m_Fond.GetCellule(c, r)) {
            DefilementAuto(event->position().toPoint());
            event->acceptProposedAction();
            return;
        }
    }
    event->ignore();
}

void CIhmLdEditView::dropEvent(QDropEvent* event)
{
    const CPoint point = VersLogique(event->position().toPoint());
    const QMimeData* data = event->mimeData();
    const QByteArray element = data->data(kMimeElementLd);
    bool pris = false;
    if (element.size() == 2 || element.size() == 3) {
        const auto numero = static_cast<uint16_t>(static_cast<uint8_t>(element[0]) | static_cast<uint8_t>(element[1]) << 8);
        pris = DeposerElement(point, numero, element.size() == 3 ? static_cast<uint8_t>(element[2]) : -1);
    } else if (data->hasFormat(kMimeCellulesLd))
        pris = DeposerCellules(*data, point) > 0;
    if (!pris) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // A drop from another document's window makes this frame the active one.
    ActiverFenetre();
    setFocus();
}

// ---------------------------------------------------------------------------
// Rows

void CIhmLdEditView::DeplacerLigne(int de, int a)
{
    for (int c = 0; c < LD_NB_COLONNES; ++c) {
        CGfxLdCellule* source = m_Fond.GetCelluleLd(c, de);
        CGfxLdCellule* cible = m_Fond.GetCelluleLd(c, a);
        cible->CopyEtat(source);
        source->Clear(0);
    }
    std::string* source = m_Fond.GetCommentaire(de);
    std::string* cible = m_Fond.GetCommentaire(a);
    if (source && cible) {
        *cible = *source;
        source->clear();
    }
}

void CIhmLdEditView::InsererLigne()
{
    const int r = LigneSelection();
    if (!Edition() || r < 0)
        return;
    int l = m_Fond.GetNbLignes() - 1;
    if (r >= l)
        return;
    // The row taken is the free row nearest to the bottom.
    while (l > r && m_Fond.IsLigneUtilisee(l))
        --l;
    if (l <= r)
        return;
    SaveUndo(IDS_UNDO_INSERER_LIGNE);
    DeselectAll(true);
    // The free row's vertical wires go with the rows that move.
    for (int c = 0; c < LD_NB_COLONNES; ++c)
        m_Fond.GetCelluleLd(c, l)->Clear(1);
    if (std::string* texte = m_Fond.GetCommentaire(l))
        texte->clear();
    for (int ligne = l - 1; ligne >= r; --ligne)
        DeplacerLigne(ligne, ligne + 1);
    SelectObjet(m_Fond.GetCellule(0, r));
    DocumentModifie();
    viewport()->update();
}

void CIhmLdEditView::SupprimerLigne()
{
    const int r = LigneSelection();
    if (!Edition() || r < 0)
        return;
    SaveUndo(IDS_UNDO_SUPPRIMER_LIGNE);
    DeselectAll(true);
    std::vector<CFctBase*> elements;
    for (int c = 0; c < LD_NB_COLONNES; ++c) {
        if (CFctBase* element = m_Fond.GetCelluleLd(c, r)->GetFonction())
            elements.push_back(element);
        m_Fond.GetCelluleLd(c, r)->Clear(1);
    }
    RetirerSupervisionNonPlaces(elements);
    if (std::string* texte = m_Fond.GetCommentaire(r))
        texte->clear();
    for (int ligne = r + 1; ligne < m_Fond.GetNbLignes(); ++ligne)
        DeplacerLigne(ligne, ligne - 1);
    SelectObjet(m_Fond.GetCellule(0, r));
    DocumentModifie();
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Cells

void CIhmLdEditView::SetContact(bool ouvert)
{
    if (!Edition())
        return;
    std::vector<CGfxLdCellule*> cellules;
    for (CGfxObjet* objet : ObjetsLdSelectionnes())
        if (objet->GetKind() == OBJ_GFX_LD_CELLULE && static_cast<CGfxLdCellule*>(objet)->HasFonction())
            cellules.push_back(static_cast<CGfxLdCellule*>(objet));
    if (cellules.empty())
        return;
    SaveUndo(IDS_UNDO_EFFACER);
    for (CGfxLdCellule* cellule : cellules)
        cellule->SetEtat(ouvert ? 1 : 0);
    DocumentModifie();
    viewport()->update();
}

void CIhmLdEditView::EffacerCellules()
{
    const std::vector<CGfxObjet*> objets = ObjetsLdSelectionnes();
    if (!Edition() || objets.empty())
        return;
    SaveUndo(IDS_UNDO_EFFACER);
    std::vector<CFctBase*> elements;
    CBaseGestObjet liste(false);
    for (CGfxObjet* objet : objets) {
        liste.AddObjet(objet);
        if (objet->GetKind() == OBJ_GFX_LD_CELLULE)
            if (CFctBase* element = static_cast<CGfxLdCellule*>(objet)->GetFonction())
                elements.push_back(element);
    }
    CGfxLdCellule::ClearLdObjets(liste);
    liste.RemoveAll();
    RetirerSupervisionNonPlaces(elements);
    DocumentModifie();
    viewport()->update();
}

void CIhmLdEditView::RetirerSupervisionNonPlaces(const std::vector<CFctBase*>& elements)
{
    // An element no cell shows any more has no place on the supervision
    // sheet either; one still placed elsewhere keeps its box.
    std::vector<CFctBase*> retires;
    for (CFctBase* element : elements) {
        bool place = std::find(retires.begin(), retires.end(), element) != retires.end();
        for (int r = 0; !place && r < m_Fond.GetNbLignes(); ++r)
            for (int c = 0; !place && c < LD_NB_COLONNES; ++c)
                if (CGfxLdCellule* cellule = m_Fond.GetCelluleLd(c, r))
                    place = cellule->GetFonction() == element;
        if (!place)
            retires.push_back(element);
    }
    if (m_pDoc)
        RetirerBoitesSupervision(*m_pDoc, retires);
}

void CIhmLdEditView::BasculerCellule()
{
    const std::vector<CGfxObjet*> objets = ObjetsSelectionnes();
    if (!Edition() || objets.size() != 1 || objets.front()->GetKind() != OBJ_GFX_LD_CELLULE)
        return;
    auto* cellule = static_cast<CGfxLdCellule*>(objets.front());
    if (!cellule->HasFonction())
        return;
    SaveUndo(IDS_UNDO_PARAMETRES);
    cellule->OnTouche(' ');
    DocumentModifie();
    viewport()->update();
}

QByteArray CIhmLdEditView::EnregistrerCellules(const std::vector<CGfxObjet*>& objets, int c0, int r0)
{
    std::vector<SCelluleCopiee> copie;
    for (CGfxObjet* objet : objets) {
        int c = 0;
        int r = 0;
        if (!m_Fond.FindCellule(objet, c, r))
            continue;
        SCelluleCopiee place;
        place.dc = c - c0;
        place.dr = r - r0;
        if (objet->GetKind() == OBJ_GFX_LD_TEXTE) {
            place.commentaire = true;
            if (const std::string* texte = m_Fond.GetCommentaire(r))
                place.texte = QByteArray::fromStdString(*texte);
        } else {
            auto* cellule = static_cast<CGfxLdCellule*>(objet);
            place.bobine = cellule->IsBobine();
            place.numero = cellule->HasFonction() ? cellule->GetFonction()->GetNumero() : 0;
            place.indexBobine = cellule->GetIndexBobine();
            place.etat = cellule->GetMotEtat();
        }
        copie.push_back(std::move(place));
    }
    return EcrireCopie(copie, c0, r0);
}

bool CIhmLdEditView::CopierCellules(bool couper)
{
    const std::vector<CGfxObjet*> objets = ObjetsLdSelectionnes();
    if (!Edition() || objets.empty())
        return false;
    int c0 = GFX_LD_NB_COLONNES;
    int r0 = m_Fond.GetNbLignes();
    for (CGfxObjet* objet : objets) {
        int c = 0;
        int r = 0;
        if (m_Fond.FindCellule(objet, c, r)) {
            c0 = std::min(c0, c);
            r0 = std::min(r0, r);
        }
    }
    if (couper)
        SaveUndo(IDS_UNDO_COUPER);
    auto* data = new QMimeData;
    data->setData(kMimeCellulesLd, EnregistrerCellules(objets, c0, r0));
    // The program's own record too: the supervision sheet takes the cells
    // from it as supervision blocks of their elements.
    data->setData(kMimeObjetsQuarn, EcrireRecord(couper ? kTransfertCouper : kTransfertCopie, false));
    QGuiApplication::clipboard()->setMimeData(data);
    const bool copiee = QGuiApplication::clipboard()->mimeData()
        && QGuiApplication::clipboard()->mimeData()->hasFormat(kMimeCellulesLd);
    if (couper) {
        if (copiee) {
            CBaseGestObjet liste(false);
            for (CGfxObjet* objet : objets)
                liste.AddObjet(objet);
            CGfxLdCellule::ClearLdObjets(liste);
            liste.RemoveAll();
        }
        DocumentModifie();
        viewport()->update();
    }
    return copiee;
}

void CIhmLdEditView::CollerCellules()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!Edition() || !data || !data->hasFormat(kMimeCellulesLd) || !Reconstruire())
        return;
    const QByteArray record = data->data(kMimeCellulesLd);
    CPoint origine;
    if (!CopieValide(LireCopie(record, &origine), m_Fond.GetNbLignes(), m_pDoc->GetGraphe()))
        return;
    // The block lands on the first selected place; without a selection on
    // the places it was copied from.
    int c0 = origine.x;
    int r0 = origine.y;
    if (const std::vector<CGfxObjet*> selection = ObjetsLdSelectionnes(); !selection.empty())
        m_Fond.FindCellule(selection.front(), c0, r0);
    SaveUndo(IDS_UNDO_COLLER);
    PlacerCellules(record, c0, r0);
    DocumentModifie();
    viewport()->update();
}

bool CIhmLdEditView::PlaceLibre(int c, int r, bool commentaire, bool bobine)
{
    // Contacts into the contact columns, coils into the coil column, a
    // comment into the comment column.
    if (commentaire)
        return c == GFX_LD_COLONNE_COMMENTAIRE && m_Fond.GetCommentaire(r) != nullptr;
    const CGfxLdCellule* cellule = m_Fond.GetCelluleLd(c, r);
    return cellule && cellule->IsBobine() == bobine;
}

int CIhmLdEditView::PlacerCellules(const QByteArray& record, int c0, int r0)
{
    DeselectAll(true);
    CFctLdDispatcher* grille = m_Fond.GetGrille();
    int places = 0;
    for (const SCelluleCopiee& place : LireCopie(record)) {
        const int c = c0 + place.dc;
        const int r = r0 + place.dr;
        if (!PlaceLibre(c, r, place.commentaire, place.bobine))
            continue;
        if (place.commentaire) {
            *m_Fond.GetCommentaire(r) = place.texte.toStdString();
            SelectObjet(m_Fond.GetCellule(c, r));
            ++places;
            continue;
        }
        auto* cellule = m_Fond.GetCelluleLd(c, r);
        cellule->Clear(0);
        CFctBase* bloc = place.numero ? m_pDoc->GetGraphe()->GetBloc(place.numero) : nullptr;
        if (bloc) {
            cellule->SetIndexBobine(place.indexBobine);
            AddAbonne(bloc, cellule);
        }
        grille->SetLienA(r, c, (place.etat & GFX_LD_FIL_HAUT) != 0);
        grille->SetLienB(r, c, (place.etat & GFX_LD_FIL_BAS) != 0);
        if (!bloc)
            grille->SetCelluleOccupee(r, c, (place.etat & GFX_LD_FIL_HORIZONTAL) != 0 ? 1 : 0);
        else
            grille->SetCelluleFlag(r, c, (place.etat & 0x40000000) != 0);
        SelectObjet(cellule);
        ++places;
    }
    return places;
}

// ---------------------------------------------------------------------------
// Cells dragged inside the view

QMimeData* CIhmLdEditView::MimeSelection(const CPoint& depuis)
{
    const std::vector<CGfxObjet*> objets = ObjetsLdSelectionnes();
    int c0 = 0;
    int r0 = 0;
    if (objets.empty() || !m_Fond.IsConstruit())
        return nullptr;
    // The places are kept from the cell pressed, whichever column it is:
    // a coil or a comment keeps its own column when it is dropped.
    m_Fond.GetColLigneAt(depuis, c0, r0);
    auto* data = new QMimeData;
    data->setData(kMimeCellulesLd, EnregistrerCellules(objets, c0, r0));
    data->setData(kMimeObjetsQuarn, EcrireRecord(kTransfertDrag, true));
    data->setData(kMimeSourceLd, QByteArray::number(reinterpret_cast<quintptr>(this)));
    return data;
}

int CIhmLdEditView::DeposerCellules(const QMimeData& data, const CPoint& point)
{
    if (!Edition() || !data.hasFormat(kMimeCellulesLd) || !Reconstruire())
        return 0;
    const QByteArray record = data.data(kMimeCellulesLd);
    if (!CopieValide(LireCopie(record), m_Fond.GetNbLignes(), m_pDoc->GetGraphe()))
        return 0;
    // The column under the drop point, the coil and comment columns too:
    // a contact dropped on the coil column finds no place there.
    int c0 = 0;
    int r0 = 0;
    m_Fond.GetColLigneAt(point, c0, r0);
    const bool deplacement = data.data(kMimeSourceLd) == QByteArray::number(reinterpret_cast<quintptr>(this));
    int placables = 0;
    for (const SCelluleCopiee& place : LireCopie(record)) {
        const bool libre = PlaceLibre(c0 + place.dc, r0 + place.dr, place.commentaire, place.bobine);
        placables += libre ? 1 : 0;
        // A move that would leave a cell or a comment without a place is
        // refused whole: what it carries would be lost.
        const bool vide = place.commentaire ? place.texte.isEmpty() : place.numero == 0 && place.etat == 0;
        if (deplacement && !vide && !libre)
            return 0;
    }
    // Nothing lands: nothing changes, and no step is taken.
    if (placables == 0)
        return 0;
    SaveUndo(deplacement ? IDS_UNDO_DEPLACER : IDS_UNDO_DEPOSER);
    if (deplacement) {
        // The places left are emptied first: a cell dropped partly over its
        // own place keeps what lands there. The elements stay in the
        // program.
        CBaseGestObjet liste(false);
        for (CGfxObjet* objet : ObjetsLdSelectionnes())
            liste.AddObjet(objet);
        CGfxLdCellule::ClearLdObjets(liste);
        liste.RemoveAll();
    }
    const int places = PlacerCellules(record, c0, r0);
    DocumentModifie();
    viewport()->update();
    return places;
}

void CIhmLdEditView::LancerDrag()
{
    QMimeData* data = MimeSelection(m_ptPresse);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Keyboard

void CIhmLdEditView::DeplacerSelection(int mouvement, bool controle)
{
    CGfxObjet* depart = m_nExtension == 2 && m_pFinClavier ? m_pFinClavier : DernierSelectionne();
    if (!Edition() || !depart)
        return;
    const int hauteur = std::max(1, m_Fond.GetHauteurLigne(0));
    const int page = std::max(1, viewport()->height() / hauteur);
    CGfxObjet* cible = m_Fond.GetCelluleVoisine(Centre(depart), mouvement, page);
    if (!cible)
        return;
    if (m_nExtension == 1) {
        // The band starts on the last selected cell, which stays selected
        // alone unless Control is held.
        m_nExtension = 2;
        if (!controle) {
            DeselectAll(true);
            SelectObjet(depart);
        }
        m_pAncreClavier = depart;
    }
    if (m_nExtension == 2)
        m_pFinClavier = cible;
    else {
        DeselectAll(true);
        SelectObjet(cible);
    }
    // The new cell is brought into view.
    const CRect r = cible->GetRect();
    const CRect client = GetClientRectLogique();
    QScrollBar* v = verticalScrollBar();
    if (mouvement == kDebut)
        v->setValue(0);
    else if (mouvement == kFin)
        v->setValue(v->maximum());
    else if (r.top < client.top)
        v->setValue(v->value() - (client.top - r.top));
    else if (r.bottom > client.bottom)
        v->setValue(v->value() + (r.bottom - client.bottom));
    viewport()->update();
}

void CIhmLdEditView::keyPressEvent(QKeyEvent* event)
{
    if (!Edition()) {
        CIhmBaseView::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Shift:
        if (!event->isAutoRepeat() && m_nEtat == kEtatAucun && m_nExtension == 0 && !ObjetsLdSelectionnes().empty())
            m_nExtension = 1;
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: {
        // Only cells holding something are cleared by the key.
        bool plein = false;
        for (CGfxObjet* objet : ObjetsLdSelectionnes())
            if (objet->GetKind() == OBJ_GFX_LD_CELLULE) {
                auto* cellule = static_cast<CGfxLdCellule*>(objet);
                plein = plein || cellule->HasFonction() || cellule->GetEtat();
            }
        if (plein)
            EffacerCellules();
        return;
    }
    case Qt::Key_Space:
        BasculerCellule();
        return;
    case Qt::Key_Insert:
        InsererLigne();
        return;
    default:
        break;
    }
    // A character typed on a selected comment starts its editing with it.
    if (const QString texte = event->text();
        texte.size() == 1 && texte[0].unicode() >= 32 && texte[0].unicode() < 127 && !(event->modifiers() & Qt::ControlModifier))
        if (CGfxObjet* objet = DernierSelectionne(); objet && objet->GetKind() == OBJ_GFX_LD_TEXTE) {
            DeselectAll(true);
            viewport()->update();
            const std::string saisie = texte.toStdString();
            static_cast<CGfxTexte*>(objet)->BeginEdit(static_cast<uint32_t>(saisie[0]), saisie.c_str());
            return;
        }
    // The moving keys, each a direction of the selected cell.
    static constexpr std::pair<int, int> kDeplacements[] = {
        {Qt::Key_Up, kHaut}, {Qt::Key_Down, kBas}, {Qt::Key_Left, kGauche}, {Qt::Key_Right, kDroite},
        {Qt::Key_Home, kDebut}, {Qt::Key_End, kFin}, {Qt::Key_PageUp, kPageHaut}, {Qt::Key_PageDown, kPageBas},
    };
    for (const auto& [touche, sens] : kDeplacements)
        if (event->key() == touche) {
            DeplacerSelection(sens, event->modifiers() & Qt::ControlModifier);
            return;
        }
    QAbstractScrollArea::keyPressEvent(event);
}

void CIhmLdEditView::FinirExtension()
{
    if (m_nExtension == 2 && m_pAncreClavier && m_pFinClavier)
        SelectionnerBande(Centre(m_pAncreClavier), Centre(m_pFinClavier), false);
    if (m_nExtension != 0)
        viewport()->update();
    m_nExtension = 0;
    m_pAncreClavier = m_pFinClavier = nullptr;
}

void CIhmLdEditView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat())
        FinirExtension();
    CIhmFormeView::keyReleaseEvent(event);
}

void CIhmLdEditView::focusOutEvent(QFocusEvent* event)
{
    // Shift's release comes to another window: the band ends here.
    FinirExtension();
    CIhmFormeView::focusOutEvent(event);
}

// ---------------------------------------------------------------------------
// Commands

bool CIhmLdEditView::OnCmdMsg(uint32_t id, SCmdUI* ui)
{
    const bool edition = Edition() && m_Fond.IsConstruit();
    // The selection is gathered only for the commands that look at it: the
    // update pass asks every command in turn, and a whole grid selected
    // holds thousands of cells.
    const auto selectionne = [this] { return !ObjetsLdSelectionnes().empty(); };
    switch (id) {
    case ID_INSERER_LIGNE:
    case ID_SUPPRIMER_LIGNE:
        if (ui)
            ui->Enable(edition && selectionne());
        else if (id == ID_INSERER_LIGNE)
            InsererLigne();
        else
            SupprimerLigne();
        return true;
    case ID_NORMALEMENT_OUVERT:
    case ID_NORMALEMENT_FERME: {
        CGfxLdCellule* premiere = nullptr;
        for (CGfxObjet* objet : ObjetsLdSelectionnes())
            if (!premiere && objet->GetKind() == OBJ_GFX_LD_CELLULE)
                premiere = static_cast<CGfxLdCellule*>(objet);
        if (ui) {
            ui->Enable(edition && premiere);
            ui->SetCheck(premiere && premiere->IsEtat() == (id == ID_NORMALEMENT_OUVERT));
        } else
            SetContact(id == ID_NORMALEMENT_OUVERT);
        return true;
    }
    case ID_EDIT_CLEAR:
        if (ui)
            ui->Enable(edition && selectionne());
        else
            EffacerCellules();
        return true;
    case ID_EDIT_SELECT_ALL:
        if (ui)
            ui->Enable(edition);
        else
            SelectionnerCellules();
        return true;
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
        if (m_pEditTexte)
            return CIhmFormeView::OnCmdMsg(id, ui);
        if (ui)
            ui->Enable(edition && selectionne());
        else
            CopierCellules(id == ID_EDIT_CUT);
        return true;
    case ID_EDIT_PASTE: {
        if (m_pEditTexte)
            return CIhmFormeView::OnCmdMsg(id, ui);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (ui)
            ui->Enable(edition && data && data->hasFormat(kMimeCellulesLd));
        else
            CollerCellules();
        return true;
    }
    case ID_PARAMETRAGE: {
        // The parameters of the one selected element, in edition.
        const std::vector<CGfxObjet*> objets = ObjetsSelectionnes();
        auto* cellule = edition && objets.size() == 1 && objets.front()->GetKind() == OBJ_GFX_LD_CELLULE
            ? static_cast<CGfxLdCellule*>(objets.front())
            : nullptr;
        if (ui)
            ui->Enable(cellule && cellule->HasFonction());
        else if (cellule && cellule->HasFonction())
            OnDoubleClic(cellule, Centre(cellule));
        return true;
    }
    case ID_FORCAGE_FUGITIF:
    case ID_FORCAGE_MAINTIEN:
    case ID_RELACHER: {
        // The element of the cell the run-mode menu was opened on.
        const int mode = GetModeDocument();
        CGfxLdCellule* cellule = GetCelluleContexte();
        const bool forcable = m_pDoc && mode != FCT_MODE_EDITION && cellule && cellule->HasFonction();
        if (ui)
            ui->Enable(forcable);
        else if (forcable) {
            cellule->UpdateEtat(id - ID_FORCAGE_FUGITIF + 1, static_cast<uint32_t>(mode));
            RedrawEtats();
            viewport()->update();
        }
        return true;
    }
    case ID_EDIT_UNDO:
    // Print, direct print and preview: the base view's job.
    case 57607:
    case 57608:
    case 57609:
        return CIhmFormeView::OnCmdMsg(id, ui);
    default:
        break;
    }
    if (id >= ID_ZOOM_400 && id <= ID_ZOOM_25)
        return CIhmFormeView::OnCmdMsg(id, ui);
    // The moves, alignments and groupings of free graphics have no place
    // on the rung grid.
    return false;
}
