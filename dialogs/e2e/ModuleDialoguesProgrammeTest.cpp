// The module dialogs through the running program, as a user reaches them
// from the menus: the clock of a module (a fake one on a pseudo-terminal)
// and of the simulator, the diagnostics sheet, the communication set-up
// with its link test, the erase of the module's program and the remote
// front panel.
#include "ProgrammeTestSupport.h"
#include "LatenceBoucle.h"
#include "ModuleBranche.h"

#include "AtelierApp.h"
#include "Settings.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"
#include "frames/Menus.h"
#include "Language.h"

#include "abi/ProgLoad.h"
#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "controls/IhmCtrlFlexGrid.h"
#include "core/DevQ2.h"
#include "core/DllDC46.h"
#include "core/DllEnsemble.h"
#include "abi/SerialLink.h"
#include "dialogs/IhmDiagnostiqueSheet.h"
#include "dialogs/IhmDlgHelp.h"
#include "editviews/IhmFaceAvantView.h"
#include "dialogs/IhmDlgComConfig.h"
#include "dialogs/IhmDlgReglageHorloge.h"
#include "dialogs/IhmDlgTransfert.h"
#include "dialogs/ModemPanel.h"
#include "core/ModemLignes.h"
#include "documents/IhmLdDoc.h"
#include "documents/IhmProjetDoc.h"
#include "documents/IhmTransfertServices.h"
#include "fakemodule/FakeModulePty.h"
#include "graphics/GfxBitmapFns.h"
#include "ladder/FctLdDispatcher.h"
#include "core/LangString.h"
#include "platform/Text.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace {

enum : uint32_t { kHorloge = 32921, kHorlogeSimu = 32989, kDiagnostic = 32837, kCommunication = 33085,
                  kSimulation = 32812, kEdition = 32811, kEffacer = 33064, kFaceAvantMarche = 32954,
                  kFaceAvantArret = 32955, kFermer = 57602, kLangueModule = 33087, kModulePc = 32843 };

namespace page = testsupport::page;

class ModuleDialoguesProgrammeTest : public ProgrammeTest {
protected:
    CIhmProjetDoc* Brancher()
    {
        CIhmProjetDoc* projet = NewProject();
        EXPECT_NE(projet, nullptr);
        if (projet)
            BrancherModule(*pty, *projet->GetModule());
        return projet;
    }
    std::vector<std::string> Textes() const
    {
        std::vector<std::string> t;
        for (const std::string& s : messages.Textes())
            t.push_back(platform::Cp1252ToUtf8(s));
        return t;
    }
    static QString Texte(QWidget* page, int id)
    {
        auto* champ = page->findChild<QLabel*>(QString::number(id));
        return champ ? champ->text() : QStringLiteral("<none>");
    }

    // The diagnostics sheet goes to fill; the wait dialog of the program's
    // read, when it shows, is left to close itself.
    void RepondreDiagnostic(std::function<void(CIhmDiagnostiqueSheet&)> fill)
    {
        AnswerNextDialog([this, fill](QDialog& d) {
            if (auto* sheet = dynamic_cast<CIhmDiagnostiqueSheet*>(&d)) {
                fill(*sheet);
                d.accept();
            } else if (dynamic_cast<CIhmDlgAttenteProgress*>(&d)) {
                RepondreDiagnostic(fill);
            } else {
                ADD_FAILURE() << "unexpected dialog " << d.metaObject()->className();
                d.reject();
            }
        });
    }

    std::unique_ptr<testsupport::FakeModulePty> pty = std::make_unique<testsupport::FakeModulePty>();
};

TEST_F(ModuleDialoguesProgrammeTest, theModuleClockIsReadShownAndWrittenWithItsDrift)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Brancher(), nullptr);
    testsupport::FakeModule& m = pty->Module();
    // 15 March 2024, 08:20:10, drift +5.
    m.SetMemory(page::kClock, {10, 20, 8, 4, 15, 3, 24});
    m.SetByte(page::kDrift, 5);

    bool vu = false;
    AnswerNextDialog<CIhmDlgReglageHorloge>([&](CIhmDlgReglageHorloge& d) {
        vu = true;
        EXPECT_EQ(d.GetChamp(CIhmDlgReglageHorloge::IDC_HEURES)->value(), 8);
        EXPECT_EQ(d.GetChamp(CIhmDlgReglageHorloge::IDC_MINUTES)->value(), 20);
        EXPECT_EQ(d.GetChamp(CIhmDlgReglageHorloge::IDC_DERIVE)->value(), 5);
        EXPECT_EQ(d.GetDate()->date(), QDate(2024, 3, 15));
        EXPECT_FALSE(d.GetEcrire()->isEnabled());
        d.GetChamp(CIhmDlgReglageHorloge::IDC_HEURES)->setValue(9);
        d.GetDate()->setDate(QDate(2025, 12, 31));
        d.GetChamp(CIhmDlgReglageHorloge::IDC_DERIVE)->setValue(-3);
        d.GetEcrire()->click();
        EXPECT_FALSE(d.GetEcrire()->isEnabled());
        d.accept();
    });
    ASSERT_TRUE(Run(kHorloge));
    ASSERT_TRUE(vu);
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(Textes());
    // The clock page without the day of week (the module keeps its own),
    // then the drift.
    EXPECT_EQ(m.Memory(page::kClock, 7), (std::vector<uint8_t>{10, 20, 9, 0, 31, 12, 25}));
    EXPECT_EQ(m.Byte(page::kDrift), 0xFD);
    // The clock is written first, then the drift; the summer-time rule is
    // left alone.
    std::vector<uint32_t> ecritures;
    for (const testsupport::ModuleRequest& r : m.Requests())
        if (r.function == 16)
            ecritures.push_back(r.address);
    EXPECT_EQ(ecritures, (std::vector<uint32_t>{page::kClock, page::kDrift}));
}

