// The live states of a ladder program in simulation, in the running program:
// on the rungs and on the supervision sheet, a refresh in which nothing
// changed draws nothing again, one in which a state changed draws again only
// the cells or value fields that show it, and what the windows then show is
// what a drawing of the whole window shows, forcings included, on the rungs
// at 1/1 and at 3/2.
#include "LdEssai.h"
#include "PeinturesEssai.h"
#include "ProgrammeTestSupport.h"

#include "editviews/IhmFaceAvantFrame.h"
#include "editviews/IhmFaceAvantView.h"
#include "editviews/IhmSupervisionView.h"

#include "bars/BarreFonction.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "blocks/FctGraphe.h"
#include "core/BaseKinds.h"
#include "dialogs/IhmDlgHelp.h"
#include "documents/IhmMonitorThread.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFctSupervision.h"
#include "graphics/GfxLdCellule.h"
#include "graphics/GfxLdFond.h"
#include "ladder/FctLdDispatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

enum : uint32_t {
    kEdition = 32811,
    kSimulation = 32812,
    kPauseRun = 32983,
    kMaintien = 32891,
    kRelacher = 32892,
    kRelacherTout = 32893,
    kZoom150 = 32947,
};

class RafraichissementLadderTest : public ProgrammeTest {
protected:
    // A new ladder project in a large window, with two rungs: I1 to Q1 and
    // I2 to Q2, each contact wired to its coil.
    void Ouvrir()
    {
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject({}, /*ladder=*/true), nullptr);
        ASSERT_NO_FATAL_FAILURE(PrendreCadreLd(*Frame()->GetZoneMdi(), cadre, vue, doc));
        // The document's window is maximised in the main window: the main
        // window gives it its size.
        ASSERT_TRUE(Frame()->GetZoneMdi()->activeSubWindow()->isMaximized());
        Frame()->resize(1200, 900);
        ProcessEvents();
        vue->RendreImage();
        for (int r = 0; r < 2; ++r) {
            ASSERT_NO_FATAL_FAILURE(DeposerElementLd(*cadre, *vue, Element('I', r + 1), 0, r));
            ASSERT_NO_FATAL_FAILURE(DeposerElementLd(*cadre, *vue, Element('Q', r + 1), LD_COLONNE_BOBINE, r));
            TirerFilLd(*vue, r, 1, 4);
        }
        ASSERT_TRUE(doc->CheckLiensLd(resultats)) << resultats.size();
    }
    CFctBase* Element(char lettre, int n) const
    {
        return doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t(lettre), uint8_t(n - 1)));
    }
    QPoint Client(const CPoint& p) const
    {
        const CPoint s = vue->GetScrollPos();
        return QPoint(p.x - s.x, p.y - s.y);
    }
    // A cell's rectangle in the viewport, less a margin on each side.
    QRect Interieur(int c, int r, int marge) const
    {
        const CRect& rect = vue->GetObjet(c, r)->GetRect();
        return QRect(Client(rect.TopLeft()), QSize(rect.Width(), rect.Height())).adjusted(marge, marge, -marge, -marge);
    }
    // The coil's state, read under the monitoring thread's lock.
    uint32_t Bobine(int n)
    {
        CIhmMonitorThread& m = doc->GetMonitor();
        m.Lock(platform::kInfinite);
        const uint32_t v = Element('Q', n)->GetSortie(0)->nValeur;
        m.Unlock();
        return v;
    }
    // A click on the input contact of a rung, which switches the simulated
    // input, made while the monitoring thread waits: the values that follow
    // from it come in after the click's own drawing, through the refreshes.
    void Basculer(int r)
    {
        const CRect& rect = vue->GetObjet(0, r)->GetRect();
        CIhmMonitorThread& m = doc->GetMonitor();
        m.Lock(platform::kInfinite);
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {},
            Client(CPoint((rect.left + rect.right) / 2, rect.top + rect.Height() / 4)));
        m.Unlock();
        ProcessEvents();
    }
    // The rung view's run menu opened on a cell and closed: the cell is
    // the one that the forcing commands act on.
    void Designer(int c, int r)
    {
        const QRect cellule = Interieur(c, r, 4);
        const QPoint point(cellule.center().x(), cellule.top() + 4);
        QTimer::singleShot(0, [] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                menu->close();
        });
        QContextMenuEvent clic(QContextMenuEvent::Mouse, point, vue->viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(vue->viewport(), &clic);
        ASSERT_EQ(vue->GetCelluleContexte(), vue->GetCellule(c, r));
    }
    // "Forçage et maintien" on the designated element, held at the value of
    // the dialog's button.
    void Maintenir(int bouton)
    {
        AnswerNextDialog([bouton](QDialog& fenetre) {
            auto* dialogue = dynamic_cast<CIhmDlgForcagePermanent*>(&fenetre);
            ASSERT_NE(dialogue, nullptr) << fenetre.metaObject()->className();
            dialogue->GetRadios()->button(bouton)->click();
            dialogue->accept();
        });
        ASSERT_TRUE(Run(kMaintien));
        EXPECT_EQ(PendingDialogAnswers(), 0u);
    }
    // Starts the simulation and puts away the front panel that it shows over
    // the rungs, so that the whole of both rungs is in sight.
    void Simuler()
    {
        ASSERT_TRUE(Run(kSimulation));
        ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation)
            << (messages.calls.empty() ? "" : messages.Textes().front());
        for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
            if (qobject_cast<CIhmFaceAvantFrame*>(fenetre->widget()))
                fenetre->showMinimized();
        ProcessEvents();
        const QRect rung = Interieur(0, 0, 0).united(Interieur(LD_COLONNE_BOBINE, 1, 0));
        ASSERT_TRUE(vue->viewport()->visibleRegion().contains(rung));
    }
    // Lets the refreshes of the live states run (three rounds of the run;
    // paused, the commands handed to the thread, which run after the round
    // under way, and the refresh that takes that round), then waits until
    // the view's own refresh timer has drawn what they changed: the view
    // shows what a drawing of the whole of it shows.
    void Laisser(CIhmBaseView* vueTestee = nullptr)
    {
        CIhmMonitorThread& m = doc->GetMonitor();
        if (!m.IsFige()) {
            ASSERT_TRUE(WaitForRounds(*doc, 3));
        }
        ASSERT_TRUE(WaitFor([&] { return !m.CommandesEnAttente() && (!m.IsFige() || m.CycleFait().load() == 0); }));
        // The commands' ends reach the window through its event queue: the
        // target state they set is in the document before the view is
        // compared with a drawing of it.
        ProcessEvents();
        CIhmBaseView& v = vueTestee ? *vueTestee : *vue;
        ASSERT_TRUE(WaitFor([&] { return PixelsPerimes(v) == 0; })) << PixelsPerimes(v);
        ProcessEvents();
    }

    // The pixels of a colour in a zone of the rungs (logical corners,
    // both inside), as the window shows them.
    int Pixels(const CPoint& de, const CPoint& a, COLORREF couleur) const
    {
        const QRect zone(Client(de), Client(a));
        const QColor cherchee(GetRValue(couleur), GetGValue(couleur), GetBValue(couleur));
        const QImage image = vue->viewport()->grab().toImage();
        int n = 0;
        for (int y = zone.top(); y <= zone.bottom(); ++y)
            for (int x = zone.left(); x <= zone.right(); ++x)
                n += image.pixelColor(x, y) == cherchee;
        return n;
    }
    // The pixels of a colour in the upper half of a coil's square, where
    // no lead nor label is drawn.
    int PixelsDuCarre(int r, COLORREF couleur) const
    {
        const CRect s = vue->GetCellule(LD_COLONNE_BOBINE, r)->GetRectSymbole();
        return Pixels(CPoint(s.left - 1, s.top - 1), CPoint(s.right + 1, (s.top + s.bottom) / 2 - 2), couleur);
    }

    CIhmLdEditFrame* cadre = nullptr;
    CIhmLdEditView* vue = nullptr;
    CIhmLdDoc* doc = nullptr;
    std::vector<SIhmResultatCheck> resultats;
};

} // namespace

