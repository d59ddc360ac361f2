// Business-slot planning.
#include "Metiers.h"

#include <algorithm>

#include "Octets.h"

namespace progload {

namespace {

struct Fonction {
    uint16_t id;
    int besoin;  // slots needed
};

// Gives each function in `manquantes` a run of free slots; false when one finds none.
bool Placer(const std::vector<Fonction>& fonctions, std::vector<int> manquantes, std::vector<bool>& occupe,
            SPlanMetiers& plan, std::vector<bool>& place) {
    // The largest needs first, so that the small ones fill the gaps.
    std::stable_sort(manquantes.begin(), manquantes.end(),
                     [&](int a, int b) { return fonctions[a].besoin > fonctions[b].besoin; });
    const int n = static_cast<int>(occupe.size());
    bool tout = true;
    for (int f : manquantes) {
        const int besoin = fonctions[f].besoin;
        int exact = -1, plusLong = -1, longueurMax = 0;
        for (int k = 0; k < n;) {
            if (occupe[k]) {
                ++k;
                continue;
            }
            int fin = k;
            while (fin < n && !occupe[fin])
                ++fin;
            const int longueur = fin - k;
            if (longueur == besoin)
                exact = k; // the last run of the exact length
            if (longueur > longueurMax) {
                longueurMax = longueur;
                plusLong = k; // the first of the longest runs
            }
            k = fin;
        }
        const int debut = exact >= 0 ? exact : (longueurMax >= besoin ? plusLong : -1);
        if (debut < 0) {
            tout = false;
            continue;
        }
        std::fill(occupe.begin() + debut, occupe.begin() + debut + besoin, true);
        plan.placements.push_back({f, debut, besoin, false});
        place[f] = true;
    }
    return tout;
}

} // namespace

int PlanifierMetiers(const STableMetier& module, uint8_t* table, SPlanMetiers& plan) {
    const int nbSlots = std::min<int>(module.nbSlots, METIER_NB_SLOTS_MAX);
    const int tailleSlot = module.tailleSlot == 0 ? 256 : module.tailleSlot;
    std::vector<Fonction> fonctions(table[0]);
    for (size_t f = 0; f < fonctions.size(); ++f) {
        const uint8_t* e = table + 4 + size_t{TABLE_METIER_TAILLE_ENTREE} * f;
        fonctions[f] = {Lire16(e), (Lire16(e + 4) + tailleSlot - 1) / tailleSlot};
    }

    // First plan: the functions already in the module stay, the others' slots are erased.
    plan = SPlanMetiers{};
    plan.effacer.assign(static_cast<size_t>(nbSlots), false);
    std::vector<bool> occupe(static_cast<size_t>(nbSlots), false);
    std::vector<bool> place(fonctions.size(), false);
    for (int k = 0; k < nbSlots;) {
        const uint16_t id = module.ids[k];
        if (id == SLOT_LIBRE) {
            ++k;
            continue;
        }
        // A run: its first slot and the continuations after it. A run that
        // starts with a continuation belongs to no function and is erased.
        int fin = k + 1;
        while (fin < nbSlots && module.ids[fin] == SLOT_SUITE)
            ++fin;
        int garde = -1;
        for (size_t f = 0; f < fonctions.size() && id != SLOT_SUITE; ++f)
            if (fonctions[f].id == id && !place[f] && fonctions[f].besoin > 0)
                garde = static_cast<int>(f);
        for (int s = k; s < fin; ++s) {
            occupe[s] = garde >= 0;
            plan.effacer[s] = garde < 0;
        }
        if (garde >= 0) {
            place[garde] = true;
            plan.placements.push_back({garde, k, fin - k, true});
        }
        k = fin;
    }
    std::vector<int> manquantes;
    for (size_t f = 0; f < fonctions.size(); ++f)
        if (!place[f] && fonctions[f].besoin > 0)
            manquantes.push_back(static_cast<int>(f));
    if (Placer(fonctions, manquantes, occupe, plan, place))
        return PROGLOAD_OK;

    // Second plan: from an empty module.
    plan = SPlanMetiers{};
    plan.toutEffacer = true;
    plan.effacer.assign(static_cast<size_t>(nbSlots), false);
    for (int k = 0; k < nbSlots; ++k)
        plan.effacer[k] = module.ids[k] != SLOT_LIBRE;
    occupe.assign(static_cast<size_t>(nbSlots), false);
    place.assign(fonctions.size(), false);
    manquantes.clear();
    for (size_t f = 0; f < fonctions.size(); ++f)
        if (fonctions[f].besoin > 0)
            manquantes.push_back(static_cast<int>(f));
        else
            place[f] = true;
    if (Placer(fonctions, manquantes, occupe, plan, place))
        return PROGLOAD_METIERS_APRES_EFFACEMENT;
    for (size_t f = 0; f < fonctions.size(); ++f)
        table[4 + size_t{TABLE_METIER_TAILLE_ENTREE} * f + 2] = place[f] ? 0 : 1;
    return PROGLOAD_METIERS_NE_TIENNENT_PAS;
}

} // namespace progload