TEST_F(ModuleDialoguesProgrammeTest, aFailedClockWriteKeepsTheButtonAndSendsNoDrift)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Brancher(), nullptr);
    testsupport::FakeModule& m = pty->Module();
    m.SetByte(page::kDrift, 7);
    AnswerNextDialog<CIhmDlgReglageHorloge>([&](CIhmDlgReglageHorloge& d) {
        d.GetChamp(CIhmDlgReglageHorloge::IDC_DERIVE)->setValue(1);
        // The module refuses every request from now on.
        pty->Module().PushFault(testsupport::Fault::Exception, 10);
        d.GetEcrire()->click();
        EXPECT_TRUE(d.GetEcrire()->isEnabled());
        d.reject();
    });
    ASSERT_TRUE(Run(kHorloge));
    // The module answered: its refusal is told with its code, not as a
    // silent line.
    EXPECT_EQ(Textes(), std::vector<std::string>{"Erreur inconnue\n(erreur n° DC46_18)"});
    EXPECT_EQ(m.Byte(page::kDrift), 7);
}

TEST_F(ModuleDialoguesProgrammeTest, aModuleWithoutClockIsToldAndNoClockIsRead)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject("Q2M10RDN");
    ASSERT_NE(projet, nullptr);
    BrancherModule(*pty, *projet->GetModule());
    pty->Module().ClearRequests();
    ASSERT_TRUE(Run(kHorloge));
    EXPECT_EQ(Textes(), std::vector<std::string>{"Le module ne possède pas d'horloge"});
    for (const testsupport::ModuleRequest& r : pty->Module().Requests())
        EXPECT_NE(r.address, page::kClock);
    EXPECT_EQ(PendingDialogAnswers(), 0u);
}

TEST_F(ModuleDialoguesProgrammeTest, theSimulatorsClockIsSetFromTheSimulationMenu)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_TRUE(Run(kSimulation));
    ASSERT_EQ(projet->GetMode(), FCT_MODE_SIMULATION) << ::testing::PrintToString(Textes());
    AnswerNextDialog<CIhmDlgReglageHorloge>([&](CIhmDlgReglageHorloge& d) {
        d.GetDate()->setDate(QDate(2031, 7, 14));
        d.GetChamp(CIhmDlgReglageHorloge::IDC_HEURES)->setValue(23);
        d.GetEcrire()->click();
        EXPECT_FALSE(d.GetEcrire()->isEnabled());
        d.accept();
    });
    ASSERT_TRUE(Run(kHorlogeSimu));
    SHorlogeModule horloge{};
    uint32_t code = 0;
    ASSERT_TRUE(g_DllChargeur.ReadHorloge(PROGLOAD_CIBLE_SIMU_FBD, &horloge, &code, projet->GetModule()));
    EXPECT_EQ(horloge.horloge[2], 23);
    EXPECT_EQ(horloge.horloge[4], 14);
    EXPECT_EQ(horloge.horloge[5], 7);
    EXPECT_EQ(horloge.horloge[6], 31);
    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kEdition));
    ForgetDialogAnswers();
}

