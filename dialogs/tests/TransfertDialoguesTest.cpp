// The dialogs of compiling and transferring: the wait dialog's progress and
// retry warning, the compile report's figures and warnings, the write
// options' password rules and the password dialog's attempt lines.
#include "dialogs/IhmDlgTransfert.h"

#include "AppTestSupport.h"

#include "controls/IhmCtrlFlexGrid.h"
#include "controls/IhmCtrlProgress.h"
#include "platform/Notifier.h"
#include "platform/Sync.h"
#include "platform/Travail.h"
#include "platform/Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

namespace {

// These tests build the real dialogs, feed them through their setters, fields or a shared Travail,
// and read the results back through their getters, mostly without showing them. What a dialog
// would ask or tell the user goes to a RecordingNotifier, which a ScopedNotifier puts in place for
// the scope; the tests count its calls and compare its texts. The wait dialogs close themselves
// only while events are processed, so those tests run the event loop. The fixtures share one
// SetUp, because Qt needs its application object before a widget is built.
class TransfertDialogues : public ::testing::Test {
protected:
    void SetUp() override { EnsureApp(); }
};
// The fixtures add nothing of their own; each one gives its dialog a separate suite name to filter
// and report by.
class AttenteProgressTest : public TransfertDialogues {};
class CompilationTest : public TransfertDialogues {};
class OptionEcritureTest : public TransfertDialogues {};
class PasswordTest : public TransfertDialogues {};

// Yields UTF-8, so accented texts compare with the literals here and print readably when a check
// fails.
std::string U(const QString& s)
{
    return s.toStdString();
}

TEST_F(AttenteProgressTest, aSecondAttemptRestartsTheBarAndWarnsWithItsNumber)
{
    auto travail = std::make_shared<platform::Travail>();
    // The text id picks the transfer wording; the next test leaves it out and gets the general
    // one.
    CIhmDlgAttenteProgress dialogue(travail, 41231);
    EXPECT_EQ(U(dialogue.GetTexte()), "Transfert du programme du PC vers le module en cours...\nVeuillez patienter !");
    // Reported from a worker thread, shown by the dialog's own thread.
    std::thread([travail] { travail->Avancer(200, 120, 1); }).join();
    dialogue.Rafraichir();
    EXPECT_EQ(dialogue.GetProgress()->GetMax(), 200);
    EXPECT_EQ(dialogue.GetProgress()->GetPos(), 120);
    EXPECT_TRUE(dialogue.GetAvertissement().isEmpty());
    // A lower position of the same attempt keeps the highest.
    travail->Avancer(200, 80, 1);
    dialogue.Rafraichir();
    EXPECT_EQ(dialogue.GetProgress()->GetPos(), 120);
    // The second attempt starts again from its own position.
    travail->Avancer(200, 40, 0x102);
    dialogue.Rafraichir();
    EXPECT_EQ(dialogue.GetProgress()->GetPos(), 40);
    // 0x102 is 258, yet the attempt shown is 2: the higher bits of the reported value are not part
    // of the number.
    EXPECT_EQ(dialogue.GetEssai(), 2);
    EXPECT_EQ(U(dialogue.GetAvertissement()), "Avertissement ! Problème de transfert : tentative n°: 2 ...");
    // A total of 0 is no report.
    travail->Avancer(0, 190, 2);
    dialogue.Rafraichir();
    // 190 is above 40 and would win under the highest-position rule, so an unmoved bar shows that
    // the whole report was dropped.
    EXPECT_EQ(dialogue.GetProgress()->GetPos(), 40);
}

TEST_F(AttenteProgressTest, theDefaultTextAndReportsAfterTheDialogIsGone)
{
    // The dialog and the thread's lambda each get the shared pointer, so the work outlives the
    // inner scope that destroys the dialog.
    auto travail = std::make_shared<platform::Travail>();
    {
        CIhmDlgAttenteProgress dialogue(travail);
        EXPECT_EQ(U(dialogue.GetTexte()), "Travail en cours...\nVeuillez patienter !");
    }
    // The worker may still report after the dialog closed: to the work it holds.
    std::thread([travail] { travail->Avancer(100, 10, 1); }).join();
    platform::Travail::SAvancement avancement;
    ASSERT_TRUE(travail->PrendreAvancement(avancement));
    EXPECT_EQ(avancement.position, 10u);
}

// Escape (or the close box) on a wait dialog: interruptible work is asked
// whether to stop; the dialog stays until the work has ended, then closes
// itself. Work that cannot stop, and the busy animation, ignore it.
TEST_F(AttenteProgressTest, escapeAsksToStopInterruptibleWorkAndIsIgnoredOtherwise)
{
    platform::RecordingNotifier messages;
    platform::ScopedNotifier route(messages);
    // The first two fields are the input, the last two what is expected: whether the user is
    // asked, and whether a stop is then requested.
    struct Cas {
        bool interruptible;
        int reponse;
        bool question;
        bool arret;
    };
    for (const Cas c : {Cas{false, platform::IDYES, false, false}, Cas{true, platform::IDNO, true, false},
                        Cas{true, platform::IDYES, true, true}}) {
        // Interruptible work adds 10 to the answer's code, so the two IDYES rows carry different
        // traces.
        SCOPED_TRACE(c.interruptible * 10 + c.reponse);
        // The notifier is shared by all rows, so its calls are emptied for the counts below to
        // start at zero.
        messages.calls.clear();
        messages.answers = {c.reponse};
        auto travail = std::make_shared<platform::Travail>();
        travail->SetInterruptible(c.interruptible);
        CIhmDlgAttenteProgress dialogue(travail, 41231);
        dialogue.show();
        dialogue.reject();
        EXPECT_TRUE(dialogue.isVisible());
        EXPECT_EQ(messages.calls.size(), c.question ? 1u : 0u);
        if (c.question) {
            // Notifier texts arrive in code page 1252 and are converted before they meet a UTF-8
            // literal.
            EXPECT_EQ(platform::Cp1252ToUtf8(messages.calls[0].text),
                      "Voulez-vous interrompre le transfert en cours ?");
        }
        EXPECT_EQ(travail->IsArretDemande(), c.arret);
        // Asked once: a second Escape does not ask again once the stop is asked.
        if (c.arret) {
            dialogue.reject();
            EXPECT_EQ(messages.calls.size(), 1u);
        }
        travail->Terminer(0);
        QTest::qWait(0);
        // Returns as soon as the dialog has closed; the 60 s is only an upper bound for a slow
        // machine.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogue.isVisible(); }, 60000));
        // The end of the work closes the dialog as accepted, even though reject() was called and a
        // stop may have been requested.
        EXPECT_EQ(dialogue.result(), QDialog::Accepted);
    }

    messages.calls.clear();
    auto compilation = std::make_shared<platform::Travail>();
    CIhmDlgAnim anim(compilation);
    anim.show();
    anim.reject();
    EXPECT_TRUE(anim.isVisible());
    EXPECT_TRUE(messages.calls.empty());
    compilation->Terminer(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !anim.isVisible(); }, 60000));
}

