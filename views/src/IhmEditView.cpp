#include "editviews/IhmEditView.h"
#include "editviews/InstallVues.h"

#include "dialogs/IhmDlgHelp.h"
#include "Settings.h"
#include "frames/MainFrame.h"

#include "abi/DefFonction.h"
#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctModeleCompil.h"
#include "core/BaseAbonne.h"
#include "core/DevExtension.h"
#include "core/DevQ2.h"
#include "core/LangString.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxLien.h"
#include "graphics/GfxNote.h"
#include "graphics/IhmZone.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Distance by which a block leaving a terminal is moved off its side.
constexpr int kEcartDetache = 10;

SGfxDescrPlot DescrPlot(const SDescGroupeES& groupe)
{
    SGfxDescrPlot descr{};
    static_assert(sizeof(SDescGroupeES) == GFX_TAILLE_DESCR_PLOT);
    std::memcpy(descr.data(), &groupe, descr.size());
    return descr;
}

std::string NomGroupe(const SDescGroupeES& groupe)
{
    return std::string(groupe.nom, strnlen(groupe.nom, sizeof(groupe.nom)));
}

// The devices of the module: the base module, then its extensions in order.
std::vector<CDevExtension*> Extensions(const CDevQ2& module)
{
    std::vector<CDevExtension*> liste;
    for (POSITION pos = module.GetHeadPosition(); pos;)
        if (auto* extension = dynamic_cast<CDevExtension*>(module.GetNext(pos)))
            liste.push_back(extension);
    return liste;
}

// The first graphic subscribed to an object with a kind, null when none.
CGfxObjet* PremierAbonne(CBaseObjet* source, uint32_t kind)
{
    CBaseGestObjet liste(false);
    CollectAbonnes(source, &liste, 1, kind);
    auto* premier = dynamic_cast<CGfxObjet*>(liste.GetHead());
    liste.RemoveAll();
    return premier;
}

// Whether a block of the compiled program carries a step token, on one of
// its inputs, outputs or operands: the blocks the chart checks judge.
bool BlocDeGrafcet(const SFctCompil& bloc)
{
    const auto jeton = [](const SEntreeCompil* pins, int nombre, int max) {
        for (int i = 0; i < std::min(nombre, max); ++i)
            if (pins[i].typeDonnee == TYPE_DONNEE_JETON)
                return true;
        return false;
    };
    return jeton(bloc.entrees, bloc.nbEntrees, COMPIL_NB_ENTREES) || jeton(bloc.sorties, bloc.nbSorties, COMPIL_NB_SORTIES)
        || jeton(bloc.operandes, bloc.nbOperandes, COMPIL_NB_OPERANDES);
}

} // namespace

// A link of the sheet as the label numbering sees it: its kind is its output
// pin's, and the first link met of each group names the group's output.
class CIhmLienLibelle : public IFctLienLibelle {
public:
    CIhmLienLibelle(CGfxLien* lien, std::set<CGfxGestLien*>& numerotes)
        : m_pLien(lien)
        , m_nId(lien->GetId())
        , m_Numerotes(numerotes)
    {
    }
    int GetKindLien() const override
    {
        return IsObjetAlive(m_pLien, m_nId) ? static_cast<int>(m_pLien->GetTypeConnexion()) : -1;
    }
    bool SetLibelle(const std::string& libelle) override
    {
        CGfxGestLien* groupe = IsObjetAlive(m_pLien, m_nId) ? m_pLien->GetNet() : nullptr;
        CGfxConnexion* sortie = groupe ? m_pLien->GetSource() : nullptr;
        if (!sortie || m_Numerotes.count(groupe) != 0)
            return false;
        // The output's link name, and the inputs' it feeds; a label the user
        // typed stays.
        if (!sortie->RenommerLien(libelle))
            return false;
        m_Numerotes.insert(groupe);
        return true;
    }

private:
    CGfxLien* m_pLien;
    uint32_t m_nId;
    std::set<CGfxGestLien*>& m_Numerotes;
};

CIhmEditView::CIhmEditView(QWidget* parent)
    : CIhmFormeView(parent)
{
    m_nKind = GFX_VUE_EDITION;
    setObjectName("CIhmEditView");
    m_zooms = ZoomsEdition();
    m_grille.SetArea(CRect(80, 20, 570, 370));
    // The colour painted outside the page; the page takes the workshop's
    // editing-window colour until the project's own is read.
    m_couleurFond = RGB(49, 101, 156);
    m_grille.SetCouleur(AppSettings().m_CouleursLiens[6]);
    m_minuterieBulle.setSingleShot(true);
    connect(&m_minuterieBulle, &QTimer::timeout, this, [this] {
        // Only while the pointer still rests where the pin drew it.
        if (m_bPinPlace && viewport()->mapFromGlobal(QCursor::pos()) == m_ptBulle)
            AfficherInfoBulle(m_ptBulle);
    });
}

CIhmEditView::~CIhmEditView()
{
    m_plots.clear();
}

void CIhmEditView::OnInitialUpdate()
{
    CIhmFormeView::OnInitialUpdate();
    BuildPlots();
}

