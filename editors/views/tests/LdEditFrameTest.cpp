// The ladder edit frame in the running program: a new ladder project shows
// its numbered rungs and the element bars; elements dropped into the cells
// and a traced wire make a connected rung, kept through save and reopen;
// rows are inserted as one undo step; the dock layouts follow the mode.
#include "ProgrammeTestSupport.h"

#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdEditView.h"

#include "Language.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "blocks/FctGraphe.h"
#include "controls/IhmCtrlJauge.h"
#include "core/DevQ2.h"
#include "editors/IhmLdDoc.h"
#include "graphics/GfxLdCellule.h"
#include "ladder/FctLdDispatcher.h"

#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QSettings>
#include <QTest>

namespace {

enum : uint32_t {
    kSaveAs = 57604,
    kClose = 57602,
    kOpen = 57601,
    kUndo = 57643,
    kSimulation = 32812,
    kEdition = 32811,
    kInsererLigne = 32917,
    kSupprimerLigne = 32981,
    kFerme = 33084,
    kSelectAll = 57642,
    kClear = 57632,
    kCopy = 57634,
    kPaste = 57637,
};

class LdEditFrameTest : public ProgrammeTest {
protected:
    void Ouvrir()
    {
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject({}, /*ladder=*/true), nullptr);
        ASSERT_NO_FATAL_FAILURE(Prendre());
        // The module choice gave the program the rung grid of the module's
        // ladder mode; the view shows it at its next paint.
        ASSERT_NE(doc->GetGrille(), nullptr);
        vue->resize(900, 700);
        ProcessEvents();
        vue->RendreImage();
    }
    void Prendre()
    {
        QMdiSubWindow* fenetre = Frame()->GetZoneMdi()->activeSubWindow();
        ASSERT_NE(fenetre, nullptr);
        cadre = qobject_cast<CIhmLdEditFrame*>(fenetre->widget());
        ASSERT_NE(cadre, nullptr);
        vue = cadre->GetVueLd();
        ASSERT_NE(vue, nullptr);
        doc = dynamic_cast<CIhmLdDoc*>(&dynamic_cast<CIhmProjetDocApp&>(cadre->GetDocument()).Doc());
        ASSERT_NE(doc, nullptr);
    }
    CFctBase* Element(char lettre, int n) const
    {
        return doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t(lettre), uint8_t(n - 1)));
    }
    CPoint Centre(int c, int r) const
    {
        const CRect& rect = vue->GetObjet(c, r)->GetRect();
        return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    QPoint Client(const CPoint& p) const
    {
        const CPoint s = vue->GetScrollPos();
        return QPoint(p.x - s.x, p.y - s.y);
    }
    // A drag of the element out of its bar, dropped on the cell.
    void Deposer(char lettre, int n, int c, int r)
    {
        CFctBase* bloc = Element(lettre, n);
        ASSERT_NE(bloc, nullptr) << lettre << n;
        CIhmListeElementsLd* liste = cadre->GetListe(CIhmLdEditFrame::BarreDuType(bloc->GetType()));
        ASSERT_NE(liste, nullptr);
        QListWidgetItem* item = nullptr;
        for (int i = 0; i < liste->count() && !item; ++i)
            if (liste->item(i)->data(Qt::UserRole).toUInt() == bloc->GetNumero())
                item = liste->item(i);
        ASSERT_NE(item, nullptr) << "the bar lists " << lettre << n;
        std::unique_ptr<QMimeData> data(liste->model()->mimeData({liste->indexFromItem(item)}));
        ASSERT_NE(data, nullptr);
        QDragEnterEvent entree(Client(Centre(c, r)), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &entree);
        QDragMoveEvent survol(Client(Centre(c, r)), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &survol);
        EXPECT_TRUE(survol.isAccepted());
        QDropEvent drop(Client(Centre(c, r)), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &drop);
        EXPECT_TRUE(drop.isAccepted());
    }
    void Glisser(const CPoint& de, const CPoint& a)
    {
        QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, Client(de));
        QTest::mouseMove(vue->viewport(), Client(a));
        QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, Client(a));
    }
    // A click on a cell, above its wire.
    void Cliquer(int c, int r, Qt::KeyboardModifiers touches = {})
    {
        const CRect& rect = vue->GetObjet(c, r)->GetRect();
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, touches,
            Client(CPoint((rect.left + rect.right) / 2, rect.top + rect.Height() / 4)));
    }
    std::vector<uint16_t> Mots() const
    {
        std::vector<uint16_t> mots;
        CFctLdDispatcher* grille = doc->GetGrille();
        for (int r = 0; r < grille->GetNbLignes(); ++r)
            for (int c = 0; c < LD_NB_COLONNES; ++c)
                mots.push_back(grille->GetCellule(r, c));
        return mots;
    }
    // Rung 1: I1 dropped in column 0, Q1 in the coil column, and the wire
    // traced from I1's right side to the coil.
    void RungI1Q1()
    {
        ASSERT_NO_FATAL_FAILURE(Deposer('I', 1, 0, 0));
        ASSERT_NO_FATAL_FAILURE(Deposer('Q', 1, LD_COLONNE_BOBINE, 0));
        const CRect& debut = vue->GetObjet(1, 0)->GetRect();
        Glisser(CPoint(debut.left + debut.Width() / 2, (debut.top + debut.bottom) / 2), Centre(4, 0));
    }

    CIhmLdEditFrame* cadre = nullptr;
    CIhmLdEditView* vue = nullptr;
    CIhmLdDoc* doc = nullptr;
};

} // namespace