TEST_F(CompilationTest, durationsAreShownInMillisecondsWithTheSeparator)
{
    // The last three digits follow the comma, padded with zeros: 12345 gives 12 and 345, 5 gives 0
    // and 005.
    EXPECT_EQ(CIhmDlgCompilation::FormatDuree(12345), "12,345");
    EXPECT_EQ(CIhmDlgCompilation::FormatDuree(5), "0,005");
    EXPECT_EQ(CIhmDlgCompilation::FormatDuree(0), "0,000");
}

// Words not set here stay 0. The figures differ from one another so that a value shown in the
// wrong grid cell is noticed.
std::array<uint32_t, 19> Record()
{
    std::array<uint32_t, 19> mots{};
    // Parameters just conforming, booleans not conforming.
    mots[0] = 2;
    mots[1] = 100;
    mots[2] = 120;
    mots[3] = 3;
    mots[4] = 300;
    mots[5] = 256;
    mots[10] = 40;
    mots[11] = 8192;
    mots[16] = 12345;
    mots[17] = 20;
    mots[18] = 10;
    return mots;
}

TEST_F(CompilationTest, theReportShowsTheZonesStatusesDurationAndPeriod)
{
    // Kept in a named local because the dialog receives a bare pointer to these bytes.
    const auto mots = Record();
    CIhmDlgCompilation dialogue(false, reinterpret_cast<const uint8_t*>(mots.data()));
    dialogue.SetMultiplicateur(3);
    dialogue.SetCode(0);
    dialogue.Initialiser();
    EXPECT_EQ(U(dialogue.GetResultat()), "COMPILATION RÉUSSIE.");
    CIhmCtrlFlexGrid& g = *dialogue.GetGrille();
    EXPECT_EQ(g.GetTextMatrix(1, 1), "100");
    EXPECT_EQ(g.GetTextMatrix(1, 2), "120");
    EXPECT_EQ(g.GetTextMatrix(4, 1), "40");
    EXPECT_EQ(g.GetTextMatrix(5, 1), "12,345");
    EXPECT_EQ(g.GetTextMatrix(5, 2), "20");
    // Word 18 is multiplied by the multiplier: 10 x 3 = 30, while word 17 above is shown as it
    // stands.
    EXPECT_EQ(g.GetTextMatrix(6, 2), "30");
    EXPECT_TRUE(dialogue.IsNonConformesVisible());
    EXPECT_NE(U(dialogue.GetNonConformes()).find("Les résultats affichés en rouge sont non conformes."),
              std::string::npos);
    // isHidden() reads the widget's own flag; isVisible() would be false anyway, as the dialog is
    // never shown.
    EXPECT_TRUE(dialogue.GetComposants()->isHidden());
    EXPECT_TRUE(dialogue.GetAvertissements().empty());
}

