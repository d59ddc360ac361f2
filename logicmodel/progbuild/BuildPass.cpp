// Build pass: generation order, and an identifier for every pin, operand,
// parameter, internal variable and constant input.
#include <algorithm>
#include <cstring>

#include "Compiler.h"

namespace progbuild {
namespace {

// Orders the blocks by rank, then walks them twice. The first walk gives outputs, operands,
// parameters and internal variables their identifiers, mostly from running counters; the second
// connects each input to its source's identifier or gives it a constant. Two walks are needed
// because an input may refer to a block placed later in the order. Results go to one work record
// per block, found from its slot through m_travailDuSlot, and are copied to the links the blocks
// carry. The first error code ends the allocation.
constexpr uint16_t TYPE_DISPLAY = 7;
constexpr uint16_t TYPE_TIME_SW = 29;
constexpr uint16_t TYPE_LD_HORLOGE = 155;
constexpr uint16_t TYPE_LD_DISPATCHEUR = 159;

// Both bounds are included. These types borrow their first parameter from a time switch instead of
// allocating one.
bool EstModifTimeProg(uint16_t type) { return type >= 350 && type <= 359; }

// Size of an operand or parameter value: every code from 1 to 14 but 12.
int32_t TailleParam(uint32_t code, uint8_t& taille) {
    // 12 lies within 1 to 14, so it is tested first to get its own error code. On error taille is
    // left unchanged.
    if (code == 12)
        return PROGBUILD_ERR_TYPE_RESERVE;
    if (code < 1 || code > 14)
        return PROGBUILD_ERR_TYPE_DONNEE;
    taille = uint8_t(TailleTypeDonnee(code));
    return PROGBUILD_OK;
}

// Size of an output, internal-variable or input value: codes 1-11.
int32_t TaillePin(uint32_t code, uint8_t& taille) {
    // Codes 13 and 14 are refused here although TailleParam accepts them.
    if (code >= 12 && code <= 14)
        return PROGBUILD_ERR_TYPE_RESERVE;
    if (code < 1 || code > 14)
        return PROGBUILD_ERR_TYPE_DONNEE;
    taille = uint8_t(TailleTypeDonnee(code));
    return PROGBUILD_OK;
}

// Bit values advance a counter by one; other values advance theirs by their size.
bool EstBit(uint32_t code) { return code >= 1 && code <= 3; }

// Stores the value low byte first: 0x1234 with size 2 gives 0x34, 0x12. The size must already be
// set, and bytes beyond it are not written.
void PoserValeur(SAllocation& a, uint32_t valeur) {
    if (valeur == VALEUR_ABSENTE) {
        a.sansValeur = 1;
        return;
    }
    a.sansValeur = 0;
    // The limit of 4 also keeps the shift below 32 bits, beyond which it would be undefined.
    for (int k = 0; k < a.taille && k < 4; ++k)
        a.valeur[k] = uint8_t(valeur >> (8 * k));
}

// The type is part of the key, so equal bytes of different types do not share an identifier. The
// explicit lengths keep zero bytes in the string.
std::string CleConstante(const SAllocation& a) {
    std::string cle(reinterpret_cast<const char*>(&a.typeDonnee), sizeof a.typeDonnee);
    cle.append(reinterpret_cast<const char*>(a.valeur), sizeof a.valeur);
    return cle;
}

} // namespace

// Keeps the operands and parameters of one block on the same page, by moving the counter to the
// next page when they would cross a boundary. It must run before they are allocated, since the
// allocators advance m_params without any check of their own.
int32_t Compilateur::AlignerPage(const std::vector<uint32_t>& codes) {
    uint32_t total = 0;
    for (uint32_t code : codes) {
        uint8_t taille = 0;
        if (int32_t rc = TailleParam(code, taille))
            return rc;
        total += taille;
    }
    const uint32_t s = m_params;
    // Nothing to place: the counter stays, even on a page boundary.
    if (total == 0 || uint16_t(s + total) == 0)
        return PROGBUILD_OK;
    // The last byte must stay below 8192: from 8190, a total of 2 ends at 8191 and passes, 3 is
    // refused.
    if (s + total - 1 >= 8192)
        return PROGBUILD_ERR_CAPACITE;
    const uint32_t p = m_taillePage;
    // Integer division rounds down to the page start: with pages of 256, counter 700 gives 512.
    // The page size must not be zero.
    const uint32_t debutPage = p * (s / p);
    // With pages of 256 and counter 250, a total of 6 ends at 255 and stays, while 10 would end at
    // 259 and moves the counter to 256.
    if (s + total - 1 - debutPage >= p)
        m_params = uint16_t(debutPage + p);
    return PROGBUILD_OK;
}

// The identifier goes both to the work record, which Balayage2 reads to connect inputs, and to the
// block's link when it has one.
int32_t Compilateur::AllouerSortie(SFctTravail& w, SFctCompil& b, const SDefFonction& def, int i) {
    const SDefSortie& d = def.sorties[i];
    SAllocation& a = w.sorties[i];
    a.typeDonnee = d.typeDonnee;
    if (int32_t rc = TaillePin(a.typeDonnee, a.taille))
        return rc;
    if (EstBit(a.typeDonnee)) {
        a.classe = CLASSE_SORTIE_BIT;
        // In a ladder the output bit is the element's own grid cell, found from the block number,
        // so the bit counter does not move.
        if (m_ladder) {
            uint32_t cellule = 0;
            if (int32_t rc = Cellule(w.numero, cellule))
                return rc;
            a.identifiant = uint16_t(cellule);
        } else {
            a.identifiant = m_sortiesBit++;
        }
    } else {
        a.classe = CLASSE_SORTIE_MOT;
        // The identifier is the counter before the advance: at 10 with size 4, this output gets 10
        // and the next one 14.
        a.identifiant = m_sortiesMot;
        m_sortiesMot = uint16_t(m_sortiesMot + a.taille);
    }
    PoserValeur(a, d.valeurInit);
    // The recovery parameter and linked input are copied only for an output that has an initial
    // value.
    if (!a.sansValeur) {
        a.numParamRecup = d.numParamRecup;
        a.numEntreeLien = uint8_t(d.numEntreeLien & 0xFF);
    }
    if (auto* lien = static_cast<SLienSortie*>(b.sorties[i].lien))
        lien->identifiant = a.identifiant;
    return PROGBUILD_OK;
}

// Works as for outputs but with separate counters, so the two numberings may overlap; the class
// tells them apart. The identifier is returned in the block's own array, not through a link.
int32_t Compilateur::AllouerVarInterne(SFctTravail& w, SFctCompil& b, const SDefFonction& def, int i) {
    const SDefVarInterne& d = def.varInternes[i];
    SAllocation& a = w.varInternes[i];
    a.typeDonnee = d.typeDonnee;
    if (int32_t rc = TaillePin(a.typeDonnee, a.taille))
        return rc;
    if (EstBit(a.typeDonnee)) {
        a.classe = CLASSE_VI_BIT;
        a.identifiant = m_viBit++;
    } else {
        a.classe = CLASSE_VI_MOT;
        a.identifiant = m_viMot;
        m_viMot = uint16_t(m_viMot + a.taille);
    }
    PoserValeur(a, d.valeurInit);
    if (!a.sansValeur) {
        a.numParamRecup = d.numParamRecup;
        a.numEntreeLien = d.numEntreeLien;
    }
    b.idVarInternes[i] = a.identifiant;
    return PROGBUILD_OK;
}

int32_t Compilateur::AllouerOperande(SFctTravail& w, SFctCompil& b, const SDefFonction& def, int i) {
    const SDefPin& d = def.operandes[i];
    SAllocation& a = w.operandes[i];
    a.typeDonnee = d.typeDonnee;
    if (int32_t rc = TailleParam(a.typeDonnee, a.taille))
        return rc;
    a.classe = CLASSE_PARAMETRE;
    a.identifiant = m_params;
    m_params = uint16_t(m_params + a.taille);
    auto* lien = static_cast<SLienOperande*>(b.operandes[i].lien);
    // The definition decides whether there is a value at all: if it has none, the link's value is
    // ignored. Otherwise the link's value replaces the default.
    if (d.valeur == VALEUR_ABSENTE)
        a.sansValeur = 1;
    else
        PoserValeur(a, lien ? lien->valeur : d.valeur);
    if (lien)
        lien->identifiant = a.identifiant;
    return PROGBUILD_OK;
}

// The caller passes sansValeur separately because the absence may come from the definition even
// when valeur holds a usable number from a link.
int32_t Compilateur::AllouerParam(SFctTravail& w, SFctCompil& b, int i, uint32_t code,
                                  uint32_t valeur, bool sansValeur) {
    SAllocation& a = w.params[i];
    a.typeDonnee = code;
    if (int32_t rc = TailleParam(code, a.taille))
        return rc;
    a.classe = CLASSE_PARAMETRE;
    a.identifiant = m_params;
    m_params = uint16_t(m_params + a.taille);
    if (sansValeur)
        a.sansValeur = 1;
    else
        PoserValeur(a, valeur);
    if (auto* lien = static_cast<SLienParam*>(b.params[i].lien))
        lien->identifiant = a.identifiant;
    return PROGBUILD_OK;
}

// Returns the time switch that feeds the first input of b, or null if any condition fails. n is
// the position of b in the generation order. It changes nothing, so Construire can call it again
// to mark faulty blocks.
const SFctCompil* Compilateur::TimeSwDuModif(const SFctCompil& b, int n) const {
    const SEntreeCompil& entree = b.entrees[0];
    const auto* lien = static_cast<const SLienEntree*>(entree.lien);
    if (lien == nullptr || lien->sortie == nullptr)
        return nullptr;
    const SPinRef* ref = Proprietaire(lien->sortie, GroupePin::Sortie);
    // The source must be generated, and earlier than b: at n = 3 only positions 0 to 2 are
    // accepted. A later one would not yet have its parameter identifier.
    if (ref == nullptr || m_travailDuSlot[ref->slot] < 0 || m_travailDuSlot[ref->slot] >= n)
        return nullptr;
    const SFctCompil& timeSw = *Bloc(ref->slot);
    // Only the second output of a time switch qualifies, and its type must match the input's.
    if (timeSw.typeId != TYPE_TIME_SW || ref->index != 1 ||
        timeSw.sorties[1].typeDonnee != entree.typeDonnee)
        return nullptr;
    // A modifier with parameters works on the time program's first one.
    if (b.nbParams != 0 && (timeSw.nbParams == 0 || timeSw.params[0].lien == nullptr))
        return nullptr;
    return &timeSw;
}

int32_t Compilateur::ControlerModifTimeProg(SFctTravail& w, SFctCompil& b, int n) {
    const SFctCompil* source = TimeSwDuModif(b, n);
    if (source == nullptr)
        return PROGBUILD_ERR_MODIF_TIME_PROG;
    const SFctCompil& timeSw = *source;
    if (w.nbParams == 0)
        return PROGBUILD_OK;
    const auto* lienParam = static_cast<const SLienParam*>(timeSw.params[0].lien);
    // The modifier works on the time program's own first parameter memory.
    SAllocation& a = w.params[0];
    a.typeDonnee = timeSw.params[0].typeDonnee;
    if (a.typeDonnee == 12 || a.typeDonnee < 1 || a.typeDonnee > 14)
        return PROGBUILD_ERR_TYPE_DONNEE;
    a.taille = uint8_t(TailleTypeDonnee(a.typeDonnee));
    // AllouerParam wrote this identifier when the time switch was processed earlier in the same
    // walk. It is shared, so m_params does not advance.
    a.identifiant = lienParam->identifiant;
    a.classe = CLASSE_PARAMETRE;
    PoserValeur(a, lienParam->valeur);
    if (auto* propre = static_cast<SLienParam*>(b.params[0].lien))
        propre->identifiant = a.identifiant;
    return PROGBUILD_OK;
}

// Allocates everything in a block except its inputs. The page alignment has to come before the
// operands and parameters, and the "INV" rule last, because it overwrites fields set by the
// allocators.
int32_t Compilateur::Balayage1(SFctTravail& w, SFctCompil& b, const SDefFonction& def, int n) {
    w.typeId = def.typeId;
    // The last byte is not copied, so it keeps the terminator left by the cleared record.
    std::memcpy(w.nom, def.nom, sizeof w.nom - 1);
    w.numero = b.numero;
    w.nbEntrees = def.nbEntrees;
    w.nbSorties = def.nbSorties;
    w.nbOperandes = def.nbOperandes;
    w.nbVarInternes = def.nbVarInternes;
    const uint16_t type = def.typeId;
    // For these types the block, not the definition, gives the number and types of the parameters.
    const bool propres = type == TYPE_DISPLAY || type == TYPE_TIME_SW || type == TYPE_LD_HORLOGE ||
                         type == TYPE_LD_DISPATCHEUR || EstModifTimeProg(type);
    // This count comes from the block, so it is checked before it is used to index the block's
    // parameters.
    if (propres) {
        if (b.nbParams > COMPIL_NB_PARAMS)
            return PROGBUILD_ERR_CAPACITE;
        w.nbParams = b.nbParams;
    } else {
        w.nbParams = def.nbParams;
    }
    w.params.assign(w.nbParams, SAllocation{});
    // Entries start without a value, so one that no allocator reaches is not taken for a real
    // zero.
    for (SAllocation& a : w.params)
        a.sansValeur = 1;
    for (SAllocation& a : w.varInternes)
        a.sansValeur = 1;
    for (SAllocation& a : w.entrees)
        a.constante = 1;

    for (int i = 0; i < w.nbSorties; ++i)
        if (int32_t rc = AllouerSortie(w, b, def, i))
            return rc;

    // Collects the types whose sizes must fit together on a page. A modifier lists only its
    // operands, since its parameter uses memory the time switch already has.
    std::vector<uint32_t> codes;
    if (EstModifTimeProg(type)) {
        for (int i = 0; i < w.nbOperandes; ++i)
            codes.push_back(b.operandes[i].typeDonnee);
    } else if (propres) {
        if (type != TYPE_LD_DISPATCHEUR) {
            for (int i = 0; i < w.nbOperandes; ++i)
                codes.push_back(b.operandes[i].typeDonnee);
            for (int i = 0; i < w.nbParams; ++i)
                codes.push_back(b.params[i].typeDonnee);
        }
    } else {
        for (int i = 0; i < w.nbOperandes; ++i)
            codes.push_back(def.operandes[i].typeDonnee);
        for (int i = 0; i < w.nbParams; ++i)
            codes.push_back(def.params[i].typeDonnee);
    }
    if (type != TYPE_LD_DISPATCHEUR)
        if (int32_t rc = AlignerPage(codes))
            return rc;

    for (int i = 0; i < w.nbOperandes; ++i)
        if (int32_t rc = AllouerOperande(w, b, def, i))
            return rc;

    if (EstModifTimeProg(type)) {
        if (int32_t rc = ControlerModifTimeProg(w, b, n))
            return rc;
    } else if (propres) {
        for (int i = 0; i < w.nbParams; ++i) {
            const auto* lien = static_cast<const SLienParam*>(b.params[i].lien);
            // Without a link the value is 0, which still counts as a value; only a link holding
            // VALEUR_ABSENTE gives none.
            const uint32_t valeur = lien ? lien->valeur : 0;
            if (int32_t rc = AllouerParam(w, b, i, b.params[i].typeDonnee, valeur,
                                          valeur == VALEUR_ABSENTE))
                return rc;
        }
    } else {
        for (int i = 0; i < w.nbParams; ++i) {
            const auto* lien = static_cast<const SLienParam*>(b.params[i].lien);
            // An absent default wins over a link's value, as for operands.
            const uint32_t defaut = def.params[i].valeur;
            if (int32_t rc = AllouerParam(w, b, i, def.params[i].typeDonnee,
                                          lien ? lien->valeur : defaut, defaut == VALEUR_ABSENTE))
                return rc;
        }
    }

    for (int i = 0; i < w.nbVarInternes; ++i)
        if (int32_t rc = AllouerVarInterne(w, b, def, i))
            return rc;

    if (!propres) {
        // A block whose "INV" input the chart pre-pass fed from a resettable
        // initial step is driven by that step: none of its values is declared.
        bool sortieJeton = false;
        // The token type is looked for in the block's outputs, not in the definition, whose types
        // may differ.
        for (int i = 0; i < def.nbSorties; ++i)
            sortieJeton |= b.sorties[i].typeDonnee == TYPE_DONNEE_JETON;
        bool entreeInv = false;
        for (int i = 0; i < def.nbEntrees; ++i) {
            const auto* lien = static_cast<const SLienEntree*>(b.entrees[i].lien);
            // Only the first three characters are compared, so any label starting with INV
            // matches; the input must also be connected to an output.
            entreeInv |= b.entrees[i].label != nullptr && std::strncmp(b.entrees[i].label, "INV", 3) == 0 &&
                         lien != nullptr && lien->sortie != nullptr;
        }
        // Both conditions are required. The identifiers already given remain in use; only the link
        // number is replaced.
        if (sortieJeton && entreeInv) {
            for (int i = 0; i < w.nbSorties; ++i)
                w.sorties[i].numEntreeLien = LIEN_NON_DECLARE;
            for (int i = 0; i < w.nbVarInternes; ++i)
                w.varInternes[i].numEntreeLien = LIEN_NON_DECLARE;
        }
    }
    return PROGBUILD_OK;
}

// Resolves each input as a connection, a ladder cell, a shared constant or a new constant. It
// needs the first walk finished for all blocks, because it copies allocations from m_travail.
int32_t Compilateur::Balayage2(SFctTravail& w, SFctCompil& b, const SDefFonction& def) {
    for (int i = 0; i < w.nbEntrees; ++i) {
        SAllocation& a = w.entrees[i];
        auto* lien = static_cast<SLienEntree*>(b.entrees[i].lien);
        if (lien != nullptr && (lien->sortie != nullptr || lien->operande != nullptr)) {
            // If a link carries both an output and an operand, the output is used.
            const bool parOperande = lien->sortie == nullptr;
            const SPinRef* ref = parOperande ? Proprietaire(lien->operande, GroupePin::Operande)
                                             : Proprietaire(lien->sortie, GroupePin::Sortie);
            if (ref == nullptr)
                return PROGBUILD_ERR_PREDECESSEUR;
            const int t = m_travailDuSlot[ref->slot];
            if (t < 0)
                continue; // left as cleared: its declaration stops the compilation with 80
            const SFctTravail& source = m_travail[size_t(t)];
            if (ref->index < (parOperande ? source.nbOperandes : source.nbSorties)) {
                const SAllocation& s = parOperande ? source.operandes[ref->index] : source.sorties[ref->index];
                a.typeDonnee = s.typeDonnee;
                a.taille = s.taille;
                a.classe = s.classe;
                a.constante = 0;
                // The operand flag goes only into the input's allocation; the link keeps the plain
                // identifier.
                a.identifiant = parOperande ? uint16_t(s.identifiant | IMAGE_BIT_OPERANDE) : s.identifiant;
                lien->identifiant = s.identifiant;
                continue;
            }
            // A time-program modifier is fed by its time switch's program,
            // the switch's second output entry, which holds no value of its
            // own: that input is taken as an unconnected one. Any other
            // entry without allocation is left as cleared (80).
            const bool programme = !parOperande && i == 0 && EstModifTimeProg(b.typeId) &&
                                   source.typeId == TYPE_TIME_SW && ref->index == 1;
            // A modifier's program input goes on to the constant handling below.
            if (!programme)
                continue;
        }

        const SDefPin& d = def.entrees[i];
        a.typeDonnee = d.typeDonnee;
        if (int32_t rc = TaillePin(a.typeDonnee, a.taille))
            return rc;
        const uint32_t codeBloc = b.entrees[i].typeDonnee;
        if (m_ladder && (codeBloc == TYPE_DONNEE_LOGIQUE || codeBloc == TYPE_DONNEE_JETON)) {
            // A free logic input of a ladder element has its own cell of the
            // grid, after the element's output cell; it is never shared.
            uint32_t cellule = 0;
            if (int32_t rc = Cellule(w.numero, cellule))
                return rc;
            // Counts the logic inputs before this one. With inputs logic, word, logic, the third
            // has m = 1 and gets the output cell + 2.
            uint32_t m = 0;
            for (int k = 0; k < i; ++k)
                m += def.entrees[k].typeDonnee == TYPE_DONNEE_LOGIQUE ||
                     def.entrees[k].typeDonnee == TYPE_DONNEE_JETON;
            a.classe = CLASSE_SORTIE_BIT;
            a.identifiant = uint16_t(cellule + 1 + m);
            a.constante = 1;
            PoserValeur(a, d.valeur);
            if (lien)
                lien->identifiant = a.identifiant;
            continue;
        }

        PoserValeur(a, d.valeur);
        // An input without a value is not looked up or recorded, so it gets an identifier of its
        // own.
        if (!a.sansValeur) {
            auto it = m_constantes.find(CleConstante(a));
            if (it != m_constantes.end()) {
                const SFctTravail& source = m_travail[size_t(it->second >> 8)];
                // The stored number holds the block position above the low byte and the input
                // index in it: block 3, input 2 is 770, which splits back into 3 and 2.
                const SAllocation& s = source.entrees[it->second & 0xFF];
                a.taille = s.taille;
                a.identifiant = s.identifiant;
                a.classe = s.classe;
                // Cleared because the first input with this constant already owns the memory; only
                // that one keeps the flag.
                a.constante = 0;
                continue;
            }
        }
        // Constants draw on the same counters as outputs, so the two never take the same
        // identifier from them.
        if (EstBit(a.typeDonnee)) {
            a.classe = CLASSE_SORTIE_BIT;
            a.identifiant = m_sortiesBit++;
        } else {
            a.classe = CLASSE_SORTIE_MOT;
            a.identifiant = m_sortiesMot;
            m_sortiesMot = uint16_t(m_sortiesMot + a.taille);
        }
        a.constante = 1;
        if (!a.sansValeur)
            m_constantes.emplace(CleConstante(a), int(((&w - m_travail.data()) << 8) | i));
        if (lien)
            lien->identifiant = a.identifiant;
    }
    return PROGBUILD_OK;
}

// Runs the whole pass and returns its code. The order and the slot map are complete before the
// first walk, and the second starts only if the first succeeded.
int32_t Compilateur::Construire() {
    int32_t rc = PROGBUILD_OK;
    if (m_ladder) {
        rc = LireSections();
        if (rc != PROGBUILD_OK) {
            // If the sections were read before the failure, the grid size is known and is still
            // reported as the bit count.
            if (m_sectionsLues)
                m_sortiesBit = uint16_t(TailleGrille());
            return rc;
        }
    }

    // Highest rank first, blocks of one rank in function-list order. A ladder
    // program also generates rank 0, which its last slot receives.
    std::vector<int> ordre;
    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot)
        if (Bloc(slot) != nullptr && (m_rangs[slot] >= 1 || m_ladder))
            ordre.push_back(slot);
    // The sort must be stable: slots were added in ascending order, and equal ranks have to keep
    // it. Ranks 1, 3, 3 in slots 0, 1, 2 give 1, 2, 0.
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](int a, int b) { return m_rangs[a] > m_rangs[b]; });
    if (ordre.empty())
        return PROGBUILD_ERR_RANG;

    m_travail.assign(ordre.size(), SFctTravail{});
    // -1 marks a slot that is not generated; both walks test for it before using a position.
    m_travailDuSlot.assign(MODELE_NB_FONCTIONS, -1);
    for (size_t n = 0; n < ordre.size(); ++n)
        m_travailDuSlot[ordre[n]] = int(n);
    for (size_t n = 0; n < ordre.size() && rc == PROGBUILD_OK; ++n) {
        SFctCompil& b = *Bloc(ordre[n]);
        const SDefFonction* def = Definition(b.typeId);
        if (def == nullptr) {
            rc = PROGBUILD_ERR_MODELE_LOGIQUE;
            break;
        }
        m_travail[n].slot = ordre[n];
        rc = Balayage1(m_travail[n], b, *def, int(n));
    }
    if (rc == PROGBUILD_ERR_MODIF_TIME_PROG) {
        // Every modifier in the same fault is marked, not only the first met,
        // so that the editor shows them all.
        for (size_t n = 0; n < ordre.size(); ++n) {
            SFctCompil& b = *Bloc(ordre[n]);
            // The check works even though the first walk stopped early, since it reads only the
            // blocks, their links and the slot map, which is already complete.
            if (EstModifTimeProg(b.typeId) && TimeSwDuModif(b, int(n)) == nullptr)
                b.erreur = 1;
        }
    }
    for (size_t n = 0; n < ordre.size() && rc == PROGBUILD_OK; ++n) {
        SFctCompil& b = *Bloc(ordre[n]);
        // The definition is dereferenced without a test because the first walk has already found
        // one for every block in the order.
        rc = Balayage2(m_travail[n], b, *Definition(b.typeId));
    }
    // A ladder's bit count covers the whole grid, including unused cells, and is set here even
    // when a walk failed.
    if (m_ladder)
        m_sortiesBit = uint16_t(TailleGrille());
    return rc;
}

} // namespace progbuild
