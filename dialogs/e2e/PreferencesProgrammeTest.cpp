// The preferences and About commands of the running program: the languages,
// the working folder and the options applied on OK, the default link
// colours that new projects take, and the versions the About box lists.
#include "ProgrammeTestSupport.h"

#include "Language.h"
#include "Settings.h"
#include "frames/MainFrame.h"

#include "dialogs/IhmAboutDlg.h"
#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmDlgPreferences.h"
#include "core/LangString.h"
#include "documents/IhmProjetDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>

#include <fstream>

namespace {

enum : uint32_t { kPreferences = 32900, kAbout = 57664 };
constexpr unsigned kAllemand = 2;

class PreferencesProgrammeTest : public ProgrammeTest {};

TEST_F(PreferencesProgrammeTest, okAppliesTheFolderTheOptionsAndTheLanguageWithOneRestartMessage)
{
    // A second interface language installed beside the program.
    std::ofstream(Folder() / "Lang_2.ini") << "[CHAINES]\n";
    ASSERT_TRUE(Start());
    const unsigned langue = GetLangue();
    ASSERT_NE(langue, kAllemand);
    const std::filesystem::path dossier = Folder() / "travail";

    // First run: the same language, a folder typed without its separator,
    // the options changed.
    AnswerNextDialog<CIhmDlgPreferences>([&](CIhmDlgPreferences& d) {
        EXPECT_GE(d.m_pLangue->findData(kAllemand), 0);
        EXPECT_EQ(d.m_pDossier->text().toStdString(), AppSettings().m_strDossierUtilisateur);
        d.m_pDossier->setText(QString::fromStdString(dossier.string()));
        d.m_pPasBienvenue->setChecked(true);
        d.m_pPause->setChecked(!AppSettings().m_bSimuEnPause);
        d.accept();
    });
    const bool pause = AppSettings().m_bSimuEnPause;
    ASSERT_TRUE(Run(kPreferences));
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_EQ(AppSettings().m_strDossierUtilisateur, dossier.string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(dossier));
    EXPECT_EQ(std::filesystem::current_path(), dossier);
    EXPECT_FALSE(AppSettings().m_bBienvenue);
    EXPECT_NE(AppSettings().m_bSimuEnPause, pause);

    // Second run: another language; the module and simulation languages
    // follow the choice, and the restart is asked for once.
    AnswerNextDialog<CIhmDlgPreferences>([&](CIhmDlgPreferences& d) {
        d.m_pLangue->setCurrentIndex(d.m_pLangue->findData(kAllemand));
        EXPECT_EQ(d.m_pLangueModule->currentIndex(), d.m_pLangue->currentIndex());
        EXPECT_EQ(d.m_pLangueSimu->currentIndex(), d.m_pLangue->currentIndex());
        d.accept();
    });
    ASSERT_TRUE(Run(kPreferences));
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.Textes()[0], LoadLangString(38126));
    EXPECT_EQ(OpenProfile()->value("Lang").toString(), QString::number(kAllemand));
    // The interface keeps its language until the next start.
    EXPECT_EQ(GetLangue(), langue);
}

TEST_F(PreferencesProgrammeTest, theLanguageBoxListsTheInstalledLanguagesAndNamesTheOneTheTextsShowIn)
{
    // German installed beside the program; English chosen, its texts not
    // installed: the program shows its built-in French texts.
    std::ofstream(Folder() / "Lang_2.ini") << "[CHAINES]\n";
    ASSERT_TRUE(Start());
    SetLangue(1);
    ASSERT_EQ(GetLangueTextes(), 0u);
    AnswerNextDialog<CIhmDlgPreferences>([&](CIhmDlgPreferences& d) {
        std::vector<unsigned> listees;
        for (int i = 0; i < d.m_pLangue->count(); ++i)
            listees.push_back(d.m_pLangue->itemData(i).toUInt());
        EXPECT_EQ(listees, (std::vector<unsigned>{0, kAllemand}));
        EXPECT_EQ(d.m_pLangue->currentText(), QString::fromUtf8("Français"));
        d.accept();
    });
    ASSERT_TRUE(Run(kPreferences));
    // Nothing changed: no restart is asked for.
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(messages.Textes());
}

TEST_F(PreferencesProgrammeTest, defaultLinkColoursReachTheNextNewProject)
{
    ASSERT_TRUE(Start());
    AnswerNextDialog<CIhmDlgPreferences>([](CIhmDlgPreferences& d) {
        d.m_pCouleurs->click();
        d.reject();
    });
    AnswerNextDialog([](QDialog& dialogue) {
        auto* d = dynamic_cast<CIhmDlgCouleurLien*>(&dialogue);
        ASSERT_NE(d, nullptr);
        d->SetCouleur(0, 0x123456);
        d->accept();
    });
    ASSERT_TRUE(Run(kPreferences));
    // Cancelling the preferences keeps what the colours dialog set.
    EXPECT_EQ(AppSettings().m_CouleursLiens[0], 0x123456u);
    CIhmProjetDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetCouleursLiens()[0], 0x123456u);
}

TEST_F(PreferencesProgrammeTest, aboutListsTheProgramTheCatalogueAndEveryLibrary)
{
    ASSERT_TRUE(Start());
    QStringList elements;
    QStringList versions;
    AnswerNextDialog<CAboutDlg>([&](CAboutDlg& d) {
        for (int i = 0; i < d.GetListe()->topLevelItemCount(); ++i) {
            elements << d.GetListe()->topLevelItem(i)->text(0);
            versions << d.GetListe()->topLevelItem(i)->text(1);
        }
        d.accept();
    });
    ASSERT_TRUE(Run(kAbout));
    ASSERT_GE(elements.size(), 12);
    // Last gathered first: the program, the catalogue, the module software.
    EXPECT_EQ(elements[0], "Quarn2");
    EXPECT_EQ(versions[0], "2.0.7");
    EXPECT_EQ(elements[1], "Catalogue (Q2dc15_ctlg.tq2)");
    EXPECT_EQ(elements[2], "DC51");
    const QStringList bibliotheques = {"seriallink.so", "progload.so", "progparse.so", "rungplay.so",
        "blockplay.so", "sharedvars.so", "livewatch.so", "progbuild.so", "logicdefs.so"};
    EXPECT_EQ(elements.mid(3, 9), bibliotheques);
    for (int i = 3; i < 12; ++i)
        EXPECT_NE(versions[i], "255.255") << elements[i].toStdString();
}

} // namespace
