// Every window follows the one state of the project document in the running
// program: a damaged project leaves no document behind; the ladder side views
// follow an undo and a module change; a module change lists what it would
// delete before it deletes anything; undo keeps the views' zoom; the family
// buttons follow a reopened or undone program.
#include "LdEssai.h"
#include "ProgrammeTestSupport.h"

#include "editviews/IhmLdEditFrame.h"
#include "editviews/IhmLdEditView.h"
#include "editviews/IhmLdParamView.h"
#include "editviews/IhmLdTextesView.h"

#include "bars/BarFct.h"
#include "bars/Q2Button.h"
#include "docs/ProjetDocApp.h"
#include "frames/EditFrame.h"
#include "frames/MainFrame.h"
#include "views/BaseView.h"

#include "blocks/FctGraphe.h"
#include "controls/IhmCtrlList.h"
#include "core/DevQ2.h"
#include "core/LangString.h"
#include "documents/IhmLdDoc.h"
#include "core/BaseAbonne.h"
#include "graphics/GfxFctSupervision.h"
#include "graphics/GfxLdCellule.h"
#include "ladder/FctLdDispatcher.h"
#include "platform/Notifier.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <fstream>
#include <random>

namespace {

enum : uint32_t {
    kNew = 57600,
    kOpen = 57601,
    kClose = 57602,
    kSave = 57603,
    kRecent1 = 57616,
    kUndo = 57643,
    kChoixModule = 32920,
    kRenumeroter = 32828,
    kSaisieLadder = 32918,
    kVueParametres = 33113,
    kVueTextes = 33114,
    kEffacer = 57632,
};

// "Le format de fichier n'est pas valide"
constexpr uint32_t kFormatInvalide = 37014;

class EtatDocumentTest : public ProgrammeTest {
protected:
    // A new ladder project on the module, its frame made large.
    void OuvrirLd(const std::string& module)
    {
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(module, /*ladder=*/true), nullptr);
        Prendre();
        ASSERT_NE(doc, nullptr);
        Frame()->GetZoneMdi()->activeSubWindow()->resize(1500, 1000);
        ProcessEvents();
    }
    void Prendre() { PrendreCadreLd(*Frame()->GetZoneMdi(), cadre, vue, doc); }
    CFctBase* Element(char lettre, int n) const
    {
        return doc->GetGraphe()->GetBloc(CFctBase::MakeNumeroBlocLd(uint8_t(lettre), uint8_t(n - 1)));
    }
    void Deposer(char lettre, int n, int c, int r)
    {
        SCOPED_TRACE(std::string(1, lettre) + std::to_string(n));
        DeposerElementLd(*cadre, *vue, Element(lettre, n), c, r);
    }
    // Module > Choix du module, the wizard answered with the module, then
    // the list of what it would delete (when given) answered by liste.
    void ChangerModule(const std::string& module, std::function<void(QDialog&)> liste = {})
    {
        ChoisirModule(module, IIhmProjetDoc::kLangageLd);
        if (liste)
            AnswerNextDialog(std::move(liste));
        ASSERT_TRUE(Run(kChoixModule));
        ProcessEvents();
    }
    // The comment typed on the row of an element in the texts view, as a
    // user does: Enter opens the cell, the text, Enter again.
    void TaperCommentaire(CIhmLdTextesView& textes, uint16_t numero, const QString& texte)
    {
        CIhmGrilleSaisieTextes* grille = textes.GetGrille();
        int ligne = -1;
        for (int r = 1; r < grille->GetRowCount() && ligne < 0; ++r)
            if (CFctBase* element = grille->GetElement(r); element && element->GetNumero() == numero)
                ligne = r;
        ASSERT_GT(ligne, 0) << "the texts view lists element " << numero;
        // The row brought into sight, as a user scrolls to it.
        grille->ScrollToCell(ligne, 0, true);
        ProcessEvents();
        grille->SetFocusCell(ligne, 2);
        grille->setFocus();
        QTest::keyClick(grille, Qt::Key_Return);
        QLineEdit* edition = nullptr;
        for (QLineEdit* e : grille->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                edition = e;
        ASSERT_NE(edition, nullptr) << "the comment of row " << ligne << " is typed in place";
        edition->setText(texte);
        QTest::keyClick(edition, Qt::Key_Return);
        ProcessEvents();
    }

    CIhmLdEditFrame* cadre = nullptr;
    CIhmLdEditView* vue = nullptr;
    CIhmLdDoc* doc = nullptr;
};

// How a damaged project reaches the program.
enum class EVoie { kLigneDeCommande, kMenuOuvrir, kRecent, kDepot };

class ProjetEndommageTest : public EtatDocumentTest, public ::testing::WithParamInterface<EVoie> {};

} // namespace