TEST_F(LdEditFrameTest, ANewLadderProjectShowsNumberedRungsColumnsAndElementBars)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    EXPECT_EQ(vue->GetKind(), uint32_t(GFX_VUE_LD_EDITION));
    EXPECT_EQ(doc->GetLangage(), FCT_LANGAGE_LADDER);
    const int lignes = doc->GetNbLignes();
    ASSERT_GT(lignes, 0);
    EXPECT_EQ(vue->GetFond().GetNbLignes(), lignes);
    // Seven objects a row: five contacts, the coil and the comment.
    EXPECT_EQ(vue->GetGestVue().GetCount(), lignes * 7);
    EXPECT_TRUE(vue->GetCellule(LD_COLONNE_BOBINE, 0)->IsBobine());
    EXPECT_EQ(vue->GetObjet(6, 0)->GetKind(), uint32_t(OBJ_GFX_LD_TEXTE));
    // The row-number band is drawn in grey with its numbers; the cells on
    // white.
    const QImage image = vue->RendreImage();
    const CRect& premiere = vue->GetObjet(0, 0)->GetRect();
    const int y = (premiere.top + premiere.bottom) / 2;
    int sombres = 0;
    for (int x = premiere.left - 28; x < premiere.left - 2; ++x)
        sombres += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(sombres, 0) << "the row number";
    EXPECT_EQ(image.pixel(premiere.left - 15, premiere.top + 3) & 0xFFFFFF, 0xD6D3CEu);
    // The element bars list the module's elements.
    ASSERT_NE(cadre->GetBarre(CIhmLdEditFrame::ID_BARRE_ENTREES), nullptr);
    EXPECT_GT(cadre->GetListe(CIhmLdEditFrame::ID_BARRE_ENTREES)->count(), 0);
    EXPECT_GT(cadre->GetListe(CIhmLdEditFrame::ID_BARRE_SORTIES)->count(), 0);
    EXPECT_EQ(cadre->GetListe(CIhmLdEditFrame::ID_BARRE_ENTREES)->item(0)->text(), "I1");
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, ContactAndCoilWiredMakeAConnectedRungKeptThroughSaveAndReopen)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    CFctLdDispatcher* grille = doc->GetGrille();
    EXPECT_EQ(grille->GetBlocCellule(0, 0), Element('I', 1));
    EXPECT_EQ(grille->GetBlocCellule(0, LD_COLONNE_BOBINE), Element('Q', 1));
    for (int c = 1; c < LD_COLONNE_BOBINE; ++c)
        EXPECT_TRUE(grille->IsCelluleOccupee(0, c)) << c;
    EXPECT_EQ(doc->GetUndoLibelleId(), 39032u);
    // The rows gauge of the status bar counts the used row.
    vue->RendreImage();
    ASSERT_NE(vue->GetJauge(), nullptr);
    EXPECT_EQ(vue->GetJauge()->GetElementCount(), doc->GetNbLignes());
    EXPECT_EQ(vue->GetJauge()->GetUsedCount(), 1);
    EXPECT_EQ(vue->GetJauge()->m_nMarker, 0);
    std::vector<SIhmResultatCheck> resultats;
    EXPECT_TRUE(doc->CheckLiensLd(resultats)) << resultats.front().texte;

    // A contact alone in column 3 of the next row is reported.
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 2, 3, 1));
    resultats.clear();
    EXPECT_FALSE(doc->CheckLiensLd(resultats));
    ASSERT_FALSE(resultats.empty());
    EXPECT_EQ(resultats.front().id, 41007u);
    // Set normally closed through the context menu's command, then the
    // row's comment.
    Cliquer(3, 1);
    Frame()->Commande(kFerme);
    ASSERT_TRUE(Run(kFerme));
    EXPECT_TRUE(grille->IsCelluleFlag(1, 3));
    *vue->GetFond().GetCommentaire(0) = "Pompe";

    const std::vector<uint16_t> mots = Mots();
    const std::filesystem::path chemin = Folder() / "Q2User" / "rungs.qy2";
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kSaveAs));
    ASSERT_TRUE(Run(kClose));
    ASSERT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kOpen));
    ASSERT_NO_FATAL_FAILURE(Prendre());
    vue->resize(900, 700);
    ProcessEvents();
    vue->RendreImage();
    EXPECT_EQ(Mots(), mots);
    EXPECT_EQ(vue->GetCellule(0, 0)->GetFonction(), Element('I', 1));
    EXPECT_EQ(vue->GetCellule(LD_COLONNE_BOBINE, 0)->GetFonction(), Element('Q', 1));
    ASSERT_NE(vue->GetFond().GetCommentaire(0), nullptr);
    EXPECT_EQ(*vue->GetFond().GetCommentaire(0), "Pompe");
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, RowsAreInsertedAndDeletedAsOneUndoStepEach)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    const int lignes = doc->GetNbLignes();
    const std::vector<uint16_t> avant = Mots();
    const int undo = doc->GetNbUndo();

    Cliquer(2, 0);
    ASSERT_TRUE(Run(kInsererLigne));
    EXPECT_EQ(doc->GetNbLignes(), lignes);
    EXPECT_EQ(doc->GetNbUndo(), undo + 1);
    EXPECT_EQ(doc->GetUndoLibelleId(), 39033u);
    CFctLdDispatcher* grille = doc->GetGrille();
    EXPECT_EQ(grille->GetCellule(0, 0), 0);
    EXPECT_EQ(grille->GetBlocCellule(1, 0), Element('I', 1));
    EXPECT_EQ(vue->GetCellule(0, 1)->GetFonction(), Element('I', 1));
    EXPECT_EQ(grille->GetBlocCellule(1, LD_COLONNE_BOBINE), Element('Q', 1));

    ASSERT_TRUE(Run(kUndo));
    EXPECT_EQ(Mots(), avant);
    EXPECT_EQ(vue->GetCellule(0, 0)->GetFonction(), Element('I', 1));

    // Insert is the key's too; delete brings the rung back up.
    Cliquer(2, 0);
    vue->setFocus();
    QTest::keyClick(vue, Qt::Key_Insert);
    EXPECT_EQ(doc->GetGrille()->GetBlocCellule(1, 0), Element('I', 1));
    Cliquer(2, 0);
    ASSERT_TRUE(Run(kSupprimerLigne));
    EXPECT_EQ(doc->GetUndoLibelleId(), 39034u);
    EXPECT_EQ(Mots(), avant);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, KeysMoveTheCellSpaceTogglesDeleteClearsAndCopyPastesARung)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    CFctLdDispatcher* grille = doc->GetGrille();
    Cliquer(1, 0);
    vue->setFocus();
    QTest::keyClick(vue, Qt::Key_Left);
    ASSERT_EQ(vue->ObjetsLdSelectionnes().size(), 1u);
    EXPECT_EQ(vue->ObjetsLdSelectionnes().front(), vue->GetObjet(0, 0));
    QTest::keyClick(vue, Qt::Key_Space);
    EXPECT_TRUE(grille->IsCelluleFlag(0, 0));
    EXPECT_EQ(doc->GetUndoLibelleId(), 39021u);
    QTest::keyClick(vue, Qt::Key_Space);
    EXPECT_FALSE(grille->IsCelluleFlag(0, 0));

    // Shift+End extends the selection to the last row of the column.
    QTest::keyClick(vue, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(static_cast<int>(vue->ObjetsLdSelectionnes().size()), doc->GetNbLignes());

    // The whole first rung copied onto the second row.
    Cliquer(0, 0);
    Cliquer(LD_COLONNE_BOBINE, 0, Qt::ShiftModifier);
    ASSERT_EQ(vue->ObjetsLdSelectionnes().size(), 6u);
    ASSERT_TRUE(Run(kCopy));
    Cliquer(0, 2);
    ASSERT_TRUE(Run(kPaste));
    for (int c = 0; c < LD_NB_COLONNES; ++c)
        EXPECT_EQ(grille->GetCellule(2, c), grille->GetCellule(0, c)) << c;
    EXPECT_EQ(vue->GetCellule(LD_COLONNE_BOBINE, 2)->GetFonction(), Element('Q', 1));

    // A copied coil has no place on a contact cell; Space with two cells
    // selected toggles nothing.
    Cliquer(LD_COLONNE_BOBINE, 0);
    ASSERT_TRUE(Run(kCopy));
    Cliquer(0, 3);
    ASSERT_TRUE(Run(kPaste));
    EXPECT_EQ(grille->GetCellule(3, 0), 0);
    Cliquer(0, 0);
    Cliquer(1, 0, Qt::ControlModifier);
    ASSERT_EQ(vue->ObjetsLdSelectionnes().size(), 2u);
    vue->setFocus();
    QTest::keyClick(vue, Qt::Key_Space);
    EXPECT_FALSE(grille->IsCelluleFlag(0, 0));

    // Delete clears the selected cells; the rung is gone from the grid.
    Cliquer(0, 2);
    Cliquer(LD_COLONNE_BOBINE, 2, Qt::ShiftModifier);
    vue->setFocus();
    QTest::keyClick(vue, Qt::Key_Delete);
    for (int c = 0; c < LD_NB_COLONNES; ++c)
        EXPECT_EQ(grille->GetCellule(2, c), 0) << c;
    EXPECT_EQ(doc->GetUndoLibelleId(), 39006u);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, SimulationAndBackRestoreEachModesDockLayout)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    QDockWidget* blocs = cadre->GetBarre(CIhmLdEditFrame::ID_BARRE_BLOCS);
    QDockWidget* entrees = cadre->GetBarre(CIhmLdEditFrame::ID_BARRE_ENTREES);
    ASSERT_TRUE(blocs && entrees);
    // Edition: the function blocks bar hidden by its command (View menu).
    Frame()->Commande(33000);
    ASSERT_TRUE(Run(33000));
    EXPECT_FALSE(blocs->isVisibleTo(cadre));
    EXPECT_TRUE(entrees->isVisibleTo(cadre));

    cadre->SetModeBars(IIhmProjetDoc::kSimulation);
    // Simulation starts without the element bars; the user shows one.
    EXPECT_FALSE(entrees->isVisibleTo(cadre));
    blocs->show();
    cadre->SetModeBars(IIhmProjetDoc::kEdition);
    EXPECT_FALSE(blocs->isVisibleTo(cadre));
    EXPECT_TRUE(entrees->isVisibleTo(cadre));
    cadre->SetModeBars(IIhmProjetDoc::kSimulation);
    EXPECT_TRUE(blocs->isVisibleTo(cadre));
    EXPECT_FALSE(entrees->isVisibleTo(cadre));
    cadre->SetModeBars(IIhmProjetDoc::kEdition);
    EXPECT_FALSE(OpenProfile()->value(CIhmLdEditFrame::kEtatEdition).toByteArray().isEmpty());
    EXPECT_FALSE(OpenProfile()->value(CIhmLdEditFrame::kEtatSimulation).toByteArray().isEmpty());
}

