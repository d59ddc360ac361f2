// The module slots of a business function in the running program: the sample
// library (one slot on a module of the first performance category) on a
// four-slot module. Every way a block leaves the program (Delete, cut, undo,
// a module change, closing) gives the slot back, so that taking the block
// out and bringing it back any number of times is never refused.
#include "FeuilleFbdEssai.h"

#include "core/LangString.h"

#include <QDialog>
#include <QImage>

namespace {

enum : uint32_t { kChoixModule = 32920, kCopy = 57634, kCut = 57635, kPaste = 57637, kUndo = 57643 };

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
    std::vector<CGfxFonction*> Boites() const
    {
        std::vector<CGfxFonction*> boites;
        for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
            if (auto* box = dynamic_cast<CGfxFonction*>(vue->GetGestVue().GetNext(pos)))
                if (box->GetBloc() && box->GetBloc()->GetType() == 201)
                    boites.push_back(box);
        return boites;
    }
    CGfxFonction* Boite() const
    {
        const std::vector<CGfxFonction*> boites = Boites();
        return boites.empty() ? nullptr : boites.front();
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

// Copied and pasted with the keys, a business block comes with its box and
// pins. Beside the first block of its function it takes no slot of its own;
// pasted alone, it takes the function's slot, and the undone paste gives it
// back.
TEST_F(SlotsMetierTest, APastedBlockComesWithItsBoxAndItsSlot)
{
    InstallerMetier("metier_201.so", 201);
    ASSERT_NO_FATAL_FAILURE(Ouvrir("Q2M10RAD"));
    vue->resize(800, 600);
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    ASSERT_NE(Bloc(201, CPoint(200, 150)), nullptr);
    ASSERT_EQ(doc->GetRessourceLibre(), 3);

    ASSERT_NO_FATAL_FAILURE(Choisir());
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_C, Qt::ControlModifier, kCopy));
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_V, Qt::ControlModifier, kPaste));
    EXPECT_EQ(Metiers(), 2);
    const std::vector<CGfxFonction*> boites = Boites();
    ASSERT_EQ(boites.size(), 2u);
    EXPECT_NE(boites[0]->GetBloc(), boites[1]->GetBloc());
    const size_t pins = PinsDe(boites[0]).size();
    EXPECT_EQ(PinsDe(boites[1]).size(), pins);
    EXPECT_EQ(doc->GetRessourceLibre(), 3);
    // The sheet draws the pasted box as it draws the first one, apart from
    // the first.
    EXPECT_TRUE((boites[0]->GetRect() & boites[1]->GetRect()).IsRectEmpty());
    vue->DeselectAll(true);
    const QImage image = vue->RendreImage();
    const CPoint scroll = vue->GetScrollPos();
    const auto dessin = [&](CGfxFonction* box) {
        CRect r = box->GetRect();
        r.DeflateRect(2, 2);
        return image.copy(r.left - scroll.x, r.top - scroll.y, r.Width(), r.Height());
    };
    const QImage premier = dessin(boites[0]);
    int encre = 0;
    for (int y = 0; y < premier.height(); ++y)
        for (int x = 0; x < premier.width(); ++x)
            encre += (premier.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(encre, 0);
    EXPECT_EQ(dessin(boites[1]), premier);
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Z, Qt::ControlModifier, kUndo));
    EXPECT_EQ(Metiers(), 1);
    EXPECT_EQ(Boites().size(), 1u);
    EXPECT_EQ(doc->GetRessourceLibre(), 3);

    // The first one deleted, the copy pasted alone takes the slot it gave
    // back; undone, the paste gives it back again.
    ASSERT_NO_FATAL_FAILURE(Choisir());
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Delete));
    ASSERT_EQ(doc->GetRessourceLibre(), 4);
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_V, Qt::ControlModifier, kPaste));
    EXPECT_EQ(Metiers(), 1);
    ASSERT_EQ(Boites().size(), 1u);
    EXPECT_EQ(PinsDe(Boite()).size(), pins);
    EXPECT_EQ(doc->GetRessourceLibre(), 3);
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_Z, Qt::ControlModifier, kUndo));
    EXPECT_EQ(Metiers(), 0);
    EXPECT_TRUE(Boites().empty());
    EXPECT_EQ(doc->GetRessourceLibre(), 4);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

// A business function whose loadable code for the module's software is not
// installed: each block of it that joins the program, new or pasted, tells the user with the function's code that the
// program could not go to the module; the block is added all the same. Once
// the code is installed, a paste says nothing.
TEST_F(SlotsMetierTest, ABlockWithoutItsLoadableCodeIsToldWithItsFunctionCodeAndStillAdded)
{
    InstallerMetier("metier_201.so", 201, false);
    ASSERT_NO_FATAL_FAILURE(Ouvrir("Q2M10RAD"));
    vue->resize(800, 600);
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    const std::string attendu = FormatLang(37116, 201);
    ASSERT_NE(attendu.find("201"), std::string::npos);

    // A new block, as a drop from the palette makes it.
    ASSERT_NE(Bloc(201, CPoint(200, 150)), nullptr);
    EXPECT_EQ(Metiers(), 1);
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.Textes()[0], attendu);

    ASSERT_NO_FATAL_FAILURE(Choisir());
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_C, Qt::ControlModifier, kCopy));
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_V, Qt::ControlModifier, kPaste));
    EXPECT_EQ(Metiers(), 2);
    ASSERT_EQ(messages.calls.size(), 2u);
    EXPECT_EQ(messages.Textes()[1], attendu);

    InstallerBinaireMetier(201, doc->GetModule()->GetDesc().versionLogiciel[0]);
    ASSERT_NO_FATAL_FAILURE(Touche(Qt::Key_V, Qt::ControlModifier, kPaste));
    EXPECT_EQ(Metiers(), 3);
    EXPECT_EQ(messages.calls.size(), 2u) << messages.Textes().back();
}
#endif
