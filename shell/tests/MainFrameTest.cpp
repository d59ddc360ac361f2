// The main frame: its creation, the menu bar per document language, mode
// and view kind, the enabled state of the mode commands, the mode switch of
// the active document and closing in simulation.
#include "frames/EditFrame.h"
#include "bars/BarMain.h"
#include "frames/MainFrame.h"
#include "frames/Menus.h"
#include "AppTestSupport.h"
#include "Language.h"
#include "Settings.h"

#include "core/LangString.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Stands in for a document: the flags decide what the mode calls answer, and appels keeps the
// calls in order. Entering and leaving do not touch the mode here, so a mode that has changed in a
// test was not set by these overrides.
class CDocFaux : public IIhmProjetDoc {
public:
    explicit CDocFaux(int langage) : m_nLangage(langage) {}
    int GetLangage() const override { return m_nLangage; }
    // Edition is offered whatever the flag says; bModes decides for the other modes.
    bool OffreMode(int mode) const override { return mode == kEdition || bModes; }
    // The flag becomes 1 or 0, and 0 is a failed entry. The arguments are ignored.
    int EnterSimulation(bool, const std::optional<std::array<uint8_t, 7>>&) override
    {
        appels.push_back("entrer simulation");
        return bEntrer;
    }
    int EnterMonitoring() override
    {
        appels.push_back("entrer monitoring");
        return bEntrer;
    }
    // The target being left is part of the logged text: the tests expect 0 on leaving monitoring,
    // 1 for the simulation of an FBD document and 2 for that of a ladder document.
    int LeaveSimulation(int cible) override
    {
        appels.push_back("quitter " + std::to_string(cible));
        return bQuitter;
    }
    int GetDerniereVueLd() const override { return nDerniereVueLd; }
    bool PasEnAttente() const override { return nPas > 0; }
    // Nothing takes a step off again, so after the first one PasEnAttente stays true for the rest
    // of the test. That is what makes a second request find a step pending.
    void AjouterPas() override { ++nPas; }
    int nPas = 0;
    // A run's command goes through at once, the target's state read after.
    bool CommanderCible(std::function<bool()> commande, int, std::function<void(bool, int)> fin) override
    {
        // The command runs before the state is read, so the state passed on shows its effect.
        // Without a target it stays 0, which is why tests that check the target's state set cible
        // as well.
        const bool reussie = commande();
        int etat = 0;
        if (cible)
            cible->LireEtat(0, etat);
        // fin is called before the function returns, so tests can look at the outcome straight
        // after a command, without running an event loop.
        fin(reussie, etat);
        return true;
    }
    ICibleSimu* cible = nullptr;
    void ShowLdEditView() override { appels.push_back("vue ladder"); }
    // With bEnregistrer false this answers like a user who cancels the question, and the caller
    // must give up what it was about to do.
    bool SaveModified() override
    {
        appels.push_back("enregistrer ?");
        return bEnregistrer;
    }
    bool bEnregistrer = true;

    int m_nLangage;
    bool bEntrer = true;
    bool bModes = true;
    bool bQuitter = true;
    // A value of 3 makes the frame ask for the ladder edit view before simulation starts; with 2
    // it enters directly.
    int nDerniereVueLd = 0;
    std::vector<std::string> appels;
};

// A target with one state for the module and both simulators, whichever number is asked. The tests
// use 21 for running and 22 for stopped. Calls are logged in order, except LireEtat, which would
// only clutter the lists.
class CCibleFausse : public ICibleSimu {
public:
    // The state after a command is the one prepared in etatApresEnvoi, whatever the code. The call
    // itself succeeds, so a test can play a target that accepts RUN and still stays stopped.
    bool Envoyer(int cible, int code) override
    {
        appels.push_back("envoyer " + std::to_string(cible) + " " + std::to_string(code));
        etat = etatApresEnvoi;
        return true;
    }
    bool Arreter(int cible) override
    {
        appels.push_back("arreter " + std::to_string(cible));
        etat = 22;
        return true;
    }
    bool LireEtat(int, int& e) override
    {
        e = etat;
        return true;
    }
    void EnvoyerVitesse() override { appels.push_back("vitesse"); }
    int PreparerModule() override
    {
        appels.push_back("preparer");
        return pret;
    }
    void Annoncer(uint32_t texteId, int) override { appels.push_back("annoncer " + std::to_string(texteId)); }
    // The answer of the probe. With 2 the command is sent; with 0 or 1 nothing goes out.
    int pret = 2;
    int etat = 21;
    int etatApresEnvoi = 21;
    std::vector<std::string> appels;
};

// Titles in the order of the bar, with their & marks, so a comparison also catches a popup in the
// wrong place.
QStringList Titres(const QMenuBar& barre)
{
    QStringList titres;
    for (const QAction* action : barre.actions())
        titres << action->text();
    return titres;
}

class MainFrameTest : public ::testing::Test {
protected:
    // The profile is redirected before the frame exists, so that neither its creation nor its
    // closing works on the user's own settings. The pause setting is put back to false because the
    // settings are shared by the tests and one of them turns it on.
    void SetUp() override
    {
        EnsureApp();
        SetProfileFile((ScratchFolder("frame") / "profil.ini").string());
        AppSettings().m_bSimuEnPause = false;
        cadre = std::make_unique<CIhmMainFrame>();
        ASSERT_TRUE(cadre->Creer());
        cadre->m_EvenementMagneto = [this](int e) { magneto.push_back(e); };
    }
    // The frame goes first, while the profile still points to the scratch folder and while
    // magneto, which its event hook writes to, is still alive. Left to the member order, magneto
    // would be destroyed before the frame.
    void TearDown() override
    {
        cadre.reset();
        SetProfileFile({});
    }

    platform::RecordingNotifier notifier;
    platform::ScopedNotifier guard{notifier};
    std::unique_ptr<CIhmMainFrame> cadre;
    std::vector<int> magneto;
};

