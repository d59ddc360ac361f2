// The catalogue reader over a small fixture and its broken variants, and the
// catalogue we ship.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <unistd.h>
#include <algorithm>
#include <sstream>
#include <vector>

#include "DevTestSupport.h"
#include "abi/SharedVars.h"
#include "core/DevCatalogue.h"
#include "core/DevChemins.h"
#include "core/DevExtension.h"
#include "core/DevQ2.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

// Line numbers of catalogue errors count physical lines from 0.
constexpr int kPremiereLigne = 0;

// Loads a small catalogue, made of a main file and a texts file, and checks the modules,
// extensions, groups, performance records and errors that come out. The fixture keeps both files
// as vectors of lines; a test edits them, then Load writes them to a folder of its own and runs
// the reader while messages are recorded. The parameterized suite does this for each entry of
// kVariantes, whose modifier damages the lines and returns the index the error must name. Separate
// tests load the shipped catalogue and compare it with the memory sizes of the simulated module.
std::vector<std::string> ReadLines(const std::string& path)
{
    // Binary mode keeps every byte as stored, accented single-byte letters included. Only the '\n'
    // is dropped, so the whole-line searches below must match the rest exactly.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    // The stream closes at the end of this function, so the file is complete on disk before the
    // catalogue opens it. An existing file is replaced, and the last line gets its '\n' too.
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) {
        out << line << '\n';
    }
}

// Finds a line by its whole text, so "TQ2B" does not match "TQ2B 8". The occurrence counts from 0
// and goes down only on a match, because && skips the decrement otherwise: with 1, the first match
// is passed over and the second returned. A missing text records a test failure and gives -1, so
// callers must name a line that is in the list.
int IndexOfLine(const std::vector<std::string>& lines, const std::string& text, int occurrence = 0)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == text && occurrence-- == 0) {
            return static_cast<int>(i);
        }
    }
    ADD_FAILURE() << "no line " << text;
    return -1;
}

class DevCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests that run at the same time out of each
        // other's files.
        m_Dir = fs::temp_directory_path() / ("devcat_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        // The name of a parameterized test contains a slash, so the path can be two levels deep;
        // creating a single directory would fail there.
        fs::create_directories(m_Dir);
        m_Main = ReadLines(DevTestData("catalogue/Q2dc15_ctlg.tq2"));
        m_Texts = ReadLines(DevTestData("catalogue/Q2Txtctl_0.tq2"));
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // Edits to m_Main and m_Texts count only if made before this call, which writes both files
    // anew. The reader is given the main file alone and finds the texts beside it, so the two
    // names must stay as they are. Returns what the catalogue returns: 1 for success, 0 for
    // failure.
    int Load(CDevCatalogue& catalogue, IDevModeleLogique* modele = nullptr)
    {
        WriteLines((m_Dir / "Q2dc15_ctlg.tq2").string(), m_Main);
        WriteLines((m_Dir / "Q2Txtctl_0.tq2").string(), m_Texts);
        platform::ScopedNotifier scoped(m_Notifier);
        return catalogue.Load((m_Dir / "Q2dc15_ctlg.tq2").string(), modele);
    }

    fs::path m_Dir;
    std::vector<std::string> m_Main;
    std::vector<std::string> m_Texts;
    // Installed only while Load runs, but a member, so the messages can be read afterwards. Calls
    // add up over several loads in one test unless they are cleared.
    platform::RecordingNotifier m_Notifier;
};

