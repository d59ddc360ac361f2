// The bars of the ladder frame in the running program. The coherence bar
// lists the warnings of the rungs as they are ("%03d" numbers, line and
// column from 1), keeps its list when the same warnings come again, selects
// the faulty cells on a double click, and its place is kept for the next
// ladder frame. In simulation the families the rungs use get bars of
// buttons that switch their elements, and the function blocks bar lists the
// blocks in use with their current values, which the user may change.
#include "editviews/IhmLdFaceAvantView.h"
#include "LdEssai.h"
#include "ProgrammeTestSupport.h"
#include "TextesPeints.h"

#include "editviews/IhmBlocBarreFonct.h"
#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdParamView.h"
#include "dialogs/IhmDlgParam.h"
#include "dialogs/IhmDlgTransfert.h"
#include "parampages/IhmParamPropSheet.h"
#include "parampages/IhmValeurLd.h"
#include "platform/Notifier.h"
#include "editviews/IhmLdEditView.h"

#include "bars/BarEdit.h"
#include "bars/BarMain.h"
#include "bars/BarFct.h"
#include "bars/BarStatus.h"
#include "bars/BarreCoherence.h"
#include "bars/BarreFonction.h"
#include "bars/DialogBar.h"
#include "bars/FctPalette.h"
#include "bars/Q2Button.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "blocks/FctGraphe.h"
#include "blocks/FctParamExplorer.h"
#include "controls/AnalogTenths.h"
#include "controls/IhmCtrlList.h"
#include "controls/IhmCtrlRotary.h"
#include "blocks/FctLien.h"
#include "core/BaseKinds.h"
#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxIcone.h"
#include "core/LangString.h"
#include "documents/IhmLdDoc.h"
#include "graphics/GfxLdCellule.h"
#include "graphics/GfxTexte.h"
#include "ladder/FctLdDispatcher.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QCheckBox>
#include <QDebug>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QApplication>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QToolBar>
#include <QListWidget>
#include <QTreeWidget>

#include <map>
#include <set>

namespace {

constexpr uint32_t kClose = 57602;
constexpr uint32_t kSimulation = 32812;
constexpr uint32_t kEdition = 32811;
constexpr uint32_t kAfficherCoherence = 32980;
constexpr uint32_t kVerifier = 32916;

bool Dessinee(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0x002C63)
                return true;
    return false;
}

class LdBarresTest : public ProgrammeTest {
protected:
    void Ouvrir()
    {
        ASSERT_TRUE(Start());
        ASSERT_NO_FATAL_FAILURE(Nouveau());
    }
    void Nouveau(const std::string& module = {})
    {
        ASSERT_NE(NewProject(module, /*ladder=*/true), nullptr);
        ASSERT_NO_FATAL_FAILURE(PrendreCadreLd(*Frame()->GetZoneMdi(), cadre, vue, doc));
        vue->resize(900, 700);
        ProcessEvents();
        vue->RendreImage();
        barre = cadre->GetBarreCoherence();
        ASSERT_NE(barre, nullptr);
        panneau = qobject_cast<CIhmBarreCoherence*>(barre->GetPanneau());
        ASSERT_NE(panneau, nullptr);
    }
    // The element dropped on a cell from its element bar, as a drag does.
    // The element of that letter and index (0 for the first) dropped onto
    // the cell.
    void Deposer(char lettre, int c, int r, int index = 0)
    {
        ASSERT_NO_FATAL_FAILURE(DeposerElementLd(*cadre, *vue,
            doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t(lettre), uint8_t(index))), c, r));
        ProcessEvents();
    }

    // Whether the coherence bar lists the finding.
    bool Listee(const std::string& finding) const
    {
        for (const CWarning& w : panneau->GetWarnings())
            if (w.m_Message == finding)
                return true;
        return false;
    }

    // Program > Verify, its report read and closed as a user does: the
    // report's result line, empty when no report showed.
    std::string Verifier()
    {
        std::string resultat;
        AnswerNextDialog<CIhmDlgCompilation>([&](CIhmDlgCompilation& rapport) {
            resultat = rapport.GetResultat().toStdString();
            rapport.accept();
        });
        EXPECT_TRUE(Run(kVerifier));
        EXPECT_TRUE(WaitFor([&] { return !resultat.empty(); }, std::chrono::seconds(60)))
            << (messages.calls.empty() ? "" : messages.Textes().front());
        ForgetDialogAnswers();
        return resultat;
    }

    CIhmLdEditFrame* cadre = nullptr;
    CIhmLdEditView* vue = nullptr;
    CIhmLdDoc* doc = nullptr;
    CIhmDialogBar* barre = nullptr;
    CIhmBarreCoherence* panneau = nullptr;
};

} // namespace

TEST_F(LdBarresTest, ListsTheRungWarningsAndADoubleClickSelectsTheCell)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    // An empty program has nothing to report.
    EXPECT_TRUE(barre->isVisibleTo(cadre));
    EXPECT_TRUE(panneau->GetWarnings().empty());
    EXPECT_EQ(panneau->GetListe()->topLevelItemCount(), 0);
    // The main bar's button of the bar.
    Frame()->Commande(kAfficherCoherence);
    EXPECT_TRUE(IsEnabled(kAfficherCoherence));

    // A contact in the third column of row 3, joined to nothing on its left.
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 2, 2));
    QTreeWidget* liste = panneau->GetListe();
    ASSERT_GE(liste->topLevelItemCount(), 1);
    QTreeWidgetItem* ligne = liste->topLevelItem(0);
    EXPECT_EQ(ligne->text(0), "001");
    EXPECT_EQ(ligne->text(1), "003");
    EXPECT_EQ(ligne->text(2), "003");
    EXPECT_FALSE(ligne->text(3).isEmpty());

    // The same warnings again leave the list and its selection alone.
    ligne->setSelected(true);
    cadre->MettreAJourCoherence();
    ASSERT_EQ(liste->topLevelItem(0), ligne);
    EXPECT_TRUE(ligne->isSelected());

    // A double click selects the faulty cell in the rung view.
    vue->DeselectAll(true);
    emit liste->itemDoubleClicked(ligne, 0);
    const std::vector<CGfxObjet*> choisis = vue->ObjetsSelectionnes();
    ASSERT_EQ(choisis.size(), 1u);
    EXPECT_EQ(choisis.front(), vue->GetObjet(2, 2));

    // The bar's own command hides and shows it.
    ASSERT_TRUE(Run(kAfficherCoherence));
    EXPECT_FALSE(barre->isVisibleTo(cadre));
    ASSERT_TRUE(Run(kAfficherCoherence));
    EXPECT_TRUE(barre->isVisibleTo(cadre));
}

TEST_F(LdBarresTest, TheBarKeepsItsPlaceForTheNextLadderFrameAndItsFloatingSizeApart)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    EXPECT_EQ(cadre->dockWidgetArea(barre), Qt::BottomDockWidgetArea);
    EXPECT_TRUE(barre->IsHorizontale());
    cadre->addDockWidget(Qt::LeftDockWidgetArea, barre);
    ProcessEvents();
    EXPECT_FALSE(barre->IsHorizontale());

    // Floating, the bar keeps a size of its own.
    const QSize verticale = barre->GetTailleVerticale();
    barre->setFloating(true);
    ProcessEvents();
    barre->resize(333, 144);
    ProcessEvents();
    EXPECT_EQ(barre->GetTailleFlottante(), QSize(333, 144));
    EXPECT_EQ(barre->GetTailleVerticale().width(), verticale.width());
    barre->setFloating(false);
    ProcessEvents();
    barre->setFloating(true);
    ProcessEvents();
    ProcessEvents();
    EXPECT_EQ(barre->size(), QSize(333, 144));
    barre->setFloating(false);
    ProcessEvents();
    ASSERT_EQ(cadre->dockWidgetArea(barre), Qt::LeftDockWidgetArea);

    // The layout is saved with the frame, and the next ladder frame takes it.
    ASSERT_TRUE(Run(kClose));
    ProcessEvents();
    ASSERT_NO_FATAL_FAILURE(Nouveau());
    EXPECT_EQ(cadre->dockWidgetArea(barre), Qt::LeftDockWidgetArea);
}