TEST_F(CompilationTest, warningsOfTheSpecialFunctionsAndOfALongPeriod)
{
    // With a record of zeros, the warnings can come only from the multiplier and the display flag.
    const std::array<uint32_t, 19> mots{};
    struct Cas {
        uint16_t multiplicateur;
        bool display;
        int nombre;
    };
    // 5 and 6 sit on either side of the front panel's limit; the display row keeps the multiplier
    // at 1, so its two warnings owe nothing to that limit.
    for (const Cas& c : {Cas{5, false, 0}, Cas{6, false, 1}, Cas{1, true, 2}}) {
        SCOPED_TRACE(c.multiplicateur);
        CIhmDlgCompilation dialogue(false, reinterpret_cast<const uint8_t*>(mots.data()));
        dialogue.SetMultiplicateur(c.multiplicateur);
        dialogue.SetDisplay(c.display);
        dialogue.Initialiser();
        const std::string& texte = dialogue.GetAvertissements();
        if (c.nombre == 0) {
            EXPECT_TRUE(texte.empty());
            continue;
        }
        // The text opens with the number of warnings and a space, "2 " for the display row.
        EXPECT_EQ(texte.substr(0, 2), std::to_string(c.nombre) + " ");
        // Compares both ways: the front panel warning must be there above 5 and absent otherwise.
        EXPECT_EQ(texte.find("Utilisation de la face avant") != std::string::npos, c.multiplicateur > 5);
        if (c.display) {
            EXPECT_NE(texte.find("1. Utilisation de la fonction \"DISPLAY\""), std::string::npos);
            EXPECT_NE(texte.find("2. Watchdog"), std::string::npos);
            // With DISPLAY in use, the cell that otherwise shows word 17 holds an X.
            EXPECT_EQ(dialogue.GetGrille()->GetTextMatrix(5, 2), "X");
        }
    }
}

