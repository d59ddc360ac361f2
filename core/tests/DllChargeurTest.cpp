// The loader and monitoring wrappers: success sets and the 11 rule of every
// command, the lock, the transfer threads, and a program written into the
// real FBD simulator and run by monitoring rounds.
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

#include "DllSimulateurSupport.h"
#include "DllTestSupport.h"
#include "ModelBuilder.h"
#include "core/DevCatalogue.h"
#include "core/DevQ2.h"
#include "core/DllEnsemble.h"

using namespace dlltest;

namespace {

// Drives the library wrappers in two settings: first against a fake library that answers with the
// code a test plants and records what it was sent, then against the real simulator. In the fake
// setting a test sets the answer in m_Etat, calls a wrapper, then compares the return value, the
// out code, the recorded call and the boxes held by m_Notifier. Loader and monitoring load the
// same fake, so their calls land in one record. The port name, the held link and the device
// catalogue are set through free functions outside the fixtures, so tests that change them put
// them back.
class DllChargeurTest : public DllTest {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the tests can use m_Etat
        // without checking it for null.
        ASSERT_TRUE(m_Ensemble.chargeur.Load(Fake("fake_entrees.so")));
        ASSERT_TRUE(m_Ensemble.monitoring.Load(Fake("fake_entrees.so")));
        m_Etat = EtatFake(m_Ensemble.chargeur);
        ASSERT_NE(nullptr, m_Etat);
    }

    // Counts how often one command was recorded, whatever its target. The scan ends at index 255
    // even when nbAppels is larger, so a test that makes more than 256 calls can't rely on this
    // count.
    int NbCommandes(int32_t commande) const
    {
        int n = 0;
        for (int i = 0; i < m_Etat->nbAppels && i < 256; ++i) {
            n += m_Etat->commandes[i] == commande;
        }
        return n;
    }

    CDllEnsemble m_Ensemble;
    CDevQ2 m_Module;
    // Not freed by the fixture. It is the live record: a later call changes what an earlier
    // pointer into it shows.
    SFakeEtat* m_Etat = nullptr;
};