TEST_F(LdBarresTest, InSimulationTheUsedFamiliesGetButtonsThatSwitchTheirElements)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 0, 0));
    ASSERT_NO_FATAL_FAILURE(Deposer('Q', LD_COLONNE_BOBINE, 0));
    EXPECT_EQ(GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_ENTREES), nullptr);

    ASSERT_TRUE(Run(kSimulation));
    ProcessEvents();
    CIhmBarreFonction* entrees = GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_ENTREES);
    ASSERT_NE(entrees, nullptr);
    EXPECT_TRUE(entrees->parentWidget()->isVisibleTo(cadre));
    ASSERT_FALSE(entrees->GetBoutons().empty());
    CIhmQ2SimuWndBtn* bouton = entrees->GetBoutons().front();
    EXPECT_EQ(bouton->GetElement()->GetNom(1), "I1");
    // Buttons stand in their row, under their names; the bar is as wide as
    // its title at least.
    EXPECT_EQ(bouton->pos(), QPoint(27, 36));
    EXPECT_GE(entrees->sizeHint().width(), 27 + bouton->width() + 27);
    EXPECT_GT(entrees->sizeHint().width(),
        entrees->parentWidget()->fontMetrics().horizontalAdvance(entrees->parentWidget()->windowTitle()));
    ASSERT_NE(GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_SORTIES), nullptr);
    // A family the rungs do not use gets no bar.
    CIhmBarreFonction* relais = GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_BOBINES);
    EXPECT_TRUE(!relais || !relais->parentWidget()->isVisibleTo(cadre));

    // A right click forces the element's output to the other value.
    EXPECT_FALSE(bouton->IsAllume());
    QMouseEvent clic(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton, {});
    QCoreApplication::sendEvent(bouton, &clic);
    // A pass of the monitoring thread read just before the forcing reached
    // the simulator may still be given back; the next one shows the forcing.
    EXPECT_TRUE(WaitFor([&] {
        CIhmMonitorThread& moniteur = doc->GetMonitor();
        if (!moniteur.Lock(platform::kInfinite))
            return false;
        const bool force = bouton->IsAllume() && bouton->GetElement()->GetPinEtat(0, FCT_GROUPE_SORTIE) == 3u;
        moniteur.Unlock();
        return force;
    }));

    // Back in edition the bars go.
    ASSERT_TRUE(Run(kEdition));
    EXPECT_FALSE(entrees->parentWidget()->isVisibleTo(cadre));
}

// Seven inputs and more take two rows of the inputs bar, six buttons to a
// row, each under its name on its row's band; seven relays take one row of the coils
// bar, which holds fourteen to a row.
TEST_F(LdBarresTest, TheInputsBarHoldsSixButtonsToARowAndTheCoilsBarFourteen)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    for (int r = 0; r < 7; ++r) {
        ASSERT_NO_FATAL_FAILURE(Deposer('I', 0, r, r));
        ASSERT_NO_FATAL_FAILURE(Deposer('M', LD_COLONNE_BOBINE, r, r));
    }
    ASSERT_TRUE(Run(kSimulation));
    ProcessEvents();
    const auto places = [](const CIhmBarreFonction& barre) {
        std::vector<QPoint> p;
        for (const CIhmQ2SimuWndBtn* bouton : barre.GetBoutons())
            p.push_back(bouton->pos());
        return p;
    };
    // Every input the module offers has its button, seven and more.
    CIhmBarreFonction* entrees = GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_ENTREES);
    ASSERT_NE(entrees, nullptr);
    const int n = static_cast<int>(entrees->GetBoutons().size());
    ASSERT_GE(n, 7);
    ASSERT_LE(n, 12);
    const QSize b = entrees->GetBoutons().front()->size();
    std::vector<QPoint> attendues;
    for (int k = 0; k < n; ++k)
        attendues.emplace_back(27 + k % 6 * (b.width() + 15), 36 + k / 6 * (b.height() + 45));
    EXPECT_EQ(places(*entrees), attendues);
    EXPECT_EQ(entrees->sizeHint().height(), 36 + (b.height() + 45) + b.height() + 21);
    // The names over the buttons, the seventh over the second row.
    const std::vector<STextePeint> noms = CTextesPeints::De(*entrees);
    const auto nom = std::find_if(noms.begin(), noms.end(), [](const STextePeint& t) { return t.texte == "I7"; });
    ASSERT_NE(nom, noms.end());
    EXPECT_GT(nom->y, 36 + b.height());
    EXPECT_LT(nom->y, 36 + b.height() + 45);

    CIhmBarreFonction* bobines = GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_BOBINES);
    ASSERT_NE(bobines, nullptr);
    ASSERT_EQ(bobines->GetBoutons().size(), 7u);
    const QSize m = bobines->GetBoutons().front()->size();
    attendues.clear();
    for (int k = 0; k < 7; ++k)
        attendues.emplace_back(27 + k * (m.width() + 15), 36);
    EXPECT_EQ(places(*bobines), attendues);
    EXPECT_EQ(bobines->sizeHint().height(), 36 + m.height() + 21);
    ASSERT_TRUE(Run(kEdition));
}

// In simulation the outputs bar stands over the inputs bar on the frame's
// right side: a drag on the line between them shares nothing out, each
// keeps its height.
TEST_F(LdBarresTest, TwoBarsStackedOnASideAreNotMadeTallerByADrag)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 0, 0));
    ASSERT_NO_FATAL_FAILURE(Deposer('Q', LD_COLONNE_BOBINE, 0));
    cadre->resize(1100, 800);
    ProcessEvents();
    // The first two bars shown one above the other on the right side (the
    // lists behind the shown tab stand out of the frame).
    const auto empilees = [this](QDockWidget*& haut, QDockWidget*& bas) {
        haut = bas = nullptr;
        std::vector<QDockWidget*> droite;
        for (QDockWidget* barre : cadre->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (barre->isVisible() && !barre->isFloating() && cadre->dockWidgetArea(barre) == Qt::RightDockWidgetArea
                && cadre->rect().contains(barre->geometry()))
                droite.push_back(barre);
        for (QDockWidget* barre : droite)
            for (QDockWidget* autre : droite)
                if (autre->geometry().bottom() < barre->y() && autre->x() < barre->geometry().right()
                    && barre->x() < autre->geometry().right() && (!bas || barre->y() < bas->y())) {
                    haut = autre;
                    bas = barre;
                }
        return haut != nullptr;
    };
    // A drag from a point to another, slowly enough for the frame's layout
    // to follow each step.
    const auto glisser = [this](QPoint depart, QPoint arrivee) {
        QTest::mouseMove(cadre, depart);
        QTest::mousePress(cadre, Qt::LeftButton, {}, depart);
        for (int i = 1; i <= 8; ++i) {
            QTest::mouseMove(cadre, depart + (arrivee - depart) * i / 8);
            QTest::qWait(20);
        }
        QTest::mouseRelease(cadre, Qt::LeftButton, {}, arrivee);
        QTest::qWait(50);
        ProcessEvents();
    };
    ASSERT_TRUE(Run(kSimulation));
    ProcessEvents();
    CIhmBarreFonction* entrees = GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_ENTREES);
    CIhmBarreFonction* sorties = GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_SORTIES);
    ASSERT_TRUE(entrees && sorties);
    ASSERT_TRUE(WaitFor([&] { return entrees->isVisible() && sorties->isVisible(); }));
    ProcessEvents();
    QDockWidget* haut = nullptr;
    QDockWidget* bas = nullptr;
    ASSERT_TRUE(empilees(haut, bas)) << "no two bars one above the other";
    const std::set<QWidget*> barres{entrees->parentWidget(), sorties->parentWidget()};
    EXPECT_TRUE(barres.count(haut) && barres.count(bas));

    // The line just above the lower bar held, then dragged down and up.
    const QSize tailleHaut = haut->size();
    const QSize tailleBas = bas->size();
    const QPoint ligne(bas->geometry().center().x(), bas->y() - 2);
    for (int dy : {80, -60}) {
        SCOPED_TRACE(dy);
        glisser(ligne, ligne + QPoint(0, dy));
        EXPECT_EQ(haut->size(), tailleHaut);
        EXPECT_EQ(bas->size(), tailleBas);
    }
    ASSERT_TRUE(Run(kEdition));
}