void CIhmEditView::ViderVue()
{
    CIhmFormeView::ViderVue();
    m_plots.clear();
    m_pLienCourant = nullptr;
    m_libelles.clear();
}

void CIhmEditView::SetZoom(uint8_t num, uint8_t den)
{
    CIhmFormeView::SetZoom(num, den);
    for (CGfxPlotES* plot : m_plots)
        AlignPlotLabel(plot);
    MettreAJourScroll();
}

bool CIhmEditView::SetZoneDessin(const CRect& rect)
{
    const int dx = rect.right - m_grille.GetRect().right;
    const bool accepte = CIhmFormeView::SetZoneDessin(rect);
    if (dx == 0)
        return accepte;
    for (CGfxPlotES* plot : m_plots) {
        if (accepte && plot->GetCodeMasqueAlt() == GFX_MASQUE_SORTIE_LIBRE) {
            InvalidateObjet(plot);
            plot->Move(CPoint(dx, 0), false);
            AlignPlotLabel(plot);
            InvalidateObjet(plot);
        } else if (!accepte) {
            m_gestVue.MarkObjetMasque(plot);
        }
    }
    // The output column's labels moved with it.
    MettreAJourScroll();
    return accepte;
}

void CIhmEditView::AfterLoad(CBaseBuffer& ar)
{
    CIhmFormeView::AfterLoad(ar);
    m_plots.clear();
    if (!m_pDoc || !m_pDoc->GetModule())
        return;
    for (POSITION pos = m_gestVue.GetHeadPosition(); pos;)
        if (auto* plot = dynamic_cast<CGfxPlotES*>(m_gestVue.GetNext(pos)))
            m_plots.push_back(plot);
    for (CGfxPlotES* plot : m_plots)
        AlignPlotLabel(plot);
    // The terminals are laid out again once the document has completed its
    // module configuration (an older file holds only the module's name):
    // laid out now, every terminal read would be taken for a gone one.
}

// ---------------------------------------------------------------------------
// Terminals

void CIhmEditView::BuildPlots()
{
    if (!m_pDoc || !m_pDoc->GetModule())
        return;
    const CDevQ2& module = *m_pDoc->GetModule();
    const int num = std::max<uint8_t>(m_numZoom, 1);
    const int den = std::max<uint8_t>(m_denZoom, 1);
    const int h = 36 * num / den;
    const CRect zone = m_grille.GetRect();
    std::vector<CGfxPlotES*> vus;
    int yEntree = zone.top + h;
    int ySortie = zone.top + h;
    // Each terminal takes its place and moves its column down by the step.
    auto poser = [&](const SDescGroupeES& groupe, uint16_t numero, uint16_t famille, uint32_t code,
                     uint8_t direction, int& y, int pas, const std::string& libelle) {
        bool nouveau = false;
        const int x = direction != 0 ? 0 : m_grille.GetRect().right;
        CGfxPlotES* plot = GetPlot(CPoint(x, y), numero, famille, code, DescrPlot(groupe), direction, nouveau);
        plot->SetNom(NomGroupe(groupe));
        plot->SetLibelle(libelle);
        AlignPlotLabel(plot);
        vus.push_back(plot);
        y += pas;
        return plot;
    };
    const SDescModule& desc = module.GetDesc();
    for (int i = 0; i < std::min<int>(desc.nbGroupesEntrees, DESC_NB_GROUPES_ES); ++i)
        poser(desc.entrees[i], static_cast<uint16_t>(i), 0, module.GetCode(), 1, yEntree, 2 * h, {});
    for (int i = 0; i < std::min<int>(desc.nbGroupesSorties, DESC_NB_GROUPES_ES); ++i)
        poser(desc.sorties[i], static_cast<uint16_t>(i), 0, module.GetCode(), 0, ySortie, 2 * h, {});
    // An extension whose side is shown grouped stands its terminals closer,
    // held together in one permanent frame.
    const int serre = h + 12 * num / den;
    uint16_t famille = 0;
    for (CDevExtension* extension : Extensions(module)) {
        ++famille;
        const SDescExtension& ext = extension->GetDesc();
        const std::string libelle = extension->GetLibelle() + " " + extension->GetNom();
        std::vector<CGfxPlotES*> groupe;
        const bool entreesGroupees = ext.dispositionEntrees == 1;
        for (int i = 0; i < std::min<int>(ext.nbGroupesEntrees, DESC_NB_GROUPES_ES); ++i)
            groupe.push_back(poser(ext.entrees[i], static_cast<uint16_t>(i), famille, ext.code, 1, yEntree,
                entreesGroupees ? serre : 2 * h, libelle));
        if (entreesGroupees)
            GrouperPlots(groupe);
        groupe.clear();
        const bool sortiesGroupees = ext.dispositionSorties == 1;
        for (int i = 0; i < std::min<int>(ext.nbGroupesSorties, DESC_NB_GROUPES_ES); ++i)
            groupe.push_back(poser(ext.sorties[i], static_cast<uint16_t>(i), famille, ext.code, 0, ySortie,
                sortiesGroupees ? serre : 2 * h, libelle));
        if (sortiesGroupees)
            GrouperPlots(groupe);
    }
    // Terminals of the former layout that are gone release their blocks.
    std::vector<CGfxPlotES*> perdus;
    for (CGfxPlotES* plot : m_plots)
        if (std::find(vus.begin(), vus.end(), plot) == vus.end())
            perdus.push_back(plot);
    for (CGfxPlotES* plot : perdus) {
        if (auto* box = PremierAbonne(plot, OBJ_GFX_FONCTION))
            DetacherPlot(box, plot, true);
        CBaseGestObjet notes(false);
        CollectAbonnes(plot, &notes, 1, OBJ_GFX_NOTE);
        for (POSITION pos = notes.GetHeadPosition(); pos;) {
            CBaseObjet* note = notes.GetNext(pos);
            m_gestVue.RemoveObjet(note);
            delete note;
        }
        notes.RemoveAll();
        InvalidateObjet(plot);
        m_gestVue.RemoveObjet(plot);
        delete plot;
    }
    // The frame of a grouped extension that is gone goes with its terminals.
    for (CGfxSelection* cadre : CadresPlots())
        if (const CBaseListAbonne* membres = GetListAbonne(cadre); !membres || membres->IsEmpty()) {
            m_gestVue.RemoveObjet(cadre);
            delete cadre;
        }
    m_plots = vus;
    m_gestVue.RebuildMasque();
    MettreAJourScroll();
    viewport()->update();
}

