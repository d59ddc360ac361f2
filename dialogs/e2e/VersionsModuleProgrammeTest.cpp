// What the program checks of a module before it writes to it, and of a
// project when it opens it, through the running program and a fake module on
// a pseudo-terminal: the module's software version against the program's
// functions, the extensions plugged in, the catalogue's versions; and the
// front-panel lock, the Zx keys and the password, from the configuration
// sheet through the write options into the module and back.
#include "ProgrammeTestSupport.h"

#include "ModuleBrancheEssai.h"

#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "core/DevExtension.h"
#include "core/DevQ2.h"
#include "dialogs/IhmConfigProgSheet.h"
#include "dialogs/IhmDiagnostiqueSheet.h"
#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmDlgTransfert.h"
#include "documents/IhmProjetDoc.h"
#include "fakemodule/FakeModulePty.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace page = testsupport::page;

enum : uint32_t { kConfiguration = 32915, kDiagnostic = 32837, kFermer = 57602, kPopTransfert = 35137 };
// Two functions that came with the software 3.1.
constexpr uint16_t kMotBits = 85;
constexpr uint16_t kBitsMot = 86;

class VersionsModuleProgrammeTest : public ModuleBrancheTest {
protected:
    // The dialogs of a write that may stop before it: the busy animation and
    // the wait dialog close themselves, the list of functions is noted and
    // closed, the write options taken without saving, the timed messages
    // noted.
    void SuivreEcriture()
    {
        AnswerNextDialog([this](QDialog& dialogue) {
            if (auto* liste = dynamic_cast<CIhmDlgListBox*>(&dialogue)) {
                // Its title, its explanation, then its lines.
                lignes.push_back(liste->windowTitle().toStdString());
                auto* entete = liste->findChild<QLabel*>(QString::number(CIhmDlgListBox::IDC_ENTETE));
                lignes.push_back(entete ? entete->text().toStdString() : std::string());
                for (int i = 0; i < liste->GetListe()->count(); ++i)
                    lignes.push_back(liste->GetListe()->item(i)->text().toStdString());
                dialogue.accept();
            } else if (dynamic_cast<CIhmDlgSplash*>(&dialogue)) {
                splashs.push_back("splash");
                dialogue.accept();
            } else if (auto* options = dynamic_cast<CIhmDlgOptionEcriture*>(&dialogue)) {
                options->Case(CIhmDlgOptionEcriture::IDC_SAUVER)->setChecked(false);
                if (remplirOptions)
                    remplirOptions(*options);
                options->accept();
            } else if (!dynamic_cast<CIhmDlgAnim*>(&dialogue) && !dynamic_cast<CIhmDlgAttenteProgress*>(&dialogue)) {
                ADD_FAILURE() << "unexpected dialog " << dialogue.metaObject()->className();
                dialogue.reject();
                return;
            }
            SuivreEcriture();
        });
    }

    // The configuration sheet opened from its command, set by `regler` and
    // confirmed.
    void Configurer(const std::function<void(CIhmConfigProgSheet&)>& regler)
    {
        AnswerNextDialog([regler](QDialog& dialogue) {
            auto* sheet = dynamic_cast<CIhmConfigProgSheet*>(&dialogue);
            ASSERT_NE(sheet, nullptr);
            regler(*sheet);
            sheet->accept();
        });
        ASSERT_TRUE(Run(kConfiguration));
    }
    // PC > Module confirmed and followed to its end, the write options set
    // by `remplirOptions`.
    void EcrireJusquauBout()
    {
        AnswerMessage(platform::IDYES);
        splashs.clear();
        SuivreEcriture();
        ASSERT_TRUE(Run(kPcModule));
        ASSERT_TRUE(WaitFor([&] { return !splashs.empty(); }, std::chrono::seconds(60)))
            << ::testing::PrintToString(Textes());
        ForgetDialogAnswers();
    }