// Code 11 counts as success, but what the caller receives depends on the command: 22 for the
// state, 30 for the protection, 40 for both comparisons, 0 for the password and the write. The
// language query is the exception and hands 11 through unchanged.
TEST_F(DllChargeurTest, successSetsAndTheElevenRule)
{
    CDllDC46& c = m_Ensemble.chargeur;
    uint8_t buffer[128] = {};
    auto image = std::make_unique<SImageProgramme>();
    struct Cas {
        const char* nom;
        std::function<bool(uint32_t*)> appel;
        int32_t code;      // answered by the loader
        bool resultat;
        uint32_t out;
        const char* boite; // UTF-8 text shown, or null
    };
    CDevQ2* m = &m_Module;
    // The lambdas capture the locals by reference, so the table must stay in the scope that
    // declares buffer, image and m.
    const Cas cas[] = {
        {"etat 11", [&](uint32_t* o) { return c.GetEtatCible(1, buffer, o, m); }, 11, true, 22, nullptr},
        {"etat RUN", [&](uint32_t* o) { return c.GetEtatCible(1, buffer, o, m); }, 21, true, 21, nullptr},
        {"etat 0", [&](uint32_t* o) { return c.GetEtatCible(1, buffer, o, m); }, 0, false, 0,
         "Erreur inconnue\n(erreur n° DC46_0)"},
        {"protection 11", [&](uint32_t* o) { return c.GetProtectionCible(0, buffer, o, m); }, 11, true, 30, nullptr},
        {"protection 33", [&](uint32_t* o) { return c.GetProtectionCible(0, buffer, o, m); }, 33, true, 33, nullptr},
        {"mot de passe 37", [&](uint32_t* o) { return c.CheckPasswordCible(0, buffer, o, m); }, 37, true, 37, nullptr},
        {"mot de passe 11", [&](uint32_t* o) { return c.CheckPasswordCible(0, buffer, o, m); }, 11, true, 0, nullptr},
        {"comparaison 11", [&](uint32_t* o) { return c.CompareProgramme(1, buffer, image.get(), o, m); }, 11, true,
         40, nullptr},
        {"comparaison 42", [&](uint32_t* o) { return c.CompareProgramme(1, buffer, image.get(), o, m); }, 42, true,
         42, nullptr},
        {"recomparaison 11", [&](uint32_t* o) { return c.CompareImage(1, image.get(), o, m); }, 11, true, 40, nullptr},
        {"ecriture 11", [&](uint32_t* o) { return c.WriteProgramme(1, image.get(), o, m); }, 11, true, 0, nullptr},
        {"ecriture 12", [&](uint32_t* o) { return c.WriteProgramme(0, image.get(), o, m); }, 12, false, 12,
         "Cette opération est interdite ou nécessite un mot de passe.\n(erreur n° DC46_12)"},
        {"run 10", [&](uint32_t* o) { return c.RunCible(0, o); }, 10, false, 10,
         "Le périphérique cible ne réagit pas.\nVérifier la connexion.\n(erreur n° DC46_10)"},
        {"forcage 62", [&](uint32_t* o) {
             SForcage f{};
             return c.WriteForcage(1, &f, o, m);
         },
         62, false, 62, "Tentative de suppression d'un forçage non existant.\n(erreur n° DC46_62)"},
        {"langue 72", [&](uint32_t* o) { return c.GetEtatLangue(0, 2, o); }, 72, true, 72, nullptr},
        {"langue 11", [&](uint32_t* o) { return c.GetEtatLangue(0, 2, o); }, 11, true, 11, nullptr},
        {"langue 70", [&](uint32_t* o) { return c.GetEtatLangue(0, 2, o); }, 70, false, 70, nullptr},
        {"langue 10", [&](uint32_t* o) { return c.GetEtatLangue(0, 2, o); }, 10, false, 10, nullptr},
        {"sonde 23", [&](uint32_t* o) { return c.ProbeCible(0, buffer, o); }, 23, false, 23,
         "La cible est en erreur.\n(erreur n° DC46_23)"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        m_Etat->codeParDefaut = k.code;
        // No case expects 0xDEAD, so a wrapper that leaves the out value unwritten fails the
        // comparison, also on the failing calls.
        uint32_t out = 0xDEAD;
        EXPECT_EQ(k.resultat, k.appel(&out));
        EXPECT_EQ(k.out, out);
        if (k.boite) {
            // UneBoite has to leave the list empty: the case after a box often expects none, as
            // "protection 11" does right after "etat 0".
            const auto boite = UneBoite();
            EXPECT_EQ(T(k.boite), boite.text);
            EXPECT_EQ(unsigned(platform::MB_ICONERROR), boite.style);
        } else {
            EXPECT_TRUE(m_Notifier.calls.empty());
            // Drops an unexpected box once it is reported, so that one wrong case does not make
            // the following ones fail too.
            m_Notifier.calls.clear();
        }
    }
    // With reports off the code still reaches the caller, without a box.
    c.SetReportErrors(false);
    // The same answer as in "ecriture 12", so the only difference from that case is the missing
    // box.
    m_Etat->codeParDefaut = 12;
    uint32_t out = 0;
    EXPECT_FALSE(c.WriteProgramme(0, image.get(), &out, m));
    EXPECT_EQ(12u, out);
    EXPECT_TRUE(m_Notifier.calls.empty());
}

// The null module is refused before the library is entered, which the call count of 0 shows. The
// refusal is silent: no box is expected either.
TEST_F(DllChargeurTest, methodsThatNeedTheModuleCallNothingWithoutIt)
{
    CDllDC46& c = m_Ensemble.chargeur;
    uint8_t buffer[32] = {};
    uint32_t out = 0;
    EXPECT_FALSE(c.GetEtatCible(1, buffer, &out, nullptr));
    EXPECT_FALSE(c.EraseProgramme(1, &out, nullptr));
    SHorlogeModule horloge{};
    EXPECT_FALSE(c.WriteDerive(1, &horloge, &out, nullptr));
    EXPECT_EQ(0, m_Etat->nbAppels);
    // Those that do not need it call with no description.
    EXPECT_TRUE(c.RunCible(1, &out));
    // BeginForcage accepts a null module, unlike the three methods above, and passes a null
    // address in the description's slot.
    EXPECT_TRUE(c.BeginForcage(0, &out, nullptr));
    EXPECT_EQ(2, m_Etat->nbAppels);
    EXPECT_EQ(0, m_Etat->arguments[12]);
    EXPECT_TRUE(m_Notifier.calls.empty());
}

// Target and command are recorded in lists of their own, so the argument slots count from the item
// after them: argument is 0, version 1, image 2, link 11, module description 12.
TEST_F(DllChargeurTest, argumentsReachTheirPositions)
{
    CDllDC46& c = m_Ensemble.chargeur;
    // Slots 14 and 15 carry the handles of these two libraries, so both must be loaded before the
    // write for the comparisons below to mean anything.
    ASSERT_TRUE(m_Ensemble.modeleLogique.Load(Fake("fake_entrees.so")));
    ASSERT_TRUE(m_Ensemble.simulationFbd.Load(Fake("fake_entrees.so")));
    auto image = std::make_unique<SImageProgramme>();
    uint32_t out = 0;
    ASSERT_TRUE(c.WriteProgramme(1, image.get(), &out, &m_Module));
    // (target, command, then: argument, version, image, business table,
    //  slots, raw block, screen, values, changes, header copy, clock, link,
    //  module description, progress, logicdefs, blockplay, rungplay, seriallink)
    EXPECT_EQ(1, m_Etat->cibles[0]);
    EXPECT_EQ(PROGLOAD_CMD_ECRIRE_PROGRAMME, m_Etat->commandes[0]);
    // Points into the live record, not at a copy: after the SetTempsSimu call further down, the
    // same pointer shows that call's arguments.
    const intptr_t* a = m_Etat->arguments;
    EXPECT_EQ(reinterpret_cast<intptr_t>(image.get()), a[2]);
    EXPECT_EQ(reinterpret_cast<intptr_t>(LiaisonCom()), a[11]);
    EXPECT_EQ(reinterpret_cast<intptr_t>(&m_Module.GetDesc()), a[12]);
    // The wrapper's own progress callback, which reports to the transfer
    // its thread runs.
    EXPECT_NE(0, a[13]);
    EXPECT_EQ(reinterpret_cast<intptr_t>(m_Ensemble.modeleLogique.GetHandle()), a[14]);
    EXPECT_EQ(reinterpret_cast<intptr_t>(m_Ensemble.simulationFbd.GetHandle()), a[15]);
    // The libraries of slots 16 and 17 are not loaded in this test, so their handles go out as
    // null.
    EXPECT_EQ(0, a[16]);
    EXPECT_EQ(0, a[17]);
    // The port name follows the link state.
    EXPECT_STREQ("ttyS0", reinterpret_cast<const char*>(LiaisonCom() + 256));
    // A name with a space in it is refused.
    EXPECT_FALSE(SetPortLiaison("a b"));
    // A longer name goes into the record's long-name field.
    EXPECT_TRUE(SetPortLiaison("ttyUSB10"));
    // The short field then holds just "*", while GetPortLiaison still gives the full name. Five
    // characters, as in "pts/3", fit the short field; the eight of "ttyUSB10" do not.
    EXPECT_STREQ("*", reinterpret_cast<const char*>(LiaisonCom() + 256));
    EXPECT_EQ(GetPortLiaison(), "ttyUSB10");
    EXPECT_TRUE(SetPortLiaison("pts/3"));
    EXPECT_STREQ("pts/3", reinterpret_cast<const char*>(LiaisonCom() + 256));
    // The port name outlives the fixture, and this test itself expects to find "ttyS0" at its
    // start, so it is put back.
    EXPECT_TRUE(SetPortLiaison("ttyS0"));

    // The step byte goes through a byte of the wrapper's own.
    ASSERT_TRUE(c.SetTempsSimu(1, 5, &out));
    EXPECT_EQ(PROGLOAD_CMD_SET_PAS_SIMU, m_Etat->commandes[1]);
    // Slot 0 holds an address, not the value 5, hence the check for non-null instead of equality.
    EXPECT_NE(0, a[0]);
    EXPECT_EQ(0, a[12]);
}

// The verdict does not come from the return code, which stays the same for both calls: only
// octetArgument changes, 1 for a known model and 0 for an unknown one. The box for an unknown
// model has the plain MB_OK style, not the error icon.
TEST_F(DllChargeurTest, modelCheckWantsAKnownModel)
{
    uint32_t out = 0;
    m_Etat->octetArgument = 1;
    EXPECT_TRUE(m_Ensemble.chargeur.CheckModeleCible(0, &out));
    EXPECT_TRUE(m_Notifier.calls.empty());
    m_Etat->octetArgument = 0;
    EXPECT_FALSE(m_Ensemble.chargeur.CheckModeleCible(0, &out));
    const auto boite = UneBoite();
    EXPECT_EQ(T("Modèle de module inconnu"), boite.text);
    EXPECT_EQ(unsigned(platform::MB_OK), boite.style);
}

// The callback runs when two conditions hold: the operation is FORCAGE_LIBERER_TOUT and the call
// succeeded. The three calls take them in turn: a single lock that succeeds, a release that
// succeeds, and a release that is refused.
TEST_F(DllChargeurTest, releasingAllForcingTellsTheDocument)
{
    int liberations = 0;
    m_Ensemble.chargeur.SetLiberationForcages([&] { ++liberations; });
    uint32_t out = 0;
    SForcage f{FORCAGE_BIT, FORCAGE_VERROUILLER, 0, 3, 0, 1};
    EXPECT_TRUE(m_Ensemble.chargeur.WriteForcage(2, &f, &out, &m_Module));
    EXPECT_EQ(0, liberations);
    f.operation = FORCAGE_LIBERER_TOUT;
    // An unhandled answer counts as success for this command, so the callback must still run.
    m_Etat->codeParDefaut = PROGLOAD_NON_TRAITE;
    EXPECT_TRUE(m_Ensemble.chargeur.WriteForcage(2, &f, &out, &m_Module));
    EXPECT_EQ(1, liberations);
    // The caller's own record is passed by address, so it must stay valid for the length of the
    // call.
    EXPECT_EQ(reinterpret_cast<intptr_t>(&f), m_Etat->arguments[0]);
    m_Ensemble.chargeur.SetReportErrors(false);
    m_Etat->codeParDefaut = PROGLOAD_INTERDIT;
    EXPECT_FALSE(m_Ensemble.chargeur.WriteForcage(2, &f, &out, &m_Module));
    // Still 1: a refused release leaves the forcings in place, so the document must not be told
    // that they are gone.
    EXPECT_EQ(1, liberations);
}

// While the state keeps answering RUN, the method sends STOP four times and reads the state three
// times, then gives up with a box of its own.
TEST_F(DllChargeurTest, stopWithCheckGivesUpAfterThreeRoundsInRun)
{
    // A code set for one command takes the place of codeParDefaut for that command, so STOP can
    // succeed while the state read goes on answering RUN.
    m_Etat->codeCommande[PROGLOAD_CMD_STOP] = 0;
    m_Etat->codeCommande[PROGLOAD_CMD_ETAT] = PROGLOAD_RUN;
    uint32_t out = 0;
    EXPECT_FALSE(m_Ensemble.chargeur.StopCibleVerif(0, &out, &m_Module));
    EXPECT_EQ(4, NbCommandes(PROGLOAD_CMD_STOP));
    EXPECT_EQ(3, NbCommandes(PROGLOAD_CMD_ETAT));
    const auto boite = UneBoite();
    EXPECT_EQ(T("Impossible d'arrêter la cible"), boite.text);
    EXPECT_EQ(unsigned(platform::MB_ICONERROR), boite.style);

    // A target that stops at once.
    FakeResetFn reset = platform::FindFunction<FakeResetFn>(m_Ensemble.chargeur.GetHandle(), "FAKE_RESET");
    // Empties the call record, so the counts below start again from zero instead of adding to the
    // four stops above.
    reset();
    m_Etat->codeCommande[PROGLOAD_CMD_ETAT] = PROGLOAD_NON_TRAITE; // read as STOP
    EXPECT_TRUE(m_Ensemble.chargeur.StopCibleVerif(1, &out, &m_Module));
    EXPECT_EQ(1, NbCommandes(PROGLOAD_CMD_STOP));
    // The unhandled state answer becomes 22 before the stop check looks at it, so a single STOP is
    // enough.
    EXPECT_EQ(22u, out);
    EXPECT_TRUE(m_Notifier.calls.empty());
}

// Both wrappers must share one lock: odd threads call the loader and even ones the monitoring, and
// the fake counts the calls that enter while another is still inside.
TEST_F(DllChargeurTest, loaderAndMonitoringCallsNeverOverlap)
{
    // Makes a call last 200 microseconds; calls that return at once could miss each other even
    // without a lock.
    m_Etat->dureeAppelUs = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes t while the threads
        // start.
        threads.emplace_back([this, t] {
            for (int i = 0; i < 25; ++i) {
                uint32_t out = 0;
                if (t % 2) {
                    m_Ensemble.chargeur.RunCible(1, &out);
                } else {
                    auto valeurs = std::make_unique<SValeursCible>();
                    m_Ensemble.monitoring.CycleComplet(1, nullptr, valeurs.get(), &out, &m_Module);
                }
            }
        });
    }
    for (std::thread& t : threads) {
        // The record is read after the joins, when no worker can still be changing it.
        t.join();
    }
    // 4 threads of 25 calls each: none was dropped while waiting for the lock.
    EXPECT_EQ(100, m_Etat->nbAppels);
    EXPECT_EQ(0, m_Etat->chevauchements);
}

