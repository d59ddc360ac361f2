// A program written to a module, compared with it and read back, through the
// running program and a fake module on a pseudo-terminal, as a user does it:
// PC > Module with its write options, confirmation and progress, Compare,
// Module > PC; and a line pulled in the middle of a write.
#include "ProgrammeTestSupport.h"
#include "RoutesEssai.h"

#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "abi/ProgLoad.h"
#include "abi/SerialLink.h"
#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "controls/IhmCtrlProgress.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "core/DllDC46.h"
#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmDlgProgrammeModule.h"
#include "dialogs/IhmDlgTransfert.h"
#include "editviews/IhmEditView.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxGestObjet.h"
#include "graphics/GfxLien.h"
#include "controls/IhmCtrlFlexGrid.h"
#include "documents/IhmLdDoc.h"
#include "documents/IhmProjetDoc.h"
#include "ladder/FctLdDispatcher.h"
#include "fakemodule/FakeModulePty.h"
#include "ModuleBranche.h"
#include "platform/Text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ModuleBrancheEssai.h"

namespace {

enum : uint32_t { kFirmware = 32922 };

class TransfertProgrammeTest : public ModuleBrancheTest {
protected:
    // The software update's mode choice, answered FBD as a user does; then
    // the dialogs that close themselves are followed.
    void ChoisirFbd()
    {
        AnswerNextDialog([](QDialog& dialogue) {
            auto* choix = dynamic_cast<CIhmDlgChoixMode*>(&dialogue);
            ASSERT_TRUE(choix && choix->GetRadios()) << dialogue.metaObject()->className();
            // The module's modes in number order: ladder (1), then FBD (2).
            choix->GetRadios()->button(1)->setChecked(true);
            choix->accept();
        });
        SuivreDialogues();
    }

    // The software update, FBD chosen, followed to the message that stops
    // it: nothing reaches the module.
    void MiseAJourRefusee()
    {
        messages.calls.clear();
        pty->Module().ClearRequests();
        ChoisirFbd();
        ASSERT_TRUE(Run(kFirmware));
        ASSERT_TRUE(WaitFor([&] { return !Textes().empty(); }, std::chrono::seconds(60)));
        ForgetDialogAnswers();
        for (const testsupport::ModuleRequest& r : pty->Module().Requests())
            EXPECT_NE(r.function, 16) << "a write to " << std::hex << r.address;
    }

    // The software update, FBD chosen, followed until the new software and
    // the empty program of its language written after it are reported.
    void MiseAJourJusquauxMessages()
    {
        messages.calls.clear();
        ChoisirFbd();
        ASSERT_TRUE(Run(kFirmware));
        ASSERT_TRUE(WaitFor([&] { return splashs.size() >= 2; }, std::chrono::seconds(60)))
            << ::testing::PrintToString(Textes());
        ForgetDialogAnswers();
    }
};
using testsupport::FakeModulePty;
namespace page = testsupport::page;

// A module without executable code: it answers its probe with 0xB2 and
// tells its boot version, the project module's, from the extended space.
void SansLogiciel(testsupport::FakeModule& module, const CDevQ2& projet)
{
    module.SetByte(page::kProbe, 0xB2);
    const uint8_t* boot = projet.GetDesc().versionBoot;
    module.SetMemory(page::kExtended | 0x01F08C, {boot[0], boot[1], boot[2]});
}

// Module software as it is delivered: bytes 0-1 the complement of the sum
// of the others (big-endian), bytes 2-4 where it goes in the extended space
// (0x012300), bytes 11-15 its versions, and a fill; sommeFausse breaks the
// checksum, versionB is the version byte that ranks images, graine shifts
// the fill so that two images tell apart.
std::vector<uint8_t> Logiciel(bool sommeFausse = false, uint8_t versionB = 5, uint8_t graine = 0)
{
    std::vector<uint8_t> logiciel(600);
    for (size_t i = 0; i < logiciel.size(); ++i)
        logiciel[i] = static_cast<uint8_t>(i * 7 + graine);
    logiciel[2] = 0x01;
    logiciel[3] = 0x23;
    logiciel[4] = 0x00;
    // Versions A-E: 1.5, and 3.2.0, the workshop's own, which the installer
    // takes without a question.
    const uint8_t versions[] = {1, versionB, 3, 2, 0};
    std::copy(std::begin(versions), std::end(versions), logiciel.begin() + 11);
    uint16_t somme = 0;
    for (size_t i = 2; i < logiciel.size(); ++i)
        somme = static_cast<uint16_t>(somme + logiciel[i]);
    somme = static_cast<uint16_t>(~somme + (sommeFausse ? 1 : 0));
    logiciel[0] = static_cast<uint8_t>(somme >> 8);
    logiciel[1] = static_cast<uint8_t>(somme & 0xFF);
    return logiciel;
}

// The file name the image installer delivers and the update looks for: the
// FBD mode's software of a module of characteristics number 4 (the 20-point
// module), version 3.
constexpr const char* kImageFbd = "Q2dc27_3_05_4_2_012345----.bq2";

void EcrireFichier(const std::filesystem::path& chemin, const std::vector<uint8_t>& octets)
{
    std::filesystem::create_directories(chemin.parent_path());
    std::ofstream fichier(chemin, std::ios::binary | std::ios::trunc);
    fichier.write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
}

// The name of the FBD software image of a module, as delivered; empty for
// a module without an FBD mode.
std::string ImageFbd(const CDevQ2& module)
{
    const CDevModeFonc* fbd = module.FindModeFonc(2);
    if (!fbd)
        return {};
    return "Q2dc27_" + std::to_string(fbd->m_nVersionC) + "_05_" + std::to_string(module.GetDesc().caracteristiques) +
           "_" + std::to_string(fbd->m_nNumero) + "_012345----.bq2";
}

// The FBD software of the module installed in the program folder; its
// bytes (none without an FBD mode).
std::vector<uint8_t> LogicielFbd(const std::filesystem::path& dossier, const CDevQ2& module)
{
    const std::string nom = ImageFbd(module);
    if (nom.empty())
        return {};
    const std::vector<uint8_t> logiciel = Logiciel();
    EcrireFichier(dossier / "Q2dc27" / nom, logiciel);
    return logiciel;
}

TEST_F(TransfertProgrammeTest, pcToModuleWritesTheProgramWithItsOptionsConfirmationAndProgress)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(ProjetBranche(projet));

    // PC > Module: the write options, the confirmation, the transfer.
    RepondreEcriture();
    ASSERT_TRUE(Run(kPcModule));
    ASSERT_TRUE(WaitFor([&] { return !splashs.empty(); }, std::chrono::seconds(60)))
        << ::testing::PrintToString(Textes());
    EXPECT_EQ(splashs, std::vector<std::string>{"Ecriture dans le module réussie."});
    EXPECT_TRUE(Contient("Le programme contenu dans le module va être détruit."));
    EXPECT_TRUE(pty->Module().ProgramPresent());
    EXPECT_FALSE(projet->IsImagePerimee());
    EXPECT_EQ(attentes, std::vector<std::string>{
        "Transfert du programme du PC vers le module en cours...\nVeuillez patienter !"});
    ForgetDialogAnswers();
}

