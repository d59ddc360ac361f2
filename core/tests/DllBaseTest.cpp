// The wrapper base: loading by path, missing entries, versions, names, the
// load order of the program's libraries and every wrapper's error texts.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include <unistd.h>

#include "DllTestSupport.h"
#include "core/DllEnsemble.h"
#include "core/DllMetier.h"

using namespace dlltest;

namespace {

// Gives these tests a suite name of their own; the recording notifier m_Notifier is inherited.
class DllBaseTest : public DllTest {};

TEST_F(DllBaseTest, missingFileIsReportedWithItsPathAndLeavesTheWrapperUnbound)
{
    CDllDC42 wrapper;
    const std::string chemin = Fake("absente.so");
    EXPECT_FALSE(wrapper.Load(chemin));
    // UneBoite also takes the box out of the record, which is why the record can be expected empty
    // after the silent attempt below.
    const auto boite = UneBoite();
    EXPECT_EQ(T("Erreur lors du chargement de la DLL ") + chemin, boite.text);
    EXPECT_EQ(unsigned(platform::MB_OK), boite.style);
    EXPECT_FALSE(wrapper.IsLoaded());
    EXPECT_EQ(nullptr, wrapper.GetHandle());

    // With reports off the same load still fails; only the box disappears.
    wrapper.SetReportErrors(false);
    EXPECT_FALSE(wrapper.Load(chemin));
    EXPECT_TRUE(m_Notifier.calls.empty());
}

// The file used here opens, so the failure comes from looking up the entries, not from loading.
// The wrapper must let the library go again, with or without reports.
TEST_F(DllBaseTest, missingEntryIsReportedAndUnloadsWhateverTheSwitch)
{
    struct Cas {
        const char* nom;
        // A factory, so that the loop makes a fresh wrapper for each row and drives the different
        // classes through their common base.
        std::function<std::unique_ptr<CDllBase>()> wrapper;
        const char* texte; // the missing-entry text, UTF-8
    };
    const Cas cas[] = {
        {"DC41", [] { return std::make_unique<CDllDC41>(); }, "Erreur fonction modèle logique inconnue"},
        {"DC42", [] { return std::make_unique<CDllDC42>(); }, "Erreur fonction compilateur inconnue."},
        {"DC43", [] { return std::make_unique<CDllDC43>(); }, "Erreur fonction monitoring inconnue"},
        {"DC44", [] { return std::make_unique<CDllDC44>(); }, "Erreur fonction simulation inconnue"},
        {"DC4A", [] { return std::make_unique<CDllDC4A>(); }, "Erreur fonction simulation inconnue"},
        {"DC4C", [] { return std::make_unique<CDllDC4C>(); }, "Erreur fonction simulation inconnue"},
        {"DC45", [] { return std::make_unique<CDllDC45>(); }, "Erreur fonction décompilateur inconnue"},
        {"DC46", [] { return std::make_unique<CDllDC46>(); }, "Erreur fonction chargeur/déchargeur inconnue"},
        {"DC47", [] { return std::make_unique<CDllDC47>(); }, "Erreur inconnue"},
        {"Metier", [] { return std::make_unique<CDllMetier>(); }, "Erreur module fonction métier inconnu"},
    };
    const std::string chemin = Fake("fake_vide.so");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto wrapper = c.wrapper();
        EXPECT_FALSE(wrapper->Load(chemin));
        const auto boite = UneBoite();
        // The wrapper's text is set between the path and a closing full stop. The compiler's text
        // already ends with one, so its box ends with two. The style is the error icon, where a
        // file that cannot be opened gets a plain OK box.
        EXPECT_EQ("Module " + chemin + " : " + T(c.texte) + ".", boite.text);
        EXPECT_EQ(unsigned(platform::MB_ICONERROR), boite.style);
        EXPECT_FALSE(wrapper->IsLoaded());

        wrapper->SetReportErrors(false);
        EXPECT_FALSE(wrapper->Load(chemin));
        EXPECT_TRUE(m_Notifier.calls.empty());
        EXPECT_FALSE(wrapper->IsLoaded());
    }
}

TEST_F(DllBaseTest, logicModelNeedsAllFourEntries)
{
    CDllDC41 wrapper;
    EXPECT_FALSE(wrapper.Load(Fake("fake_premiere.so")));
    // The box is counted but not taken out, so the box of the command below brings the total to 2.
    EXPECT_EQ(1u, m_Notifier.calls.size());
    EXPECT_FALSE(wrapper.IsLoaded());
    // A command on the unbound wrapper checks its entry again: 37078, no call.
    auto def = std::make_unique<SDefFonction>();
    EXPECT_FALSE(wrapper.GetDefFonction(1, def.get()));
    EXPECT_EQ(2u, m_Notifier.calls.size());
}

