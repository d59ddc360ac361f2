// Module commands over a dialled modem call, through the running program: a
// fake Hayes modem on a pseudo-terminal whose far end, once connected, is a
// fake module. Each command dials the module's number, runs on the call's
// port and hangs up afterwards; monitoring and the remote front panel keep
// the call while they watch the module.
#include "LatenceBoucle.h"
#include "ModuleBrancheEssai.h"

#include "AtelierApp.h"
#include "Language.h"
#include "Settings.h"

#include "editviews/IhmFaceAvantView.h"

#include "core/ModemLignes.h"
#include "dialogs/ModemPanel.h"
#include "dialogs/IhmDlgComConfig.h"
#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmDlgTransfert.h"
#include "fakemodem/FakeModem.h"
#include "fakemodule/FakeModule.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QSettings>
#include <QLineEdit>
#include <QWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

enum : uint32_t {
    kEdition = 32811,
    kMonitoring = 32813,
    kStopModule = 32927,
    kFaceAvantMarche = 32954,
    kFaceAvantArret = 32955,
    kCommunication = 33085,
};

class ModemProgrammeTest : public ModuleBrancheTest {
protected:
    void SetUp() override
    {
        ModuleBrancheTest::SetUp();
        // The module behind the remote modem answers the data of the call.
        modem.SetFarEnd([this](std::string& recu) {
            std::string reponse;
            std::string trame;
            while (testsupport::FakeModule::TakeFrame(recu, &trame))
                for (const std::string& morceau : module.HandleFrame(trame).parts)
                    reponse += morceau;
            return reponse;
        });
        SModemDeclare declare;
        declare.nom = "Modem essai";
        declare.port = modem.PortName();
        ModemsDeclares() = {declare};
    }
    void TearDown() override
    {
        ModuleBrancheTest::TearDown();
        ModemsDeclares().clear();
    }

    // The program started with the modem link: the modem, its number, and a
    // serial port that is none, so that only the call can reach the module;
    // a new project with its program, the module behind the modem its own.
    void Demarrer(CIhmProjetDoc*& projet)
    {
        ASSERT_TRUE(Start());
        CAppSettings& settings = AppSettings();
        settings.m_bModem = true;
        settings.m_strModem = "Modem essai";
        settings.m_strTelephone = "0123456789";
        ASSERT_TRUE(SetPortLiaison("nulle"));
        projet = NewProject();
        ASSERT_NE(projet, nullptr);
        ASSERT_NO_FATAL_FAILURE(Programme(*projet));
        PreparerModule(module, *projet->GetModule());
    }

    // The modem's configuration in the settings, as the panel keeps it.
    static void Regler(const SModemConfig& config)
    {
        const std::vector<uint8_t> bloc = config.Encode();
        AppSettings().SetModemBlock(bloc.data(), bloc.size());
    }

    int Appels() const
    {
        const auto commandes = modem.Commands();
        return static_cast<int>(std::count_if(commandes.begin(), commandes.end(),
            [](const std::string& c) { return c.rfind("ATDT0123456789", 0) == 0; }));
    }
    bool Raccroche() { return WaitFor([&] { return !modem.OffHook(); }, std::chrono::seconds(30)); }

    testsupport::FakeModule module;
    testsupport::FakeModem modem;
};