// The module language sub-menu: the language chosen becomes the module's
// only active one, written back into its language page; the active one
// chosen again changes nothing and nothing is written.
// The language popups, filled at start-up, ask the loader nothing while
// the menus are rebuilt as windows come and go; a language command asks
// again, on a worker.
TEST_F(ModuleDialoguesProgrammeTest, theModuleLanguageChosenInTheMenuBecomesTheModulesActiveLanguage)
{
    ASSERT_TRUE(Start());
    auto questions = std::make_shared<std::atomic<int>>(0);
    Frame()->m_EtatLangue = [etat = Frame()->m_EtatLangue, questions](unsigned langue, int& e) {
        ++*questions;
        return etat(langue, e);
    };
    ASSERT_NE(NewProject(), nullptr);
    ASSERT_NE(Brancher(), nullptr);
    QMenu* module = PopupParTexte(*Frame()->menuBar(), IDS_POP_MODULE);
    ASSERT_NE(module, nullptr);
    QMenu* langues = PopupParTexte(*module, IDS_POP_LANGUE_MODULE);
    ASSERT_NE(langues, nullptr);
    EXPECT_FALSE(langues->actions().isEmpty());
    EXPECT_EQ(*questions, 0);
    testsupport::FakeModule& m = pty->Module();
    // Six languages present, the second one active.
    m.SetMemory(page::kLanguages, {1, 2, 1, 1, 1, 1, 0, 0, 0, 0});
    m.ClearRequests();
    ASSERT_TRUE(IsEnabled(kLangueModule + 3));
    ASSERT_TRUE(Run(kLangueModule + 3));
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(Textes());
    EXPECT_EQ(m.Memory(page::kLanguages, 10), (std::vector<uint8_t>{1, 1, 1, 2, 1, 1, 0, 0, 0, 0}));
    // The page is read, then written back whole.
    std::vector<testsupport::ModuleRequest> page;
    for (const testsupport::ModuleRequest& r : m.Requests())
        if (r.address == page::kLanguages)
            page.push_back(r);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].function, 3);
    EXPECT_EQ(page[0].count, 10);
    EXPECT_EQ(page[1].function, 16);
    EXPECT_EQ(page[1].data, (std::vector<uint8_t>{1, 1, 1, 2, 1, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(WaitFor([&] { return *questions == static_cast<int>(kNombreLangues); }, std::chrono::seconds(30)))
        << *questions;

    // The active language again: the page stays as it is.
    m.ClearRequests();
    ASSERT_TRUE(Run(kLangueModule + 3));
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(Textes());
    EXPECT_FALSE(m.Requests().empty());
    for (const testsupport::ModuleRequest& r : m.Requests())
        EXPECT_NE(r.function, 16) << std::hex << r.address;
    EXPECT_EQ(m.Memory(page::kLanguages, 10), (std::vector<uint8_t>{1, 1, 1, 2, 1, 1, 0, 0, 0, 0}));
}

TEST_F(ModuleDialoguesProgrammeTest, theDiagnosticsShowTheModuleRunningItsErrorAndNoProgram)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = Brancher();
    ASSERT_NE(projet, nullptr);
    pty->Module().SetRunning(true);
    pty->Module().SetByte(page::kProbe, 3);

    bool vu = false;
    RepondreDiagnostic([&](CIhmDiagnostiqueSheet& d) {
        CIhmDiagnostiqueSheet* sheet = &d;
        vu = true;
        QWidget* materiel = sheet->GetMateriel();
        EXPECT_EQ(Texte(materiel, CIhmDiagnostiqueMaterielPage::IDC_ETAT), "RUN");
        EXPECT_EQ(Texte(materiel, CIhmDiagnostiqueMaterielPage::IDC_ERREUR), "3");
        EXPECT_EQ(sheet->GetMateriel()->GetChamp(CIhmDiagnostiqueMaterielPage::IDC_ERREUR)->palette().color(
                      QPalette::Window),
                  QColor(255, 128, 0));
        EXPECT_EQ(Texte(materiel, CIhmDiagnostiqueMaterielPage::IDC_LIBELLE),
                  QString::fromStdString(platform::Cp1252ToUtf8(projet->GetModule()->GetLibelle())));
        EXPECT_EQ(Texte(materiel, CIhmDiagnostiqueMaterielPage::IDC_PROGRAMMATION).isEmpty(), false);
        // The module takes extensions: one row per position, none connected.
        ASSERT_NE(sheet->GetMateriel()->GetExtensions(), nullptr);
        EXPECT_EQ(sheet->GetMateriel()->GetExtensions()->GetTextMatrix(1, 0), "Aucune");
        // No program: every application value stays "?"; FBD hides the rows.
        QWidget* application = sheet->GetApplication();
        for (int id : {CIhmDiagnostiqueApplicationPage::IDC_NOM, CIhmDiagnostiqueApplicationPage::IDC_AUTEUR,
                       CIhmDiagnostiqueApplicationPage::IDC_WATCHDOG, CIhmDiagnostiqueApplicationPage::IDC_MOT_DE_PASSE})
            EXPECT_EQ(Texte(application, id), "?") << id;
        EXPECT_TRUE(sheet->GetApplication()->GetComposants()->isHidden());
        EXPECT_EQ(sheet->GetApplication()->GetMemoires()->GetTextMatrix(1, 1), "?");
        // OK and help; nothing to cancel or apply.
        EXPECT_NE(sheet->findChild<QPushButton*>("57670"), nullptr);
        EXPECT_FALSE(sheet->GetButton(CIhmCtrlColorPropertySheet::ID_CANCEL)->isVisible());
    });
    ASSERT_TRUE(Run(kDiagnostic));
    ASSERT_TRUE(vu);
    EXPECT_EQ(Textes(), std::vector<std::string>{"La cible ne contient pas de programme."});

    // An erased module that kept its header's mark over empty areas holds
    // no program either.
    pty->Module().SetProgramPresent(true);
    messages.calls.clear();
    vu = false;
    RepondreDiagnostic([&](CIhmDiagnostiqueSheet& d) {
        vu = true;
        EXPECT_EQ(Texte(d.GetApplication(), CIhmDiagnostiqueApplicationPage::IDC_NOM), "?");
        EXPECT_EQ(d.GetApplication()->GetMemoires()->GetTextMatrix(1, 1), "?");
    });
    ASSERT_TRUE(Run(kDiagnostic));
    ASSERT_TRUE(vu);
    EXPECT_EQ(Textes(), std::vector<std::string>{"La cible ne contient pas de programme."});
}

TEST_F(ModuleDialoguesProgrammeTest, aModuleTakingNoExtensionShowsNoExtensionRows)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject("Q2M10RDN");
    ASSERT_NE(projet, nullptr);
    BrancherModule(*pty, *projet->GetModule());
    bool vu = false;
    RepondreDiagnostic([&](CIhmDiagnostiqueSheet& sheet) {
        vu = true;
        EXPECT_EQ(sheet.GetMateriel()->GetExtensions(), nullptr);
        EXPECT_EQ(Texte(sheet.GetMateriel(), CIhmDiagnostiqueMaterielPage::IDC_ETAT), "STOP");
        EXPECT_EQ(Texte(sheet.GetMateriel(), CIhmDiagnostiqueMaterielPage::IDC_ERREUR), "Pas d'erreur");
    });
    ASSERT_TRUE(Run(kDiagnostic));
    EXPECT_TRUE(vu);
}

