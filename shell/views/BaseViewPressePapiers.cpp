// The clipboard and drag and drop of graphic objects: one record, written
// from the selection and read back into a view, which takes new objects.
#include "views/BaseView.h"
#include "views/PorteeRecord.h"

#include "frames/CadreInterface.h"

#include "blocks/FctGraphe.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/BaseException.h"
#include "core/BaseLoad.h"
#include "core/LangString.h"
#include "documents/IhmProjetDoc.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxLien.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

enum : uint32_t {
    IDS_UNDO_COUPER = 39003,
    IDS_UNDO_DEPOSER = 39004,
    IDS_UNDO_DEPLACER = 39007,
    IDS_UNDO_COLLER = 39009,
};

// A 32-bit token for a window, the same for the window's whole life; 0 for
// none. Records carry tokens in place of window handles.
uint32_t JetonFenetre(QWidget* fenetre)
{
    if (!fenetre)
        return 0;
    static uint32_t suivant = 0;
    QVariant jeton = fenetre->property("quarnJeton");
    if (!jeton.isValid()) {
        jeton = ++suivant;
        fenetre->setProperty("quarnJeton", jeton);
    }
    return jeton.toUInt();
}

// The graphic objects of a load, held by the managers it read.
std::vector<CGfxObjet*> ObjetsCharges(uint32_t kind)
{
    CBaseGestObjet liste(false);
    CollectLoadedByKind(kind, &liste);
    std::vector<CGfxObjet*> objets;
    for (POSITION pos = liste.GetHeadPosition(); pos;)
        if (CGfxObjet* o = GfxObjetOf(liste.GetNext(pos)))
            objets.push_back(o);
    liste.RemoveAll();
    return objets;
}

} // namespace

std::vector<CGfxObjet*> CIhmBaseView::Dependants(const std::vector<CGfxObjet*>& encadres)
{
    std::vector<CGfxObjet*> dependants;
    for (CGfxObjet* objet : encadres) {
        CBaseGestObjet liste(false);
        CollectAbonnes(objet, &liste, 1, 0);
        for (POSITION pos = liste.GetHeadPosition(); pos;) {
            auto* abonne = GfxObjetOf(CBaseGestObjet::GetNext(pos));
            if (abonne && abonne->GetKind() != OBJ_GFX_SELECTION && abonne->GetKind() != OBJ_GFX_LIEN
                && std::find(encadres.begin(), encadres.end(), abonne) == encadres.end()
                && std::find(dependants.begin(), dependants.end(), abonne) == dependants.end())
                dependants.push_back(abonne);
        }
        liste.RemoveAll();
    }
    return dependants;
}

// ---------------------------------------------------------------------------
// Writing

QByteArray CIhmBaseView::EcrireRecord(uint8_t code, bool avecContours)
{
    SEnTeteDrag entete;
    entete.instance = InstanceProgramme();
    entete.fenetrePrincipale = JetonFenetre(window());
    entete.fenetreSource = JetonFenetre(this);
    entete.typeVueSource = GetKind();
    entete.code = code;

    // The outlines of the dragged objects, one per selected frame.
    CIhmDragRect contours;
    if (avecContours) {
        contours.SetZoom(std::max<uint8_t>(m_numZoom, 1), std::max<uint8_t>(m_denZoom, 1));
        for (POSITION pos = m_selection.GetHeadPosition(); pos;)
            if (auto* cadre = dynamic_cast<CGfxSelection*>(m_selection.GetNext(pos))) {
                CRect r;
                cadre->GetRectObjets(r, nullptr, 1);
                contours.Add(r, cadre->GetCodeMasqueAbonnes());
            }
    }
    m_selection.SetPoint(RectSelection().TopLeft());
    // What a framed object cannot live without goes with it: a box's pins
    // and labels. Each pin carries its net with the net's links and the
    // lists that tie them; a link whose other end stays behind is dropped
    // when the record is read.
    const std::vector<CGfxObjet*> dependants = Dependants(ObjetsSelectionnes());
    const bool ld = m_pDoc && m_pDoc->GetLangage() == FCT_LANGAGE_LADDER;
    const auto ecrire = [&](CBaseBuffer& ar) {
        ar.SetVersion(2, 0, 0, 15);
        EcrireEnTeteDrag(ar, entete);
        if (avecContours)
            contours.Serialize(ar);
        m_selection.SerializeSelection(ar);
        for (CGfxObjet* objet : dependants) {
            objet->Serialize(ar);
            // A pin writes its own subscriber list.
            if (objet->GetKind() != OBJ_GFX_CONNEXION)
                SerializeListesAbonnes(ar, objet, 1);
        }
        if (ld && m_pDoc->GetGraphe())
            m_pDoc->GetGraphe()->Serialize(ar);
    };
    try {
        CBaseBufferTaille taille(MEDIUM_PRESSE_PAPIER);
        ecrire(taille);
        QByteArray record(static_cast<qsizetype>(taille.GetTaille()), '\0');
        CBaseBuffer ar(true, MEDIUM_PRESSE_PAPIER);
        ar.SetBuffer(record.data(), static_cast<size_t>(record.size()));
        ecrire(ar);
        const uint32_t longueur = static_cast<uint32_t>(record.size());
        for (int i = 0; i < 4; ++i)
            record[i] = static_cast<char>((longueur >> (8 * i)) & 0xFF);
        return record;
    } catch (const CBaseException&) {
        return {};
    }
}