TEST_F(OptionEcritureTest, thePasswordRulesOnOk)
{
    // A null message means that OK must pass silently; valeur is compared only in that case.
    struct Cas {
        const char* mdp;
        const char* confirmation;
        bool accepte;
        const char* message;
        uint16_t valeur;
    };
    // "123" matches its confirmation, so only its length can refuse it, and the last row shows
    // that an empty confirmation counts as a different one.
    const Cas cas[] = {
        {"", "", true, nullptr, 0},
        {"1234", "1234", true, nullptr, 1234},
        {"123", "123", false, "Mot de passe incomplet (4 digits obligatoires).", 0},
        {"1234", "4321", false, "Mot de passe de confirmation différent.", 0},
        {"1234", "", false, "Mot de passe de confirmation différent.", 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.mdp + std::string("/") + c.confirmation);
        platform::RecordingNotifier messages;
        platform::ScopedNotifier route(messages);
        CIhmDlgOptionEcriture dialogue(true);
        // The password fields are disabled until protection is on, as the next test shows for a
        // new dialog.
        dialogue.SetProtection(true);
        EXPECT_TRUE(dialogue.GetChampMotDePasse()->isEnabled());
        dialogue.GetChampMotDePasse()->setText(c.mdp);
        dialogue.GetChampConfirmation()->setText(c.confirmation);
        dialogue.accept();
        EXPECT_EQ(dialogue.result() == QDialog::Accepted, c.accepte);
        if (c.message) {
            ASSERT_EQ(messages.calls.size(), 1u);
            EXPECT_EQ(platform::Cp1252ToUtf8(messages.calls[0].text), c.message);
        } else {
            EXPECT_TRUE(messages.calls.empty());
            EXPECT_EQ(dialogue.GetMotDePasse(), c.valeur);
            // Protection was switched on for every row, but an empty password gives 0 and turns it
            // off again.
            EXPECT_EQ(dialogue.GetProtection(), c.valeur != 0);
        }
    }
}

TEST_F(OptionEcritureTest, theLanguageDecidesTheLockAndAStoredZeroIsEmpty)
{
    CIhmDlgOptionEcriture fbd(true);
    CIhmDlgOptionEcriture ladder(false);
    // isVisibleTo() tells whether the box would appear if the dialog were shown, so neither dialog
    // has to be opened.
    EXPECT_TRUE(fbd.Case(CIhmDlgOptionEcriture::IDC_VERROU)->isVisibleTo(&fbd));
    EXPECT_FALSE(fbd.Case(CIhmDlgOptionEcriture::IDC_ZX)->isVisibleTo(&fbd));
    EXPECT_FALSE(ladder.Case(CIhmDlgOptionEcriture::IDC_VERROU)->isVisibleTo(&ladder));
    EXPECT_TRUE(ladder.Case(CIhmDlgOptionEcriture::IDC_ZX)->isVisibleTo(&ladder));
    fbd.SetMotDePasse(0);
    EXPECT_TRUE(fbd.GetChampMotDePasse()->text().isEmpty());
    EXPECT_FALSE(fbd.GetChampMotDePasse()->isEnabled());
    EXPECT_TRUE(fbd.GetSauver());
}

TEST_F(PasswordTest, theAttemptLineAndTheRangeCheck)
{
    // -1 stands for no failed attempt yet; 36 and 37 select the fourth and fifth attempt lines.
    EXPECT_EQ(U(CIhmDlgPassword(-1).GetMessage()), "Le programme du module est protégé par un mot de passe.");
    EXPECT_EQ(U(CIhmDlgPassword(36).GetMessage()), "Mot de passe erroné (quatrième tentative).");
    EXPECT_EQ(U(CIhmDlgPassword(37).GetMessage()), "Mot de passe erroné (cinquième et dernière tentative).");

    platform::RecordingNotifier messages;
    platform::ScopedNotifier route(messages);
    CIhmDlgPassword dialogue;
    EXPECT_TRUE(dialogue.GetChamp()->text().isEmpty());
    dialogue.GetChamp()->setText("12345");
    dialogue.accept();
    // A refused entry leaves the dialog usable: the same object accepts the next one.
    EXPECT_NE(dialogue.result(), QDialog::Accepted);
    EXPECT_EQ(messages.calls.size(), 1u);
    dialogue.GetChamp()->setText("0042");
    dialogue.accept();
    EXPECT_EQ(dialogue.result(), QDialog::Accepted);
    // The digits are read as decimal despite the leading zeros; read as octal, 0042 would give 34.
    EXPECT_EQ(dialogue.GetMotDePasse(), 42);
}

} // namespace