// An analogue input that a comparator reads gets a knob in the analogue
// inputs bar in simulation; turning it sets the simulated module's input,
// which the comparator reads back.
TEST_F(LdBarresTest, InSimulationTurningTheKnobOfAnAnalogueInputSetsTheValueTheComparatorReads)
{
    // A module whose inputs I7 and I8 are also analogue ones.
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(Nouveau("Q2M12TDD"));
    ASSERT_NO_FATAL_FAILURE(Deposer('A', 0, 0));
    ASSERT_NO_FATAL_FAILURE(Deposer('Q', LD_COLONNE_BOBINE, 0));
    CFctBase* a1 = doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd('A', 0));
    ASSERT_NE(a1, nullptr);
    // x1 is the module's first analogue input (I7), x2 the reference.
    a1->SetParamMot(CFctParamExplorer::FindParamIndex("P2_ENTREE_ANAL_X1", a1), 2);
    a1->SetParamMot(CFctParamExplorer::FindParamIndex("P3_ENTREE_ANAL_X2", a1), 255);

    ASSERT_TRUE(Run(kSimulation));
    ProcessEvents();
    CIhmBarreFonction* analogiques = GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_ANALOGIQUES);
    ASSERT_NE(analogiques, nullptr);
    EXPECT_TRUE(analogiques->parentWidget()->isVisibleTo(cadre));
    EXPECT_TRUE(analogiques->GetBoutons().empty());
    ASSERT_EQ(analogiques->GetRotatifs().size(), 1u);
    CIhmCtrlRotary* bouton = analogiques->GetRotatifs().front();
    EXPECT_EQ(bouton->objectName(), "I7");
    EXPECT_EQ(bouton->GetValueText(), "0.0 V");

    // The live x1 of the comparator, as the simulator read it.
    const auto x1 = [&] {
        CIhmMonitorThread& moniteur = doc->GetMonitor();
        if (!moniteur.Lock(platform::kInfinite))
            return -1;
        const int valeur = static_cast<int>(a1->GetPinValeur(1, FCT_GROUPE_SORTIE) & 0xFF);
        moniteur.Unlock();
        return valeur;
    };
    // The knob bears its input's name in green in its own window; the bar
    // writes no name over it.
    const QImage face = bouton->grab().toImage();
    int vert = 0;
    for (int y = 5; y < 17; ++y)
        for (int x = 59; x < 78; ++x) {
            const QColor c = face.pixelColor(x, y);
            vert += c.green() > 160 && c.red() < 100 && c.blue() < 100;
        }
    EXPECT_GT(vert, 10);
    // The knob's picture is keyed on pure blue: no blue, blended or not,
    // shows around its dial.
    int bleus = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const QColor c = face.pixelColor(x, y);
            bleus += c.blue() > 200 && c.red() < 60 && c.green() < 60;
        }
    EXPECT_EQ(bleus, 0);
    for (const STextePeint& t : CTextesPeints::De(*analogiques))
        EXPECT_NE(t.texte, "I7");
    // While it is turned, the program's own cursor; the system's after.
    const GfxImage curseur = LoadBitmapResource(1056);
    ASSERT_TRUE(curseur);
    const CPoint centre = CIhmCtrlRotary::Centre(CRect(0, 0, bouton->width(), bouton->height()));
    const auto tourner = [&](QPoint vers) {
        const QPoint depart(centre.x - 10, centre.y + 10);
        QTest::mousePress(bouton, Qt::LeftButton, {}, depart);
        const QCursor* pendant = QGuiApplication::overrideCursor();
        EXPECT_TRUE(pendant && pendant->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied)
            == curseur->convertToFormat(QImage::Format_ARGB32_Premultiplied));
        EXPECT_TRUE(pendant && pendant->hotSpot() == QPoint(16, 16));
        QMouseEvent mouvement(QEvent::MouseMove, QPointF(vers), bouton->mapToGlobal(QPointF(vers)), Qt::NoButton,
            Qt::LeftButton, {});
        QCoreApplication::sendEvent(bouton, &mouvement);
        QTest::mouseRelease(bouton, Qt::LeftButton, {}, vers);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    };
    // Straight up is just short of half-way (the knob's angle factor).
    tourner(QPoint(centre.x, centre.y - 20));
    EXPECT_EQ(bouton->GetPosition(), 49);
    EXPECT_EQ(bouton->GetValueText(), "4.9 V");
    EXPECT_TRUE(WaitFor([&] { return x1() == ConvertDixiemesVersOctet(49); })) << x1();
    // Lower right is the top of the scale.
    tourner(QPoint(centre.x + 20, centre.y + 20));
    EXPECT_EQ(bouton->GetValueText(), "9.9 V");
    EXPECT_TRUE(WaitFor([&] { return x1() == 255; })) << x1();

    ASSERT_TRUE(Run(kEdition));
    EXPECT_FALSE(analogiques->parentWidget()->isVisibleTo(cadre));
}

// The analogue inputs bar at the window sizes users meet: docked, its title
// and knobs show beside the simulation's front panel, not under it; docked or
// floating, it is as wide as its title.
class LdBarreAnalogiqueTest : public LdBarresTest, public ::testing::WithParamInterface<QSize> {
};

TEST_P(LdBarreAnalogiqueTest, ShowsBesideTheFrontPanelWithItsWholeTitle)
{
    ASSERT_TRUE(Start());
    CIhmMainFrame* principal = Frame();
    principal->resize(GetParam());
    principal->show();
    ProcessEvents();
    ASSERT_NO_FATAL_FAILURE(Nouveau("Q2M12TDD"));
    if (QMdiSubWindow* fenetre = principal->GetZoneMdi()->activeSubWindow())
        fenetre->showMaximized();
    ASSERT_NO_FATAL_FAILURE(Deposer('A', 0, 0));
    ASSERT_NO_FATAL_FAILURE(Deposer('Q', LD_COLONNE_BOBINE, 0));
    CFctBase* a1 = doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd('A', 0));
    ASSERT_NE(a1, nullptr);
    a1->SetParamMot(CFctParamExplorer::FindParamIndex("P2_ENTREE_ANAL_X1", a1), 2);
    a1->SetParamMot(CFctParamExplorer::FindParamIndex("P3_ENTREE_ANAL_X2", a1), 255);

    ASSERT_TRUE(Run(kSimulation));
    ProcessEvents();
    CIhmBarreFonction* analogiques = GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_ANALOGIQUES);
    ASSERT_NE(analogiques, nullptr);
    auto* dock = qobject_cast<QDockWidget*>(analogiques->parentWidget());
    ASSERT_NE(dock, nullptr);
    ASSERT_TRUE(dock->isVisible());
    EXPECT_FALSE(dock->isFloating());
    // Neither the front panel nor any window of the run stands over its
    // title and knobs (the front panel or the recorder, when the window
    // leaves them no other room off the rungs, may lie over the empty rest
    // of a bar).
    ProcessEvents();
    const QRect barre(dock->mapToGlobal(QPoint(0, 0)), dock->size());
    const QRect contenu(analogiques->mapToGlobal(QPoint(0, 0)), analogiques->sizeHint());
    const QRect titreEtBoutons = QRect(barre.topLeft(), QPoint(barre.right(), contenu.bottom()));
    for (QMdiSubWindow* fenetre : principal->GetZoneMdi()->subWindowList()) {
        if (!fenetre->isVisible() || fenetre->findChild<CIhmLdEditFrame*>())
            continue;
        const QRect dessus(fenetre->mapToGlobal(QPoint(0, 0)), fenetre->size());
        EXPECT_FALSE(titreEtBoutons.intersects(dessus))
            << fenetre->windowTitle().toStdString() << " " << QDebug::toString(dessus).toStdString();
    }
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
        if (fenetre->isVisible() && fenetre != principal) {
            EXPECT_FALSE(titreEtBoutons.intersects(fenetre->frameGeometry()))
                << fenetre->windowTitle().toStdString() << " " << QDebug::toString(fenetre->frameGeometry()).toStdString();
        }
    }
    const QRect zone(principal->mapToGlobal(QPoint(0, 0)), principal->size());
    EXPECT_TRUE(zone.contains(barre));

    // The title and its two buttons fit.
    const int bouton = dock->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, dock);
    const int titre = dock->fontMetrics().horizontalAdvance(QStringLiteral("Entrées analogiques"));
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Entrées analogiques"));
    EXPECT_GE(dock->width(), titre + 2 * bouton);
    dock->setFloating(true);
    ProcessEvents();
    EXPECT_GE(dock->width(), titre + 2 * bouton);
    dock->setFloating(false);
    ASSERT_TRUE(Run(kEdition));
}

INSTANTIATE_TEST_SUITE_P(Tailles, LdBarreAnalogiqueTest, ::testing::Values(QSize(1120, 800), QSize(1024, 768)),
    [](const auto& info) { return std::to_string(info.param.width()); });

TEST_F(LdBarresTest, ButtonBarsStartDockedAndTheRunLayoutIsKeptInTheProfile)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 0, 0));
    ASSERT_TRUE(Run(kSimulation));
    ProcessEvents();
    CIhmBarreFonction* entrees = GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_ENTREES);
    ASSERT_NE(entrees, nullptr);
    auto* dock = qobject_cast<QDockWidget*>(entrees->parentWidget());
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(dock->isFloating());
    EXPECT_EQ(cadre->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    cadre->addDockWidget(Qt::LeftDockWidgetArea, dock);
    ProcessEvents();
    ASSERT_TRUE(Run(kEdition));
    // What the next start reads: the profile file holds the run layout.
    {
        QSettings profil(QString::fromStdString((Folder() / "profile.ini").string()), QSettings::IniFormat);
        profil.beginGroup("2.0");
        EXPECT_FALSE(profil.value(CIhmLdEditFrame::kEtatSimulation).toByteArray().isEmpty());
    }
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(Run(kClose));
    ProcessEvents();
    ASSERT_NO_FATAL_FAILURE(Nouveau());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 0, 0));
    ASSERT_TRUE(Run(kSimulation));
    ProcessEvents();
    entrees = GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_ENTREES);
    ASSERT_NE(entrees, nullptr);
    dock = qobject_cast<QDockWidget*>(entrees->parentWidget());
    EXPECT_FALSE(dock->isFloating());
    EXPECT_EQ(cadre->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    ASSERT_TRUE(Run(kEdition));
}

