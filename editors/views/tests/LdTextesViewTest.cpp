// The texts view of the ladder frame in the running program: every element
// family with its elements, or only those placed in the rungs; a comment
// typed in the grid is the element's comment, kept through save and reopen
// and shown by the rung view.
#include "ProgrammeTestSupport.h"

#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdEditView.h"
#include "editviews/IhmLdTextesView.h"

#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "blocks/FctGraphe.h"
#include "editors/IhmLdDoc.h"
#include "graphics/GfxLdCellule.h"
#include "ladder/FctLdDispatcher.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTest>

namespace {

// Drives a ladder project through the command numbers below, handed to Run, and checks the grid of
// element comments. Prendre must come first: it fills the frame, view and document pointers that
// the other helpers use. Deposer then puts an element in a rung, Textes switches the frame to the
// grid, and LigneDe finds an element's row there. The second test closes the project and reads it
// back, so it calls Prendre again before going on.
enum : uint32_t {
    kSaveAs = 57604,
    kClose = 57602,
    kOpen = 57601,
    kCopy = 57634,
    kVueLadder = 32918,
    kVueTextes = 33114,
};

class LdTextesViewTest : public ProgrammeTest {
protected:
    // A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test before a null pointer is used.
    void Prendre()
    {
        QMdiSubWindow* fenetre = Frame()->GetZoneMdi()->activeSubWindow();
        ASSERT_NE(fenetre, nullptr);
        cadre = qobject_cast<CIhmLdEditFrame*>(fenetre->widget());
        ASSERT_NE(cadre, nullptr);
        vue = cadre->GetVueLd();
        // The inner cast is to a reference and throws std::bad_cast on a wrong type; the outer one
        // gives null, which the next line catches.
        doc = dynamic_cast<CIhmLdDoc*>(&dynamic_cast<CIhmProjetDocApp&>(cadre->GetDocument()).Doc());
        ASSERT_NE(doc, nullptr);
        vue->resize(900, 700);
        ProcessEvents();
        vue->RendreImage();
    }
    CFctBase* Element(char lettre, int n) const
    {
        // Elements are named from 1 but numbered from 0: I2 is asked for as ('I', 1).
        return doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t(lettre), uint8_t(n - 1)));
    }
    // The element dropped from its bar on the cell.
    void Deposer(char lettre, int n, int c, int r)
    {
        CFctBase* bloc = Element(lettre, n);
        ASSERT_NE(bloc, nullptr);
        CIhmListeElementsLd* liste = cadre->GetListe(CIhmLdEditFrame::BarreDuType(bloc->GetType()));
        ASSERT_NE(liste, nullptr);
        QListWidgetItem* item = nullptr;
        // The items carry their block number under Qt::UserRole; the scan stops at the first match
        // and leaves item null when there is none.
        for (int i = 0; i < liste->count() && !item; ++i)
            if (liste->item(i)->data(Qt::UserRole).toUInt() == bloc->GetNumero())
                item = liste->item(i);
        ASSERT_NE(item, nullptr);
        // The caller owns what mimeData returns, while the drag events only borrow it, so it has
        // to outlive all three.
        std::unique_ptr<QMimeData> data(liste->model()->mimeData({liste->indexFromItem(item)}));
        const CRect& rect = vue->GetObjet(c, r)->GetRect();
        const CPoint s = vue->GetScrollPos();
        // Centre of the cell, moved from sheet to viewport coordinates: edges 100 and 160 with a
        // scroll of 20 give 130 - 20 = 110.
        const QPoint p((rect.left + rect.right) / 2 - s.x, (rect.top + rect.bottom) / 2 - s.y);
        // Enter, move and drop are sent in the order Qt delivers them in a real drag, without
        // needing the mouse.
        QDragEnterEvent entree(p, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &entree);
        QDragMoveEvent survol(p, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &survol);
        QDropEvent drop(p, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(vue->viewport(), &drop);
        ASSERT_TRUE(drop.isAccepted());
    }
    CIhmLdTextesView* Textes()
    {
        // EXPECT and not ASSERT, which cannot return from a function that has a result; callers
        // test the pointer instead.
        EXPECT_TRUE(Run(kVueTextes));
        ProcessEvents();
        return cadre->GetVueTextes();
    }
    int LigneDe(CIhmGrilleSaisieTextes* grille, CFctBase* element) const
    {
        // Row 0 holds the column headings, so the search starts at 1; -1 means the element is not
        // listed.
        for (int r = 1; r < grille->GetRowCount(); ++r)
            if (grille->GetElement(r) == element)
                return r;
        return -1;
    }

    // Borrowed pointers, valid for the project window Prendre last saw.
    CIhmLdEditFrame* cadre = nullptr;
    CIhmLdEditView* vue = nullptr;
    CIhmLdDoc* doc = nullptr;
};

} // namespace

