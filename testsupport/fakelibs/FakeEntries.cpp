// A library exporting every entry the program's wrappers bind, each answering
// scripted codes and recording what it received.
#include <chrono>
#include <cstring>
#include <thread>

#include "FakeLib.h"
#include "abi/LiveWatch.h"
#include "abi/LogicDefs.h"
#include "abi/ProgBuild.h"
#include "abi/ProgLoad.h"
#include "abi/ProgParse.h"

// Stands in for the real libraries by funnelling their entries into one global record. A test
// obtains it with FAKE_ETAT, scripts the answers, lets the program make its calls, then reads what
// was logged. Entries turn their arguments into integers and hand them to Appel, which logs the
// call and picks the code; command 0 also fills the version in most of them. The compiler,
// monitoring and loader entries do more on the way: they inspect or write buffers, and the last
// two detect overlapping calls. The record outlives a test, so FAKE_RESET has to come between two
// scripts.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One record for all entries, so a scripted code or sequence applies to whichever entry receives
// the command.
SFakeEtat g_etat;

void Reset()
{
    for (int i = 0; i < FAKE_NB_COMMANDES; ++i) {
        // A marker of its own is needed because 0 is a code a test may want to script.
        g_etat.codeCommande[i] = FAKE_SANS_CODE;
        g_etat.sequence[i] = 0;
    }
    g_etat.nbSequence = 0;
    g_etat.indexSequence = 0;
    g_etat.codeParDefaut = 0;
    g_etat.nbAppels = 0;
    std::memset(g_etat.commandes, 0, sizeof g_etat.commandes);
    std::memset(g_etat.cibles, 0, sizeof g_etat.cibles);
    std::memset(g_etat.arguments, 0, sizeof g_etat.arguments);
    // A negative value tells PROGLOAD to leave the argument buffer alone; 0 to 255 would be
    // written into its first byte.
    g_etat.octetArgument = -1;
    g_etat.detail = 0;
    g_etat.imageNonNulle = 0;
    g_etat.enCours = 0;
    g_etat.chevauchements = 0;
    g_etat.dureeAppelUs = 0;
    g_etat.avecIdentification = 0;
    std::memset(g_etat.identification, 0, sizeof g_etat.identification);
    g_etat.avecRapport = 0;
    std::memset(g_etat.rapport, 0, sizeof g_etat.rapport);
}

// Runs when the library is loaded. Zeroed memory alone would not do: each command would then have
// 0 as its own code, and the sequence and default would never be reached.
struct Init {
    Init() { Reset(); }
} const g_init;

// Logs one call and chooses its answer. With command 3 set to 9 and a sequence of 5 then 6,
// command 3 answers 9 without using up the sequence, while other commands get 5, 6 and then the
// default.
int32_t Appel(int32_t cible, int32_t commande, std::initializer_list<intptr_t> args)
{
    // The atomic increment gives each call its own slot number.
    const int32_t n = g_etat.nbAppels++;
    // The log keeps the first 256 calls; the counter goes on beyond them.
    if (n < 256) {
        g_etat.commandes[n] = commande;
        g_etat.cibles[n] = cible;
    }
    // Slots past the current call's arguments keep older values: after the 18 of PROGLOAD,
    // SERIALLINK rewrites only the first 5.
    int i = 0;
    for (intptr_t a : args) {
        if (i < 20) {
            g_etat.arguments[i++] = a;
        }
    }
    // Commands outside the table, negative ones included, go straight to the sequence.
    if (commande >= 0 && commande < FAKE_NB_COMMANDES && g_etat.codeCommande[commande] != FAKE_SANS_CODE) {
        return g_etat.codeCommande[commande];
    }
    if (g_etat.indexSequence < g_etat.nbSequence) {
        return g_etat.sequence[g_etat.indexSequence++];
    }
    return g_etat.codeParDefaut;
}

// Addresses are logged as numbers for a test to compare with those it passed; they are not
// followed.
template <class T>
intptr_t P(T* p)
{
    return reinterpret_cast<intptr_t>(p);
}

// The numbers 3 and 7 are the same for all, so the component tells which entry answered. A null
// record is accepted.
void Version(SDllVersion* version, uint16_t composant)
{
    if (version) {
        *version = {composant, 3, 7};
    }
}

} // namespace

// Gives the live record, not a snapshot, so scripts take effect at the next call.
FAKE_EXPORT SFakeEtat* FAKE_ETAT()
{
    return &g_etat;
}

// Resets in place: a pointer obtained earlier from FAKE_ETAT stays valid.
FAKE_EXPORT void FAKE_RESET()
{
    Reset();
}

// The four entries of the logic model log under target 0 and share the scripted codes; this is the
// one that fills a version. The definition is left as passed.
FAKE_EXPORT uint32_t LOGICDEFS_MODELE_LOGIQUE(uint32_t commande, SDllVersion* version, const uint16_t* typeId,
                                              SDefFonction* def) noexcept
{
    if (commande == 0) {
        Version(version, 41);
    }
    return uint32_t(Appel(0, int32_t(commande), {P(version), P(typeId), P(def)}));
}