TEST_F(LdBarresTest, InSimulationTheFunctionBlocksBarShowsCurrentValuesAndItsValueEditorReachesTheSimulator)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('C', 0, 0));
    CFctBase* c1 = doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd('C', 0));
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(cadre->GetBarreFonctionsUtilisees(), nullptr);

    ASSERT_TRUE(Run(kSimulation));
    ProcessEvents();
    CIhmDialogBar* barre = cadre->GetBarreFonctionsUtilisees();
    CIhmBlocBarreFonct* panneau = cadre->GetFonctionsUtilisees();
    ASSERT_TRUE(barre && panneau);
    EXPECT_TRUE(barre->isVisibleTo(cadre));
    EXPECT_FALSE(barre->isFloating());
    QTreeWidget* liste = panneau->GetListe().GetListe();
    // The full list: the current value column too.
    ASSERT_EQ(liste->columnCount(), 8);
    EXPECT_EQ(liste->headerItem()->text(5), "Courante");
    ASSERT_EQ(liste->topLevelItemCount(), 1);
    EXPECT_EQ(panneau->GetListe().GetBloc(0), c1);

    // A double click on "Courante" opens the counter's value page; 7 is
    // entered there.
    bool vu = false;
    AnswerNextDialog([&vu](QDialog& dialogue) {
        auto* dlg = dynamic_cast<CIhmDlgParam*>(&dialogue);
        ASSERT_NE(dlg, nullptr);
        auto* page = dynamic_cast<CIhmValeurLdCounter*>(dlg->GetSheet().GetPage(0));
        ASSERT_NE(page, nullptr);
        static_cast<QLineEdit*>(page->GetDlgItem(CIhmValeurLdCounter::IDC_VALEUR))->setText("7");
        static_cast<QCheckBox*>(page->GetDlgItem(CIhmValeurLdCounter::IDC_MODIFIE))->setChecked(true);
        vu = true;
        dlg->GetButton(1)->click();
    });
    panneau->resize(1200, 200);
    ProcessEvents();
    // Every heading is drawn whole within its column, clear of the column's
    // frame.
    const std::vector<STextePeint> titres = CTextesPeints::De(*liste->header());
    for (int c = 0; c < liste->columnCount(); ++c) {
        const QString titre = liste->headerItem()->text(c);
        const auto peint = std::find_if(
            titres.begin(), titres.end(), [&](const STextePeint& t) { return t.texte == titre; });
        ASSERT_NE(peint, titres.end()) << titre.toStdString();
        EXPECT_LE(peint->droite + 2, liste->header()->sectionViewportPosition(c) + liste->header()->sectionSize(c))
            << titre.toStdString();
    }
    const QRect ligne = liste->visualItemRect(liste->topLevelItem(0));
    const int courante = liste->header()->sectionViewportPosition(5) + 10;
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, QPoint(courante, ligne.center().y()));
    ProcessEvents();
    EXPECT_TRUE(vu);
    // The simulated module runs on the new value: it comes back in the
    // block's live state and in the list.
    const auto valeur = [c1] {
        SFctEtatPins etat{};
        c1->GetEtatPins(etat);
        return static_cast<int16_t>(etat.sorties[1].nValeur);
    };
    EXPECT_TRUE(WaitFor([&] { return valeur() == 7; }));
    EXPECT_TRUE(WaitFor([&] { return liste->topLevelItem(0)->text(5).contains("7"); }));

    // The bar's command hides and shows it while the program runs.
    ASSERT_TRUE(Run(33000));
    EXPECT_FALSE(barre->isVisibleTo(cadre));
    ASSERT_TRUE(Run(33000));
    EXPECT_TRUE(barre->isVisibleTo(cadre));

    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kEdition));
    EXPECT_FALSE(barre->isVisibleTo(cadre));
}

TEST_F(LdBarresTest, TheFunctionBlocksBarSortsAColumnOnAClickOnItsHeadingDescendingThenAscending)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('C', 0, 0));
    ASSERT_NO_FATAL_FAILURE(Deposer('T', 0, 1));
    ASSERT_TRUE(Run(kSimulation));
    ProcessEvents();
    CIhmBlocBarreFonct* panneau = cadre->GetFonctionsUtilisees();
    ASSERT_NE(panneau, nullptr);
    panneau->resize(1200, 200);
    ProcessEvents();
    CIhmFonctUtilListCtrl& liste = panneau->GetListe();
    ASSERT_EQ(liste.GetListe()->topLevelItemCount(), 2);
    const auto numeros = [&] {
        std::vector<std::string> v;
        for (int i = 0; i < liste.GetListe()->topLevelItemCount(); ++i)
            v.push_back(liste.GetListe()->topLevelItem(i)->text(0).toStdString());
        return v;
    };
    // The rows in the list's order (timers before counters); a click on
    // "No" sorts it descending, the next one ascending.
    ASSERT_EQ(numeros(), (std::vector<std::string>{"001", "002"}));
    ASSERT_NO_FATAL_FAILURE(CliquerEnTete(*liste.GetListe(), 0));
    EXPECT_EQ(numeros(), (std::vector<std::string>{"002", "001"}));
    ASSERT_NO_FATAL_FAILURE(CliquerEnTete(*liste.GetListe(), 0));
    EXPECT_EQ(numeros(), (std::vector<std::string>{"001", "002"}));
    // The rows sorted still follow their blocks while the program runs.
    ASSERT_NO_FATAL_FAILURE(CliquerEnTete(*liste.GetListe(), 2));
    panneau->Rafraichir();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(liste.GetListe()->topLevelItem(i)->text(2).toStdString(), liste.GetBloc(i)->GetTexteColonne(2));
    ASSERT_TRUE(Run(kEdition));
}