TEST_F(ModemProgrammeTest, writeCompareStopMonitoringAndTheRemotePanelRunOverACallHungUpAfterEach)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(Demarrer(projet));

    // PC > Module: dialled, written, hung up.
    ASSERT_NO_FATAL_FAILURE(EcrireJusquauMessage());
    EXPECT_EQ(splashs, std::vector<std::string>{"Ecriture dans le module réussie."});
    EXPECT_EQ(Appels(), 1);
    EXPECT_TRUE(module.ProgramPresent());
    EXPECT_TRUE(Raccroche());
    EXPECT_TRUE(modem.WaitForCommand("ATH", 30000));

    // Compare: a call of its own, the program found identical.
    messages.calls.clear();
    ASSERT_TRUE(Run(kComparer));
    ASSERT_TRUE(WaitFor([&] { return !messages.calls.empty(); }, std::chrono::seconds(60)));
    EXPECT_EQ(Textes(), std::vector<std::string>{
        "Les contenus de la \"fenêtre programme\" et du module sont identiques."});
    EXPECT_EQ(Appels(), 2);
    EXPECT_TRUE(Raccroche());

    // Module > STOP: a call of its own.
    module.SetRunning(true);
    splashs.clear();
    SuivreDialogues();
    ASSERT_TRUE(Run(kStopModule));
    ASSERT_TRUE(WaitFor([&] { return !splashs.empty(); }, std::chrono::seconds(30)))
        << ::testing::PrintToString(Textes());
    EXPECT_EQ(splashs, std::vector<std::string>{"Arrêt du module réussi"});
    EXPECT_FALSE(module.Running());
    EXPECT_EQ(Appels(), 3);
    EXPECT_TRUE(Raccroche());
    ForgetDialogAnswers();

    // Monitoring keeps its call until edition comes back.
    module.SetRunning(true);
    messages.calls.clear();
    SuivreDialogues();
    ASSERT_TRUE(Run(kMonitoring));
    ASSERT_EQ(projet->GetMode(), IIhmProjetDoc::kSupervision) << ::testing::PrintToString(Textes());
    EXPECT_TRUE(WaitFor([&] { return projet->GetEtatCible() == PROGLOAD_RUN; }, std::chrono::seconds(30)));
    // Passes of the monitoring later, the call is still up.
    EXPECT_TRUE(WaitForRounds(*projet, 3));
    EXPECT_TRUE(modem.OffHook());
    EXPECT_EQ(Appels(), 4);
    // The link pane says the modem is connected while the call is up.
    EXPECT_EQ(Frame()->GetPaneLiaison()->text(), "Modem essai connecté");
    ForgetDialogAnswers();
    ASSERT_TRUE(Run(kEdition));
    EXPECT_EQ(projet->GetMode(), IIhmProjetDoc::kEdition);
    EXPECT_TRUE(Raccroche());
    EXPECT_TRUE(WaitFor([&] { return Frame()->GetPaneLiaison()->text() == "Modem essai déconnecté"; }));
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(Textes());

    // The remote front panel keeps its call, sends its keys over it, and its
    // stop hangs up.
    AnswerMessage(platform::IDNO);   // the project is not saved
    ASSERT_TRUE(Run(kFaceAvantMarche));
    ForgetDialogAnswers();
    const IIhmProjetDoc* panneau = Frame()->GetActiveProjetDoc();
    ASSERT_TRUE(panneau && panneau->IsFaceAvant()) << ::testing::PrintToString(Textes());
    EXPECT_EQ(Appels(), 5);
    CIhmFaceAvantView* vue = nullptr;
    for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
        if (auto* v = fenetre->findChild<CIhmFaceAvantView*>())
            vue = v;
    ASSERT_NE(vue, nullptr);
    module.ClearRequests();
    vue->setFocus();
    QTest::keyPress(vue, Qt::Key_Up);
    QTest::keyRelease(vue, Qt::Key_Up);
    const auto touches = [&] {
        std::vector<uint8_t> t;
        for (const testsupport::ModuleRequest& r : module.Requests())
            if (r.function == 0x10 && r.address == testsupport::page::kKey && !r.data.empty())
                t.push_back(r.data[0]);
        return t;
    };
    EXPECT_TRUE(WaitFor([&] { return touches().size() >= 2; }));
    EXPECT_EQ(touches(), (std::vector<uint8_t>{0x08, 0x00}));
    EXPECT_TRUE(modem.OffHook());
    ASSERT_TRUE(Run(kFaceAvantArret));
    EXPECT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
    EXPECT_TRUE(Raccroche());
}

// Raccrocher clicked at once, while the far end answers the dial: the
// modem, in data mode, is brought back to command mode (silence, escape
// sequence, silence) before "ATH0" goes out as a command. The window goes on
// with its work through these waits: a timer ticks before "ATH0" goes out.
TEST_F(ModemProgrammeTest, hangingUpATestCallLeavesTheWindowAliveThroughTheModemsWaits)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(Demarrer(projet));
    SModemConfig config;
    config.delaiGarde = 400;
    Regler(config);
    int topsAvantAth0 = 0;
    bool raccroche = false;
    AnswerNextDialog<CIhmDlgComConfig>([&](CIhmDlgComConfig& dialogue) {
        QPushButton* tester = dialogue.GetBouton(CIhmDlgComConfig::IDC_TESTER);
        QTest::mouseClick(tester, Qt::LeftButton);
        EXPECT_TRUE(dialogue.IsConnecte());
        QTimer minuterie;
        minuterie.setInterval(40);
        QObject::connect(&minuterie, &QTimer::timeout, [&] {
            const auto commandes = modem.Commands();
            if (std::find(commandes.begin(), commandes.end(), "ATH0") == commandes.end())
                ++topsAvantAth0;
        });
        minuterie.start();
        // Raccrocher.
        QTest::mouseClick(tester, Qt::LeftButton);
        minuterie.stop();
        raccroche = !dialogue.IsConnecte();
        dialogue.reject();
    });
    ASSERT_TRUE(Run(kCommunication));
    EXPECT_TRUE(raccroche);
    EXPECT_TRUE(modem.WaitForCommand("ATH0", 30000));
    EXPECT_FALSE(modem.OffHook());
    EXPECT_FALSE(modem.InDataMode());
    EXPECT_EQ(modem.Data().find("ATH0"), std::string::npos) << modem.Data();
    EXPECT_GT(topsAvantAth0, 0);
}