FAKE_EXPORT uint32_t LOGICDEFS_MODELE_Q2(uint32_t commande, SDllVersion* version, const uint8_t* code,
                                         SDescModule* desc) noexcept
{
    return uint32_t(Appel(0, int32_t(commande), {P(version), P(code), P(desc)}));
}

FAKE_EXPORT uint32_t LOGICDEFS_MODELE_X(uint32_t commande, SDllVersion* version, const uint8_t* cleA,
                                        const uint8_t* cleB, SDescExtension* desc) noexcept
{
    return uint32_t(Appel(0, int32_t(commande), {P(version), P(cleA), P(cleB), P(desc)}));
}

FAKE_EXPORT uint32_t LOGICDEFS_MODELE_PERF(uint32_t commande, SDllVersion* version, const uint16_t* sousCle,
                                           const uint8_t* cle, const uint32_t* taille, SPerformances* perf,
                                           SPerformanceEntree* resultat) noexcept
{
    return uint32_t(Appel(0, int32_t(commande), {P(version), P(sousCle), P(cle), P(taille), P(perf), P(resultat)}));
}

// The image is examined before it is marked, since the mark would otherwise be taken for
// leftovers. A call without an image skips both, as well as the reading of the codes.
FAKE_EXPORT int32_t PROGBUILD(int32_t commande, SDllVersion* version, SModeleProgramme* modele,
                              const uint16_t* codeModule, const uint8_t* codeExt1, const uint8_t* codeExt2,
                              intptr_t reserve, SImageProgramme* image, SRapportRessources* rapport,
                              const uint32_t* tableCaracteres, void* logicdefs) noexcept
{
    if (commande == 0) {
        Version(version, 42);
    }
    if (image) {
        const auto* octets = reinterpret_cast<const uint8_t*>(image);
        for (size_t i = 0; i < sizeof(SImageProgramme); ++i) {
            if (octets[i] != 0) {
                // Stays set until the reset, so one uncleared image among several compilations is
                // still seen.
                g_etat.imageNonNulle = 1;
                break;
            }
        }
        // The codes are read during the call, while their addresses are valid. They are unsigned 8
        // or 16 bit values, so -1 can only mean a null address.
        g_etat.codesCompilation[0] = codeModule ? *codeModule : -1;
        g_etat.codesCompilation[1] = codeExt1 ? *codeExt1 : -1;
        g_etat.codesCompilation[2] = codeExt2 ? *codeExt2 : -1;
        // Leaves a trace, so that the next compilation has to clear it.
        std::memset(image, 0xA5, 64);
    }
    // Unless a report is scripted the caller's is left untouched; the assertion stops the build if
    // the 19 words no longer match its size.
    if (rapport && g_etat.avecRapport) {
        static_assert(sizeof g_etat.rapport == sizeof(SRapportRessources), "the report is 76 bytes");
        std::memcpy(rapport, g_etat.rapport, sizeof g_etat.rapport);
    }
    return Appel(0, commande, {P(version), P(modele), P(codeModule), P(codeExt1), P(codeExt2), reserve, P(image),
                               P(rapport), P(tableCaracteres), P(logicdefs)});
}

FAKE_EXPORT int32_t LIVEWATCH(int32_t cible, int32_t commande, SDllVersion* version, SBlocSupervise* const* blocs,
                              SEcranSupervision* ecran, SValeursCible* valeurs, uint8_t* liaison,
                              const SDescModule* descModule, uint8_t* argument, void* hLogicDefs, void* hBlockPlay,
                              void* hRungPlay, void* hProgLoad, void* hSerialLink) noexcept
{
    if (commande == 0) {
        Version(version, 43);
    }
    // Monitoring calls go through the loader: they share its lock.
    if (g_etat.enCours++ != 0) {
        // The counter is shared with PROGLOAD, so a monitoring call made during a loader call
        // counts as an overlap too.
        ++g_etat.chevauchements;
    }
    // The pause widens the window in which a second call can be caught.
    if (g_etat.dureeAppelUs > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(g_etat.dureeAppelUs));
    }
    // The copy of the input image is the library's to change.
    if (argument) {
        // Saved before the overwrite, or the record would hold 0xEE. PROGLOAD uses the same field
        // as the byte it writes back.
        g_etat.octetArgument = argument[0];
        argument[0] = 0xEE;
    }
    --g_etat.enCours;
    return Appel(cible, commande, {P(version), P(blocs), P(ecran), P(valeurs), P(liaison), P(descModule),
                                   P(argument), P(hLogicDefs), P(hBlockPlay), P(hRungPlay), P(hProgLoad),
                                   P(hSerialLink)});
}