TEST_F(ModuleDialoguesProgrammeTest, theApplicationPageShowsTheProgramTheModuleHolds)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = Brancher();
    ASSERT_NE(projet, nullptr);
    // A NOT gate between input 1 and output 1, with its header's settings.
    CFctGraphe& graphe = *projet->GetGraphe();
    CFctBase* entree = graphe.NewBloc(35, projet);
    CFctBase* non = graphe.NewBloc(23, projet);
    CFctBase* sortie = graphe.NewBloc(38, projet);
    ASSERT_TRUE(entree && non && sortie);
    entree->SetParamMot(0, 1);
    sortie->SetParamMot(0, 1);
    for (auto [source, destination] : {std::pair{entree, non}, std::pair{non, sortie}}) {
        destination->SetLienEntree(0, source->GetSortie(0));
        source->AddLienSortie(0, destination->GetEntree(0));
    }
    uint8_t* entete = graphe.GetEntete()->octets.data();
    std::memcpy(entete + 128, "Auteur", 7);
    std::memcpy(entete + 160, "Essai", 6);
    entete[184] = 2;
    entete[185] = 7;
    entete[210] = 1;
    entete[212] = 1;
    entete[214] = 2;
    uint32_t code = 0;
    ASSERT_TRUE(projet->CompileProgramme(code, 0, false, 0)) << code;
    // The module gives its permission to write after the password check.
    ASSERT_TRUE(CheckMotDePasseModule(g_DllChargeur, 9, projet->GetModule()));
    ASSERT_TRUE(projet->EcrireProgramme(PROGLOAD_CIBLE_MODULE, &code)) << code;
    messages.calls.clear();

    bool vu = false;
    RepondreDiagnostic([&](CIhmDiagnostiqueSheet& d) {
        CIhmDiagnostiqueSheet* sheet = &d;
        vu = true;
        QWidget* application = sheet->GetApplication();
        using P = CIhmDiagnostiqueApplicationPage;
        EXPECT_EQ(Texte(application, P::IDC_NOM), "Essai");
        EXPECT_EQ(Texte(application, P::IDC_AUTEUR), "Auteur");
        EXPECT_EQ(Texte(application, P::IDC_VERSION), "2.7");
        EXPECT_EQ(Texte(application, P::IDC_WATCHDOG), "Alarme");
        EXPECT_EQ(Texte(application, P::IDC_FILTRAGE), "Lent (3ms)");
        EXPECT_EQ(Texte(application, P::IDC_PERIODE),
                  QStringLiteral("1 x %1 ms").arg(projet->GetModule()->GetDesc().cycleTotal));
        EXPECT_EQ(Texte(application, P::IDC_MOT_DE_PASSE), "Non");
        // Memory used by the program against what the module offers.
        CIhmCtrlFlexGrid* memoires = sheet->GetApplication()->GetMemoires();
        EXPECT_NE(memoires->GetTextMatrix(4, 1), "0");
        EXPECT_EQ(memoires->GetTextMatrix(1, 2),
                  std::to_string(projet->GetModule()->GetDesc().parametres.nombre));
    });
    ASSERT_TRUE(Run(kDiagnostic));
    ASSERT_TRUE(vu);
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(Textes());

    // A password whose low byte is 0 protects the program all the same; it
    // is asked before the program is read.
    pty->Module().SetPassword(512);
    AnswerNextDialog<CIhmDlgPassword>([](CIhmDlgPassword& d) {
        d.GetChamp()->setText("512");
        d.accept();
    });
    QString motDePasse;
    RepondreDiagnostic([&](CIhmDiagnostiqueSheet& sheet) {
        motDePasse = Texte(sheet.GetApplication(), CIhmDiagnostiqueApplicationPage::IDC_MOT_DE_PASSE);
    });
    ASSERT_TRUE(Run(kDiagnostic));
    EXPECT_EQ(motDePasse, "Oui");
}

TEST_F(ModuleDialoguesProgrammeTest, theApplicationPageOfALadderProgramCountsItsLinesAndComponents)
{
    ASSERT_TRUE(Start());
    auto* projet = dynamic_cast<CIhmLdDoc*>(NewProject("Q2M20RAD", true));
    ASSERT_NE(projet, nullptr);
    BrancherModule(*pty, *projet->GetModule());
    // The module runs the ladder software.
    pty->Module().SetByte(page::kIdentification + 58, 1);
    // I1 to Q1 on the first rung, I2 on the third.
    CFctLdDispatcher* grille = projet->GetGrille();
    ASSERT_NE(grille, nullptr);
    grille->SetCelluleElement(0, 0, 'I', 0);
    grille->SetCelluleSousElement(0, LD_COLONNE_BOBINE, 'Q', 0, 0);
    grille->SetCelluleElement(2, 0, 'I', 1);
    // The Zx keys left inactive.
    projet->GetGraphe()->GetEntete()->octets[204] = 0;
    uint32_t code = 0;
    ASSERT_TRUE(projet->CompileProgramme(code, 0, false, 0)) << code;
    ASSERT_TRUE(CheckMotDePasseModule(g_DllChargeur, 9, projet->GetModule()));
    ASSERT_TRUE(projet->EcrireProgramme(PROGLOAD_CIBLE_MODULE, &code)) << code;
    messages.calls.clear();
    const int total = grille->GetNbLignes();

    bool vu = false;
    RepondreDiagnostic([&](CIhmDiagnostiqueSheet& sheet) {
        vu = true;
        using P = CIhmDiagnostiqueApplicationPage;
        QWidget* application = sheet.GetApplication();
        EXPECT_EQ(Texte(sheet.GetMateriel(), CIhmDiagnostiqueMaterielPage::IDC_PROGRAMMATION).isEmpty(), false);
        // The ladder rows: the Zx keys in place of the panel lock, the rungs
        // used and the components counted against what the module offers.
        EXPECT_EQ(Texte(application, P::IDC_VERROU), "Inactives");
        EXPECT_EQ(Texte(application, P::IDC_LIGNES), QString::asprintf("%3d / %3d", 2, total));
        EXPECT_FALSE(application->findChild<QLabel*>(QString::number(P::IDC_LIGNES))->isHidden());
        CIhmCtrlFlexGrid* composants = sheet.GetApplication()->GetComposants();
        EXPECT_FALSE(composants->isHidden());
        std::vector<std::string> lignes;
        for (long r = 1; r < composants->GetRows(); ++r)
            lignes.push_back(composants->GetTextMatrix(r, 0) + " " + composants->GetTextMatrix(r, 1) + "/" +
                             composants->GetTextMatrix(r, 2));
        EXPECT_EQ(lignes, (std::vector<std::string>{"Composant I 2/12", "Composant Q 1/8"}));
    });
    ASSERT_TRUE(Run(kDiagnostic));
    ASSERT_TRUE(vu);
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(Textes());
}

