// The floating panels of a simulation (the front panel among the document
// windows, the recorder over the main window) in the running program, on a
// screen of 1024 x 768 and on a larger one. The first run with no place kept
// opens the recorder centred on the main window, and the front panel, once
// the bars of the run are in place, where it hides no tool bar, no title,
// button or knob of a docked bar, inside its area. After the window changes
// size both stand inside the screen, off the bars and off each other, and a
// user's click on an input reaches it. Run as their own ctest entries, on
// offscreen screens of those sizes.
#include "FeuilleFbdEssai.h"
#include "LdEssai.h"

#include "bars/BarreFonction.h"
#include "controls/IhmCtrlRotary.h"
#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmWndMagneto.h"
#include "editviews/IhmFaceAvantFrame.h"
#include "editviews/IhmFaceAvantView.h"
#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdEditView.h"
#include "frames/MainFrame.h"
#include "ladder/FctLdDispatcher.h"

#include "blocks/FctParamExplorer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kSimulation = 32812;
constexpr uint32_t kEdition = 32811;
constexpr uint32_t kIdsPopMode = 35094;
constexpr uint32_t kZoom50 = 32952;

using Zones = std::vector<std::pair<std::string, QRect>>;

QRect SurEcran(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

std::string Texte(const QRect& r)
{
    return QDebug::toString(r).toStdString();
}

// What the user must reach during a run, on the screen: the tool bars docked
// in the main window and in its document windows, each docked bar of
// buttons' title and controls (buttons and knobs), every other docked bar
// (the used blocks' live values, the coherence list), the tabs that stack
// docked bars and the status bar (the prompt line, the link's port).
Zones AAtteindre(CIhmMainFrame& principal)
{
    Zones zones;
    std::vector<QMainWindow*> fenetres = {&principal};
    for (QMainWindow* fenetre : principal.findChildren<QMainWindow*>())
        fenetres.push_back(fenetre);
    for (QMainWindow* fenetre : fenetres) {
        if (!fenetre->isVisible())
            continue;
        for (QToolBar* barre : fenetre->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            if (barre->isVisible() && !barre->isFloating())
                zones.emplace_back("tool bar " + barre->objectName().toStdString(), SurEcran(*barre));
        for (QDockWidget* dock : fenetre->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
            auto* boutons = qobject_cast<CIhmBarreFonction*>(dock->widget());
            if (!dock->isVisible() || dock->isFloating())
                continue;
            const std::string nom = dock->windowTitle().toStdString();
            const QRect tout = SurEcran(*dock);
            if (!boutons) {
                zones.emplace_back("docked bar " + nom, tout);
                continue;
            }
            zones.emplace_back(
                nom + " title", QRect(tout.topLeft(), QPoint(tout.right(), SurEcran(*boutons).top() - 1)));
            for (CIhmQ2SimuWndBtn* bouton : boutons->GetBoutons())
                zones.emplace_back(nom + " " + bouton->GetElement()->GetNom(1), SurEcran(*bouton));
            for (CIhmCtrlRotary* bouton : boutons->GetRotatifs())
                zones.emplace_back(nom + " knob", SurEcran(*bouton));
        }
        for (QTabBar* onglets : fenetre->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
            if (onglets->isVisible())
                zones.emplace_back("tabs " + onglets->tabText(0).toStdString(), SurEcran(*onglets));
        if (QStatusBar* etat = fenetre->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
            etat && etat->isVisible())
            zones.emplace_back("status bar", SurEcran(*etat));
    }
    return zones;
}

// The cells in use of the first rungs of a ladder program, on the screen.
Zones PremiersRungs(CIhmMainFrame& principal)
{
    Zones zones;
    for (CIhmLdEditView* rungs : principal.findChildren<CIhmLdEditView*>())
        if (rungs->isVisible())
            for (const QRect& cellules : rungs->PartieSurveillee())
                zones.emplace_back(
                    "first rungs' cells", cellules.translated(rungs->viewport()->mapToGlobal(QPoint(0, 0))));
    return zones;
}

// The panels that show: the front panel and the recorder, with their frames.
std::vector<std::pair<std::string, QWidget*>> Panneaux(CIhmMainFrame& principal)
{
    std::vector<std::pair<std::string, QWidget*>> panneaux;
    for (QMdiSubWindow* fenetre : principal.GetZoneMdi()->subWindowList())
        if (fenetre->isVisible() && !fenetre->isMaximized() && !fenetre->isMinimized()
            && !qobject_cast<QMainWindow*>(fenetre->widget()))
            panneaux.emplace_back(fenetre->windowTitle().toStdString(), fenetre);
    for (QDockWidget* barre : principal.findChildren<QDockWidget*>())
        if (barre->isFloating() && barre->isVisible())
            panneaux.emplace_back(barre->windowTitle().toStdString(), barre);
    return panneaux;
}

QRect Cadre(QWidget& panneau)
{
    return panneau.isWindow() ? panneau.frameGeometry() : SurEcran(panneau);
}

bool EstMagneto(const QWidget& panneau)
{
    return qobject_cast<const QDockWidget*>(&panneau) != nullptr;
}

// The two panels stand inside the screen (the front panel inside its area),
// over none of what the user must reach and over neither each other nor
// `aussi` (what else the run shows that the user must see). At the first
// run with no place kept the recorder stands where the run opens it,
// centred on the main window, wherever that is: only the front panel keeps
// off the rest.
void VerifierPanneaux(CIhmMainFrame& principal, const Zones& aussi = {}, bool premiere = false)
{
    const auto panneaux = Panneaux(principal);
    ASSERT_EQ(panneaux.size(), 2u);
    const QRect ecran = principal.screen()->availableGeometry();
    Zones zones = AAtteindre(principal);
    zones.insert(zones.end(), aussi.begin(), aussi.end());
    for (const auto& [nom, panneau] : panneaux) {
        const QRect place = Cadre(*panneau);
        EXPECT_TRUE(ecran.contains(place)) << nom << " " << Texte(place);
        if (auto* fenetre = qobject_cast<QMdiSubWindow*>(panneau)) {
            EXPECT_TRUE(fenetre->mdiArea()->viewport()->rect().contains(fenetre->geometry())) << nom;
        }
        if (premiere && EstMagneto(*panneau)) {
            const QPoint ecart = place.center() - principal.frameGeometry().center();
            EXPECT_LE(ecart.manhattanLength(), 2) << nom << " " << Texte(place) << " in "
                                                  << Texte(principal.frameGeometry());
            continue;
        }
        for (const auto& [quoi, rect] : zones)
            EXPECT_FALSE(place.intersects(rect)) << nom << " " << Texte(place) << " covers " << quoi << " " << Texte(rect);
    }
    if (!premiere) {
        EXPECT_FALSE(Cadre(*panneaux[0].second).intersects(Cadre(*panneaux[1].second)))
            << Texte(Cadre(*panneaux[0].second)) << " and " << Texte(Cadre(*panneaux[1].second));
    }
}

// A click of the left button where the user sees the widget's centre: on
// whatever window shows there.
void CliquerOuVisible(QWidget& widget, QPoint point = {})
{
    const QPoint global = widget.mapToGlobal(point.isNull() ? widget.rect().center() : point);
    QWidget* dessus = QApplication::widgetAt(global);
    ASSERT_NE(dessus, nullptr);
    EXPECT_TRUE(dessus == &widget || widget.isAncestorOf(dessus))
        << "under " << dessus->metaObject()->className() << " " << dessus->objectName().toStdString();
    QTest::mouseClick(dessus, Qt::LeftButton, {}, dessus->mapFromGlobal(global));
}

bool EcranAssezGrand()
{
    const QSize taille = QGuiApplication::primaryScreen()->size();
    return taille.width() >= 1024 && taille.height() >= 768;
}

class PanneauxFlottantsTest : public FeuilleFbdEssai {
protected:
    // A new ladder project on the module, its frame, rung view and document.
    void NouveauLadder(const std::string& module)
    {
        ASSERT_NE(NewProject(module, true), nullptr);
        ASSERT_NO_FATAL_FAILURE(PrendreCadreLd(*Frame()->GetZoneMdi(), ld, rungs, ldDoc));
    }
    CFctBase* Element(char lettre, int n)
    {
        return ldDoc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t(lettre), uint8_t(n)));
    }
    // Rung r: the contact in the first column, wired to the coil.
    void PoserRung(int r, CFctBase* contact, CFctBase* bobine)
    {
        ASSERT_NO_FATAL_FAILURE(DeposerElementLd(*ld, *rungs, contact, 0, r));
        ASSERT_NO_FATAL_FAILURE(DeposerElementLd(*ld, *rungs, bobine, LD_COLONNE_BOBINE, r));
        TirerFilLd(*rungs, r, 1, 4);
    }

    // The main window made 1024 x 768 (or as large as the screen holds its
    // frame), at the screen's top left: a change of its size in any case,
    // the size it had being left first where it had that one already.
    void Retrecir(CIhmMainFrame& principal)
    {
        const QRect ecran = principal.screen()->availableGeometry();
        const QSize cadre = principal.frameGeometry().size() - principal.size();
        const QSize taille = QSize(1024, 768).boundedTo(ecran.size() - cadre);
        principal.showNormal();
        if (principal.size() == taille)
            principal.resize(taille - QSize(0, 40));
        principal.resize(taille);
        principal.move(ecran.topLeft());
        ASSERT_TRUE(WaitFor([&] { return principal.size() == taille; }))
            << principal.width() << "x" << principal.height();
        ProcessEvents();
    }

    CIhmLdEditFrame* ld = nullptr;
    CIhmLdEditView* rungs = nullptr;
    CIhmLdDoc* ldDoc = nullptr;
};

} // namespace