TEST_F(LdBarresTest, AGroupButtonListsItsElementsNumberedWithTheirCommentsAndOneIsDroppedIntoTheRungs)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    auto* barre = qobject_cast<CIhmQ2BarFct*>(cadre->GetBarreGroupes());
    ASSERT_NE(barre, nullptr);
    CFctGraphe* graphe = doc->GetGraphe();
    ASSERT_GT(graphe->GetNbGroupes(), 1u);
    // The group of the discrete inputs, and one of elements with channels.
    int entrees = -1;
    int canaux = -1;
    for (uint16_t k = 0; k < graphe->GetNbGroupes() && k < 16; ++k) {
        CFctGroupe* groupe = graphe->FindGroupe(k);
        ASSERT_NE(barre->GetBouton(CIhmQ2BarFct::ID_PREMIER_GROUPE + k), nullptr) << k;
        if (groupe->m_nLettre == 'I')
            entrees = k;
        if (groupe->m_nLettre == 'T')
            canaux = k;
    }
    ASSERT_GE(entrees, 0);
    doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd('I', 0))->SetCommentaire("Bouton");
    CIhmQ2Button* bouton = barre->GetBouton(CIhmQ2BarFct::ID_PREMIER_GROUPE + uint32_t(entrees));
    bouton->click();
    CIhmQ2FctWnd* palette = cadre->GetPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->isVisible());
    CIhmQ2FctView& liste = palette->GetVue();
    EXPECT_EQ(liste.GetGenre(), int(CIhmQ2FctView::kListe));
    const std::vector<CGfxIcone*> icones = liste.GetIcones();
    ASSERT_GE(icones.size(), 8u);
    ASSERT_LE(icones.size(), 16u);
    // Numbered from 01, one under the other below the heading row, each
    // with its comment beside it.
    EXPECT_EQ(icones[0]->GetCellules().front().texte, "01");
    EXPECT_EQ(icones[1]->GetCellules().front().texte, "02");
    const CRect premier = icones[0]->GetRectLogique();
    EXPECT_EQ(premier.left, -1);
    EXPECT_EQ(icones[1]->GetRectLogique().top, premier.top + premier.Height() - 1);
    int textes = 0;
    for (POSITION pos = liste.GetGestVue().GetHeadPosition(); pos;)
        textes += liste.GetGestVue().GetNext(pos)->GetKind() == OBJ_GFX_TEXTE ? 1 : 0;
    EXPECT_EQ(textes, int(icones.size()));
    EXPECT_TRUE(Dessinee(liste.RendreImage()));
    // I1's comment is written beside it in 9-point steel blue: its
    // letters' ink fills more than a speck of its rectangle.
    {
        const QImage image = liste.RendreImage();
        CGfxObjet* commentaire = nullptr;
        for (POSITION pos = liste.GetGestVue().GetHeadPosition(); pos;)
            if (auto* objet = dynamic_cast<CGfxObjet*>(liste.GetGestVue().GetNext(pos));
                objet && objet->GetKind() == OBJ_GFX_TEXTE && objet->GetRectLogique().top == icones[0]->GetRectLogique().top)
                commentaire = objet;
        ASSERT_NE(commentaire, nullptr);
        const CRect r = commentaire->GetRect();
        int encre = 0;
        for (int y = std::max(0, int(r.top)); y < std::min(image.height(), int(r.bottom)); ++y)
            for (int x = std::max(0, int(r.left)); x < std::min(image.width(), int(r.right)); ++x) {
                const QColor c = image.pixelColor(x, y);
                encre += c.blue() > c.red() + 40 && c.red() < 160 ? 1 : 0;
            }
        EXPECT_GT(encre, 40) << "the comment's letters";
    }

    // The name cell of I1 is taken, and dropped on a cell of the rungs.
    const SGfxCelluleIcone& nom = icones[0]->GetCellules()[1];
    const CPoint sur(premier.left + nom.rect.CenterPoint().x, premier.top + nom.rect.CenterPoint().y);
    std::unique_ptr<QMimeData> data(liste.DonneesLd(sur));
    ASSERT_NE(data, nullptr);
    const CRect& cellule = vue->GetObjet(0, 1)->GetRect();
    const CPoint s = vue->GetScrollPos();
    const QPoint point((cellule.left + cellule.right) / 2 - s.x, (cellule.top + cellule.bottom) / 2 - s.y);
    QDragEnterEvent entree(point, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(vue->viewport(), &entree);
    QDropEvent drop(point, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(vue->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(doc->GetGrille()->GetBlocCellule(1, 0), icones[0]->GetFonction());

    // Elements with channels offer one cell per channel; dragging one gives
    // a coil of that channel, which has no place among the contacts.
    ASSERT_GE(canaux, 0);
    cadre->OuvrirPaletteLd(CIhmQ2BarFct::ID_PREMIER_GROUPE + uint32_t(canaux), nullptr);
    CGfxIcone* minuterie = liste.GetIcones().front();
    const std::vector<SGfxCelluleIcone>& cellules = minuterie->GetCellules();
    ASSERT_GT(cellules.size(), 3u);
    const CRect r = minuterie->GetRectLogique();
    const auto centre = [&r](const SGfxCelluleIcone& c) {
        return CPoint(r.left + c.rect.CenterPoint().x, r.top + c.rect.CenterPoint().y);
    };
    EXPECT_EQ(minuterie->HitCell(nullptr, centre(cellules[2]).x, centre(cellules[2]).y), 2u);
    std::unique_ptr<CGfxLdCellule> bobine(minuterie->CreateElement(centre(cellules[2]).x, centre(cellules[2]).y));
    ASSERT_NE(bobine, nullptr);
    EXPECT_EQ(bobine->GetIndexBobine(), 0u);
    // The second channel (the reset input) dropped on the coil column of
    // row 3, then on a contact of row 4.
    ASSERT_TRUE(cellules[3].flagCanal);
    ASSERT_NE(cellules[3].canal, 0u);
    const auto deposer = [&](int c, int ligne) {
        std::unique_ptr<QMimeData> canal(liste.DonneesLd(centre(cellules[3])));
        EXPECT_NE(canal, nullptr);
        if (!canal)
            return false;
        const CRect& cible = vue->GetObjet(c, ligne)->GetRect();
        const QPoint p((cible.left + cible.right) / 2 - s.x, (cible.top + cible.bottom) / 2 - s.y);
        QDragEnterEvent e(p, Qt::CopyAction, canal.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &e);
        QDropEvent d(p, Qt::CopyAction, canal.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &d);
        return d.isAccepted();
    };
    ASSERT_TRUE(deposer(LD_COLONNE_BOBINE, 2));
    auto* reset = dynamic_cast<CGfxLdCellule*>(vue->GetObjet(LD_COLONNE_BOBINE, 2));
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->GetFonction(), minuterie->GetFonction());
    EXPECT_EQ(reset->GetIndexBobine(), cellules[3].canal);
    EXPECT_FALSE(deposer(0, 3));
    EXPECT_EQ(doc->GetGrille()->GetBlocCellule(3, 0), nullptr);
    EXPECT_EQ(CIhmQ2FctView::ColonnesListe(16), 1);
    EXPECT_EQ(CIhmQ2FctView::ColonnesListe(17), 2);
}

// A list of 16 elements is one column; from 17 on, two columns with as many
// rows as the header and the icons fill, the header standing in the first:
// the second column holds one icon more than the first (with 17, 8 and 9).
// Every icon and its comment inside the window.
TEST_F(LdBarresTest, AListOfAnyLengthShowsEveryElementInsideItsWindow)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    std::vector<CFctBase*> elements;
    CBaseGestObjet& blocs = doc->GetGraphe()->GetBlocs();
    for (POSITION pos = blocs.GetHeadPosition(); pos;)
        if (auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos)); bloc && bloc->IsLadder() && bloc->GetType() != 159)
            elements.push_back(bloc);
    ASSERT_GE(elements.size(), 21u);
    for (const size_t n : {16u, 17u, 19u, 21u}) {
        CIhmQ2FctWnd fenetre;
        fenetre.Fill(std::vector<CFctBase*>(elements.begin(), elements.begin() + long(n)));
        CIhmQ2FctView& liste = fenetre.GetVue();
        const QSize taille = liste.GetTailleContenu();
        ASSERT_EQ(liste.GetIcones().size(), n);
        std::map<int, int> colonnes;
        for (POSITION pos = liste.GetGestVue().GetHeadPosition(); pos;) {
            auto* objet = static_cast<CGfxObjet*>(liste.GetGestVue().GetNext(pos));
            const CRect r = objet->GetRect();
            EXPECT_TRUE(r.left >= -1 && r.top >= -1 && r.right <= taille.width() && r.bottom <= taille.height())
                << n << " elements: " << r.left << "," << r.top << "," << r.right << "," << r.bottom << " outside "
                << taille.width() << "x" << taille.height();
            if (objet->GetKind() == OBJ_GFX_ICONE)
                ++colonnes[r.left];
        }
        ASSERT_EQ(colonnes.size(), n > 16 ? 2u : 1u) << n;
        const int lignes = static_cast<int>(n + 1 + colonnes.size() - 1) / static_cast<int>(colonnes.size());
        EXPECT_EQ(colonnes.begin()->second, lignes - 1) << n;
        if (n > 16) {
            EXPECT_EQ(colonnes.rbegin()->second, lignes) << n;
        }
        EXPECT_GE(fenetre.width(), taille.width());
        EXPECT_GE(fenetre.height(), taille.height());
    }
}

// Every family shows its own picture: each group button (the fast counter's
// family too, which this module names R), and each function block of the
// function blocks bar by its kind.
TEST_F(LdBarresTest, EveryFamilyShowsItsOwnPictureOnItsButtonAndInTheFunctionBlocksBar)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    auto* groupes = qobject_cast<CIhmQ2BarFct*>(cadre->GetBarreGroupes());
    ASSERT_NE(groupes, nullptr);
    const GfxImage vierge = LoadBitmapResource(CIhmQ2BarFct::IDB_NORMAL);
    ASSERT_NE(vierge, nullptr);
    int boutons = 0;
    for (uint32_t id = CIhmQ2BarFct::ID_PREMIER_GROUPE; id < CIhmQ2BarFct::ID_PREMIER_GROUPE + 16; ++id)
        if (CIhmQ2Button* bouton = groupes->GetBouton(id)) {
            ++boutons;
            EXPECT_NE(bouton->GetFace(CIhmQ2Button::kNormal).size(), vierge->size()) << bouton->toolTip().toStdString();
        }
    EXPECT_GE(boutons, 13);
    QDockWidget* blocs = cadre->GetBarre(CIhmLdEditFrame::ID_BARRE_BLOCS);
    ASSERT_NE(blocs, nullptr);
    auto* liste = qobject_cast<QListWidget*>(blocs->widget());
    ASSERT_NE(liste, nullptr);
    std::map<char, QImage> parFamille;
    for (int i = 0; i < liste->count(); ++i)
        parFamille.emplace(liste->item(i)->text().toStdString().front(),
            liste->item(i)->icon().pixmap(32, 32).toImage());
    ASSERT_TRUE(parFamille.count('T') && parFamille.count('C') && parFamille.count('H')) << parFamille.size();
    EXPECT_NE(parFamille['T'], parFamille['C']);
    EXPECT_NE(parFamille['C'], parFamille['H']);
}