TEST_F(ModuleDialoguesProgrammeTest, theLinkTestGoesThroughTheChosenPortAndOkKeepsIt)
{
    ASSERT_TRUE(Start());
    // From the start the loader talks through the port of the settings.
    EXPECT_EQ(GetPortLiaison(), AppSettings().m_strPort);
    EXPECT_FALSE(AppSettings().m_strPort.empty());
    ASSERT_NE(Brancher(), nullptr);
    // No modem is declared, but the serial port is the link chosen: nothing
    // asks whether to declare a modem.
    AnswerNextDialog<CIhmDlgComConfig>([&](CIhmDlgComConfig& d) {
        EXPECT_TRUE(d.GetRadio(false)->isChecked());
        d.GetPorts()->setEditText(QString::fromStdString(pty->PortName()));
        SetPortLiaison("ttyS7");
        d.GetBouton(CIhmDlgComConfig::IDC_TESTER)->click();
        // The test put the port in use back.
        EXPECT_EQ(GetPortLiaison(), "ttyS7");
        d.accept();
    });
    ASSERT_TRUE(Run(kCommunication));
    EXPECT_EQ(Textes(), std::vector<std::string>{"Connexion réussie"});
    EXPECT_EQ(AppSettings().m_strPort, pty->PortName());
    EXPECT_EQ(GetPortLiaison(), pty->PortName());
    EXPECT_EQ(Frame()->GetPaneLiaison()->text().toStdString(), pty->PortName());

    // With the modem as the link, the dialog offers to declare one (No:
    // nothing declared, the modem controls enabled).
    messages.calls.clear();
    AppSettings().m_bModem = true;
    AnswerMessage(platform::IDNO);
    AnswerNextDialog<CIhmDlgComConfig>([&](CIhmDlgComConfig& d) {
        EXPECT_TRUE(d.GetRadio(true)->isChecked());
        EXPECT_FALSE(d.GetPorts()->isEnabled());
        d.reject();
    });
    ASSERT_TRUE(Run(kCommunication));
    EXPECT_EQ(Textes(), std::vector<std::string>{"Aucun modem n'est installé.\nVoulez-vous en installer un maintenant ?"});
    AppSettings().m_bModem = false;
}

// The dialog's labels are white on its blue while they are enabled; the
// telephone number's label, disabled while the serial port is the link,
// is drawn in the platform's disabled grey, and turns white with Modem.
TEST_F(ModuleDialoguesProgrammeTest, aDisabledLabelIsGreyAndTurnsWhiteWhenEnabled)
{
    ASSERT_TRUE(Start());
    // The brightest pixel drawn in the widget's place in the dialog.
    const auto plusClair = [](QDialog& d, QWidget* w) {
        const QImage image = d.grab().toImage();
        const QRect place(w->mapTo(&d, QPoint(0, 0)), w->size());
        QColor clair(0, 0, 0);
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() + c.green() + c.blue() > clair.red() + clair.green() + clair.blue())
                    clair = c;
            }
        return clair;
    };
    AnswerNextDialog<CIhmDlgComConfig>([&](CIhmDlgComConfig& d) {
        QCoreApplication::processEvents();
        ASSERT_TRUE(d.GetRadio(false)->isChecked());
        auto* telephone = d.findChild<QLabel*>(QString::number(CIhmDlgComConfig::IDC_LIBELLE_TELEPHONE));
        ASSERT_NE(telephone, nullptr);
        ASSERT_FALSE(telephone->isEnabled());
        const QColor gris = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
        ASSERT_NE(gris, QColor(Qt::white));
        EXPECT_EQ(plusClair(d, telephone), gris);
        // The enabled label above it is white.
        QLabel* entete = nullptr;
        for (QLabel* l : d.findChildren<QLabel*>())
            if (l->text().startsWith("Se connecter"))
                entete = l;
        ASSERT_NE(entete, nullptr);
        EXPECT_EQ(plusClair(d, entete), QColor(Qt::white));
        // A click on the Modem radio's mark.
        QRadioButton* modem = d.GetRadio(true);
        QTest::mouseClick(modem, Qt::LeftButton, {}, QPoint(6, modem->height() / 2));
        ASSERT_TRUE(telephone->isEnabled());
        EXPECT_EQ(plusClair(d, telephone), QColor(Qt::white));
        d.reject();
    });
    ASSERT_TRUE(Run(kCommunication));
    EXPECT_EQ(PendingDialogAnswers(), 0u);
}

// A port name longer than seven characters: a link of 12 characters to the
// module's line is typed in full, tested, kept by OK, used by the module
// commands and found again in the settings file; a port typed and not saved
// stays through the refill that follows the declaration of a modem.
TEST_F(ModuleDialoguesProgrammeTest, aPortNameOfTwelveCharactersIsTypedTestedKeptAndSaved)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Brancher(), nullptr);
    char nom[32] = {};
    std::snprintf(nom, sizeof nom, "/tmp/q2p%04d", static_cast<int>(::getpid() % 10000));
    ASSERT_EQ(std::strlen(nom), 12u);
    std::error_code ignore;
    std::filesystem::remove(nom, ignore);
    std::filesystem::create_symlink("/dev/" + pty->PortName(), nom);
    AnswerNextDialog<CIhmDlgComConfig>([&](CIhmDlgComConfig& d) {
        QLineEdit* champ = d.GetPorts()->lineEdit();
        champ->selectAll();
        QTest::keyClicks(champ, nom);
        EXPECT_EQ(champ->text().toStdString(), nom);
        QTest::mouseClick(d.GetBouton(CIhmDlgComConfig::IDC_TESTER), Qt::LeftButton);
        QTest::mouseClick(d.GetBouton(1), Qt::LeftButton);
    });
    ASSERT_TRUE(Run(kCommunication));
    EXPECT_EQ(Textes(), std::vector<std::string>{"Connexion réussie"});
    EXPECT_EQ(AppSettings().m_strPort, nom);
    EXPECT_EQ(GetPortLiaison(), nom);

    // A module command goes through it.
    testsupport::FakeModule& m = pty->Module();
    m.SetMemory(page::kLanguages, {1, 2, 1, 1, 1, 1, 0, 0, 0, 0});
    m.ClearRequests();
    messages.calls.clear();
    ASSERT_TRUE(Run(kLangueModule + 3));
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(Textes());
    EXPECT_EQ(m.Memory(page::kLanguages, 10), (std::vector<uint8_t>{1, 1, 1, 2, 1, 1, 0, 0, 0, 0}));

    // The settings file keeps it for the next start.
    const std::string infos = (Folder() / "Infos-essai.env").string();
    ASSERT_TRUE(CAtelierApp::WriteSettingsFile(infos, AppSettings()));
    CAppSettings relu;
    CAtelierApp::ReadSettingsFile(infos, relu);
    EXPECT_EQ(relu.m_strPort, nom);

    // A port typed, then a modem declared: the lists are refilled and the
    // port typed is still the one shown.
    AnswerNextDialog<CIhmDlgComConfig>([&](CIhmDlgComConfig& d) {
        QLineEdit* champ = d.GetPorts()->lineEdit();
        champ->selectAll();
        QTest::keyClicks(champ, "ttyUSB10");
        AnswerNextDialog([](QDialog& panneau) {
            if (auto* modem = panneau.findChild<QLineEdit*>(CIhmModemPanneau::kNom))
                modem->setText("Modem essai");
            if (auto* port = panneau.findChild<QLineEdit*>(CIhmModemPanneau::kPort))
                port->setText("ttyS3");
            panneau.accept();
        });
        d.GetRadio(true)->click();
        QTest::mouseClick(d.GetBouton(CIhmDlgComConfig::IDC_CONFIGURER), Qt::LeftButton);
        EXPECT_GT(d.findChild<QComboBox*>(QString::number(CIhmDlgComConfig::IDC_LISTE_MODEMS))->count(), 0);
        EXPECT_EQ(d.GetPorts()->currentText().toStdString(), "ttyUSB10");
        d.reject();
    });
    ASSERT_TRUE(Run(kCommunication));
    EXPECT_EQ(AppSettings().m_strPort, nom);
    ModemsDeclares().clear();
    std::filesystem::remove(nom, ignore);
}

