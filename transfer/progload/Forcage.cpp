// Latching, momentary forcing and release in the forcing tables.
#include "Forcage.h"

#include <algorithm>
#include <cstring>

#include "Octets.h"

namespace progload {

namespace {

// Applies a forcing change to the tables in their 6-byte entry form, and separately re-encodes
// those tables into the addresses and values sent to the module. A change is validated against the
// memory map first, then handled by operation: momentary forcing replaces the fugitive record,
// while latching and release edit the latched table. Used latched entries stay packed at the
// front, so the count bounds every search and marks where the next entry goes. The encoders only
// read the tables, and tell a free entry or a word from the kind bytes left there.
uint8_t* Entree(uint8_t* verrou, uint32_t k) { return verrou + FORCAGE_TAILLE_ENTREE * k; }
uint16_t IndexDe(const uint8_t* e) { return Lire16(e + 2); }

void Remplir(uint8_t* e, uint8_t type, uint32_t index, uint8_t valeur) {
    e[0] = type;
    e[1] = 0;
    e[2] = static_cast<uint8_t>(index);
    e[3] = static_cast<uint8_t>(index >> 8);
    e[4] = valeur;
    e[5] = 0;
}

// Position of the used entry of that kind and index, or -1. Kinds are matched
// too: a bit and a byte may share an index number.
int Chercher(uint8_t* verrou, uint16_t nombre, uint8_t type, uint32_t index) {
    for (uint16_t k = 0; k < nombre; ++k) {
        const uint8_t* e = Entree(verrou, k);
        if (e[0] == type && IndexDe(e) == index)
            return k;
    }
    return -1;
}

// Frees entry p, moving the last used entry into its place.
void Retirer(uint8_t* verrou, uint16_t& nombre, int p) {
    // Needs at least one used entry. Releasing entry 1 of 4 copies entry 3 over it, then clears
    // entry 3, so order is not kept and positions found earlier may be stale.
    const uint16_t dernier = static_cast<uint16_t>(nombre - 1);
    if (p != dernier)
        std::memcpy(Entree(verrou, p), Entree(verrou, dernier), FORCAGE_TAILLE_ENTREE);
    // The vacated entry must be zeroed because CoderVerrouModule encodes entries beyond the count
    // as well.
    std::memset(Entree(verrou, dernier), 0, FORCAGE_TAILLE_ENTREE);
    --nombre;
}

} // namespace

int AppliquerForcage(const SForcage& f, uint16_t& nombreIo, uint16_t capacite, uint8_t* verrou,
                     uint8_t* fugitif, const SCarteMemoire& carte, int cible) {
    const uint32_t index = (uint32_t{f.indexHaut} << 8) | f.indexBas;
    const uint32_t nbBits = carte.zones[0].nombre;
    const uint32_t nbOctets = carte.zones[1].nombre;
    bool objetValide = false;
    switch (f.objet) {
    case FORCAGE_BIT: objetValide = index < nbBits; break;
    case FORCAGE_OCTET: objetValide = index < nbOctets; break;
    // A word also needs the byte after its index, so with 100 bytes the last valid index is 98.
    // The test for at least one byte keeps the unsigned subtraction from wrapping when the area is
    // empty.
    case FORCAGE_MOT: objetValide = nbOctets >= 1 && index < nbOctets - 1; break;
    default: break;
    }
    // The object is checked whatever the operation, release of everything included.
    if (!objetValide || f.operation < FORCAGE_FUGITIF || f.operation > FORCAGE_LIBERER_TOUT)
        return PROGLOAD_FORCAGE_INVALIDE;

    // Works on a copy of the count, capped so that searches stay inside the table. The caller's
    // count is written only on success.
    uint16_t nombre = std::min(nombreIo, capacite);
    const uint8_t type = f.objet == FORCAGE_BIT ? ENTREE_BIT : ENTREE_OCTET;
    const bool basEnPremier = carte.ordreOctets != 0;
    // A word's two bytes: the byte at the index and the one after it.
    const uint8_t valeurIndex = basEnPremier ? f.valeurBas : f.valeurHaut;
    // For the word 0x1234 with the low byte first, the index gets 0x34 and the next byte 0x12;
    // otherwise the two are swapped.
    const uint8_t valeurSuivant = basEnPremier ? f.valeurHaut : f.valeurBas;

    switch (f.operation) {
    case FORCAGE_FUGITIF: {
        uint8_t rec[FORCAGE_TAILLE_FUGITIF] = {};
        if (f.objet != FORCAGE_MOT) {
            Remplir(rec, type, index, f.valeurBas);
        } else {
            // The simulators follow the map's byte order, but the module always takes the high
            // byte first here.
            uint8_t premier = 0;
            uint8_t second = 0;
            if (cible == PROGLOAD_CIBLE_SIMU_FBD || cible == PROGLOAD_CIBLE_SIMU_LADDER) {
                premier = valeurIndex;
                second = valeurSuivant;
            } else if (cible == PROGLOAD_CIBLE_MODULE) {
                premier = f.valeurHaut;
                second = f.valeurBas;
            } else {
                return PROGLOAD_FORCAGE_INVALIDE;
            }
            Remplir(rec, ENTREE_OCTET, index, premier);
            Remplir(rec + 6, ENTREE_OCTET, index + 1, second);
        }
        // The whole record is replaced, so a bit or byte leaves the second half zero and no
        // earlier word shows through.
        std::memcpy(fugitif, rec, sizeof rec);
        return PROGLOAD_OK;
    }
    case FORCAGE_VERROUILLER: {
        if (f.objet != FORCAGE_MOT) {
            const int e = Chercher(verrou, nombre, type, index);
            if (e >= 0) {
                Entree(verrou, e)[4] = f.valeurBas;
            } else {
                // Only a new entry needs room: an object already latched can change value in a
                // full table.
                if (nombre >= capacite)
                    return PROGLOAD_FORCAGE_PLEIN;
                Remplir(Entree(verrou, nombre++), type, index, f.valeurBas);
            }
            nombreIo = nombre;
            return PROGLOAD_OK;
        }
        const int e0 = Chercher(verrou, nombre, ENTREE_OCTET, index);
        const int e1 = Chercher(verrou, nombre, ENTREE_OCTET, index + 1);
        // A word is refused when its first byte is latched without the second.
        if (e0 >= 0 && e1 < 0)
            return PROGLOAD_FORCAGE_INVALIDE;
        // The byte after the index may already be latched on its own: it is
        // updated in place rather than entered twice.
        const int manquants = (e0 < 0 ? 1 : 0) + (e1 < 0 ? 1 : 0);
        // Room for both bytes is checked before either is written, so a failure leaves no
        // half-latched word. With 9 of 10 entries used and both bytes missing, 1 is less than 2
        // and the table counts as full.
        if (capacite - nombre < manquants)
            return PROGLOAD_FORCAGE_PLEIN;
        if (e0 >= 0)
            Entree(verrou, e0)[4] = valeurIndex;
        else
            Remplir(Entree(verrou, nombre++), ENTREE_OCTET, index, valeurIndex);
        if (e1 >= 0)
            Entree(verrou, e1)[4] = valeurSuivant;
        else
            Remplir(Entree(verrou, nombre++), ENTREE_OCTET, index + 1, valeurSuivant);
        nombreIo = nombre;
        return PROGLOAD_OK;
    }
    case FORCAGE_LIBERER: {
        if (f.objet != FORCAGE_MOT) {
            const int e = Chercher(verrou, nombre, type, index);
            if (e < 0)
                return PROGLOAD_FORCAGE_INTROUVABLE;
            Retirer(verrou, nombre, e);
        } else {
            const int e0 = Chercher(verrou, nombre, ENTREE_OCTET, index);
            const int e1 = Chercher(verrou, nombre, ENTREE_OCTET, index + 1);
            // Both bytes must be latched before either is released.
            if (e0 < 0 || e1 < 0)
                return PROGLOAD_FORCAGE_INTROUVABLE;
            // The later position first: freeing it cannot move the other.
            Retirer(verrou, nombre, std::max(e0, e1));
            // The count has already dropped by one. With positions 2 and 4 of 5, the first call
            // clears 4 and this one moves entry 3 into 2.
            Retirer(verrou, nombre, std::min(e0, e1));
        }
        nombreIo = nombre;
        return PROGLOAD_OK;
    }
    default: // FORCAGE_LIBERER_TOUT
        // Clears the full capacity rather than the used part; the fugitive record is left alone.
        std::memset(verrou, 0, size_t{FORCAGE_TAILLE_ENTREE} * capacite);
        nombreIo = 0;
        return PROGLOAD_OK;
    }
}

namespace {

// The module address of a table entry's object and its kind bits.
void AdresseModule(const uint8_t* e, const SCarteMemoire& carte, uint8_t marqueOctet, uint8_t* sortie) {
    const uint32_t index = IndexDe(e);
    switch (e[0]) {
    case ENTREE_BIT: {
        const uint32_t a = carte.zones[0].base + index;
        // No mask is needed, since 0xE0 sets bits 5-7 whatever the address holds there.
        sortie[0] = static_cast<uint8_t>((a >> 8) | 0xE0);
        sortie[1] = static_cast<uint8_t>(a);
        break;
    }
    case ENTREE_OCTET: {
        const uint32_t a = carte.zones[1].base + index;
        // The mask keeps address bits out of the kind bits: address 0x0345 gives 0x23, 0x45 with
        // mark 0x20, and 0x43, 0x45 with 0x40.
        sortie[0] = static_cast<uint8_t>(((a >> 8) & 0x1F) | marqueOctet);
        sortie[1] = static_cast<uint8_t>(a);
        break;
    }
    default:
        sortie[0] = static_cast<uint8_t>((index >> 8) & 0x1F);
        sortie[1] = static_cast<uint8_t>(index);
        break;
    }
}

} // namespace

void CoderVerrouModule(const uint8_t* verrou, uint16_t capacite, const SCarteMemoire& carte, uint8_t* sortie) {
    // Free entries are encoded too, so entry k is always at byte 3k and a cleared one comes out as
    // three zeros.
    for (uint16_t k = 0; k < capacite; ++k) {
        const uint8_t* e = verrou + FORCAGE_TAILLE_ENTREE * k;
        uint8_t* s = sortie + 3 * k;
        AdresseModule(e, carte, 0x20, s);
        s[2] = e[4];
    }
}

void CoderFugitifModule(const uint8_t* fugitif, const SCarteMemoire& carte, uint8_t sortie[4]) {
    // Only the first half supplies an address; a word's second half contributes just its value.
    AdresseModule(fugitif, carte, 0x40, sortie);
    // The second half's kind is what separates a word from a single byte.
    const bool mot = fugitif[0] == ENTREE_OCTET && fugitif[6] == ENTREE_OCTET;
    sortie[2] = mot ? fugitif[4] : 0;
    sortie[3] = mot ? fugitif[6 + 4] : fugitif[4];
}

} // namespace progload