TEST_F(LdEditFrameTest, ADoubleClickOnAnElementOpensItsParameters)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(Deposer('Q', 1, LD_COLONNE_BOBINE, 0));
    bool ouvert = false;
    AnswerNextDialog([&ouvert](QDialog& dialogue) {
        ouvert = true;
        dialogue.reject();
    });
    const CRect& rect = vue->GetObjet(LD_COLONNE_BOBINE, 0)->GetRect();
    QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {},
        Client(CPoint((rect.left + rect.right) / 2, rect.top + rect.Height() / 4)));
    ProcessEvents();
    EXPECT_TRUE(ouvert);
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    // An empty cell opens nothing.
    const CRect& vide = vue->GetObjet(2, 3)->GetRect();
    QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {},
        Client(CPoint((vide.left + vide.right) / 2, vide.top + vide.Height() / 4)));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdEditFrameTest, InRunModesTheRungsShowTheLiveStatesOnATimer)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir());
    ASSERT_NO_FATAL_FAILURE(RungI1Q1());
    EXPECT_FALSE(vue->IsRafraichissementLive());
    doc->SetMode(IIhmProjetDoc::kSimulation);
    EXPECT_TRUE(vue->IsRafraichissementLive());
    // Ticks run with the monitoring thread's lock and draw the rung.
    WaitFor([] { return false; }, std::chrono::milliseconds(2 * CIhmLdEditView::kPeriodeLive));
    vue->RafraichirLive();
    const QImage image = vue->RendreImage();
    EXPECT_FALSE(image.isNull());
    doc->SetMode(IIhmProjetDoc::kEdition);
    EXPECT_FALSE(vue->IsRafraichissementLive());
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}
