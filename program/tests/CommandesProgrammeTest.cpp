// The main frame's commands and small dialogs in the running program, as a
// user meets them: help, the compilation report, the recent files, the
// languages of the module and of the simulation, the project's colours.
#include "ProgrammeTestSupport.h"

#include "Language.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"
#include "frames/Menus.h"
#include "views/BaseView.h"

#include "abi/ProgLoad.h"
#include "core/DllDC46.h"
#include "core/DllEnsemble.h"
#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmDlgTransfert.h"
#include "documents/IhmProjetDoc.h"
#include "graphics/GfxGestObjet.h"
#include "platform/Text.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <filesystem>

namespace {

enum : uint32_t {
    kAide = 57670,
    kVerifier = 32916,
    kRecent1 = 57616,
    kFermer = 57602,
    kSimulation = 32812,
    kEdition = 32811,
    kCouleurs = 32932,
    kLangueSimulation = 33097,
    kLangueModule = 33087,
};

// The message that says no help is installed (Windows-1252).
constexpr const char* kAideAbsente = "Aucune page d'aide n'est install\xE9" "e.";

class CommandesProgrammeTest : public ProgrammeTest {
protected:
    CIhmProjetDoc* Projet() const
    {
        auto* app = dynamic_cast<CIhmProjetDocApp*>(Frame()->GetActiveProjetDoc());
        return app ? &app->Doc() : nullptr;
    }
    // The texts of a popup of the menu bar's popup.
    // The languages a language popup shows, opened as a user does: a click
    // on the popup's title, the pointer on the languages' item.
    QStringList Langues(uint32_t popup, uint32_t sousPopup)
    {
        QStringList textes;
        QMenuBar* barre = Frame()->menuBar();
        QMenu* menu = PopupParTexte(*barre, popup);
        if (!menu)
            return textes;
        QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(menu->menuAction()).center());
        QMenu* langues = WaitFor([menu] { return menu->isVisible(); }) ? PopupParTexte(*menu, sousPopup) : nullptr;
        if (langues) {
            QTest::mouseMove(menu, menu->actionGeometry(langues->menuAction()).center());
            if (WaitFor([langues] { return langues->isVisible(); }, std::chrono::seconds(2)))
                for (QAction* action : langues->actions())
                    textes << action->text();
        }
        menu->close();
        ProcessEvents();
        return textes;
    }
    // Fichier > Importer with the file's path typed in the file dialog; the
    // filter the dialog opened on in filtre.
    bool Importer(const std::filesystem::path& fichier, QString* filtre = nullptr)
    {
        constexpr uint32_t kImporter = 32898;
        AnswerNextDialog<QFileDialog>([fichier, filtre](QFileDialog& dialogue) {
            if (filtre)
                *filtre = dialogue.selectedNameFilter();
            const QString chemin = QString::fromStdString(fichier.string());
            if (auto* nom = dialogue.findChild<QLineEdit*>("fileNameEdit")) {
                nom->setFocus();
                nom->clear();
                QTest::keyClicks(nom, chemin);
            }
            dialogue.selectFile(chemin);
            static_cast<QDialog&>(dialogue).accept();
        });
        return ChoisirMenu(IDS_POP_FICHIER, kImporter);
    }
    // A click on the close box of a document window's title bar.
    static void CliquerFermeture(QMdiSubWindow& fenetre)
    {
        QStyleOptionTitleBar options;
        options.initFrom(&fenetre);
        options.titleBarFlags = fenetre.windowFlags();
        options.titleBarState = fenetre.windowState() | Qt::WindowActive;
        options.state |= QStyle::State_Active;
        options.subControls = QStyle::SC_All;
        const int bord = fenetre.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &fenetre);
        const int hauteur = fenetre.style()->pixelMetric(QStyle::PM_TitleBarHeight, &options, &fenetre);
        options.rect = QRect(bord, bord, fenetre.width() - 2 * bord, hauteur - bord);
        const QPoint boite = fenetre.style()
                                 ->subControlRect(QStyle::CC_TitleBar, &options, QStyle::SC_TitleBarCloseButton, &fenetre)
                                 .center();
        // The pointer comes over the box before it is pressed.
        QTest::mouseMove(&fenetre, boite);
        QTest::mouseClick(&fenetre, Qt::LeftButton, {}, boite);
    }
    size_t AidesAbsentes() const
    {
        size_t n = 0;
        for (const std::string& texte : messages.Textes())
            n += texte.find(kAideAbsente) != std::string::npos;
        return n;
    }
};

} // namespace