bool CIhmBaseView::CopyToClipboard(uint8_t code)
{
    // The terminals belong to the module and a paste cannot place second
    // ones: the clipboard takes the rest of the selection. Their frames
    // leave the selection while the record is written and come back in
    // their order.
    std::vector<CBaseObjet*> cadres;
    std::vector<CBaseObjet*> plots;
    for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CBaseObjet* cadre = m_selection.GetNext(pos);
        cadres.push_back(cadre);
        CBaseGestObjet encadres(false);
        CollectAbonnes(cadre, &encadres, 1, 0);
        bool plot = encadres.GetCount() > 0;
        for (POSITION p = encadres.GetHeadPosition(); p && plot;)
            plot = encadres.GetNext(p)->GetKind() == OBJ_GFX_PLOT_ES;
        encadres.RemoveAll();
        if (plot)
            plots.push_back(cadre);
    }
    for (CBaseObjet* cadre : plots)
        m_selection.RemoveObjet(cadre);
    const QByteArray record = plots.size() < cadres.size() ? EcrireRecord(code, false) : QByteArray();
    if (!plots.empty()) {
        m_selection.RemoveAll();
        for (CBaseObjet* cadre : cadres)
            m_selection.AddObjet(cadre);
    }
    QClipboard* pressePapiers = QGuiApplication::clipboard();
    if (record.isEmpty()) {
        pressePapiers->clear();
        return false;
    }
    auto* data = new QMimeData;
    data->setData(kMimeObjetsQuarn, record);
    pressePapiers->setMimeData(data);
    return true;
}

void CIhmBaseView::OnCopy()
{
    if (m_pEditTexte) {
        m_pEditTexte->copy();
        return;
    }
    if (m_selection.GetCount() > 0 && !IsSelectionPlots())
        CopyToClipboard(kTransfertCopie);
}

void CIhmBaseView::OnCut()
{
    if (m_pEditTexte) {
        m_pEditTexte->cut();
        return;
    }
    if (m_selection.GetCount() == 0 || IsSelectionPlots())
        return;
    SaveUndo(IDS_UNDO_COUPER);
    CopyToClipboard(kTransfertCouper);
    Effacer();
}

// ---------------------------------------------------------------------------
// Reading