CRect CIhmEditView::GetEtendueDefilement() const
{
    // The long labels of an extension's terminals (its name and type) stand
    // left of the sheet's origin on the input side and beyond the page's
    // margin on the output side: the view scrolls that far, with a small
    // margin.
    CRect etendue = CIhmFormeView::GetEtendueDefilement();
    const int marge = 4 * std::max<uint8_t>(m_numZoom, 1) / std::max<uint8_t>(m_denZoom, 1);
    for (CGfxPlotES* plot : m_plots)
        if (CGfxObjet* note = PremierAbonne(plot, OBJ_GFX_NOTE)) {
            const CRect r = note->GetRect();
            etendue.left = std::min(etendue.left, r.left - marge);
            etendue.right = std::max(etendue.right, r.right + marge);
        }
    return etendue;
}

std::vector<CGfxSelection*> CIhmEditView::CadresPlots()
{
    std::vector<CGfxSelection*> cadres;
    for (POSITION pos = m_gestVue.GetHeadPosition(); pos;)
        if (auto* cadre = dynamic_cast<CGfxSelection*>(m_gestVue.GetNext(pos)); cadre && cadre->IsPermanent())
            cadres.push_back(cadre);
    return cadres;
}

void CIhmEditView::GrouperPlots(const std::vector<CGfxPlotES*>& plots)
{
    if (plots.empty())
        return;
    // A frame read with the sheet, or made by an earlier layout, is fitted
    // to them again.
    for (CGfxSelection* cadre : CadresPlots()) {
        CBaseGestObjet membres(false);
        CRect r;
        cadre->GetRectObjets(r, &membres, 1);
        const bool tient = membres.Find(plots.front()) != nullptr;
        membres.RemoveAll();
        if (tient) {
            m_gestVue.RemoveObjet(cadre);
            delete cadre;
        }
    }
    CGfxSelection* cadre = CGfxSelection::Create(nullptr, 1);
    cadre->SetZoom(std::max<uint8_t>(m_numZoom, 1), std::max<uint8_t>(m_denZoom, 1));
    CBaseGestObjet membres(false);
    for (CGfxPlotES* plot : plots)
        membres.AddObjet(plot);
    cadre->SelectObjets(&membres);
    membres.RemoveAll();
    cadre->SetPermanent(true);
    // Drawn around the terminals, under them: a click on one reaches it.
    AddGfxObjet(cadre);
    m_gestVue.ReorderObjet(cadre, false);
}

CGfxPlotES* CIhmEditView::GetPlot(CPoint point, uint16_t numero, uint16_t famille, uint32_t code,
    const SGfxDescrPlot& descr, uint8_t direction, bool& nouveau)
{
    const int num = std::max<uint8_t>(m_numZoom, 1);
    const int den = std::max<uint8_t>(m_denZoom, 1);
    const int h = 36 * num / den;
    if (point.y + 36 > m_grille.GetRect().bottom) {
        CRect zone = m_grille.GetRect();
        zone.bottom += 2 * h;
        SetZoneDessin(zone);
    }
    // The terminal's place at 1/1: y on the 12-unit grid, x against its own
    // side of the page (the right edge of an input terminal 1 unit inside
    // the left side, the left edge of an output terminal 1 unit inside the
    // right side).
    CPoint base = SnapPoint12(CPoint(point.x * den / num, point.y * den / num));
    const CRect aire = m_grille.GetBaseArea();
    base.y = std::clamp<int>(base.y, aire.top, std::max(aire.top, aire.bottom - GFX_TAILLE_PLOT.cy));
    base.x = direction != 0 ? aire.left + 1 - GFX_TAILLE_PLOT.cx : aire.right - 1;

    CGfxPlotES* plot = FindPlotByNum(numero, famille, direction);
    nouveau = plot == nullptr;
    if (nouveau) {
        plot = CGfxPlotES::Create(base, GFX_TAILLE_PLOT);
    } else {
        plot->SetZoom(1, 1);
        plot->MoveTo(base);
    }
    plot->SetDescription(numero, famille, code, descr, direction);
    plot->SetZoom(static_cast<uint8_t>(num), static_cast<uint8_t>(den));
    if (nouveau) {
        AddGfxObjet(plot);
        m_plots.push_back(plot);
        auto* note = new CGfxNote();
        note->SetZoom(static_cast<uint8_t>(num), static_cast<uint8_t>(den));
        AddGfxObjet(note);
        ::AddAbonne(plot, note);
    }
    return plot;
}