// A hang-up on a modem that stays silent to "ATH0": once the wait lasts,
// the wait dialog shows and takes the input (keys typed on the
// communication dialog meanwhile are neither taken nor replayed later), and
// its "Annuler" ends the wait at once, the dialog disconnected.
TEST_F(ModemProgrammeTest, aHangUpOnASilentModemShowsTheWaitAndCanBeCancelled)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(Demarrer(projet));
    SModemConfig config;
    config.delaiGarde = 300;
    config.delaiCommande = 30000;
    Regler(config);
    bool attenteVue = false;
    bool annule = false;
    bool raccroche = false;
    QString numero;
    AnswerNextDialog<CIhmDlgComConfig>([&](CIhmDlgComConfig& dialogue) {
        QPushButton* tester = dialogue.GetBouton(CIhmDlgComConfig::IDC_TESTER);
        QTest::mouseClick(tester, Qt::LeftButton);
        ASSERT_TRUE(dialogue.IsConnecte());
        modem.SetReply("ATH", "");
        numero = dialogue.GetTelephone()->text();
        AnswerNextDialog<CIhmDlgAnim>([&](CIhmDlgAnim& attente) {
            attenteVue = attente.isVisible() && attente.isModal();
            // The user types on the communication dialog behind it.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(dialogue.windowHandle(), Qt::Key_9);
            QCoreApplication::processEvents();
            auto* annuler = attente.findChild<QPushButton*>();
            ASSERT_NE(annuler, nullptr);
            EXPECT_EQ(annuler->text(), "Annuler");
            annule = true;
            QTest::mouseClick(annuler, Qt::LeftButton);
        });
        // Raccrocher.
        QTest::mouseClick(tester, Qt::LeftButton);
        raccroche = !dialogue.IsConnecte() && dialogue.GetBouton(1)->isEnabled();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogue.GetTelephone()->text(), numero);
        dialogue.reject();
    });
    ASSERT_TRUE(Run(kCommunication));
    EXPECT_TRUE(attenteVue);
    EXPECT_TRUE(annule);
    EXPECT_TRUE(raccroche);
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(Textes());
}

// The first test of a dialog opened on the modem link: the test restarts
// the telephony service, which ends what there was, then dials; that end is
// not the new call's, which stays up, the dialog connected, until
// Raccrocher.
TEST_F(ModemProgrammeTest, theFirstTestOfTheDialogKeepsItsCallUpUntilRaccrocher)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(Demarrer(projet));
    bool connecte = false;
    bool okActif = true;
    QString texte;
    std::vector<std::string> commandes;
    AnswerNextDialog<CIhmDlgComConfig>([&](CIhmDlgComConfig& d) {
        ASSERT_TRUE(d.GetRadio(true)->isChecked());
        QPushButton* tester = d.GetBouton(CIhmDlgComConfig::IDC_TESTER);
        QTest::mouseClick(tester, Qt::LeftButton);
        // The window runs its events a while: what was posted is taken.
        QTest::qWait(1500);
        connecte = d.IsConnecte() && modem.OffHook();
        okActif = d.GetBouton(1)->isEnabled();
        texte = tester->text();
        commandes = modem.Commands();
        if (d.IsConnecte())
            QTest::mouseClick(tester, Qt::LeftButton);
        d.reject();
    });
    ASSERT_TRUE(Run(kCommunication));
    EXPECT_TRUE(connecte);
    EXPECT_FALSE(okActif);
    EXPECT_EQ(texte, "&Raccrocher");
    EXPECT_EQ(commandes, (std::vector<std::string>{"ATZ", "ATDT0123456789"}));
    EXPECT_TRUE(modem.WaitForCommand("ATH0", 30000));
    EXPECT_TRUE(Raccroche());
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(Textes());
}