TEST_F(LdBarresTest, TheGroupBarShowsWithTheRungsAndTextsInEditionAndThePointerOnAButtonOpensItsList)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    QToolBar* groupes = cadre->GetBarreGroupes();
    ASSERT_NE(groupes, nullptr);
    const auto visible = [&] { return groupes->isVisibleTo(cadre); };
    EXPECT_TRUE(visible());
    struct SCas {
        uint32_t commande;
        bool montree;
    };
    const SCas cas[] = {{33113, false}, {33114, true}, {32918, true}};
    for (const SCas& c : cas) {
        ASSERT_TRUE(Run(c.commande)) << c.commande;
        EXPECT_EQ(visible(), c.montree) << c.commande;
    }
    // Elements are placed in edition only.
    doc->SetMode(IIhmProjetDoc::kSimulation);
    EXPECT_FALSE(visible());
    doc->SetMode(IIhmProjetDoc::kEdition);
    EXPECT_TRUE(visible());

    // The pointer coming over a button, no mouse button down, opens the list
    // of its group under it; in the texts view it opens nothing.
    auto* barreFct = qobject_cast<CIhmQ2BarFct*>(groupes);
    CIhmQ2Button* bouton = barreFct->GetBouton(CIhmQ2BarFct::ID_PREMIER_GROUPE);
    ASSERT_NE(bouton, nullptr);
    const auto survoler = [&] {
        const QPoint centre = bouton->rect().center();
        QMouseEvent dehors(QEvent::MouseMove, QPointF(-5, -5), bouton->mapToGlobal(QPointF(-5, -5)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bouton, &dehors);
        QMouseEvent dedans(QEvent::MouseMove, QPointF(centre), bouton->mapToGlobal(QPointF(centre)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bouton, &dedans);
        ProcessEvents();
    };
    ASSERT_TRUE(Run(33114));
    survoler();
    EXPECT_TRUE(cadre->GetPalette() == nullptr || !cadre->GetPalette()->isVisible());
    ASSERT_TRUE(Run(32918));
    survoler();
    ASSERT_NE(cadre->GetPalette(), nullptr);
    EXPECT_TRUE(cadre->GetPalette()->isVisible());
    EXPECT_FALSE(cadre->GetPalette()->GetVue().GetIcones().empty());

    // The buttons are made again only when the groups change; a bar on
    // screen stays there with its new buttons, a hidden one stays hidden.
    const size_t nombre = barreFct->GetNbBoutons();
    CIhmQ2BarFct::SBoutonGroupe seul;
    seul.id = CIhmQ2BarFct::ID_PREMIER_GROUPE;
    ASSERT_TRUE(barreFct->isVisible());
    EXPECT_TRUE(barreFct->SetGroupes({seul}, {}));
    EXPECT_EQ(barreFct->GetNbBoutons(), 1u);
    EXPECT_TRUE(barreFct->isVisible());
    ProcessEvents();
    EXPECT_TRUE(barreFct->GetBouton(seul.id)->isVisible());
    EXPECT_FALSE(barreFct->SetGroupes({seul}, {}));
    barreFct->hide();
    cadre->MettreAJourBarres();
    EXPECT_EQ(barreFct->GetNbBoutons(), nombre) << "the program's groups again";
    EXPECT_FALSE(barreFct->isVisible());
    barreFct->show();
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdBarresTest, TheElementListHighlightsWhatIsUnderTheMouseAndItsCommentsAreTypedInPlaceInEditionOnly)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    auto* groupes = qobject_cast<CIhmQ2BarFct*>(cadre->GetBarreGroupes());
    ASSERT_NE(groupes, nullptr);
    CFctGraphe* graphe = doc->GetGraphe();
    int entrees = -1;
    for (uint16_t k = 0; k < graphe->GetNbGroupes() && k < 16; ++k)
        if (graphe->FindGroupe(k)->m_nLettre == 'I')
            entrees = k;
    ASSERT_GE(entrees, 0);
    cadre->OuvrirPaletteLd(CIhmQ2BarFct::ID_PREMIER_GROUPE + uint32_t(entrees), nullptr);
    ASSERT_NE(cadre->GetPalette(), nullptr);
    CIhmQ2FctView& liste = cadre->GetPalette()->GetVue();
    const std::vector<CGfxIcone*> icones = liste.GetIcones();
    ASSERT_GE(icones.size(), 2u);
    const CRect icone = icones[0]->GetRectLogique();
    const CPoint surTexte(icone.right + 30, icone.CenterPoint().y);
    CGfxTexte* texte = liste.CommentaireEn(surTexte);
    ASSERT_NE(texte, nullptr);
    const auto bouger = [&liste](const CPoint& p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p.x, p.y), liste.viewport()->mapToGlobal(QPointF(p.x, p.y)),
            Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(liste.viewport(), &e);
    };

    // The comment under the mouse goes gold, and white again when left;
    // the icon under the mouse is the hovered one.
    bouger(surTexte);
    EXPECT_EQ(liste.GetTexteSurvole(), texte);
    EXPECT_EQ(texte->GetCouleurFond(), RGB(240, 208, 48));
    bouger(icone.CenterPoint());
    EXPECT_EQ(liste.GetIconeSurvolee(), icones[0]);
    EXPECT_EQ(liste.GetTexteSurvole(), nullptr);
    EXPECT_EQ(texte->GetCouleurFond(), RGB(255, 255, 255));

    // A double click on the comment edits it in place; the element keeps
    // what was typed and the document is changed.
    doc->SetModifiedFlag(false);
    QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {}, QPoint(surTexte.x, surTexte.y));
    ASSERT_NE(liste.GetEditTexte(), nullptr);
    liste.GetEditTexte()->selectAll();
    QTest::keyClicks(liste.GetEditTexte(), "Pompe");
    liste.CloseEditTexte();
    EXPECT_EQ(icones[0]->GetFonction()->GetCommentaire(), "Pompe");
    EXPECT_EQ(texte->GetTexteNote(), "Pompe");
    EXPECT_TRUE(doc->IsModified());
    // A character typed over a comment starts its editing with it.
    bouger(surTexte);
    QTest::keyClick(&liste, 'V');
    ASSERT_NE(liste.GetEditTexte(), nullptr);
    EXPECT_EQ(liste.GetEditTexte()->text(), "V");
    liste.CloseEditTexte();
    EXPECT_EQ(icones[0]->GetFonction()->GetCommentaire(), "V");

    // Outside edition the comments are not edited.
    ASSERT_TRUE(Run(kSimulation));
    cadre->OuvrirPaletteLd(CIhmQ2BarFct::ID_PREMIER_GROUPE + uint32_t(entrees), nullptr);
    CGfxTexte* enRun = liste.CommentaireEn(surTexte);
    ASSERT_NE(enRun, nullptr);
    QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {}, QPoint(surTexte.x, surTexte.y));
    EXPECT_EQ(liste.GetEditTexte(), nullptr);
    EXPECT_FALSE(liste.EditerCommentaire(enRun));
    ASSERT_TRUE(Run(kEdition));
}

TEST_F(LdBarresTest, TheEditBarsTabsSwitchViewsAndTheStatusBarHoldsTheRowsGaugeAndTheElementBarsButtons)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    // A tab of the edit bar shows its view and stays pressed.
    auto* onglets = qobject_cast<CIhmQ2BarEdit*>(cadre->GetBarreEdit());
    ASSERT_NE(onglets, nullptr);
    auto* textes = qobject_cast<CIhmQ2Button*>(onglets->GetItem(CIhmQ2BarEdit::ID_TEXTES));
    ASSERT_NE(textes, nullptr);
    EXPECT_EQ(textes->text(), "Saisie textes");
    textes->click();
    EXPECT_EQ(cadre->GetVueAffichee(), uint32_t(CIhmLdEditFrame::kVueTextes));
    EXPECT_TRUE(textes->isChecked());
    EXPECT_EQ(textes->GetFaceCourante(), CIhmQ2Button::kEnfonce);
    // The texts and parameters views show at 100 %, their one zoom step:
    // the main bar's zoom box holds it alone, greyed; back on the rungs it
    // offers their steps.
    auto* principale = qobject_cast<CIhmQ2BarMain*>(Frame()->GetBarre(CIhmMainFrame::ID_BARRE_PRINCIPALE));
    ASSERT_NE(principale, nullptr);
    QComboBox* zoom = principale->GetZoom();
    for (const uint32_t onglet : {uint32_t(CIhmQ2BarEdit::ID_TEXTES), uint32_t(CIhmQ2BarEdit::ID_PARAMETRES)}) {
        qobject_cast<CIhmQ2Button*>(onglets->GetItem(onglet))->click();
        EXPECT_TRUE(zoom->isVisibleTo(principale)) << onglet;
        ASSERT_EQ(zoom->count(), 1) << onglet;
        EXPECT_EQ(zoom->itemText(0), "100%") << onglet;
        EXPECT_FALSE(zoom->isEnabled()) << onglet;
    }
    // The module's panel offers a front panel's steps: 150 % chosen in the
    // box enlarges it.
    qobject_cast<CIhmQ2Button*>(onglets->GetItem(CIhmQ2BarEdit::ID_SAISIE_QUARN))->click();
    ASSERT_EQ(cadre->GetVueAffichee(), uint32_t(CIhmLdEditFrame::kVueQuarn)) << ::testing::PrintToString(messages.Textes());
    ASSERT_EQ(zoom->count(), 3);
    EXPECT_EQ(zoom->currentText(), "100%");
    EXPECT_TRUE(zoom->isEnabled());
    const QSize panneau = cadre->GetVueQuarn()->size();
    zoom->setFocus();
    QTest::keyClick(zoom, Qt::Key_Up);
    EXPECT_EQ(zoom->currentText(), "150%");
    EXPECT_EQ(cadre->GetVueQuarn()->GetZoom(), 0x0302);
    EXPECT_EQ(cadre->GetVueQuarn()->size(), QSize(panneau.width() * 3 / 2, panneau.height() * 3 / 2));
    qobject_cast<CIhmQ2Button*>(onglets->GetItem(CIhmQ2BarEdit::ID_SAISIE_LADDER))->click();
    EXPECT_FALSE(textes->isChecked());
    EXPECT_TRUE(zoom->isVisibleTo(principale));
    EXPECT_GT(zoom->count(), 1);
    EXPECT_TRUE(zoom->isEnabled());

    CIhmQ2BarStatus* etat = cadre->GetBarreStatus();
    ASSERT_NE(etat, nullptr);
    EXPECT_TRUE(etat->IsAvecJauge());
    EXPECT_EQ(etat->GetJauge(), static_cast<QWidget*>(vue->GetJauge()));
    EXPECT_FALSE(etat->GetTexte(CIhmQ2BarStatus::ID_MODULE).isEmpty());
    // The pointer resting on the gauge shows what the gauge is.
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    QToolTip::hideText();
    QWidget* jauge = etat->GetJauge();
    QTest::mouseMove(jauge, jauge->rect().center() - QPoint(4, 0));
    QTest::mouseMove(jauge, jauge->rect().center());
    EXPECT_TRUE(WaitFor([] { return QToolTip::isVisible(); }, std::chrono::seconds(10)));
    EXPECT_EQ(QToolTip::text().toStdString(), "Aperçu de la zone d'édition");
    QToolTip::hideText();

    // With no document left, the zoom box stays, emptied and greyed.
    ASSERT_TRUE(Run(kClose));
    ASSERT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
    EXPECT_TRUE(zoom->isVisibleTo(principale));
    EXPECT_EQ(zoom->count(), 0);
    EXPECT_FALSE(zoom->isEnabled());
}