TEST_F(LdTextesViewTest, ListsEveryFamilyOrTheElementsInUse)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject({}, /*ladder=*/true), nullptr);
    ASSERT_NO_FATAL_FAILURE(Prendre());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 2, 0, 0));

    CIhmLdTextesView* textes = Textes();
    ASSERT_NE(textes, nullptr);
    EXPECT_EQ(cadre->GetVueAffichee(), uint32_t(CIhmLdEditFrame::kVueTextes));
    EXPECT_EQ(cadre->centralWidget(), textes);
    CIhmGrilleSaisieTextes* grille = textes->GetGrille();
    EXPECT_EQ(grille->GetCellText(0, 2), "Commentaire");
    const size_t groupes = doc->GetGraphe()->GetNbGroupes();
    ASSERT_GT(groupes, 1u);
    ASSERT_EQ(textes->GetLignesGroupes().size(), groupes);
    // Every element is listed under its family, numbered from 1.
    const int i1 = LigneDe(grille, Element('I', 1)), i2 = LigneDe(grille, Element('I', 2));
    // Also rules out -1, since i1 - 1 is read below as the family's title row.
    ASSERT_GT(i1, 0);
    EXPECT_EQ(i2, i1 + 1);
    EXPECT_TRUE(grille->IsTitre(i1 - 1));
    EXPECT_EQ(grille->GetCellText(i1, 0), "   01");
    EXPECT_EQ(grille->GetCellText(i2, 1), "I2");
    // Masked so that other state flags of the cell do not matter.
    EXPECT_EQ(grille->GetCellState(i1, 0) & GVIS_READONLY, uint32_t(GVIS_READONLY));
    EXPECT_FALSE(grille->IsCellEditable(i1, 1));

    // Only I2 is in the rungs: every other family shows its title alone.
    textes->GetListe()->setCurrentIndex(1);
    EXPECT_EQ(textes->GetFiltre(), 1);
    // The heading row, one title per family and the single row of I2: 5 families would give 7
    // rows.
    EXPECT_EQ(grille->GetRowCount(), 1 + int(groupes) + 1);
    EXPECT_EQ(LigneDe(grille, Element('I', 1)), -1);
    const int seul = LigneDe(grille, Element('I', 2));
    ASSERT_GT(seul, 0);
    // The number counts the rows shown in the family, so I2 now reads 01 and not 02.
    EXPECT_EQ(grille->GetCellText(seul, 0), "   01");

    // Keyboard moves skip the title rows and stay in the comment column;
    // Copy does nothing while no comment is being typed.
    grille->SetFocusCell(seul, 0);
    grille->setFocus();
    // No other element row is left to move to, so the focus keeps its row and only goes from
    // column 0 to the comment column.
    QTest::keyClick(grille, Qt::Key_Down);
    EXPECT_EQ(grille->GetFocusCell().row, seul);
    EXPECT_EQ(grille->GetFocusCell().col, 2);
    EXPECT_FALSE(IsEnabled(kCopy));

    ASSERT_TRUE(Run(kVueLadder));
    EXPECT_EQ(cadre->centralWidget(), vue);
    // The streamed text is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(LdTextesViewTest, ACommentTypedInTheGridIsKeptThroughSaveAndShownInTheRungs)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject({}, /*ladder=*/true), nullptr);
    ASSERT_NO_FATAL_FAILURE(Prendre());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 1, 0, 0));
    CIhmLdTextesView* textes = Textes();
    ASSERT_NE(textes, nullptr);
    textes->resize(800, 600);
    ProcessEvents();
    CIhmGrilleSaisieTextes* grille = textes->GetGrille();
    const int ligne = LigneDe(grille, Element('I', 1));
    ASSERT_GT(ligne, 0);
    grille->SetFocusCell(ligne, 2);
    grille->setFocus();
    // Return on the focused comment cell opens a line edit inside the grid's viewport, where
    // findChild picks it up.
    QTest::keyClick(grille, Qt::Key_Return);
    auto* edition = grille->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(edition, nullptr) << "the comment is typed in place";
    EXPECT_TRUE(IsEnabled(kCopy));
    edition->setText("Bouton marche");
    // A second Return, sent to the editor itself, commits the text.
    QTest::keyClick(edition, Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(Element('I', 1)->GetCommentaire(), "Bouton marche");
    // The three leading spaces belong to the display; the element keeps the bare text.
    EXPECT_EQ(grille->GetCellText(ligne, 2), "   Bouton marche");
    EXPECT_TRUE(doc->IsModified());

    const std::filesystem::path chemin = Folder() / "Q2User" / "textes.qy2";
    // The answer is set before the command runs, because the file dialog opens inside Run.
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kSaveAs));
    ASSERT_TRUE(Run(kClose));
    AnswerNextFileDialog(chemin);
    ASSERT_TRUE(Run(kOpen));
    // The reopened project has a new window, so the frame, view and document are fetched afresh,
    // and the grid is asked for again below.
    ASSERT_NO_FATAL_FAILURE(Prendre());
    CFctBase* i1 = vue->GetCellule(0, 0)->GetFonction();
    // Compares addresses: the rung cell must refer to the graph's own block, not to a copy with
    // the same comment.
    ASSERT_EQ(i1, Element('I', 1));
    EXPECT_EQ(i1->GetCommentaire(), "Bouton marche");
    textes = Textes();
    ASSERT_NE(textes, nullptr);
    ASSERT_GT(LigneDe(textes->GetGrille(), i1), 0) << "the families of a program read back";
    EXPECT_EQ(textes->GetGrille()->GetCellText(LigneDe(textes->GetGrille(), i1), 2), "   Bouton marche");
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}
