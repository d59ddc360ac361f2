// Business-function libraries found in their folders, loaded, registered,
// merged into performance records and checked against the simulated firmware.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "DllTestSupport.h"
#include "core/DllEnsemble.h"
#include "core/DllMetier.h"
#include "core/VersionChecks.h"
#include "platform/Paths.h"

using namespace dlltest;
namespace fs = std::filesystem;

namespace {

// Runs the manager of business-function libraries, and single library wrappers, over a throwaway
// folder tree that stands for the program folder. The constructor points the program folder at the
// tree, SetUp binds the real simulator and logic model, and a test then places fake libraries with
// Poser before it scans or creates a wrapper. Results are read back as codes, file contents,
// performance records and the boxes kept by the notifier. Definitions registered by one test would
// still be there for the next, so the codes used here are withdrawn on both sides of a test.
// Managers and wrappers are locals of the tests and point at the ensemble in the fixture, which
// outlives them.
class DllMetierTest : public DllTest {
protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    // Tests of one process reuse the same name, so they depend on the removal in the destructor.
    DllMetierTest() : m_dir(fs::temp_directory_path() / ("quarn_metier_" + std::to_string(::getpid())))
    {
        fs::create_directories(m_dir);
        platform::SetProgramFolder(m_dir.string() + "/");
    }
    // The list dialogue is process-wide and one test gives it a handler that captures its locals
    // by reference, so it is withdrawn here, after the test body has ended.
    ~DllMetierTest() override
    {
        SetDialogueListe(nullptr);
        platform::SetProgramFolder({});
        fs::remove_all(m_dir);
    }

    void SetUp() override
    {
        ASSERT_TRUE(e.simulationFbd.Load(Reelle("blockplay.so")));
        ASSERT_TRUE(e.modeleLogique.Load(Reelle("logicdefs.so")));
        SDllVersion version{};
        ASSERT_TRUE(e.simulationFbd.ReadVersion(&version));
        // Needs the logic model loaded just above, because the removal goes through that library's
        // handle.
        RetirerDefinitions();
    }
    void TearDown() override { RetirerDefinitions(); }

    // The business definitions live in the logic model for the whole process.
    void RetirerDefinitions()
    {
        // The library's entry is called directly and its result dropped. A test seldom registers
        // all four codes, and removing an absent one through the wrapper could show a box that
        // would upset the counts.
        auto entree = platform::FindFunction<LogicDefsModeleLogiqueFn>(e.modeleLogique.GetHandle(),
                                                                       LOGICDEFS_NOM_MODELE_LOGIQUE);
        for (uint16_t code : {201, 202, 203, 204}) {
            entree(LOGICDEFS_CMD_RETRAIT_DEF, nullptr, &code, nullptr);
        }
    }

    // Puts a fake library as <dossier>/<sous-dossier>/<fichier>.
    fs::path Poser(const char* fake, const std::string& sousDossier, const std::string& fichier,
                   const char* dossier = "Q2DC1A")
    {
        const fs::path cible = m_dir / dossier / sousDossier;
        fs::create_directories(cible);
        // copy_file throws when the target exists, so a given folder and file pair can be placed
        // once per test. Folder and file names are separate arguments so that a test can make them
        // disagree.
        fs::copy_file(Fake(fake), cible / fichier);
        return cible / fichier;
    }

    // Keeps the manager's own order, so comparing with {201, 202} checks the order and the absence
    // of duplicates as well as the codes.
    std::vector<uint16_t> Codes(const CDllGestMetier& gest) const
    {
        std::vector<uint16_t> codes;
        for (CDllMetier* metier : gest.GetMetiers()) {
            codes.push_back(metier->GetCode());
        }
        return codes;
    }