TEST_F(TransfertProgrammeTest, aProgramWrittenWithTheRunOptionStartsTheModuleAndStopModuleStopsIt)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(ProjetBranche(projet));
    AnswerNextDialog<CIhmDlgOptionEcriture>([](CIhmDlgOptionEcriture& options) {
        options.Case(CIhmDlgOptionEcriture::IDC_SAUVER)->setChecked(false);
        options.Case(CIhmDlgOptionEcriture::IDC_RUN)->setChecked(true);
        options.accept();
    });
    AnswerMessage(platform::IDYES);
    SuivreDialogues();
    ASSERT_TRUE(Run(kPcModule));
    ASSERT_TRUE(WaitFor([&] { return splashs.size() >= 2; }, std::chrono::seconds(60)))
        << ::testing::PrintToString(Textes()) << ::testing::PrintToString(splashs);
    EXPECT_EQ(splashs, (std::vector<std::string>{"Ecriture dans le module réussie.", "Démarrage du module réussi"}));
    EXPECT_TRUE(pty->Module().Running());

    // Module > STOP Module.
    splashs.clear();
    ASSERT_TRUE(Run(32927));
    ASSERT_TRUE(WaitFor([&] { return !splashs.empty(); }, std::chrono::seconds(30)))
        << ::testing::PrintToString(Textes());
    EXPECT_EQ(splashs, std::vector<std::string>{"Arrêt du module réussi"});
    EXPECT_FALSE(pty->Module().Running());
    ForgetDialogAnswers();
}

// Both options ticked: the module is put in RUN, then the monitoring starts
// on it.
TEST_F(TransfertProgrammeTest, aProgramWrittenWithRunAndMonitoringRunsTheModuleAndMonitorsIt)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(ProjetBranche(projet));
    AnswerNextDialog<CIhmDlgOptionEcriture>([](CIhmDlgOptionEcriture& options) {
        options.Case(CIhmDlgOptionEcriture::IDC_SAUVER)->setChecked(false);
        // A click on each box's tick.
        for (const int id : {CIhmDlgOptionEcriture::IDC_RUN, CIhmDlgOptionEcriture::IDC_MONITORING}) {
            QCheckBox* caseACocher = options.Case(id);
            QTest::mouseClick(caseACocher, Qt::LeftButton, {}, QPoint(6, caseACocher->height() / 2));
            EXPECT_TRUE(caseACocher->isChecked()) << id;
        }
        options.accept();
    });
    AnswerMessage(platform::IDYES);
    SuivreDialogues();
    ASSERT_TRUE(Run(kPcModule));
    ASSERT_TRUE(WaitFor([&] { return projet->GetMode() == IIhmProjetDoc::kSupervision && pty->Module().Running(); },
                        std::chrono::seconds(60)))
        << ::testing::PrintToString(Textes()) << ::testing::PrintToString(splashs) << pty->Module().Running();
    EXPECT_EQ(splashs[0], "Ecriture dans le module réussie.");
    ASSERT_TRUE(Run(32811));
    EXPECT_EQ(projet->GetMode(), IIhmProjetDoc::kEdition);
    ForgetDialogAnswers();
}

// "0000" is no password: the write options refuse it, as their hint says,
// and keep the dialog open.
TEST_F(TransfertProgrammeTest, theWriteOptionsRefuseZeroAsAPassword)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(ProjetBranche(projet));
    bool resteOuvert = false;
    AnswerNextDialog<CIhmDlgOptionEcriture>([&](CIhmDlgOptionEcriture& options) {
        QCheckBox* protection = options.Case(CIhmDlgOptionEcriture::IDC_PROTECTION);
        QTest::mouseClick(protection, Qt::LeftButton, {}, QPoint(6, protection->height() / 2));
        ASSERT_TRUE(protection->isChecked());
        QTest::keyClicks(options.GetChampMotDePasse(), "0000");
        QTest::keyClicks(options.GetChampConfirmation(), "0000");
        messages.calls.clear();
        options.accept();
        resteOuvert = options.isVisible();
        EXPECT_TRUE(options.GetChampMotDePasse()->hasFocus());
        options.reject();
    });
    ASSERT_TRUE(Run(kPcModule));
    EXPECT_TRUE(resteOuvert);
    EXPECT_EQ(Textes().at(0), "Tapez 4 chiffres (\"0000\" n'est pas un mot de passe valide).");
    EXPECT_FALSE(pty->Module().ProgramPresent());
}

TEST_F(TransfertProgrammeTest, aProgramWrittenComparesIdenticalAndReadsBackEqual)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(ProjetBranche(projet));
    ASSERT_NO_FATAL_FAILURE(EcrireJusquauMessage());
    std::vector<uint8_t> image(projet->GetImage(), projet->GetImage() + IHM_TAILLE_IMAGE);

    // Compare: identical.
    messages.calls.clear();
    ASSERT_TRUE(Run(kComparer));
    ASSERT_TRUE(WaitFor([&] { return !messages.calls.empty(); }, std::chrono::seconds(60)));
    EXPECT_EQ(Textes(), std::vector<std::string>{
        "Les contenus de la \"fenêtre programme\" et du module sont identiques."});

    // Module > PC: the project is closed (not saved); no file holds the
    // program, so it is rebuilt into a new document of the module, drawn.
    CIhmProjetDoc* relu = nullptr;
    ASSERT_NO_FATAL_FAILURE(Relire(*projet, relu));
    EXPECT_EQ(Textes(), std::vector<std::string>{"Enregistrer les modifications apportées à SansTitre ?"});
    EXPECT_EQ(relu->GetModule()->GetNom(), "Q2M20RAD");
    EXPECT_TRUE(relu->IsModified());
    EXPECT_EQ(relu->GetGraphe()->GetBlocs().GetCount(), 3);
    EXPECT_EQ(construction, std::vector<std::string>{
        "Le fichier correspondant au programme lu dans le module n'a pas été trouvé, choisir l'une des options "
        "suivantes :"});
    // The sheet shows the three blocks and the two links.
    auto* vue = dynamic_cast<CIhmEditView*>(relu->GetLiveObjet(GFX_VUE_EDITION));
    ASSERT_NE(vue, nullptr);
    int boxes = 0;
    int attachees = 0;
    int liens = 0;
    for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;) {
        CBaseObjet* objet = CBaseGestObjet::GetNext(pos);
        if (auto* box = dynamic_cast<CGfxFonction*>(objet)) {
            ++boxes;
            attachees += box->GetTerminal() != nullptr;
        }
        liens += dynamic_cast<CGfxLien*>(objet) != nullptr;
    }
    EXPECT_EQ(boxes, 3);

    // The input and the output sit on their terminals.
    EXPECT_EQ(attachees, 2);
    EXPECT_EQ(liens, 2);
    // Compiled again, the program read back gives the image written.
    uint32_t code = 0;
    ASSERT_TRUE(relu->CompileProgramme(code, 0, false, 0)) << code;
    EXPECT_EQ(0, std::memcmp(relu->GetImage() + IMAGE_TAILLE_ENTETE, image.data() + IMAGE_TAILLE_ENTETE,
                             IHM_TAILLE_IMAGE - IMAGE_TAILLE_ENTETE));
}

// A program rebuilt from the module and written to it again names the
// module in full: the 8-character reference at header bytes 186-193 has no
// NUL, and the module receives it as it was first written.
TEST_F(TransfertProgrammeTest, aProgramRebuiltFromTheModuleAndWrittenAgainKeepsTheWholeModuleReference)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(ProjetBranche(projet));
    ASSERT_NO_FATAL_FAILURE(EcrireJusquauMessage());
    const auto reference = [&] {
        const std::vector<uint8_t> octets = pty->Module().Memory(page::kHeader + 186, 8);
        return std::string(octets.begin(), octets.end());
    };
    ASSERT_EQ(reference(), "Q2M20RAD");

    CIhmProjetDoc* relu = nullptr;
    ASSERT_NO_FATAL_FAILURE(Relire(*projet, relu));
    ASSERT_EQ(Projet(), relu);
    // The module's header page forgets the first write, so that what it
    // holds next is the second write's.
    pty->Module().SetMemory(page::kHeader + 186, std::vector<uint8_t>(8, 0));
    splashs.clear();
    ASSERT_NO_FATAL_FAILURE(EcrireJusquauMessage());
    EXPECT_EQ(splashs, std::vector<std::string>{"Ecriture dans le module réussie."});
    EXPECT_EQ(reference(), "Q2M20RAD");
    EXPECT_EQ(std::memcmp(relu->GetImage() + 186, "Q2M20RAD", 8), 0);
}