// Four inputs, each driving its coil, and a comparator reading an analogue
// input: the inputs bar, the coils bar and the analogue knobs bar dock
// beside the rungs; once the window changed size, the two panels find their
// places around them.
TEST_F(PanneauxFlottantsTest, InALadderRunEveryInputButtonAndKnobStaysInReach)
{
    ASSERT_TRUE(Start());
    if (!EcranAssezGrand())
        GTEST_SKIP() << "needs a screen of 1024 x 768 or more";
    CIhmMainFrame* principal = Frame();
    // A module with analogue inputs.
    ASSERT_NO_FATAL_FAILURE(NouveauLadder("Q2M12TDD"));
    for (int r = 0; r < 5; ++r)
        ASSERT_NO_FATAL_FAILURE(PoserRung(r, Element(r < 4 ? 'I' : 'A', r < 4 ? r : 0), Element(r < 4 ? 'Q' : 'M', r < 4 ? r : 0)));
    CFctBase* a1 = Element('A', 0);
    a1->SetParamMot(CFctParamExplorer::FindParamIndex("P2_ENTREE_ANAL_X1", a1), 2);
    a1->SetParamMot(CFctParamExplorer::FindParamIndex("P3_ENTREE_ANAL_X2", a1), 255);

    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(ldDoc->GetMode(), IIhmProjetDoc::kSimulation);
    ProcessEvents();
    CIhmBarreFonction* entrees = GetBarreBoutons(*ld, CIhmLdEditFrame::ID_BARRE_ENTREES);
    CIhmBarreFonction* sorties = GetBarreBoutons(*ld, CIhmLdEditFrame::ID_BARRE_SORTIES);
    CIhmBarreFonction* analogiques = GetBarreBoutons(*ld, CIhmLdEditFrame::ID_BARRE_ANALOGIQUES);
    ASSERT_TRUE(entrees && sorties && analogiques);
    ASSERT_EQ(entrees->GetBoutons().size(), 8u);
    ASSERT_EQ(analogiques->GetRotatifs().size(), 1u);
    {
        SCOPED_TRACE("window as kept");
        ASSERT_NO_FATAL_FAILURE(VerifierPanneaux(*principal, {}, true));
    }

    // The window shrinks to the smallest that holds a ladder frame: the
    // recorder leaves the bars it hides there.
    ASSERT_NO_FATAL_FAILURE(Retrecir(*principal));
    {
        SCOPED_TRACE("window shrunk");
        ASSERT_NO_FATAL_FAILURE(VerifierPanneaux(*principal));
    }
    // A click where I1's button shows switches the simulated input: its
    // output comes on, and off at the next click.
    CIhmQ2SimuWndBtn* q1 = nullptr;
    for (CIhmQ2SimuWndBtn* bouton : sorties->GetBoutons())
        if (bouton->GetElement()->GetNom(1) == "Q1")
            q1 = bouton;
    ASSERT_NE(q1, nullptr);
    EXPECT_FALSE(q1->IsAllume());
    ASSERT_NO_FATAL_FAILURE(CliquerOuVisible(*entrees->GetBoutons().front()));
    EXPECT_TRUE(WaitFor([&] { return q1->IsAllume(); }));
    for (CIhmQ2SimuWndBtn* bouton : entrees->GetBoutons())
        EXPECT_EQ(QApplication::widgetAt(bouton->mapToGlobal(bouton->rect().center())), bouton);
    CliquerOuVisible(*entrees->GetBoutons().front());
    EXPECT_TRUE(WaitFor([&] { return !q1->IsAllume(); }));

    // The recorder's last key gives it its other form (the period and the
    // cursor shown or put away), and back.
    CIhmWndMagneto* magneto = Magneto();
    ASSERT_NE(magneto, nullptr);
    for (int fois = 0; fois < 2; ++fois) {
        const bool reduit = magneto->IsReduit();
        const int hauteur = magneto->height();
        QTest::mouseClick(magneto->GetCleReduire(), Qt::LeftButton);
        ProcessEvents();
        EXPECT_EQ(magneto->IsReduit(), !reduit);
        EXPECT_EQ(magneto->GetPeriode()->isVisible(), reduit);
        EXPECT_EQ(magneto->GetCurseur()->isVisible(), reduit);
        EXPECT_EQ(magneto->height() > hauteur, reduit);
    }
    ASSERT_TRUE(Run(kEdition));
}