// The link test through a port that cannot be opened names the port and
// why; a port that opens but whose line stays silent keeps the message of a
// module that does not answer.
TEST_F(ModuleDialoguesProgrammeTest, theLinkTestTellsAPortThatWillNotOpenFromASilentLine)
{
    ::setenv(SERIALLINK_TIMEOUT_ENV, "200", 1);
    ASSERT_TRUE(Start());
    ASSERT_NE(Brancher(), nullptr);
    pty->Module().PushFault(testsupport::Fault::Silence, 100000);
    const struct {
        std::string port;
        std::string message;
    } cas[] = {
        {"ttyQ9", "Le port ttyQ9 ne peut pas être ouvert : " + platform::Cp1252ToUtf8(LoadLangString(37617)) + "."},
        {"null", "Le port null ne peut pas être ouvert : " + platform::Cp1252ToUtf8(LoadLangString(37619)) + "."},
        {pty->PortName(), platform::Cp1252ToUtf8(FormatLang(37039, LoadLangString(37040), 10))},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.port);
        messages.calls.clear();
        AnswerNextDialog<CIhmDlgComConfig>([&](CIhmDlgComConfig& d) {
            d.GetPorts()->setEditText(QString::fromStdString(c.port));
            d.GetBouton(CIhmDlgComConfig::IDC_TESTER)->click();
            d.reject();
        });
        ASSERT_TRUE(Run(kCommunication));
        EXPECT_EQ(Textes(), std::vector<std::string>{c.message});
    }
    ::unsetenv(SERIALLINK_TIMEOUT_ENV);
}

// A port name that names no device ("COM 1"): Tester and OK each say so and
// keep the dialog open, the port in use as it was; the name corrected, OK
// keeps it.
TEST_F(ModuleDialoguesProgrammeTest, aPortNameThatIsNoDeviceIsRefusedByTesterAndOkWithTheReason)
{
    ASSERT_TRUE(Start());
    const std::string avant = GetPortLiaison();
    const std::string refus =
        "Le port COM 1 ne peut pas être ouvert : " + platform::Cp1252ToUtf8(LoadLangString(37623)) + ".";
    bool ouvert = false;
    std::string portPendant;
    AnswerNextDialog<CIhmDlgComConfig>([&](CIhmDlgComConfig& d) {
        QLineEdit* champ = d.GetPorts()->lineEdit();
        champ->selectAll();
        QTest::keyClicks(champ, "COM 1");
        QTest::mouseClick(d.GetBouton(CIhmDlgComConfig::IDC_TESTER), Qt::LeftButton);
        QTest::mouseClick(d.GetBouton(1), Qt::LeftButton);
        ouvert = d.isVisible() && champ->text() == "COM 1";
        portPendant = GetPortLiaison();
        champ->selectAll();
        QTest::keyClicks(champ, "ttyUSB10");
        QTest::mouseClick(d.GetBouton(1), Qt::LeftButton);
    });
    ASSERT_TRUE(Run(kCommunication));
    EXPECT_EQ(Textes(), (std::vector<std::string>{refus, refus}));
    EXPECT_TRUE(ouvert);
    EXPECT_EQ(portPendant, avant);
    EXPECT_EQ(AppSettings().m_strPort, "ttyUSB10");
    EXPECT_EQ(GetPortLiaison(), "ttyUSB10");
}