// An erased module that kept its header's mark over empty areas: Module >
// PC tells that the module holds no program, and the open project stays as
// it was, nothing asked and nothing opened.
TEST_F(TransfertProgrammeTest, aModuleErasedUnderItsHeaderMarkReadsAsNoProgramAndOpensNothing)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(ProjetBranche(projet));
    ASSERT_NO_FATAL_FAILURE(EcrireJusquauMessage());
    pty->Module().SetMemory(page::kInitialProgram, std::vector<uint8_t>(page::kHeader - page::kInitialProgram, 0));
    pty->Module().SetMemory(page::kParameters, std::vector<uint8_t>(page::kParametersEnd - page::kParameters, 0));
    ASSERT_TRUE(pty->Module().ProgramPresent());
    auto* ouvert = Frame()->GetActiveProjetDoc();
    const auto blocs = projet->GetGraphe()->GetBlocs().GetCount();
    messages.calls.clear();
    SuivreDialogues();
    ASSERT_TRUE(Run(kModulePc));
    ProcessEvents();
    ForgetDialogAnswers();
    EXPECT_EQ(Textes(), std::vector<std::string>{"La cible ne contient pas de programme.\n(erreur n° DC46_17)"});
    EXPECT_EQ(Frame()->GetActiveProjetDoc(), ouvert);
    EXPECT_EQ(projet->GetGraphe()->GetBlocs().GetCount(), blocs);
}

TEST_F(TransfertProgrammeTest, aProgramRebuiltFromTheModuleKeepsItsExtensionsAndTheirSettings)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NouveauProjetAvecExtensions({"Q2XCOM01", "Q2XE8R08"});
    ASSERT_NE(projet, nullptr);
    ASSERT_NE(projet->GetModule()->GetExtension(2), nullptr);
    ASSERT_NE(projet->GetModule()->GetExtension(3), nullptr);
    // The communication extension answers at another address than its
    // default one.
    projet->GetModule()->GetExtension(2)->GetLiaison().adresse = 23;
    projet->UpdateEnteteModule();
    ASSERT_NO_FATAL_FAILURE(Programme(*projet));
    ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
    ASSERT_NO_FATAL_FAILURE(EcrireJusquauMessage());

    // Module > PC, the project closed unsaved, the program rebuilt.
    CIhmProjetDoc* relu = nullptr;
    ASSERT_NO_FATAL_FAILURE(Relire(*projet, relu));
    const CDevExtension* communication = relu->GetModule()->GetExtension(2);
    const CDevExtension* relais = relu->GetModule()->GetExtension(3);
    ASSERT_NE(communication, nullptr);
    ASSERT_NE(relais, nullptr);
    EXPECT_EQ(communication->GetNom(), "Q2XCOM01");
    EXPECT_EQ(relais->GetNom(), "Q2XE8R08");
    EXPECT_EQ(communication->GetLiaison().adresse, 23);
    // Compiled again, the rebuilt program names the same extensions.
    uint32_t code = 0;
    ASSERT_TRUE(relu->CompileProgramme(code, 0, false, 0)) << code;
    const uint8_t* entete = relu->GetImage();
    // The module's header page keeps image byte 230 at 229 and 241 at 240.
    const std::vector<uint8_t> enTete = pty->Module().Memory(page::kHeader, 256);
    EXPECT_EQ(entete[230], enTete[229]);
    EXPECT_EQ(entete[241], enTete[240]);
    EXPECT_NE(entete[230], 0);
    EXPECT_NE(entete[241], 0);
}

// Two references of one extension, equivalent in the catalogue (the same
// code and kind): the catalogue loads, the extension page offers both, and
// a program read back from a module that holds that extension's code asks
// which of the two is connected.
TEST_F(TransfertProgrammeTest, equivalentExtensionReferencesLoadAndTheReadBackAsksWhichOneIsConnected)
{
    const auto apres = [](const std::string& ligne, const std::string& nouvelle) {
        return [ligne, nouvelle](std::vector<std::string>& lignes) {
            for (auto it = lignes.begin(); it != lignes.end(); ++it)
                if (*it == ligne)
                    it = lignes.insert(it + 1, nouvelle);
        };
    };
    ASSERT_NO_FATAL_FAILURE(ChangeCatalogueFile("Q2dc15_ctlg.tq2", [&](std::vector<std::string>& lignes) {
        apres("Q2XE6R04", "Q2XE6R0B")(lignes);     // the category and the modules' lists
        apres("Q2XE6R04 4", "Q2XE6R0B 4")(lignes); // the equivalents
    }));
    for (const auto& [fichier, ligne] :
         {std::pair<std::string, std::string>{"Q2Txtctl_0.tq2", "Q2XE6R04 EXTENSION_10_E/S_RELAIS Extension_d'entr\xE9""es/sorties"},
          {"Q2Txtctl_1.tq2", "Q2XE6R04 EXTENSION_10_I/O_RELAY Input/output_extension"}}) {
        std::string copie = ligne;
        copie.replace(0, 8, "Q2XE6R0B");
        copie.replace(copie.find(' ', 9), 0, "_BIS");
        ASSERT_NO_FATAL_FAILURE(ChangeCatalogueFile(fichier, [&](std::vector<std::string>& lignes) {
            const size_t avant = lignes.size();
            for (auto it = lignes.begin(); it != lignes.end(); ++it)
                if (it->rfind("Q2XE6R04 ", 0) == 0)
                    it = lignes.insert(it + 1, copie);
            ASSERT_EQ(lignes.size(), avant + 1) << fichier;
        }));
    }
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Textes().empty()) << ::testing::PrintToString(Textes());
    CIhmProjetDoc* projet = NouveauProjetAvecExtensions({"Q2XE6R0B"});
    ASSERT_NE(projet, nullptr);
    ASSERT_NE(projet->GetModule()->GetExtension(3), nullptr);
    EXPECT_EQ(projet->GetModule()->GetExtension(3)->GetNom(), "Q2XE6R0B");
    ASSERT_NO_FATAL_FAILURE(Programme(*projet));
    ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
    ASSERT_NO_FATAL_FAILURE(EcrireJusquauMessage());

    std::string invite;
    QStringList proposees;
    CIhmProjetDoc* relu = nullptr;
    ASSERT_NO_FATAL_FAILURE(Relire(*projet, relu, [&](QDialog& dialogue) {
        auto* choix = dynamic_cast<CIhmDlgListContExt*>(&dialogue);
        if (!choix)
            return false;
        invite = dialogue.windowTitle().toStdString();
        CIhmCtrlList* liste = choix->GetListe();
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            proposees << liste->topLevelItem(i)->text(1);
        const auto lignes = liste->findItems("Q2XE6R0B", Qt::MatchExactly, 1);
        if (lignes.size() == 1)
            liste->setCurrentItem(lignes.front());
        choix->accept();
        return true;
    }));
    EXPECT_EQ(invite, "Veuillez indiquer le type de l'extension XT actuellement connectée");
    EXPECT_EQ(proposees, (QStringList{"Q2XE6R04", "Q2XE6R0B"}));
    ASSERT_NE(relu->GetModule()->GetExtension(3), nullptr);
    EXPECT_EQ(relu->GetModule()->GetExtension(3)->GetNom(), "Q2XE6R0B");
}

// A program read back without its project file is drawn so that it reads
// as it was written: no box covers another, and no wire runs over a box.
// The sample (an input through a NOT to an output, the input also into an
// AND), and the same with three NOT gates chained after
// the AND: the input's wire to the first NOT must then find its way past
// the AND and the chain's first box, which stand on its row.
class RelectureDessinTest : public TransfertProgrammeTest, public ::testing::WithParamInterface<int> {};