bool CIhmBaseView::AccepteSource(bool& copieSeule, uint8_t code) const
{
    copieSeule = false;
    const uint32_t source = m_typeVueSource;
    switch (GetKind()) {
    case GFX_VUE_EDITION:
        if (source == GFX_VUE_SUPERVISION || source == GFX_VUE_LD_EDITION)
            return false;
        copieSeule = source == GFX_VUE_BARRE;
        return true;
    case GFX_VUE_LD_EDITION:
        if (source == GFX_VUE_SUPERVISION || source == GFX_VUE_EDITION)
            return false;
        copieSeule = source == GFX_VUE_BARRE;
        return true;
    case GFX_VUE_SUPERVISION:
        if (source == GFX_VUE_SUPERVISION)
            return m_hwndSource == JetonFenetre(const_cast<CIhmBaseView*>(this));
        if (source == GFX_VUE_EDITION || source == GFX_VUE_LD_EDITION) {
            // Only from an editing view of this same document, never a cut.
            copieSeule = true;
            auto* edition = m_pDoc ? dynamic_cast<CIhmBaseView*>(m_pDoc->GetLiveObjet(source)) : nullptr;
            return code != kTransfertCouper && edition && m_hwndSource == JetonFenetre(edition);
        }
        if (source == GFX_VUE_BARRE) {
            copieSeule = true;
            return m_pDoc && m_pDoc->GetLangage() == FCT_LANGAGE_LADDER
                && m_hwndMainSource == JetonFenetre(const_cast<CIhmBaseView*>(this)->window());
        }
        return true;
    default:
        return true;
    }
}