namespace {

// The numbers 44, 74 and 76 passed in are those the contract test expects of the real libraries.
int32_t Simulateur(int32_t command, SDllVersion* version, uint16_t composant)
{
    if (command == 0) {
        Version(version, composant);
    }
    return Appel(0, command, {P(version)});
}

} // namespace

FAKE_EXPORT int32_t BLOCKPLAY(int32_t command, SDllVersion* version) noexcept
{
    return Simulateur(command, version, 44);
}

FAKE_EXPORT int32_t RUNGPLAY(int32_t command, SDllVersion* version) noexcept
{
    return Simulateur(command, version, 74);
}

FAKE_EXPORT int32_t SHAREDVARS(int32_t command, SDllVersion* version) noexcept
{
    return Simulateur(command, version, 76);
}

// The two allocation functions are logged but not called and the model is not filled, so the
// caller receives nothing to free.
FAKE_EXPORT int32_t PROGPARSE(int32_t commande, SDllVersion* version, SModeleProgramme* modele,
                              const SImageProgramme* image, void* logicdefs, uint16_t* detail,
                              ProgParseAllocFn allouer, ProgParseFreeFn liberer) noexcept
{
    if (commande == 0) {
        Version(version, 45);
    }
    // Written at each call, whatever the command or the code answered.
    if (detail) {
        *detail = g_etat.detail;
    }
    return Appel(0, commande, {P(version), P(modele), P(image), P(logicdefs), P(detail),
                               reinterpret_cast<intptr_t>(allouer), reinterpret_cast<intptr_t>(liberer)});
}

// The progress function is only logged, never called.
FAKE_EXPORT int32_t PROGLOAD(int32_t cible, int32_t commande, uint8_t* argument, SDllVersion* version,
                             SImageProgramme* image, uint8_t* tableMetiers, uint8_t* tableSlots,
                             const uint8_t* blocBrut, SEcranModule* ecran, SValeursCible* valeurs,
                             const SListeVariables* modifications, uint8_t* copieEntete, SHorlogeModule* horloge,
                             uint8_t* liaison, const SDescModule* descModule, ProgressionChargeur progression,
                             void* hLogicDefs, void* hBlockPlay, void* hRungPlay, void* hSerialLink) noexcept
{
    // The old value tells whether another call was inside; the count drops again just before the
    // return.
    if (g_etat.enCours++ != 0) {
        ++g_etat.chevauchements;
    }
    if (g_etat.dureeAppelUs > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(g_etat.dureeAppelUs));
    }
    if (commande == 0) {
        Version(version, 46);
    }
    if (argument && g_etat.octetArgument >= 0) {
        argument[0] = uint8_t(g_etat.octetArgument);
    }
    // Comes after the single byte and covers it. The buffer must hold the 102 bytes of the record.
    if (argument && commande == 2 && g_etat.avecIdentification) {
        std::memcpy(argument, g_etat.identification, sizeof g_etat.identification);
    }
    // The code is kept aside so that the logging still falls within the counted call.
    const int32_t code =
        Appel(cible, commande, {P(argument), P(version), P(image), P(tableMetiers), P(tableSlots), P(blocBrut),
                                P(ecran), P(valeurs), P(modifications), P(copieEntete), P(horloge), P(liaison),
                                P(descModule), reinterpret_cast<intptr_t>(progression), P(hLogicDefs),
                                P(hBlockPlay), P(hRungPlay), P(hSerialLink)});
    --g_etat.enCours;
    return code;
}

// The loader's entry with a stop question: the fake never stops.
FAKE_EXPORT int32_t PROGLOAD_ARRETABLE(int32_t cible, int32_t commande, uint8_t* argument, SDllVersion* version,
                                       SImageProgramme* image, uint8_t* tableMetiers, uint8_t* tableSlots,
                                       const uint8_t* blocBrut, SEcranModule* ecran, SValeursCible* valeurs,
                                       const SListeVariables* modifications, uint8_t* copieEntete,
                                       SHorlogeModule* horloge, uint8_t* liaison, const SDescModule* descModule,
                                       ProgressionChargeur progression, void* hLogicDefs, void* hBlockPlay,
                                       void* hRungPlay, void* hSerialLink, ArretChargeur) noexcept
{
    // Going through PROGLOAD keeps overlap counting, log and codes identical; the extra argument
    // does not appear in the log.
    return PROGLOAD(cible, commande, argument, version, image, tableMetiers, tableSlots, blocBrut, ecran, valeurs,
                    modifications, copieEntete, horloge, liaison, descModule, progression, hLogicDefs, hBlockPlay,
                    hRungPlay, hSerialLink);
}

// The count and the address are logged by value, in slots 2 and 3; the buffer is not filled.
FAKE_EXPORT int32_t SERIALLINK(int32_t command, SDllVersion* version, uint8_t* portRecord, int32_t count,
                               uint32_t address, uint8_t* buffer) noexcept
{
    if (command == 0) {
        Version(version, 47);
    }
    return Appel(0, command, {P(version), P(portRecord), count, address, P(buffer)});
}