TEST_P(RelectureDessinTest, aProgramRebuiltFromTheModuleHasNoBoxOverAnotherAndNoWireThroughABox)
{
    namespace fs = std::filesystem;
    const fs::path fichier = Folder() / "Q2User" / "fbd.qy2";
    fs::create_directories(fichier.parent_path());
    fs::copy_file(fs::path(QUARN_SOURCE_DIR) / "fuzz" / "projets" / "fbd.qy2", fichier);
    ASSERT_TRUE(Start({QString::fromStdString(fichier.string())}));
    CIhmProjetDoc* projet = Projet();
    ASSERT_NE(projet, nullptr);
    CFctGraphe& graphe = *projet->GetGraphe();
    // NOT gates chained after the AND; a negative count makes the same chain
    // with its first two gates numbered the other way round (B05, then B04),
    // which lays the boxes out in other columns.
    const int nonsApresEt = std::abs(GetParam());
    if (nonsApresEt > 0) {
        CFctBase* et = nullptr;
        // The block whose output feeds nothing yet.
        for (POSITION pos = graphe.GetBlocs().GetHeadPosition(); pos;) {
            auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
            if (bloc->GetNbSorties() > 0 && bloc->GetSortie(0)->nLiens == 0)
                et = bloc;
        }
        ASSERT_NE(et, nullptr) << "the sample's AND";
        std::vector<CFctBase*> nons;
        for (int i = 0; i < nonsApresEt; ++i) {
            nons.push_back(graphe.NewBloc(23, projet));
            ASSERT_NE(nons.back(), nullptr);
        }
        if (GetParam() < 0)
            std::swap(nons[0], nons[1]);
        CFctBase* avant = et;
        for (CFctBase* non : nons) {
            non->SetLienEntree(0, avant->GetSortie(0));
            avant->AddLienSortie(0, non->GetEntree(0));
            avant = non;
        }
    }
    ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
    ASSERT_NO_FATAL_FAILURE(EcrireJusquauMessage());
    // The project file moved away: the program is built from the module.
    fs::remove(fichier);
    CIhmProjetDoc* relu = nullptr;
    ASSERT_NO_FATAL_FAILURE(Relire(*projet, relu));
    EXPECT_EQ(relu->GetGraphe()->GetBlocs().GetCount(), 4 + nonsApresEt);
    auto* vue = dynamic_cast<CIhmEditView*>(relu->GetLiveObjet(GFX_VUE_EDITION));
    ASSERT_NE(vue, nullptr);
    std::vector<CGfxFonction*> boxes;
    for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
        if (auto* box = dynamic_cast<CGfxFonction*>(CBaseGestObjet::GetNext(pos)))
            boxes.push_back(box);
    ASSERT_EQ(boxes.size(), static_cast<size_t>(4 + nonsApresEt));
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const CRect a = boxes[i]->GetRect();
            const CRect b = boxes[j]->GetRect();
            EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
                << boxes[i]->GetBloc()->GetNom() << " over " << boxes[j]->GetBloc()->GetNom();
        }
    // Each wire's segments (horizontal or vertical) stay off every box, its
    // own blocks' and its edges included.
    size_t liens = 0;
    for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;) {
        auto* lien = dynamic_cast<CGfxLien*>(CBaseGestObjet::GetNext(pos));
        if (!lien)
            continue;
        ++liens;
        const std::vector<CPoint>& route = lien->GetRoute();
        const std::string nom = lien->GetSource()->GetBloc()->GetNom() + " -> "
                                + lien->GetDestination()->GetBloc()->GetNom();
        for (size_t k = 0; k + 1 < route.size(); ++k) {
            const CPoint p = route[k];
            const CPoint q = route[k + 1];
            for (CGfxFonction* box : boxes) {
                const CRect r = box->GetRect();
                const bool croise = std::max(p.x, q.x) >= r.left && std::min(p.x, q.x) <= r.right
                                    && std::max(p.y, q.y) >= r.top && std::min(p.y, q.y) <= r.bottom;
                EXPECT_FALSE(croise) << nom << ": " << box->GetBloc()->GetNom() << " [" << r.left << "," << r.top
                                     << " " << r.right << "," << r.bottom << "] crossed by (" << p.x << ","
                                     << p.y << ")-(" << q.x << "," << q.y << ")";
            }
        }
    }
    EXPECT_EQ(liens, static_cast<size_t>(3 + nonsApresEt));
    // Nor does a wire lie along another source's wire: each input shows the
    // block it is fed from.
    std::vector<CGfxLien*> tous;
    for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
        if (auto* lien = dynamic_cast<CGfxLien*>(CBaseGestObjet::GetNext(pos)))
            tous.push_back(lien);
    EXPECT_TRUE(SegmentsMeles(tous).empty()) << ::testing::PrintToString(SegmentsMeles(tous));
}

INSTANTIATE_TEST_SUITE_P(Programmes, RelectureDessinTest, ::testing::Values(0, 3, -3));

TEST_F(TransfertProgrammeTest, aProgramReadBackOpensTheSavedProjectFileThatHoldsIt)
{
    CIhmProjetDoc* projet = nullptr;
    std::string chemin;
    ASSERT_NO_FATAL_FAILURE(EcrireProjetSauve(projet, chemin));
    // The module keeps the path in capitals; the file is found all the same,
    // holds the program read, and opens without a question.
    EXPECT_EQ(pty->Module().Memory(page::kHeader, 1)[0], static_cast<uint8_t>(std::toupper(chemin[0])));
    ASSERT_TRUE(projet->OnSaveDocument(chemin));
    messages.calls.clear();
    RepondreConstruction();
    ASSERT_TRUE(Run(kModulePc));
    CIhmProjetDoc* ouvert = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (ouvert = Projet()) != nullptr && ouvert->GetPathName() == chemin; },
                        std::chrono::seconds(60)))
        << ::testing::PrintToString(Textes());
    ForgetDialogAnswers();
    EXPECT_TRUE(construction.empty());
    EXPECT_FALSE(ouvert->IsModified());
    EXPECT_EQ(ouvert->GetGraphe()->GetBlocs().GetCount(), 3);
    EXPECT_TRUE(Textes().empty()) << ::testing::PrintToString(Textes());
}

TEST_F(TransfertProgrammeTest, aProjectFileWithOtherParametersTakesTheModulesAndIsOverwritten)
{
    CIhmProjetDoc* projet = nullptr;
    std::string chemin;
    // The file keeps the program with another parameter.
    ASSERT_NO_FATAL_FAILURE(EcrireProjetSauveAutreParametre(projet, chemin));
    const auto ecrit = std::filesystem::last_write_time(chemin);

    messages.calls.clear();
    AnswerMessage(platform::IDYES);
    RepondreConstruction();
    ASSERT_TRUE(Run(kModulePc));
    CIhmProjetDoc* ouvert = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (ouvert = Projet()) != nullptr && !messages.calls.empty(); },
                        std::chrono::seconds(60)))
        << ::testing::PrintToString(Textes());
    ForgetDialogAnswers();
    EXPECT_TRUE(construction.empty());
    EXPECT_EQ(Textes(), std::vector<std::string>{"Le fichier " + chemin +
                                                 " correspond au programme lu dans le module mais les paramètres "
                                                 "sont différents.\nVoulez-vous écraser les paramètres de ce fichier ?"});
    EXPECT_EQ(ouvert->GetPathName(), chemin);
    EXPECT_FALSE(ouvert->IsModified());
    EXPECT_NE(std::filesystem::last_write_time(chemin), ecrit);
    // The document holds the module's setting again.
    auto* relue = dynamic_cast<CFctBase*>(ouvert->GetGraphe()->GetBlocs().GetTail());
    ASSERT_NE(relue, nullptr);
    EXPECT_EQ(relue->GetParamMot(0), 1u);
}