// The library may write into the input bytes it is given, so the round hands it a copy and the
// image kept by the wrapper stays as the user set it.
TEST_F(DllChargeurTest, monitoringRoundWorksOnACopyOfTheInputImage)
{
    CDllDC43& w = m_Ensemble.monitoring;
    w.GetImageEntrees()[0] = 0x05;
    // A second non-zero byte, so that the clearing checked further down is seen beyond the first
    // byte.
    w.GetImageEntrees()[3] = 200;
    // Starts at 9, so the 0 expected afterwards has to be written by the call.
    uint32_t out = 9;
    auto valeurs = std::make_unique<SValeursCible>();
    EXPECT_TRUE(w.CycleComplet(1, nullptr, valeurs.get(), &out, &m_Module));
    EXPECT_EQ(0u, out);
    EXPECT_EQ(0x05, m_Etat->octetArgument) << "the library did not get the image";
    EXPECT_EQ(0x05, w.GetImageEntrees()[0]) << "what the library wrote reached the image";
    EXPECT_EQ(LIVEWATCH_CMD_SCRUTATION, m_Etat->commandes[0]);

    // Forcing on a simulator starts from inputs at rest; on the module it does not.
    EXPECT_TRUE(m_Ensemble.chargeur.BeginForcage(0, &out, &m_Module));
    EXPECT_EQ(0x05, w.GetImageEntrees()[0]);
    // A call on the loader clears the image held by the monitoring wrapper: the two are linked
    // through the ensemble. Target 0 above is the module and leaves the image alone.
    EXPECT_TRUE(m_Ensemble.chargeur.BeginForcage(1, &out, &m_Module));
    for (size_t i = 0; i < DC43_TAILLE_IMAGE_ENTREES; ++i) {
        EXPECT_EQ(0, w.GetImageEntrees()[i]);
    }

    // Codes 1-4 have their texts; the box only while reports are on.
    m_Etat->codeParDefaut = 1;
    EXPECT_FALSE(w.CycleRapide(0, nullptr, valeurs.get(), &out, &m_Module));
    EXPECT_EQ(1u, out);
    EXPECT_EQ(T("Problème de communication avec la cible\n(erreur n° DC43_1)"), UneBoite().text);
    w.SetReportErrors(false);
    EXPECT_FALSE(w.ReadValeurs(0, nullptr, valeurs.get(), &out, &m_Module));
    EXPECT_TRUE(m_Notifier.calls.empty());
}