TEST_F(CommandesProgrammeTest, helpSaysThatNoHelpIsInstalledFromTheMenuAndFromADialog)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Run(kAide));
    ASSERT_EQ(AidesAbsentes(), 1u) << (messages.calls.empty() ? "no message" : messages.Textes().front());
    // The French help, as the program speaks French.
    EXPECT_NE(messages.Textes().front().find("Quarn2_0.chm"), std::string::npos) << messages.Textes().front();

    // The compilation report: Entrée closes it; the help button of the
    // dialogs with help and the report's own "Aide" button both open its
    // help.
    ASSERT_NE(NewProject(), nullptr);
    bool vu = false;
    AnswerNextDialog<CIhmDlgCompilation>([&](CIhmDlgCompilation& rapport) {
        vu = true;
        QApplication::setActiveWindow(&rapport);
        QWidget* focus = rapport.focusWidget() ? rapport.focusWidget() : &rapport;
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_FALSE(rapport.isVisible()) << "Entrée left the report open, focus on "
                                          << focus->metaObject()->className();
        if (rapport.isVisible())
            rapport.reject();
    });
    ASSERT_TRUE(Run(kVerifier));
    ASSERT_TRUE(vu);
    vu = false;
    AnswerNextDialog<CIhmDlgCompilation>([&](CIhmDlgCompilation& rapport) {
        vu = true;
        auto* aide = rapport.findChild<QPushButton*>(QString::number(CIhmDlgHelp::ID_HELP));
        auto* aideRapport = rapport.findChild<QPushButton*>(QString::number(CIhmDlgCompilation::IDC_AIDE));
        ASSERT_NE(aide, nullptr);
        ASSERT_NE(aideRapport, nullptr);
        EXPECT_EQ(aideRapport->text().toStdString(), "Aide");
        QTest::mouseClick(aide, Qt::LeftButton);
        EXPECT_EQ(AidesAbsentes(), 2u);
        QTest::mouseClick(aideRapport, Qt::LeftButton);
        EXPECT_EQ(AidesAbsentes(), 3u);
        for (QPushButton* bouton : rapport.findChildren<QPushButton*>())
            if (bouton->text() == "OK")
                QTest::mouseClick(bouton, Qt::LeftButton);
        EXPECT_FALSE(rapport.isVisible());
        if (rapport.isVisible())
            rapport.reject();
    });
    ASSERT_TRUE(Run(kVerifier));
    EXPECT_TRUE(vu);
}

TEST_F(CommandesProgrammeTest, theRecentFileEntryShowsTheFileAndOpensIt)
{
    ASSERT_TRUE(Start());
    // With no file kept the entry is greyed: it would open nothing.
    EXPECT_FALSE(ChoisirMenu(IDS_POP_FICHIER, kRecent1));
    ASSERT_NE(NewProject(), nullptr);
    EXPECT_FALSE(IsEnabled(kRecent1));
    const std::filesystem::path fichier = Folder() / "recent.qy2";
    AnswerNextFileDialog(fichier);
    ASSERT_TRUE(Run(57604));
    ASSERT_TRUE(std::filesystem::exists(fichier));
    // Shown with its path while the project is open, and after it is closed.
    QAction* entree = Frame()->Commande(kRecent1);
    EXPECT_TRUE(IsEnabled(kRecent1));
    EXPECT_TRUE(entree->text().contains("recent.qy2")) << entree->text().toStdString();
    ASSERT_TRUE(Run(kFermer));
    EXPECT_TRUE(entree->text().contains("recent.qy2")) << entree->text().toStdString();
    ASSERT_TRUE(Run(kRecent1));
    ASSERT_NE(Projet(), nullptr);
    EXPECT_EQ(std::filesystem::path(Projet()->GetPathName()).filename(), "recent.qy2");
    EXPECT_TRUE(entree->text().contains("recent.qy2")) << entree->text().toStdString();
}

TEST_F(CommandesProgrammeTest, theLanguageMenusListTheModulesLanguagesAndSwitchTheSimulatedModule)
{
    ASSERT_TRUE(Start());
    // The module's languages, named, without a document and in edition.
    const QStringList sansDocument = Langues(IDS_POP_MODULE, IDS_POP_LANGUE_MODULE);
    ASSERT_NE(NewProject(), nullptr);
    const QStringList module = Langues(IDS_POP_MODULE, IDS_POP_LANGUE_MODULE);
    ASSERT_EQ(module.size(), 6) << module.join(", ").toStdString();
    EXPECT_EQ(sansDocument, module);
    EXPECT_EQ(module.front().toStdString(), platform::Cp1252ToUtf8(GetLanguageName(0)));
    EXPECT_TRUE(Frame()->AGestionnaire(kLangueModule));

    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(Projet()->GetMode(), IIhmProjetDoc::kSimulation);
    const QStringList simulation = Langues(IDS_POP_SIMULATION, IDS_POP_LANGUE_SIMU);
    ASSERT_EQ(simulation, module);
    // The third language becomes the simulated module's one, and the only
    // one active.
    ASSERT_TRUE(Run(kLangueSimulation + 2));
    const int32_t cible = Projet()->GetCibleSimulation();
    for (uint8_t langue = 0; langue < 6; ++langue) {
        uint32_t etat = 0;
        ASSERT_TRUE(g_DllChargeur.GetEtatLangue(cible, langue, &etat));
        EXPECT_EQ(etat == PROGLOAD_OK, langue == 2) << int(langue);
    }
    ASSERT_TRUE(Run(kLangueSimulation));
    ASSERT_TRUE(Run(kEdition));
}