TEST_P(ProjetEndommageTest, GivesTheMessageOnceLeavesNoDocumentAndNewStillWorks)
{
    const std::filesystem::path chemin = Folder() / "endommage.qy2";
    {
        std::mt19937 alea(33);
        std::ofstream fichier(chemin, std::ios::binary);
        for (int i = 0; i < 4000; ++i)
            fichier.put(char(alea() & 0xFF));
    }
    const QString path = QString::fromStdString(chemin.string());
    switch (GetParam()) {
    case EVoie::kLigneDeCommande:
        ASSERT_TRUE(Start({path}));
        break;
    case EVoie::kMenuOuvrir:
        ASSERT_TRUE(Start());
        AnswerNextFileDialog(chemin);
        ASSERT_TRUE(Run(kOpen));
        break;
    case EVoie::kRecent:
        ASSERT_TRUE(Start());
        AjouterFichierRecent(chemin.string());
        ASSERT_TRUE(Run(kRecent1));
        break;
    case EVoie::kDepot:
        ASSERT_TRUE(Start());
        Frame()->DeposerFichiers({path});
        break;
    }
    ProcessEvents();
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.Textes().front(), LoadLangString(kFormatInvalide));
    // No document: the menus, the commands and the zoom box of no document.
    EXPECT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
    EXPECT_TRUE(DocumentsOuverts().empty());
    EXPECT_FALSE(IsEnabled(kSave));
    EXPECT_FALSE(IsEnabled(kUndo));
    EXPECT_EQ(Frame()->GetComboZoom()->count(), 0);
    // New works as on a fresh start.
    CIhmProjetDoc* nouveau = NewProject();
    ASSERT_NE(nouveau, nullptr);
    EXPECT_EQ(ProjetActif(), nouveau);
    EXPECT_TRUE(IsEnabled(kSave));
    EXPECT_EQ(messages.calls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Voies, ProjetEndommageTest,
    ::testing::Values(EVoie::kLigneDeCommande, EVoie::kMenuOuvrir, EVoie::kRecent, EVoie::kDepot));