// A held link whose line goes: the failed exchange says nothing (the line's
// own layer tells the user) and the calls after it reach no library until
// the link is set again; the simulators go on. A module that stops answering
// on a line still up is told of as before.
TEST_F(DllChargeurTest, aHeldLinkWhoseLineWentIsLostWithoutAWordUntilTheLinkIsSetAgain)
{
    CDllDC46& c = m_Ensemble.chargeur;
    CDllDC43& w = m_Ensemble.monitoring;
    auto valeurs = std::make_unique<SValeursCible>();
    int ligne[2] = {-1, -1};
    // A pipe plays the serial line: the read end is the held descriptor, and closing the write end
    // later makes it report a hang-up, as a line that goes away does.
    ASSERT_EQ(0, ::pipe(ligne));
    SetLiaisonTenue(ligne[0]);
    uint32_t out = 0;

    // The line is up: the module's silence is told.
    m_Etat->codeParDefaut = 10;
    EXPECT_FALSE(c.RunCible(0, &out));
    EXPECT_EQ(T("Le périphérique cible ne réagit pas.\nVérifier la connexion.\n(erreur n° DC46_10)"), UneBoite().text);
    m_Etat->codeParDefaut = 1;
    EXPECT_FALSE(w.CycleRapide(0, nullptr, valeurs.get(), &out, &m_Module));
    EXPECT_EQ(T("Problème de communication avec la cible\n(erreur n° DC43_1)"), UneBoite().text);
    // Two failed exchanges have not marked the link as lost, because the descriptor is still up: a
    // failing code alone is not enough.
    EXPECT_FALSE(IsLiaisonPerdue());

    // The line goes: the exchange that fails on it says nothing.
    ::close(ligne[1]);
    EXPECT_FALSE(w.ReadEcran(0, nullptr, valeurs.get(), &out, &m_Module));
    // The exchange that meets the dead line still returns the library's own code. The link error
    // codes appear from the next call on.
    EXPECT_EQ(1u, out);
    EXPECT_TRUE(IsLiaisonPerdue());
    const int appels = m_Etat->nbAppels;
    // The library would now answer with success, so the failures below can only come from the
    // wrappers refusing the call.
    m_Etat->codeParDefaut = 0;
    EXPECT_FALSE(c.EndForcage(0, &out, &m_Module));
    EXPECT_EQ(uint32_t(PROGLOAD_ERR_LIAISON), out);
    EXPECT_FALSE(w.CycleComplet(0, nullptr, valeurs.get(), &out, &m_Module));
    EXPECT_EQ(uint32_t(LIVEWATCH_ERR_LIAISON), out);
    // The same count as before: neither the loader nor the monitoring call entered the library.
    EXPECT_EQ(appels, m_Etat->nbAppels);
    EXPECT_TRUE(m_Notifier.calls.empty());
    // The simulators do not use the link.
    EXPECT_TRUE(c.RunCible(1, &out));
    EXPECT_EQ(appels + 1, m_Etat->nbAppels);

    // The link set again reaches the module again.
    SetLiaisonTenue(-1);
    // Setting the link, even to -1 for none held, clears the lost state, which also keeps it from
    // reaching the tests that follow.
    EXPECT_FALSE(IsLiaisonPerdue());
    EXPECT_TRUE(c.RunCible(0, &out));
    EXPECT_EQ(appels + 2, m_Etat->nbAppels);
    ::close(ligne[0]);
}