TEST_F(CommandesProgrammeTest, theEditingSheetsColourShowsOnTheSheetAndSurvivesSaveAndReopen)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(), nullptr);
    const auto vue = [this] { return dynamic_cast<CIhmBaseView*>(Projet()->GetLiveObjet(GFX_VUE_EDITION)); };
    ASSERT_NE(vue(), nullptr);
    const uint32_t vert = 0xC0FFC0;
    // The page's colour under the sheet's top left corner.
    const auto couleurPage = [&] {
        const CRect page = vue()->GetGrilleFeuille().GetRect();
        const CPoint s = vue()->GetScrollPos();
        const QColor c = vue()->RendreImage().pixelColor(page.left - s.x + 5, page.top - s.y + 5);
        return uint32_t(c.red() | (c.green() << 8) | (c.blue() << 16));
    };
    EXPECT_EQ(couleurPage(), 0xFFFFFFu);

    // Unchanged colours applied again leave the project as it was.
    AnswerNextDialog<CIhmDlgCouleurLien>([](CIhmDlgCouleurLien& dialogue) {
        EXPECT_EQ(dialogue.GetCouleurs()[6], 0xFFFFFFu);
        dialogue.findChild<QPushButton*>(QString::number(CIhmDlgCouleurLien::IDC_RETABLIR))->click();
        dialogue.GetOk()->click();
    });
    ASSERT_TRUE(Run(kCouleurs));
    EXPECT_FALSE(Projet()->IsModified());
    EXPECT_EQ(Projet()->GetNbUndo(), 0);

    // The editing window's colour chosen in the system colour dialog.
    AnswerNextDialog<CIhmDlgCouleurLien>([this, vert](CIhmDlgCouleurLien& dialogue) {
        AnswerNextDialog<QColorDialog>([vert](QColorDialog& choix) {
            choix.setCurrentColor(QColor(vert & 0xFF, (vert >> 8) & 0xFF, vert >> 16));
            choix.accept();
        });
        dialogue.findChild<QPushButton*>("1068")->click();
        EXPECT_EQ(dialogue.GetCouleurs()[6], vert);
        dialogue.GetOk()->click();
    });
    ASSERT_TRUE(Run(kCouleurs));
    EXPECT_TRUE(Projet()->IsModified());
    EXPECT_EQ(couleurPage(), vert);

    ASSERT_TRUE(SaveCloseReopen(Folder() / "couleurs.qy2"));
    ASSERT_NE(vue(), nullptr);
    EXPECT_EQ(vue()->GetGrilleFeuille().GetCouleur(), vert);
    EXPECT_EQ(couleurPage(), vert);
    AnswerNextDialog<CIhmDlgCouleurLien>([vert](CIhmDlgCouleurLien& dialogue) {
        EXPECT_EQ(dialogue.GetCouleurs()[6], vert);
        dialogue.reject();
    });
    ASSERT_TRUE(Run(kCouleurs));
}

// Fichier > Importer opens on the project files, as Fichier > Open does; a
// program imported beside the open project has no Module popup on the menu
// bar while its frame is the active one, and gets none back when the views
// switch.
TEST_F(CommandesProgrammeTest, anImportedProgramOpensOnTheProjectFilterAndShowsNoModulePopup)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject({}, /*ladder=*/true), nullptr);
    ASSERT_NE(PopupParTexte(*Frame()->menuBar(), IDS_POP_MODULE), nullptr);
    const std::filesystem::path ancien =
        std::filesystem::path(QUARN_SOURCE_DIR) / "fuzz" / "seeds" / "q1_import" / "well_formed.qrn";
    QString filtre;
    ASSERT_TRUE(Importer(ancien, &filtre));
    EXPECT_TRUE(filtre.endsWith("(*.qy2)")) << filtre.toStdString();
    ASSERT_TRUE(WaitFor([this] { return DocumentsOuverts().size() == 2u; }));
    ProcessEvents();
    ASSERT_NE(Frame()->GetActiveProjetDoc(), nullptr);
    ASSERT_TRUE(Frame()->GetActiveProjetDoc()->IsImport());
    EXPECT_EQ(PopupParTexte(*Frame()->menuBar(), IDS_POP_MODULE), nullptr);
    EXPECT_FALSE(IsEnabled(32837));
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(messages.Textes());
}