TEST_F(MainFrameTest, creationGivesTheTitleBarsAndTheMenuWithoutDocument)
{
    EXPECT_EQ(cadre->windowTitle(), "Quarnware 2");
    EXPECT_EQ(Titres(*cadre->menuBar()),
        QStringList({"&Fichier", "Mod&ule", "&Transfert", "&Affichage", "&?"}));
    QToolBar* simu = cadre->GetBarre(CIhmMainFrame::ID_BARRE_SIMU);
    ASSERT_NE(simu, nullptr);
    EXPECT_EQ(simu->windowTitle(), "Barre de simulation/monitoring");
    // isHidden is asked instead of isVisible: the frame itself is not shown here, so isVisible
    // would be false for a bar that is switched on too.
    EXPECT_TRUE(simu->isHidden());
    EXPECT_FALSE(g_bBarreSimuVisible);
    QToolBar* dessin = cadre->GetBarre(CIhmMainFrame::ID_BARRE_DESSIN);
    ASSERT_NE(dessin, nullptr);
    EXPECT_EQ(dessin->windowTitle(), "Barre de dessin");
    // Separators count among the 23 actions, so index 22 is the last one and index 5 can be a
    // separator.
    ASSERT_EQ(dessin->actions().size(), 23);
    EXPECT_TRUE(dessin->actions()[5]->isSeparator());
    EXPECT_EQ(dessin->actions()[0]->data().toUInt(), 32793u);
    EXPECT_EQ(dessin->actions()[22]->data().toUInt(), 32810u);
    EXPECT_EQ(cadre->GetLabelMode()->objectName(), "32991");

    // Command items carry their language text; one without a handler yet
    // (preferences) stays disabled, the frame's own ones are enabled.
    EXPECT_EQ(cadre->Commande(32900)->text(), QString::fromUtf8("&Préférences..."));
    EXPECT_FALSE(cadre->Commande(32900)->isEnabled());
    EXPECT_TRUE(cadre->Commande(59393)->isEnabled());
    EXPECT_TRUE(cadre->Commande(59393)->isChecked());
    // Without document the mode items are off.
    EXPECT_FALSE(cadre->Commande(32811)->isEnabled());
}

// One row: the language, mode and view kind that go in, the expected titles joined by |, and the
// five flags of the frame. outils is compared with m_bRenumerotation and module with
// m_bModuleSansDoc.
struct SCasMenu {
    int langage;
    int mode;
    uint32_t kind;
    const char* titres;
    bool edition, dessin, outils, module, vueEdition;
};

TEST_F(MainFrameTest, theMenuBarFollowsLanguageModeAndViewKind)
{
    // The rows run one after the other on the same frame, so each also tests the change from the
    // row before; their order matters. Language 2 is FBD and 1 is ladder; mode 3 is edition, 2
    // simulation and 1 monitoring.
    const SCasMenu cas[] = {
        {2, 3, 0x10000001, "&Fichier|&Edition|&Mode|Mod&ule|&Transfert|O&ptions|&Affichage|&Outils|&Dessin|Fe&nêtre|&?",
            true, true, true, true, true},
        {2, 2, 0x10000001, "&Fichier|&Mode|&Simulation|O&ptions|&Affichage|Fe&nêtre|&?", false, false, false, false, false},
        // In monitoring the transfer popup stands after the mode popup.
        {2, 1, 0x10000001, "&Fichier|&Mode|&Transfert|O&ptions|&Affichage|Fe&nêtre|&?", false, false, false, false, false},
        {2, 3, 0x10000002, "&Fichier|&Edition|&Mode|Mod&ule|&Transfert|O&ptions|&Affichage|&Outils|&Dessin|Fe&nêtre|&?",
            true, true, true, true, true},
        {2, 3, 0x10000004, "&Fichier|&Mode|Mod&ule|&Transfert|O&ptions|&Affichage|Fe&nêtre|&?", false, false, false, true,
            false},
        {1, 3, 0x10000040, "&Fichier|&Edition|&Mode|Mod&ule|&Transfert|O&ptions|&Affichage|&Outils|Fe&nêtre|&?",
            true, false, true, true, true},
        // The ladder parameter view has no edit popup; back to the rungs, it
        // comes back.
        {1, 3, 0x10000100, "&Fichier|&Mode|Mod&ule|&Transfert|O&ptions|&Affichage|&Outils|Fe&nêtre|&?", false, false,
            true, true, true},
        {1, 3, 0x10000040, "&Fichier|&Edition|&Mode|Mod&ule|&Transfert|O&ptions|&Affichage|&Outils|Fe&nêtre|&?",
            true, false, true, true, true},
        {1, 2, 0x10000040, "&Fichier|&Mode|&Simulation|O&ptions|&Affichage|&Outils|Fe&nêtre|&?", false, false, true, false,
            false},
    };
    CDocFaux fbd(2), ld(1);
    for (const SCasMenu& c : cas) {
        CDocFaux& doc = c.langage == 2 ? fbd : ld;
        // The mode is set before SetVueActive, so that the call finds the language, the mode and
        // the view kind together when the bar and the flags are brought up to date.
        doc.SetMode(c.mode);
        cadre->SetVueActive(&doc, c.kind);
        SCOPED_TRACE(c.titres);
        EXPECT_EQ(Titres(*cadre->menuBar()).join('|'), QString::fromUtf8(c.titres));
        EXPECT_EQ(cadre->m_bCommandesEdition, c.edition);
        EXPECT_EQ(cadre->m_bDessin, c.dessin);
        EXPECT_EQ(cadre->m_bRenumerotation, c.outils);
        EXPECT_EQ(cadre->m_bModuleSansDoc, c.module);
        EXPECT_EQ(cadre->m_bVueEdition, c.vueEdition);
    }

    // A ladder document's supervision view takes the reduced edit popup,
    // which offers the paste of the rungs' cells.
    ld.SetMode(3);
    // The same view kind gave the FBD document the full bar in the rows above; here the language
    // makes the difference.
    cadre->SetVueActive(&ld, 0x10000002);
    QMenu* edition = PopupParTexte(*cadre->menuBar(), IDS_POP_EDITION);
    ASSERT_NE(edition, nullptr);
    EXPECT_EQ(edition->actions().size(), 7);
    EXPECT_TRUE(edition->actions().contains(cadre->Commande(57637)));
}