// The module password is typed as a number of 0 to 9999: an empty field or
// letters get the integer prompt, five digits the range prompt, and each
// keeps the dialog open with nothing sent to the module (no try spent); the
// right number then opens the sheet.
TEST_F(ModuleDialoguesProgrammeTest, thePasswordFieldTakesOnlyANumberAndSpendsNoTryOnAnEntryItRefuses)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = Brancher();
    ASSERT_NE(projet, nullptr);
    pty->Module().SetProgramPresent(true);
    pty->Module().SetPassword(1234);
    const std::string entier = "Entrez un nombre entier.";
    const std::string plage = "Entrez un nombre entier compris entre 0 et 9999.";
    const struct {
        const char* saisie;
        std::string message;
    } refus[] = {{"", entier}, {"12a", entier}, {"  ", entier}, {"10000", plage}, {"-1", plage}};
    std::vector<std::string> vus;
    int essaisPendant = -1;
    AnswerNextDialog<CIhmDlgPassword>([&](CIhmDlgPassword& d) {
        for (const auto& r : refus) {
            messages.calls.clear();
            d.GetChamp()->selectAll();
            QTest::keyClicks(d.GetChamp(), r.saisie);
            QTest::keyClick(d.GetChamp(), Qt::Key_Return);
            EXPECT_TRUE(d.isVisible()) << r.saisie;
            EXPECT_TRUE(d.GetChamp()->hasFocus()) << r.saisie;
            EXPECT_EQ(Textes(), std::vector<std::string>{r.message}) << r.saisie;
        }
        essaisPendant = pty->Module().Tries();
        d.GetChamp()->selectAll();
        QTest::keyClicks(d.GetChamp(), "1234");
        QTest::keyClick(d.GetChamp(), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    bool ouvert = false;
    RepondreDiagnostic([&](CIhmDiagnostiqueSheet&) { ouvert = true; });
    ASSERT_TRUE(Run(kDiagnostic));
    EXPECT_TRUE(ouvert);
    EXPECT_EQ(essaisPendant, 0);
    EXPECT_EQ(pty->Module().Tries(), 0);
}

// A port that exists but cannot be opened as a link is told as such by the
// module commands too (their quiet probe of the module), not as a module
// that does not answer.
TEST_F(ModuleDialoguesProgrammeTest, aModuleCommandOnAPortThatWillNotOpenNamesThePortAndWhy)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Brancher(), nullptr);
    const std::string pasSerie =
        "Le port null ne peut pas être ouvert : " + platform::Cp1252ToUtf8(LoadLangString(37619)) + ".";
    const std::string absent =
        "Le port ttyQ9 ne peut pas être ouvert : " + platform::Cp1252ToUtf8(LoadLangString(37617)) + ".";
    for (const uint32_t commande : {uint32_t(kHorloge), uint32_t(kDiagnostic), uint32_t(kEffacer),
                                    uint32_t(kLangueModule + 3), uint32_t(kModulePc)}) {
        for (const auto& [port, message] : {std::pair{"null", pasSerie}, std::pair{"ttyQ9", absent}}) {
            SCOPED_TRACE(std::to_string(commande) + " " + port);
            ASSERT_TRUE(SetPortLiaison(port));
            messages.calls.clear();
            ASSERT_TRUE(Run(commande));
            ProcessEvents();
            EXPECT_EQ(Textes(), std::vector<std::string>{message});
        }
    }
}

// Transfert > Effacer le programme: in STOP, asked and then erased, told in
// the timed message; No keeps the program; in RUN the module is not touched.
TEST_F(ModuleDialoguesProgrammeTest, theEraseCommandAsksThenErasesOnlyAModuleInStop)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Brancher(), nullptr);
    struct Cas {
        const char* nom;
        bool run;
        int reponse;
        bool efface;
        std::vector<std::string> textes;
    };
    const std::string question = "Le programme contenu dans le module va être détruit.\n\nVoulez-vous continuer ?";
    const std::vector<Cas> cas = {
        {"stop, yes", false, platform::IDYES, true, {question}},
        {"stop, no", false, platform::IDNO, false, {question}},
        {"run", true, platform::IDYES, false,
         {"Impossible d'effacer le contenu du module quand il est en mode RUN."}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        pty->Module().SetProgramPresent(true);
        pty->Module().SetRunning(c.run);
        messages.calls.clear();
        if (!c.run)
            AnswerMessage(c.reponse);
        std::string splash;
        if (c.efface)
            AnswerNextDialog([&](QDialog& d) {
                EXPECT_NE(dynamic_cast<CIhmDlgSplash*>(&d), nullptr) << d.metaObject()->className();
                auto* texte = d.findChild<QLabel*>(QString::number(CIhmDlgSplash::IDC_TEXTE));
                splash = texte ? texte->text().toStdString() : std::string();
                d.accept();
            });
        ASSERT_TRUE(Run(kEffacer));
        ProcessEvents();
        ForgetDialogAnswers();
        EXPECT_EQ(Textes(), c.textes);
        EXPECT_EQ(pty->Module().ProgramPresent(), !c.efface);
        EXPECT_EQ(pty->Module().Running(), c.run);
        EXPECT_EQ(splash, c.efface ? "Le contenu du module a été effacé." : "");
    }
}

// The erase with a module that stays silent: once the probe lasts, the
// wait dialog shows; its "Annuler" ends the command at once, and nothing is
// told afterwards when the probe given up on ends.
TEST_F(ModuleDialoguesProgrammeTest, anEraseWaitingForASilentModuleShowsTheWaitAndCanBeCancelled)
{
    // The link's time-outs shortened, so that the probe given up on ends
    // within the test (it still lasts longer than the wait takes to show).
    ::setenv(SERIALLINK_TIMEOUT_ENV, "1000", 1);
    ASSERT_TRUE(Start());
    ASSERT_NE(Brancher(), nullptr);
    pty->Module().SetProgramPresent(true);
    pty->Module().PushFault(testsupport::Fault::Silence, 100000);
    bool attenteVue = false;
    AnswerNextDialog<CIhmDlgAnim>([&](CIhmDlgAnim& attente) {
        attenteVue = attente.isVisible() && attente.isModal();
        auto* annuler = attente.findChild<QPushButton*>();
        ASSERT_NE(annuler, nullptr);
        QTest::mouseClick(annuler, Qt::LeftButton);
    });
    messages.calls.clear();
    ASSERT_TRUE(Run(kEffacer));
    EXPECT_TRUE(attenteVue);
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(Textes());
    // The probe given up on ends on its own, unheard.
    WaitFor([] { return false; }, std::chrono::seconds(8));
    EXPECT_TRUE(messages.calls.empty()) << ::testing::PrintToString(Textes());
    EXPECT_TRUE(pty->Module().ProgramPresent());
    ::unsetenv(SERIALLINK_TIMEOUT_ENV);
}