CGfxPlotES* CIhmEditView::FindPlotByNum(uint16_t numero, uint16_t famille, uint8_t direction) const
{
    for (CGfxPlotES* plot : m_plots)
        if (plot->IsSame(numero, famille, direction))
            return plot;
    return nullptr;
}

void CIhmEditView::AlignPlotLabel(CGfxPlotES* plot)
{
    if (!plot)
        return;
    if (auto* box = PremierAbonne(plot, OBJ_GFX_FONCTION))
        plot->AlignObjet(box);
    plot->MajNote();
}

CGfxObjet* CIhmEditView::BlocDuCadre(CGfxSelection* cadre) const
{
    if (!cadre || cadre->IsPermanent())
        return nullptr;
    auto* box = dynamic_cast<CGfxFonction*>(cadre->GetFirstObjet());
    if (!box || !box->IsTerminalBlock())
        return nullptr;
    return box;
}

CRect CIhmEditView::ZoneBlocEtCadre(CGfxObjet* box, CGfxSelection* cadre)
{
    // The pins and the number label stand outside the box.
    CRect zone;
    box->GetBoundRect(zone, 1);
    zone.UnionRect(zone, cadre->GetRect());
    zone.InflateRect(1, 1);
    return zone;
}

void CIhmEditView::DetacherPlot(CGfxObjet* box, CGfxPlotES* plot, bool eloigner)
{
    ::RemoveAbonne(plot, box);
    if (eloigner) {
        // Off the terminal's side: right of an input terminal, left of an
        // output terminal.
        const CRect r = plot->GetRect();
        const CRect b = box->GetRect();
        const int x = plot->GetDirection() != 0 ? r.right + kEcartDetache : r.left - kEcartDetache - b.Width();
        box->Move(CPoint(x - b.left, 0), false);
    }
}

void CIhmEditView::EcarterDesAutres(CGfxObjet* box, CGfxSelection* cadre, int sens)
{
    // What moves with the block: its pins, number label and comment.
    std::vector<CGfxObjet*> propres {box};
    const std::vector<CGfxObjet*> dependants = Dependants(propres);
    propres.insert(propres.end(), dependants.begin(), dependants.end());
    const auto libre = [&](const CRect& place) {
        for (POSITION pos = m_gestVue.GetHeadPosition(); pos;) {
            CGfxObjet* autre = GfxObjetOf(m_gestVue.GetNext(pos));
            if (!autre || !autre->IsVisible() || autre->GetKind() == OBJ_GFX_LIEN
                || std::find(propres.begin(), propres.end(), autre) != propres.end())
                continue;
            // Another block's pins, number label and comment count too: the
            // block would hide them.
            const uint32_t kind = autre->GetKind();
            const bool occupe = !IsCodeMasqueLibre(autre->GetCodeMasque()) || kind == OBJ_GFX_CONNEXION
                || kind == OBJ_GFX_NUM_BLOCK || kind == OBJ_GFX_COMMENT;
            if (occupe && !(autre->GetRect() & place).IsRectEmpty())
                return false;
        }
        return true;
    };
    const CRect depart = ZoneBlocEtCadre(box, cadre);
    const int pas = std::max(1, m_grille.GetPas());
    for (CPoint d(0, 0);; d.x += sens * pas) {
        CRect place = depart;
        place.OffsetRect(d);
        // No free place across the sheet: it stays beside the terminal.
        if (m_grille.IsOutside(place))
            return;
        if (libre(place)) {
            if (d.x != 0)
                cadre->MoveTo(cadre->GetPosition() + d);
            return;
        }
    }
}

void CIhmEditView::AttachDroppedObjets()
{
    bool change = false;
    for (POSITION pos = m_selection.GetHeadPosition(); pos;)
        if (auto* cadre = dynamic_cast<CGfxSelection*>(m_selection.GetNext(pos)))
            change = AttachToPlot(cadre) || change;
    if (change)
        m_gestVue.RebuildMasque();
}