TEST_F(TransfertProgrammeTest, aProjectFileWithOtherParametersKeptAsItIsLeavesTheModulesValuesToANewFile)
{
    CIhmProjetDoc* projet = nullptr;
    std::string chemin;
    ASSERT_NO_FATAL_FAILURE(EcrireProjetSauveAutreParametre(projet, chemin));
    const auto lire = [](const std::string& fichier) {
        std::ifstream flux(fichier, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>());
    };
    const std::vector<char> avant = lire(chemin);

    // "Voulez-vous écraser les paramètres de ce fichier ?" No: the document
    // is saved under a name the user gives; the file keeps its parameters.
    messages.calls.clear();
    AnswerMessage(platform::IDNO);
    const std::string autre = (Folder() / "Q2User" / "relu.qy2").string();
    std::function<void(QDialog&)> suivre = [&](QDialog& dialogue) {
        if (auto* fichier = dynamic_cast<QFileDialog*>(&dialogue)) {
            fichier->selectFile(QString::fromStdString(autre));
            if (auto* nom = fichier->findChild<QLineEdit*>("fileNameEdit"))
                nom->setText(QString::fromStdString(autre));
            dialogue.accept();
            return;
        }
        if (!dynamic_cast<CIhmDlgAttenteProgress*>(&dialogue) && !dynamic_cast<CIhmDlgAnim*>(&dialogue)) {
            ADD_FAILURE() << "unexpected dialog " << dialogue.metaObject()->className();
            dialogue.reject();
            return;
        }
        AnswerNextDialog(suivre);
    };
    AnswerNextDialog(suivre);
    ASSERT_TRUE(Run(kModulePc));
    CIhmProjetDoc* ouvert = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (ouvert = Projet()) != nullptr && ouvert->GetPathName() == autre; },
                        std::chrono::seconds(60)))
        << ::testing::PrintToString(Textes());
    ForgetDialogAnswers();
    ASSERT_EQ(Textes().size(), 1u) << ::testing::PrintToString(Textes());
    EXPECT_NE(Textes()[0].find("Voulez-vous écraser les paramètres de ce fichier ?"), std::string::npos);
    EXPECT_EQ(lire(chemin), avant);
    EXPECT_TRUE(std::filesystem::exists(autre));
    EXPECT_FALSE(ouvert->IsModified());
    auto* relue = dynamic_cast<CFctBase*>(ouvert->GetGraphe()->GetBlocs().GetTail());
    ASSERT_NE(relue, nullptr);
    EXPECT_EQ(relue->GetParamMot(0), 1u);
    // The new file holds the module's value: closed and opened, it reads 1.
    constexpr uint32_t kFermer = 57602;
    constexpr uint32_t kOuvrir = 57601;
    ASSERT_TRUE(Run(kFermer));
    AnswerNextFileDialog(autre);
    ASSERT_TRUE(Run(kOuvrir));
    ASSERT_NE(Projet(), nullptr);
    EXPECT_EQ(Projet()->GetPathName(), autre);
    relue = dynamic_cast<CFctBase*>(Projet()->GetGraphe()->GetBlocs().GetTail());
    ASSERT_NE(relue, nullptr);
    EXPECT_EQ(relue->GetParamMot(0), 1u);
}

TEST_F(TransfertProgrammeTest, aModuleRunningTheOtherLanguageTakesNewSoftwareBeforeTheProgram)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Programme(*projet));
    CDevQ2& module = *projet->GetModule();
    ASSERT_NO_FATAL_FAILURE(Brancher(module));
    // The module runs the ladder software; the FBD software waits in the
    // program folder.
    pty->Module().SetByte(page::kIdentification + 58, 1);
    const std::vector<uint8_t> logiciel = LogicielFbd(Folder(), module);
    ASSERT_FALSE(logiciel.empty());

    // "Le firmware est absent ou incompatible..." Yes; then the write
    // options, and no question on the program the new software erased.
    AnswerMessage(platform::IDYES);
    SuivreDialogues();
    ASSERT_TRUE(Run(kPcModule));
    ASSERT_TRUE(WaitFor([&] { return splashs.size() >= 2; }, std::chrono::seconds(90)))
        << ::testing::PrintToString(Textes());
    ForgetDialogAnswers();
    EXPECT_EQ(splashs, (std::vector<std::string>{"Chargement du firmware réussi.", "Ecriture dans le module réussie."}));
    EXPECT_EQ(pty->Module().Memory(page::kExtended | 0x012300, logiciel.size()), logiciel);
    EXPECT_TRUE(pty->Module().ProgramPresent());
    EXPECT_FALSE(Contient("Le programme contenu dans le module va être détruit."));
    EXPECT_EQ(attentes.front(), "Transfert du firmware sur le module en cours...\nVeuillez patienter !");
}

TEST_F(TransfertProgrammeTest, aModuleWithoutSoftwareGetsItBeforeTheProgram)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Programme(*projet));
    CDevQ2& module = *projet->GetModule();
    ASSERT_NO_FATAL_FAILURE(Brancher(module));
    SansLogiciel(pty->Module(), module);
    const std::vector<uint8_t> logiciel = LogicielFbd(Folder(), module);
    ASSERT_FALSE(logiciel.empty());

    // "Le firmware est absent ou incompatible..." Yes; the module is the
    // project's, so no list is asked.
    AnswerMessage(platform::IDYES);
    SuivreDialogues();
    ASSERT_TRUE(Run(kPcModule));
    ASSERT_TRUE(WaitFor([&] { return splashs.size() >= 2; }, std::chrono::seconds(90)))
        << ::testing::PrintToString(Textes());
    ForgetDialogAnswers();
    EXPECT_EQ(Textes().front().substr(0, 20), "Le firmware est abse");
    EXPECT_EQ(splashs, (std::vector<std::string>{"Chargement du firmware réussi.", "Ecriture dans le module réussie."}));
    EXPECT_EQ(pty->Module().Memory(page::kExtended | 0x012300, logiciel.size()), logiciel);
    EXPECT_TRUE(pty->Module().ProgramPresent());
}

TEST_F(TransfertProgrammeTest, aWriteCancelledAfterNewSoftwareLeavesTheModuleAnEmptyProgram)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Programme(*projet));
    CDevQ2& module = *projet->GetModule();
    ASSERT_NO_FATAL_FAILURE(Brancher(module));
    SansLogiciel(pty->Module(), module);
    ASSERT_FALSE(LogicielFbd(Folder(), module).empty());
    // The document's program would begin the module's cyclic area with the
    // type of its first function (the image's first cyclic word).
    uint32_t code = 0;
    ASSERT_TRUE(projet->CompileProgramme(code, 0, false, 0)) << code;
    const uint8_t premiereFonction = projet->GetImage()[65796];
    ASSERT_NE(premiereFonction, 0);

    // "Le firmware est absent ou incompatible..." Yes; then Cancel on the
    // write options.
    AnswerMessage(platform::IDYES);
    std::function<void(QDialog&)> suivre = [&](QDialog& dialogue) {
        if (dynamic_cast<CIhmDlgOptionEcriture*>(&dialogue)) {
            dialogue.reject();
        } else if (auto* attente = dynamic_cast<CIhmDlgAttenteProgress*>(&dialogue)) {
            attentes.push_back(attente->GetTexte().toStdString());
        } else if (dynamic_cast<CIhmDlgSplash*>(&dialogue)) {
            auto* texte = dialogue.findChild<QLabel*>(QString::number(CIhmDlgSplash::IDC_TEXTE));
            splashs.push_back(texte ? texte->text().toStdString() : std::string());
            dialogue.accept();
        } else if (!dynamic_cast<CIhmDlgAnim*>(&dialogue)) {
            ADD_FAILURE() << "unexpected dialog " << dialogue.metaObject()->className();
            dialogue.reject();
            return;
        }
        AnswerNextDialog(suivre);
    };
    AnswerNextDialog(suivre);
    ASSERT_TRUE(Run(kPcModule));
    ASSERT_TRUE(WaitFor([&] { return splashs.size() >= 2; }, std::chrono::seconds(90)))
        << ::testing::PrintToString(Textes());
    ForgetDialogAnswers();
    EXPECT_EQ(splashs, (std::vector<std::string>{"Chargement du firmware réussi.", "Ecriture dans le module réussie."}));
    EXPECT_EQ(attentes.back(), "Initialisation de la zone programme en cours...\nVeuillez patienter !");
    // The module holds a program, not the document's.
    EXPECT_TRUE(pty->Module().ProgramPresent());
    EXPECT_NE(pty->Module().Byte(page::kCyclicProgram), premiereFonction);
}