TEST_F(MainFrameTest, aFrontPanelDocumentKeepsItsModuleCommandsWithoutTheModulePopup)
{
    CDocFaux doc(2);
    // The front panel loses the popup but keeps the module flag. An imported document, tested
    // further down, loses both.
    doc.SetFaceAvant(true);
    cadre->SetVueActive(&doc, 0x10000004);
    EXPECT_EQ(FindPopupByText(*cadre->menuBar(), IDS_POP_MODULE), -1);
    EXPECT_TRUE(cadre->m_bModuleSansDoc);
    // Modes are off for it.
    EXPECT_FALSE(cadre->Commande(32812)->isEnabled());
}

TEST_F(MainFrameTest, modeItemsAllowNoDirectMoveBetweenSimulationAndMonitoring)
{
    CDocFaux doc(2);
    cadre->SetVueActive(&doc, 0x10000001);
    // The new document starts in edition. The items 32811, 32812 and 32813 stand for edition,
    // simulation and monitoring.
    EXPECT_TRUE(cadre->Commande(32811)->isChecked());
    EXPECT_TRUE(cadre->Commande(32812)->isEnabled());
    EXPECT_TRUE(cadre->Commande(32813)->isEnabled());

    ASSERT_TRUE(cadre->SwitchMode(32812));
    EXPECT_TRUE(cadre->Commande(32812)->isChecked());
    EXPECT_TRUE(cadre->Commande(32811)->isEnabled());
    EXPECT_FALSE(cadre->Commande(32813)->isEnabled());

    // Through the command it leaves simulation first.
    doc.appels.clear();
    // The item is disabled at this point, but SwitchMode is called directly. It must then do both
    // halves itself: leave the simulator, logged as target 1, and enter monitoring afterwards.
    ASSERT_TRUE(cadre->SwitchMode(32813));
    EXPECT_EQ(doc.appels, (std::vector<std::string>{"quitter 1", "entrer monitoring"}));
    EXPECT_EQ(doc.GetMode(), 1);
    EXPECT_EQ(cadre->GetLabelMode()->text(), "MODE MONITORING");
}

