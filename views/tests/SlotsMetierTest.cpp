// The module slots of a business function in the running program: the sample
// library (one slot on a module of the first performance category) on a
// four-slot module. Every way a block leaves the program (Delete, cut, undo,
// a module change, closing) gives the slot back, so that taking the block
// out and bringing it back any number of times is never refused.
#include "FeuilleFbdEssai.h"

#include <QDialog>

namespace {

enum : uint32_t { kChoixModule = 32920, kCut = 57635, kUndo = 57643 };

class SlotsMetierTest : public FeuilleFbdEssai {
protected:
    // The business blocks of the program and their boxes on the sheet.
    int Metiers() const
    {
        int n = 0;
        for (POSITION pos = doc->GetGraphe()->GetBlocs().GetHeadPosition(); pos;)
            if (auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos)); bloc && bloc->GetType() == 201)
                ++n;
        return n;
    }
    CGfxFonction* Boite() const
    {
        for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
            if (auto* box = dynamic_cast<CGfxFonction*>(vue->GetGestVue().GetNext(pos)))
                if (box->GetBloc() && box->GetBloc()->GetType() == 201)
                    return box;
        return nullptr;
    }
    // A key on the sheet, once the command it gives can be taken (the menus
    // follow the selection and the clipboard).
    void Touche(Qt::Key touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier, uint32_t commande = 0)
    {
        vue->setFocus();
        if (commande != 0) {
            ASSERT_TRUE(WaitFor([&] { return Frame()->Commande(commande)->isEnabled(); })) << commande;
        }
        QTest::keyClick(vue, touche, modificateurs);
        ProcessEvents();
    }
    // The block selected by a click on its box, as a user picks it.
    void Choisir()
    {
        CGfxFonction* box = Boite();
        ASSERT_NE(box, nullptr);
        vue->DeselectAll(true);
        Cliquer(box);
        ASSERT_EQ(vue->ObjetsSelectionnes().size(), 1u);
    }
};

} // namespace

#ifdef QUARN_FAKELIBS_DIR
TEST_F(SlotsMetierTest, EveryWayABlockLeavesGivesItsSlotBack)
{
    InstallerMetier("metier_201.so", 201);
    ASSERT_NO_FATAL_FAILURE(Ouvrir("Q2M10RAD"));
    vue->resize(800, 600);
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    ASSERT_EQ(doc->GetRessourceLibre(), 4);
    ASSERT_NE(Bloc(201, CPoint(200, 150)), nullptr);
    EXPECT_EQ(doc->GetRessourceLibre(), 3);

    // Delete, then a new one dropped, five times over: each finds the slot
    // the deleted one gave back.
    for (int i = 0; i < 5; ++i) {
        ASSERT_NO_FATAL_FAILURE(Choisir());
        ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Delete));
        EXPECT_EQ(Metiers(), 0) << i;
        EXPECT_EQ(doc->GetRessourceLibre(), 4) << i;
        ASSERT_NE(Bloc(201, CPoint(200, 150)), nullptr) << i << (messages.calls.empty() ? "" : messages.Textes().front());
        EXPECT_EQ(doc->GetRessourceLibre(), 3) << i;
    }
    // Cut.
    ASSERT_NO_FATAL_FAILURE(Choisir());
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_X, Qt::ControlModifier, kCut));
    EXPECT_EQ(Metiers(), 0);
    EXPECT_EQ(doc->GetRessourceLibre(), 4);
    // Undone: the block and its one slot come back; deleted again, undone
    // again.
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Z, Qt::ControlModifier, kUndo));
    EXPECT_EQ(Metiers(), 1);
    EXPECT_EQ(doc->GetRessourceLibre(), 3);
    ASSERT_NO_FATAL_FAILURE(Choisir());
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Delete));
    EXPECT_EQ(doc->GetRessourceLibre(), 4);
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Z, Qt::ControlModifier, kUndo));
    EXPECT_EQ(Metiers(), 1);
    EXPECT_EQ(doc->GetRessourceLibre(), 3);

    // Another four-slot module: the block keeps its slot there, and gives it
    // back when it leaves.
    ChoisirModule("Q2M12TDD", IIhmProjetDoc::kLangageFbd);
    ASSERT_TRUE(Run(kChoixModule));
    ASSERT_EQ(doc->GetModule()->GetNom(), "Q2M12TDD");
    EXPECT_EQ(Metiers(), 1);
    EXPECT_EQ(doc->GetRessourceLibre(), 3);
    ASSERT_NO_FATAL_FAILURE(Choisir());
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Delete));
    EXPECT_EQ(doc->GetRessourceLibre(), 4);
    ASSERT_NE(Bloc(201, CPoint(200, 150)), nullptr);
    EXPECT_EQ(doc->GetRessourceLibre(), 3);

    // Saved, closed and opened again: one block, one slot.
    ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / "metier.qy2"));
    ASSERT_NO_FATAL_FAILURE(Rattacher());
    EXPECT_EQ(Metiers(), 1);
    EXPECT_EQ(doc->GetRessourceLibre(), 3);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}
#endif