// Each starter returns a transfer that owns what its worker reads. The code it stores goes through
// the same 11 rule as the direct calls: an unhandled comparison gives 40, an unhandled write 0.
TEST_F(DllChargeurTest, transferThreadsWorkOnTheirOwnCopiesAndStoreTheCode)
{
    CDllDC46& c = m_Ensemble.chargeur;
    auto image = std::make_unique<SImageProgramme>();
    std::memset(image.get(), 0x3C, sizeof *image);
    const uint8_t compil[76] = {7};

    // Starters that need the module start nothing without it.
    EXPECT_EQ(nullptr, c.BeginWriteProgramme(1, *image, nullptr));
    EXPECT_EQ(nullptr, c.BeginReadProgramme(1, nullptr));
    EXPECT_EQ(nullptr, c.BeginCompareProgramme(1, compil, *image, nullptr));
    EXPECT_EQ(nullptr, c.BeginStartForcage(1, nullptr));
    EXPECT_EQ(0, m_Etat->nbAppels);

    struct Cas {
        const char* nom;
        std::function<PTransfert()> demarrer;
        int32_t code;
        uint32_t attendu;
        bool interruptible;
    };
    const Cas cas[] = {
        {"ecriture", [&] { return c.BeginWriteProgramme(1, *image, &m_Module); }, PROGLOAD_NON_TRAITE, 0, true},
        {"lecture", [&] { return c.BeginReadProgramme(0, &m_Module); }, 17, 17, true},
        {"comparaison", [&] { return c.BeginCompareProgramme(0, compil, *image, &m_Module); }, PROGLOAD_NON_TRAITE,
         40, true},
        {"forcage", [&] { return c.BeginStartForcage(1, &m_Module); }, 0, 0, false},
        {"logiciel", [&] { return c.BeginLoadFirmware(0, {5, 0, 0, 0, 1, 2, 3, 4, 5}, nullptr); }, 0, 0, false},
    };
    // The read case answers with 17, a failure; with reports off the code must come back through
    // GetResultat alone.
    c.SetReportErrors(false);
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        // Set before the start, since the worker may enter the library as soon as the thread
        // exists.
        m_Etat->codeParDefaut = k.code;
        const PTransfert t = k.demarrer();
        ASSERT_NE(nullptr, t);
        // The result and the recorded arguments are written by the worker, so they are read after
        // this wait. It is an ASSERT so that the next case never starts beside a worker still
        // running.
        ASSERT_TRUE(t->Attendre(60000));
        EXPECT_EQ(k.attendu, t->GetResultat());
        EXPECT_EQ(k.interruptible, t->IsInterruptible());
        // (argument, version, image, ..., raw block at 5, ..., description at 12)
        const intptr_t* a = m_Etat->arguments;
        // Some transfers carry no image or no description. Where there is one, the library must
        // have received the transfer's own address, not that of the caller's object.
        if (t->image) {
            EXPECT_EQ(reinterpret_cast<intptr_t>(t->image.get()), a[2]);
        }
        if (t->desc) {
            EXPECT_EQ(reinterpret_cast<intptr_t>(t->desc.get()), a[12]);
            // A copy at another address must still match the module's description byte for byte.
            EXPECT_EQ(0, std::memcmp(t->desc.get(), &m_Module.GetDesc(), sizeof(SDescModule)));
        }
    }
    EXPECT_TRUE(m_Notifier.calls.empty());
}