// In edition the frame shows neither the element bars nor their show/hide
// buttons. In simulation the buttons show and toggle the bars of buttons:
// the inputs bar holds every input the module offers, the keys bar the
// front keys the program holds, and the function blocks bar, with no timer,
// counter, clock or comparator in the rungs, stays away with its button
// greyed. What the user hid stays hidden at the next simulation.
TEST_F(LdBarresTest, InSimulationTheShowHideButtonsToggleTheBarsOfButtonsAndTheirLayoutIsKept)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 0, 0));
    ASSERT_NO_FATAL_FAILURE(Deposer('Q', LD_COLONNE_BOBINE, 0));
    CIhmQ2BarStatus* etat = cadre->GetBarreStatus();
    ASSERT_NE(etat, nullptr);
    const auto bouton = [&](uint32_t id) {
        auto* b = qobject_cast<CIhmQ2Button*>(etat->GetItem(id));
        EXPECT_NE(b, nullptr) << id;
        return b;
    };
    const uint32_t commandes[] = {CIhmQ2BarStatus::ID_ENTREES, CIhmQ2BarStatus::ID_TOUCHES,
        CIhmQ2BarStatus::ID_BOBINES, CIhmQ2BarStatus::ID_SORTIES, CIhmQ2BarStatus::ID_ANALOGIQUES,
        CIhmQ2BarStatus::ID_BLOCS, CIhmQ2BarStatus::ID_MAGNETO};
    const uint32_t listes[] = {CIhmLdEditFrame::ID_BARRE_ENTREES, CIhmLdEditFrame::ID_BARRE_BOBINES,
        CIhmLdEditFrame::ID_BARRE_SORTIES, CIhmLdEditFrame::ID_BARRE_TOUCHES, CIhmLdEditFrame::ID_BARRE_ANALOGIQUES,
        CIhmLdEditFrame::ID_BARRE_BLOCS};
    const auto rienEnEdition = [&] {
        for (uint32_t id : commandes)
            EXPECT_FALSE(bouton(id)->isVisibleTo(etat)) << id;
        for (uint32_t id : listes)
            EXPECT_FALSE(cadre->GetBarre(id)->isVisibleTo(cadre)) << id;
        for (uint32_t id : commandes) {
            QDockWidget* barre = cadre->GetBarreRun(id);
            EXPECT_TRUE(!barre || !barre->isVisibleTo(cadre)) << id;
        }
    };
    rienEnEdition();
    const int entreesModule = cadre->GetListe(CIhmLdEditFrame::ID_BARRE_ENTREES)->count();
    const int touchesProgramme = cadre->GetListe(CIhmLdEditFrame::ID_BARRE_TOUCHES)->count();
    ASSERT_GT(entreesModule, 1);
    ASSERT_GT(touchesProgramme, 0);

    ASSERT_TRUE(Run(kSimulation));
    ProcessEvents();
    for (uint32_t id : commandes)
        EXPECT_TRUE(bouton(id)->isVisibleTo(etat)) << id;
    QDockWidget* entrees = cadre->GetBarreRun(CIhmQ2BarStatus::ID_ENTREES);
    QDockWidget* touches = cadre->GetBarreRun(CIhmQ2BarStatus::ID_TOUCHES);
    ASSERT_TRUE(entrees && touches);
    EXPECT_TRUE(entrees->isVisibleTo(cadre));
    EXPECT_TRUE(touches->isVisibleTo(cadre));
    EXPECT_EQ(GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_ENTREES)->GetBoutons().size(), size_t(entreesModule));
    EXPECT_EQ(GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_TOUCHES)->GetBoutons().size(), size_t(touchesProgramme));
    QDockWidget* blocs = cadre->GetBarreRun(CIhmQ2BarStatus::ID_BLOCS);
    EXPECT_TRUE(!blocs || !blocs->isVisibleTo(cadre));
    Frame()->MettreAJourCommandes();
    EXPECT_FALSE(bouton(CIhmQ2BarStatus::ID_BLOCS)->isEnabled());
    ASSERT_TRUE(bouton(CIhmQ2BarStatus::ID_ENTREES)->isEnabled());
    ASSERT_TRUE(bouton(CIhmQ2BarStatus::ID_TOUCHES)->isEnabled());

    // "I" hides the inputs bar and shows it again; "Z" hides the keys bar.
    // The edition's lists stay hidden.
    QTest::mouseClick(bouton(CIhmQ2BarStatus::ID_ENTREES), Qt::LeftButton);
    EXPECT_FALSE(entrees->isVisibleTo(cadre));
    QTest::mouseClick(bouton(CIhmQ2BarStatus::ID_ENTREES), Qt::LeftButton);
    EXPECT_TRUE(entrees->isVisibleTo(cadre));
    QTest::mouseClick(bouton(CIhmQ2BarStatus::ID_TOUCHES), Qt::LeftButton);
    EXPECT_FALSE(touches->isVisibleTo(cadre));
    for (uint32_t id : listes)
        EXPECT_FALSE(cadre->GetBarre(id)->isVisibleTo(cadre)) << id;

    ASSERT_TRUE(Run(kEdition));
    rienEnEdition();
    ASSERT_TRUE(Run(kSimulation));
    ProcessEvents();
    EXPECT_TRUE(entrees->isVisibleTo(cadre));
    EXPECT_FALSE(touches->isVisibleTo(cadre));
    ASSERT_TRUE(Run(kEdition));
    rienEnEdition();
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdBarresTest, OnTheSmallModulesAnEmptyProgramAndAContactDrivingItsCoilPassTheCheckAndRun)
{
    ASSERT_TRUE(Start());
    // Every element the module's ladder mode offers is compiled into the
    // program, used or not: the small modules hold them all.
    for (const char* module : {"Q2M10RDN", "Q2M10RAD", "Q2M12TDD"}) {
        SCOPED_TRACE(module);
        ASSERT_NO_FATAL_FAILURE(Nouveau(module));
        EXPECT_EQ(Verifier(), "COMPILATION RÉUSSIE.");
        EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
    }

    // On the 12 I/O module, I1 drives Q1 through the rung's wires.
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 0, 0));
    ASSERT_NO_FATAL_FAILURE(Deposer('Q', LD_COLONNE_BOBINE, 0));
    for (int c = 1; c < LD_COLONNE_BOBINE; ++c)
        doc->GetGrille()->SetCelluleOccupee(0, c, 1);
    EXPECT_EQ(Verifier(), "COMPILATION RÉUSSIE.");
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    ASSERT_TRUE(Run(kSimulation));
    ProcessEvents();
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    CIhmBarreFonction* entrees = GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_ENTREES);
    CIhmBarreFonction* sorties = GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_SORTIES);
    ASSERT_TRUE(entrees && sorties);
    // Every input and output of the module has its button, I1 and Q1 first.
    ASSERT_FALSE(entrees->GetBoutons().empty());
    ASSERT_FALSE(sorties->GetBoutons().empty());
    CIhmQ2SimuWndBtn* i1 = entrees->GetBoutons().front();
    CIhmQ2SimuWndBtn* q1 = sorties->GetBoutons().front();
    ASSERT_EQ(i1->GetElement()->GetNom(1), "I1");
    ASSERT_EQ(q1->GetElement()->GetNom(1), "Q1");
    EXPECT_FALSE(q1->IsAllume());
    // A click on I1 switches the simulated input; the module's program turns
    // Q1 on, and off again with the next click.
    for (const bool allume : {true, false}) {
        SCOPED_TRACE(allume);
        QTest::mouseClick(i1, Qt::LeftButton);
        EXPECT_TRUE(WaitFor([&] { return q1->IsAllume() == allume; }));
    }
    ASSERT_TRUE(Run(kEdition));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdBarresTest, VerifyFailsOnAnElementJoinedToNothingOnItsRightWhichStillSimulatesAsAWarning)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    // The clock's contact alone in the first cell of the first rung.
    ASSERT_NO_FATAL_FAILURE(Deposer('H', 0, 0));
    const std::string finding = "H1 non connect\xE9 avec la cellule de droite";
    EXPECT_TRUE(Listee(finding));

    // Verify shows what the bar lists, and no compilation report.
    EXPECT_TRUE(Run(kVerifier));
    ProcessEvents();
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_NE(messages.Textes().front().find(finding), std::string::npos) << messages.Textes().front();
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    messages.calls.clear();

    // The rung findings are warnings: the program still compiles and runs in
    // the simulator, and the bar keeps listing them.
    ASSERT_TRUE(Run(kSimulation));
    ProcessEvents();
    ASSERT_EQ(doc->GetMode(), IIhmProjetDoc::kSimulation) << (messages.calls.empty() ? "" : messages.Textes().front());
    EXPECT_TRUE(Listee(finding));
    ASSERT_TRUE(Run(kEdition));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();

    // The rung completed to a coil, the bar is empty and the check passes.
    ASSERT_NO_FATAL_FAILURE(Deposer('Q', LD_COLONNE_BOBINE, 0));
    for (int c = 1; c < LD_COLONNE_BOBINE; ++c)
        doc->GetGrille()->SetCelluleOccupee(0, c, 1);
    cadre->MettreAJourCoherence();
    EXPECT_TRUE(panneau->GetWarnings().empty()) << panneau->GetWarnings().front().m_Message;
    std::vector<SIhmResultatCheck> resultats;
    EXPECT_TRUE(doc->CheckProgramme(resultats, nullptr));
}