// The far end hangs up the dialog's test call: the modem reports "NO
// CARRIER", and the dialog, without a word, is back to "Tester" with OK
// and Annuler usable; the modem, already in command mode, is put on hook
// with "ATH0" alone.
TEST_F(ModemProgrammeTest, aTestCallHungUpByTheFarEndLeavesTheDialogDisconnected)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(Demarrer(projet));
    bool connecte = false;
    bool deconnecte = false;
    bool okActif = false;
    bool annulerActif = false;
    QString texte;
    AnswerNextDialog<CIhmDlgComConfig>([&](CIhmDlgComConfig& d) {
        QPushButton* tester = d.GetBouton(CIhmDlgComConfig::IDC_TESTER);
        QTest::mouseClick(tester, Qt::LeftButton);
        connecte = QTest::qWaitFor([&] { return d.IsConnecte() && modem.InDataMode(); }, 10000);
        modem.FarEndHangsUp();
        deconnecte = QTest::qWaitFor([&] { return !d.IsConnecte(); }, 10000);
        texte = tester->text();
        okActif = d.GetBouton(1)->isEnabled();
        annulerActif = d.GetBouton(2)->isEnabled();
        if (d.IsConnecte())
            QTest::mouseClick(tester, Qt::LeftButton);
        d.reject();
    });
    ASSERT_TRUE(Run(kCommunication));
    ASSERT_TRUE(connecte);
    EXPECT_TRUE(deconnecte);
    EXPECT_EQ(texte, "&Tester");
    EXPECT_TRUE(okActif);
    EXPECT_TRUE(annulerActif);
    EXPECT_TRUE(modem.WaitForCommand("ATH0", 30000));
    EXPECT_EQ(modem.Commands(), (std::vector<std::string>{"ATZ", "ATDT0123456789", "ATH0"}));
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(Textes());
}

// The modem's answers are awaited with the window running its events: a
// modem silent to its initialisation string shows the wait dialog with
// "Annuler"; left alone the wait ends in the modem's error, which takes the
// wait dialog's place, "Annuler" ends it without a word, and nothing is
// dialled either way. A dial that gets no
// answer is stopped at the connection time-out and the modem's report of
// the stop awaited in the same way; without one the call ends as
// unanswered and is hung up.
TEST_F(ModemProgrammeTest, theModemsAnswersAreAwaitedWithTheWindowRunningAndTheWaitCanBeCancelled)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(Demarrer(projet));
    SModemConfig config;
    config.delaiCommande = 1500;
    config.delaiConnexion = 500;
    Regler(config);
    modem.SetReply("ATZ", "");
    const auto compter = [&](const std::string& debut) {
        const auto commandes = modem.Commands();
        return std::count_if(commandes.begin(), commandes.end(),
                             [&](const std::string& c) { return c.rfind(debut, 0) == 0; });
    };
    struct Cas {
        const char* nom;
        bool annuler;
        std::vector<std::string> textes;
    };
    const Cas cas[] = {
        {"left alone", false, {"Impossible d'utiliser le modem : Erreur inconnue"}},
        {"cancelled", true, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        messages.calls.clear();
        messages.devant.clear();
        const auto init = compter("ATZ");
        bool attenteVue = false;
        bool annulerVu = false;
        bool connecte = true;
        std::chrono::milliseconds ecart{};
        std::chrono::steady_clock::duration duree{};
        AnswerNextDialog<CIhmDlgComConfig>([&](CIhmDlgComConfig& d) {
            AnswerNextDialog<CIhmDlgAnim>([&](CIhmDlgAnim& attente) {
                attenteVue = attente.isVisible() && attente.isModal();
                auto* annuler = attente.findChild<QPushButton*>();
                annulerVu = annuler && annuler->text() == "Annuler";
                if (c.annuler && annuler)
                    QTest::mouseClick(annuler, Qt::LeftButton);
            });
            CLatenceBoucle latence;
            const auto debut = std::chrono::steady_clock::now();
            QTest::mouseClick(d.GetBouton(CIhmDlgComConfig::IDC_TESTER), Qt::LeftButton);
            duree = std::chrono::steady_clock::now() - debut;
            ecart = latence.EcartMax();
            connecte = d.IsConnecte();
            d.reject();
        });
        ASSERT_TRUE(Run(kCommunication));
        ForgetDialogAnswers();
        EXPECT_TRUE(attenteVue);
        EXPECT_TRUE(annulerVu);
        EXPECT_FALSE(connecte);
        EXPECT_LT(ecart, kLatenceMax);
        if (!c.annuler) {
            EXPECT_GE(duree, std::chrono::milliseconds(1500));
        }
        EXPECT_EQ(Textes(), c.textes);
        // The message stands in front of the communication dialog, not of a
        // wait still turning.
        EXPECT_EQ(messages.devant, std::vector<std::string>(c.textes.size(), "CIhmDlgComConfig"));
        EXPECT_EQ(compter("ATZ"), init + 1);
        EXPECT_EQ(compter("ATD"), 0);
    }

    // The dial's time-out, with a modem that does not report the stop.
    modem.SetReply("ATZ", "OK");
    modem.SetDialReply("");
    modem.SetAbortReply("");
    messages.calls.clear();
    bool connecte = false;
    bool fini = false;
    std::chrono::milliseconds ecart{};
    AnswerNextDialog<CIhmDlgComConfig>([&](CIhmDlgComConfig& d) {
        CLatenceBoucle latence;
        QTest::mouseClick(d.GetBouton(CIhmDlgComConfig::IDC_TESTER), Qt::LeftButton);
        connecte = d.IsConnecte();
        fini = QTest::qWaitFor([&] { return !d.IsConnecte(); }, 30000);
        ecart = latence.EcartMax();
        d.reject();
    });
    ASSERT_TRUE(Run(kCommunication));
    EXPECT_TRUE(connecte);
    EXPECT_TRUE(fini);
    EXPECT_LT(ecart, kLatenceMax);
    EXPECT_EQ(compter("ATDT"), 1);
    EXPECT_TRUE(modem.WaitForCommand("ATH0", 30000));
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(Textes());
}