TEST_F(DevCatalogueTest, fixtureLoadsIntoModulesExtensionsAndCategories)
{
    CDevCatalogue catalogue;
    ASSERT_EQ(1, Load(catalogue)) << (m_Notifier.calls.empty() ? "" : m_Notifier.calls[0].text);
    EXPECT_TRUE(m_Notifier.calls.empty());

    ASSERT_EQ(2u, catalogue.GetModules().size());
    ASSERT_EQ(2u, catalogue.GetExtensions().size());
    // The lookup gives a base pointer, so the cast also proves the class of the object found.
    auto* a = dynamic_cast<CDevQ2*>(catalogue.FindObjetByNom("TQ2A", OBJ_DEV_Q2));
    auto* b = dynamic_cast<CDevQ2*>(catalogue.FindObjetByNom("TQ2B", OBJ_DEV_Q2));
    ASSERT_TRUE(a && b);

    const SDescModule& d = b->GetDesc();
    EXPECT_EQ(8, d.code);
    EXPECT_EQ(3, d.caracteristiques);
    EXPECT_EQ(2, d.nbGroupesEntrees);
    EXPECT_EQ(1u, d.dispositionEntrees);
    EXPECT_EQ(1, d.nbGroupesSorties);
    EXPECT_EQ(0u, d.dispositionSorties);
    EXPECT_STREQ("IB", d.entrees[1].nom);
    EXPECT_EQ(2, d.entrees[1].nbValeurs);
    EXPECT_STREQ("S16", d.entrees[1].valeurs[1]);
    EXPECT_EQ(2, d.nbExtensionsParallele);
    EXPECT_EQ(1, d.nbExtensionsQ2Parallele);
    EXPECT_EQ(3, d.versionLogiciel[0]);
    EXPECT_EQ(1, d.versionLogiciel[2]);
    EXPECT_EQ(4, d.versionBoot[1]);
    EXPECT_EQ(4096u, d.parametres.nombre);
    EXPECT_EQ(4u, d.parametres.tailleElement);
    EXPECT_EQ(2u, d.sortiesBit.tailleElement);
    EXPECT_EQ(8192u, d.programmeInitByte);
    EXPECT_EQ(4, d.nbSlotsMetier);
    EXPECT_EQ(1u, d.littleEndian);
    EXPECT_EQ(256u, d.tailleFlash);
    EXPECT_EQ(10u, d.cycleTotal);
    EXPECT_EQ(90, d.coefMax);
    EXPECT_EQ(1, d.categPerf);
    // The first mode is selected.
    EXPECT_EQ(1, b->GetModeFonc());
    EXPECT_STREQ("Mode_FBD", d.texteMode);
    EXPECT_EQ(1, d.versionModeAB[0]);
    EXPECT_EQ(2, d.versionModeAB[1]);
    EXPECT_EQ(1u, b->m_bHorloge);
    EXPECT_EQ(1u, b->m_bClavierAfficheur);
    EXPECT_EQ((std::vector<std::string>{"TXCOM", "TXIO"}), b->GetExtensionsCompatibles());

    // Equivalent references share everything but their reference and code.
    EXPECT_EQ(7, a->GetDesc().code);
    // Compares the bytes from caracteristiques to the end of the structure, unused array places
    // and padding included. The reference and the code come before that member; a new field that
    // may differ between equivalent modules has to be placed there as well.
    EXPECT_EQ(0, std::memcmp(&a->GetDesc().caracteristiques, &b->GetDesc().caracteristiques,
                             sizeof(SDescModule) - offsetof(SDescModule, caracteristiques)));
    EXPECT_EQ(2u, a->GetModesFonc().size());

    // Texts: label upper-cased, comment as written, mode texts by number.
    EXPECT_EQ("MODULE A", a->GetLibelle());
    EXPECT_EQ("MODULE B", b->GetLibelle());
    // The texts file gives TQ2A the comment Premier_module, yet the one expected is that of TQ2B:
    // equivalent modules share it and the later line stays. Labels remain separate. Underscores in
    // the file become spaces.
    EXPECT_EQ("Second module", a->GetCommentaire());
    EXPECT_EQ("ALIM 24V", b->GetCaracteristiques(true));
    EXPECT_EQ("DEUX ENTREES", b->GetDescription());
    // The literal is cut in two because a hex escape takes every hex digit that follows: unsplit,
    // the next e would become part of the \xE9 escape.
    EXPECT_EQ("Entr\xE9" "e B", a->GetLigneES(true, 1));
    EXPECT_EQ("Mode ladder", a->FindModeFonc(2)->m_TexteLangue.m_Texte);

    auto* com = dynamic_cast<CDevExtension*>(catalogue.FindObjetByNom("TXCOM", OBJ_DEV_EXTENSION));
    ASSERT_TRUE(com);
    EXPECT_EQ(1u, com->GetTypeCatalogue());
    EXPECT_EQ(2u, com->GetType());
    EXPECT_EQ(2u, com->GetDesc().cycleNonDispoLieXt);
    EXPECT_EQ(17, com->GetLiaison().vitesse);
    EXPECT_EQ(250u, com->GetLiaison().valeur);
    // Kind 0 accepts a device of either class, so the name alone decides.
    auto* io = dynamic_cast<CDevExtension*>(catalogue.FindObjetByNom("TXIO", 0));
    ASSERT_TRUE(io);
    EXPECT_EQ(3u, io->GetType());
    EXPECT_EQ(0, io->GetLiaison().vitesse);
    // Each text line keeps a '\n' after it, the last one included.
    EXPECT_EQ("J1\nJ2\n", io->GetTexteEntrees());

    ASSERT_EQ(2u, catalogue.GetGroupes().size());
    const CDevGroupe* groupe = catalogue.FindGroupe(2);
    ASSERT_TRUE(groupe);
    EXPECT_EQ("EXT_A.PNG", groupe->m_Texte1);
    EXPECT_EQ("Extensions", groupe->m_Texte3);
    EXPECT_EQ(nullptr, catalogue.FindGroupe(3));
}

TEST_F(DevCatalogueTest, ladderModeItemsAndOverrides)
{
    CDevCatalogue catalogue;
    ASSERT_EQ(1, Load(catalogue));
    auto* module = dynamic_cast<CDevQ2*>(catalogue.FindObjetByNom("TQ2A", OBJ_DEV_Q2));
    ASSERT_TRUE(module);
    ASSERT_EQ(1, module->SetModeFonc(2));
    // Taken after the switch to mode 2, whose own values now stand in the description: 2048
    // parameters of 2 bytes where the first mode has 4096 of 4.
    const SDescModule& d = module->GetDesc();
    EXPECT_EQ(2048u, d.programmeByte);
    EXPECT_EQ(2048u, d.parametres.nombre);
    EXPECT_EQ(2u, d.parametres.tailleElement);
    EXPECT_EQ(20u, d.cycleTotal);
    EXPECT_EQ(1, d.sorties[0].nbValeurs);
    EXPECT_STREQ("Q1", d.sorties[0].nom);
    // The file gives Q1 the values TRANSISTOR and PWM, while a line of this mode names only
    // TRANSISTOR. The count drops to 1 and the freed place must be emptied, not just left out of
    // the count.
    EXPECT_STREQ("", d.sorties[0].valeurs[1]);

    const CDevModeFonc* mode = module->FindModeFonc(2);
    EXPECT_EQ("LADDER", mode->m_Nom);
    // Comes from the line "161 LIMITE 2 LETTRE:I DEBUT_NUMERO:1": block type, rule, limit, then
    // properties by key.
    const CDevRemarqBloc* entrees = mode->FindRemarqBloc(161);
    ASSERT_TRUE(entrees);
    EXPECT_EQ(REGLE_LIMITE, entrees->m_nRegle);
    EXPECT_EQ(2, entrees->m_nLimite);
    uint32_t valeur = 0;
    EXPECT_TRUE(entrees->GetPropVal(PROP_LETTRE, &valeur));
    EXPECT_EQ(uint32_t('I'), valeur);
    EXPECT_TRUE(entrees->GetPropVal(PROP_DEBUT_NUMERO, &valeur));
    // The file numbers from 1 and the stored value counts from 0, so DEBUT_NUMERO:1 is kept as 0.
    EXPECT_EQ(0u, valeur);
    const CDevRemarqBloc* interdit = mode->FindRemarqBloc(166);
    ASSERT_TRUE(interdit);
    EXPECT_EQ(166, interdit->m_nLimite); // no limit given: the type stands in
    const CDevRemarqBloc* grille = mode->FindRemarqBloc(159);
    ASSERT_TRUE(grille);
    // Collected in stored order and compared as a sequence. The keys run 1, 4, 0, 5, so sorting
    // them on load would break this check.
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (const SPropVal& p : grille->m_PropVals) {
        pairs.emplace_back(p.cle, p.valeur);
    }
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{1, 60}, {4, 2}, {0, 7}, {5, 5}}), pairs);

    // Back to the first mode: the catalogue block comes back.
    ASSERT_EQ(1, module->SetModeFonc(0));
    // Mode 2 cut the sizes and removed PWM from Q1. Getting both back needs the catalogue values
    // to be kept apart from the description that a mode changes.
    EXPECT_EQ(4096u, module->GetDesc().programmeByte);
    EXPECT_STREQ("PWM", module->GetDesc().sorties[0].valeurs[1]);
}

