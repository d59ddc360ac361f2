// The dialogs around a program that meets the module: the path shortening of
// the rebuild choice, the version differences' rows and second question, and
// the deleted blocks' columns.
#include "dialogs/IhmDlgProgrammeModule.h"

#include "AppTestSupport.h"

#include "platform/Notifier.h"
#include "platform/Text.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Exercises the dialogs for a program that does not match the module, and the path shortening one
// of them uses. RaccourcirChemin is a plain function tested without an application, while the
// dialog tests go through the fixture for EnsureApp. Each dialog receives its data in its
// constructor, as a path, a binary record or a list of strings, and the tests read back its texts,
// rows and choices. The version question is answered by a recording notifier, so no box waits for
// a user.
class ProgrammeModuleDialogues : public ::testing::Test {
protected:
    void SetUp() override { EnsureApp(); }
};

TEST(RaccourcirCheminTest, aLongPathKeepsItsRootAndTheLongestTailThatFits)
{
    struct Cas {
        const char* chemin;
        size_t limite;
        const char* attendu;
    };
    const std::string dossiers(71, 'd');
    const std::string cent = "C:\\Projets\\" + dossiers + "\\atelier\\usine.qw2";
    // The tail grows by whole folders while it fits. With limit 30, "/.../usine/ligne/prog.qw2"
    // takes 25 characters and adding "/atelier" would make 33, so it stops there. The server name
    // counts as the root of a network path.
    const Cas cas[] = {
        {"C:\\a\\b.qw2", 64, "C:\\a\\b.qw2"},                         // fits whole
        {cent.c_str(), 64, "C:\\...\\atelier\\usine.qw2"},           // root, dots, tail
        {cent.c_str(), 8, "usine.qw2"},                               // below the name's length
        {cent.c_str(), 14, "usine.qw2"},                              // root + name + 5 do not fit
        {"\\\\serveur\\partage\\tres\\long\\chemin\\prog.qw2", 32, "\\\\serveur\\...\\chemin\\prog.qw2"},
        {"/home/utilisateur/projets/atelier/usine/ligne/prog.qw2", 30, "/.../usine/ligne/prog.qw2"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.chemin);
        const std::string r = RaccourcirChemin(c.chemin, c.limite);
        EXPECT_EQ(r, c.attendu);
        // The limit binds only results with dots. A bare file name is returned whole even when too
        // long, as with the 9 characters of usine.qw2 against a limit of 8.
        if (std::string(c.attendu).find("...") != std::string::npos) {
            EXPECT_LE(r.size(), c.limite);
        }
    }
    // Confirms the length of the sample: 11 characters of root and first folder, 71 of filler and
    // 18 of tail.
    EXPECT_EQ(cent.size(), 100u);
}

TEST_F(ProgrammeModuleDialogues, theRebuildChoiceNamesTheFileAndOpensThePathOnlyForTheSecondChoice)
{
    // An empty path means no file was found: the message changes, and the automatic choice is
    // preset with the path field closed.
    CIhmDlgContructionProg sans("");
    EXPECT_EQ(sans.GetMessage().toStdString(),
              "Le fichier correspondant au programme lu dans le module n'a pas été trouvé, choisir l'une des "
              "options suivantes :");
    EXPECT_EQ(sans.GetChoix(), CIhmDlgContructionProg::kAutomatique);
    EXPECT_FALSE(sans.GetChampChemin()->isEnabled());
    sans.SetChoix(CIhmDlgContructionProg::kFichier);
    EXPECT_TRUE(sans.GetChampChemin()->isEnabled());

    const std::string chemin = "/projets/" + std::string(80, 'x') + "/usine.qw2";
    CIhmDlgContructionProg avec(chemin);
    EXPECT_EQ(avec.GetMessage().toStdString(),
              "Fichier " + RaccourcirChemin(chemin, 64) + " différent du programme lu dans le module., choisir "
              "l'une des options suivantes :");
    // Only the message is shortened; the 99-character path itself must come back whole, since it
    // is the one used to open a file.
    EXPECT_EQ(avec.GetChemin(), chemin);
}