TEST_F(RafraichissementLadderTest, ARefreshDrawsOnlyTheCellsWhoseStateChangedAndLeavesNothingStale)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    PeinturesVues peintures(vue->viewport());
    ASSERT_NO_FATAL_FAILURE(Simuler());
    ASSERT_NO_FATAL_FAILURE(Laisser());

    // Refreshes in which no state changes draw nothing again.
    peintures.region = QRegion();
    ASSERT_NO_FATAL_FAILURE(Laisser());
    EXPECT_TRUE(peintures.region.isEmpty()) << Surface(peintures.region);
    EXPECT_EQ(PixelsPerimes(*vue), 0);

    // The first rung's input switched: its coil, wires and contact take
    // the new power flow through the refreshes, which draw again those
    // cells and nothing of the other rung.
    const auto basculer = [&](uint32_t attendu) {
        // The run's thread is held until the paints are counted, so that the
        // coil cannot change before, however slow the machine.
        CIhmMonitorThread& m = doc->GetMonitor();
        m.Lock(platform::kInfinite);
        Basculer(0);
        peintures.region = QRegion();
        m.Unlock();
        ASSERT_TRUE(WaitFor([&] { return Bobine(1) == attendu; }));
        ASSERT_NO_FATAL_FAILURE(Laisser());
        const int fenetre = vue->viewport()->width() * vue->viewport()->height();
        EXPECT_FALSE(peintures.region.isEmpty());
        EXPECT_LT(Surface(peintures.region), fenetre / 8);
        const QRect rung = Interieur(0, 0, 0).united(Interieur(LD_COLONNE_BOBINE, 0, 0)).adjusted(-1, -1, 1, 1);
        EXPECT_TRUE((peintures.region - rung).isEmpty()) << Surface(peintures.region - rung);
        EXPECT_TRUE(peintures.region.intersects(Interieur(LD_COLONNE_BOBINE, 0, 4)));
        for (int c = 0; c <= LD_COLONNE_BOBINE; ++c)
            EXPECT_FALSE(peintures.region.intersects(Interieur(c, 1, 2))) << c;
        EXPECT_EQ(PixelsPerimes(*vue), 0);
    };
    ASSERT_NO_FATAL_FAILURE(basculer(1));

    // Paused, the module stops and every wire takes the run colour; going
    // on, the power flow shows again.
    ASSERT_TRUE(Run(kPauseRun));
    ASSERT_NO_FATAL_FAILURE(Laisser());
    EXPECT_EQ(PixelsPerimes(*vue), 0);
    ASSERT_TRUE(Run(kPauseRun));
    ASSERT_NO_FATAL_FAILURE(Laisser());
    EXPECT_EQ(PixelsPerimes(*vue), 0);
    ASSERT_NO_FATAL_FAILURE(basculer(0));

    // I2 held on, then released: its label's forcing colour and its rung's
    // power flow come and go.
    ASSERT_NO_FATAL_FAILURE(Designer(0, 1));
    ASSERT_NO_FATAL_FAILURE(Maintenir(1));
    ASSERT_TRUE(WaitFor([&] { return Bobine(2) == 1; }));
    ASSERT_NO_FATAL_FAILURE(Laisser());
    EXPECT_EQ(PixelsPerimes(*vue), 0);
    ASSERT_NO_FATAL_FAILURE(Designer(0, 1));
    ASSERT_TRUE(Run(kRelacher));
    ASSERT_TRUE(WaitFor([&] { return Bobine(2) == 0; }));
    ASSERT_NO_FATAL_FAILURE(Laisser());
    EXPECT_EQ(PixelsPerimes(*vue), 0);

    // Drawn again in parts, the states and colours come out as in a drawing
    // of the whole window, at 1/1 and at 3/2 scrolled by half a row, where
    // a change is drawn again just as well.
    EXPECT_EQ(PixelsParTuiles(*vue), 0);
    ASSERT_TRUE(Run(kZoom150));
    ASSERT_EQ(vue->GetNumerateur(), 3);
    vue->verticalScrollBar()->setValue(GFX_LD_HAUTEUR_LIGNE * 3 / 4);
    ASSERT_NO_FATAL_FAILURE(Laisser());
    ASSERT_GT(vue->GetScrollPos().y, 0);
    EXPECT_EQ(PixelsPerimes(*vue), 0);
    ASSERT_NO_FATAL_FAILURE(basculer(1));
    EXPECT_EQ(PixelsParTuiles(*vue), 0);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(RafraichissementLadderTest, AnEnergisedCoilsSymbolAndLabelTakeTheEnergisedColourWithItsRung)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Simuler());
    ASSERT_NO_FATAL_FAILURE(Laisser());
    // The pixels of the energised colour in the coil's symbol and in its
    // label, above it, as the window shows them.
    const auto energises = [&](int r) {
        auto* cellule = dynamic_cast<CGfxLdCellule*>(vue->GetObjet(LD_COLONNE_BOBINE, r));
        EXPECT_NE(cellule, nullptr);
        if (!cellule)
            return -1;
        const CRect symbole = cellule->GetRectSymbole();
        const CRect& rect = cellule->GetRect();
        return Pixels(CPoint(symbole.left - 1, rect.top + 1), symbole.BottomRight(), GfxLdDocument().crActif);
    };
    EXPECT_EQ(energises(0), 0);
    // I1 on: Q1's rung is fed, its coil square and label turn with it.
    Basculer(0);
    ASSERT_TRUE(WaitFor([&] { return Bobine(1) == 1; }));
    ASSERT_NO_FATAL_FAILURE(Laisser());
    EXPECT_GT(energises(0), 40);
    EXPECT_EQ(energises(1), 0);
    // I1 off again: back to the live colour.
    Basculer(0);
    ASSERT_TRUE(WaitFor([&] { return Bobine(1) == 0; }));
    ASSERT_NO_FATAL_FAILURE(Laisser());
    EXPECT_EQ(energises(0), 0);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(RafraichissementLadderTest, TheSupervisionSheetDrawsOnlyTheValueFieldsThatChangedAndLeavesNothingStale)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    // The sheet, shown, takes I1, Q1 and I2 dragged from the rungs.
    auto* supervision = dynamic_cast<CIhmSupervisionView*>(doc->GetLiveObjet(OBJ_VUE_SUPERVISION));
    ASSERT_NE(supervision, nullptr);
    QMdiSubWindow* feuille = nullptr;
    for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
        if (fenetre->isAncestorOf(supervision))
            feuille = fenetre;
    ASSERT_NE(feuille, nullptr);
    feuille->showNormal();
    feuille->resize(600, 400);
    ProcessEvents();
    const auto deposer = [&](int c, int r, const QPoint& point) {
        vue->DeselectAll(true);
        vue->SelectObjet(vue->GetObjet(c, r));
        QMimeData data;
        data.setData(kMimeObjetsQuarn, vue->EcrireRecord(CIhmBaseView::kTransfertDrag, true));
        QDragEnterEvent entree(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(supervision->viewport(), &entree);
        QDragMoveEvent survol(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(supervision->viewport(), &survol);
        QDropEvent depot(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(supervision->viewport(), &depot);
        ASSERT_TRUE(depot.isAccepted());
    };
    ASSERT_NO_FATAL_FAILURE(deposer(0, 0, QPoint(100, 80)));
    ASSERT_NO_FATAL_FAILURE(deposer(LD_COLONNE_BOBINE, 0, QPoint(300, 80)));
    ASSERT_NO_FATAL_FAILURE(deposer(0, 1, QPoint(100, 240)));
    const auto boite = [&](CFctBase* bloc) -> CGfxFctSupervision* {
        for (POSITION pos = supervision->GetGestVue().GetHeadPosition(); pos != nullptr;)
            if (auto* b = dynamic_cast<CGfxFctSupervision*>(CBaseGestObjet::GetNext(pos)); b && b->GetFonction() == bloc)
                return b;
        return nullptr;
    };
    CGfxFctSupervision* q1 = boite(Element('Q', 1));
    CGfxFctSupervision* i2 = boite(Element('I', 2));
    ASSERT_NE(q1, nullptr);
    ASSERT_NE(i2, nullptr);
    supervision->DeselectAll(true);

    PeinturesVues peintures(supervision->viewport());
    ASSERT_NO_FATAL_FAILURE(Simuler());
    Frame()->GetZoneMdi()->setActiveSubWindow(feuille);
    ASSERT_NO_FATAL_FAILURE(Laisser(supervision));
    const auto dansVue = [&](const CRect& r) {
        const CPoint s = supervision->GetScrollPos();
        return QRect(r.left - s.x, r.top - s.y, r.Width(), r.Height());
    };
    ASSERT_EQ(q1->GetChamps().size(), 1u);
    ASSERT_EQ(i2->GetChamps().size(), 1u);
    ASSERT_TRUE(supervision->viewport()->visibleRegion().contains(dansVue(q1->GetChamps().front())));

    // Refreshes in which no value changes draw nothing again.
    peintures.region = QRegion();
    ASSERT_NO_FATAL_FAILURE(Laisser(supervision));
    EXPECT_TRUE(peintures.region.isEmpty()) << Surface(peintures.region);
    EXPECT_EQ(PixelsPerimes(*supervision), 0);

    // I1 switched on the rungs, the sheet brought back in front: Q1's field
    // shows ON, drawn again with the little around it, and I2's box stays
    // as it was.
    // The run's thread is held meanwhile, so that Q1 changes only once the
    // sheet is in front and its paints are counted, however slow the machine.
    CIhmMonitorThread& m = doc->GetMonitor();
    m.Lock(platform::kInfinite);
    Basculer(0);
    Frame()->GetZoneMdi()->setActiveSubWindow(feuille);
    ProcessEvents();
    EXPECT_TRUE(supervision->viewport()->visibleRegion().contains(dansVue(q1->GetChamps().front())));
    EXPECT_NE(Bobine(1), 1u);
    peintures.region = QRegion();
    m.Unlock();
    ASSERT_TRUE(WaitFor([&] { return Bobine(1) == 1; }));
    ASSERT_NO_FATAL_FAILURE(Laisser(supervision));
    const int fenetre = supervision->viewport()->width() * supervision->viewport()->height();
    EXPECT_FALSE(peintures.region.isEmpty());
    EXPECT_LT(Surface(peintures.region), fenetre / 8);
    EXPECT_TRUE(peintures.region.intersects(dansVue(q1->GetChamps().front())));
    EXPECT_FALSE(peintures.region.intersects(dansVue(i2->GetRect())));
    EXPECT_EQ(PixelsPerimes(*supervision), 0);

    // Q1 held off on its field: the field shows OFF on the forcing colour;
    // released, ON again on white.
    const QPoint champ = dansVue(q1->GetChamps().front()).center();
    QTest::mouseClick(supervision->viewport(), Qt::LeftButton, {}, champ);
    ProcessEvents();
    ASSERT_EQ(supervision->GetObjetForce(), q1);
    ASSERT_NO_FATAL_FAILURE(Maintenir(0));
    ASSERT_TRUE(WaitFor([&] { return Bobine(1) == 0; }));
    ASSERT_NO_FATAL_FAILURE(Laisser(supervision));
    EXPECT_EQ(PixelsPerimes(*supervision), 0);
    ASSERT_TRUE(Run(kRelacher));
    ASSERT_TRUE(WaitFor([&] { return Bobine(1) == 1; }));
    ASSERT_NO_FATAL_FAILURE(Laisser(supervision));
    EXPECT_EQ(PixelsPerimes(*supervision), 0);
    EXPECT_EQ(PixelsParTuiles(*supervision), 0);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(RafraichissementLadderTest, ACoilHeldDrivesItsOutputAndShowsForcedOnItsLabelAndOnTheFrontPanel)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Simuler());
    ASSERT_NO_FATAL_FAILURE(Laisser());
    CIhmFaceAvantView* face = nullptr;
    for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
        if (auto* panneau = qobject_cast<CIhmFaceAvantFrame*>(fenetre->widget()))
            face = panneau->GetVue();
    ASSERT_NE(face, nullptr);
    // The module's screen shows its outputs on its last line, Q1 first.
    const auto q1Affiche = [&] { return face->GetLigne(3).substr(0, 1); };
    const std::string q1Eteint = q1Affiche();
    // The pixels of the forcing colour on Q1's label, above its coil, as the
    // window shows them.
    const auto forces = [&] {
        auto* cellule = vue->GetCellule(LD_COLONNE_BOBINE, 0);
        const CRect symbole = cellule->GetRectSymbole();
        const CRect& rect = cellule->GetRect();
        return Pixels(CPoint(rect.left + 1, rect.top + 1), CPoint(rect.right - 1, symbole.top), GfxDocument().crForcage);
    };
    EXPECT_EQ(forces(), 0);
    // Q1's rung is not fed; held on, its output comes on all the same, its
    // label stands on the forcing colour and the module's screen shows Q1
    // on, until the hold is released.
    const auto tenir = [&] {
        ASSERT_NO_FATAL_FAILURE(Designer(LD_COLONNE_BOBINE, 0));
        ASSERT_NO_FATAL_FAILURE(Maintenir(1));
        ASSERT_TRUE(WaitFor([&] { return Bobine(1) == 1; }));
        ASSERT_NO_FATAL_FAILURE(Laisser());
        EXPECT_GT(forces(), 20);
        EXPECT_TRUE(WaitFor([&] { return q1Affiche() != q1Eteint; })) << face->GetLigne(3);
        EXPECT_EQ(Bobine(2), 0u);
    };
    const auto relache = [&] {
        ASSERT_TRUE(WaitFor([&] { return Bobine(1) == 0; }));
        ASSERT_NO_FATAL_FAILURE(Laisser());
        EXPECT_EQ(forces(), 0);
        EXPECT_TRUE(WaitFor([&] { return q1Affiche() == q1Eteint; })) << face->GetLigne(3);
    };
    ASSERT_NO_FATAL_FAILURE(tenir());
    ASSERT_NO_FATAL_FAILURE(Designer(LD_COLONNE_BOBINE, 0));
    ASSERT_TRUE(Run(kRelacher));
    ASSERT_NO_FATAL_FAILURE(relache());
    // Released with every other forcing.
    ASSERT_NO_FATAL_FAILURE(tenir());
    AnswerMessage(platform::IDYES);
    ASSERT_TRUE(Run(kRelacherTout));
    ASSERT_NO_FATAL_FAILURE(relache());
    EXPECT_EQ(messages.calls.size(), 1u) << messages.Textes().front();
    // A hold ends with its run: back in edition and in the next run, Q1 is
    // free and its label plain.
    ASSERT_NO_FATAL_FAILURE(tenir());
    ASSERT_TRUE(Run(kEdition));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kEdition);
    ProcessEvents();
    EXPECT_EQ(forces(), 0);
    ASSERT_NO_FATAL_FAILURE(Simuler());
    ASSERT_NO_FATAL_FAILURE(Laisser());
    EXPECT_EQ(forces(), 0);
    EXPECT_EQ(Bobine(1), 0u);
}

