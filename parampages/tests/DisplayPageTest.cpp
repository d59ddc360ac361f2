// The display page over display blocks of one program on the shipped
// definition: the screen picture, the fit rule, and switching blocks.
#include "FbdDefTestSupport.h"
#include "ParamPagesTestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "blocks/FbdDisplay.h"
#include "controls/IhmCtrlFlexGrid.h"
#include "parampages/IhmParamFbdDisplay.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

namespace {

// Two display blocks, a and b, live in one graph, so a page opened on one also finds the other.
// Notifications go to a recorder, which lets the tests read a message instead of facing a dialog.
class DisplayPageTest : public FbdDefTest {
protected:
    void SetUp() override
    {
        FbdDefTest::SetUp();
        EnsureApp();
        touched.push_back(CFctFbdDisplay::kType);
        graphe.Init(&document);
        a = graphe.NewBloc(CFctFbdDisplay::kType, &document);
        b = graphe.NewBloc(CFctFbdDisplay::kType, &document);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
    }
    void TearDown() override
    {
        // The blocks go before the base fixture is torn down, and while source, which an input may
        // be linked to, still exists.
        graphe.DeleteBlocs();
        FbdDefTest::TearDown();
    }
    // A text item at (column, line), both 0-based.
    static void Texte(CFctBase& bloc, const std::string& texte, uint32_t colonne, uint32_t ligne)
    {
        // Words 0 to 3 hold the kind, column, line and length, then one character per word. "ABC"
        // at (16, 0) gives the text kind, 16, 0, 3, 65, 66, 67.
        bloc.SetParamMot(0, FCT_AFFICHAGE_TEXTE);
        bloc.SetParamMot(1, colonne);
        bloc.SetParamMot(2, ligne);
        bloc.SetParamMot(3, static_cast<uint32_t>(texte.size()));
        for (size_t i = 0; i < texte.size(); ++i)
            bloc.SetParamMot(4 + static_cast<int>(i), static_cast<uint8_t>(texte[i]));
        // The word count depends on the text length, so it is updated once the words are in place.
        bloc.UpdateNbMots();
    }
    std::unique_ptr<CIhmParamFbdDisplay> Page(CFctBase* bloc)
    {
        auto page = std::make_unique<CIhmParamFbdDisplay>();
        // The block comes first, then its parameters, then the controls that display them. The
        // record is freed when the helper returns, while the page lives on.
        page->SetFct(bloc);
        auto record = std::make_unique<FCTMET_DES_PARAM>();
        bloc->GetParams(*record);
        page->LoadParams(*record);
        page->EnsureInit();
        return page;
    }
    static std::string Ligne(CIhmCtrlFlexGrid& g, long ligne)
    {
        std::string texte;
        // An empty cell is rendered as a dot, so a dot in the result may also be a real one, such
        // as a decimal point.
        for (long c = 0; c < 18; ++c) {
            const std::string cellule = g.GetTextMatrix(ligne, c);
            texte += cellule.empty() ? "." : cellule;
        }
        return texte;
    }
    static long Fond(CIhmCtrlFlexGrid& g, long ligne, long colonne)
    {
        // The colour is read from the grid's current cell, so this helper moves the selection.
        g.SetRow(ligne);
        g.SetCol(colonne);
        return g.GetCellBackColor();
    }
    template <class T = QWidget>
    static T* Item(CIhmParamFbdDisplay& page, int id)
    {
        // The cast is unchecked: T must be the control's real type.
        return static_cast<T*>(page.GetDlgItem(id));
    }