bool CIhmEditView::AttachToPlot(CGfxSelection* cadre)
{
    auto* box = dynamic_cast<CGfxFonction*>(BlocDuCadre(cadre));
    if (!box)
        return false;
    // The block's side comes from its function (input or output block):
    // its mask code tells it only for blocks not yet wired to a point.
    const uint32_t mode = box->GetBloc()->GetModeType();
    const bool entree = mode == FCT_MODE_TYPE_ENTREE;
    const bool sortie = mode == FCT_MODE_TYPE_SORTIE;
    CGfxPlotES* ancien = box->GetTerminal();
    const CRect rect = box->GetRect();
    CGfxPlotES* gagnant = nullptr;
    long long meilleure = 0;
    for (CGfxPlotES* plot : m_plots) {
        if (!plot->IsVisible() || (plot->GetObjetAttache() && plot != ancien))
            continue;
        const uint32_t cp = plot->GetCodeMasque();
        if (!((cp == GFX_MASQUE_PLOT_ENTREE && entree) || (cp == GFX_MASQUE_PLOT_SORTIE && sortie)))
            continue;
        CRect inter;
        if (!inter.IntersectRect(rect, plot->GetRect()))
            continue;
        const long long aire = static_cast<long long>(inter.Width()) * inter.Height();
        // With equal overlaps the first terminal met stays.
        if (aire > meilleure) {
            meilleure = aire;
            gagnant = plot;
        }
    }
    if (gagnant) {
        InvalidateObjet(box);
        if (ancien)
            DetacherPlot(box, ancien, false);
        if (!gagnant->AcceptsBlock(box->GetBloc())) {
            MessageBoxLang(IDS_TYPES_INCOMPATIBLES);
            // The sheet was painted under the message with the block on the
            // terminal: the block, its pins, its number label and its frame
            // are painted again where they stood and where they go.
            CRect zone = ZoneBlocEtCadre(box, cadre);
            DetacherPlot(box, gagnant, true);
            cadre->SetRectCadre(box->GetRect());
            EcarterDesAutres(box, cadre, gagnant->GetDirection() != 0 ? 1 : -1);
            zone.UnionRect(zone, ZoneBlocEtCadre(box, cadre));
            InvalidateRectLogique(zone);
        } else {
            gagnant->AlignObjet(box);
            ::AddAbonne(gagnant, box);
            // Drawn over the terminal.
            m_gestVue.RemoveObjet(box);
            m_gestVue.AddObjet(box);
        }
        cadre->SetRectCadre(box->GetRect());
        InvalidateObjet(box);
        return true;
    }
    if (ancien) {
        CRect inter;
        if (!inter.IntersectRect(rect, ancien->GetRect())) {
            DetacherPlot(box, ancien, false);
            cadre->SetRectCadre(box->GetRect());
            m_gestVue.ClearRectMasque(rect,
                ancien->GetDirection() != 0 ? GFX_MASQUE_ENTREE_PLACEE : GFX_MASQUE_SORTIE_PLACEE);
            return true;
        }
    }
    return false;
}

void CIhmEditView::dropEvent(QDropEvent* event)
{
    CIhmFormeView::dropEvent(event);
    if (event->isAccepted() && event->dropAction() != Qt::IgnoreAction)
        AttachDroppedObjets();
}

// ---------------------------------------------------------------------------
// Links

uint32_t CIhmEditView::RegleLien(CGfxConnexion* debut, CGfxConnexion* fin)
{
    if (debut->IsEntree() && fin->IsEntree())
        return IDS_ENTREE_ENTREE;
    if (!debut->IsEntree() && !fin->IsEntree())
        return IDS_SORTIE_SORTIE;
    if (debut->GetTypeDonnee() != fin->GetTypeDonnee())
        return IDS_TYPE_DIFFERENT;
    CGfxConnexion* entree = debut->IsEntree() ? debut : fin;
    if (entree->IsConnectee())
        return IDS_ENTREE_CONNECTEE;
    return 0;
}

uint32_t CIhmEditView::CreateLien(CGfxConnexion* fin)
{
    CGfxConnexion* debut = m_pPinDepart;
    if (!debut || !fin || debut == fin)
        return IDS_GFX_LIEN_REFUSE;
    if (const uint32_t refus = RegleLien(debut, fin)) {
        MessageBoxLang(refus);
        return refus;
    }
    CGfxConnexion* sortie = debut->IsEntree() ? fin : debut;
    CGfxConnexion* entree = debut->IsEntree() ? debut : fin;
    // A new link joins its output's group and takes its display mode.
    bool filaire = m_bModeFilaireDefaut;
    if (sortie->IsConnectee() && sortie->GetNet())
        filaire = sortie->GetNet()->AreLiensVisibles();
    sortie->CreateNet();
    CGfxLien* lien = CGfxLien::Create(sortie, entree, true);
    if (!lien)
        return IDS_GFX_LIEN_REFUSE;
    lien->SetZoom(m_numZoom, m_denZoom);
    lien->Move(CPoint(0, 0), false);
    if (CGfxGestLien* net = sortie->GetNet())
        net->SetLiensVisibles(filaire);
    AddGfxObjet(lien);
    InvalidateObjet(lien);
    return 0;
}