TEST_F(DevCatalogueTest, registersModulesExtensionsAndPerformancesOnlyWithALogicModel)
{
    {
        CDevCatalogue catalogue;
        FakeModeleLogique modele;
        ASSERT_EQ(1, Load(catalogue, &modele));
        EXPECT_EQ(2u, modele.modules.size());
        // The model files modules by code, and the line "TQ2B 8" gives 8.
        ASSERT_EQ(1u, modele.modules.count(8));
        EXPECT_STREQ("TQ2B", modele.modules[8]->nom);
        ASSERT_EQ(2u, modele.extensions.size());
        ASSERT_EQ(1u, modele.extensions.count({1, 2}));
        EXPECT_STREQ("COM", (modele.extensions[{1, 2}]->designation));
        ASSERT_EQ(1u, modele.performances.count(1));
        const SPerformances& perf = *modele.performances[1];
        EXPECT_EQ(2u, perf.nbEntrees);
        EXPECT_EQ(2, perf.entrees[1].typeId);
        // From the line "2 1.0 AND4 3.0.0 6": type 2, name AND4, version 3.0.0, time 6. It follows
        // the entry for type 1, hence index 1.
        EXPECT_STREQ("AND4", perf.entrees[1].nom);
        EXPECT_EQ(6u, perf.entrees[1].tempsExecution);
        EXPECT_EQ(3, perf.entrees[1].version3[0]);
    }
    {
        // Business-function entries join a record before it is registered.
        CDevCatalogue catalogue;
        FakeModeleLogique modele;
        // Has to be set before Load, since the records are registered during it. The callback
        // writes at the current count and then raises it: with two entries read from the file, the
        // new one lands at index 2 and the count becomes 3.
        catalogue.SetCompleterPerformances([](SPerformances& perf) {
            SPerformanceEntree& entree = perf.entrees[perf.nbEntrees++];
            entree.typeId = 200;
            entree.nbSlotsMetier = 1;
        });
        ASSERT_EQ(1, Load(catalogue, &modele));
        ASSERT_EQ(3u, modele.performances[1]->nbEntrees);
        EXPECT_EQ(200, modele.performances[1]->entrees[2].typeId);
    }
    {
        // A module already kept under its code is not added again.
        CDevCatalogue catalogue;
        FakeModeleLogique modele;
        // Code 7 belongs to TQ2A, so only TQ2B with code 8 is left to add and the counter of
        // additions ends at 1.
        modele.modules[7] = std::make_unique<SDescModule>();
        ASSERT_EQ(1, Load(catalogue, &modele));
        EXPECT_EQ(1, modele.ajoutsModules);
    }
}

TEST_F(DevCatalogueTest, refusalsOfTheLogicModelAreErrorsTwoAndThree)
{
    {
        CDevCatalogue catalogue;
        FakeModeleLogique modele;
        // A refusal by the model ends the load with a code of its own, 2 for a module and 3 for a
        // performance record.
        modele.refuseModules = true;
        EXPECT_EQ(0, Load(catalogue, &modele));
        EXPECT_EQ(2, catalogue.GetLastError());
    }
    {
        CDevCatalogue catalogue;
        FakeModeleLogique modele;
        modele.refusePerf = true;
        EXPECT_EQ(0, Load(catalogue, &modele));
        EXPECT_EQ(3, catalogue.GetLastError());
        // The record can be handed over only once its last entry is known, so a refusal is
        // reported on the closing line of the block, not on the category line.
        EXPECT_EQ(IndexOfLine(m_Main, "FIN_CATALOGUE_PERFORMANCES") + kPremiereLigne, catalogue.GetLastErrorLine());
    }
}

TEST_F(DevCatalogueTest, incompleteTextsFailTheLoadButStillRegister)
{
    int i = IndexOfLine(m_Texts, "RS485 MODBUS communication");
    // A lone underscore in place of the first word leaves the text incomplete. Load then returns 0
    // with one error message, yet both modules are in the model: a 0 does not mean that nothing
    // was registered.
    m_Texts[i] = "_ MODBUS communication";
    CDevCatalogue catalogue;
    FakeModeleLogique modele;
    EXPECT_EQ(0, Load(catalogue, &modele));
    ASSERT_EQ(1u, m_Notifier.calls.size());
    EXPECT_EQ(unsigned(platform::MB_ICONERROR), m_Notifier.calls[0].style);
    EXPECT_EQ(2u, modele.modules.size());
}

TEST_F(DevCatalogueTest, missingFileIsReported)
{
    CDevCatalogue catalogue;
    // Calls the catalogue directly because the fixture's Load would write the files first. That is
    // also why the notifier has to be installed here.
    platform::ScopedNotifier scoped(m_Notifier);
    EXPECT_EQ(0, catalogue.Load((m_Dir / "absent.tq2").string(), nullptr));
    ASSERT_EQ(1u, m_Notifier.calls.size());
    EXPECT_EQ(unsigned(platform::MB_ICONERROR), m_Notifier.calls[0].style);
    // A file that cannot be opened gets a message but no numbered error. The variant
    // emptyEquivalents expects -1 as well, so this value alone does not tell the two cases apart.
    EXPECT_EQ(-1, catalogue.GetLastError());
}

// One broken variant of the fixture: how it is made, the error it gives and
// the line of that error.
struct Variante {
    // Also becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores only.
    const char* nom;
    bool textes; // the texts file is changed, not the main file
    // Changes the chosen lines in place. For a missing key the index is that of the closing FIN
    // line, where the absence is noticed; for a truncated file it is that of the last line left.
    std::function<int(std::vector<std::string>&)> modifier; // returns the expected line index
    // In the table below, 0 goes with a malformed line, 1 with an unexpected keyword or end of
    // file, 4 and 7 with the version of the main and the texts file, 5 with a text for an unknown
    // module or category, and 6 with a performance name that is too long.
    int code;
};