bool CIhmBaseView::ChargerRecord(const QByteArray& record, const CPoint& decalage, bool placer)
{
    QByteArray copie = record;
    CBaseBuffer ar(false, MEDIUM_PRESSE_PAPIER);
    ar.SetBuffer(copie.data(), static_cast<size_t>(copie.size()));
    SEnTeteDrag entete;
    try {
        if (!LireEnTeteDrag(ar, static_cast<size_t>(copie.size()), entete))
            return false;
        m_hwndMainSource = entete.fenetrePrincipale;
        m_hwndSource = entete.fenetreSource;
        m_typeVueSource = entete.typeVueSource;
        bool copieSeule = false;
        if (!AccepteSource(copieSeule, entete.code))
            return false;
        // The outlines of a drag record come before the objects.
        if (entete.code == kTransfertDrag) {
            ar.SkipEightBytes();
            m_dragRect.Serialize(ar);
        }
    } catch (const CBaseException&) {
        return false;
    }

    std::vector<CGfxObjet*> charges;
    std::vector<CGfxSelection*> cadres;
    std::vector<CGfxObjet*> orphelines;
    try {
        CBaseLoadScope scope;
        LoadObjets(ar, GetKind(), m_pDoc);
        // The frames of the record become the view's selection; everything
        // else drawable joins the view.
        CBaseGestObjet selections(false);
        CollectLoadedByKind(OBJ_GFX_GEST_SELECTION, &selections);
        for (POSITION pos = selections.GetHeadPosition(); pos;)
            if (auto* gest = dynamic_cast<CGfxGestSelection*>(selections.GetNext(pos))) {
                for (POSITION p = gest->GetHeadPosition(); p;)
                    if (auto* cadre = dynamic_cast<CGfxSelection*>(gest->GetNext(p)))
                        cadres.push_back(cadre);
                gest->RemoveAll();
                RemoveLoadedObjet(gest);
                delete gest;
            }
        selections.RemoveAll();
        for (uint32_t kind : kAllKinds)
            if ((kind & 0xF0000000) == OBJ_GFX && kind != OBJ_GFX_SELECTION)
                for (CGfxObjet* objet : ObjetsCharges(kind))
                    charges.push_back(objet);
        // The objects lie within reach of a sheet, as the outlines do: a
        // record holding one out of it is refused whole, before anything
        // of it joins the graph or the view.
        const auto horsPortee = [](CGfxObjet* objet) {
            return !DansLaPorteeRecord(objet->GetRect()) || !DansLaPorteeRecord(objet->GetRectLogique());
        };
        if (std::any_of(charges.begin(), charges.end(), horsPortee)
            || std::any_of(cadres.begin(), cadres.end(), horsPortee))
            CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues, "objet hors de la feuille");
        // Blocks read with their boxes join the document's graph under new
        // numbers; a box whose block the graph refused goes with its pins
        // and labels. The supervision sheet only shows the program: its
        // boxes show the program's own blocks, and a copy of a block that
        // no longer lives stays there as a picture the sheet keeps, never
        // a block of the program.
        CFctGraphe* graphe = m_pDoc ? m_pDoc->GetGraphe() : nullptr;
        const bool supervision = GetKind() == GFX_VUE_SUPERVISION;
        for (CGfxObjet* objet : charges)
            if (objet->GetKind() == OBJ_GFX_FONCTION && graphe) {
                CFctBase* bloc = static_cast<CGfxFonction*>(objet)->GetBloc();
                if (!bloc)
                    orphelines.push_back(objet);
                else if (!graphe->GetBlocs().Find(bloc) && !supervision)
                    graphe->AddBloc(bloc, 1);
            }
        if (supervision && graphe) {
            CBaseGestObjet blocs(false);
            CollectLoadedByKind(OBJ_FONCTION, &blocs);
            for (POSITION pos = blocs.GetHeadPosition(); pos;)
                if (CBaseObjet* bloc = CBaseGestObjet::GetNext(pos); !graphe->GetBlocs().Find(bloc)) {
                    auto* copie = static_cast<CFctBase*>(bloc);
                    // The record carries no number for it: it bears one of
                    // its own, which no block of the program bears.
                    if (!copie->IsLadder())
                        copie->SetNumero(graphe->TakeNumeroLibre());
                    m_blocsAffiches.emplace_back(copie, bloc->GetId());
                }
            blocs.RemoveAll();
        }
        // Ending the load lets every block resolve what it refers to; a
        // block of a type this program does not have leaves the program
        // then, with its box and pins. What is gone is not placed.
        std::unordered_map<const CBaseObjet*, uint32_t> ids;
        for (CGfxObjet* objet : charges)
            ids[objet] = objet->GetId();
        for (CGfxSelection* cadre : cadres)
            ids[cadre] = cadre->GetId();
        scope.End(ar);
        const auto parti = [&ids](const CBaseObjet* objet) { return !IsObjetAlive(objet, ids[objet]); };
        std::erase_if(charges, parti);
        std::erase_if(cadres, parti);
        std::erase_if(orphelines, parti);
    } catch (const CBaseException& e) {
        // The view stays as it was: what the load made is gone. A reader
        // that refused a record has said why already.
        if (e.GetCode() != CBaseException::kDejaSignale)
            MessageBoxStr(e.GetErrorMessage().substr(0, 2048));
        return false;
    }
    // The boxes whose block the graph refused go with their pins, labels and
    // links, and so do the frames left empty.
    for (CGfxObjet* box : orphelines) {
        CBaseGestObjet suivants(false);
        CollectAbonnes(box, &suivants, 2, 0);
        std::vector<CBaseObjet*> partants;
        for (POSITION pos = suivants.GetHeadPosition(); pos;)
            partants.push_back(CBaseGestObjet::GetNext(pos));
        suivants.RemoveAll();
        partants.push_back(box);
        for (CBaseObjet* objet : partants) {
            charges.erase(std::remove(charges.begin(), charges.end(), objet), charges.end());
            if (objet->GetKind() == OBJ_GFX_LIEN && IsObjetAlive(objet, objet->GetId()))
                delete objet;
        }
        DeleteAbonnes(box, 1, 0);
        delete box;
    }
    for (auto it = cadres.begin(); it != cadres.end();)
        if (CountAbonnes(*it, 0) == 0) {
            delete *it;
            it = cadres.erase(it);
        } else
            ++it;
    if (charges.empty() && cadres.empty())
        return false;

    DeselectAll(true);
    const uint8_t num = std::max<uint8_t>(m_numZoom, 1);
    const uint8_t den = std::max<uint8_t>(m_denZoom, 1);
    for (CGfxObjet* objet : charges)
        if (!m_gestVue.Find(objet)) {
            objet->SetZoom(num, den);
            m_gestVue.Add(objet);
        }
    for (CGfxSelection* cadre : cadres) {
        cadre->SetZoom(num, den);
        m_selection.AddObjet(cadre);
    }
    // The links' routes as they were read, before their blocks move.
    std::vector<std::pair<CGfxLien*, std::vector<CPoint>>> routes;
    for (CGfxObjet* objet : charges)
        if (objet->GetKind() == OBJ_GFX_LIEN)
            routes.emplace_back(static_cast<CGfxLien*>(objet), static_cast<CGfxLien*>(objet)->GetRoute());
    if (placer) {
        // A paste starts from the copied objects' own places, brought inside
        // the visible sheet, and steps diagonally to a place there that no
        // other object takes, so that the copies do not hide their
        // originals and land where the user looks, whichever view or
        // project they were copied from.
        // Objects that take no room (drawings) may overlap others, but a
        // copy never lands exactly over an object it would hide.
        const CRect depart = m_selection.GetRectPlace();
        std::vector<CRect> places;
        for (CGfxObjet* objet : charges)
            if (objet->GetKind() != OBJ_GFX_LIEN)
                places.push_back(objet->GetRect());
        m_grille.SetTestPlace([this, &charges, &places, depart](const CRect& place) {
            for (POSITION pos = m_gestVue.GetHeadPosition(); pos;) {
                CGfxObjet* autre = GfxObjetOf(m_gestVue.GetNext(pos));
                if (!autre || std::find(charges.begin(), charges.end(), autre) != charges.end())
                    continue;
                // A wire takes no room, but a copy laid over one would have
                // the wire run through its box: the copy goes beside it.
                if (autre->GetKind() == OBJ_GFX_LIEN) {
                    const std::vector<CPoint>& route = static_cast<CGfxLien*>(autre)->GetRoute();
                    for (size_t i = 1; i < route.size(); ++i) {
                        CRect segment(std::min(route[i - 1].x, route[i].x), std::min(route[i - 1].y, route[i].y),
                            std::max(route[i - 1].x, route[i].x) + 1, std::max(route[i - 1].y, route[i].y) + 1);
                        segment.InflateRect(2, 2);
                        for (CRect copie : places) {
                            copie.OffsetRect(place.left - depart.left, place.top - depart.top);
                            if (!(copie & segment).IsRectEmpty())
                                return false;
                        }
                    }
                    continue;
                }
                const CRect r = autre->GetRect();
                // Pins, number labels and comment icons stand beside their
                // box, and a text's words are read: a copy, or a pin or label
                // of a copy, over them hides them.
                const uint32_t kind = autre->GetKind();
                const bool occupe = !IsCodeMasqueLibre(autre->GetCodeMasque()) || kind == OBJ_GFX_NOTE
                    || kind == OBJ_GFX_TEXTE || kind == OBJ_GFX_CONNEXION || kind == OBJ_GFX_NUM_BLOCK
                    || kind == OBJ_GFX_COMMENT;
                if (occupe && !(r & place).IsRectEmpty())
                    return false;
                for (CRect copie : places) {
                    copie.OffsetRect(place.left - depart.left, place.top - depart.top);
                    if (copie == r || (occupe && !(copie & r).IsRectEmpty()))
                        return false;
                }
            }
            return true;
        });
        CPoint point = depart.TopLeft();
        m_selection.SetPoint(point);
        m_selection.PlaceCopie(point, this, GetClientRectLogique() & m_grille.GetRect());
        m_grille.SetTestPlace(nullptr);
    } else
        DeplacerSelection(decalage);
    // The mask knows the blocks at their new places before the links that
    // could not keep their shape look for a route around them.
    m_gestVue.RebuildMasque();
    for (auto& [lien, route] : routes)
        lien->PlacerCopie(route);
    AfterInsert(placer ? kTransfertCopie : kTransfertDrag);
    viewport()->update();
    DocumentModifie();
    return true;
}