    fs::path m_dir;
    CDllEnsemble e;
};

TEST_F(DllMetierTest, scanLoadsOneLibraryPerFolderAndTheFirstOfACodeWins)
{
    Poser("metier_201.so", "Q2DC1A00201", "Q2DC1A00201.so");
    // Also answers to code 201. Directory iteration has no guaranteed order, so the expected
    // winner depends on the scan taking names in order, with Q2DC1A00201 before Q2DC1A00201_BIS.
    Poser("metier_201_bis.so", "Q2DC1A00201_BIS", "Q2DC1A00201_BIS.so");
    // A library file whose name differs from its folder's only in case.
    Poser("metier_202.so", "Q2DC1A00202", "q2dc1a00202.SO");
    const fs::path sansSimu = Poser("metier_sans_simu.so", "Q2DC1A00203", "Q2DC1A00203.so");
    // An empty folder still leads to a load attempt: the file name is derived from the folder's,
    // giving Q2DC1A00999/Q2DC1A00999.so in the message expected below.
    fs::create_directories(m_dir / "Q2DC1A" / "Q2DC1A00999");
    // Holds code 202 a second time, under a folder name without the usual prefix. It must add
    // neither a code nor a box.
    Poser("metier_202.so", "AUTRE", "AUTRE.so");
    // A plain file whose name starts like a library folder. Treating it as a folder would bring a
    // third box and break the count of 2.
    std::ofstream(m_dir / "Q2DC1A" / "Q2DC1A_fichier") << "x";

    CDllGestMetier gest(&e);
    gest.ScanMetiers(true);
    EXPECT_EQ((std::vector<uint16_t>{201, 202}), Codes(gest));
    ASSERT_NE(nullptr, gest.FindMetier(201));
    // The name tells which of the two libraries kept code 201, which the code alone cannot show.
    EXPECT_EQ("ECHANTILLON", gest.FindMetier(201)->GetNom());
    EXPECT_EQ(nullptr, gest.FindMetier(203));

    // Registered with the logic model.
    auto def = std::make_unique<SDefFonction>();
    ASSERT_TRUE(e.modeleLogique.GetDefFonction(201, def.get()));
    EXPECT_STREQ("ECHANTILLON", def->nom);
    EXPECT_TRUE(e.modeleLogique.GetDefFonction(202, def.get()));

    // The library without a loadable file and the one without its simulation
    // entry were told; the duplicate went quietly.
    ASSERT_EQ(2u, m_Notifier.calls.size());
    EXPECT_EQ(T("Erreur lors du chargement de la fonction métier ") + sansSimu.string() +
                  T(". Cette fonction métier n'est pas compatible avec cette version de l'atelier."),
              m_Notifier.calls[0].text);
    EXPECT_EQ(unsigned(platform::MB_ICONWARNING), m_Notifier.calls[0].style);
    // Second because 00999 comes after 00203 in name order; the indices of the two boxes rest on
    // that order.
    EXPECT_EQ(T("Erreur lors du chargement de la DLL ") + (m_dir / "Q2DC1A/Q2DC1A00999/Q2DC1A00999.so").string(),
              m_Notifier.calls[1].text);

    gest.UnloadAll();
    EXPECT_EQ(0u, gest.GetCount());
}

TEST_F(DllMetierTest, foldersOfTheManagers)
{
    CDllGestMetier gest(&e);
    std::string chemin;
    // A code is written with five digits, zero-padded, after the Q2DC1A prefix: 201 gives
    // Q2DC1A00201 and 7 gives Q2DC1A00007. Code 0 stands for no library and gives the parent
    // folder.
    gest.GetChemin(chemin, 201);
    EXPECT_EQ(m_dir.string() + "/Q2DC1A/Q2DC1A00201/", chemin);
    gest.GetChemin(chemin, 0);
    EXPECT_EQ(m_dir.string() + "/Q2DC1A/", chemin);
    gest.SetDossier(2);
    gest.GetChemin(chemin, 0);
    EXPECT_EQ(m_dir.string() + "/Q2Ctlg/", chemin);
    // SetDossier changes the parent folder alone; the library folders below keep their prefix.
    // This parent is not created by the test, so the scan that follows also shows that a missing
    // folder counts as an empty one.
    gest.SetDossier(1);
    gest.GetChemin(chemin, 7);
    EXPECT_EQ(m_dir.string() + "/DC1ANew/Q2DC1A00007/", chemin);
    // Nothing to find is no error.
    gest.ScanMetiers(true);
    EXPECT_EQ(0u, gest.GetCount());
    EXPECT_TRUE(m_Notifier.calls.empty());
}

TEST_F(DllMetierTest, performanceRecordTakesNewerVersionsAndNewFunctions)
{
    Poser("metier_201.so", "Q2DC1A00201", "Q2DC1A00201.so");
    Poser("metier_202.so", "Q2DC1A00202", "Q2DC1A00202.so");
    CDllGestMetier gest(&e);
    gest.ScanMetiers(false);
    ASSERT_EQ(2u, gest.GetCount());

    struct Cas {
        const char* nom;
        uint8_t majeur, mineur; // of the listed entry for 201
        uint8_t attenduMajeur, attenduMineur;
    };
    // The library for 201 brings version 1.0. A listed 0.9 is therefore raised to 1.0, while 1.3
    // and 2.0 are already newer and stay. The major decides first: 0.9 loses to 1.0 despite its
    // higher minor.
    const Cas cas[] = {
        {"plus ancienne", 0, 9, 1, 0},
        {"mineure plus ancienne", 1, 0, 1, 0},
        {"plus recente", 1, 3, 1, 3},
        {"majeure plus recente", 2, 0, 2, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // ListMetiers changes the record in place, so a fresh zeroed one is built for each row;
        // otherwise the appended 202 and the raised version would carry over.
        auto perf = std::make_unique<SPerformances>();
        std::memset(perf.get(), 0, sizeof *perf);
        perf->categorie = 1;
        perf->nbEntrees = 2;
        perf->entrees[0].typeId = 35;
        perf->entrees[1].typeId = 201;
        perf->entrees[1].version[0] = c.majeur;
        perf->entrees[1].version[1] = c.mineur;
        gest.ListMetiers(*perf);
        // Two entries become three: 201 is found and updated where it stands, and 202, not listed,
        // goes to index 2. The foreign type 35 at index 0 is left alone.
        ASSERT_EQ(3u, perf->nbEntrees);
        EXPECT_EQ(35, perf->entrees[0].typeId);
        EXPECT_EQ(201, perf->entrees[1].typeId);
        EXPECT_EQ(c.attenduMajeur, perf->entrees[1].version[0]);
        EXPECT_EQ(c.attenduMineur, perf->entrees[1].version[1]);
        EXPECT_EQ(202, perf->entrees[2].typeId);
        // The entry started as zeros, so 25 shows that the library's whole entry was copied and
        // not just its type.
        EXPECT_EQ(25u, perf->entrees[2].tempsExecution);
    }
    // A key the libraries have no entry for leaves the record alone, silently.
    auto perf = std::make_unique<SPerformances>();
    std::memset(perf.get(), 0, sizeof *perf);
    perf->categorie = 5;
    perf->nbEntrees = 1;
    gest.ListMetiers(*perf);
    EXPECT_EQ(1u, perf->nbEntrees);
    // A count beyond the record is not trusted.
    perf->categorie = 1;
    // The count is cut to the capacity of the record before use. 201 and 202 are both missing from
    // the zeroed entries, yet the count ends at exactly PERF_NB_ENTREES, so nothing is appended
    // past the end.
    perf->nbEntrees = 100000;
    gest.ListMetiers(*perf);
    EXPECT_EQ(uint32_t(PERF_NB_ENTREES), perf->nbEntrees);
    EXPECT_TRUE(m_Notifier.calls.empty());
}

TEST_F(DllMetierTest, librariesTheFirmwareCannotRunAreDroppedAndListed)
{
    Poser("metier_201.so", "Q2DC1A00201", "Q2DC1A00201.so");
    Poser("metier_recent.so", "Q2DC1A00204", "Q2DC1A00204.so");
    std::vector<std::string> lignes;
    std::string titre, texte;
    SetDialogueListe([&](const std::string& t, const std::string& x, const std::vector<std::string>& l) {
        titre = t;
        texte = x;
        lignes = l;
    });
    CDllGestMetier gest(&e);
    gest.ScanMetiers(true);
    // The scan keeps both libraries; it is CheckCompatibilite that compares them with the firmware
    // and drops one.
    ASSERT_EQ(2u, gest.GetCount());
    EXPECT_TRUE(gest.CheckCompatibilite());
    EXPECT_EQ((std::vector<uint16_t>{201}), Codes(gest));
    EXPECT_EQ(T("Fonctions métiers incompatibles"), titre);
    EXPECT_EQ(T("La version actuelle de Quarnware 2 ne peut pas\nutiliser les fonctions métiers suivantes :"), texte);
    EXPECT_EQ(std::vector<std::string>{"RECENTE"}, lignes);
    EXPECT_TRUE(m_Notifier.calls.empty()) << "the firmware version query showed a box";

    // The check itself: same major as the simulator, minor not above.
    CDllMetier* metier = gest.FindMetier(201);
    ASSERT_NE(nullptr, metier);
    EXPECT_EQ(1, CheckLibraryVersion(*metier));
    // Without the simulator nothing can run it.
    e.simulationFbd.Unload();
    e.simulationFbd.SetReportErrors(false);
    EXPECT_EQ(0, CheckLibraryVersion(*metier));
    m_Notifier.calls.clear();
    // False means that the comparison could not be made. Dropping a library is not a failure: the
    // earlier call removed 204 and still returned true.
    EXPECT_FALSE(gest.CheckCompatibilite());
}

TEST_F(DllMetierTest, commandsOfALoadedLibrary)
{
    const fs::path chemin = Poser("metier_201.so", "Q2DC1A00201", "Q2DC1A00201.so");
    // A path without a file gives null and no box, as the empty list checked further down
    // confirms.
    EXPECT_EQ(nullptr, CDllMetier::Create(chemin.string() + ".txt", false, &e));
    std::unique_ptr<CDllMetier> metier(CDllMetier::Create(chemin.string(), false, &e));
    ASSERT_NE(nullptr, metier);
    ASSERT_NE(nullptr, metier->GetSimuEntry());

    std::string texte;
    metier->GetVersionText(texte);
    EXPECT_EQ("2.3 (1.0.4)", texte);
    // The pictures it hands over: the box idle and active, and the block.
    const int places[] = {0, DC1A_BITMAP_SORTIES, DC1A_BITMAP_BLOC};
    for (int place : places) {
        const SImageMetier* image = metier->GetImage(place);
        ASSERT_NE(nullptr, image) << place;
        ASSERT_GT(image->taille, 8u) << place;
        // A PNG file opens with an 8-byte signature whose letters start at the second byte, hence
        // the offset of 1. The size is asserted first so that the comparison stays inside the
        // picture.
        EXPECT_EQ(0, std::memcmp(image->octets + 1, "PNG", 3)) << place;
    }
    // The integer handles are the addresses of the same picture records, so they stay usable no
    // longer than the library is loaded.
    EXPECT_EQ(reinterpret_cast<intptr_t>(metier->GetImage(0)), metier->GetBitmapEntree(0));
    EXPECT_EQ(reinterpret_cast<intptr_t>(metier->GetImage(DC1A_BITMAP_BLOC)), metier->GetBitmap());
    // A place without a picture and the index just past the last place both give null; the integer
    // form answers 0 in the same situation.
    EXPECT_EQ(nullptr, metier->GetImage(1));
    EXPECT_EQ(nullptr, metier->GetImage(DC1A_NB_BITMAPS));
    EXPECT_EQ(0, metier->GetBitmapSortie(16));

    // GetDescription receives a bare pointer and no length, so the caller must provide the full
    // DC1A_TAILLE_DESCRIPTION bytes.
    std::vector<uint8_t> description(DC1A_TAILLE_DESCRIPTION);
    ASSERT_TRUE(metier->GetDescription(description.data()));
    EXPECT_EQ(1, description[DC1A_DESC_NB_104]);
    EXPECT_STREQ("Seuil", reinterpret_cast<const char*>(&description[DC1A_DESC_OFFSET_104]));

    // The read buffer starts at 0xFF and the written one at 0, with marks in the first and last
    // bytes, so a copy that is short at either end fails the comparison.
    std::vector<uint8_t> params(DC1A_TAILLE_PARAMS, 0), lus(DC1A_TAILLE_PARAMS, 0xFF);
    params[0] = 42;
    params[DC1A_TAILLE_PARAMS - 1] = 7;
    ASSERT_TRUE(metier->SetParams(params.data()));
    ASSERT_TRUE(metier->GetParams(lus.data()));
    EXPECT_EQ(params, lus);

    SAffichageMetier affichage;
    affichage.mots[1] = 9;
    ASSERT_TRUE(metier->GetModeAffichage(&affichage));
    EXPECT_EQ(0u, affichage.mots[1]);
    EXPECT_TRUE(metier->CalcRectParam(1, 2));
    EXPECT_TRUE(m_Notifier.calls.empty());

    // The description file of a module code byte.
    EXPECT_FALSE(metier->GetFileName(5, nullptr));
    // The name is DC1A, the five-digit code, an underscore, the module code byte and .by2, beside
    // the library. The temporary stream closes at the end of the statement, so the file exists for
    // the lookup.
    std::ofstream(chemin.parent_path() / "DC1A00201_5.by2") << "x";
    std::string fichier;
    EXPECT_TRUE(metier->GetFileName(5, &fichier));
    EXPECT_EQ((chemin.parent_path() / "DC1A00201_5.by2").string(), fichier);

    // A failing command tells the user with the library's path.
    EXPECT_FALSE(metier->GetDefinition(false, nullptr));
    EXPECT_EQ(T("Erreur lors du chargement de la fonction métier ") + chemin.string() +
                  T(". Cette fonction métier n'est pas compatible avec cette version de l'atelier."),
              UneBoite().text);
    EXPECT_FALSE(metier->EditParams(nullptr));
    EXPECT_EQ(1u, m_Notifier.calls.size());
    m_Notifier.calls.clear();

    // Unloaded, it calls nothing and shows nothing.
    metier->Unload();
    EXPECT_FALSE(metier->GetDescription(description.data()));
    EXPECT_EQ(0, metier->GetCode());
    EXPECT_TRUE(m_Notifier.calls.empty());
}

TEST_F(DllMetierTest, theLoadableCodeIsASizeThenOneImageOfThatSizePerStartingSlot)
{
    const fs::path chemin = Poser("metier_201.so", "Q2DC1A00201", "Q2DC1A00201.so");
    std::unique_ptr<CDllMetier> metier(CDllMetier::Create(chemin.string(), false, &e));
    ASSERT_NE(nullptr, metier);
    struct Cas {
        const char* nom;
        std::vector<uint8_t> octets;
        bool lu;
    };
    // The first two bytes are the size, low byte first: {3, 0} is 3. What follows must be a
    // non-zero whole number of images: 6 bytes make two images of 3, 4 bytes do not divide, and a
    // size of 0 is refused.
    for (const Cas& c : {Cas{"two images of 3 bytes", {3, 0, 1, 2, 3, 4, 5, 6}, true},
                         Cas{"a size of 0", {0, 0, 1, 2}, false},
                         Cas{"a half image", {3, 0, 1, 2, 3, 4}, false},
                         Cas{"a size alone", {3, 0}, false},
                         Cas{"one byte", {3}, false}}) {
        SCOPED_TRACE(c.nom);
        {
            // The inner block closes the stream, so the bytes are on disk before ReadBinaire opens
            // the file. Rows share one file name, hence the truncation.
            std::ofstream fichier(chemin.parent_path() / "DC1A00201_7.by2", std::ios::binary | std::ios::trunc);
            fichier.write(reinterpret_cast<const char*>(c.octets.data()), static_cast<std::streamsize>(c.octets.size()));
        }
        // Both outputs start with junk, so a refused file must reset them to 0 and an empty list
        // rather than leave them untouched.
        uint16_t taille = 99;
        std::vector<uint8_t> images{9};
        EXPECT_EQ(c.lu, metier->ReadBinaire(7, taille, images));
        EXPECT_EQ(c.lu ? 3 : 0, taille);
        EXPECT_EQ(c.lu ? std::vector<uint8_t>(c.octets.begin() + 2, c.octets.end()) : std::vector<uint8_t>{}, images);
    }
    // No file for that module software.
    uint16_t taille = 0;
    std::vector<uint8_t> images;
    EXPECT_FALSE(metier->ReadBinaire(8, taille, images));
    EXPECT_TRUE(m_Notifier.calls.empty());
}

} // namespace