// Follows the version through a wrapper's life: 255.255 before anything is loaded, 3.7 once the
// fake library has answered, and still 3.7 after unloading.
TEST_F(DllBaseTest, versionIsKeptFromCommandZeroAndShownAsMajorDotMinor)
{
    CDllDC44 wrapper;
    std::string texte;
    wrapper.GetVersionText(texte);
    EXPECT_EQ("255.255", texte);
    ASSERT_TRUE(wrapper.Load(Fake("fake_entrees.so")));
    ASSERT_NE(nullptr, EtatFake(wrapper));
    SDllVersion version{};
    EXPECT_TRUE(wrapper.ReadVersion(&version));
    EXPECT_EQ(44, version.composant);
    wrapper.GetVersionText(texte);
    EXPECT_EQ("3.7", texte);
    // Unloading keeps the path and the version.
    wrapper.Unload();
    EXPECT_FALSE(wrapper.IsLoaded());
    wrapper.GetVersionText(texte);
    EXPECT_EQ("3.7", texte);
    EXPECT_EQ(Fake("fake_entrees.so"), wrapper.GetPath());
    // A null version is ignored: the major number read earlier stays 3.
    wrapper.SetVersion(nullptr);
    EXPECT_EQ(3, wrapper.GetVersionMajeur());
}

TEST_F(DllBaseTest, fileNameAndFolderOfThePath)
{
    const std::string dossier = std::string(QUARN_FAKELIBS_DIR) + "/";
    CDllBase complet;
    // This wrapper has to be loaded first and stay loaded, because the bare name below is found
    // only while the library is in the process.
    ASSERT_TRUE(complet.LoadDll(dossier + "fake_vide.so"));
    // A bare name finds the library already loaded under that name.
    CDllBase nu;
    ASSERT_TRUE(nu.LoadDll("fake_vide.so"));
    struct Cas {
        const CDllBase* wrapper;
        std::string fichier, dossier;
    };
    for (const Cas& c : {Cas{&complet, "fake_vide.so", dossier}, Cas{&nu, "fake_vide.so", ""}}) {
        // Both strings start as "x" so that an untouched output shows. The bare name has an empty
        // folder, and an empty starting string would pass even if GetFolder wrote nothing.
        std::string fichier = "x", leDossier = "x";
        c.wrapper->GetFileName(fichier);
        c.wrapper->GetFolder(leDossier);
        EXPECT_EQ(c.fichier, fichier);
        EXPECT_EQ(c.dossier, leDossier);
    }
    nu.Unload();
    complet.Unload();
    EXPECT_TRUE(m_Notifier.calls.empty());
}

// The program folder's nine libraries, made of fakes, with some missing.
// The language state checks its entry as every loader command does: on a
// loader that is not bound it tells 37078 and calls nothing.
TEST_F(DllBaseTest, theLanguageStateOfALoaderNotBoundTellsTheMissingEntry)
{
    CDllDC46 chargeur;
    // Starts at 0 so that the library error checked below can only have been written by the
    // refused call.
    uint32_t code = 0;
    EXPECT_FALSE(chargeur.GetEtatLangue(PROGLOAD_CIBLE_SIMU_LADDER, 0, &code));
    EXPECT_EQ(uint32_t(PROGLOAD_ERR_BIBLIOTHEQUE), code);
    const auto boite = UneBoite();
    // Nothing was ever loaded, so the path is empty and two spaces are left between "Module" and
    // the colon.
    EXPECT_EQ("Module  : " + T("Erreur fonction chargeur/déchargeur inconnue") + ".", boite.text);
    EXPECT_EQ(unsigned(platform::MB_ICONERROR), boite.style);
}