void CIhmBaseView::OnPaste()
{
    if (m_pEditTexte) {
        m_pEditTexte->paste();
        return;
    }
    if (GetModeDocument() != FCT_MODE_EDITION)
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(kMimeObjetsQuarn))
        return;
    SaveUndo(IDS_UNDO_COLLER);
    ChargerRecord(data->data(kMimeObjetsQuarn), CPoint(), true);
}

// ---------------------------------------------------------------------------
// Drag and drop

void CIhmBaseView::StartDrag()
{
    if (m_selection.GetCount() == 0)
        return;
    const QByteArray record = EcrireRecord(kTransfertDrag, true);
    if (record.isEmpty())
        return;
    m_dragSource.Lancer(record);
    m_bDragDedans = false;
    // A move over this view took the dragged objects out of the occupancy
    // mask; a drag that ended without a drop gives them their cells back.
    m_gestVue.RebuildMasque();
    viewport()->update();
}

Qt::DropAction CIhmDragSource::Lancer(const QByteArray& record)
{
    if (!m_pVue)
        return Qt::IgnoreAction;
    auto* data = new QMimeData;
    data->setData(kMimeObjetsQuarn, record);
    auto* drag = new QDrag(m_pVue);
    drag->setMimeData(data);
    const Qt::DropAction effet = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // The buttons are up: the view ends what the drag left.
    if (m_pVue)
        m_pVue->OnFinDrag();
    return effet;
}