    bool Contient(const std::vector<std::string>& textes, const std::string& morceau) const
    {
        for (const std::string& s : textes)
            if (s.find(morceau) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> lignes;
    // What the user changes in the write options.
    std::function<void(CIhmDlgOptionEcriture&)> remplirOptions;
};

// A module whose software is an older minor version than the program's is
// told the functions its performance record lacks, and gets nothing; a
// program whose functions the record all holds is written to it without a
// word, even one that came with the newer software. Chosen in the menu bar.
TEST_F(VersionsModuleProgrammeTest, anOlderModuleSoftwareListsOnlyTheFunctionsItsRecordLacksAndGetsNothing)
{
    // The catalogue's records without MOT->BITS; BITS->MOT (of the software
    // 3.1) stays in them.
    ASSERT_NO_FATAL_FAILURE(ChangeCatalogueFile("Q2dc15_ctlg.tq2", [](std::vector<std::string>& lignes) {
        const auto avant = lignes.size();
        std::erase_if(lignes, [](const std::string& l) { return l.rfind("85 1.0 MOT->BITS ", 0) == 0; });
        ASSERT_EQ(lignes.size() + 2, avant);
    }));
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Programme(*projet));
    ASSERT_NE(projet->GetGraphe()->NewBloc(kBitsMot, projet), nullptr);
    ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));

    struct Cas {
        const char* nom;
        uint16_t ajout;                 // a block added first (0 none)
        std::array<uint8_t, 3> logiciel;
        bool ecrit;
    };
    std::string absente;
    for (const Cas c : {Cas{"every function in the record", 0, {3, 0, 0}, true},
                        Cas{"a function not in the record", kMotBits, {3, 0, 0}, false}}) {
        SCOPED_TRACE(c.nom);
        if (c.ajout) {
            CFctBase* bloc = projet->GetGraphe()->NewBloc(c.ajout, projet);
            ASSERT_NE(bloc, nullptr);
            absente = bloc->GetNomType();
            ASSERT_FALSE(absente.empty());
        }
        VersionLogicielModule(*pty, c.logiciel);
        pty->Module().SetProgramPresent(false);
        lignes.clear();
        splashs.clear();
        messages.calls.clear();
        AnswerMessage(platform::IDYES);   // the confirmation, when the write goes that far
        SuivreEcriture();
        ASSERT_TRUE(ChoisirMenu(kPopTransfert, kPcModule));
        ASSERT_TRUE(WaitFor([&] { return !c.ecrit || !splashs.empty(); }, std::chrono::seconds(60)));
        ForgetDialogAnswers();
        EXPECT_EQ(pty->Module().ProgramPresent(), c.ecrit);
        if (c.ecrit) {
            EXPECT_TRUE(lignes.empty()) << ::testing::PrintToString(lignes);
        } else {
            EXPECT_TRUE(splashs.empty());
            ASSERT_GE(lignes.size(), 3u);
            EXPECT_EQ(lignes[0], "Fonctions non disponibles dans le module");
            EXPECT_EQ(lignes[1].rfind("Les fonctions suivantes ne sont pas disponibles dans le module.", 0), 0u);
            // Only the function the record lacks: not the input, NOT,
            // output or BITS->MOT.
            EXPECT_EQ(std::vector<std::string>(lignes.begin() + 2, lignes.end()), std::vector<std::string>{absente});
        }
    }
}

// A module whose identification tells other versions or other extensions
// than the project's: the check's message, nothing written, the document as
// it was.
TEST_F(VersionsModuleProgrammeTest, anotherSoftwareModeOrExtensionIsRefusedBeforeAnythingIsWritten)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NouveauProjetAvecExtensions({"Q2XCOM01", "Q2XE8R08"});
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Programme(*projet));
    const bool modifie = projet->IsModified();
    const auto blocs = projet->GetGraphe()->GetBlocs().GetCount();
    const std::string relais = projet->GetModule()->GetExtension(3)->GetTypeText();
    const auto octets = [this](std::vector<std::pair<uint32_t, uint8_t>> valeurs) {
        return [this, valeurs] {
            for (const auto& [rang, valeur] : valeurs)
                pty->Module().SetByte(page::kIdentification + rang, valeur);
        };
    };
    struct Cas {
        const char* nom;
        std::function<void()> preparer;
        std::string message;
    };
    const std::vector<Cas> cas = {
        {"another software major", octets({{20, 4}}), "concernant le module"},
        {"another mode version", octets({{54, 9}}), "concernant le module"},
        {"an older boot", octets({{51, 0}}), "concernant le module"},
        {"another extension of the second kind", octets({{85, 0x7E}}),
         "L'extension " + relais + " connectée au module est incompatible"},
        {"the extension unplugged", octets({{85, 0}}),
         "L'extension " + relais + " utilisée dans le programme n'est pas"},
        {"a newer extension", octets({{98, 0xF0}, {99, 0xF0}}), "concernant l'extension"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        pty = std::make_unique<testsupport::FakeModulePty>();
        ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
        c.preparer();
        messages.calls.clear();
        splashs.clear();
        SuivreEcriture();
        ASSERT_TRUE(Run(kPcModule));
        ProcessEvents();
        ForgetDialogAnswers();
        EXPECT_TRUE(splashs.empty());
        EXPECT_TRUE(Contient(Textes(), c.message)) << ::testing::PrintToString(Textes());
        EXPECT_FALSE(pty->Module().ProgramPresent());
        EXPECT_EQ(projet->IsModified(), modifie);
        EXPECT_EQ(projet->GetGraphe()->GetBlocs().GetCount(), blocs);
    }
}