TEST_F(TransfertProgrammeTest, theLadderCompileReportCountsItsLinesAndComponents)
{
    ASSERT_TRUE(Start());
    auto* projet = dynamic_cast<CIhmLdDoc*>(NewProject("Q2M20RAD", true));
    ASSERT_NE(projet, nullptr);
    CFctLdDispatcher* grille = projet->GetGrille();
    ASSERT_NE(grille, nullptr);
    // I1 to Q1 on the first rung, I2 to Q2 on the third, through wires
    // (Verify refuses a rung left open).
    grille->SetCelluleElement(0, 0, 'I', 0);
    grille->SetCelluleSousElement(0, LD_COLONNE_BOBINE, 'Q', 0, 0);
    grille->SetCelluleElement(2, 0, 'I', 1);
    grille->SetCelluleSousElement(2, LD_COLONNE_BOBINE, 'Q', 1, 0);
    for (int c = 1; c < LD_COLONNE_BOBINE; ++c) {
        grille->SetCelluleOccupee(0, c, 1);
        grille->SetCelluleOccupee(2, c, 1);
    }
    std::string lignes;
    std::vector<std::string> composants;
    // The compile's busy animation (shown when the compile takes a while)
    // is left to close by itself; the report is read and closed.
    std::function<void(QDialog&)> repondre = [&](QDialog& dialogue) {
        auto* rapport = dynamic_cast<CIhmDlgCompilation*>(&dialogue);
        if (!rapport) {
            AnswerNextDialog(repondre);
            return;
        }
        lignes = rapport->GetGrille()->GetTextMatrix(7, 1) + "/" + rapport->GetGrille()->GetTextMatrix(7, 2);
        for (long r = 1; r < rapport->GetComposants()->GetRows(); ++r)
            composants.push_back(rapport->GetComposants()->GetTextMatrix(r, 0) + " " +
                                 rapport->GetComposants()->GetTextMatrix(r, 1) + "/" +
                                 rapport->GetComposants()->GetTextMatrix(r, 2));
        dialogue.accept();
    };
    AnswerNextDialog(repondre);
    ASSERT_TRUE(Run(kVerifier));
    ASSERT_TRUE(WaitFor([&] { return !lignes.empty(); }, std::chrono::seconds(60))) << ::testing::PrintToString(Textes());
    const uint32_t total = static_cast<uint32_t>(grille->GetNbLignes());
    EXPECT_EQ(lignes, "2/" + std::to_string(total));
    // The catalogue offers twelve inputs and eight outputs in ladder.
    EXPECT_EQ(composants, (std::vector<std::string>{"Composant I 2/12", "Composant Q 2/8"}));
}

#ifdef QUARN_FAKELIBS_DIR
TEST_F(TransfertProgrammeTest, aBusinessFunctionOfAnotherVersionInTheModuleIsShownBeforeTheWrite)
{
    // The workshop holds business function 201 at version 1.0; the module's
    // first slot holds it at 1.7.
    const std::filesystem::path dossier = Folder() / "Q2DC1A" / "Q2DC1A00201";
    std::filesystem::create_directories(dossier);
    std::filesystem::copy_file(std::filesystem::path(QUARN_FAKELIBS_DIR) / "metier_201.so", dossier / "Q2DC1A00201.so");
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(ProjetBranche(projet));
    pty->Module().SetWord(page::kSlotTable, 201);
    pty->Module().SetMemory(page::kSlotPages + 3, {1, 7});

    std::vector<std::string> lignes;
    const auto repondre = [&](bool oui) {
        AnswerNextDialog([&, oui](QDialog& dialogue) {
            if (auto* versions = dynamic_cast<CIhmDlgDiffVersion*>(&dialogue)) {
                QTreeWidgetItem* ligne = versions->GetListe()->topLevelItem(0);
                lignes.push_back((ligne->text(1) + " " + ligne->text(2)).toStdString());
                if (oui) {
                    AnswerMessage(platform::IDYES); // 37209
                    AnswerMessage(platform::IDYES); // the program is destroyed
                    SuivreDialogues();
                    versions->accept();
                } else {
                    versions->reject();
                }
                return;
            }
            ADD_FAILURE() << "unexpected dialog " << dialogue.metaObject()->className();
            dialogue.reject();
        });
    };
    // No: nothing is written.
    AnswerNextDialog<CIhmDlgOptionEcriture>([](CIhmDlgOptionEcriture& options) {
        options.Case(CIhmDlgOptionEcriture::IDC_SAUVER)->setChecked(false);
        options.accept();
    });
    repondre(false);
    pty->Module().ClearRequests();
    ASSERT_TRUE(Run(kPcModule));
    ASSERT_TRUE(WaitFor([&] { return lignes.size() == 1; }, std::chrono::seconds(60)));
    ProcessEvents();
    EXPECT_EQ(lignes[0], "1.0 1.7");
    for (const testsupport::ModuleRequest& r : pty->Module().Requests())
        EXPECT_NE(r.function, 16) << "a write to " << std::hex << r.address;
    EXPECT_FALSE(pty->Module().ProgramPresent());

    // Yes, and yes to the erase: the module's function is replaced by the
    // workshop's loadable code for this module software (one 256-byte
    // image per slot it may start at, its version 1.0 at bytes 3 and 4),
    // then the program is written.
    std::vector<uint8_t> binaire{0x00, 0x01};
    for (int k = 0; k < 8; ++k)
        for (int i = 0; i < 256; ++i)
            binaire.push_back(i == 3 ? 1 : i == 4 ? 0 : static_cast<uint8_t>(k * 16 + i));
    const unsigned logiciel = projet->GetModule()->GetDesc().versionLogiciel[0];
    {
        std::ofstream fichier(dossier / ("DC1A00201_" + std::to_string(logiciel) + ".by2"), std::ios::binary);
        fichier.write(reinterpret_cast<const char*>(binaire.data()), static_cast<std::streamsize>(binaire.size()));
    }
    AnswerNextDialog<CIhmDlgOptionEcriture>([](CIhmDlgOptionEcriture& options) {
        options.Case(CIhmDlgOptionEcriture::IDC_SAUVER)->setChecked(false);
        options.accept();
    });
    repondre(true);
    ASSERT_TRUE(Run(kPcModule));
    ASSERT_TRUE(WaitFor([&] { return !splashs.empty(); }, std::chrono::seconds(60))) << ::testing::PrintToString(Textes());
    ForgetDialogAnswers();
    EXPECT_EQ(lignes.size(), 2u);
    EXPECT_TRUE(pty->Module().ProgramPresent());
    EXPECT_TRUE(Contient("Le programme doit être effacé avant d'effacer des fonctions métier.\nVoulez-vous continuer ?"));
    EXPECT_EQ(pty->Module().Word(page::kSlotTable), 201);
    EXPECT_EQ(pty->Module().Memory(page::kSlotPages, 256),
              std::vector<uint8_t>(binaire.begin() + 2, binaire.begin() + 2 + 256));
    // Listed again, the module's function has the workshop's version: a
    // further write asks nothing about it.
    lignes.clear();
    RepondreEcriture();
    ASSERT_TRUE(Run(kPcModule));
    ASSERT_TRUE(WaitFor([&] { return splashs.size() == 2; }, std::chrono::seconds(60))) << ::testing::PrintToString(Textes());
    ForgetDialogAnswers();
    EXPECT_TRUE(lignes.empty());
}
#endif