// A project file imported beside an open project of its kind is titled
// after its file, as an import: "<file> (en import) - Edition".
TEST_F(CommandesProgrammeTest, aProjectFileImportedBesideAProjectIsTitledAsAnImport)
{
    constexpr uint32_t kImporter = 32898;
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(), nullptr);
    const std::filesystem::path projet = Folder() / "fbd.qy2";
    std::filesystem::copy_file(std::filesystem::path(QUARN_SOURCE_DIR) / "fuzz" / "projets" / "fbd.qy2", projet);
    AnswerNextFileDialog(projet);
    ASSERT_TRUE(ChoisirMenu(IDS_POP_FICHIER, kImporter));
    ASSERT_TRUE(WaitFor([this] { return DocumentsOuverts().size() == 2u; }));
    ProcessEvents();
    QMdiSubWindow* fenetre = Frame()->GetZoneMdi()->activeSubWindow();
    ASSERT_NE(fenetre, nullptr);
    ASSERT_TRUE(Frame()->GetActiveProjetDoc()->IsImport());
    EXPECT_EQ(fenetre->windowTitle(), "fbd.qy2 (en import) - Edition");
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(messages.Textes());
}

// The close box of a program imported beside the project closes the import
// alone (asking first about its changes): the project stays open, its
// window the active one with its menus.
TEST_F(CommandesProgrammeTest, theCloseBoxOfAnImportedProgramClosesItAloneAndLeavesTheProjectOpen)
{
    const std::filesystem::path source(QUARN_SOURCE_DIR);
    struct Cas {
        bool ladder;
        std::filesystem::path fichier;
    };
    const Cas cas[] = {
        {true, source / "fuzz" / "seeds" / "q1_import" / "well_formed.qrn"},
        {false, source / "fuzz" / "projets" / "fbd.qy2"},
    };
    ASSERT_TRUE(Start());
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier.filename().string());
        CIhmProjetDoc* projet = NewProject({}, c.ladder);
        ASSERT_NE(projet, nullptr);
        QMdiSubWindow* fenetreProjet = Frame()->GetZoneMdi()->activeSubWindow();
        ASSERT_NE(fenetreProjet, nullptr);
        ASSERT_TRUE(Importer(c.fichier));
        ASSERT_TRUE(WaitFor([] { return DocumentsOuverts().size() == 2u; }));
        ProcessEvents();
        IIhmProjetDoc* import = Frame()->GetActiveProjetDoc();
        ASSERT_NE(import, nullptr);
        ASSERT_TRUE(import->IsImport());
        QMdiSubWindow* fenetreImport = Frame()->GetZoneMdi()->activeSubWindow();
        ASSERT_NE(fenetreImport, nullptr);
        ASSERT_NE(fenetreImport, fenetreProjet);
        ASSERT_FALSE(fenetreImport->isMaximized());
        // A change, so that the close asks about it: No.
        auto* modifie = dynamic_cast<CIhmProjetDocApp*>(import);
        ASSERT_NE(modifie, nullptr);
        modifie->Doc().SetModifiedFlag(true);
        projet->SetModifiedFlag(true);
        const size_t questions = messages.calls.size();
        AnswerMessage(platform::IDNO);
        CliquerFermeture(*fenetreImport);
        ASSERT_TRUE(WaitFor([] { return DocumentsOuverts().size() == 1u; }))
            << DocumentsOuverts().size() << " documents open";
        ProcessEvents();
        ASSERT_EQ(messages.calls.size(), questions + 1) << ::testing::PrintToString(messages.Textes());
        ASSERT_EQ(DocumentsOuverts().size(), 1u);
        EXPECT_EQ(&DocumentsOuverts().front()->Doc(), projet);
        EXPECT_TRUE(projet->IsModified()) << "the project was not asked about nor touched";
        EXPECT_TRUE(fenetreProjet->isVisible());
        EXPECT_EQ(Frame()->GetZoneMdi()->currentSubWindow(), fenetreProjet);
        ASSERT_NE(Frame()->GetActiveProjetDoc(), nullptr);
        EXPECT_FALSE(Frame()->GetActiveProjetDoc()->IsImport());
        EXPECT_NE(PopupParTexte(*Frame()->menuBar(), IDS_POP_MODULE), nullptr) << "the project's menus";
        projet->SetModifiedFlag(false);
    }
}