// A project made for a newer module software or extension than the
// catalogue knows is told so when it opens.
TEST_F(VersionsModuleProgrammeTest, aProjectNewerThanTheCatalogueIsToldWhenItOpens)
{
    ASSERT_TRUE(Start());
    struct Cas {
        const char* nom;
        std::function<void(CDevQ2&)> vieillir;
        std::string message;
    };
    const std::vector<Cas> cas = {
        {"module software", [](CDevQ2& m) { m.GetDesc().versionLogiciel[0] = 4; },
         "Le fichier catalogue ne contient pas les informations concernant le module "},
        {"mode version", [](CDevQ2& m) { m.GetDesc().versionModeAB[0] = 7; },
         "Le fichier catalogue ne contient pas les informations concernant le module "},
        {"extension software", [](CDevQ2& m) { m.GetExtension(3)->GetDesc().versionLogicielle[0] = 9; },
         "Le fichier catalogue ne contient pas les informations concernant l'extension "},
    };
    int n = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CIhmProjetDoc* projet = NouveauProjetAvecExtensions({"Q2XE8R08"});
        ASSERT_NE(projet, nullptr);
        c.vieillir(*projet->GetModule());
        messages.calls.clear();
        ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / ("recent" + std::to_string(n++) + ".qy2")));
        ASSERT_NE(Projet(), nullptr);
        EXPECT_TRUE(Contient(Textes(), c.message)) << ::testing::PrintToString(Textes());
        EXPECT_TRUE(Contient(Textes(), "Veuillez mettre à jour votre fichier catalogue."));
        ASSERT_TRUE(Run(kFermer));
    }
    // A project of the catalogue's own versions opens without a word.
    CIhmProjetDoc* projet = NouveauProjetAvecExtensions({"Q2XE8R08"});
    ASSERT_NE(projet, nullptr);
    messages.calls.clear();
    ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / "actuel.qy2"));
    EXPECT_FALSE(Contient(Textes(), "catalogue")) << ::testing::PrintToString(Textes());

    // Nor a ladder project after a module running the FBD software, whose
    // mode is of other versions, was identified on the link (the
    // diagnostics).
    ASSERT_TRUE(Run(kFermer));
    projet = NewProject({}, true);
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
    bool diagnostic = false;
    // Typed: the wait dialog of the module's reading, when a busy machine
    // leaves it up long enough to be seen, does not take it.
    AnswerNextDialog<CIhmDiagnostiqueSheet>([&](CIhmDiagnostiqueSheet& dialogue) {
        diagnostic = true;
        dialogue.accept();
    });
    ASSERT_TRUE(Run(kDiagnostic));
    EXPECT_TRUE(diagnostic);
    messages.calls.clear();
    ASSERT_TRUE(SaveCloseReopen(Folder() / "Q2User" / "ladder.qy2"));
    EXPECT_FALSE(Contient(Textes(), "catalogue")) << ::testing::PrintToString(Textes());
}