TEST_F(MainFrameTest, aLostLinkEndsMonitoringWithItsMessageAndIsIgnoredOtherwise)
{
    CDocFaux doc(2);
    cadre->SetVueActive(&doc, 0x10000001);
    // In edition nothing runs over the link: nothing to tell.
    cadre->EvenementModule(CIhmMainFrame::kLiaisonPerdue);
    // The same event ends monitoring further down, so an empty list here shows that the mode
    // decides and not the event.
    EXPECT_TRUE(notifier.calls.empty());
    ASSERT_TRUE(cadre->SwitchMode(32813));
    doc.appels.clear();
    // The line's state arrives from its own thread, then a call state that
    // is no loss.
    std::thread([this] { cadre->PostMessage(WM_MODEM_ETAT, 0x100, nullptr); }).join();
    // join guarantees that the message has been posted, and processEvents then handles it on this
    // thread. Checking before this call would look at the frame too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.GetMode(), IIhmProjetDoc::kSupervision);
    std::thread([this] { cadre->PostMessage(WM_MODEM_ETAT, CIhmMainFrame::kLiaisonPerdue, nullptr); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.appels, (std::vector<std::string>{"quitter 0"}));
    EXPECT_EQ(doc.GetMode(), IIhmProjetDoc::kEdition);
    EXPECT_EQ(cadre->GetLabelMode()->text(), "MODE EDITION");
    ASSERT_EQ(notifier.calls.size(), 1u);
    // The text is in code page 1252, where \xE9 is an accented e. The literal is split before the
    // last letter because a hexadecimal escape takes in every hex digit that follows, and e is
    // one.
    EXPECT_EQ(notifier.calls[0].text, "Erreur la ligne a \xE9t\xE9 coup\xE9""e");
}

TEST_F(MainFrameTest, switchingModesDrivesTheDocumentBarsAndRecorder)
{
    CDocFaux doc(1);
    doc.nDerniereVueLd = 3;
    cadre->SetVueActive(&doc, 0x10000040);

    // With this setting simulation is entered in pause, which the state below shows; the recorder
    // is told of the entry all the same, as event 1.
    AppSettings().m_bSimuEnPause = true;
    ASSERT_TRUE(cadre->SwitchMode(32812));
    EXPECT_EQ(doc.appels, (std::vector<std::string>{"vue ladder", "entrer simulation"}));
    EXPECT_EQ(doc.GetMode(), 2);
    EXPECT_EQ(doc.GetEtatSimu(), IIhmProjetDoc::kSimuPause);
    EXPECT_EQ(cadre->GetLabelMode()->text(), "MODE SIMULATION");
    EXPECT_FALSE(cadre->GetBarre(CIhmMainFrame::ID_BARRE_SIMU)->isHidden());
    EXPECT_EQ(magneto, std::vector<int>{1});

    // A refused leave keeps simulation.
    doc.bQuitter = false;
    // The refusal comes from the document, so the frame must not change the mode on its own. The
    // recorder's list further down confirms it: no event was added by this attempt.
    EXPECT_FALSE(cadre->SwitchMode(32811));
    EXPECT_EQ(doc.GetMode(), 2);

    doc.bQuitter = true;
    doc.appels.clear();
    ASSERT_TRUE(cadre->SwitchMode(32811));
    EXPECT_EQ(doc.appels, std::vector<std::string>{"quitter 2"});
    EXPECT_EQ(doc.GetMode(), 3);
    EXPECT_EQ(doc.GetEtatSimu(), 0);
    // The list has not been cleared since the entry: 1 comes from there, 3 and 6 from the leave
    // that succeeded.
    EXPECT_EQ(magneto, (std::vector<int>{1, 3, 6}));
    EXPECT_EQ(cadre->GetCommAnimation(), CIhmMainFrame::kAnimationArretee);
    EXPECT_TRUE(cadre->GetBarre(CIhmMainFrame::ID_BARRE_SIMU)->isHidden());
    EXPECT_EQ(cadre->GetLabelMode()->text(), "MODE EDITION");

    // Entering simulation that fails falls back to edition.
    doc.bEntrer = false;
    doc.nDerniereVueLd = 2;
    doc.appels.clear();
    // SwitchMode returns true although the simulator could not be entered, because the fallback to
    // edition completes the call. Whoever needs to know the outcome must look at the mode.
    ASSERT_TRUE(cadre->SwitchMode(32812));
    EXPECT_EQ(doc.appels, std::vector<std::string>{"entrer simulation"});
    EXPECT_EQ(doc.GetMode(), 3);
    EXPECT_EQ(cadre->GetCommAnimation(), CIhmMainFrame::kCibleStop);
}

TEST_F(MainFrameTest, simulatorPauseStepAndPowerCut)
{
    CCibleFausse cible;
    cadre->SetCible(&cible);
    // The frame's wait is replaced by an empty function, so the test does not spend that time.
    cadre->m_Attendre = [](int) {};
    CDocFaux doc(1);
    // The document needs the same target as the frame: CommanderCible reads the state through it,
    // and without it a command would be followed by state 0.
    doc.cible = &cible;
    doc.nDerniereVueLd = 2;
    cadre->SetVueActive(&doc, 0x10000040);
    // Outside simulation the simulator's commands are off.
    cadre->MettreAJourCommandes();
    EXPECT_FALSE(cadre->Commande(1295)->isEnabled());
    ASSERT_TRUE(cadre->SwitchMode(32812));
    // The state is set by hand, then MettreAJourCommandes works out again which commands are
    // enabled from it.
    doc.SetEtatCible(21);
    cadre->MettreAJourCommandes();
    EXPECT_TRUE(cadre->Commande(1295)->isEnabled());
    EXPECT_TRUE(cadre->Commande(32987)->isEnabled());
    EXPECT_FALSE(cadre->Commande(32988)->isEnabled());
    EXPECT_FALSE(cadre->Commande(1293)->isEnabled());

    // Pause stops the ladder simulator and reads its state; run resumes it.
    cadre->Executer(1295);
    EXPECT_EQ(doc.GetEtatSimu(), IIhmProjetDoc::kSimuPause);
    EXPECT_EQ(doc.GetEtatCible(), 22);
    EXPECT_TRUE(cadre->Commande(32983)->isChecked());
    // The command that shows the pause as a check mark also ends it: run while paused, it sends 25
    // and the simulation goes on.
    cadre->Executer(32983);
    EXPECT_EQ(doc.GetEtatSimu(), IIhmProjetDoc::kSimuMarche);
    // Entering simulation gave the simulators their speed first.
    EXPECT_EQ(cible.appels, (std::vector<std::string>{"vitesse", "arreter 2", "envoyer 2 25"}));
    // Event 1 is the entry; pausing and resuming each report the same event 4.
    EXPECT_EQ(magneto, (std::vector<int>{1, 4, 4}));

    // A step runs once while none is pending.
    cible.appels.clear();
    cadre->UnPas();
    // The document now reports a pending step, so this call neither adds one nor sends anything.
    cadre->UnPas();
    EXPECT_EQ(doc.nPas, 1);
    EXPECT_EQ(cible.appels, std::vector<std::string>{"envoyer 2 25"});

    // Cut while running, restored running with command 24.
    cible.appels.clear();
    // The state at the moment of the cut decides how the restore ends. With 21 the target is set
    // running again, with 24 and not with the 25 used after a pause.
    doc.SetEtatCible(21);
    cadre->Executer(32987);
    EXPECT_EQ(doc.GetEtatSimu(), IIhmProjetDoc::kSimuCoupure);
    EXPECT_TRUE(cadre->Commande(32988)->isEnabled());
    cadre->Executer(32988);
    EXPECT_EQ(doc.GetEtatSimu(), IIhmProjetDoc::kSimuMarche);
    EXPECT_EQ(cible.appels, (std::vector<std::string>{"arreter 2", "envoyer 2 24"}));

    // A cut remembered while the target was stopped restores to stopped.
    cible.appels.clear();
    doc.SetEtatCible(22);
    // One function does both halves: the first call cuts, the second restores. As the target was
    // stopped before the cut, the restore sends a stop instead of 24, which gives two stops in the
    // log.
    cadre->CoupureSecteur();
    cadre->CoupureSecteur();
    EXPECT_EQ(doc.GetEtatSimu(), IIhmProjetDoc::kSimuCibleArretee);
    EXPECT_EQ(cible.appels, (std::vector<std::string>{"arreter 2", "arreter 2"}));
    EXPECT_EQ(magneto.back(), 5);
}

// The first three values are set on the document, the other four are what RUN and STOP must then
// show.
struct SCasRunStop {
    int mode, etatSimu, etatCible;
    bool runActif, runCoche, stopActif, stopCoche;
};

TEST_F(MainFrameTest, runAndStopFollowTheModeTheRunStateAndTheTarget)
{
    CCibleFausse cible;
    cadre->SetCible(&cible);
    CDocFaux doc(2);
    doc.cible = &cible;
    cadre->SetVueActive(&doc, 0x10000001);
    // In edition state 22 marks neither command, while in monitoring the same state marks STOP. In
    // simulation the run state counts too: with the target at 22, run state 4 enables both
    // commands, and 2 and 3 disable both.
    const SCasRunStop cas[] = {
        {3, 0, 22, true, false, true, false},
        {2, 4, 21, true, true, true, false},
        {2, 4, 22, true, false, true, true},
        // Paused, the target reads STOP: RUN keeps its mark, STOP loses it.
        {2, 2, 22, false, true, false, false},
        {2, 3, 22, false, false, false, true},
        {1, 0, 21, true, true, true, false},
        {1, 0, 22, true, false, true, true},
    };
    for (const SCasRunStop& c : cas) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.etatSimu << " " << c.etatCible);
        doc.SetMode(c.mode);
        doc.SetEtatSimu(c.etatSimu);
        doc.SetEtatCible(c.etatCible);
        cadre->MettreAJourCommandes();
        // RUN exists under two command numbers, and so does STOP below. Both of a pair must show
        // the same, whichever one the user reaches.
        for (uint32_t run : {32926u, 32982u}) {
            EXPECT_EQ(cadre->Commande(run)->isEnabled(), c.runActif) << run;
            EXPECT_EQ(cadre->Commande(run)->isChecked(), c.runCoche) << run;
        }
        for (uint32_t stop : {32927u, 32986u}) {
            EXPECT_EQ(cadre->Commande(stop)->isEnabled(), c.stopActif) << stop;
            EXPECT_EQ(cadre->Commande(stop)->isChecked(), c.stopCoche) << stop;
        }
    }
    // An imported document reaches no module.
    doc.SetMode(3);
    // The first row had both commands enabled in edition, so it is the import that turns them off
    // here.
    doc.SetImport(true);
    cadre->MettreAJourCommandes();
    EXPECT_FALSE(cadre->Commande(32926)->isEnabled());
    EXPECT_FALSE(cadre->Commande(32927)->isEnabled());
}