TEST_F(EtatDocumentTest, TextsViewFollowsAnUndoAndAModuleChangeAndTakesTheNextComment)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirLd("Q2M12TDD"));
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 2, 0, 1));
    ASSERT_TRUE(Run(kVueTextes));
    CIhmLdTextesView* textes = cadre->GetVueTextes();
    ASSERT_NE(textes, nullptr);
    textes->resize(800, 600);
    ProcessEvents();
    // Over the texts view the menus are those of that view: no Undo there.
    EXPECT_EQ(Frame()->GetKindVueActive(), uint32_t(CIhmMainFrame::kVueLdTextes));
    EXPECT_FALSE(IsEnabled(kUndo));

    // The program is replaced under the view (the undo of the second drop):
    // the rows follow, and the comment goes to the program as it is now.
    const uint16_t i1 = Element('I', 1)->GetNumero();
    doc->OnEditUndo();
    ProcessEvents();
    ASSERT_NO_FATAL_FAILURE(TaperCommentaire(*textes, i1, "Marche"));
    EXPECT_EQ(Element('I', 1)->GetCommentaire(), "Marche");
    EXPECT_EQ(vue->GetCellule(0, 0)->GetFonction(), Element('I', 1));

    // Another module while the view shows (what it would delete accepted):
    // the same.
    ASSERT_NO_FATAL_FAILURE(ChangerModule("Q2M10RDN", [](QDialog& dialogue) { dialogue.accept(); }));
    EXPECT_EQ(doc->GetModule()->GetNom(), "Q2M10RDN");
    ASSERT_NO_FATAL_FAILURE(TaperCommentaire(*textes, i1, "Arret"));
    EXPECT_EQ(Element('I', 1)->GetCommentaire(), "Arret");
    EXPECT_TRUE(doc->IsModified());

    // Back on the rungs, Undo comes back, for the comment first: each one
    // typed is a step of its own ("Changer texte"), taken back alone.
    ASSERT_TRUE(Run(kSaisieLadder));
    EXPECT_EQ(Frame()->GetKindVueActive(), uint32_t(CIhmMainFrame::kVueLdEdition));
    EXPECT_TRUE(IsEnabled(kUndo));
    EXPECT_EQ(doc->GetUndoLibelleId(), 39022u);
    EXPECT_TRUE(Frame()->Commande(kUndo)->text().contains("Changer texte")) << Frame()->Commande(kUndo)->text().toStdString();
    ASSERT_TRUE(Run(kUndo));
    Prendre();
    EXPECT_EQ(doc->GetModule()->GetNom(), "Q2M10RDN");
    EXPECT_EQ(Element('I', 1)->GetCommentaire(), "Marche");
    ASSERT_TRUE(Run(kUndo));
    Prendre();
    EXPECT_EQ(doc->GetModule()->GetNom(), "Q2M12TDD");
    EXPECT_EQ(Element('I', 1)->GetCommentaire(), "Marche") << "the module change's undo keeps the comment before it";
    ASSERT_TRUE(Run(kUndo));
    Prendre();
    EXPECT_EQ(Element('I', 1)->GetCommentaire(), "");
    // The same comment typed again takes no step.
    ASSERT_TRUE(Run(kVueTextes));
    const int pas = doc->GetNbUndo();
    ASSERT_NO_FATAL_FAILURE(TaperCommentaire(*cadre->GetVueTextes(), i1, ""));
    EXPECT_EQ(doc->GetNbUndo(), pas);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(EtatDocumentTest, ParametersViewFollowsAnUndoThenOpensAndSortsTheRowsLeft)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirLd("Q2M12TDD"));
    CIhmListeElementsLd* blocs = cadre->GetListe(CIhmLdEditFrame::ID_BARRE_BLOCS);
    ASSERT_NE(blocs, nullptr);
    ASSERT_GT(blocs->count(), 1);
    std::vector<uint16_t> numeros;
    for (int i = 0; i < 2; ++i) {
        numeros.push_back(uint16_t(blocs->item(i)->data(Qt::UserRole).toUInt()));
        ASSERT_NO_FATAL_FAILURE(Deposer(char(numeros.back() >> 8), (numeros.back() & 0xFF) + 1, 0, i));
    }
    ASSERT_TRUE(Run(kVueParametres));
    CIhmLdParamView* parametres = cadre->GetVueParametres();
    ASSERT_NE(parametres, nullptr);
    parametres->resize(900, 600);
    ProcessEvents();
    QTreeWidget* liste = parametres->GetListe().GetListe();
    ASSERT_EQ(liste->topLevelItemCount(), 2);

    // The second drop undone under the view: one row, for the block that
    // stays, which is the program's block of now.
    doc->OnEditUndo();
    ProcessEvents();
    ASSERT_EQ(liste->topLevelItemCount(), 1);
    CFctBase* reste = parametres->GetListe().GetBloc(0);
    ASSERT_NE(reste, nullptr);
    EXPECT_EQ(reste, doc->GetGraphe()->GetBloc(numeros[0]));

    // A header click sorts the row left; a double click opens its block.
    ASSERT_NO_FATAL_FAILURE(CliquerEnTete(*liste, 2));
    ASSERT_NO_FATAL_FAILURE(CliquerEnTete(*liste, 2));
    EXPECT_EQ(parametres->GetListe().GetBloc(0), reste);
    bool ouvert = false;
    AnswerNextDialog([&ouvert](QDialog& dialogue) {
        ouvert = true;
        dialogue.reject();
    });
    const QRect ligne = liste->visualItemRect(liste->topLevelItem(0));
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, ligne.center());
    ProcessEvents();
    EXPECT_TRUE(ouvert);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(EtatDocumentTest, AModuleChangeThatLosesTheClockAsksFirstAndCancelChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirLd("Q2M12TDD"));
    ASSERT_NE(Element('H', 1), nullptr) << "the module has a clock";
    ASSERT_NO_FATAL_FAILURE(Deposer('H', 1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(Deposer('Q', 1, LD_COLONNE_BOBINE, 0));
    const uint16_t h1 = Element('H', 1)->GetNumero();
    const int pas = doc->GetNbUndo();

    // The list names the clock element before anything is deleted; Cancel.
    QStringList lignes;
    ASSERT_NO_FATAL_FAILURE(ChangerModule("Q2M10RDN", [&lignes](QDialog& dialogue) {
        if (auto* liste = dialogue.findChild<QListWidget*>())
            for (int i = 0; i < liste->count(); ++i)
                lignes << liste->item(i)->text();
        dialogue.reject();
    }));
    EXPECT_TRUE(lignes.filter("H1").size() == 1) << lignes.join("|").toStdString();
    EXPECT_EQ(doc->GetModule()->GetNom(), "Q2M12TDD");
    EXPECT_EQ(doc->GetGraphe()->GetBloc(h1), Element('H', 1));
    EXPECT_EQ(vue->GetCellule(0, 0)->GetFonction(), Element('H', 1));
    EXPECT_EQ(doc->GetNbUndo(), pas) << "no undo step for nothing";

    // Accepted: the module changes, and nothing shows the clock any more.
    ASSERT_NO_FATAL_FAILURE(ChangerModule("Q2M10RDN", [](QDialog& dialogue) { dialogue.accept(); }));
    EXPECT_EQ(doc->GetModule()->GetNom(), "Q2M10RDN");
    EXPECT_EQ(doc->GetGraphe()->GetBloc(h1), nullptr);
    EXPECT_EQ(vue->GetCellule(0, 0)->GetFonction(), nullptr);
    EXPECT_EQ(doc->GetGrille()->GetBlocCellule(0, 0), nullptr);
    EXPECT_NE(doc->GetGrille()->GetBlocCellule(0, LD_COLONNE_BOBINE), nullptr) << "Q1 stays";
    EXPECT_EQ(doc->GetNbUndo(), pas + 1);
    // Undo brings the clock back into its cell.
    ASSERT_TRUE(Run(kUndo));
    Prendre();
    EXPECT_EQ(doc->GetModule()->GetNom(), "Q2M12TDD");
    ASSERT_NE(Element('H', 1), nullptr);
    EXPECT_EQ(doc->GetGrille()->GetBlocCellule(0, 0), Element('H', 1));
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(EtatDocumentTest, TheFamilyButtonsKeepTheModulesOrderThroughAReopenAndAnUndo)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirLd("Q2M12TDD"));
    // The families of the buttons, in their order, and of the texts view.
    const auto ordre = [this] {
        auto* familles = qobject_cast<CIhmQ2BarFct*>(cadre->GetBarreGroupes());
        QStringList bulles;
        for (size_t k = 0; familles && k < familles->GetNbBoutons(); ++k)
            if (CIhmQ2Button* bouton = familles->GetBouton(CIhmQ2BarFct::ID_PREMIER_GROUPE + uint32_t(k)))
                bulles << bouton->toolTip();
        return bulles;
    };
    const auto titres = [this] {
        EXPECT_TRUE(Run(kVueTextes));
        CIhmLdTextesView* textes = cadre->GetVueTextes();
        QStringList t;
        for (unsigned ligne : textes->GetLignesGroupes())
            t << QString::fromStdString(textes->GetGrille()->GetCellText(int(ligne), 0));
        EXPECT_TRUE(Run(kSaisieLadder));
        return t;
    };
    const QStringList module = ordre();
    ASSERT_GT(module.size(), 3);
    const QStringList textesModule = titres();
    ASSERT_EQ(textesModule.size(), module.size());
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 1, 0, 0));

    ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / "familles.qy2"));
    Prendre();
    EXPECT_EQ(ordre(), module) << "after opening the saved project";
    EXPECT_EQ(titres(), textesModule);

    ASSERT_NO_FATAL_FAILURE(Deposer('I', 2, 0, 1));
    ASSERT_TRUE(Run(kUndo));
    Prendre();
    EXPECT_EQ(ordre(), module) << "after an undo";
    EXPECT_EQ(titres(), textesModule);

    // Another module's families come in that module's order, kept by an
    // undo and a redo of the change (its undo's undo) alike.
    ASSERT_NO_FATAL_FAILURE(ChangerModule("Q2M10RDN", [](QDialog& dialogue) { dialogue.accept(); }));
    const QStringList autre = ordre();
    EXPECT_NE(autre, module);
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 3, 0, 2));
    ASSERT_TRUE(Run(kUndo));
    Prendre();
    EXPECT_EQ(ordre(), autre);
    ASSERT_TRUE(Run(kUndo));
    Prendre();
    EXPECT_EQ(ordre(), module);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}