TEST_F(ModemProgrammeTest, aCallThatDoesNotConnectIsToldAndNothingIsWritten)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(Demarrer(projet));
    modem.SetDialReply("BUSY");
    messages.calls.clear();
    ASSERT_TRUE(Run(kPcModule));
    EXPECT_EQ(Textes(), std::vector<std::string>{"Erreur la ligne a été coupée"});
    EXPECT_EQ(Appels(), 1);
    EXPECT_TRUE(module.Requests().empty());
    EXPECT_FALSE(modem.OffHook());

    // Without a number nothing is dialled.
    AppSettings().m_strTelephone.clear();
    messages.calls.clear();
    ASSERT_TRUE(Run(kPcModule));
    EXPECT_EQ(Textes(), std::vector<std::string>{"Veuillez saisir un numéro de téléphone."});
    EXPECT_EQ(Appels(), 1);
}

// A close queued as the command starts (the close box clicked twice on a
// busy window) runs in the loop that turns while the number is dialled: it
// is refused there, and the command writes the program of the project that
// stays open.
TEST_F(ModemProgrammeTest, aCloseQueuedWhileTheNumberIsDialledLeavesTheProjectToTheCommand)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(Demarrer(projet));
    const IIhmProjetDoc* ouvert = Frame()->GetActiveProjetDoc();
    bool essaye = false;
    bool ferme = false;
    QTimer::singleShot(0, Frame(), [&] {
        essaye = true;
        ferme = CloseCurrentDocument(Frame(), false);
    });
    ASSERT_NO_FATAL_FAILURE(EcrireJusquauMessage());
    EXPECT_TRUE(essaye);
    EXPECT_FALSE(ferme);
    EXPECT_EQ(splashs, std::vector<std::string>{"Ecriture dans le module réussie."});
    EXPECT_TRUE(module.ProgramPresent());
    EXPECT_EQ(Frame()->GetActiveProjetDoc(), ouvert);
}