// "Relâcher tout" chosen with the mouse in the rungs' run menu while the run
// goes on: the simulator's release runs on the run's thread, and the bank of
// inputs switched by hand goes back to rest through the document, which
// tells its views of it on the user-interface thread only.
TEST_F(RafraichissementLadderTest, ReleaseAllFromTheRunMenuDropsTheSwitchedInputsOnTheUserInterfaceThreadOnly)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Simuler());
    ASSERT_NO_FATAL_FAILURE(Laisser());
    ASSERT_NO_FATAL_FAILURE(Basculer(0));
    ASSERT_TRUE(WaitFor([&] { return Bobine(1) == 1; }));
    ASSERT_NO_FATAL_FAILURE(Laisser());
    const uint8_t* bancs = doc->GetGraphe()->GetSortiesForcees();
    ASSERT_EQ(bancs[0], 1);

    // Every change the document tells of, with the thread it is told on.
    std::mutex garde;
    std::vector<QThread*> fils;
    const CIhmAbonnementDoc abonnement = doc->Abonner([&](uint32_t) {
        const std::lock_guard<std::mutex> verrou(garde);
        fils.push_back(QThread::currentThread());
    });
    messages.calls.clear();
    AnswerMessage(platform::IDYES);
    // A right click on Q1's coil, "Relâcher tout" chosen in the menu.
    bool choisi = false;
    const QStringList entrees =
        RightClickAndChoose(*vue->viewport(), Interieur(LD_COLONNE_BOBINE, 0, 4).center(), kRelacherTout, choisi);
    ASSERT_TRUE(choisi) << entrees.join("|").toStdString();
    EXPECT_EQ(messages.calls.size(), 1u) << ::testing::PrintToString(messages.Textes());

    // I1's bank of inputs switched by hand is back at rest, and so is the
    // simulated input: Q1, which I1 feeds, goes off, and I1's button of the
    // inputs bar shows it off.
    ASSERT_TRUE(WaitFor([&] { return bancs[0] == 0; }));
    EXPECT_TRUE(WaitFor([&] { return Bobine(1) == 0; }));
    ASSERT_NO_FATAL_FAILURE(Laisser());
    EXPECT_EQ(PixelsPerimes(*vue), 0);
    {
        const std::lock_guard<std::mutex> verrou(garde);
        ASSERT_FALSE(fils.empty());
        for (QThread* fil : fils)
            EXPECT_EQ(fil, QCoreApplication::instance()->thread());
    }
    CIhmBarreFonction* barre = GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_ENTREES);
    ASSERT_NE(barre, nullptr);
    CIhmQ2SimuWndBtn* i1 = nullptr;
    for (CIhmQ2SimuWndBtn* bouton : barre->GetBoutons())
        if (bouton->GetElement() == Element('I', 1))
            i1 = bouton;
    ASSERT_NE(i1, nullptr);
    EXPECT_FALSE(i1->IsAllume());
    // The next click on I1's button switches it on again, and Q1 with it.
    QTest::mouseClick(i1, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return Bobine(1) == 1; }));
    ASSERT_NO_FATAL_FAILURE(Laisser());
    EXPECT_TRUE(i1->IsAllume());
}

