/*
 * Runs the supervision sheet and its window, and takes graphics off the sheets when their blocks
 * are about to go. The view leaves editing to its base class and steps in around pasting, dragging
 * and the context menu; a drag refused on entry stays refused until the drop. The frame holds on
 * to the MDI window it is put in, keeping its own title there and turning a close into a minimise.
 * The free functions at the end start from blocks, find the graphics subscribed to them and delete
 * these through the sheet's selection.
 */
#include "editviews/IhmSupervisionView.h"

#include "Settings.h"

#include "core/BaseKinds.h"
#include "core/LangString.h"
#include "documents/IhmProjetDoc.h"
#include "core/BaseAbonne.h"
#include "graphics/GfxFctSupervision.h"
#include "blocks/FctBase.h"
#include "graphics/GfxLdCellule.h"
#include "graphics/GfxGestObjet.h"
#include "graphics/GfxObjet.h"
#include "graphics/GfxSelection.h"
#include "platform/Text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QMdiSubWindow>
#include <QMenu>

CIhmSupervisionView::CIhmSupervisionView(QWidget* parent) : CIhmFormeView(parent)
{
    m_nKind = GFX_VUE_SUPERVISION;
    setObjectName("CIhmSupervisionView");
    m_zooms = ZoomsEdition();
    // The area runs from (50, 20) to (680, 520), so it is 630 wide and 500 high.
    m_grille.SetArea(CRect(50, 20, 680, 520));
    // The colour painted outside the page; the page takes the workshop's
    // supervision-window colour until the project's own is read.
    m_couleurFond = RGB(49, 101, 156);
    m_grille.SetCouleur(AppSettings().m_CouleursLiens[7]);
}

void CIhmSupervisionView::OnChangeMode(int mode)
{
    CIhmFormeView::OnChangeMode(mode);
    if (mode == FCT_MODE_EDITION)
        InvalidateSelection(true);
    viewport()->update();
}

void CIhmSupervisionView::AfterInsert(uint8_t /*code*/)
{
    // The paste has already stepped the selection into the visible sheet.
    if (m_pDoc && m_pDoc->GetLangage() == FCT_LANGAGE_LADDER) {
        // A ladder cell read into the sheet became a supervision block, but
        // its frame kept the cell's margin-less style and size.
        for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
            // GetNext moves pos on before any test, so the continue statements below cannot stall
            // the loop.
            auto* cadre = dynamic_cast<CGfxSelection*>(m_selection.GetNext(pos));
            if (!cadre || CountAbonnes(cadre, 0) != 1)
                continue;
            CGfxObjet* objet = cadre->GetFirstObjet();
            if (!objet || objet->GetKind() != OBJ_GFX_FCT_SUPERVISION)
                continue;
            cadre->SetStyleSelection(objet->GetStyleSelection());
            CRect rect;
            objet->GetBoundRect(rect, static_cast<int>(cadre->GetProfondeur()));
            cadre->SetRectCadre(rect);
        }
    }
    InvalidateSelection(true);
}

// Empties each outline whose value has bit 0x4000000 set and returns true if there was one.
// Outside a ladder document it changes nothing and returns false.
bool CIhmSupervisionView::RefuserTextesLd()
{
    if (!m_pDoc || m_pDoc->GetLangage() != FCT_LANGAGE_LADDER)
        return false;
    bool refus = false;
    for (const auto& contour : m_dragRect.GetRects())
        if (contour->GetValeur() & 0x4000000) {
            // The value is read before Reset because SetRect needs it again with the empty
            // rectangle.
            const uint32_t code = contour->GetValeur();
            contour->Reset();
            contour->SetRect(CRect(), true, code);
            refus = true;
        }
    return refus;
}

void CIhmSupervisionView::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag that leaves without dropping does not pass through dropEvent, so every new drag
    // starts with the flag down.
    m_bRefusTexteLd = false;
    CIhmFormeView::dragEnterEvent(event);
    // A ladder text has no place on the sheet: the other outlines still
    // follow the mouse, but nothing can be dropped.
    if (event->isAccepted() && RefuserTextesLd()) {
        m_bRefusTexteLd = true;
        // The event stays accepted, since Qt sends no move events to a widget that refuses the
        // enter.
        event->setDropAction(Qt::IgnoreAction);
    }
}