// Builds a program folder of its own for each test and deletes it afterwards. The process id in
// the name keeps test programs running side by side out of each other's folder.
class DllEnsembleTest : public DllTest {
protected:
    DllEnsembleTest()
        : m_dir(std::filesystem::temp_directory_path() / ("quarn_dll_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_dir);
    }
    ~DllEnsembleTest() override { std::filesystem::remove_all(m_dir); }

    // Copies one fake library under the name a wrapper expects. copy_file throws if the name is
    // already there, so a name can be put down once per test.
    void Poser(const char* nom) { std::filesystem::copy_file(Fake("fake_entrees.so"), m_dir / nom); }
    // Ends with a slash because the file names are appended directly, as in the path of the error
    // text below.
    std::string Dossier() const { return m_dir.string() + "/"; }

    std::filesystem::path m_dir;
};

TEST_F(DllEnsembleTest, loadingStopsAtTheFirstMissingLibraryInOrder)
{
    // logicdefs.so is left out, while progbuild.so, which comes after it in the load order, is
    // present. The compiler wrapper can then be unloaded only because LoadAll stopped, not because
    // its file was missing.
    for (const char* nom : {"sharedvars.so", "rungplay.so", "blockplay.so", "progbuild.so", "livewatch.so"}) {
        Poser(nom);
    }
    CDllEnsemble ensemble;
    EXPECT_FALSE(ensemble.LoadAll(Dossier()));
    EXPECT_EQ(T("Erreur lors du chargement de la DLL ") + Dossier() + "logicdefs.so", UneBoite().text);
    EXPECT_TRUE(ensemble.variables.IsLoaded());
    EXPECT_TRUE(ensemble.simulationLd.IsLoaded());
    EXPECT_TRUE(ensemble.simulationFbd.IsLoaded());
    // The version is already 3 here without a ReadVersion call in the test, so LoadAll reads it as
    // it goes.
    EXPECT_EQ(3, ensemble.simulationFbd.GetVersionMajeur());
    EXPECT_FALSE(ensemble.compilateur.IsLoaded()) << "a library after the failure was loaded";
}

TEST_F(DllEnsembleTest, aVersionThatCannotBeReadIsShownAndLoadingGoesOn)
{
    for (const char* nom : {"sharedvars.so", "rungplay.so", "blockplay.so", "logicdefs.so", "progbuild.so",
                            "livewatch.so", "progparse.so", "progload.so", "seriallink.so"}) {
        Poser(nom);
    }
    CDllEnsemble ensemble;
    // All nine are one fake library: its command 0 refused once, for the first.
    ASSERT_TRUE(ensemble.variables.Load(Dossier() + "sharedvars.so"));
    // The library is loaded ahead of LoadAll because its state can be reached only through a
    // loaded wrapper.
    SFakeEtat* etat = EtatFake(ensemble.variables);
    ASSERT_NE(nullptr, etat);
    // One prepared answer: the next command returns 1, and the ones after it succeed again. The
    // version read of the first library uses it up, hence the single box DC44_1.
    etat->sequence[0] = 1;
    etat->nbSequence = 1;
    EXPECT_TRUE(ensemble.LoadAll(Dossier()));
    const auto boite = UneBoite();
    EXPECT_EQ(T("\n(erreur n° DC44_1)"), boite.text);
    for (const auto& b : ensemble.Bibliotheques()) {
        EXPECT_TRUE(b.wrapper->IsLoaded()) << b.fichier;
    }
    // The failed read leaves the starting 255, while communication has its 3, which shows that
    // loading went on past the error.
    EXPECT_EQ(255, ensemble.variables.GetVersionMajeur());
    EXPECT_EQ(3, ensemble.communication.GetVersionMajeur());

    // At exit the simulated-module pair stays loaded.
    ensemble.UnloadAtExit();
    for (const auto& b : ensemble.Bibliotheques()) {
        const bool reste = b.wrapper == &ensemble.variables || b.wrapper == &ensemble.simulationLd;
        EXPECT_EQ(reste, b.wrapper->IsLoaded()) << b.fichier;
    }
    // UnloadAtExit leaves these two loaded, so the test releases them itself.
    ensemble.variables.Unload();
    ensemble.simulationLd.Unload();
}

// A loader call still running on a worker when the program ends (the
// language menus ask on one): the libraries go once it has returned, and a
// call after them is refused without a word.
TEST_F(DllEnsembleTest, theExitUnloadWaitsForALoaderCallUnderWay)
{
    for (const char* nom : {"sharedvars.so", "rungplay.so", "blockplay.so", "logicdefs.so", "progbuild.so",
                            "livewatch.so", "progparse.so", "progload.so", "seriallink.so"}) {
        Poser(nom);
    }
    CDllEnsemble ensemble;
    ASSERT_TRUE(ensemble.LoadAll(Dossier()));
    SFakeEtat* etat = EtatFake(ensemble.chargeur);
    ASSERT_NE(nullptr, etat);
    // Makes the fake's call last 0.3 seconds, long enough for the exit to begin while it is still
    // running.
    etat->dureeAppelUs = 300000;
    std::atomic<bool> fini{false};
    // The worker captures the ensemble and the flag by reference, so it has to be joined before
    // either goes out of scope.
    std::thread travail([&] {
        uint32_t code = 0;
        ensemble.chargeur.GetEtatLangue(PROGLOAD_CIBLE_SIMU_LADDER, 0, &code);
        fini = true;
    });
    // Waits until the worker is really inside the library. Otherwise UnloadAtExit could run before
    // the call began and would have nothing to wait for.
    while (etat->enCours.load() == 0)
        std::this_thread::yield();
    ensemble.UnloadAtExit();
    // Checked before the join: after it the flag would be true whatever the unload had done.
    EXPECT_TRUE(fini.load()) << "the loader was unloaded under a call";
    travail.join();
    EXPECT_FALSE(ensemble.chargeur.IsLoaded());
    // Empties the record so that the last check concerns only the call made after the exit.
    m_Notifier.calls.clear();
    uint32_t code = 0;
    // The error code is the one a loader that was never bound gives, but that one shows a box and
    // this one stays silent.
    EXPECT_FALSE(ensemble.chargeur.GetEtatLangue(PROGLOAD_CIBLE_SIMU_LADDER, 0, &code));
    EXPECT_EQ(uint32_t(PROGLOAD_ERR_BIBLIOTHEQUE), code);
    EXPECT_TRUE(m_Notifier.calls.empty());
    ensemble.variables.Unload();
    ensemble.simulationLd.Unload();
}

// Every wrapper's error box: the code's text, the detail's after an empty
// line, through the wrapper's format, with its icon.
class DllErreurTest : public DllTest {};

// Each row shows one box and compares its text and icon. The rows mix codes that have a text,
// codes that fall back to "Erreur inconnue" and codes that leave the text empty, such as DC41 code
// 9, whose box starts with the line break.
TEST_F(DllErreurTest, codesGiveTheirWrappersTextsFormatsAndIcons)
{
    CDllDC41 dc41;
    CDllDC42 dc42;
    CDllDC43 dc43;
    CDllDC44 dc44;
    CDllDC4A dc4a;
    CDllDC45 dc45;
    CDllDC46 dc46;
    CDllDC47 dc47;
    struct Cas {
        // A callable, because the wrappers' ShowError signatures differ: DC45 takes a pointer to a
        // function number between the code and the detail.
        std::function<int()> montrer;
        const char* texte; // UTF-8
        unsigned style;
    };
    const unsigned erreur = platform::MB_ICONERROR;
    // Named variables because DC45 needs their address. With 7 the text reads "Modèle fonction n°
    // 7 non chargé"; with 0 the number is left out.
    const uint16_t sept = 7;
    const uint16_t zero = 0;
    // Two rows are easy to misread: DC42 code 91 passes 37024 as detail, whose text follows an
    // empty line, and the DC4A wrapper signs its errors with DC44.
    const Cas cas[] = {
        {[&] { return dc41.ShowError(1, 0); }, "Modèle logique inconnu\n(erreur n° DC41_1)", erreur},
        {[&] { return dc41.ShowError(8, 0); }, "Modèle de performance inconnu\n(erreur n° DC41_8)", erreur},
        {[&] { return dc41.ShowError(9, 0); }, "\n(erreur n° DC41_9)", erreur},
        {[&] { return dc42.ShowError(52, 0); },
         "La fonction métier MODIF_TIME_PROG doit être reliée à une fonction TIME_PROG\n(erreur n° DC42_52)", erreur},
        {[&] { return dc42.ShowError(61, 0); }, "Erreur(s) fatale(s) SFC détectée(s)\n(erreur n° DC42_61)", erreur},
        {[&] { return dc42.ShowError(74, 0); }, "Warning(s) SFC détecté(s)\n(erreur n° DC42_74)", erreur},
        {[&] { return dc42.ShowError(0, 0); }, "Erreur inconnue\n(erreur n° DC42_0)", erreur},
        {[&] { return dc42.ShowError(91, 37024); },
         "Mode d'adressage en zone mémoire inconnu.\n\nModèle fonction non chargé\n(erreur n° DC42_91)", erreur},
        {[&] { return dc43.ShowError(4, 0); }, "Erreur lors du chargement d'une DLL\n(erreur n° DC43_4)", erreur},
        {[&] { return dc43.ShowError(5, 0); }, "Erreur inconnue\n(erreur n° DC43_5)", erreur},
        {[&] { return dc44.ShowError(1, 0); }, "\n(erreur n° DC44_1)", erreur},
        {[&] { return dc4a.ShowError(2, 0); }, "Erreur inconnue\n(erreur n° DC44_2)", erreur},
        {[&] { return dc45.ShowError(10, &sept, 0); }, "Modèle fonction n° 7 non chargé\n(erreur n° DC45_10)", erreur},
        {[&] { return dc45.ShowError(10, &zero, 0); }, "Modèle fonction non chargé\n(erreur n° DC45_10)", erreur},
        {[&] { return dc45.ShowError(50, nullptr, 0); }, "Graphe non conforme \n(erreur n° DC45_50)", erreur},
        {[&] { return dc46.ShowError(10, 0); },
         "Le périphérique cible ne réagit pas.\nVérifier la connexion.\n(erreur n° DC46_10)", erreur},
        {[&] { return dc46.ShowError(71, 0); },
         "Le périphérique cible ne réagit pas.\nVérifier la connexion.\n(erreur n° DC46_71)", erreur},
        {[&] { return dc46.ShowError(61, 0); },
         "Le nombre maximum de forçages est atteint.\nLe forçage n'a pas été effectué.\n(erreur n° DC46_61)", erreur},
        {[&] { return dc46.ShowError(11, 0); }, "Erreur inconnue\n(erreur n° DC46_11)", erreur},
        {[&] { return dc46.ShowError(18, 0); }, "Erreur inconnue\n(erreur n° DC46_18)", erreur},
        {[&] { return dc46.ShowError(50, 0); }, "Erreur inconnue\n(erreur n° DC46_50)", erreur},
        {[&] { return dc47.ShowError(1, 0); }, "Erreur inconnue\n(erreur n° DC47_1)", erreur},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        // ShowError returns the answer given to the box, which is IDOK here as no other answer was
        // prepared.
        EXPECT_EQ(platform::IDOK, c.montrer());
        const auto boite = UneBoite();
        EXPECT_EQ(T(c.texte), boite.text);
        EXPECT_EQ(c.style, boite.style);
    }
}

TEST_F(DllErreurTest, compilerQuestionIsAnsweredYesOrNo)
{
    CDllDC42 dc42;
    // Prepares the reply in advance; ShowError must hand this IDNO back to its caller, who decides
    // whether to go on.
    m_Notifier.answers = {platform::IDNO};
    EXPECT_EQ(platform::IDNO, dc42.ShowError(90, 38021));
    const auto boite = UneBoite();
    EXPECT_EQ(T("Conflit performances nécessaires / disponibles\n\nVoulez-vous continuer ?\n(erreur n° DC42_90)"),
              boite.text);
    // Code 90 is a question, so its style has the two buttons and no error icon.
    EXPECT_EQ(unsigned(platform::MB_YESNO), boite.style);
}

TEST_F(DllErreurTest, logicModelErrorsAreSilentWhileReportsAreOff)
{
    CDllDC41 dc41;
    dc41.SetReportErrors(false);
    // With no box there is no answer either, so the result is 0.
    EXPECT_EQ(0, dc41.ShowError(4, 0));
    EXPECT_TRUE(m_Notifier.calls.empty());
    // The simulators' boxes do not depend on the switch.
    CDllDC44 dc44;
    dc44.SetReportErrors(false);
    dc44.ShowError(1, 0);
    // One box in total: the simulator's appeared although its reports are off, and the logic model
    // added none.
    EXPECT_EQ(1u, m_Notifier.calls.size());
}

// The codes on either side of the exceptions fix the limits: 69 and 75 are errors while 70 to 74
// are not, and 90 is an exception between 89 and 91.
TEST_F(DllErreurTest, compilerCodesThatAreNotErrors)
{
    for (uint32_t code : {0u, 70u, 71u, 72u, 73u, 74u, 90u}) {
        EXPECT_FALSE(IsErreurCompilateur(code)) << code;
    }
    for (uint32_t code : {1u, 10u, 50u, 52u, 60u, 61u, 69u, 75u, 80u, 89u, 91u}) {
        EXPECT_TRUE(IsErreurCompilateur(code)) << code;
    }
    std::string texte;
    // Called without a wrapper. It gives the bare text, without the error number line that
    // ShowError adds.
    CDllDC42::GetErrorText(84, texte);
    EXPECT_EQ(T("Dépassement capacité"), texte);
}

} // namespace