TEST_F(EtatDocumentTest, UndoKeepsTheZoomOfTheSheetAndTheZoomBoxShowsIt)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(), nullptr);
    auto* edition = qobject_cast<CIhmEditFrame*>(Frame()->GetZoneMdi()->activeSubWindow()->widget());
    ASSERT_NE(edition, nullptr);
    CIhmBaseView* feuille = edition->GetVue();
    ASSERT_NE(feuille, nullptr);
    QComboBox* zoom = Frame()->GetComboZoom();
    const int index = zoom->findText("150", Qt::MatchContains);
    ASSERT_GE(index, 0);
    zoom->setCurrentIndex(index);
    emit zoom->activated(index);
    ProcessEvents();
    uint8_t num = 0;
    uint8_t den = 0;
    feuille->GetZoom(num, den);
    ASSERT_EQ(num * 2, den * 3);
    feuille->verticalScrollBar()->setValue(feuille->verticalScrollBar()->maximum() / 2);
    const int defilement = feuille->verticalScrollBar()->value();

    ASSERT_TRUE(Run(kRenumeroter));
    ASSERT_TRUE(Run(kUndo));
    ProcessEvents();
    feuille->GetZoom(num, den);
    EXPECT_EQ(num * 2, den * 3) << "the sheet keeps 150 %";
    EXPECT_EQ(feuille->verticalScrollBar()->value(), defilement);
    EXPECT_TRUE(zoom->currentText().contains("150"));

    // No document, no zoom (the changes are not saved).
    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kClose));
    EXPECT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
    EXPECT_EQ(zoom->count(), 0);
}