void CIhmSupervisionView::dragMoveEvent(QDragMoveEvent* event)
{
    // The base class goes first to move the outlines; its answer is then overridden.
    CIhmFormeView::dragMoveEvent(event);
    if (m_bRefusTexteLd) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

void CIhmSupervisionView::dropEvent(QDropEvent* event)
{
    if (m_bRefusTexteLd) {
        m_bRefusTexteLd = false;
        event->ignore();
        ResetInteraction();
        viewport()->update();
        return;
    }
    CIhmFormeView::dropEvent(event);
}

void CIhmSupervisionView::contextMenuEvent(QContextMenuEvent* event)
{
    // No menu opens in the middle of an interaction or while the left button is held.
    if (m_nEtat != kEtatAucun || (QApplication::mouseButtons() & Qt::LeftButton))
        return;
    CIhmFormeView::contextMenuEvent(event);
}

// ---------------------------------------------------------------------------

CIhmSupervisionFrame::CIhmSupervisionFrame(IIhmProjetDoc& doc, CIhmSupervisionView* vue, QWidget* parent)
    : CIhmEditFrame(doc, vue, parent)
{
    setObjectName("CIhmSupervisionFrame");
    // The sheet has neither the function bar nor the module bar of the
    // editing frame.
    for (QToolBar* barre : {m_pBarreFonctions.data(), m_pBarreModule.data()})
        delete barre;
}

void CIhmSupervisionFrame::SetModeBars(int /*mode*/)
{
    // No bars, and no bar layout to keep.
}

QString CIhmSupervisionFrame::Titre() const
{
    return QString::fromStdString(platform::Cp1252ToUtf8(LoadLangString(IDS_SUPERVISION)));
}

void CIhmSupervisionFrame::OnUpdateFrameTitle(bool /*modifie*/)
{
    setWindowTitle(Titre());
    if (auto* fenetre = qobject_cast<QMdiSubWindow*>(parentWidget()))
        fenetre->setWindowTitle(Titre());
}

void CIhmSupervisionFrame::closeEvent(QCloseEvent* event)
{
    // The sheet stays with its document: closing it only minimises it.
    event->ignore();
    if (auto* fenetre = qobject_cast<QMdiSubWindow*>(parentWidget()))
        fenetre->showMinimized();
}

bool CIhmSupervisionFrame::event(QEvent* event)
{
    // The MDI window becomes the parent only after construction, so it is picked up here.
    if (event->type() == QEvent::ParentChange)
        AdopterFenetre();
    return CIhmEditFrame::event(event);
}

bool CIhmSupervisionFrame::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == m_pFenetre && event->type() == QEvent::WindowTitleChange) {
        auto* fenetre = static_cast<QWidget*>(objet);
        // Setting the title raises this same event again; the comparison ends the cycle once both
        // titles match.
        if (fenetre->windowTitle() != Titre())
            fenetre->setWindowTitle(Titre());
    }
    return CIhmEditFrame::eventFilter(objet, event);
}

void CIhmSupervisionFrame::AdopterFenetre()
{
    auto* fenetre = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Stopping at a window already adopted avoids repeating the setup at each parent change.
    if (!fenetre || fenetre == m_pFenetre)
        return;
    m_pFenetre = fenetre;
    fenetre->installEventFilter(this);
    fenetre->setWindowTitle(Titre());
    if (QMenu* menu = fenetre->systemMenu())
        for (QAction* action : menu->actions())
            if (action->shortcut() == QKeySequence(QKeySequence::Close))
                action->setVisible(false);
}

void SupprimerBoites(CIhmBaseView& feuille, const std::vector<CFctBase*>& blocs, uint32_t kind)
{
    std::vector<CGfxObjet*> boites;
    for (CFctBase* bloc : blocs) {
        CBaseGestObjet abonnes(false);
        // The kind must be that of a CGfxObjet, because the cast below is unchecked.
        CollectAbonnes(bloc, &abonnes, 1, kind);
        for (POSITION pos = abonnes.GetHeadPosition(); pos;)
            if (CBaseObjet* objet = CBaseGestObjet::GetNext(pos))
                boites.push_back(static_cast<CGfxObjet*>(objet));
        abonnes.RemoveAll();
    }
    // With nothing to remove, the user's selection is left as it was.
    if (boites.empty())
        return;
    // DeleteSelection removes whatever is selected, so earlier selections must go first or they
    // would be deleted too.
    feuille.DeselectAll(true);
    for (CGfxObjet* boite : boites)
        feuille.SelectObjet(boite);
    feuille.DeleteSelection();
    feuille.viewport()->update();
}

void RetirerBoitesSupervision(CIhmProjetDoc& doc, const std::vector<CFctBase*>& blocs)
{
    // If there is no live sheet the cast gives null and nothing is done.
    if (auto* feuille = dynamic_cast<CIhmBaseView*>(doc.GetLiveObjet(GFX_VUE_SUPERVISION)))
        SupprimerBoites(*feuille, blocs, OBJ_GFX_FCT_SUPERVISION);
}

// Must run while the blocks still exist, since their subscribers are read from them. With three
// blocks, the ladder cells are cleared in three rounds, then each sheet drops its boxes in one
// deletion.
void LacherBlocsVues(CIhmProjetDoc& doc, const std::vector<CFctBase*>& blocs)
{
    for (CFctBase* bloc : blocs) {
        CBaseGestObjet cellules(false);
        CollectAbonnes(bloc, &cellules, 1, OBJ_GFX_LD_CELLULE);
        CGfxLdCellule::ClearLdObjets(cellules);
        cellules.RemoveAll();
    }
    RetirerBoitesSupervision(doc, blocs);
    if (auto* feuille = dynamic_cast<CIhmBaseView*>(doc.GetLiveObjet(GFX_VUE_EDITION)))
        SupprimerBoites(*feuille, blocs, OBJ_GFX_FONCTION);
}