void CIhmEditView::FinInteraction(const CPoint& point)
{
    if (m_nEtat == kEtatSegment)
        EndSegment();
    if (m_nEtat == kEtatLien && m_pPinDepart && IsObjetAlive(m_pPinDepart, m_nIdPinDepart)) {
        auto* fin = dynamic_cast<CGfxConnexion*>(HitTestObjet(point));
        if (fin && fin != m_pPinDepart) {
            // The undo step comes before the rules: a refused link leaves it.
            SaveUndo(IDS_UNDO_LIAISON);
            CreateLien(fin);
            DocumentModifie();
        }
    }
    CIhmFormeView::FinInteraction(point);
}

// ---------------------------------------------------------------------------
// Mouse: the current link, segment moves

void CIhmEditView::NoterLienCourant(const CPoint& point)
{
    if (auto* lien = dynamic_cast<CGfxLien*>(m_gestVue.GetObjetAt(point))) {
        m_pLienCourant = lien;
        m_nIdLienCourant = lien->GetId();
    }
}

CGfxLien* CIhmEditView::GetLienCourant() const
{
    return m_pLienCourant && IsObjetAlive(m_pLienCourant, m_nIdLienCourant) ? m_pLienCourant : nullptr;
}

void CIhmEditView::mousePressEvent(QMouseEvent* event)
{
    const CPoint point = VersLogique(event->position().toPoint());
    CIhmFormeView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !m_pDoc || GetModeDocument() != FCT_MODE_EDITION)
        return;
    NoterLienCourant(point);
    if (m_nEtat == kEtatSegment) {
        // The segment under the press, with the ends of its neighbours.
        auto* lien = dynamic_cast<CGfxLien*>(m_pObjetDeplace);
        m_nTypeSegment = lien ? lien->GetSegmentPoints(m_segment) : 2;
        m_ptCourant = point;
    }
}

void CIhmEditView::contextMenuEvent(QContextMenuEvent* event)
{
    // Not while a link, a segment, a shape or the page's edge is being drawn.
    if (m_nEtat != kEtatAucun || (QApplication::mouseButtons() & Qt::LeftButton))
        return;
    NoterLienCourant(VersLogique(viewport()->mapFrom(this, event->pos())));
    CIhmFormeView::contextMenuEvent(event);
}

void CIhmEditView::mouseMoveEvent(QMouseEvent* event)
{
    const CPoint souris = VersLogique(event->position().toPoint());
    if (m_nEtat == kEtatSegment) {
        if (event->buttons() & Qt::LeftButton) {
            const CPoint point = (event->modifiers() & Qt::AltModifier) ? souris : m_grille.SnapPoint(souris);
            if (point != m_ptCourant)
                TrackSegment(point);
        }
        return;
    }
    if (m_nEtat == kEtatLien) {
        CIhmFormeView::mouseMoveEvent(event);
        // Over a pin the link would be refused on: the no-entry cursor and
        // nothing else.
        auto* pin = dynamic_cast<CGfxConnexion*>(m_gestVue.GetObjetTypeAt(souris, OBJ_GFX_CONNEXION));
        if (pin && pin != m_pPinDepart && m_pPinDepart && IsObjetAlive(m_pPinDepart, m_nIdPinDepart)
            && RegleLien(m_pPinDepart, pin) != 0) {
            viewport()->setCursor(Qt::ForbiddenCursor);
            return;
        }
        if (!AimanterPin(pin))
            viewport()->setCursor(m_grille.PtInArea(souris.x, souris.y) ? Qt::CrossCursor : Qt::ForbiddenCursor);
        return;
    }
    if (m_nEtat == kEtatAucun && !(event->buttons() & Qt::LeftButton) && !m_liens.empty()
        && GetModeDocument() == FCT_MODE_EDITION) {
        // Over a selected link the cursor tells how its segment there moves.
        auto* lien = dynamic_cast<CGfxLien*>(m_gestVue.GetObjetAt(souris));
        if (lien && std::find(m_liens.begin(), m_liens.end(), lien) != m_liens.end()) {
            const int type = lien->GetTypeSegment();
            viewport()->setCursor(type == 0 ? Qt::SizeHorCursor : type == 1 ? Qt::SizeVerCursor : Qt::ArrowCursor);
            return;
        }
    }
    CIhmFormeView::mouseMoveEvent(event);
    if (m_nEtat == kEtatAucun && !(event->buttons() & Qt::LeftButton) && m_pDoc
        && GetModeDocument() == FCT_MODE_EDITION)
        AimanterPin(dynamic_cast<CGfxConnexion*>(m_gestVue.GetObjetTypeAt(souris, OBJ_GFX_CONNEXION)));
}

namespace {

// The cursor over a pin: a ring around the point that a link joins.
QCursor CreerCurseurPin()
{
    QPixmap image(32, 32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& [couleur, decalage] : {std::pair{QColor(Qt::white), 1}, std::pair{QColor(Qt::black), 0}}) {
        p.setPen(QPen(couleur, 1));
        p.drawEllipse(QRect(10 + decalage, 10 + decalage, 11, 11));
        p.drawLine(15 + decalage, 4 + decalage, 15 + decalage, 26 + decalage);
        p.drawLine(4 + decalage, 15 + decalage, 26 + decalage, 15 + decalage);
    }
    p.end();
    return QCursor(image, 15, 15);
}

} // namespace