// An input, a NOT and an output on the sheet: the front panel stands off the
// blocks, whose input the user clicks during the run, with its keys in sight
// of the centred recorder, and both panels stand off the blocks once the
// window changed size.
TEST_F(PanneauxFlottantsTest, InAnFbdRunThePanelsLeaveTheBlocksInReach)
{
    Ouvrir();
    if (!EcranAssezGrand())
        GTEST_SKIP() << "needs a screen of 1024 x 768 or more";
    CIhmMainFrame* principal = Frame();
    const auto [entree, non, sortie] = ProgrammeNon(true);
    const auto blocs = [&] {
        Zones zones;
        for (CGfxFonction* box : {entree, non, sortie}) {
            const CRect r = box->GetRect();
            const QRect client(Client(r.TopLeft()), Client(r.BottomRight()));
            zones.emplace_back("block " + std::to_string(box->GetBloc()->GetType()),
                client.translated(vue->viewport()->mapToGlobal(QPoint(0, 0))));
        }
        return zones;
    };

    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation);
    ProcessEvents();
    {
        SCOPED_TRACE("window as kept");
        ASSERT_NO_FATAL_FAILURE(VerifierPanneaux(*principal, blocs(), true));
        // The centred recorder takes its reduced form to leave them in sight.
        ASSERT_EQ(principal->findChildren<CIhmFaceAvantView*>().size(), 1);
        ASSERT_NE(Magneto(), nullptr);
        EXPECT_EQ(TouchesSous(Cadre(*Magneto()->parentWidget())), std::vector<uint8_t>{});
    }
    ASSERT_NO_FATAL_FAILURE(Retrecir(*principal));
    {
        SCOPED_TRACE("window shrunk");
        ASSERT_NO_FATAL_FAILURE(VerifierPanneaux(*principal, blocs()));
    }
    // A click on the input block where it shows asks the value to hold.
    bool demande = false;
    AnswerNextDialog([&](QDialog& fenetre) {
        auto* dialogue = dynamic_cast<CIhmDlgForcagePermanent*>(&fenetre);
        ASSERT_NE(dialogue, nullptr) << fenetre.metaObject()->className();
        demande = true;
        dialogue->reject();
    });
    const CPoint centre = entree->GetRect().CenterPoint();
    ASSERT_NO_FATAL_FAILURE(CliquerOuVisible(*vue->viewport(), Client(centre)));
    EXPECT_TRUE(WaitFor([&] { return demande; }));
    ForgetDialogAnswers();
    ASSERT_TRUE(Run(kEdition));
}