TEST_F(MainFrameTest, runAndStopDriveTheSimulatorInSimulationAndTheModuleOtherwise)
{
    CCibleFausse cible;
    cadre->SetCible(&cible);
    cadre->m_Attendre = [](int) {};
    CDocFaux doc(2);
    doc.cible = &cible;
    cadre->SetVueActive(&doc, 0x10000001);

    // In edition the module is probed, started and the start announced;
    // then stopped likewise.
    cadre->Executer(32926);
    cadre->Executer(32927);
    // Target 0 is the module; 1 and 2 in the later lists are the FBD and the ladder simulator. The
    // announcement follows the command, with a text of its own for start and for stop.
    EXPECT_EQ(cible.appels, (std::vector<std::string>{"preparer", "envoyer 0 23", "annoncer 38036", "preparer",
                                "arreter 0", "annoncer 38037"}));
    // A module the probe refused gets nothing; without a module described
    // there is nothing to send.
    for (int pret : {0, 1}) {
        cible.appels.clear();
        cible.pret = pret;
        cadre->Executer(32926);
        cadre->Executer(32927);
        // Two probes for two commands, with nothing sent and nothing announced. The check after
        // the loop adds that the frame itself shows no message either.
        EXPECT_EQ(cible.appels, (std::vector<std::string>{"preparer", "preparer"})) << pret;
    }
    EXPECT_TRUE(notifier.calls.empty());

    // In simulation the FBD simulator is stopped and run again without a
    // word, the recorder told; a target already in that state gets nothing.
    cible.pret = 2;
    ASSERT_TRUE(cadre->SwitchMode(32812));
    // The target is said to be running, so the first RUN has nothing to do. The other number of
    // STOP then stops it, the next STOP is idle in turn, and the last RUN starts it: four
    // commands, two calls.
    doc.SetEtatCible(21);
    cible.appels.clear();
    magneto.clear();
    cadre->Executer(32926);
    cadre->Executer(32986);
    EXPECT_EQ(doc.GetEtatCible(), 22);
    cadre->Executer(32927);
    cadre->Executer(32982);
    EXPECT_EQ(doc.GetEtatCible(), 21);
    EXPECT_EQ(cible.appels, (std::vector<std::string>{"arreter 1", "envoyer 1 23"}));
    // Only the commands that had an effect reach the recorder: 3 for the stop, then 2 for the run.
    EXPECT_EQ(magneto, (std::vector<int>{3, 2}));
    // After a power cut restored to STOP, RUN is the run-again command.
    cible.appels.clear();
    doc.SetEtatCible(22);
    cadre->CoupureSecteur();
    cadre->CoupureSecteur();
    ASSERT_EQ(doc.GetEtatSimu(), IIhmProjetDoc::kSimuCibleArretee);
    cadre->Executer(32926);
    // The cut and the restore logged their own stops, so just the last entry is looked at. It is
    // 24, where an ordinary RUN sends 23.
    EXPECT_EQ(cible.appels.back(), "envoyer 1 24");
    EXPECT_TRUE(notifier.calls.empty());

    // A ladder simulation runs again only over a valid recorder period.
    ASSERT_TRUE(cadre->SwitchMode(32811));
    CDocFaux ld(1);
    ld.cible = &cible;
    ld.nDerniereVueLd = 2;
    cadre->SetVueActive(&ld, 0x10000040);
    ASSERT_TRUE(cadre->SwitchMode(32812));
    // The simulator has to be stopped here. With a running one RUN would send nothing anyway, and
    // the empty log below would not prove that the period held it back.
    ld.SetEtatCible(22);
    bool periodeValide = false;
    // The flag is captured by reference, so changing it later changes the answer of the hook
    // without setting it again.
    cadre->m_PeriodeMagneto = [&periodeValide] { return periodeValide; };
    cible.appels.clear();
    cadre->Executer(32926);
    EXPECT_TRUE(cible.appels.empty());
    periodeValide = true;
    cadre->Executer(32926);
    EXPECT_EQ(cible.appels, std::vector<std::string>{"envoyer 2 23"});
}

TEST_F(MainFrameTest, aTargetThatStaysStoppedAsksAgainUntilNo)
{
    CCibleFausse cible;
    // The target accepts the command but still reads as stopped, which is the case the frame has
    // to ask about.
    cible.etatApresEnvoi = 22;
    cadre->SetCible(&cible);
    cadre->m_Attendre = [](int) {};
    CDocFaux doc(2);
    doc.cible = &cible;
    cadre->SetVueActive(&doc, 0x10000001);
    ASSERT_TRUE(cadre->SwitchMode(32812));
    cible.appels.clear();
    // The answers are used in order. After the first send the question gets Yes and the command
    // goes out again; after the second it gets No and the loop ends: two sends, two questions.
    notifier.answers = {platform::IDYES, platform::IDNO};
    // The return value is true even though the target never started, so it does not tell whether
    // the target runs.
    EXPECT_TRUE(cadre->SendTargetCommand(23));
    EXPECT_EQ(cible.appels, (std::vector<std::string>{"envoyer 1 23", "envoyer 1 23"}));
    ASSERT_EQ(notifier.calls.size(), 2u);
    EXPECT_EQ(notifier.calls[0].text, LoadLangString(37544));
}