TEST_F(TransfertProgrammeTest, aCycleTooLongTakesTheSmallestMultiplierThatFitsUpToTheModulesMaximum)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Programme(*projet));
    uint8_t* entete = projet->GetGraphe()->GetEntete()->octets.data();
    entete[212] = 0; // the multiplier changes without a question
    SDescModule& desc = projet->GetModule()->GetDesc();
    // The whole base period is taken by the module: nothing is left for the
    // program at one period, everything after the first at two or more.
    desc.cycleNonDispo = desc.cycleTotal;
    struct Cas {
        uint8_t maximum;
        uint16_t attendu;
    };
    for (const Cas& c : {Cas{3, 2}, Cas{1, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.maximum));
        desc.coefMax = c.maximum;
        ASSERT_TRUE(projet->GetModule()->RegisterDescModule());
        entete[210] = 1;
        entete[211] = 0;
        std::vector<uint32_t> mots;
        AnswerNextDialog<CIhmDlgCompilation>([&](CIhmDlgCompilation& rapport) {
            mots = {static_cast<uint32_t>(std::stoul(rapport.GetGrille()->GetTextMatrix(6, 2)))};
            rapport.accept();
        });
        ASSERT_TRUE(Run(kVerifier));
        ASSERT_TRUE(WaitFor([&] { return !mots.empty(); }, std::chrono::seconds(60)))
            << ::testing::PrintToString(Textes());
        EXPECT_EQ(entete[210] | entete[211] << 8, c.attendu);
        // The period shown is the multiplier times the base period.
        EXPECT_EQ(mots[0], c.attendu * desc.cycleTotal);
    }

    // A program that asks to be asked: the check puts the question, and
    // only Yes changes the multiplier.
    entete[212] = 1;
    desc.coefMax = 3;
    ASSERT_TRUE(projet->GetModule()->RegisterDescModule());
    for (const auto& [reponse, attendu] : {std::pair{platform::IDNO, 1}, std::pair{platform::IDYES, 2}}) {
        SCOPED_TRACE(reponse);
        entete[210] = 1;
        entete[211] = 0;
        messages.calls.clear();
        AnswerMessage(reponse);
        bool rapport = false;
        AnswerNextDialog<CIhmDlgCompilation>([&](CIhmDlgCompilation& dialogue) {
            rapport = true;
            dialogue.accept();
        });
        ASSERT_TRUE(Run(kVerifier));
        ASSERT_TRUE(WaitFor([&] { return rapport; }, std::chrono::seconds(60))) << ::testing::PrintToString(Textes());
        const std::string question =
            platform::Format("ajuster la période d'exécution du module à 2 fois %u ms", unsigned(desc.cycleTotal));
        const auto textes = Textes();
        EXPECT_EQ(std::count_if(textes.begin(), textes.end(),
                      [&](const std::string& t) { return t.find(question) != std::string::npos; }),
            1)
            << ::testing::PrintToString(textes);
        EXPECT_EQ(entete[210] | entete[211] << 8, attendu);
    }
}

// The software update sends the image that the installer delivered at
// start-up, after a check of its bytes: an image whose checksum is wrong is
// refused as corrupt before anything reaches the module.
TEST_F(TransfertProgrammeTest, theSoftwareUpdateSendsTheInstalledImageOfTheModeTheUserChooses)
{
    // A delivery waiting beside the program: the catalogue as it is, and
    // the FBD software image; every question of the installation: Oui.
    std::filesystem::copy(Folder() / "Q2Ctlg", Folder() / "Q2CtlgNew", std::filesystem::copy_options::recursive);
    const std::vector<uint8_t> logiciel = Logiciel();
    EcrireFichier(Folder() / "Q2dc27New" / kImageFbd, logiciel);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(std::filesystem::exists(Folder() / "Q2dc27" / kImageFbd)) << ::testing::PrintToString(Textes());
    EXPECT_FALSE(std::filesystem::exists(Folder() / "Q2dc27New"));
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_EQ(ImageFbd(*projet->GetModule()), kImageFbd);
    ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));

    // The same image with one byte of checksum wrong: refused, nothing sent.
    EcrireFichier(Folder() / "Q2dc27" / kImageFbd, Logiciel(true));
    ASSERT_NO_FATAL_FAILURE(MiseAJourRefusee());
    EXPECT_EQ(Textes(), std::vector<std::string>{"Le fichier " + std::string(kImageFbd) + " est corrompu."});
    EXPECT_TRUE(splashs.empty());

    EcrireFichier(Folder() / "Q2dc27" / kImageFbd, logiciel);
    ASSERT_NO_FATAL_FAILURE(MiseAJourJusquauxMessages());
    EXPECT_EQ(splashs, (std::vector<std::string>{"Chargement du firmware réussi.", "Ecriture dans le module réussie."}));
    EXPECT_EQ(pty->Module().Memory(page::kExtended | 0x012300, logiciel.size()), logiciel);
    // Bracketed by the module's start and end of a software load.
    const auto mots = pty->Module().CommandWords();
    const auto fin = std::find(mots.begin(), mots.end(), std::make_pair<uint8_t, uint8_t>(7, 0));
    EXPECT_NE(std::find(mots.begin(), fin, std::make_pair<uint8_t, uint8_t>(6, 0)), fin);
    ASSERT_NE(fin, mots.end());
    EXPECT_TRUE(pty->Module().ProgramPresent());
    // The header names the module and the language of its new software.
    EXPECT_EQ(pty->Module().Memory(page::kHeader + 186, 8), std::vector<uint8_t>({'Q', '2', 'M', '2', '0', 'R', 'A', 'D'}));
    EXPECT_EQ(pty->Module().Byte(page::kHeader + 200), 2); // FBD
    EXPECT_NE(std::find(attentes.begin(), attentes.end(),
                        "Initialisation de la zone programme en cours...\nVeuillez patienter !"),
              attentes.end());
    EXPECT_TRUE(Textes().empty()) << ::testing::PrintToString(Textes());
}

// The software update looks for the images of the module's mode in the
// program's image folder. With none there, the user is told the pattern it
// searched, wild cards included, and nothing is sent. Among several, an
// image too short to hold its versions is reported and passed over, and the
// highest version byte wins, the last listed on a tie.
TEST_F(TransfertProgrammeTest, theSoftwareUpdateNamesThePatternItFoundNothingForAndElseSendsTheLatestImage)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(ProjetBranche(projet));
    ASSERT_EQ(ImageFbd(*projet->GetModule()), kImageFbd);
    const std::filesystem::path dossier = Folder() / "Q2dc27";
    std::filesystem::remove_all(dossier);
    const auto commencePar = [](const std::string& texte, const std::string& debut) {
        return texte.compare(0, debut.size(), debut) == 0;
    };
    const auto finitPar = [](const std::string& texte, const std::string& fin) {
        return texte.size() >= fin.size() && texte.compare(texte.size() - fin.size(), fin.size(), fin) == 0;
    };

    ASSERT_NO_FATAL_FAILURE(MiseAJourRefusee());
    ASSERT_EQ(Textes().size(), 1u) << ::testing::PrintToString(Textes());
    EXPECT_TRUE(commencePar(Textes()[0], "Le firmware /")) << Textes()[0];
    EXPECT_TRUE(finitPar(Textes()[0], "/Q2dc27/Q2DC27_3_??_4_2_012345----.bq2 est introuvable.")) << Textes()[0];
    EXPECT_EQ(messages.calls[0].style & 0xF0u, unsigned(platform::MB_ICONERROR));

    // Listed in name order: the unreadable one first, then versions 3, 5,
    // 5 and 4; the second 5 is sent.
    const auto nom = [](const char* jokers) {
        std::string n = kImageFbd;
        return n.replace(9, 2, jokers);
    };
    EcrireFichier(dossier / nom("00"), {1, 2, 3, 4, 5});
    EcrireFichier(dossier / nom("01"), Logiciel(false, 3, 0));
    EcrireFichier(dossier / nom("02"), Logiciel(false, 5, 1));
    const std::vector<uint8_t> retenu = Logiciel(false, 5, 2);
    EcrireFichier(dossier / nom("03"), retenu);
    EcrireFichier(dossier / nom("04"), Logiciel(false, 4, 3));
    ASSERT_NO_FATAL_FAILURE(MiseAJourJusquauxMessages());
    ASSERT_EQ(Textes().size(), 1u) << ::testing::PrintToString(Textes());
    EXPECT_TRUE(commencePar(Textes()[0], "Erreur lors de la lecture du binaire cible /")) << Textes()[0];
    EXPECT_TRUE(finitPar(Textes()[0], "/" + nom("00") + ".")) << Textes()[0];
    EXPECT_EQ(splashs[0], "Chargement du firmware réussi.");
    EXPECT_EQ(pty->Module().Memory(page::kExtended | 0x012300, retenu.size()), retenu);
}