// Swaps a whole line and returns its index. The number of lines does not change, so this is also
// the line where the reader meets the new text.
int Remplacer(std::vector<std::string>& lines, const std::string& old, const std::string& nouveau, int occurrence = 0)
{
    int i = IndexOfLine(lines, old, occurrence);
    lines[i] = nouveau;
    return i;
}

// After the removal the returned index belongs to the line that followed. emptyEquivalents uses
// this: with both references gone, the index of the second one points at the line that comes right
// after the empty list.
int Supprimer(std::vector<std::string>& lines, const std::string& old)
{
    int i = IndexOfLine(lines, old);
    lines.erase(lines.begin() + i);
    return i;
}

// Returns the index of the first added line, which pushes the line named by before further down.
// Callers add an offset when the error falls on a later line.
int Inserer(std::vector<std::string>& lines, const std::string& before, const std::vector<std::string>& added)
{
    int i = IndexOfLine(lines, before);
    lines.insert(lines.begin() + i, added.begin(), added.end());
    return i;
}

// One character more than the longest reference that acceptedEdges loads.
const std::string k256(256, 'R');

// clang-format off
const Variante kVariantes[] = {
    {"majorVersion2", false, [](auto& l) { Remplacer(l, "CATALOGUEQ2 DATE 01/02/2026 VERSION 1.7", "CATALOGUEQ2 DATE 01/02/2026 VERSION 2.0"); return 0 - kPremiereLigne; }, 4},
    {"headerSeventhToken", false, [](auto& l) { return Remplacer(l, "CATALOGUEQ2 DATE 01/02/2026 VERSION 1.7", "CATALOGUEQ2 DATE 01/02/2026 VERSION 1.7 X"); }, 0},
    {"headerBadKeyword", false, [](auto& l) { return Remplacer(l, "CATALOGUEQ2 DATE 01/02/2026 VERSION 1.7", "CATALOGUE DATE 01/02/2026 VERSION 1.7"); }, 1},
    {"textsVersion16", true, [](auto& l) { Remplacer(l, "CATALOGUEQ2 DATE 01/02/2026 VERSION 1.7", "CATALOGUEQ2 DATE 01/02/2026 VERSION 1.6"); return 0 - kPremiereLigne; }, 7},
    {"emptyEquivalents", false, [](auto& l) { Supprimer(l, "TQ2A 7"); return Supprimer(l, "TQ2B 8"); }, -1},
    {"referenceOf256", false, [](auto& l) { return Remplacer(l, "TQ2B 8", k256 + " 8"); }, 0},
    {"headerVersionNotANumber", false, [](auto& l) { return Remplacer(l, "CATALOGUEQ2 DATE 01/02/2026 VERSION 1.7", "CATALOGUEQ2 DATE 01/02/2026 VERSION 1.x"); }, 0},
    {"codeBeyond16Bits", false, [](auto& l) { return Remplacer(l, "TQ2B 8", "TQ2B 65536"); }, 0},
    {"referenceWithoutCode", false, [](auto& l) { return Remplacer(l, "TQ2B 8", "TQ2B"); }, 0},
    {"codeNotANumber", false, [](auto& l) { return Remplacer(l, "TQ2B 8", "TQ2B huit"); }, 0},
    {"badClockWord", false, [](auto& l) { return Remplacer(l, "3 HARD_CLOCK KEYBOARD_DISPLAY 3.2.1 1.4.0", "3 CLOCK KEYBOARD_DISPLAY 3.2.1 1.4.0"); }, 0},
    {"badVersion", false, [](auto& l) { return Remplacer(l, "3 HARD_CLOCK KEYBOARD_DISPLAY 3.2.1 1.4.0", "3 HARD_CLOCK KEYBOARD_DISPLAY 3.2 1.4.0"); }, 0},
    {"characteristicsSixTokens", false, [](auto& l) { return Remplacer(l, "3 HARD_CLOCK KEYBOARD_DISPLAY 3.2.1 1.4.0", "3 HARD_CLOCK KEYBOARD_DISPLAY 3.2.1 1.4.0 X"); }, 0},
    {"inputWithoutValue", false, [](auto& l) { return Remplacer(l, "I1 TOR", "I1"); }, 0},
    {"outputWithoutValue", false, [](auto& l) { return Remplacer(l, "Q1 TRANSISTOR PWM", "Q1"); }, 0},
    {"inputNameOf32", false, [](auto& l) { return Remplacer(l, "I1 TOR", std::string(32, 'N') + " TOR"); }, 0},
    {"valueOf32", false, [](auto& l) { return Remplacer(l, "I1 TOR", "I1 " + std::string(32, 'V')); }, 0},
    {"ninthValue", false, [](auto& l) { return Remplacer(l, "I1 TOR", "I1 A B C D E F G H I"); }, 0},
    {"twentyFirstInput", false, [](auto& l) {
        // The fixture has 2 inputs and room for 20. The first 18 added lines fill it, so the 19th,
        // at offset 18, is the one refused.
        std::vector<std::string> extra;
        for (int i = 0; i < 19; ++i) extra.push_back("X" + std::to_string(i) + " TOR");
        return Inserer(l, "FIN_ENTREES", extra) + 18; }, 0},
    {"extensionTwentyFirstOutput", false, [](auto& l) {
        // Here the new outputs go in front of the existing R1. They take all 20 places and push R1
        // itself to offset 20, where it becomes the 21st.
        std::vector<std::string> extra;
        for (int i = 0; i < 20; ++i) extra.push_back("S" + std::to_string(i) + " RELAIS");
        return Inserer(l, "R1 RELAIS", extra) + 20; }, 0},
    {"keywordExpected", false, [](auto& l) { return Remplacer(l, "DEBUT_CONNEXIONS", "DEBUT_CONNEXION"); }, 1},
    {"missingTailleFlash", false, [](auto& l) { Supprimer(l, "TAILLE_FLASH 256"); return IndexOfLine(l, "FIN_CONTRAINTES_MEMOIRES"); }, 1},
    {"missingCategPerf", false, [](auto& l) { Supprimer(l, "CATEG_PERF 1"); return IndexOfLine(l, "FIN_PERFORMANCES_D_EXECUTION"); }, 1},
    {"unknownMemoryKey", false, [](auto& l) { return Remplacer(l, "LITTLE_ENDIAN YES", "GROS_BOUTIEN YES"); }, 1},
    {"tailleFlashZero", false, [](auto& l) { return Remplacer(l, "TAILLE_FLASH 256", "TAILLE_FLASH 0"); }, 0},
    {"tailleFlashNotANumber", false, [](auto& l) { return Remplacer(l, "TAILLE_FLASH 256", "TAILLE_FLASH 2K"); }, 0},
    {"tailleFlashBeyond16Bits", false, [](auto& l) { return Remplacer(l, "TAILLE_FLASH 256", "TAILLE_FLASH 65536"); }, 0},
    {"badElementSize", false, [](auto& l) { return Remplacer(l, "PARAMETRES 4096 U32", "PARAMETRES 4096 U64"); }, 0},
    {"badEndianWord", false, [](auto& l) { return Remplacer(l, "LITTLE_ENDIAN YES", "LITTLE_ENDIAN OUI"); }, 0},
    {"modeTextOf32", false, [](auto& l) { return Remplacer(l, "Q2DC27 1.2 1.0 FBD 3.2.0 Mode_FBD", "Q2DC27 1.2 1.0 FBD 3.2.0 " + std::string(32, 'm')); }, 0},
    {"modeLineFiveTokens", false, [](auto& l) { return Remplacer(l, "Q2DC27 1.2 1.0 FBD 3.2.0 Mode_FBD", "Q2DC27 1.2 1.0 FBD 3.2.0"); }, 0},
    {"remarkableUnknownName", false, [](auto& l) { return Remplacer(l, "Q1 TRANSISTOR", "Q9 TRANSISTOR"); }, 0},
    {"remarkableNameWithoutValue", false, [](auto& l) { return Remplacer(l, "Q1 TRANSISTOR", "Q1"); }, 0},
    {"extensionNotForbidden", false, [](auto& l) { return Remplacer(l, "TXCOM INTERDITE", "TXCOM PERMISE"); }, 0},
    {"blockBadRule", false, [](auto& l) { return Remplacer(l, "166 INTERDITE", "166 PERMISE"); }, 0},
    {"blockBadLetter", false, [](auto& l) { return Remplacer(l, "161 LIMITE 2 LETTRE:I DEBUT_NUMERO:1 // ladder inputs", "161 LIMITE 2 LETTRE:IJ"); }, 0},
    {"modeMemoryUnknownKey", false, [](auto& l) { return Remplacer(l, "PROGRAMME_BYTE 2048", "PROGRAMME 2048"); }, 1},
    {"perfNameOf32", false, [](auto& l) { return Remplacer(l, "2 1.0 AND4 3.0.0 6", "2 1.0 " + std::string(32, 'A') + " 3.0.0 6"); }, 6},
    {"perfEntry257", false, [](auto& l) {
        // Two entries exist already and a record holds 256. With 255 more, the first 254 fit and
        // the last, at offset 254, is number 257.
        std::vector<std::string> extra;
        for (int i = 0; i < 255; ++i) extra.push_back(std::to_string(100 + i) + " 1.0 E 3.0.0 1");
        return Inserer(l, "FIN_CATALOGUE_PERFORMANCES", extra) + 254; }, 0},
    {"perfEntryValueBeyond32Bits", false, [](auto& l) { return Remplacer(l, "2 1.0 AND4 3.0.0 6", "2 1.0 AND4 3.0.0 4294967296"); }, 0},
    {"perfEntryBeforeCategory", false, [](auto& l) { Supprimer(l, "CATEGORIE_PERFORMANCE 1"); return IndexOfLine(l, "1 1.0 ALT 3.0.0 20"); }, 1},
    {"extensionFamilyLineShort", false, [](auto& l) { return Remplacer(l, "XCS1 0 1.0 1.1", "XCS1 0 1.0"); }, 0},
    {"extensionMissingEnd", false, [](auto& l) { return Remplacer(l, "FIN_CARACTERISTIQUES", "FIN", 1); }, 1},
    {"truncatedAfterExtensions", false, [](auto& l) { int i = IndexOfLine(l, "CATALOGUE_DES_PERFORMANCES_Q2"); l.resize(i + 1); return i; }, 1},
    {"truncatedInCategory", false, [](auto& l) { int i = IndexOfLine(l, "TQ2B"); l.resize(i + 1); return i; }, 1},
    {"textsUnknownModule", true, [](auto& l) { return Remplacer(l, "TQ2B Module_b Second_module", "TQ2Z Module_b Second_module"); }, 5},
    {"textsUnknownCategory", true, [](auto& l) { return Remplacer(l, "CATEGORIE_DE_CHOIX 2", "CATEGORIE_DE_CHOIX 3"); }, 5},
    {"textsLowerCaseFirstGroupLine", true, [](auto& l) { return Remplacer(l, "DEBUT_EQUIVALENTS", "debut_equivalents"); }, 1},
    {"textsLabelLineTwoTokens", true, [](auto& l) { return Remplacer(l, "TXCOM Com Liaison", "TXCOM Com"); }, 0},
    {"textsTruncated", true, [](auto& l) { int i = IndexOfLine(l, "Sortie_1"); l.resize(i + 1); return i; }, 1},
};
// clang-format on