TEST_F(MainFrameTest, aDroppedFileOpensAfterTheOpenDocumentIsBackInEditionAndSaved)
{
    std::vector<std::string> ouverts;
    cadre->m_OuvrirDocument = [&ouverts](const std::string& path) { ouverts.push_back(path); };
    CDocFaux doc(2);
    cadre->SetVueActive(&doc, 0x10000001);
    ASSERT_TRUE(cadre->SwitchMode(32812));
    doc.appels.clear();
    // The save is cancelled after simulation has been left. The document therefore stays in
    // edition although no file is opened: the mode change is not undone.
    doc.bEnregistrer = false;
    cadre->DeposerFichiers({"/tmp/a.qy2", "/tmp/b.qy2"});
    EXPECT_EQ(doc.appels, (std::vector<std::string>{"quitter 1", "enregistrer ?"}));
    EXPECT_EQ(doc.GetMode(), 3);
    EXPECT_TRUE(ouverts.empty());

    doc.bEnregistrer = true;
    cadre->DeposerFichiers({"/tmp/a.qy2", "/tmp/b.qy2"});
    // Two files were dropped and just the first is opened. An empty drop, tried next, opens
    // nothing.
    EXPECT_EQ(ouverts, std::vector<std::string>{"/tmp/a.qy2"});
    cadre->DeposerFichiers({});
    EXPECT_EQ(ouverts.size(), 1u);
}

TEST_F(MainFrameTest, anImportedDocumentRefusesTheModeSwitch)
{
    CDocFaux doc(2);
    doc.SetImport(true);
    cadre->SetVueActive(&doc, 0x10000001);
    EXPECT_FALSE(cadre->Commande(32812)->isEnabled());
    // The disabled item does not protect a direct call, so SwitchMode checks the import itself and
    // gives a message. The empty log shows that it refuses before it reaches the document.
    EXPECT_FALSE(cadre->SwitchMode(32812));
    ASSERT_EQ(notifier.calls.size(), 1u);
    EXPECT_EQ(notifier.calls[0].text, LoadLangString(CIhmMainFrame::IDS_IMPORT_REFUSE));
    EXPECT_TRUE(doc.appels.empty());
}

TEST_F(MainFrameTest, closingInSimulationReturnsToEditionThenKeepsTheLayout)
{
    CDocFaux doc(2);
    cadre->SetVueActive(&doc, 0x10000001);
    ASSERT_TRUE(cadre->SwitchMode(32812));
    doc.appels.clear();
    cadre->close();
    // Closing goes through the document's own leave, so the simulator is not left behind by a
    // frame that has gone.
    EXPECT_EQ(doc.appels, std::vector<std::string>{"quitter 1"});
    EXPECT_EQ(doc.GetMode(), 3);
    // The profile read here is the scratch file of SetUp. The layout must be written in the same
    // closing that had to leave simulation first.
    EXPECT_FALSE(OpenProfile()->value("DockState").toByteArray().isEmpty());
}

TEST_F(MainFrameTest, theBarLayoutKeptAtClosingComesBackAtTheNextStart)
{
    // The bars are found by their number written as the object name. Qt also uses these names to
    // match bars when it saves and restores a layout, so a bar that is renamed loses its place.
    auto* dessin = cadre->findChild<QToolBar*>(QString::number(CIhmMainFrame::ID_BARRE_DESSIN));
    ASSERT_NE(dessin, nullptr);
    cadre->show();
    cadre->addToolBar(Qt::LeftToolBarArea, dessin);
    cadre->close();
    // The new frame replaces the old one, which is destroyed here with its bars. The pointer to
    // the drawing bar no longer holds and is looked up again below.
    cadre = std::make_unique<CIhmMainFrame>();
    ASSERT_TRUE(cadre->Creer());
    dessin = cadre->findChild<QToolBar*>(QString::number(CIhmMainFrame::ID_BARRE_DESSIN));
    ASSERT_NE(dessin, nullptr);
    // Creation alone must not bring the bar to the left, otherwise the last check would not show
    // that LoadBarState did it.
    EXPECT_NE(cadre->toolBarArea(dessin), Qt::LeftToolBarArea);
    cadre->LoadBarState();
    cadre->ShowModeBars(IIhmProjetDoc::kEdition);
    EXPECT_EQ(cadre->toolBarArea(dessin), Qt::LeftToolBarArea);
}

TEST_F(MainFrameTest, theMainBarIsMadeOfSkinnedButtonsThatRunTheirCommands)
{
    auto* barre = qobject_cast<CIhmQ2BarMain*>(cadre->GetBarre(CIhmMainFrame::ID_BARRE_PRINCIPALE));
    ASSERT_NE(barre, nullptr);
    // GetItem finds the widget by its command number, and the cast fails for a plain widget as
    // well as for a missing one; the number is printed to tell which.
    for (uint32_t id : {57600u, 57601u, 57603u, 32980u, 57670u, 32811u, 32812u, 32813u})
        EXPECT_NE(qobject_cast<CIhmQ2Button*>(barre->GetItem(id)), nullptr) << id;
    // A button runs its command, and follows its enabled state.
    int nouveaux = 0;
    // A command without a handler stays disabled, and so would its button. The handler is
    // therefore set first and the states are worked out again before the click.
    cadre->SetCommande(57600, [&nouveaux] { ++nouveaux; });
    cadre->MettreAJourCommandes();
    auto* nouveau = qobject_cast<CIhmQ2Button*>(barre->GetItem(57600));
    ASSERT_TRUE(nouveau->isEnabled());
    nouveau->click();
    EXPECT_EQ(nouveaux, 1);
    EXPECT_FALSE(barre->GetItem(32812)->isEnabled()) << "no document, no simulation";
    // With no view offering zoom steps, the zoom box stands empty and greyed.
    EXPECT_FALSE(barre->GetZoom()->isHidden());
    EXPECT_EQ(barre->GetZoom()->count(), 0);
    EXPECT_FALSE(barre->GetZoom()->isEnabled());

    // The mode in the large caption.
    cadre->SetModeLabel(IIhmProjetDoc::kSimulation);
    EXPECT_EQ(cadre->GetLabelMode()->GetCaption(), "MODE SIMULATION");
    // The check button's other face while the program has warnings.
    auto* coherence = qobject_cast<CIhmQ2Button*>(barre->GetItem(32980));
    cadre->SetCoherence(false);
    EXPECT_TRUE(coherence->IsAlternate());
    cadre->SetCoherence(true);
    EXPECT_FALSE(coherence->IsAlternate());
    // The link animation turns while the module runs.
    cadre->SetCommAnimation(CIhmMainFrame::kCibleRun);
    EXPECT_TRUE(barre->GetAnimation()->IsEnCours());
    cadre->SetCommAnimation(CIhmMainFrame::kCibleStop);
    EXPECT_FALSE(barre->GetAnimation()->IsEnCours());
    // Stopping also puts the animation back to its first image, so it does not rest halfway
    // through a turn.
    EXPECT_EQ(barre->GetAnimation()->GetImage(), 0);
}