// The front-panel lock and the password, set in the configuration sheet or
// changed in the write options, are what the module holds and what a
// read-back shows.
TEST_F(VersionsModuleProgrammeTest, theLockAndThePasswordGoFromTheSheetThroughTheOptionsIntoTheModuleAndBack)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject();
    ASSERT_NE(projet, nullptr);
    ASSERT_NO_FATAL_FAILURE(Programme(*projet));
    struct Cas {
        bool verrouFeuille;      // the lock in the configuration sheet
        bool verrouEcriture;     // the lock as the write options leave it
        const char* motDePasse;  // typed in the write options ("" none)
    };
    const std::vector<Cas> cas = {
        {false, false, ""}, {true, true, ""}, {true, false, ""}, {false, true, "4321"}, {true, true, "0815"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.verrouFeuille ? "sheet locked " : "sheet unlocked ") +
                     (c.verrouEcriture ? "written locked " : "written unlocked ") + c.motDePasse);
        pty = std::make_unique<testsupport::FakeModulePty>();
        ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
        ASSERT_NO_FATAL_FAILURE(Configurer([&](CIhmConfigProgSheet& sheet) {
            EXPECT_FALSE(sheet.m_Page2.m_pVerrou->isHidden());
            sheet.m_Page2.m_pVerrou->setChecked(c.verrouFeuille);
        }));
        EXPECT_EQ(projet->GetGraphe()->GetEntete()->octets[204], (c.verrouFeuille ? 1 : 0) | 0x10);

        // The options open on the sheet's lock, without a password (the
        // workshop keeps none in a program read back).
        bool verrouPropose = !c.verrouFeuille;
        bool protectionProposee = true;
        remplirOptions = [&](CIhmDlgOptionEcriture& options) {
            verrouPropose = options.Case(CIhmDlgOptionEcriture::IDC_VERROU)->isChecked();
            protectionProposee = options.Case(CIhmDlgOptionEcriture::IDC_PROTECTION)->isChecked();
            options.Case(CIhmDlgOptionEcriture::IDC_VERROU)->setChecked(c.verrouEcriture);
            options.Case(CIhmDlgOptionEcriture::IDC_PROTECTION)->setChecked(*c.motDePasse != 0);
            for (int id : {CIhmDlgOptionEcriture::IDC_MOT_DE_PASSE, CIhmDlgOptionEcriture::IDC_CONFIRMATION})
                options.findChild<QLineEdit*>(QString::number(id))->setText(c.motDePasse);
        };
        ASSERT_NO_FATAL_FAILURE(EcrireJusquauBout());
        EXPECT_EQ(verrouPropose, c.verrouFeuille);
        EXPECT_FALSE(protectionProposee);
        const uint8_t attendu = (c.verrouEcriture ? 1 : 0) | 0x10;
        const uint16_t motDePasse = static_cast<uint16_t>(std::atoi(c.motDePasse));
        EXPECT_EQ(pty->Module().Byte(page::kHeader + 204), attendu);
        EXPECT_EQ(pty->Module().Password(), motDePasse);

        // Module > PC: the written project closed unsaved, the program read
        // back into a new document, after the module's password.
        bool demande = false;
        if (motDePasse != 0) {
            AnswerNextDialog<CIhmDlgPassword>([&](CIhmDlgPassword& dialogue) {
                demande = true;
                dialogue.GetChamp()->setText(c.motDePasse);
                dialogue.accept();
            });
        }
        CIhmProjetDoc* relu = nullptr;
        ASSERT_NO_FATAL_FAILURE(Relire(*projet, relu));
        EXPECT_EQ(relu->GetImage()[204], attendu);
        EXPECT_EQ(relu->GetGraphe()->GetEntete()->octets[204], attendu);
        EXPECT_EQ(demande, motDePasse != 0);
        projet = relu;
    }
}

// In ladder the sheet and the write options offer the Zx keys in the place
// of the lock: inactive keys clear bit 4 of the byte the module holds.
TEST_F(VersionsModuleProgrammeTest, theZxKeysOfALadderProgramGoFromTheSheetThroughTheOptionsIntoTheModuleAndBack)
{
    ASSERT_TRUE(Start());
    CIhmProjetDoc* projet = NewProject({}, true);
    ASSERT_NE(projet, nullptr);
    struct Cas {
        bool inactivesFeuille;
        bool inactivesEcriture;
    };
    for (const Cas c : {Cas{true, true}, Cas{true, false}, Cas{false, true}}) {
        SCOPED_TRACE(std::string(c.inactivesFeuille ? "sheet inactive " : "sheet active ") +
                     (c.inactivesEcriture ? "written inactive" : "written active"));
        pty = std::make_unique<testsupport::FakeModulePty>();
        ASSERT_NO_FATAL_FAILURE(Brancher(*projet->GetModule()));
        pty->Module().SetByte(page::kIdentification + 58, 1);   // ladder software
        ASSERT_NO_FATAL_FAILURE(Configurer([&](CIhmConfigProgSheet& sheet) {
            EXPECT_TRUE(sheet.m_Page2.m_pVerrou->isHidden());
            sheet.m_Page2.m_pZx->setChecked(c.inactivesFeuille);
        }));
        EXPECT_EQ(projet->GetGraphe()->GetEntete()->octets[204], c.inactivesFeuille ? 0 : 0x10);

        bool propose = !c.inactivesFeuille;
        remplirOptions = [&](CIhmDlgOptionEcriture& options) {
            EXPECT_TRUE(options.Case(CIhmDlgOptionEcriture::IDC_VERROU)->isHidden());
            propose = options.Case(CIhmDlgOptionEcriture::IDC_ZX)->isChecked();
            options.Case(CIhmDlgOptionEcriture::IDC_ZX)->setChecked(c.inactivesEcriture);
        };
        ASSERT_NO_FATAL_FAILURE(EcrireJusquauBout());
        EXPECT_EQ(propose, c.inactivesFeuille);
        const uint8_t attendu = c.inactivesEcriture ? 0 : 0x10;
        EXPECT_EQ(pty->Module().Byte(page::kHeader + 204), attendu);

        CIhmProjetDoc* relu = nullptr;
        ASSERT_NO_FATAL_FAILURE(Relire(*projet, relu));
        EXPECT_EQ(relu->GetLangage(), 1);
        EXPECT_EQ(relu->GetGraphe()->GetEntete()->octets[204], attendu);
        projet = relu;
    }
}

} // namespace