int CIhmEditView::DelaiBulleNormal()
{
    if (m_nDelaiBulleNormal < 0)
        m_nDelaiBulleNormal = std::max(style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, this), 0);
    return m_nDelaiBulleNormal;
}

bool CIhmEditView::AimanterPin(CGfxConnexion* pin)
{
    if (!pin) {
        // Off the pins: the arrow again and the tooltips at their pace.
        if (m_bPinPlace) {
            viewport()->unsetCursor();
            m_bPinPlace = false;
        }
        m_nDelaiBulle = DelaiBulleNormal();
        m_minuterieBulle.stop();
        return false;
    }
    if (!m_bPinPlace) {
        // The pin draws the pointer onto its middle, once, so that a link
        // starts or ends on it without aiming.
        m_bPinPlace = true;
        const CPoint centre = pin->GetRect().CenterPoint();
        const CPoint s = GetScrollPos();
        const QPoint client(centre.x - s.x, centre.y - s.y);
        QCursor::setPos(viewport()->mapToGlobal(client));
        if (m_nEtat == kEtatLien) {
            m_ptCourant = centre;
            viewport()->update();
        }
        // The pin's name comes sooner than other tooltips.
        m_nDelaiBulle = DelaiBulleNormal() / 3;
        m_ptBulle = client;
        m_minuterieBulle.start(m_nDelaiBulle);
    }
    if (!m_pCurseurPin)
        m_pCurseurPin = std::make_unique<QCursor>(CreerCurseurPin());
    viewport()->setCursor(*m_pCurseurPin);
    return true;
}

void CIhmEditView::TrackSegment(const CPoint& point)
{
    if (!m_grille.PtInArea(point.x, point.y))
        return;
    // A horizontal segment moves up or down, a vertical one sideways; the
    // neighbours stretch to keep their right angles.
    if (m_nTypeSegment == 1)
        m_segment[1].y = m_segment[2].y = point.y;
    else if (m_nTypeSegment == 0)
        m_segment[1].x = m_segment[2].x = point.x;
    m_ptCourant = point;
    viewport()->update();
}

void CIhmEditView::EndSegment()
{
    auto* lien = dynamic_cast<CGfxLien*>(m_pObjetDeplace);
    if (!lien || !IsObjetAlive(lien, m_nIdObjetDeplace) || m_nTypeSegment == 2)
        return;
    std::array<CPoint, 4> avant{};
    lien->GetSegmentPoints(avant);
    if (avant == m_segment)
        return;
    SaveUndo(IDS_UNDO_DEPLACER);
    InvalidateObjet(lien);
    lien->MoveSegment(m_segment);
    lien->LoadRoutePoints(true);
    m_gestVue.RebuildMasque();
    InvalidateObjet(lien);
    DocumentModifie();
    m_nTypeSegment = 2;
}

void CIhmEditView::OnDraw(CDC& dc, const CRect& visible)
{
    CIhmFormeView::OnDraw(dc, visible);
    if (m_nEtat != kEtatSegment || m_nTypeSegment == 2)
        return;
    // The moved segment and its neighbours, dotted.
    const CPen ancien = dc.SelectObject(CPen(PS_DOT, 1, RGB(0, 0, 0)));
    dc.MoveTo(m_segment[0]);
    for (size_t i = 1; i < m_segment.size(); ++i)
        dc.LineTo(m_segment[i]);
    dc.SelectObject(ancien);
}

// ---------------------------------------------------------------------------
// Display of the links, labels

bool CIhmEditView::LiensPermis() const
{
    auto* cadre = qobject_cast<CIhmMainFrame*>(window());
    return m_pDoc && GetModeDocument() == FCT_MODE_EDITION && (!cadre || cadre->m_bRenumerotation);
}

void CIhmEditView::OnModeCablageLien(bool filaire)
{
    if (m_liens.empty())
        return;
    if (m_pDoc)
        SaveUndo(IDS_UNDO_TYPE_LIEN);
    for (CGfxLien* lien : m_liens) {
        InvalidateObjet(lien);
        lien->SetLiensVisibles(filaire);
        InvalidateObjet(lien);
    }
    DocumentModifie();
    viewport()->update();
}

std::vector<CGfxConnexion*> CIhmEditView::FindLiensByLabel(const std::string& texte, bool casse, int mode)
{
    std::vector<CGfxConnexion*> pins;
    const auto ajouter = [&pins](CGfxConnexion* pin) {
        if (pin && std::find(pins.begin(), pins.end(), pin) == pins.end())
            pins.push_back(pin);
    };
    for (POSITION pos = m_gestVue.GetHeadPosition(); pos;)
        if (auto* lien = dynamic_cast<CGfxLien*>(m_gestVue.GetNext(pos))) {
            // Output side, then input side.
            ajouter(lien->FindByPinName(texte, casse, mode, true));
            ajouter(lien->FindByPinName(texte, casse, mode, false));
        }
    return pins;
}