void CIhmBaseView::SuivreDrag(const QPoint& client, Qt::KeyboardModifiers touches)
{
    CPoint point = VersLogique(client);
    if (!(touches & Qt::AltModifier))
        point = m_grille.SnapPoint(point);
    m_decalageDrag = CPoint(point.x - m_ptDragDebut.x, point.y - m_ptDragDebut.y);
    if (m_hwndSource == JetonFenetre(this)) {
        // Over their own view the dragged objects do not collide with
        // themselves: a move takes them, with the pins and labels that move
        // with them, out of the occupancy mask; a copy leaves them where they
        // are, so the mask keeps them.
        m_gestVue.RebuildMasque();
        if (!(touches & Qt::ControlModifier)) {
            const std::vector<CGfxObjet*> encadres = ObjetsSelectionnes();
            for (const auto& liste : {encadres, Dependants(encadres)})
                for (CGfxObjet* objet : liste)
                    m_gestVue.ClearObjetMasque(objet);
        }
    }
    m_bDragRefuse = !m_dragRect.TestOutline(m_decalageDrag, &m_gestVue, &m_grille);
    viewport()->update();
}

void CIhmBaseView::dragEnterEvent(QDragEnterEvent* event)
{
    m_bDragDedans = false;
    if (GetModeDocument() != FCT_MODE_EDITION || !event->mimeData()->hasFormat(kMimeObjetsQuarn)) {
        event->ignore();
        return;
    }
    QByteArray record = event->mimeData()->data(kMimeObjetsQuarn);
    CBaseBuffer ar(false, MEDIUM_PRESSE_PAPIER);
    ar.SetBuffer(record.data(), static_cast<size_t>(record.size()));
    SEnTeteDrag entete;
    bool copieSeule = false;
    try {
        if (!LireEnTeteDrag(ar, static_cast<size_t>(record.size()), entete) || entete.code != kTransfertDrag) {
            event->ignore();
            return;
        }
        m_hwndMainSource = entete.fenetrePrincipale;
        m_hwndSource = entete.fenetreSource;
        m_typeVueSource = entete.typeVueSource;
        if (!AccepteSource(copieSeule, entete.code)) {
            event->ignore();
            return;
        }
        ar.SkipEightBytes();
        m_dragRect.Serialize(ar);
    } catch (const CBaseException&) {
        event->ignore();
        return;
    }
    // The outlines were measured at the source's zoom.
    for (const auto& rect : m_dragRect.GetRects())
        rect->Zoom(std::max<uint8_t>(m_numZoom, 1) * m_dragRect.GetDen(), std::max<uint8_t>(m_denZoom, 1) * m_dragRect.GetNum());
    const bool memeVue = m_hwndSource == JetonFenetre(this);
    m_bDragCopieForcee = copieSeule || !memeVue;
    // Over its own view the outlines follow the mouse from where the drag
    // started; dragged in from elsewhere, their corner follows the mouse.
    m_ptDragDebut = m_grille.SnapPoint(memeVue ? VersLogique(m_ptPression) : m_dragRect.GetRectDepart().TopLeft());
    m_bDragDedans = true;
    SuivreDrag(event->position().toPoint(), event->modifiers());
    const bool copie = m_bDragCopieForcee || (event->modifiers() & Qt::ControlModifier);
    // Terminals are moved, never copied: no drop while Ctrl is held, but
    // the view keeps following the drag, for Ctrl may be let go.
    if (copie && IsDragPlots()) {
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        return;
    }
    event->setDropAction(copie ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

bool CIhmBaseView::IsDragPlots() const
{
    const auto& rects = m_dragRect.GetRects();
    return !rects.empty() && std::all_of(rects.begin(), rects.end(), [](const std::unique_ptr<CIhmRect>& r) {
        return (r->GetValeur() & (GFX_MASQUE_PLOT_ENTREE | GFX_MASQUE_PLOT_SORTIE)) != 0;
    });
}

void CIhmBaseView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_bDragDedans) {
        event->ignore();
        return;
    }
    SuivreDrag(event->position().toPoint(), event->modifiers());
    const bool copie = m_bDragCopieForcee || (event->modifiers() & Qt::ControlModifier);
    if (m_bDragRefuse || (copie && IsDragPlots())) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    } else {
        event->setDropAction(copie ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    }
}