// A channel already on the rungs is greyed in the element list and cannot
// be taken a second time: a click on it starts nothing and the list stays
// open. The list follows the rungs through a delete, an undo and the
// project's reopening.
TEST_F(LdBarresTest, AChannelAlreadyOnTheRungsIsGreyedInTheListAndCannotBeTakenAgain)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    auto* groupes = qobject_cast<CIhmQ2BarFct*>(cadre->GetBarreGroupes());
    ASSERT_NE(groupes, nullptr);
    uint32_t bouton = 0;
    for (uint16_t k = 0; k < doc->GetGraphe()->GetNbGroupes() && k < 16; ++k)
        if (doc->GetGraphe()->FindGroupe(k)->m_nLettre == 'T')
            bouton = CIhmQ2BarFct::ID_PREMIER_GROUPE + k;
    ASSERT_NE(bouton, 0u);
    // T1's first channel (its command input) in the list as it opens now:
    // the point of its cell in the list, in the list's and in its window's
    // coordinates.
    struct SCanal {
        CIhmQ2FctView* liste = nullptr;
        CGfxIcone* t1 = nullptr;
        CPoint centre;
        QPoint client;
        QPoint coin;
    };
    const auto canal = [&] {
        cadre->OuvrirPaletteLd(bouton, groupes->GetBouton(bouton));
        SCanal s;
        s.liste = &cadre->GetPalette()->GetVue();
        s.t1 = s.liste->GetIcones().front();
        const SGfxCelluleIcone& c = s.t1->GetCellules()[2];
        EXPECT_TRUE(c.flagCanal);
        const CRect r = s.t1->GetRectLogique();
        s.centre = CPoint(r.left + c.rect.CenterPoint().x, r.top + c.rect.CenterPoint().y);
        const CPoint d = s.liste->GetScrollPos();
        s.client = QPoint(s.centre.x - d.x, s.centre.y - d.y);
        s.coin = QPoint(r.left + c.rect.left + 2 - d.x, r.top + c.rect.top + 2 - d.y);
        return s;
    };
    const auto pris = [&](const char* quand) {
        SCOPED_TRACE(quand);
        SCanal s = canal();
        EXPECT_TRUE(s.t1->GetCellules()[2].utilise);
        EXPECT_EQ(s.t1->HitCell(nullptr, s.centre.x, s.centre.y), 0u);
        const std::unique_ptr<QMimeData> donnees(s.liste->DonneesLd(s.centre));
        EXPECT_EQ(donnees.get(), nullptr);
        EXPECT_EQ(s.liste->RendreImage().pixel(s.coin) & 0xFFFFFF, 0x808080u);
        // The user's click on it takes nothing: the list stays open.
        QTest::mousePress(s.liste->viewport(), Qt::LeftButton, {}, s.client);
        QTest::mouseRelease(s.liste->viewport(), Qt::LeftButton, {}, s.client);
        EXPECT_TRUE(cadre->GetPalette()->isVisible());
        cadre->GetPalette()->hide();
    };
    const auto libre = [&](const char* quand) {
        SCOPED_TRACE(quand);
        SCanal s = canal();
        EXPECT_FALSE(s.t1->GetCellules()[2].utilise);
        EXPECT_EQ(s.t1->HitCell(nullptr, s.centre.x, s.centre.y), 2u);
        EXPECT_EQ(s.liste->RendreImage().pixel(s.coin) & 0xFFFFFF, 0xFFFFFFu);
        cadre->GetPalette()->hide();
    };

    // Taken from the list and dropped on the coil of row 3.
    libre("new project");
    {
        SCanal s = canal();
        std::unique_ptr<QMimeData> data(s.liste->DonneesLd(s.centre));
        ASSERT_NE(data, nullptr);
        const QPoint p = CentreCelluleClient(*vue, LD_COLONNE_BOBINE, 2);
        QDragEnterEvent entree(p, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &entree);
        QDropEvent drop(p, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &drop);
        ASSERT_TRUE(drop.isAccepted());
        ASSERT_EQ(doc->GetGrille()->GetBlocCellule(2, LD_COLONNE_BOBINE), s.t1->GetFonction());
    }
    pris("dropped");

    // Deleted from the rungs, then brought back by an undo.
    const QPoint bobine = CentreCelluleClient(*vue, LD_COLONNE_BOBINE, 2);
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, bobine);
    vue->setFocus();
    QTest::keyClick(vue, Qt::Key_Delete);
    ASSERT_EQ(doc->GetGrille()->GetBlocCellule(2, LD_COLONNE_BOBINE), nullptr);
    libre("deleted");
    ASSERT_TRUE(Run(57643));
    ASSERT_NE(doc->GetGrille()->GetBlocCellule(2, LD_COLONNE_BOBINE), nullptr);
    pris("undone");

    // Saved and opened again.
    ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / "canal.qy2"));
    ASSERT_NO_FATAL_FAILURE(PrendreCadreLd(*Frame()->GetZoneMdi(), cadre, vue, doc));
    groupes = qobject_cast<CIhmQ2BarFct*>(cadre->GetBarreGroupes());
    ASSERT_NE(groupes, nullptr);
    pris("opened again");
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

namespace {

// An element numbered beyond 9 is named by its number character, in the
// findings as on the rungs and in the bars: VF, never V15.
TEST_F(LdBarresTest, AFindingNamesTheElementByItsNumberCharacterAsTheRungsDo)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    CFctBase* vf = doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd('V', 14));
    ASSERT_NE(vf, nullptr);
    EXPECT_EQ(vf->GetNom(1), "VF");
    ASSERT_NO_FATAL_FAILURE(DeposerElementLd(*cadre, *vue, vf, 2, 0));
    ProcessEvents();
    const std::string finding = "VF non connect\xE9 avec la cellule de gauche";
    EXPECT_TRUE(Listee(finding));

    EXPECT_TRUE(Run(kVerifier));
    ProcessEvents();
    ASSERT_EQ(messages.calls.size(), 1u);
    const std::string rapport = messages.Textes().front();
    EXPECT_NE(rapport.find(finding), std::string::npos) << rapport;
    EXPECT_NE(rapport.find("VF non connect\xE9 avec la cellule de droite"), std::string::npos) << rapport;
    EXPECT_EQ(rapport.find("V15"), std::string::npos) << rapport;
}

} // namespace