std::string CIhmEditView::LibelleLien(CGfxLien* lien)
{
    CGfxGestLien* groupe = lien ? lien->GetNet() : nullptr;
    if (!groupe)
        return {};
    // The group's own text, else the link name of its output.
    std::string libelle = groupe->GetTexteNote();
    if (libelle.empty() && lien->GetSource())
        libelle = lien->GetSource()->GetNomLien();
    return libelle;
}

void CIhmEditView::OnChangerLabel()
{
    CGfxLien* lien = GetLienCourant();
    CGfxGestLien* groupe = lien ? lien->GetNet() : nullptr;
    if (!groupe || lien->AreLiensVisibles())
        return;
    const std::string ancien = LibelleLien(lien);
    CIhmDlgTextLien dialogue(window());
    dialogue.SetTexte(ancien);
    if (dialogue.exec() != QDialog::Accepted)
        return;
    const std::string nouveau = dialogue.GetTexte();
    if (nouveau == ancien)
        return;
    // Another group's label, whatever its case (this group's own too).
    if (!FindLiensByLabel(nouveau, false, 2).empty()) {
        MessageBoxLang(IDS_LABEL_EXISTE);
        return;
    }
    InvalidateObjet(lien);
    SaveUndo(IDS_UNDO_TEXTE_LIEN);
    groupe->SetTexteNote(nouveau);
    DocumentModifie();
    InvalidateObjet(lien);
    viewport()->update();
}

std::vector<IFctLienLibelle*> CIhmEditView::LiensLibelles()
{
    m_libelles.clear();
    m_groupesNumerotes.clear();
    std::vector<IFctLienLibelle*> liste;
    for (POSITION pos = m_gestVue.GetHeadPosition(); pos;)
        if (auto* lien = dynamic_cast<CGfxLien*>(m_gestVue.GetNext(pos))) {
            m_libelles.push_back(std::make_unique<CIhmLienLibelle>(lien, m_groupesNumerotes));
            liste.push_back(m_libelles.back().get());
        }
    viewport()->update();
    return liste;
}

// ---------------------------------------------------------------------------
// Blocks named by a compilation

void CIhmEditView::MarquerBlocs()
{
    CFctGraphe* graphe = m_pDoc ? m_pDoc->GetGraphe() : nullptr;
    const CFctModeleCompil* modele = m_pDoc ? m_pDoc->GetModeleCompil() : nullptr;
    if (!graphe || !modele)
        return;
    // The markers of an earlier compilation go first.
    RemoveObjFound(nullptr);
    const int num = std::max<uint8_t>(m_numZoom, 1);
    const int den = std::max<uint8_t>(m_denZoom, 1);
    for (const SFctCompil* compile : modele->Modele().fonctions) {
        // The chart checks judge the chart blocks (the others are never
        // valid); the build pass marks a block whose own links stop it.
        if (!compile || (compile->erreur == 0 && (compile->valide != 0 || !BlocDeGrafcet(*compile))))
            continue;
        CFctBase* bloc = graphe->GetBloc(compile->numero);
        CGfxObjet* box = bloc ? PremierAbonne(bloc, OBJ_GFX_FONCTION) : nullptr;
        if (!box)
            continue;
        CRect r = box->GetRectLogique();
        r.DeflateRect(1, 1);
        CGfxObjet* marqueur =
            CreateGfxObjFound(r.TopLeft(), CSize(r.Width(), r.Height()), RGB(255, 0, 0), 1, 2).release();
        marqueur->SetZoom(static_cast<uint8_t>(num), static_cast<uint8_t>(den));
        marqueur->SetVisible(true);
        AddGfxObjet(marqueur);
        m_gestVue.ReorderObjet(marqueur, true);
        InvalidateObjet(marqueur);
    }
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Commands

bool CIhmEditView::OnCmdMsg(uint32_t id, SCmdUI* ui)
{
    switch (id) {
    case ID_CABLAGE_TEXTE:
    case ID_CABLAGE_FILAIRE:
        if (ui) {
            ui->Enable(LiensPermis());
            ui->SetCheck(m_bModeFilaireDefaut == (id == ID_CABLAGE_FILAIRE));
        } else {
            m_bModeFilaireDefaut = id == ID_CABLAGE_FILAIRE;
        }
        return true;
    case ID_LIEN_TEXTE:
    case ID_LIEN_FILAIRE:
        if (ui) {
            const bool filaire = id == ID_LIEN_FILAIRE;
            ui->Enable(LiensPermis() && !m_liens.empty());
            ui->SetCheck(!m_liens.empty() && std::all_of(m_liens.begin(), m_liens.end(), [filaire](CGfxLien* l) {
                return l->AreLiensVisibles() == filaire;
            }));
        } else {
            OnModeCablageLien(id == ID_LIEN_FILAIRE);
        }
        return true;
    case ID_LIEN_LABEL: {
        CGfxLien* lien = GetLienCourant();
        if (ui)
            ui->Enable(LiensPermis() && lien && !lien->AreLiensVisibles());
        else
            OnChangerLabel();
        return true;
    }
    default:
        return CIhmFormeView::OnCmdMsg(id, ui);
    }
}