void PrintTo(const Variante& v, std::ostream* os)
{
    *os << v.nom;
}

// A category member that the file does not describe stays in its category
// and the catalogue loads; the user is warned once, with the file's name.
TEST_F(DevCatalogueTest, anUnknownCategoryMemberIsKeptWithAWarning)
{
    // Hits only the member line inside the category, as the line that describes the module reads
    // "TQ2B 8". The module itself still loads.
    Remplacer(m_Main, "TQ2B", "TQ2Z");
    CDevCatalogue catalogue;
    ASSERT_EQ(1, Load(catalogue));
    ASSERT_EQ(1u, m_Notifier.calls.size());
    EXPECT_EQ(unsigned(platform::MB_ICONWARNING), m_Notifier.calls[0].style);
    EXPECT_NE(m_Notifier.calls[0].text.find("TQ2Z"), std::string::npos) << m_Notifier.calls[0].text;
    // A search from the end that starts at position 0 can match only there, so this asks for the
    // file name as a prefix.
    EXPECT_EQ(m_Notifier.calls[0].text.rfind("Q2dc15_ctlg.tq2 : ", 0), 0u) << m_Notifier.calls[0].text;
    bool garde = false;
    for (const auto& groupe : catalogue.GetGroupes())
        for (const std::string& membre : groupe->m_Membres)
            garde |= membre == "TQ2Z";
    EXPECT_TRUE(garde);
    // The kept member is just a name in the category; no device is created for it. Code that walks
    // the members must therefore expect a lookup to give null.
    EXPECT_EQ(nullptr, catalogue.FindObjetByNom("TQ2Z", OBJ_DEV_Q2));
}