// Ten rungs, each an input driving its coil: the rungs fill the sheet, whose
// whole height is then in use, and the panels still find places off the
// bars (and, where the window leaves room, off the first rungs): the front
// panel at the first run, both once the window changed size.
TEST_F(PanneauxFlottantsTest, InALadderRunOfManyRungsThePanelsStayOffTheBars)
{
    ASSERT_TRUE(Start());
    if (!EcranAssezGrand())
        GTEST_SKIP() << "needs a screen of 1024 x 768 or more";
    CIhmMainFrame* principal = Frame();
    ASSERT_NO_FATAL_FAILURE(NouveauLadder("Q2M26RDN"));
    for (int r = 0; r < 10; ++r)
        ASSERT_NO_FATAL_FAILURE(PoserRung(r, Element('I', r), Element('Q', r)));

    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(ldDoc->GetMode(), IIhmProjetDoc::kSimulation);
    ProcessEvents();
    CIhmBarreFonction* entrees = GetBarreBoutons(*ld, CIhmLdEditFrame::ID_BARRE_ENTREES);
    ASSERT_TRUE(entrees);
    ASSERT_EQ(entrees->GetBoutons().size(), 16u);
    {
        // The window the program opens on a larger screen leaves room for
        // both panels off the first rungs' contacts, wires and coils too.
        SCOPED_TRACE("window as kept");
        const bool grand = principal->screen()->size().width() >= 1400;
        ASSERT_NO_FATAL_FAILURE(VerifierPanneaux(*principal, grand ? PremiersRungs(*principal) : Zones{}, true));
    }
    ASSERT_NO_FATAL_FAILURE(Retrecir(*principal));
    {
        SCOPED_TRACE("window shrunk");
        ASSERT_NO_FATAL_FAILURE(VerifierPanneaux(*principal));
    }
    for (CIhmQ2SimuWndBtn* bouton : entrees->GetBoutons())
        EXPECT_EQ(QApplication::widgetAt(bouton->mapToGlobal(bouton->rect().center())), bouton);
    ASSERT_TRUE(Run(kEdition));
}