// The line goes while monitoring watches the module over the call: the
// program finds the link lost, returns to edition and says why, once: the
// exchanges that failed on the dead line and the end of monitoring say
// nothing more, and the program is kept as it was.
TEST_F(ModemProgrammeTest, aLineLostDuringMonitoringReturnsToEditionAndSaysSoOnce)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(Demarrer(projet));
    ASSERT_NO_FATAL_FAILURE(EcrireJusquauMessage());
    ASSERT_TRUE(Raccroche());
    module.SetRunning(true);
    ASSERT_NO_FATAL_FAILURE(Surveiller(*projet));
    const size_t blocs = projet->GetGraphe()->GetBlocs().GetCount();
    const bool modifie = projet->IsModified();

    modem.Vanish();
    ASSERT_TRUE(WaitFor([&] { return projet->GetMode() == IIhmProjetDoc::kEdition; }, std::chrono::seconds(30)))
        << ::testing::PrintToString(Textes());
    EXPECT_TRUE(WaitFor([&] { return !messages.calls.empty(); })) << ::testing::PrintToString(Textes());
    EXPECT_TRUE(WaitFor([&] { return Frame()->GetPaneLiaison()->text() == "Modem essai déconnecté"; }))
        << Frame()->GetPaneLiaison()->text().toStdString();
    // The monitoring thread's exchanges on the dead line are over, and
    // what they handed to the window has been taken: still one message.
    ASSERT_TRUE(WaitFor([&] { return !projet->GetMonitor().IsVivant(); }));
    ProcessEvents();
    EXPECT_EQ(Textes(), std::vector<std::string>{"Erreur la ligne a été coupée"});
    EXPECT_EQ(projet->GetGraphe()->GetBlocs().GetCount(), blocs);
    EXPECT_EQ(projet->IsModified(), modifie);
}