    CFctGraphe graphe;
    CFctBase* a = nullptr;
    CFctBase* b = nullptr;
    SFctSortieRec source;
    platform::RecordingNotifier notes;
    // Declared after notes, so it is destroyed first and does not outlive the recorder it refers
    // to.
    platform::ScopedNotifier garde{notes};
};

TEST_F(DisplayPageTest, TheScreenShowsEveryBlockAndWarnsOfOverlaps)
{
    // Column 16 leaves two cells on an 18-column line: A and B take 16 and 17, and C wraps to cell
    // 0 of the next line.
    Texte(*a, "ABC", 16, 0);
    b->SetLienEntree(1, &source);
    b->SetModeAffichage();
    b->SetParamMot(1, 0);
    b->SetParamMot(2, 1);
    b->SetParamMot(5, 2);
    auto page = Page(a);
    EXPECT_EQ(page->GetNbBlocs(), 2);
    // The fields count from 1 and the words from 0, so column 16 shows as 17.
    EXPECT_EQ(Item<QLineEdit>(*page, CIhmParamFbdDisplay::IDC_COLONNE)->text(), "17");
    EXPECT_EQ(Item<QLineEdit>(*page, CIhmParamFbdDisplay::IDC_LIGNE)->text(), "1");
    EXPECT_EQ(Item<QComboBox>(*page, CIhmParamFbdDisplay::IDC_BLOCS)->count(), 2);
    CIhmCtrlFlexGrid& g = page->GetEcran();
    // The edited text runs on to the next line, where the value's
    // placeholder stands: they share a cell.
    EXPECT_EQ(Ligne(g, 0), "................AB");
    // The placeholder is "****.**" from cell 0, and the edited C is drawn over its first star.
    EXPECT_EQ(Ligne(g, 1), "C***.**...........");
    EXPECT_EQ(Fond(g, 0, 16), long(CIhmParamFbdDisplay::COULEUR_EDITE));
    EXPECT_EQ(Fond(g, 1, 0), long(CIhmParamFbdDisplay::COULEUR_RECOUVERT));
    EXPECT_EQ(Fond(g, 1, 1), long(CIhmParamFbdDisplay::COULEUR_AUTRE));
    EXPECT_EQ(Fond(g, 2, 0), long(CIhmParamFbdDisplay::COULEUR_VIDE));
    auto* avertissement = Item<QLabel>(*page, CIhmParamFbdDisplay::IDC_AVERTISSEMENT);
    EXPECT_TRUE(page->IsRecouvert());
    EXPECT_FALSE(avertissement->isHidden());
    EXPECT_EQ(avertissement->text(), "Avertissement : un (ou plusieurs) message(s) peuvent être recouvert(s)");
    // Moved apart, nothing is covered.
    Item<QLineEdit>(*page, CIhmParamFbdDisplay::IDC_COLONNE)->setText("1");
    // Reading the fields and writing them back makes the page take the new column before the kind
    // changes.
    ASSERT_TRUE(page->UpdateData(true));
    page->UpdateData(false);
    Item<QRadioButton>(*page, CIhmParamFbdDisplay::IDC_HEURE)->click();
    EXPECT_EQ(Ligne(g, 0), "HH:MM.............");
    EXPECT_FALSE(page->IsRecouvert());
    EXPECT_TRUE(avertissement->isHidden());
}

TEST_F(DisplayPageTest, AnItemThatLeavesTheScreenIsRefusedAndKeepsItsValue)
{
    // Eighteen characters from column 0 fill the last line exactly, which still fits.
    Texte(*a, "ABCDEFGHIJKLMNOPQR", 0, 3);
    auto page = Page(a);
    EXPECT_TRUE(page->Tient());
    auto* colonne = Item<QLineEdit>(*page, CIhmParamFbdDisplay::IDC_COLONNE);
    colonne->setText("2");
    // Field value 2 is column 1, so the text would need cells 1 to 18 and the line ends at 17.
    EXPECT_FALSE(page->UpdateData(true));
    ASSERT_EQ(notes.calls.size(), 1u);
    EXPECT_EQ(platform::Cp1252ToUtf8(notes.calls[0].text), "Erreur : l'élément à afficher déborde de l'écran.");
    // A refusal restores the member as well as the field.
    EXPECT_EQ(page->m_nColonne, 1);
    EXPECT_EQ(colonne->text(), "1");
    // A text typed past the end of the screen loses its last characters.
    auto* texte = Item<QLineEdit>(*page, CIhmParamFbdDisplay::IDC_TEXTE);
    texte->setText("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(texte->text(), "ABCDEFGHIJKLMNOPQR");
}

TEST_F(DisplayPageTest, OkAppliesTheSettingsOfEveryBlockEdited)
{
    Texte(*a, "A", 0, 0);
    Texte(*b, "B", 0, 2);
    auto page = Page(a);
    Item<QRadioButton>(*page, CIhmParamFbdDisplay::IDC_DATE)->click();
    Item<QLineEdit>(*page, CIhmParamFbdDisplay::IDC_LIGNE)->setText("2");
    // Switching blocks keeps the edits of the block being left inside the page.
    ASSERT_TRUE(page->ChoisitBloc(1));
    EXPECT_EQ(page->m_strTexte, "B");
    EXPECT_EQ(page->m_nLigne, 3);
    Item<QLineEdit>(*page, CIhmParamFbdDisplay::IDC_TEXTE)->setText("BONJOUR");
    ASSERT_TRUE(page->ChoisitBloc(0));
    EXPECT_EQ(page->m_nGenre, CIhmParamFbdDisplay::GENRE_DATE);
    // The block still holds its text kind, 16, although the page already shows a date: nothing is
    // written before OK.
    EXPECT_EQ(a->GetParamMot(0), 16u);
    EXPECT_TRUE(page->OnOK());
    EXPECT_EQ(a->GetParamMot(0), 2u);
    EXPECT_EQ(a->GetParamMot(2), 1u);
    EXPECT_EQ(b->GetParamMot(3), 7u);
    EXPECT_EQ(b->GetParamMot(4), uint32_t('B'));
    // Seven characters occupy words 4 to 10, so the final R is in word 10.
    EXPECT_EQ(b->GetParamMot(10), uint32_t('R'));
    EXPECT_EQ(b->GetParamMot(2), 2u);
}

TEST_F(DisplayPageTest, OutsideEditionNothingCanBeChangedOrApplied)
{
    Texte(*a, "A", 0, 0);
    // The mode is changed before the page opens, so the controls are initialised under simulation.
    document.mode = FCT_MODE_SIMULATION;
    auto page = Page(a);
    for (int id : {CIhmParamFbdDisplay::IDC_COLONNE, CIhmParamFbdDisplay::IDC_DATE, CIhmParamFbdDisplay::IDC_BLOCS})
        EXPECT_FALSE(Item(*page, id)->isEnabled()) << id;
    EXPECT_TRUE(Item<QLineEdit>(*page, CIhmParamFbdDisplay::IDC_TEXTE)->isReadOnly());
    // Setting the member directly bypasses the disabled fields. OK succeeds, yet the line word
    // stays 0 where an applied edit would give 2.
    page->m_nLigne = 3;
    EXPECT_TRUE(page->OnOK());
    EXPECT_EQ(a->GetParamMot(2), 0u);
}

} // namespace