// Six rungs on the smallest screen, ten on a larger one, each an input
// driving its coil, run from the Mode menu: the front panel finds no place
// off the bars and the first rungs, and still opens at its picture's size at
// 100 %, off the bars (it may cover rungs, which the user moves it off), and
// off the recorder once the window changed size; its keys work there: a
// click where OK shows presses OK in the simulator, whose menu then shows on
// the LCD. Only the user's zoom changes its size, which it then keeps.
TEST_F(PanneauxFlottantsTest, WithNoRoomOffTheFirstRungsTheFrontPanelStillOpensAtItsPicturesSize)
{
    ASSERT_TRUE(Start());
    if (!EcranAssezGrand())
        GTEST_SKIP() << "needs a screen of 1024 x 768 or more";
    CIhmMainFrame* principal = Frame();
    const int nombre = principal->screen()->size().width() >= 1400 ? 10 : 6;
    ASSERT_NO_FATAL_FAILURE(NouveauLadder("Q2M26RDN"));
    for (int r = 0; r < nombre; ++r)
        ASSERT_NO_FATAL_FAILURE(PoserRung(r, Element('I', r), Element('Q', r)));
    // The first rung at the top, as the program shows it opened.
    rungs->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);

    ASSERT_TRUE(ChoisirMenu(kIdsPopMode, kSimulation));
    ASSERT_EQ(ldDoc->GetMode(), IIhmProjetDoc::kSimulation);
    ProcessEvents();
    CIhmFaceAvantView* face = FaceAvant();
    ASSERT_NE(face, nullptr);
    const QSize entiere = face->size();
    EXPECT_EQ(face->GetZoom(), 0x0101);
    ASSERT_NO_FATAL_FAILURE(VerifierPanneaux(*principal, {}, true));
    // The window's size changes: the centred recorder leaves the bars and
    // the front panel it hides.
    ASSERT_NO_FATAL_FAILURE(Retrecir(*principal));
    ASSERT_NO_FATAL_FAILURE(VerifierPanneaux(*principal));
    EXPECT_EQ(face->size(), entiere);

    ASSERT_TRUE(WaitFor([&] { return Lcd().find_first_not_of(" |") != std::string::npos; })) << Lcd();
    const std::string avant = Lcd();
    QApplication::setActiveWindow(principal);
    ASSERT_NO_FATAL_FAILURE(CliquerOuVisible(*face, CIhmFaceAvantView::RectTouche(FA_TOUCHE_OK).center()));
    EXPECT_TRUE(WaitFor([&] { return Lcd() != avant; })) << avant;

    // The click made the panel the active window: Zoom 50 % applies to it.
    auto* fenetre = qobject_cast<QMdiSubWindow*>(face->parentWidget()->parentWidget());
    ASSERT_NE(fenetre, nullptr);
    ProcessEvents();
    ASSERT_EQ(principal->GetZoneMdi()->activeSubWindow(), fenetre);
    ASSERT_TRUE(Run(kZoom50));
    ProcessEvents();
    EXPECT_EQ(face->GetZoom(), 0x0102);
    // Half the whole face, to the pixel that halving it drops.
    EXPECT_EQ(entiere.width() / 2, face->width());
    EXPECT_EQ(entiere.height() / 2, face->height());
    EXPECT_TRUE(fenetre->mdiArea()->viewport()->rect().contains(fenetre->geometry())) << Texte(fenetre->geometry());
    ASSERT_TRUE(Run(kEdition));
}