TEST_F(ProgrammeModuleDialogues, versionDifferencesShowKnownFunctionsAndAcceptOnlyOnTheSecondYes)
{
    // Two entries: function 201 known to the workshop, 250 unknown.
    uint8_t enregistrement[2 + 12] = {2, 0, 201, 0, 3, 2, 7, 1, 250, 0, 5, 1, 0, 1};
    // The record starts with a two-byte count, low byte first, followed by six bytes per entry
    // that open with the function number: 201, 0 is 201. The callback supplies the workshop's name
    // and version, while the 2.7 of the module column comes from the entry.
    CIhmDlgDiffVersion dialogue(enregistrement, [](uint16_t numero, std::string& nom, std::string& version) {
        if (numero != 201)
            return false;
        nom = "PID";
        version = "2.8";
        return true;
    });
    QTreeWidget* liste = dialogue.GetListe();
    ASSERT_EQ(liste->topLevelItemCount(), 2);
    EXPECT_EQ(liste->headerItem()->text(2).toStdString(), "Version/release module");
    EXPECT_EQ(liste->topLevelItem(0)->text(0).toStdString(), "PID");
    EXPECT_EQ(liste->topLevelItem(0)->text(1).toStdString(), "2.8");
    EXPECT_EQ(liste->topLevelItem(0)->text(2).toStdString(), "2.7");
    // When the callback returns false the row is still listed, with its name left empty.
    EXPECT_TRUE(liste->topLevelItem(1)->text(0).isEmpty());

    platform::RecordingNotifier messages;
    platform::ScopedNotifier route(messages);
    // The answers are used up in order, one per question: the first accept gets no and leaves the
    // dialog unaccepted, the second gets yes.
    messages.answers = {platform::IDNO, platform::IDYES};
    dialogue.accept();
    EXPECT_NE(dialogue.result(), QDialog::Accepted);
    dialogue.accept();
    EXPECT_EQ(dialogue.result(), QDialog::Accepted);
    ASSERT_EQ(messages.calls.size(), 2u);
    // Message texts are Windows-1252 and this source is UTF-8, so the text is converted before it
    // is compared.
    EXPECT_EQ(platform::Cp1252ToUtf8(messages.calls[0].text),
              "Le programme doit être effacé avant d'effacer des fonctions métier.\nVoulez-vous continuer ?");
}

TEST_F(ProgrammeModuleDialogues, deletedBlocksSplitAtTheFirstLineFeedOrShowOnlyTheDescription)
{
    // The first entry has two line feeds: the number ends at the first, and the second stays
    // inside the description.
    const std::vector<std::string> entrees = {"12\nBloc inconnu\nsur deux lignes", "40\nType 230 absent"};
    CIhmDlgListeFonctionSuppr avecNumeros(entrees);
    ASSERT_EQ(avecNumeros.GetListe()->columnCount(), 2);
    EXPECT_EQ(avecNumeros.GetListe()->topLevelItem(0)->text(0).toStdString(), "12");
    EXPECT_EQ(avecNumeros.GetListe()->topLevelItem(0)->text(1).toStdString(), "Bloc inconnu\nsur deux lignes");
    EXPECT_EQ(avecNumeros.GetListe()->topLevelItem(1)->text(0).toStdString(), "40");

    // With false the number column goes, and the number must also disappear from the text: the
    // second row shows "Type 230 absent" without its 40.
    CIhmDlgListeFonctionSuppr sansNumeros(entrees, false);
    ASSERT_EQ(sansNumeros.GetListe()->columnCount(), 1);
    EXPECT_EQ(sansNumeros.GetListe()->headerItem()->text(0).toStdString(), "Description de l'erreur");
    EXPECT_EQ(sansNumeros.GetListe()->topLevelItem(1)->text(0).toStdString(), "Type 230 absent");
}

} // namespace