// A module without software cannot tell its model: the software update asks
// whether the user names it from a list, a plain Yes-No question (the message
// boxes give it their exclamation mark); No ends it with nothing sent.
TEST_F(TransfertProgrammeTest, theSoftwareUpdateAsksToNameAModuleWithoutSoftwareAndNoSendsNothing)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(ProjetBranche(projet));
    SansLogiciel(pty->Module(), *projet->GetModule());
    messages.calls.clear();
    pty->Module().ClearRequests();
    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kFirmware));
    ASSERT_TRUE(WaitFor([&] { return !Textes().empty(); }, std::chrono::seconds(60)));
    ForgetDialogAnswers();
    ASSERT_EQ(messages.calls.size(), 1u) << ::testing::PrintToString(Textes());
    EXPECT_EQ(Textes()[0].substr(0, 23), "Votre module n'a pas pu") << Textes()[0];
    EXPECT_EQ(messages.calls[0].style & 0xFFu, unsigned(platform::MB_YESNO));
    for (const testsupport::ModuleRequest& r : pty->Module().Requests())
        EXPECT_NE(r.function, 16) << "a write to " << std::hex << r.address;
    EXPECT_TRUE(splashs.empty());
}

TEST_F(TransfertProgrammeTest, aModuleInRunLeftRunningGetsNothingWritten)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(ProjetBranche(projet));
    pty->Module().SetRunning(true);
    pty->Module().ClearRequests();
    // "Voulez-vous arrêter le module ?" No.
    AnswerMessage(platform::IDNO);
    ASSERT_TRUE(Run(kPcModule));
    ASSERT_EQ(Textes().size(), 1u);
    EXPECT_EQ(Textes()[0].substr(0, 60), std::string("Impossible d'écrire un programme dans le module quand il est").substr(0, 60));
    for (const testsupport::ModuleRequest& r : pty->Module().Requests())
        EXPECT_NE(r.function, 16) << "a write to " << std::hex << r.address;
    EXPECT_TRUE(pty->Module().Running());
    EXPECT_FALSE(pty->Module().ProgramPresent());
}

TEST_F(TransfertProgrammeTest, aLinePulledInTheMiddleOfAWriteIsReportedAndNeverAsWritten)
{
    CIhmProjetDoc* projet = nullptr;
    ASSERT_NO_FATAL_FAILURE(ProjetBranche(projet));
    // The line goes away after a few blocks of the program.
    pty->Module().PushFaultAfter(40, testsupport::Fault::Vanish);
    RepondreEcriture();
    ASSERT_TRUE(Run(kPcModule));
    ASSERT_TRUE(WaitFor([&] { return messages.calls.size() >= 2; }, std::chrono::seconds(90)))
        << ::testing::PrintToString(Textes());
    ProcessEvents();
    EXPECT_TRUE(pty->Vanished());
    EXPECT_TRUE(splashs.empty());
    // The line gone, the retry finds no port to open, and says so.
    EXPECT_TRUE(Contient("DC46") || Contient("liaison") || Contient("communication") || Contient("Le port"))
        << ::testing::PrintToString(Textes());
    ForgetDialogAnswers();
}

// What a failed PC > Module leaves: a message that says why, no success
// message, no program in the module, the document as it was.
TEST_F(TransfertProgrammeTest, aBadLineAWrongPasswordAnotherModuleOrATooLargeProgramWriteNothing)
{
    // A silent or garbled line is given up quickly.
    ::setenv(SERIALLINK_TIMEOUT_ENV, "200", 1);
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Programme(*projet));
    const bool modifie = projet->IsModified();
    const auto blocs = projet->GetGraphe()->GetBlocs().GetCount();
    SDescModule& desc = projet->GetModule()->GetDesc();
    const auto origine = std::make_unique<SDescModule>(desc);
    std::string tentative;

    struct Cas {
        const char* nom;
        std::function<void()> preparer;
        const char* message;
    };
    const std::vector<Cas> cas = {
        {"silent line", [&] { pty->Module().PushFault(testsupport::Fault::Silence, 1000); },
         "Le périphérique cible ne réagit pas."},
        {"noisy line", [&] { pty->Module().PushFault(testsupport::Fault::BadLrc, 1000); },
         "Le périphérique cible ne réagit pas."},
        // A port that cannot be opened is named, with why, apart from a silent line.
        {"vanished port", [&] { pty.reset(); }, "ne peut pas être ouvert : il n'existe pas sur cet ordinateur."},
        {"bad port name", [&] { ASSERT_TRUE(SetPortLiaison("ttyQZ9")); },
         "Le port ttyQZ9 ne peut pas être ouvert : il n'existe pas sur cet ordinateur."},
        {"wrong password",
         [&] {
             pty->Module().SetPassword(1234);
             AnswerNextDialog<CIhmDlgPassword>([](CIhmDlgPassword& dialogue) {
                 dialogue.GetChamp()->setText("1111");
                 dialogue.accept();
             });
             AnswerNextDialog<CIhmDlgPassword>([&](CIhmDlgPassword& dialogue) {
                 tentative = dialogue.GetMessage().toStdString();
                 dialogue.reject();
             });
         },
         "L'écriture n'a pas été effectuée."},
        {"another module",
         [&] { pty->Module().SetByte(page::kIdentification + 29, static_cast<uint8_t>(desc.code + 1)); },
         "Type de module connecté incompatible"},
        {"program too large",
         [&] {
             desc.programmeByte = 1;
             ASSERT_TRUE(projet->GetModule()->RegisterDescModule());
         },
         "DC42_"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        pty = std::make_unique<FakeModulePty>();
        ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
        FakeModulePty* ligne = pty.get();
        ASSERT_NO_FATAL_FAILURE(c.preparer());
        messages.calls.clear();
        splashs.clear();
        ASSERT_TRUE(Run(kPcModule));
        ProcessEvents();
        ForgetDialogAnswers();
        EXPECT_TRUE(splashs.empty());
        EXPECT_TRUE(Contient(c.message)) << ::testing::PrintToString(Textes());
        EXPECT_FALSE(Contient("Ecriture dans le module réussie."));
        if (pty) {
            EXPECT_FALSE(ligne->Module().ProgramPresent());
        }
        EXPECT_EQ(projet->IsModified(), modifie);
        EXPECT_EQ(projet->GetGraphe()->GetBlocs().GetCount(), blocs);
        desc = *origine;
        ASSERT_TRUE(projet->GetModule()->RegisterDescModule());
    }
    // The second request shows the second attempt's line.
    EXPECT_EQ(tentative, "Mot de passe erroné (seconde tentative)");
    ::unsetenv(SERIALLINK_TIMEOUT_ENV);
}

} // namespace