// Five short rungs on Q2M20RAD (I1 to I3 driving Q1 to Q3, I4 a timer's
// coil, I5 a counter's), saved and opened again, run from the Mode menu: the
// rungs widen to the run's columns after the panels were first placed, and
// the front panel then hides no bar, nor, once the window changed size, the
// recorder; the front panel keeps its picture's size, and on the smallest
// screen the recorder takes its reduced form to leave it room.
TEST_F(PanneauxFlottantsTest, FiveShortRungsLeaveBothPanelsOffTheBarsAndTheFrontPanelWhole)
{
    ASSERT_TRUE(Start());
    if (!EcranAssezGrand())
        GTEST_SKIP() << "needs a screen of 1024 x 768 or more";
    CIhmMainFrame* principal = Frame();
    ASSERT_NO_FATAL_FAILURE(NouveauLadder("Q2M20RAD"));
    for (int r = 0; r < 3; ++r)
        ASSERT_NO_FATAL_FAILURE(PoserRung(r, Element('I', r), Element('Q', r)));
    ASSERT_NO_FATAL_FAILURE(PoserRung(3, Element('I', 3), Element('T', 0)));
    ASSERT_NO_FATAL_FAILURE(PoserRung(4, Element('I', 4), Element('C', 0)));
    ASSERT_TRUE(SaveCloseReopen(Folder() / "cinq.qy2"));
    ASSERT_NO_FATAL_FAILURE(PrendreCadreLd(*Frame()->GetZoneMdi(), ld, rungs, ldDoc));

    ASSERT_TRUE(ChoisirMenu(kIdsPopMode, kSimulation));
    ASSERT_EQ(ldDoc->GetMode(), IIhmProjetDoc::kSimulation);
    ProcessEvents();
    ASSERT_NO_FATAL_FAILURE(VerifierPanneaux(*principal, {}, true));
    ASSERT_NO_FATAL_FAILURE(Retrecir(*principal));
    ASSERT_NO_FATAL_FAILURE(VerifierPanneaux(*principal));
    ASSERT_NE(FaceAvant(), nullptr);
    EXPECT_EQ(FaceAvant()->GetZoom(), 0x0101);
    ASSERT_NE(Magneto(), nullptr);
    if (principal->screen()->size().width() < 1400) {
        EXPECT_TRUE(Magneto()->IsReduit());
    }
    ASSERT_TRUE(Run(kEdition));
}
