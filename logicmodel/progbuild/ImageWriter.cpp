// Image writing: header, parameter table, declarations (area 1) and block
// table (area 2), with the byte sizes of both areas for the resource check.
#include <cstring>

#include "Compiler.h"

namespace progbuild {
namespace {

// Turns the work entries of the blocks into the finished program image, in the order header,
// parameter table, declarations, block table. EcrireImage drives it and passes each value to be
// declared to Declarer, which lets ChoisirOpcode pick the record type and appends the words
// through Zone. Word positions (m_mots1, m_mots2) and byte sizes (m_tailleZone1, m_tailleZone2)
// advance side by side but are separate measures, since one word may stand for fewer bytes.
// Identifiers must be allocated and m_module set beforehand, and an error leaves the image partly
// written.
constexpr uint16_t TYPE_LD_INIT_DISPATCHEUR = 158;
constexpr uint16_t TYPE_LD_DISPATCHEUR = 159;

enum GenrePin { GENRE_ENTREE, GENRE_SORTIE, GENRE_VAR_INTERNE };

// Words are written below the last one of an area, which stays 0 and so
// always ends the table.
class Zone {
public:
    // The counter is held by reference, so a new Zone on the same area carries on where the
    // previous one stopped.
    Zone(uint32_t* mots, uint32_t capacite, uint32_t& compteur)
        : m_mots(mots), m_capacite(capacite), m_compteur(compteur) {}
    bool Ecrire(uint32_t mot) {
        // With a capacity of 4, words go to positions 0 to 2 and the fourth write is refused,
        // leaving the last word untouched.
        if (m_compteur + 1 >= m_capacite)
            return false;
        m_mots[m_compteur++] = mot;
        return true;
    }

private:
    uint32_t* m_mots;
    uint32_t m_capacite;
    uint32_t& m_compteur;
};

struct Opcode {
    int32_t refus = 0;      // 83 when the cell refuses what the pin asks for
    uint32_t type = 0;
    bool lien = false;      // the record carries the linked input instead of a value
};

// Declaration type by pin kind, data type, retention and link.
Opcode ChoisirOpcode(int genre, uint32_t code, bool recup, bool lien) {
    // A token has a single record type whatever the pin kind, with no form for retention or a
    // link.
    if (code == TYPE_DONNEE_JETON) {
        if (recup || lien)
            return {PROGBUILD_ERR_INSTRUCTION};
        return {0, 41};
    }
    const bool bit = code == 1 || code == 2;
    // Retention and link play no part for an input, which is declared only for its own constant.
    if (genre == GENRE_ENTREE)
        return {0, bit ? 11u : 12u};
    if (genre == GENRE_SORTIE) {
        // The combined case must be tested first, or a retained and linked output would match the
        // retention test and lose its link. Such an output of code 5 gives 74; with retention
        // alone it gives 16.
        if (recup && lien)
            return {0, bit ? 66u : 74u, true};
        if (recup)
            return {0, bit ? 15u : 16u};
        if (lien)
            return {0, bit ? 65u : 73u, true};
        return {0, bit ? 11u : 12u};
    }
    // Internal bits have a form for retention and one for a link, but none for both at once.
    if (bit) {
        if (recup && lien)
            return {PROGBUILD_ERR_INSTRUCTION};
        if (recup)
            return {0, 17};
        if (lien)
            return {0, 19, true};
        return {0, 13};
    }
    // These codes have a record type for each of the four combinations.
    if (code == 5 || code == 8 || code == 10) {
        if (recup && lien)
            return {0, 68, true};
        if (recup)
            return {0, 64};
        if (lien)
            return {0, 67, true};
        return {0, 63};
    }
    // Codes 4, 7, 6, 9 and 11 take no link: without retention it is ignored.
    const bool octet = code == 4 || code == 7;
    if (recup && lien)
        return {PROGBUILD_ERR_INSTRUCTION};
    if (recup)
        return {0, octet ? 18u : 70u};
    return {0, octet ? 14u : 69u};
}

} // namespace

int32_t Compilateur::Declarer(SImageProgramme& image, const SFctTravail& w, const SAllocation& a,
                              int genre) {
    // Codes 1 to 11 go on, 12 to 14 are reserved, and the rest are unknown.
    if (a.typeDonnee < 1 || a.typeDonnee > 14)
        return PROGBUILD_ERR_TYPE_DONNEE;
    if (a.typeDonnee >= 12)
        return PROGBUILD_ERR_TYPE_RESERVE;
    // A value without an initial value needs no declaration; its record
    // would start with a 0 type word and end the table for every reader.
    if (a.sansValeur)
        return PROGBUILD_OK;
    const bool recup = a.numParamRecup != 0;
    const bool lien = a.numEntreeLien != 0;
    const Opcode op = ChoisirOpcode(genre, a.typeDonnee, recup, lien);
    if (op.refus)
        return op.refus;
    // The retention parameter is numbered from 1 within the same block and must be a BOOL. The
    // range test comes first because it guards the index.
    if (recup && (a.numParamRecup > w.nbParams ||
                  w.params[a.numParamRecup - 1].typeDonnee != TYPE_DONNEE_BOOL))
        return PROGBUILD_ERR_INSTRUCTION;
    // Tested only when the chosen record carries a link, so a link that the record type ignores is
    // not checked. Input and pin must share one data type.
    if (op.lien && (a.numEntreeLien > w.nbEntrees ||
                    w.entrees[a.numEntreeLien - 1].typeDonnee != a.typeDonnee))
        return PROGBUILD_ERR_INSTRUCTION;

    const SDescModule& m = *m_module;
    const uint64_t taillePin = genre == GENRE_VAR_INTERNE
                                   ? (a.classe == CLASSE_VI_BIT ? m.viBit.tailleElement : m.viByte.tailleElement)
                                   : (a.classe == CLASSE_SORTIE_BIT ? m.sortiesBit.tailleElement
                                                                    : m.sortiesByte.tailleElement);
    Zone zone(image.zone1, IMAGE_MOTS_ZONE1, m_mots1);
    // Word order is type, block number, linked input if any, own identifier, retention parameter
    // if any, then the initial value unless linked. A plain bit output takes 4 words (11, number,
    // identifier, value); a retained and linked one takes 5, starting with 66 and without a value.
    bool ok = zone.Ecrire(op.type) && zone.Ecrire(w.numero);
    m_tailleZone1 += 3 + taillePin;
    if (op.lien) {
        const SAllocation& entree = w.entrees[a.numEntreeLien - 1];
        ok = ok && zone.Ecrire(entree.identifiant);
        // An identifier with the operand bit set refers to the parameter area, so it is sized as a
        // parameter.
        m_tailleZone1 += (entree.identifiant & IMAGE_BIT_OPERANDE) ? m.parametres.tailleElement : taillePin;
    }
    ok = ok && zone.Ecrire(a.identifiant);
    if (recup) {
        ok = ok && zone.Ecrire(w.params[a.numParamRecup - 1].identifiant);
        m_tailleZone1 += m.parametres.tailleElement;
    }
    if (!op.lien) {
        ok = ok && zone.Ecrire(a.Valeur());
        // The value fills a whole word in the image but counts for its real size of 1, 2 or 4
        // bytes.
        m_tailleZone1 += a.taille;
    }
    return ok ? PROGBUILD_OK : PROGBUILD_ERR_CAPACITE;
}

int32_t Compilateur::EcrireImage(SImageProgramme& image) {
    // Header: every field but byte 205 and bytes 257-259.
    const auto* source = reinterpret_cast<const uint8_t*>(&m_modele.entete);
    auto* cible = reinterpret_cast<uint8_t*>(&image.entete);
    // Copies bytes 0 to 204, then 51 bytes from 206 to 256. The skipped bytes keep what the target
    // already holds.
    std::memcpy(cible, source, 205);
    std::memcpy(cible + 206, source + 206, 257 - 206);

    uint32_t nbParams = 0;
    auto ajouterParam = [&](const SAllocation& a) {
        // Like the areas, the table keeps its last entry unwritten. Within a block, operands go
        // before parameters.
        if (nbParams + 1 >= IMAGE_NB_PARAMS)
            return false;
        image.params[nbParams++] = {a.typeDonnee, a.identifiant, a.sansValeur ? 0 : a.Valeur()};
        return true;
    };
    for (const SFctTravail& w : m_travail) {
        for (int i = 0; i < w.nbOperandes; ++i)
            if (!ajouterParam(w.operandes[i]))
                return PROGBUILD_ERR_CAPACITE;
        for (const SAllocation& a : w.params)
            if (!ajouterParam(a))
                return PROGBUILD_ERR_CAPACITE;
    }
    image.nbParams = nbParams;

    const SDescModule& m = *m_module;
    m_mots1 = 0;
    m_tailleZone1 = 0;
    for (const SFctTravail& w : m_travail) {
        // The dispatcher gets an extra three-word record ahead of its own declarations, naming its
        // first parameter. Without parameters there is nothing to name.
        if (w.typeId == TYPE_LD_DISPATCHEUR && !w.params.empty()) {
            Zone zone(image.zone1, IMAGE_MOTS_ZONE1, m_mots1);
            if (!(zone.Ecrire(TYPE_LD_INIT_DISPATCHEUR) && zone.Ecrire(w.numero) &&
                  zone.Ecrire(w.params[0].identifiant)))
                return PROGBUILD_ERR_CAPACITE;
            m_tailleZone1 += 3 + m.parametres.tailleElement;
        }
        for (int i = 0; i < w.nbEntrees; ++i)
            if (w.entrees[i].constante)
                if (int32_t rc = Declarer(image, w, w.entrees[i], GENRE_ENTREE))
                    return rc;
        // A link number of 255 marks a value that must not be declared. It has to be filtered
        // here, since Declarer would take any nonzero number for a link.
        for (int i = 0; i < w.nbVarInternes; ++i)
            if (w.varInternes[i].numEntreeLien != LIEN_NON_DECLARE)
                if (int32_t rc = Declarer(image, w, w.varInternes[i], GENRE_VAR_INTERNE))
                    return rc;
        for (int i = 0; i < w.nbSorties; ++i)
            if (w.sorties[i].numEntreeLien != LIEN_NON_DECLARE)
                if (int32_t rc = Declarer(image, w, w.sorties[i], GENRE_SORTIE))
                    return rc;
    }
    // Accounts for the end of the table, which Zone leaves in place without counting a word.
    m_tailleZone1 += 1;

    m_mots2 = 0;
    m_tailleZone2 = 0;
    Zone zone(image.zone2, IMAGE_MOTS_ZONE2, m_mots2);
    // Records carry no pin counts: type, number, then the identifiers of inputs, outputs,
    // operands, internal variables and the first parameter. Two inputs, one output and some
    // parameters make 2 + 2 + 1 + 1 = 6 words.
    for (const SFctTravail& w : m_travail) {
        bool ok = zone.Ecrire(w.typeId) && zone.Ecrire(w.numero);
        m_tailleZone2 += 3;
        for (int i = 0; i < w.nbEntrees; ++i) {
            const SAllocation& a = w.entrees[i];
            ok = ok && zone.Ecrire(a.identifiant);
            // Inputs are sized by data type, unlike outputs and internal variables, which go by
            // memory class.
            m_tailleZone2 += (a.identifiant & IMAGE_BIT_OPERANDE) ? m.parametres.tailleElement
                             : a.typeDonnee >= 1 && a.typeDonnee <= 3 ? m.sortiesBit.tailleElement
                                                                       : m.sortiesByte.tailleElement;
        }
        for (int i = 0; i < w.nbSorties; ++i) {
            ok = ok && zone.Ecrire(w.sorties[i].identifiant);
            m_tailleZone2 += w.sorties[i].classe == CLASSE_SORTIE_BIT ? m.sortiesBit.tailleElement
                                                                      : m.sortiesByte.tailleElement;
        }
        for (int i = 0; i < w.nbOperandes; ++i) {
            ok = ok && zone.Ecrire(w.operandes[i].identifiant);
            m_tailleZone2 += m.parametres.tailleElement;
        }
        for (int i = 0; i < w.nbVarInternes; ++i) {
            ok = ok && zone.Ecrire(w.varInternes[i].identifiant);
            m_tailleZone2 += w.varInternes[i].classe == CLASSE_VI_BIT ? m.viBit.tailleElement
                                                                      : m.viByte.tailleElement;
        }
        // Only the first parameter is named here; all of them are already in the parameter table.
        if (!w.params.empty()) {
            ok = ok && zone.Ecrire(w.params[0].identifiant);
            m_tailleZone2 += m.parametres.tailleElement;
        }
        // Once a write fails, ok stops the later ones, so a single test per block is enough.
        if (!ok)
            return PROGBUILD_ERR_CAPACITE;
    }
    m_tailleZone2 += 1;
    return PROGBUILD_OK;
}

} // namespace progbuild