// Transfert > Contrôle distant de la face avant > RUN: the project closes,
// a front panel of the module on the link opens alone, shows the module's
// screen and sends it the keys; STOP closes it, and so does a link that
// goes silent.
TEST_F(ModuleDialoguesProgrammeTest, theRemoteFrontPanelShowsTheModulesScreenSendsItsKeysAndClosesWithTheLink)
{
    ::setenv(SERIALLINK_TIMEOUT_ENV, "200", 1);
    ASSERT_TRUE(Start());
    ASSERT_NE(Brancher(), nullptr);
    std::string ecran(72, ' ');
    ecran.replace(0, 7, "BONJOUR");
    ecran.replace(18, 6, "MODULE");
    pty->Module().SetMemory(page::kScreen, std::vector<uint8_t>(ecran.begin(), ecran.end()));
    EXPECT_FALSE(IsEnabled(kFaceAvantArret));
    const auto vue = [this]() -> CIhmFaceAvantView* {
        for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
            if (auto* v = fenetre->findChild<CIhmFaceAvantView*>(); v && fenetre->isVisible())
                return v;
        return nullptr;
    };
    const auto ouvert = [this] {
        const IIhmProjetDoc* doc = Frame()->GetActiveProjetDoc();
        return doc && doc->IsFaceAvant();
    };

    AnswerMessage(platform::IDNO);   // the new project is not saved
    ASSERT_TRUE(Run(kFaceAvantMarche));
    ForgetDialogAnswers();
    ASSERT_TRUE(ouvert()) << ::testing::PrintToString(Textes());
    EXPECT_EQ(Frame()->GetZoneMdi()->subWindowList().size(), 1);
    ASSERT_NE(vue(), nullptr);
    EXPECT_EQ(Frame()->GetZoneMdi()->activeSubWindow()->windowTitle(), "Contrôle distant de la face avant");
    // The module's screen, refreshed.
    ASSERT_TRUE(WaitFor([&] { return vue()->GetLigne(0).rfind("BONJOUR", 0) == 0; }));
    EXPECT_EQ(vue()->GetLigne(1).substr(0, 6), "MODULE");
    ecran.replace(0, 7, "AU REVO");
    pty->Module().SetMemory(page::kScreen, std::vector<uint8_t>(ecran.begin(), ecran.end()));
    ASSERT_TRUE(WaitFor([&] { return vue()->GetLigne(0).rfind("AU REVO", 0) == 0; }));
    // Only the stop is offered; the keys go to the module.
    EXPECT_TRUE(IsEnabled(kFaceAvantArret));
    EXPECT_FALSE(IsEnabled(kFaceAvantMarche));
    EXPECT_FALSE(IsEnabled(kEffacer));
    pty->Module().ClearRequests();
    vue()->setFocus();
    QTest::keyPress(vue(), Qt::Key_Up);
    QTest::keyRelease(vue(), Qt::Key_Up);
    // The monitoring thread writes them, the press held through one of its
    // passes over the module.
    const auto touches = [&] {
        std::vector<uint8_t> t;
        for (const testsupport::ModuleRequest& r : pty->Module().Requests())
            if (r.function == 0x10 && r.address == page::kKey && !r.data.empty())
                t.push_back(r.data[0]);
        return t;
    };
    EXPECT_TRUE(WaitFor([&] { return touches().size() >= 2; }));
    EXPECT_EQ(touches(), (std::vector<uint8_t>{0x08, 0x00}));
    // Over a key the cursor is the hand (picture 305), pressing (306)
    // while the key is held.
    const auto curseur = [&](uint32_t id) {
        const GfxImage image = LoadBitmapResource(id);
        return image && vue()->testAttribute(Qt::WA_SetCursor)
            && vue()->cursor().pixmap().toImage() == QPixmap::fromImage(*image).toImage();
    };
    const QPoint ok = CIhmFaceAvantView::RectTouche(FA_TOUCHE_OK).center();
    QTest::mouseMove(vue(), ok);
    EXPECT_TRUE(curseur(305));
    QTest::mousePress(vue(), Qt::LeftButton, {}, ok);
    EXPECT_TRUE(curseur(306));
    QTest::mouseRelease(vue(), Qt::LeftButton, {}, ok);
    EXPECT_TRUE(curseur(305));

    // STOP closes the panel, the window answering all along.
    const SCommandeMesuree arret = RunMesure(kFaceAvantArret);
    ASSERT_TRUE(arret.lancee);
    EXPECT_LT(arret.ecart, kLatenceMax) << arret.tops << " ticks";
    EXPECT_EQ(Frame()->GetActiveProjetDoc(), nullptr);
    EXPECT_TRUE(Frame()->GetZoneMdi()->subWindowList().isEmpty());

    // Its window's close button stops it as well.
    ASSERT_TRUE(Run(kFaceAvantMarche));
    ASSERT_TRUE(ouvert());
    Frame()->GetZoneMdi()->subWindowList().front()->close();
    ASSERT_TRUE(WaitFor([&] { return Frame()->GetActiveProjetDoc() == nullptr; }));
    EXPECT_TRUE(Frame()->GetZoneMdi()->subWindowList().isEmpty());

    // Opened again, then the line goes silent: the panel closes by itself.
    ASSERT_TRUE(Run(kFaceAvantMarche));
    ASSERT_TRUE(ouvert());
    pty->Module().PushFault(testsupport::Fault::Silence, 100000);
    ASSERT_TRUE(WaitFor([&] { return Frame()->GetActiveProjetDoc() == nullptr; }, std::chrono::seconds(30)));
    EXPECT_TRUE(Frame()->GetZoneMdi()->subWindowList().isEmpty());
    EXPECT_TRUE(IsEnabled(kFaceAvantMarche));
    ::unsetenv(SERIALLINK_TIMEOUT_ENV);
}

} // namespace