void CIhmBaseView::dragLeaveEvent(QDragLeaveEvent*)
{
    m_bDragDedans = false;
    viewport()->update();
}

void CIhmBaseView::dropEvent(QDropEvent* event)
{
    if (!m_bDragDedans) {
        event->ignore();
        return;
    }
    m_bDragDedans = false;
    // Where the outlines were refused (red) nothing is dropped.
    if (m_bDragRefuse) {
        viewport()->update();
        event->ignore();
        return;
    }
    const bool copie = event->dropAction() == Qt::CopyAction || (event->modifiers() & Qt::ControlModifier);
    const CPoint depart = m_dragRect.GetRectDepart().TopLeft();
    // The drop point is where the outlines' top-left lands.
    const CPoint cible(depart.x + m_decalageDrag.x, depart.y + m_decalageDrag.y);
    if (DoDrop(*event->mimeData(), cible, copie, event->modifiers() & Qt::AltModifier)) {
        event->setDropAction(copie ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    } else
        event->ignore();
}

bool CIhmBaseView::DoDrop(const QMimeData& data, const CPoint& point, bool copie, bool sansSnap)
{
    if (GetModeDocument() != FCT_MODE_EDITION || !data.hasFormat(kMimeObjetsQuarn))
        return false;
    QByteArray record = data.data(kMimeObjetsQuarn);
    CBaseBuffer ar(false, MEDIUM_PRESSE_PAPIER);
    ar.SetBuffer(record.data(), static_cast<size_t>(record.size()));
    SEnTeteDrag entete;
    try {
        if (!LireEnTeteDrag(ar, static_cast<size_t>(record.size()), entete) || entete.code != kTransfertDrag)
            return false;
        ar.SkipEightBytes();
        m_dragRect.Serialize(ar);
    } catch (const CBaseException&) {
        return false;
    }
    const CPoint cible = sansSnap ? point : m_grille.SnapPoint(point);
    const CRect depart = m_dragRect.GetRectDepart();
    const CPoint decalage(cible.x - depart.left, cible.y - depart.top);
    m_hwndSource = entete.fenetreSource;
    m_typeVueSource = entete.typeVueSource;
    bool copieSeule = false;
    if (!AccepteSource(copieSeule, entete.code))
        return false;
    // Terminals dropped as a copy are not dropped.
    if ((copie || copieSeule || entete.fenetreSource != JetonFenetre(this)) && IsDragPlots())
        return false;
    bool fait = false;
    if (!copie && !copieSeule && entete.fenetreSource == JetonFenetre(this)) {
        SaveUndo(IDS_UNDO_DEPLACER);
        DeplacerSelection(decalage);
        DocumentModifie();
        fait = true;
    } else {
        SaveUndo(IDS_UNDO_DEPOSER);
        fait = ChargerRecord(record, decalage, false);
    }
    m_gestVue.RebuildMasque();
    viewport()->update();
    if (QWidget* fenetre = parentWidget())
        fenetre->activateWindow();
    ResetInteraction();
    return fait;
}