// A modem declared in the communication dialog (Configurer... with no modem
// yet) is kept in the profile, as the system keeps the modems installed on
// it.
TEST_F(ModemProgrammeTest, aModemDeclaredInTheDialogIsKeptInTheProfile)
{
    ModemsDeclares().clear();
    ASSERT_TRUE(Start());
    // The port as the link's ports are named: here the device's full path,
    // longer than seven characters.
    const QString port = QString::fromStdString("/dev/" + modem.PortName());
    QStringList liste;
    std::vector<bool> okActif;
    bool connecte = false;
    AnswerNextDialog<CIhmDlgComConfig>([&](CIhmDlgComConfig& d) {
        AnswerNextDialog([&](QDialog& panneau) {
            auto* nom = panneau.findChild<QLineEdit*>(CIhmModemPanneau::kNom);
            auto* ports = panneau.findChild<QComboBox*>(CIhmModemPanneau::kPort);
            auto* boutons = panneau.findChild<QDialogButtonBox*>();
            ASSERT_TRUE(nom && ports && boutons);
            QPushButton* ok = boutons->button(QDialogButtonBox::Ok);
            QTest::keyClicks(nom, "Modem bureau");
            // A name that is no port's leaves OK greyed.
            for (const QString& essai : {QStringLiteral("a b"), port}) {
                ports->lineEdit()->selectAll();
                QTest::keyClicks(ports->lineEdit(), essai);
                okActif.push_back(ok->isEnabled());
            }
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        // On the radio's mark, at its left: the button is wider than it.
        QRadioButton* parModem = d.GetRadio(true);
        QTest::mouseClick(parModem, Qt::LeftButton, {}, QPoint(6, parModem->height() / 2));
        ASSERT_TRUE(parModem->isChecked());
        QTest::mouseClick(d.GetBouton(CIhmDlgComConfig::IDC_CONFIGURER), Qt::LeftButton);
        auto* modems = d.findChild<QComboBox*>(QString::number(CIhmDlgComConfig::IDC_LISTE_MODEMS));
        for (int i = 0; modems && i < modems->count(); ++i)
            liste << modems->itemText(i);
        // A call goes through the modem on that port.
        if (modems && modems->count() > 0) {
            modems->setCurrentIndex(0);
            QTest::keyClicks(d.GetTelephone(), "0123456789");
            QPushButton* tester = d.GetBouton(CIhmDlgComConfig::IDC_TESTER);
            QTest::mouseClick(tester, Qt::LeftButton);
            connecte = d.IsConnecte();
            if (connecte)
                QTest::mouseClick(tester, Qt::LeftButton);
        }
        d.reject();
    });
    ASSERT_TRUE(Run(kCommunication));
    EXPECT_EQ(okActif, (std::vector<bool>{false, true}));
    EXPECT_EQ(liste, QStringList{"Modem bureau"}) << ::testing::PrintToString(Textes());
    EXPECT_TRUE(connecte) << ::testing::PrintToString(Textes());
    EXPECT_EQ(Appels(), 1);
    ProfilPtr profil = OpenProfile();
    ASSERT_EQ(profil->beginReadArray("Modems"), 1);
    profil->setArrayIndex(0);
    EXPECT_EQ(profil->value("Nom").toString(), "Modem bureau");
    EXPECT_EQ(profil->value("Port").toString(), port);
    EXPECT_EQ(profil->value("Init").toString(), "ATZ");
    profil->endArray();
}

// The modems kept in the profile are declared again at start-up: the
// communication dialog lists them and a test call goes through one; entries
// the panel would refuse (no name, a port name that is none) are left out.
TEST_F(ModemProgrammeTest, theModemsKeptInTheProfileAreDeclaredAgainAtStartUp)
{
    ModemsDeclares().clear();
    {
        ProfilPtr profil = OpenProfile();
        const std::pair<QString, QString> entrees[] = {
            {"Modem bureau", QString::fromStdString(modem.PortName())}, {"", "ttyS1"}, {"Sans port", "COM 1"}};
        profil->beginWriteArray("Modems", 3);
        for (int i = 0; i < 3; ++i) {
            profil->setArrayIndex(i);
            profil->setValue("Nom", entrees[i].first);
            profil->setValue("Port", entrees[i].second);
        }
        profil->endArray();
    }
    ASSERT_TRUE(Start());
    QStringList liste;
    bool connecte = false;
    AnswerNextDialog<CIhmDlgComConfig>([&](CIhmDlgComConfig& d) {
        // On the radio's mark, at its left: the button is wider than it.
        QRadioButton* parModem = d.GetRadio(true);
        QTest::mouseClick(parModem, Qt::LeftButton, {}, QPoint(6, parModem->height() / 2));
        ASSERT_TRUE(parModem->isChecked());
        auto* modems = d.findChild<QComboBox*>(QString::number(CIhmDlgComConfig::IDC_LISTE_MODEMS));
        ASSERT_NE(modems, nullptr);
        for (int i = 0; i < modems->count(); ++i)
            liste << modems->itemText(i);
        modems->setCurrentIndex(0);
        d.GetTelephone()->clear();
        QTest::keyClicks(d.GetTelephone(), "0123456789");
        QPushButton* tester = d.GetBouton(CIhmDlgComConfig::IDC_TESTER);
        QTest::mouseClick(tester, Qt::LeftButton);
        connecte = d.IsConnecte();
        if (connecte)
            QTest::mouseClick(tester, Qt::LeftButton);
        d.reject();
    });
    ASSERT_TRUE(Run(kCommunication));
    EXPECT_EQ(liste, QStringList{"Modem bureau"});
    EXPECT_TRUE(connecte) << ::testing::PrintToString(Textes());
    EXPECT_EQ(Appels(), 1);
    EXPECT_TRUE(Raccroche());
}

// A module command chosen in the welcome dialog runs before the window's
// event loop: the call it dialled is hung up once the program waits in that
// loop, as after the same command chosen in a menu.
TEST_F(ModemProgrammeTest, aCallDialledFromTheWelcomeDialogIsHungUpOnceTheWindowRuns)
{
    CAppSettings reglages;
    reglages.m_bModem = true;
    reglages.m_strModem = "Modem essai";
    reglages.m_strTelephone = "0123456789";
    reglages.m_bBienvenue = true;
    ASSERT_TRUE(CAtelierApp::WriteSettingsFile((Folder() / "Infos.env").string(), reglages));
    bool vu = false;
    AnswerNextDialog<CIhmDlgDebutant>([&](CIhmDlgDebutant& d) {
        // "Télécharger un programme depuis un module".
        QPushButton* lire = d.GetBouton(8343);
        ASSERT_NE(lire, nullptr);
        vu = true;
        QTest::mouseClick(lire, Qt::LeftButton);
    });
    ASSERT_TRUE(Start());
    ASSERT_TRUE(vu);
    EXPECT_EQ(Appels(), 1);
    // The window's event loop, as the program runs once started.
    QEventLoop boucle;
    QTimer regard;
    QObject::connect(&regard, &QTimer::timeout, &boucle, [&] {
        if (!modem.OffHook())
            boucle.quit();
    });
    regard.start(50);
    QTimer::singleShot(30000, &boucle, &QEventLoop::quit);
    boucle.exec();
    EXPECT_FALSE(modem.OffHook());
    ForgetDialogAnswers();
}

} // namespace
