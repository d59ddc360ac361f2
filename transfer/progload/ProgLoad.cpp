// progload.so: the loader entry PROGLOAD. Binds the logic model and the
// target's library from the handles of each call, then dispatches the command
// to the simulator path or the module path.
#include <dlfcn.h>

#include <cstring>
#include <type_traits>

#include "Chargeur.h"

namespace progload {

// One state serves the whole library. It is built on the first call and outlives each command,
// which is how an opened forcing or a granted permission reaches the next call.
EtatChargeur& Etat() {
    static EtatChargeur etat;
    return etat;
}

// Each language byte is 0 when absent, 1 when inactive and 2 when active; another value is a data
// error. The number is used as an index unchecked, so the caller must keep it below kNbLangues.
int ChoisirLangue(uint8_t* langues, uint8_t numero, bool activer) {
    const uint8_t etat = langues[numero];
    if (etat == 0)
        return PROGLOAD_LANGUE_ABSENTE;
    if (!activer)
        return etat == 2 ? PROGLOAD_OK : etat == 1 ? PROGLOAD_LANGUE_INACTIVE : PROGLOAD_ERR_DONNEES;
    // Choosing the language that is already active changes nothing and has its own result.
    if (etat == 2)
        return PROGLOAD_NON_TRAITE;
    if (etat != 1)
        return PROGLOAD_ERR_DONNEES;
    // The active language is set back first so that only one stays active: {1, 2, 0} with number 0
    // becomes {2, 1, 0}. Absent languages stay 0.
    for (int k = 0; k < kNbLangues; ++k)
        if (langues[k] == 2)
            langues[k] = 1;
    langues[numero] = 2;
    return PROGLOAD_OK;
}

void RemplirImageLue(const EtatChargeur& e, SImageProgramme& image) {
    std::memcpy(image.zone2, e.programme, sizeof image.zone2);
    std::memcpy(image.zone1, e.init, sizeof image.zone1);
    // One clear runs across nbParams and params, which relies on the two lying side by side
    // without padding. It leaves zeros in the entries past the count.
    std::memset(&image.nbParams, 0, sizeof image.nbParams + sizeof image.params);
    image.nbParams = e.params.nombre;
    // Only the entries in use are copied, so the count must not exceed what image.params can hold.
    std::memcpy(image.params, e.params.entrees, sizeof(SVariable) * e.params.nombre);
}

namespace {

template <typename Fn>
Fn Lier(void* handle, const char* nom) {
    // A null handle must not reach dlsym: the usual Linux library takes it as the default search
    // scope and could return a symbol from elsewhere. A missing symbol also gives null, which the
    // callers test.
    return handle == nullptr ? nullptr : reinterpret_cast<Fn>(dlsym(handle, nom));
}

// The order of the checks decides which error wins: the logic model, the version request, the
// target's library, then the command range. An unknown command with no target library therefore
// reports the library.
int Executer(Appel& a) {
    a.modeleLogique = Lier<LogicDefsModeleLogiqueFn>(a.args.hLogicDefs, LOGICDEFS_NOM_MODELE_LOGIQUE);
    a.modeleX = Lier<LogicDefsModeleXFn>(a.args.hLogicDefs, LOGICDEFS_NOM_MODELE_X);
    if (a.modeleLogique == nullptr || a.modeleX == nullptr)
        return PROGLOAD_ERR_BIBLIOTHEQUE;

    // The version is answered before the target is looked at, so it needs the logic model's handle
    // but no simulator or serial link.
    if (a.args.commande == PROGLOAD_CMD_VERSION) {
        if (a.args.version == nullptr)
            return PROGLOAD_ERR_DONNEES;
        *a.args.version = SDllVersion{PROGLOAD_COMPOSANT, PROGLOAD_VERSION_MAJEUR, PROGLOAD_VERSION_MINEUR};
        return PROGLOAD_OK;
    }

    switch (a.args.cible) {
    case PROGLOAD_CIBLE_SIMU_LADDER:
        a.simulateur = Lier<SimulatorEntry>(a.args.hRungPlay, "RUNGPLAY");
        if (a.simulateur == nullptr)
            return PROGLOAD_ERR_BIBLIOTHEQUE;
        break;
    case PROGLOAD_CIBLE_SIMU_FBD:
        a.simulateur = Lier<SimulatorEntry>(a.args.hBlockPlay, "BLOCKPLAY");
        if (a.simulateur == nullptr)
            return PROGLOAD_ERR_BIBLIOTHEQUE;
        break;
    // Any target other than the two simulators is treated as the module.
    default:
        a.serialLink = Lier<void*>(a.args.hSerialLink, "SERIALLINK");
        if (a.serialLink == nullptr)
            return PROGLOAD_ERR_BIBLIOTHEQUE;
        break;
    }

    if (a.args.commande < 1 || a.args.commande > PROGLOAD_CMD_DERNIERE)
        return PROGLOAD_HORS_PLAGE;

    // Only the simulator cases bind this pointer, so it also selects the path.
    if (a.simulateur != nullptr)
        return CheminSimulateur(a);
    return CheminModule(a);
}

} // namespace

} // namespace progload