// A held coil's square shows the value it is held at, as its output takes
// it: held on without its rung, in the colour of an element on with no feed;
// held on with its rung fed, energised; held off on a fed rung, not
// energised; released, its rung's again.
TEST_F(RafraichissementLadderTest, AHeldCoilsSquareShowsTheHeldValueWhateverItsRung)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Simuler());
    ASSERT_NO_FATAL_FAILURE(Laisser());
    const SGfxLdDocument& couleurs = GfxLdDocument();
    ASSERT_NE(couleurs.crActif, couleurs.crActifGlobal);
    const auto carre = [&](COLORREF attendue) {
        ASSERT_NO_FATAL_FAILURE(Laisser());
        for (COLORREF c : {couleurs.crActif, couleurs.crActifGlobal})
            if (c == attendue)
                EXPECT_GT(PixelsDuCarre(0, c), 15) << std::hex << c;
            else
                EXPECT_EQ(PixelsDuCarre(0, c), 0) << std::hex << c;
    };
    ASSERT_NO_FATAL_FAILURE(carre(couleurs.crLive));
    ASSERT_NO_FATAL_FAILURE(Designer(LD_COLONNE_BOBINE, 0));
    ASSERT_NO_FATAL_FAILURE(Maintenir(1));
    ASSERT_TRUE(WaitFor([&] { return Bobine(1) == 1; }));
    ASSERT_NO_FATAL_FAILURE(carre(couleurs.crActifGlobal));
    Basculer(0);
    ASSERT_NO_FATAL_FAILURE(carre(couleurs.crActif));
    ASSERT_NO_FATAL_FAILURE(Designer(LD_COLONNE_BOBINE, 0));
    ASSERT_NO_FATAL_FAILURE(Maintenir(0));
    ASSERT_TRUE(WaitFor([&] { return Bobine(1) == 0; }));
    ASSERT_NO_FATAL_FAILURE(carre(couleurs.crLive));
    // Released, its fed rung energises it.
    ASSERT_NO_FATAL_FAILURE(Designer(LD_COLONNE_BOBINE, 0));
    ASSERT_TRUE(Run(kRelacher));
    ASSERT_TRUE(WaitFor([&] { return Bobine(1) == 1; }));
    ASSERT_NO_FATAL_FAILURE(carre(couleurs.crActif));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}
