// The module path's business-slot commands: list the functions in the slots,
// plan and load the program's functions, erase slots, read the slot table.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Metiers.h"
#include "ModuleInterne.h"
#include "Octets.h"

namespace progload {

namespace {

constexpr int kSlotsEffacesTous = 8;  // command 36 erases the first eight slots
constexpr uint32_t kTailleSlot = 256;

// Entries are two bytes each, so slot 3's entry starts 6 bytes past kTableSlots.
uint32_t AdresseTable(int slot) { return pageModule::kTableSlots + 2u * static_cast<uint32_t>(slot); }

// Erases a slot's page and frees its table entry. Every failure is reported.
int EffacerSlot(CommandeModule& c, int slot) {
    // The page number travels as one byte, so 249 is the last slot that can be named (249 + 6 =
    // 255). Slot 250 is refused before anything is sent.
    if (slot + 6 > 0xFF)
        return PROGLOAD_ERR_DONNEES;
    return c.lien.Commande(5, static_cast<uint8_t>(6 + slot));
}

int LibererEntree(CommandeModule& c, int slot) {
    // Two zero bytes read the same in either byte order, so this write needs no EcrireValeur and
    // no memory map.
    const uint8_t zero[2] = {0, 0};
    return c.lien.EcrireBloc(AdresseTable(slot), 2, zero);
}

// Erases the slots of a range, then frees their table entries.
int EffacerPlage(CommandeModule& c, int premier, int nombre) {
    int r = PROGLOAD_OK;
    // Every page is erased before the first entry is freed: when an erase fails, the table still
    // names the functions of the whole range.
    for (int k = premier; k < premier + nombre; ++k)
        if ((r = EffacerSlot(c, k)) != PROGLOAD_OK)
            return r;
    for (int k = premier; k < premier + nombre; ++k)
        if ((r = LibererEntree(c, k)) != PROGLOAD_OK)
            return r;
    return PROGLOAD_OK;
}

// Carries out a plan: slots to erase, then each function to place.
int ExecuterPlan(CommandeModule& c, const SPlanMetiers& plan, const uint8_t* table) {
    int r = PROGLOAD_OK;
    for (size_t s = 0; s < plan.effacer.size(); ++s) {
        if (!plan.effacer[s])
            continue;
        // Each slot is erased and freed in turn, so a failure leaves the slots before it finished
        // and the slots after it untouched.
        if ((r = EffacerSlot(c, static_cast<int>(s))) != PROGLOAD_OK
            || (r = LibererEntree(c, static_cast<int>(s))) != PROGLOAD_OK)
            return r;
    }
    for (const SPlacementMetier& p : plan.placements) {
        // A function marked as existing keeps its slots and its table entry: nothing is sent for
        // it.
        if (p.existant)
            continue;
        // The table starts with 4 bytes of its own, then entries of fixed size: the id at byte 0,
        // the code size at byte 4, the images from byte 6.
        const uint8_t* entree = table + 4 + size_t{TABLE_METIER_TAILLE_ENTREE} * p.fonction;
        const uint16_t id = Lire16(entree);
        const uint32_t taille = Lire16(entree + 4);
        // The entry holds one code image of the code size per start slot.
        const size_t debutImage = 6 + size_t{taille} * static_cast<size_t>(p.debut);
        // With a size of 100 and start slot 2, the image begins at 6 + 200 = 206 and ends before
        // 306. An image that would run past its entry is refused before this function's slots are
        // erased.
        if (debutImage + taille > TABLE_METIER_TAILLE_ENTREE)
            return PROGLOAD_ERR_DONNEES;
        // The order is erase, code, then table entry, so a step that fails leaves no entry written
        // for code that is not fully there.
        for (int s = p.debut; s < p.debut + p.nombre; ++s)
            if ((r = EffacerSlot(c, s)) != PROGLOAD_OK)
                return r;
        // The slots' room past the code is sent as zeros.
        std::vector<uint8_t> code(kTailleSlot * static_cast<uint32_t>(p.nombre), 0);
        // The copy is capped at the room of the slots. A code of 300 bytes in two slots fills 300
        // of 512 bytes and the last 212 stay zero.
        std::memcpy(code.data(), entree + debutImage, std::min<size_t>(taille, code.size()));
        if ((r = c.lien.EcrireBloc(pageModule::kSlots + kTailleSlot * static_cast<uint32_t>(p.debut),
                                   static_cast<uint32_t>(code.size()), code.data()))
            != PROGLOAD_OK)
            return r;
        // One write covers the entries of all the function's slots. For three slots it holds the
        // id in the module's byte order, then FF FF FF FF for the two that follow.
        std::vector<uint8_t> ids(2u * static_cast<uint32_t>(p.nombre), 0xFF);
        EcrireValeur(ids.data(), 2, id, c.carte);
        if ((r = c.lien.EcrireBloc(AdresseTable(p.debut), static_cast<uint32_t>(ids.size()), ids.data()))
            != PROGLOAD_OK)
            return r;
    }
    return PROGLOAD_OK;
}

} // namespace

// The answer holds the number of functions in byte 0 and, from byte 2, six bytes for each: id low
// byte first, first slot, two bytes of the slot's page, slot count. Byte 0 is written only on
// success, so after a failure the records must not be used.
int ModuleListerMetiers(CommandeModule& c) {
    uint8_t* sortie = c.a.args.tableSlots;
    if (sortie == nullptr)
        return PROGLOAD_ERR_DONNEES;
    int r = CarteEtSlots(c);
    if (r != PROGLOAD_OK)
        return r;
    const STableMetier& t = c.etat.metiersModule;
    uint8_t trouves = 0;
    for (int k = 0; k < t.nbSlots; ++k) {
        const uint16_t id = t.ids[k];
        // The loop steps by single slots, so the slots that continue a function are skipped here
        // and only its first slot makes a record.
        if (id == SLOT_LIBRE || id == SLOT_SUITE)
            continue;
        uint8_t page[64];
        if ((r = c.lien.LireBloc(pageModule::kSlots + kTailleSlot * static_cast<uint32_t>(k), sizeof page, page))
            != PROGLOAD_OK)
            return r;
        // Counts the first slot and the continuation entries right after it: an id followed by two
        // SLOT_SUITE gives 3. The run also ends at the last slot of the table.
        int nombre = 1;
        while (k + nombre < t.nbSlots && t.ids[k + nombre] == SLOT_SUITE)
            ++nombre;
        uint8_t* e = sortie + 2 + 6 * trouves;
        e[0] = static_cast<uint8_t>(id);
        e[1] = static_cast<uint8_t>(id >> 8);
        e[2] = static_cast<uint8_t>(k);
        e[3] = page[3];
        e[4] = page[4];
        e[5] = static_cast<uint8_t>(nombre);
        ++trouves;
    }
    sortie[0] = trouves;
    return PROGLOAD_OK;
}

int ModulePlacerMetiers(CommandeModule& c, bool ecrire) {
    uint8_t* table = c.a.args.tableMetiers;
    if (table == nullptr)
        return PROGLOAD_ERR_DONNEES;
    int r = CarteEtSlots(c);
    if (r != PROGLOAD_OK)
        return r;
    SPlanMetiers plan;
    const int plannifie = PlanifierMetiers(c.etat.metiersModule, table, plan);
    // A dry run returns the plan's result, and a plan that does not fit returns before anything in
    // the module changes. Past this point the result is that of the execution.
    if (!ecrire || plannifie == PROGLOAD_METIERS_NE_TIENNENT_PAS)
        return plannifie;
    return ExecuterPlan(c, plan, table);
}

int ModuleEffacerSlots(CommandeModule& c) { return EffacerPlage(c, 0, kSlotsEffacesTous); }

int ModuleLireSlots(CommandeModule& c) {
    uint8_t* arg = c.a.args.argument;
    if (arg == nullptr)
        return PROGLOAD_ERR_DONNEES;
    // The map step comes first because the number of slots sets the length read. The entries land
    // raw in the argument, which must have room for two bytes per slot.
    const int r = EtapeCarte(c);
    if (r != PROGLOAD_OK)
        return r;
    return c.lien.LireBloc(pageModule::kTableSlots, 2u * c.carte.nombreSlotsMetier, arg);
}

// Command 38: the slots of one function, argument byte 0 its first slot and
// byte 1 their count.
int ModuleEffacerMetier(CommandeModule& c) {
    const uint8_t* arg = c.a.args.argument;
    if (arg == nullptr)
        return PROGLOAD_ERR_DONNEES;
    int r = CarteEtSlots(c);
    if (r != PROGLOAD_OK)
        return r;
    const STableMetier& t = c.etat.metiersModule;
    const int premier = arg[0];
    const int nombre = arg[1];
    // The range test stands before the table accesses and keeps them inside the table: with 8
    // slots, first 7 and count 2 give 9 and are refused.
    if (nombre == 0 || premier + nombre > t.nbSlots || t.ids[premier] == SLOT_LIBRE || t.ids[premier] == SLOT_SUITE)
        return PROGLOAD_ERR_DONNEES;
    // Each further slot must continue the function, so a count that is too large cannot erase the
    // start of the next one.
    for (int k = premier + 1; k < premier + nombre; ++k)
        if (t.ids[k] != SLOT_SUITE)
            return PROGLOAD_ERR_DONNEES;
    return EffacerPlage(c, premier, nombre);
}

} // namespace progload