TEST_F(MainFrameTest, theZoomBoxAndPopupFollowTheActiveViewsSteps)
{
    CDocFaux doc(2);
    cadre->SetVueActive(&doc, 0x10000001);
    // Each step pairs the zoom value with the number of its menu command. The box and the popup
    // are filled in this order, so an index in one means the same step in the other.
    const std::vector<CIhmMainFrame::SPasZoom> zooms = {{0x0101, 32949}, {0x0201, 32946}, {0x0102, 32952}};
    std::vector<uint16_t> poses;
    cadre->m_SetZoomVue = [&poses](uint16_t z) { poses.push_back(z); };
    cadre->UpdateMenusForFrame(&zooms, 0x0201);

    QComboBox* combo = cadre->GetComboZoom();
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "100%");
    // The second argument above, 0x0201, is the step at index 1. The popup must check the same
    // one.
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_TRUE(combo->isEnabled());
    QMenu* affichage = PopupParTexte(*cadre->menuBar(), IDS_POP_AFFICHAGE);
    ASSERT_NE(affichage, nullptr);
    QMenu* zoom = PopupParTexte(*affichage, IDS_POP_ZOOM);
    ASSERT_NE(zoom, nullptr);
    ASSERT_EQ(zoom->actions().size(), 3);
    EXPECT_TRUE(zoom->actions()[1]->isChecked());
    EXPECT_FALSE(zoom->actions()[0]->isChecked());

    // Choosing a step sets it on the view and checks its item; the same
    // step again does nothing.
    emit combo->activated(2);
    // The signal is emitted by hand because Qt sends activated for a choice made by the user, not
    // when the program calls setCurrentIndex.
    emit combo->activated(2);
    EXPECT_EQ(poses, std::vector<uint16_t>{0x0102});
    EXPECT_TRUE(zoom->actions()[2]->isChecked());
    EXPECT_FALSE(zoom->actions()[1]->isChecked());

    // A zoom that is none of the steps keeps the step selected last; one
    // step only leaves the box disabled.
    cadre->UpdateMenusForFrame(&zooms, 0x0304);
    // The value 0x0304 is not in the list, so the box keeps index 2 from the choice above instead
    // of going blank.
    EXPECT_EQ(combo->currentIndex(), 2);
    const std::vector<CIhmMainFrame::SPasZoom> seul = {{0x0101, 32949}};
    cadre->UpdateMenusForFrame(&seul, 0x0101);
    EXPECT_FALSE(combo->isEnabled());
    // Without a view the box is only emptied.
    cadre->UpdateMenusForFrame(nullptr);
    EXPECT_EQ(combo->count(), 0);
}

TEST_F(MainFrameTest, anImportedDocumentLosesTheModulePopupAndCommands)
{
    CDocFaux doc(2);
    cadre->SetVueActive(&doc, 0x10000001);
    // The popup must be there first; otherwise finding it gone below would prove nothing.
    ASSERT_GE(FindPopupByText(*cadre->menuBar(), IDS_POP_MODULE), 0);
    cadre->SetImportMenus();
    EXPECT_EQ(FindPopupByText(*cadre->menuBar(), IDS_POP_MODULE), -1);
    EXPECT_FALSE(cadre->m_bModuleSansDoc);
}

// Turns a menu into a list that is easy to compare: 1 for a sub-popup, 0 for a separator,
// otherwise the command number. The command numbers used here are far larger, so they cannot be
// mistaken for the two marks.
std::vector<uint32_t> Ids(const QMenu& menu)
{
    std::vector<uint32_t> ids;
    for (const QAction* action : menu.actions())
        ids.push_back(action->menu() ? 1 : action->isSeparator() ? 0 : action->data().toUInt());
    return ids;
}

TEST_F(MainFrameTest, contextMenusKeepTheEntriesOfTheFilterAndShareTheBarsPopups)
{
    CDocFaux doc(2);
    cadre->SetVueActive(&doc, 0x10000001);

    QMenu contact;
    ASSERT_TRUE(cadre->FillContextMenu(contact, 19, 0x10000001));
    EXPECT_EQ(Ids(contact), (std::vector<uint32_t>{33083, 33084, 0, 32834, 0, 57634, 57635, 57637, 57632}));
    EXPECT_EQ(contact.actions()[0]->text(), "Normalement &ouvert");
    QMenu force;
    // The same menu number 19 as above with another filter: 32834 is in both lists, the rest
    // belongs to one filter alone.
    ASSERT_TRUE(cadre->FillContextMenu(force, 19, 0x20000002));
    EXPECT_EQ(Ids(force), (std::vector<uint32_t>{32834, 0, 32890, 32891, 32892, 32893}));

    // Sub-popups come from the menu bar and survive the context menu.
    QMenu fond;
    ASSERT_TRUE(cadre->FillContextMenu(fond, 8, 0));
    EXPECT_EQ(Ids(fond), (std::vector<uint32_t>{57637, 0, 57642, 0, 57636, 0, 1, 1, 1, 1}));
    // Index 7 is the second of the four sub-popups, which take up places 6 to 9 of the ten
    // entries.
    QMenu* grille = fond.actions()[7]->menu();
    EXPECT_EQ(grille->title(), "&Grille");
    // The sheet's background picture, from the options popup.
    QMenu* image = fond.actions()[9]->menu();
    EXPECT_EQ(image->title(), TexteLangue(35105));
    EXPECT_EQ(Ids(*image), (std::vector<uint32_t>{33115, 33116, 0, 33117}));
    EXPECT_EQ(image->actions()[0]->text(), TexteLangue(35183));
    // The sub-popups belong to the menu bar and are only lent, so they are taken out before the
    // context menu goes. Ten entries less four leaves six, and the pointer compared below shows
    // that the bar still has the same grid popup.
    RemoveSubPopups(fond);
    EXPECT_EQ(fond.actions().size(), 6);
    QMenu* affichage = PopupParTexte(*cadre->menuBar(), IDS_POP_AFFICHAGE);
    EXPECT_EQ(PopupParTexte(*affichage, IDS_POP_GRILLE), grille);

    QMenu inconnu;
    // A menu number that is not known gives false and leaves the menu untouched, so the caller can
    // skip showing it.
    EXPECT_FALSE(cadre->FillContextMenu(inconnu, 4, 0));
    EXPECT_TRUE(inconnu.actions().isEmpty());
}