// Combines the file handling of the fixture with one entry of kVariantes per test, so each variant
// starts from undamaged lines.
class DevCatalogueVarianteTest : public DevCatalogueTest, public ::testing::WithParamInterface<Variante> {};

TEST_P(DevCatalogueVarianteTest, givesItsCodeAndLine)
{
    const Variante& v = GetParam();
    // Runs before Load, which writes the damaged lines to disk.
    int ligne = v.modifier(v.textes ? m_Texts : m_Main);
    CDevCatalogue catalogue;
    EXPECT_EQ(0, Load(catalogue));
    EXPECT_EQ(v.code, catalogue.GetLastError());
    EXPECT_EQ(ligne + kPremiereLigne, catalogue.GetLastErrorLine());
    EXPECT_EQ(1u, m_Notifier.calls.size());
    // What was read before the error stays usable.
    for (CDevQ2* module : catalogue.GetModules()) {
        // The loop may have nothing to visit, for instance after an error in the header. When
        // modules were read, none of them may be left without a reference.
        EXPECT_FALSE(module->GetNom().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Variantes, DevCatalogueVarianteTest, ::testing::ValuesIn(kVariantes),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(DevCatalogueTest, acceptedEdges)
{
    // A 255-character reference, a 20th input, a repeated memory key (the last
    // value stays), comments over lines and in the middle of a line, and a
    // module without compatible extensions.
    const std::string ref255(255, 'R');
    // The reference stands in three places: the description, the category member and the texts.
    // All three must change together, or the load would warn about an unknown member or fail on an
    // unknown module in the texts.
    Remplacer(m_Main, "TQ2A 7", ref255 + " 7");
    Remplacer(m_Main, "TQ2A", ref255);
    std::vector<std::string> extra;
    // Eighteen more beside the 2 of the fixture make exactly 20, the last count accepted;
    // twentyFirstInput covers the next one.
    for (int i = 0; i < 18; ++i) extra.push_back("X" + std::to_string(i) + " TOR");
    Inserer(m_Main, "FIN_ENTREES", extra);
    // Placed before the closing line and so after TAILLE_FLASH 256, which makes 128 the last value
    // read.
    Inserer(m_Main, "FIN_CONTRAINTES_MEMOIRES", {"TAILLE_FLASH 128"});
    // Both kinds of comment on one line: the part between the two $ signs and the part after //
    // drop out, leaving COEF_MAX 45.
    Remplacer(m_Main, "COEF_MAX 90", "COEF_MAX $ a comment $ 45 // trailing");
    Inserer(m_Main, "CATALOGUE_DES_EXTENSIONS", {"$ a comment", "over two lines $"});
    // Removes this line and the three after it, which is the whole part about parallel extensions.
    // Both counts must then be 0 and the compatible list empty, without an error.
    int i = IndexOfLine(m_Main, "NOMBRE_EXTENSIONS_EN_PARALLELE 2");
    m_Main.erase(m_Main.begin() + i, m_Main.begin() + i + 4);
    Remplacer(m_Texts, "TQ2A Module_a Premier_module", ref255 + " Module_a Premier_module");

    CDevCatalogue catalogue;
    ASSERT_EQ(1, Load(catalogue)) << catalogue.GetLastError() << " line " << catalogue.GetLastErrorLine();
    auto* module = dynamic_cast<CDevQ2*>(catalogue.FindObjetByNom(ref255, OBJ_DEV_Q2));
    ASSERT_TRUE(module);
    EXPECT_EQ(20, module->GetDesc().nbGroupesEntrees);
    EXPECT_EQ(128u, module->GetDesc().tailleFlash);
    EXPECT_EQ(45, module->GetDesc().coefMax);
    EXPECT_TRUE(module->GetExtensionsCompatibles().empty());
    EXPECT_EQ(0, module->GetDesc().nbExtensionsParallele);
    EXPECT_EQ(0, module->GetDesc().nbExtensionsQ2Parallele);
}

TEST_F(DevCatalogueTest, lookUps)
{
    CDevCatalogue catalogue;
    ASSERT_EQ(1, Load(catalogue));
    // References are compared with case. The next line shows that a right name with the wrong kind
    // finds nothing either.
    EXPECT_EQ(nullptr, catalogue.FindObjetByNom("tq2a", 0));
    EXPECT_EQ(nullptr, catalogue.FindObjetByNom("TQ2A", OBJ_DEV_EXTENSION));

    std::vector<CDevBase*> liste;
    // An extension has to meet both numbers at once: with the last one changed from 2 to 3 below,
    // nothing is left.
    catalogue.SelectDevices(liste, 2, OBJ_DEV_EXTENSION, 2, nullptr);
    ASSERT_EQ(1u, liste.size());
    EXPECT_EQ("TXCOM", liste[0]->GetNom());
    // Emptied so that the next check sees only what the second call puts in.
    liste.clear();
    catalogue.SelectDevices(liste, 2, OBJ_DEV_EXTENSION, 3, nullptr);
    EXPECT_TRUE(liste.empty());

    // One candidate: no dialog.
    bool asked = false;
    // Notes whether it was called. Code 8 has a single candidate, so AskDevice must return it
    // without asking.
    catalogue.SetChooser([&](const std::string&, const std::vector<CDevBase*>& c, uint32_t, int) {
        asked = true;
        return c.back();
    });
    EXPECT_EQ("TQ2B", catalogue.AskDevice("?", 8, OBJ_DEV_Q2, 0, nullptr)->GetNom());
    EXPECT_FALSE(asked);

    // Identification record: reference at 12-19, mode at 58.
    uint8_t ident[DEV_TAILLE_IDENT_MODULE] = {};
    // Copied without a terminator; the zeros of the record end the reference. Byte 58 then selects
    // mode 2, which the module found must already have applied.
    std::memcpy(ident + 12, "TQ2A", 4);
    ident[58] = 2;
    auto* module = dynamic_cast<CDevQ2*>(catalogue.FindModule(ident, 0, nullptr));
    ASSERT_TRUE(module);
    EXPECT_EQ(2, module->GetModeFonc());
    // The extension code is read at byte 70 when the second argument is 2 and at byte 85 when it
    // is 3. Code 4 belongs to TXIO, whose type is 3, so the same code finds nothing under 2 and
    // finds it under 3.
    ident[70] = 4;
    auto* module2 = dynamic_cast<CDevQ2*>(catalogue.FindObjetByNom("TQ2B", OBJ_DEV_Q2));
    EXPECT_EQ(nullptr, catalogue.FindModule(ident, 2, module2)); // code 4 is of the second kind
    ident[85] = 4;
    EXPECT_EQ("TXIO", catalogue.FindModule(ident, 3, module2)->GetNom());
}

// The catalogue we ship: every module, extension and performance category.
TEST(DevCatalogueLivreTest, loadsCompletelyAndRegistersEverything)
{
    // Each language gets a fresh catalogue and model, and the language is set before Load because
    // the texts are read during it.
    for (unsigned langue : {0u, 1u}) {
        CDevCatalogue catalogue;
        catalogue.SetLangue(langue);
        FakeModeleLogique modele;
        platform::RecordingNotifier notifier;
        platform::ScopedNotifier scoped(notifier);
        ASSERT_EQ(1, catalogue.Load(std::string(QUARN_SOURCE_DIR) + "/data/Q2Ctlg/Q2dc15_ctlg.tq2", &modele))
            << catalogue.GetLastError() << " line " << catalogue.GetLastErrorLine()
            << (notifier.calls.empty() ? "" : notifier.calls[0].text);
        EXPECT_TRUE(notifier.calls.empty());

        std::vector<CDevQ2*> modules = catalogue.GetModules();
        ASSERT_GE(modules.size(), 6u);
        std::set<uint16_t> codes;
        for (CDevQ2* module : modules) {
            codes.insert(module->GetCode());
            const SDescModule& d = module->GetDesc();
            EXPECT_EQ(8u, module->GetNom().size());
            EXPECT_FALSE(module->IsTextesIncomplets()) << module->GetNom();
            EXPECT_GT(d.tailleFlash, 0u);
            // The flash size must divide 8192 without a remainder: 256 gives 32 whole parts, while
            // 300 would leave 92 bytes over.
            EXPECT_EQ(0u, 8192u % d.tailleFlash);
            // Within what the simulated module's memory holds.
            EXPECT_LE(d.parametres.nombre, sizeof IS162_ParamNormal);
            EXPECT_LE(d.sortiesBit.nombre, sizeof IS161_Bits);
            EXPECT_LE(d.sortiesByte.nombre, sizeof IS161_Mots);
            EXPECT_LE(d.viBit.nombre, sizeof IS161_BitsInt);
            EXPECT_LE(d.viByte.nombre, sizeof IS161_MotsInt);
            EXPECT_LE(d.programmeByte, sizeof IS160_ProgNormal);
            EXPECT_LE(d.programmeInitByte, sizeof IS166_InitNormal);
            // Within the module's program pages (initial at 0x0000, cyclic at
            // 0x1400, header at 0x2800).
            EXPECT_LE(d.programmeInitByte, 0x1400u) << module->GetNom();
            // The cyclic program starts at 0x1400 and the header at 0x2800, which leaves 0x1400 or
            // 5120 bytes. One byte more would run into the header.
            EXPECT_LE(d.programmeByte, 0x1400u) << module->GetNom();
            EXPECT_LE(d.nbSlotsMetier, kSimSlotCount);
            EXPECT_GT(d.cycleTotal, d.cycleNonDispo);
            EXPECT_GE(module->GetModesFonc().size(), 2u);
            for (const auto& mode : module->GetModesFonc()) {
                EXPECT_FALSE(mode->m_TexteLangue.m_Texte.empty());
                // A mode can replace the cycle times, so the comparison made on the module as
                // loaded is repeated after each switch. A failed switch stops the test, since the
                // values checked next would belong to another mode.
                ASSERT_EQ(1, module->SetModeFonc(mode->m_nNumero));
                EXPECT_GT(module->GetDesc().cycleTotal, module->GetDesc().cycleNonDispo);
            }
            // The module names its category by number only; without a record under that number it
            // would have no execution times.
            EXPECT_EQ(1u, modele.performances.count(d.categPerf)) << module->GetNom();
            for (const std::string& nom : module->GetExtensionsCompatibles()) {
                EXPECT_TRUE(catalogue.FindObjetByNom(nom, OBJ_DEV_EXTENSION)) << nom;
            }
        }
        for (const auto& groupe : catalogue.GetGroupes()) {
            for (const std::string& image : {groupe->m_Texte1, groupe->m_Texte2}) {
                // The first two texts of a group are image file names relative to the folder of
                // the catalogue.
                EXPECT_TRUE(platform::FileExists(std::string(QUARN_SOURCE_DIR) + "/data/Q2Ctlg/" + image)) << image;
            }
            for (const std::string& membre : groupe->m_Membres) {
                // Stricter than the reader, which accepts an unknown member with a warning: in the
                // shipped catalogue each one must lead to a device.
                EXPECT_TRUE(catalogue.FindObjetByNom(membre, 0)) << membre;
            }
        }
        // Compared with the set of codes and not the list of modules, because modules that share a
        // code are registered once.
        EXPECT_EQ(codes.size(), modele.modules.size());
        // The model files extensions by a pair of numbers, so equal counts also mean that no two
        // shipped extensions share a pair.
        EXPECT_EQ(catalogue.GetExtensions().size(), modele.extensions.size());
        EXPECT_TRUE(std::any_of(modules.begin(), modules.end(), [](CDevQ2* m) { return m->m_bClavierAfficheur; }));
        EXPECT_TRUE(std::any_of(modules.begin(), modules.end(), [](CDevQ2* m) { return !m->m_bClavierAfficheur; }));
        std::vector<CDevExtension*> extensions = catalogue.GetExtensions();
        EXPECT_TRUE(std::any_of(extensions.begin(), extensions.end(),
                                [](CDevExtension* x) { return x->GetCode() == DEV_CODE_EXTENSION_COM; }));

        // Every built-in function type has an entry in every category.
        const std::vector<uint16_t> ids = [] {
            std::vector<uint16_t> v;
            // Types 1 to 86 without 65 and 66 are 84, and the list below adds 17, which gives the
            // 101 checked afterwards. A new built-in type has to be added here and in that count.
            for (int i = 1; i <= 86; ++i) if (i != 65 && i != 66) v.push_back(static_cast<uint16_t>(i));
            for (int i : {151, 152, 153, 154, 155, 156, 157, 158, 159, 161, 162, 166, 167, 168, 169, 170, 173})
                v.push_back(static_cast<uint16_t>(i));
            return v;
        }();
        ASSERT_EQ(101u, ids.size());
        // Without this, an empty model would skip the loop and the test would pass with nothing
        // checked.
        ASSERT_FALSE(modele.performances.empty());
        for (const auto& [categorie, perf] : modele.performances) {
            for (uint16_t id : ids) {
                bool found = false;
                for (uint32_t e = 0; e < perf->nbEntrees; ++e) {
                    if (perf->entrees[e].typeId == id) {
                        // An entry with time 0 counts as missing. There is no break, so if a type
                        // appears twice the last entry decides.
                        found = perf->entrees[e].tempsExecution > 0;
                    }
                }
                EXPECT_TRUE(found) << "category " << int(categorie) << " type " << id;
            }
        }
    }
}

} // namespace

namespace {

TEST_F(DevCatalogueTest, moduleByLabelAndProjectCopies)
{
    CDevCatalogue catalogue;
    ASSERT_EQ(1, Load(catalogue));
    // The static lookups of CDevQ2 are given no catalogue and use the one installed here. It is a
    // local object, so the pointer is set back to null at the end of the test.
    SetDevCatalogue(&catalogue);
    EXPECT_EQ("TQ2B", CDevQ2::FindModuleParLibelle("MODULE B")->GetNom());
    // Unknown: the first member of the next-to-last category.
    EXPECT_EQ("TQ2A", CDevQ2::FindModuleParLibelle("INCONNU")->GetNom());

    CDevQ2 projet;
    auto* source = dynamic_cast<CDevQ2*>(catalogue.FindObjetByNom("TQ2B", OBJ_DEV_Q2));
    // The 0 concerns the registration only: the checks that follow show that the copy itself was
    // made.
    ASSERT_EQ(0, projet.CopyModule(*source)); // no logic model to register with
    EXPECT_EQ("TQ2B", projet.GetNom());
    EXPECT_EQ("MODULE B", projet.GetLibelle());
    EXPECT_EQ(2, projet.CountExtensionsCompatibles());
    // Given as TXIO then TXCOM, but found as TXCOM at 2 and TXIO at 3: the place follows the type
    // of the extension, not the order of the list.
    CDevExtension::CopyExtensions({dynamic_cast<CDevExtension*>(catalogue.FindObjetByNom("TXIO", 0)),
                                   dynamic_cast<CDevExtension*>(catalogue.FindObjetByNom("TXCOM", 0))},
                                  projet);
    ASSERT_TRUE(projet.GetExtension(2) && projet.GetExtension(3));
    EXPECT_EQ("TXCOM", projet.GetExtension(2)->GetNom());
    EXPECT_EQ(250u, projet.GetExtension(2)->GetLiaison().valeur);
    // The extension in the project must point at the project's own module and not at the one in
    // the catalogue.
    EXPECT_EQ(&projet, projet.GetExtension(3)->GetModule());

    // A project module the catalogue no longer knows: the user picks one.
    CDevQ2 ancien;
    // A reference that the catalogue does not have, so the refresh cannot find its source by name
    // and has to turn to the chooser.
    std::strcpy(ancien.GetDesc().nom, "DISPARU");
    ancien.m_bAppliqueMode = false;
    // Cancelled: refused, the module stays as it was.
    catalogue.SetChooser([](const std::string&, const std::vector<CDevBase*>&, uint32_t, int) -> CDevBase* {
        return nullptr;
    });
    {
        platform::ScopedNotifier scoped(m_Notifier);
        // Nothing may be copied before the user has chosen: after the refusal there are still no
        // modes and the catalogue block still counts 0 parameters.
        EXPECT_EQ(0, ancien.RefreshFromCatalogue());
    }
    ASSERT_EQ(1u, m_Notifier.calls.size());
    EXPECT_NE(std::string::npos, m_Notifier.calls[0].text.find("ne contient pas les informations"));
    EXPECT_TRUE(ancien.GetModesFonc().empty());
    EXPECT_EQ(0u, ancien.GetDescCatalogue().parametres.nombre);
    // Cleared so that the count below covers the second attempt alone.
    m_Notifier.calls.clear();
    catalogue.SetChooser([](const std::string&, const std::vector<CDevBase*>& c, uint32_t, int) { return c.front(); });
    {
        platform::ScopedNotifier scoped(m_Notifier);
        EXPECT_EQ(1, ancien.RefreshFromCatalogue());
    }
    // The message about the unknown module comes even when a replacement is picked, and only once.
    EXPECT_EQ(1u, m_Notifier.calls.size());
    EXPECT_EQ(2u, ancien.GetModesFonc().size());
    EXPECT_EQ(4096u, ancien.GetDescCatalogue().parametres.nombre);
    // The catalogue is destroyed when this test returns; later tests must not reach it through the
    // global pointer.
    SetDevCatalogue(nullptr);
}

} // namespace

namespace {

TEST(DevCatalogueLivreTest, defaultLocationIsTheProgramFolder)
{
    // Load gets no path below and has to build one from the program folder, so the folder must be
    // set first. It is reset at the end because it is shared by the whole process.
    SetDevProgramFolder(QUARN_BIN_DIR);
    CDevCatalogue catalogue;
    platform::RecordingNotifier notifier;
    platform::ScopedNotifier scoped(notifier);
    EXPECT_EQ(1, catalogue.Load("", nullptr));
    EXPECT_FALSE(catalogue.GetModules().empty());
    SetDevProgramFolder("");
}

} // namespace