// A caller that stops waiting lets its image go: the worker goes on with
// the record it holds, which lives until the worker is done with it.
TEST_F(DllChargeurTest, aTransferOutlivesTheCallerThatGaveUpWaiting)
{
    CDllDC46& c = m_Ensemble.chargeur;
    // The call lasts 200 ms, far longer than the wait of 1 below, so that wait is expected to time
    // out with the worker still inside the library.
    m_Etat->dureeAppelUs = 200000;
    // A weak pointer watches the transfer without keeping it alive; a PTransfert here would hide
    // whether the worker holds one.
    std::weak_ptr<CTransfert> reste;
    {
        auto image = std::make_unique<SImageProgramme>();
        std::memset(image.get(), 0x5A, sizeof *image);
        const PTransfert t = c.BeginWriteProgramme(1, *image, &m_Module);
        ASSERT_NE(nullptr, t);
        EXPECT_FALSE(t->Attendre(1));
        reste = t;
    }
    // The caller's pointer and image went with the block above, so a transfer still alive here is
    // held by the worker.
    EXPECT_FALSE(reste.expired());
    // Polls for up to 6000 x 10 ms, one minute, and leaves as soon as the worker lets go. The wait
    // also keeps the wrappers alive while the worker uses them.
    for (int i = 0; i < 6000 && !reste.expired(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(reste.expired());
    EXPECT_EQ(PROGLOAD_CMD_ECRIRE_PROGRAMME, m_Etat->commandes[0]);
}

TEST_F(DllChargeurTest, identificationFields)
{
    uint8_t ident[102] = {};
    for (int i = 0; i < 102; ++i) {
        // Each byte holds its own offset, so an expected value tells where it was read: code 29
        // for component 0 comes from offset 29.
        ident[i] = uint8_t(i);
    }
    // These four come after the fill, which would overwrite them. They are split into half bytes:
    // 0x35 at 84 gives 3 and 5, and 0x12 at 83 gives 1 and 2, for component 2; 0x7A at 99 gives 7
    // and 0xA, and 0xC4 at 98 gives 0xC and 4, for component 3.
    ident[84] = 0x35;
    ident[83] = 0x12;
    ident[99] = 0x7A;
    ident[98] = 0xC4;
    EXPECT_EQ(29, CDllDC46::GetCodeIdent(ident, 0));
    EXPECT_EQ(70, CDllDC46::GetCodeIdent(ident, 2));
    EXPECT_EQ(85, CDllDC46::GetCodeIdent(ident, 3));
    // Component 1 has no code and answers 0; its version in the table below is likewise eleven
    // zeros.
    EXPECT_EQ(0, CDllDC46::GetCodeIdent(ident, 1));
    EXPECT_EQ(ident + 12, CDllDC46::GetReferenceIdent(ident, 0));
    EXPECT_EQ(nullptr, CDllDC46::GetReferenceIdent(ident, 2));

    struct Cas {
        int composant;
        std::vector<uint8_t> version;
    };
    const Cas cas[] = {
        {0, {20, 21, 22, 50, 51, 52, 54, 55, 59, 60, 61}},
        {2, {3, 0, 5, 0, 0, 0, 1, 2, 0, 0, 0}},
        {3, {7, 0, 0xA, 0, 0, 0, 0xC, 4, 0, 0, 0}},
        {1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Cas& k : cas) {
        uint8_t version[11];
        // Filled with 0xFF so that the expected zeros prove that the function writes all eleven
        // bytes, also for a component without a version.
        std::memset(version, 0xFF, sizeof version);
        GetVersionIdent(version, ident, k.composant);
        EXPECT_EQ(k.version, std::vector<uint8_t>(version, version + 11)) << k.composant;
    }
}

// The real libraries: a compiled program written into the FBD simulator,
// then run by monitoring rounds with the input image.
class DllSimulateurTest : public DllTest {
protected:
    // The declaration, the compilation and the removal must use the same code, or the compiler
    // would not find the module.
    static constexpr uint8_t kCode = 0x7C;

    void SetUp() override
    {
        // An ASSERT inside a helper returns from that helper alone; this wrapper makes its failure
        // end SetUp as well.
        ASSERT_NO_FATAL_FAILURE(ChargerSimulateurFbd(e));
        for (const auto& b : e.Bibliotheques()) {
            SDllVersion version{};
            // Libraries that were not loaded are skipped, so the loop checks just those that are
            // there.
            if (b.wrapper->IsLoaded()) {
                EXPECT_TRUE(b.wrapper->ReadVersion(&version)) << b.fichier;
            }
        }
        ASSERT_NO_FATAL_FAILURE(DeclarerPetitModule(e, m_Module.GetDesc(), kCode));
    }
    // Takes back what SetUp declared, so that the next test can declare the same code again.
    void TearDown() override { e.modeleLogique.RemoveDescModule(kCode); }

    // Gives the address of a variable exported by the library, or null when the name is not found.
    // It is the live variable: later reads show new values without another lookup.
    const uint8_t* Var(const char* nom) const
    {
        return static_cast<const uint8_t*>(platform::FindSymbol(e.variables.GetHandle(), nom));
    }

    CDllEnsemble e;
    CDevQ2 m_Module;
};

TEST_F(DllSimulateurTest, compiledProgramIsWrittenRunAndStopped)
{
    // A discrete input through a NOT gate to a discrete output.
    modelbuilder::ModelBuilder mb;
    auto def = std::make_unique<SDefFonction>();
    // One buffer serves for the three definitions, so each Add has to come before the next
    // GetDefFonction refills it.
    ASSERT_TRUE(e.modeleLogique.GetDefFonction(35, def.get()));
    const int entree = mb.Add(*def, 1);
    ASSERT_TRUE(e.modeleLogique.GetDefFonction(23, def.get()));
    const int non = mb.Add(*def, 2);
    ASSERT_TRUE(e.modeleLogique.GetDefFonction(38, def.get()));
    const int sortie = mb.Add(*def, 3);
    // Input 1 and output 1 of the module.
    mb.SetParam(entree, 0, 1);
    mb.SetParam(sortie, 0, 1);
    mb.Link(entree, 0, non, 0);
    mb.Link(non, 0, sortie, 0);
    mb.Model().entete.nbPeriodesBase = 1;
    const PCompilation compilation =
        e.compilateur.BeginCompile(2, std::shared_ptr<SModeleProgramme>(std::shared_ptr<void>(), &mb.Model()),
                                   kCode, 0, 0);
    ASSERT_NE(nullptr, compilation);
    ASSERT_TRUE(compilation->Attendre(60000));
    ASSERT_EQ(0u, compilation->GetResultat());

    uint8_t vitesse[5] = {1, 0, 0, 0, 1};
    uint32_t out = 0;
    ASSERT_TRUE(e.chargeur.SetVitesseSimu(PROGLOAD_CIBLE_SIMU_FBD, vitesse, &out));
    const PTransfert ecriture = e.chargeur.BeginWriteProgramme(PROGLOAD_CIBLE_SIMU_FBD, *compilation->image, &m_Module);
    ASSERT_NE(nullptr, ecriture);
    ASSERT_TRUE(ecriture->Attendre(60000));
    ASSERT_EQ(0u, ecriture->GetResultat());
    uint8_t buffer[32] = {};
    // The test sends no run command: the simulator is expected in RUN once the write has finished.
    EXPECT_TRUE(e.chargeur.GetEtatCible(PROGLOAD_CIBLE_SIMU_FBD, buffer, &out, &m_Module));
    EXPECT_EQ(uint32_t(PROGLOAD_RUN), out);

    // Monitoring rounds, in forcing as the simulation runs them, with the
    // input at rest, then set.
    const PTransfert forcage = e.chargeur.BeginStartForcage(PROGLOAD_CIBLE_SIMU_FBD, &m_Module);
    ASSERT_NE(nullptr, forcage);
    ASSERT_TRUE(forcage->Attendre(60000));
    ASSERT_EQ(0u, forcage->GetResultat());
    const uint8_t* sorties = Var("IS143_Out_1_8");
    // Catches a name the library does not export before the pointer is read.
    ASSERT_NE(nullptr, sorties);
    std::vector<SBlocSupervise*> blocs(LIVEWATCH_NB_BLOCS, nullptr);
    auto valeurs = std::make_unique<SValeursCible>();
    ASSERT_TRUE(e.monitoring.CycleComplet(PROGLOAD_CIBLE_SIMU_FBD, blocs.data(), valeurs.get(), &out, &m_Module)) << out;
    // The input bit is 0, so the NOT gate sets output bit 0 to 1. With the input at 1 in the next
    // round, the same bit must fall to 0.
    EXPECT_EQ(1, sorties[0] & 1);
    e.monitoring.GetImageEntrees()[0] = 1;
    ASSERT_TRUE(e.monitoring.CycleComplet(PROGLOAD_CIBLE_SIMU_FBD, blocs.data(), valeurs.get(), &out, &m_Module));
    EXPECT_EQ(0, sorties[0] & 1);
    // The real library must leave the wrapper's input image as it was, just as the fake one does.
    EXPECT_EQ(1, e.monitoring.GetImageEntrees()[0]);

    EXPECT_TRUE(e.chargeur.StopCibleVerif(PROGLOAD_CIBLE_SIMU_FBD, &out, &m_Module));
    EXPECT_EQ(uint32_t(PROGLOAD_STOP), out);
    EXPECT_TRUE(m_Notifier.calls.empty());
}

// The version read from the simulator is compared with the numbers its wrapper gives, so a new
// library version needs no change here.
TEST_F(DllSimulateurTest, firmwareVersionIsTheSimulatorsOwn)
{
    SDllVersion version{};
    EXPECT_TRUE(e.simulationFbd.GetVersionFirmware(&version));
    EXPECT_EQ(44, version.composant);
    EXPECT_EQ(e.simulationFbd.GetVersionMajeur(), version.majeur);
    EXPECT_EQ(e.simulationFbd.GetVersionMineur(), version.mineur);
    EXPECT_TRUE(m_Notifier.calls.empty());
    // The simulators serve commands 1 and 2 and nothing past 3.
    uint32_t out = 0;
    EXPECT_TRUE(e.simulationFbd.DemarrageFroid(&out));
    EXPECT_EQ(0u, out);
}

} // namespace

namespace {

// An empty catalogue makes the lookup fail although the identification command itself succeeds, so
// the null result and the single box come from the lookup.
TEST_F(DllChargeurTest, identifyingAModuleTheCatalogueDoesNotKnow)
{
    CDevCatalogue vide;
    SetDevCatalogue(&vide);
    m_Etat->codeParDefaut = 0;
    EXPECT_EQ(nullptr, CDevQ2::IdentifyModule(m_Ensemble.chargeur));
    EXPECT_EQ(PROGLOAD_CMD_IDENT, m_Etat->commandes[m_Etat->nbAppels - 1]);
    EXPECT_EQ(PROGLOAD_CIBLE_MODULE, m_Etat->cibles[m_Etat->nbAppels - 1]);
    ASSERT_EQ(1u, m_Notifier.calls.size());
    EXPECT_EQ(T("Modèle de module inconnu"), m_Notifier.calls[0].text);
    // The catalogue is a local object and the setting is global: left in place, it would point at
    // a destroyed object once the test returns.
    SetDevCatalogue(nullptr);
}

} // namespace