TEST_F(MainFrameTest, menuTextsTipsLanguagesAndTheLinkPane)
{
    // Every command of the table has its text; an id without one keeps the
    // item's text instead of blanking it.
    for (const auto& [commande, texte] : TableTextesCommandes())
        EXPECT_FALSE(TexteLangue(texte).isEmpty()) << commande;
    // 0 means that a command has no text. RenameCommand must then leave the item alone, as the
    // title set by hand shows.
    EXPECT_EQ(CommandTextId(32796), 0u);
    QMenu menu;
    QAction* item = menu.addAction("Epaisseur");
    item->setData(32796u);
    RenameCommand(32796, menu);
    EXPECT_EQ(item->text(), "Epaisseur");
    // Titles are compared exactly, capitals and & mark included.
    EXPECT_EQ(FindPopupByTitle(*cadre->menuBar(), "&fichier"), -1);
    EXPECT_EQ(FindPopupByTitle(*cadre->menuBar(), "&Fichier"), 0);

    // The help file of the language the texts are shown in, at a topic or
    // its contents: a language without its texts has the French help.
    SetLangue(1);
    EXPECT_TRUE(CIhmMainFrame::AdresseAide(0).toLocalFile().endsWith("Q2Help/Quarn2_0.chm"));
    // Topic 0 asks for the contents, and the address then has no fragment. Any other topic, such
    // as 32811, is added as one.
    EXPECT_FALSE(CIhmMainFrame::AdresseAide(0).hasFragment());
    EXPECT_EQ(CIhmMainFrame::AdresseAide(32811).fragment(), "32811");
    // The language is shared by the whole program and is put back here, since the checks below
    // compare texts in the first language.
    SetLangue(0);

    // A text without line feed gives no tip; a prompt's second line is
    // its command's tip.
    EXPECT_TRUE(cadre->TexteInfoBulle(35048).isEmpty());
    EXPECT_EQ(cadre->TexteInfoBulle(32811), "Edition");
    EXPECT_TRUE(cadre->TexteInfoBulle(0).isEmpty());

    // Languages the loader does not know, or knows as 11, are left out.
    cadre->m_EtatLangue = [](unsigned langue, int& etat) {
        // Language 1 is known but reports 11, and from 3 upwards the answer is false. That leaves
        // languages 0 and 2.
        etat = langue == 1 ? 11 : 0;
        return langue < 3;
    };
    QMenu langues;
    cadre->FillLanguageMenu(langues, 33087);
    ASSERT_EQ(langues.actions().size(), 2);
    EXPECT_EQ(langues.actions()[0]->data().toUInt(), 33087u);
    // An item's number is the base plus the language, 33087 + 2 = 33089, and not the base plus its
    // row. A language left out does not shift those after it.
    EXPECT_EQ(langues.actions()[1]->data().toUInt(), 33089u);

    CAppSettings settings;
    settings.m_strPort = "ttyUSB0";
    // Without a modem the port's name stands alone. With one, its name is followed by the state,
    // where 2 reads as connected and 1 as disconnected.
    EXPECT_EQ(CIhmMainFrame::TexteLiaison(settings, 0), "ttyUSB0");
    settings.m_bModem = true;
    settings.m_strModem = "Hayes";
    EXPECT_EQ(platform::Cp1252ToUtf8(CIhmMainFrame::TexteLiaison(settings, 2)), "Hayes connecté");
    EXPECT_EQ(platform::Cp1252ToUtf8(CIhmMainFrame::TexteLiaison(settings, 1)), "Hayes déconnecté");
}

} // namespace

TEST(MainFrameModes, AModeTheDocumentCannotEnterIsNotOffered)
{
    EnsureApp();
    CIhmMainFrame cadre;
    ASSERT_TRUE(cadre.Creer());
    // Both commands get a handler, because one without a handler would be disabled anyway and the
    // check would say nothing about the modes.
    cadre.SetCommande(32812, [] {});
    cadre.SetCommande(32811, [] {});
    CDocFaux doc(IIhmProjetDoc::kLangageFbd);
    doc.bModes = false;
    cadre.SetVueActive(&doc, CIhmMainFrame::kVueEdition);
    EXPECT_FALSE(cadre.Commande(32812)->isEnabled());
    EXPECT_TRUE(cadre.Commande(32811)->isEnabled());
    doc.bModes = true;
    // The flag was changed behind the frame's back, so the command states are worked out again
    // before they are checked.
    cadre.MettreAJourCommandes();
    EXPECT_TRUE(cadre.Commande(32812)->isEnabled());
}

TEST(EditFrame, TitleAndBarsOfAnImportedDocument)
{
    EnsureApp();
    CDocFaux doc(IIhmProjetDoc::kLangageFbd);
    doc.SetTitle("Pompe");
    EXPECT_EQ(CIhmEditFrame::TitreCadre(doc, false), "Pompe - Edition");
    // The second argument adds the star; the title itself comes from the document.
    EXPECT_EQ(CIhmEditFrame::TitreCadre(doc, true), "Pompe - Edition*");
    {
        // The inner block ends this frame's life before the document becomes an imported one, so
        // the two frames never share it.
        CIhmEditFrame cadre(doc, nullptr);
        EXPECT_NE(cadre.findChild<QToolBar*>("59640"), nullptr);
    }
    doc.SetImport(true);
    EXPECT_EQ(CIhmEditFrame::TitreCadre(doc, false), "Pompe (en import) - Edition");
    // A new frame is built because the bars are chosen at construction. This one must have neither
    // 59640, which the first frame had, nor 59639.
    CIhmEditFrame cadre(doc, nullptr);
    EXPECT_EQ(cadre.findChild<QToolBar*>("59640"), nullptr);
    EXPECT_EQ(cadre.findChild<QToolBar*>("59639"), nullptr);
}