TEST_F(EtatDocumentTest, ClearingTheLastCellOfAnElementTakesItsBoxOffTheSupervisionSheet)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirLd("Q2M12TDD"));
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(Deposer('I', 1, 0, 1));
    ASSERT_NO_FATAL_FAILURE(Deposer('Q', 1, LD_COLONNE_BOBINE, 0));
    auto* feuille = dynamic_cast<CIhmBaseView*>(doc->GetLiveObjet(GFX_VUE_SUPERVISION));
    ASSERT_NE(feuille, nullptr);
    // I1 and Q1 laid on the supervision sheet.
    for (CFctBase* element : {Element('I', 1), Element('Q', 1)}) {
        CGfxFctSupervision* boite = CGfxFctSupervision::Create({120, 80});
        ::AddAbonne(element, boite);
        feuille->GetGestVue().AddObjet(boite);
    }
    const auto boites = [&](CFctBase* element) {
        int n = 0;
        for (POSITION pos = feuille->GetGestVue().GetHeadPosition(); pos;)
            if (CBaseObjet* objet = feuille->GetGestVue().GetNext(pos); objet
                && objet->GetKind() == OBJ_GFX_FCT_SUPERVISION
                && static_cast<CGfxFctSupervision*>(objet)->GetFonction() == element)
                ++n;
        return n;
    };
    const auto effacer = [&](int c, int r) {
        vue->DeselectAll(true);
        vue->SelectObjet(vue->GetObjet(c, r));
        ASSERT_TRUE(Run(kEffacer));
    };
    // Q1's only cell cleared: its box goes. I1 is still in row 2: its box stays.
    ASSERT_NO_FATAL_FAILURE(effacer(LD_COLONNE_BOBINE, 0));
    ASSERT_NO_FATAL_FAILURE(effacer(0, 0));
    EXPECT_EQ(boites(Element('Q', 1)), 0);
    EXPECT_EQ(boites(Element('I', 1)), 1);
    ASSERT_NO_FATAL_FAILURE(effacer(0, 1));
    EXPECT_EQ(boites(Element('I', 1)), 0);
    EXPECT_TRUE(messages.calls.empty()) << messages.Textes().front();
}
