// A stand-in loader for the monitoring library's tests: answers with a set
// result, fills the value table and the screen from set contents, and records
// every call.
#include <cstring>
#include <vector>

#include "abi/ProgLoad.h"

// Plays the loader from process-wide state: FAKE_REGLER sets the answer and empties the call log,
// PROGLOAD logs each call and gives that answer, and the other exports let a test look at what
// arrived.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_resultat = 0;
SValeursCible g_valeurs{};
SEcranModule g_ecran{};
std::vector<int32_t> g_commandes;
// A copy, because the library frees its list once the call is over.
SListeVariables g_modifs{};
uint8_t* g_argument = nullptr;
} // namespace

EXPORT void FAKE_REGLER(int32_t resultat, const SValeursCible* valeurs, const SEcranModule* ecran) {
    g_resultat = resultat;
    // A null pointer keeps the contents set earlier.
    if (valeurs != nullptr)
        g_valeurs = *valeurs;
    if (ecran != nullptr)
        g_ecran = *ecran;
    g_commandes.clear();
}
EXPORT int FAKE_NB_APPELS() { return static_cast<int>(g_commandes.size()); }
// The index is not checked; it must be below FAKE_NB_APPELS.
EXPORT int32_t FAKE_COMMANDE(int k) { return g_commandes[static_cast<size_t>(k)]; }
EXPORT const SListeVariables* FAKE_MODIFS() { return &g_modifs; }
EXPORT const uint8_t* FAKE_ARGUMENT() { return g_argument; }

EXPORT int32_t PROGLOAD(int32_t, int32_t commande, uint8_t* argument, SDllVersion*, SImageProgramme*,
                        uint8_t*, uint8_t*, const uint8_t*, SEcranModule* ecran, SValeursCible* valeurs,
                        const SListeVariables* modifs, uint8_t*, SHorlogeModule*, uint8_t*, const SDescModule*,
                        ProgressionChargeur, void*, void*, void*, void*) noexcept {
    // Logged before the result is looked at, so failing calls count too.
    g_commandes.push_back(commande);
    g_argument = argument;
    if (modifs != nullptr)
        g_modifs = *modifs;
    if (g_resultat != 0)
        return g_resultat;
    if (valeurs != nullptr)
        *valeurs = g_valeurs;
    if (ecran != nullptr)
        *ecran = g_ecran;
    return 0;
}