// PROGLOAD with a stop question: a command that announces its total stops
// between two requests once the question answers non-zero.
extern "C" __attribute__((visibility("default"))) int32_t PROGLOAD_ARRETABLE(
    int32_t cible, int32_t commande, uint8_t* argument, SDllVersion* version, SImageProgramme* image,
    uint8_t* tableMetiers, uint8_t* tableSlots, const uint8_t* blocBrut, SEcranModule* ecran,
    SValeursCible* valeurs, const SListeVariables* modifications, uint8_t* copieEntete,
    SHorlogeModule* horloge, uint8_t* liaison, const SDescModule* descModule,
    ProgressionChargeur progression, void* hLogicDefs, void* hBlockPlay, void* hRungPlay,
    void* hSerialLink, ArretChargeur arret) noexcept
{
    progload::Appel a;
    // The fields are filled by position. The order must follow SArgsChargeur exactly: two swapped
    // handles are both void* and would still compile.
    a.args = SArgsChargeur{cible, commande, argument, version, image, tableMetiers, tableSlots,
                           blocBrut, ecran, valeurs, modifications, copieEntete, horloge, liaison,
                           descModule, progression, hLogicDefs, hBlockPlay, hRungPlay, hSerialLink, arret};
    // The entry is noexcept, so an exception that got past this block would end the host process
    // instead of returning a code.
    try {
        return progload::Executer(a);
    } catch (...) {
        // Only an allocation of the definition cache can throw.
        return PROGLOAD_ERR_DONNEES;
    }
}

// The loader's entry: no stop question, so no stop.
extern "C" __attribute__((visibility("default"))) int32_t PROGLOAD(
    int32_t cible, int32_t commande, uint8_t* argument, SDllVersion* version, SImageProgramme* image,
    uint8_t* tableMetiers, uint8_t* tableSlots, const uint8_t* blocBrut, SEcranModule* ecran,
    SValeursCible* valeurs, const SListeVariables* modifications, uint8_t* copieEntete,
    SHorlogeModule* horloge, uint8_t* liaison, const SDescModule* descModule,
    ProgressionChargeur progression, void* hLogicDefs, void* hBlockPlay, void* hRungPlay,
    void* hSerialLink) noexcept
{
    // The arguments are passed on in the same order, and the null at the end is the stop question.
    return PROGLOAD_ARRETABLE(cible, commande, argument, version, image, tableMetiers, tableSlots, blocBrut, ecran,
                              valeurs, modifications, copieEntete, horloge, liaison, descModule, progression,
                              hLogicDefs, hBlockPlay, hRungPlay, hSerialLink, nullptr);
}

// Keeps the entries' signatures in step with the types the program binds.
static_assert(std::is_same_v<decltype(&PROGLOAD), ProgLoadFn>);
static_assert(std::is_same_v<decltype(&PROGLOAD_ARRETABLE), ProgLoadArretableFn>);
