// The bars of the ladder frame in the running program. The coherence bar
// lists the warnings of the rungs as they are ("%03d" numbers, line and
// column from 1), keeps its list when the same warnings come again, selects
// the faulty cells on a double click, and its place is kept for the next
// ladder frame. In simulation the families the rungs use get bars of
// buttons that switch their elements.
#include "ProgrammeTestSupport.h"

#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdEditView.h"

#include "bars/BarreCoherence.h"
#include "bars/BarreFonction.h"
#include "bars/DialogBar.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "blocks/FctGraphe.h"
#include "core/LangString.h"
#include "editors/IhmLdDoc.h"
#include "graphics/GfxLdCellule.h"
#include "ladder/FctLdDispatcher.h"

#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTreeWidget>

namespace {

constexpr uint32_t kClose = 57602;
constexpr uint32_t kSimulation = 32812;
constexpr uint32_t kEdition = 32811;
constexpr uint32_t kAfficherCoherence = 32980;

class LdBarresTest : public ProgrammeTest {
protected:
    void Ouvrir()
    {
        ASSERT_TRUE(Start());
        ASSERT_NO_FATAL_FAILURE(Nouveau());
    }
    void Nouveau()
    {
        ASSERT_NE(NewProject({}, /*ladder=*/true), nullptr);
        QMdiSubWindow* fenetre = Frame()->GetZoneMdi()->activeSubWindow();
        ASSERT_NE(fenetre, nullptr);
        cadre = qobject_cast<CIhmLdEditFrame*>(fenetre->widget());
        ASSERT_NE(cadre, nullptr);
        vue = cadre->GetVueLd();
        doc = vue->GetLdDoc();
        ASSERT_NE(doc, nullptr);
        vue->resize(900, 700);
        ProcessEvents();
        vue->RendreImage();
        barre = cadre->GetBarreCoherence();
        ASSERT_NE(barre, nullptr);
        panneau = qobject_cast<CIhmBarreCoherence*>(barre->GetPanneau());
        ASSERT_NE(panneau, nullptr);
    }
    // The element dropped on a cell from its element bar, as a drag does.
    void Deposer(char lettre, int c, int r)
    {
        CFctBase* bloc = doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t(lettre), 0));
        ASSERT_NE(bloc, nullptr);
        CIhmListeElementsLd* liste = cadre->GetListe(CIhmLdEditFrame::BarreDuType(bloc->GetType()));
        ASSERT_NE(liste, nullptr);
        QListWidgetItem* item = nullptr;
        for (int i = 0; i < liste->count() && !item; ++i)
            if (liste->item(i)->data(Qt::UserRole).toUInt() == bloc->GetNumero())
                item = liste->item(i);
        ASSERT_NE(item, nullptr);
        std::unique_ptr<QMimeData> data(liste->model()->mimeData({liste->indexFromItem(item)}));
        const CRect& rect = vue->GetObjet(c, r)->GetRect();
        const CPoint s = vue->GetScrollPos();
        const QPoint point((rect.left + rect.right) / 2 - s.x, (rect.top + rect.bottom) / 2 - s.y);
        QDragEnterEvent entree(point, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &entree);
        QDragMoveEvent survol(point, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &survol);
        QDropEvent drop(point, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &drop);
        ASSERT_TRUE(drop.isAccepted());
        ProcessEvents();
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
    ASSERT_EQ(entrees->GetBoutons().size(), 1u);
    CIhmQ2SimuWndBtn* bouton = entrees->GetBoutons().front();
    EXPECT_EQ(bouton->GetElement()->GetNom(1), "I1");
    // Buttons stand in their row, under their names.
    EXPECT_EQ(bouton->pos(), QPoint(27, 36));
    EXPECT_EQ(entrees->sizeHint(), QSize(27 + bouton->width() + 27, 36 + bouton->height() + 21));
    ASSERT_NE(GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_SORTIES), nullptr);
    // A family the rungs do not use gets no bar.
    CIhmBarreFonction* touches = GetBarreBoutons(*cadre, CIhmLdEditFrame::ID_BARRE_TOUCHES);
    EXPECT_TRUE(!touches || !touches->parentWidget()->isVisibleTo(cadre));

    // A right click forces the element's output to the other value.
    EXPECT_FALSE(bouton->IsAllume());
    QMouseEvent clic(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton, {});
    QCoreApplication::sendEvent(bouton, &clic);
    EXPECT_TRUE(bouton->IsAllume());
    EXPECT_EQ(bouton->GetElement()->GetPinEtat(0, FCT_GROUPE_SORTIE), 3u);

    // Back in edition the bars go.
    ASSERT_TRUE(Run(kEdition));
    EXPECT_FALSE(entrees->parentWidget()->isVisibleTo(cadre));
}
