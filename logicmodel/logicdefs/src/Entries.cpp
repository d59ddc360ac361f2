// The four entries of the logic model and the tables they serve: function-type
// definitions (built-in and user), module descriptions, extension descriptions
// and performance records.
//
// Each table counts its entry positions in use, holes included: a removal
// clears its entry and lowers the count only when that entry was the last; an
// addition reuses the first hole below the count, else appends. Every record
// other than a built-in definition is a private heap copy owned here.
#include <cstring>
#include <memory>
#include <new>

#include "Catalogue.h"
#include "abi/LogicDefs.h"

// C linkage keeps the names unmangled, and default visibility exports them even when the library
// is built with hidden symbols.
#define LOGICDEFS_EXPORT extern "C" __attribute__((visibility("default")))

namespace logicdefs {
namespace {

constexpr uint8_t ORIGINE_LIBRE = 0;
constexpr uint8_t ORIGINE_INTEGREE = 1;
constexpr uint8_t ORIGINE_UTILISATEUR = 2;

// Exactly one of integre and copie is set in an entry in use; both null marks a hole.
struct EntreeDef {
    uint16_t id = 0;
    uint8_t origine = ORIGINE_LIBRE;
    // Not owned: it points into the list returned by CatalogueIntegre, which is complete before
    // the model is and so outlives it.
    const TypeDef* integre = nullptr;           // built-in row
    std::unique_ptr<SDefFonction> copie;        // user copy
    bool occupee() const { return integre != nullptr || copie != nullptr; }
    // Needs an entry in use, since copie is dereferenced when integre is null; chercher tests
    // occupee before it calls a predicate.
    uint16_t idRecord() const { return integre != nullptr ? integre->recordId : copie->typeId; }
};

struct EntreeModule {
    uint16_t cle = 0;
    std::unique_ptr<SDescModule> rec;
};

struct EntreeExtension {
    uint16_t cle1 = 0; // code byte (record byte 260) widened
    uint8_t cle2 = 0;  // catalogue type (record byte 256)
    std::unique_ptr<SDescExtension> rec;
};

struct EntreePerf {
    uint8_t cle = 0;
    std::unique_ptr<SPerformances> rec;
};

// Fixed array behind each of the four tables. To add: test pleine, take placeLibre, fill the
// entry, then call prendre. With positions 0, 1, 2 used and nb = 3, freeing 1 leaves nb at 3, the
// next addition takes 1, and freeing 2 then lowers nb to 2.
template <typename Entree, int N>
struct Table {
    Entree entrees[N];
    uint16_t nb = 0;

    // Looks at nb, not at the entries in use: once nb reaches N, a hole lower down makes no room
    // until the last position is freed.
    bool pleine() const { return nb >= N; }
    // Position for a new entry: the first hole below the count, else the count.
    int placeLibre() const {
        for (int i = 0; i < nb; ++i)
            if (!occupee(entrees[i])) return i;
        // Equals N for a full table without holes, which is outside the array, so callers test
        // pleine first.
        return nb;
    }
    void prendre(int i) {
        if (i == nb) ++nb;
    }
    void liberer(int i) {
        // Assigning an empty entry destroys what the old unique_ptr held, which frees the heap
        // copy.
        entrees[i] = Entree{};
        if (i == nb - 1) --nb;
    }
    static bool occupee(const Entree& e) {
        // if constexpr is needed: EntreeDef has no rec member and the other entry types have no
        // occupee, so only the fitting branch may be compiled.
        if constexpr (std::is_same_v<Entree, EntreeDef>) return e.occupee();
        else return e.rec != nullptr;
    }
    // Returns the first match in position order, or -1. Holes are skipped before pred runs, so
    // pred may dereference the record.
    template <typename Pred>
    int chercher(Pred pred) const {
        for (int i = 0; i < nb; ++i)
            if (occupee(entrees[i]) && pred(entrees[i])) return i;
        return -1;
    }
};

struct Modele {
    Table<EntreeDef, LOGICDEFS_CAPACITE_DEFINITIONS> defs;
    Table<EntreeModule, LOGICDEFS_CAPACITE_MODULES> modules;
    Table<EntreeExtension, LOGICDEFS_CAPACITE_EXTENSIONS> extensions;
    Table<EntreePerf, LOGICDEFS_CAPACITE_PERFORMANCES> perfs;

    // Enters the built-in catalogue in ascending id. A faulty catalogue text
    // leaves the definitions table empty, so that every fetch is refused.
    Modele() {
        const auto& cat = CatalogueIntegre();
        // Leaving before the loop keeps it from writing past the table; the table then stays
        // empty.
        if (cat.size() > LOGICDEFS_CAPACITE_DEFINITIONS) return;
        for (const TypeDef& t : cat) {
            EntreeDef& e = defs.entrees[defs.nb++];
            e.id = t.entryId;
            e.origine = ORIGINE_INTEGREE;
            e.integre = &t;
        }
    }
};

// Built on the first call to any of the four entries, which is when the catalogue is parsed. The
// tables are shared by the whole process and hold no lock, so callers have to serialise their
// calls.
Modele& LeModele() {
    static Modele modele;
    return modele;
}

uint32_t Version(SDllVersion* v) noexcept {
    if (v == nullptr) return LOGICDEFS_REFUS;
    *v = SDllVersion{LOGICDEFS_COMPOSANT, LOGICDEFS_VERSION_MAJEUR, LOGICDEFS_VERSION_MINEUR};
    return LOGICDEFS_OK;
}

// A record whose counts exceed its slots would make every reader overrun.
bool CompteursValides(const SDefFonction& d) {
    return d.nbEntrees <= DEF_NB_MAX_ENTREES && d.nbSorties <= DEF_NB_MAX_SORTIES &&
           d.nbOperandes <= DEF_NB_MAX_OPERANDES && d.nbParams <= DEF_NB_MAX_PARAMS &&
           d.nbVarInternes <= DEF_NB_MAX_VAR_INTERNES;
}

} // namespace
} // namespace logicdefs

using namespace logicdefs;

// commande picks the action; arguments it does not use may be null. Additions and removals take
// user ids only, from LOGICDEFS_PREMIER_ID_UTILISATEUR up, while reads cover the built-in rows
// too. Records are copied in and out, so no pointer to a table entry reaches the caller.
LOGICDEFS_EXPORT uint32_t LOGICDEFS_MODELE_LOGIQUE(uint32_t commande, SDllVersion* version,
                                                   const uint16_t* typeId,
                                                   SDefFonction* def) noexcept {
    Modele& m = LeModele();
    auto& t = m.defs;
    switch (commande) {
    case LOGICDEFS_CMD_VERSION:
        return Version(version);
    case LOGICDEFS_CMD_RIEN:
        return LOGICDEFS_OK;
    case LOGICDEFS_CMD_AJOUT_DEF: {
        if (typeId == nullptr || def == nullptr) return LOGICDEFS_REFUS;
        const uint16_t id = *typeId;
        // The record is stored under its own id, so it must be the id given.
        if (id < LOGICDEFS_PREMIER_ID_UTILISATEUR || def->typeId != id || t.pleine() ||
            !CompteursValides(*def))
            return LOGICDEFS_REFUS;
        // Built-in rows take part in the search, so a user definition cannot take a record id
        // already in use.
        if (t.chercher([id](const EntreeDef& e) { return e.idRecord() == id; }) >= 0)
            return LOGICDEFS_REFUS;
        // A plain new would throw, and an exception leaving this noexcept function ends the
        // program; a null result becomes a refusal.
        std::unique_ptr<SDefFonction> copie(new (std::nothrow) SDefFonction);
        if (!copie) return LOGICDEFS_REFUS;
        std::memcpy(copie.get(), def, sizeof(SDefFonction));
        const int i = t.placeLibre();
        EntreeDef& e = t.entrees[i];
        // Read from the copy before std::move empties it.
        e.id = copie->typeId;
        e.origine = ORIGINE_UTILISATEUR;
        e.copie = std::move(copie);
        t.prendre(i);
        return LOGICDEFS_OK;
    }
    case LOGICDEFS_CMD_RETRAIT_DEF: {
        if (typeId == nullptr) return LOGICDEFS_REFUS;
        const uint16_t id = *typeId;
        // An empty table is a refusal; an id missing from a table with entries gives
        // LOGICDEFS_DEF_INCONNUE.
        if (id < LOGICDEFS_PREMIER_ID_UTILISATEUR || t.nb == 0) return LOGICDEFS_REFUS;
        const int i = t.chercher([id](const EntreeDef& e) { return e.idRecord() == id; });
        if (i < 0) return LOGICDEFS_DEF_INCONNUE;
        t.liberer(i);
        return LOGICDEFS_OK;
    }
    case LOGICDEFS_CMD_LECTURE_DEF: {
        if (typeId == nullptr || def == nullptr || t.nb == 0) return LOGICDEFS_REFUS;
        const uint16_t id = *typeId;
        // Matches the id written in the record. An alias carries its target's id and lies after
        // it, so the target is met first.
        const int i = t.chercher([id](const EntreeDef& e) { return e.idRecord() == id; });
        if (i < 0) return LOGICDEFS_DEF_INCONNUE;
        const EntreeDef& e = t.entrees[i];
        // A built-in record is expanded anew on each read, straight into the caller's buffer,
        // which must have room for a whole SDefFonction.
        if (e.integre != nullptr) ConstruireRecord(*e.integre, *def);
        else std::memcpy(def, e.copie.get(), sizeof(SDefFonction));
        return LOGICDEFS_OK;
    }
    default:
        return LOGICDEFS_REFUS;
    }
}

LOGICDEFS_EXPORT uint32_t LOGICDEFS_MODELE_Q2(uint32_t commande, SDllVersion* version,
                                              const uint8_t* code, SDescModule* desc) noexcept {
    auto& t = LeModele().modules;
    // Blocks are stored under their 16-bit code word but looked up by a code
    // byte: compare the low byte so that every stored block stays reachable.
    auto parCode = [](uint8_t c) {
        // c is captured by value because the returned lambda outlives this call.
        return [c](const EntreeModule& e) { return static_cast<uint8_t>(e.cle) == c; };
    };
    switch (commande) {
    case LOGICDEFS_CMD_VERSION:
        return Version(version);
    case LOGICDEFS_CMD_AJOUT_MODULE: {
        if (desc == nullptr || t.pleine()) return LOGICDEFS_REFUS;
        const uint16_t cle = desc->code;
        // Codes 0x0105 and 0x0205 share the low byte 0x05, so the second is refused: a lookup by
        // byte could not tell them apart.
        if (t.chercher(parCode(static_cast<uint8_t>(cle))) >= 0) return LOGICDEFS_REFUS;
        std::unique_ptr<SDescModule> copie(new (std::nothrow) SDescModule);
        if (!copie) return LOGICDEFS_REFUS;
        std::memcpy(copie.get(), desc, sizeof(SDescModule));
        const int i = t.placeLibre();
        t.entrees[i].cle = cle;
        t.entrees[i].rec = std::move(copie);
        t.prendre(i);
        return LOGICDEFS_OK;
    }
    case LOGICDEFS_CMD_RETRAIT_MODULE:
    case LOGICDEFS_CMD_LECTURE_MODULE: {
        if (code == nullptr || t.nb == 0) return LOGICDEFS_REFUS;
        // Both commands share the checks and the search; a removal ignores desc, which may then be
        // null.
        const bool lecture = commande == LOGICDEFS_CMD_LECTURE_MODULE;
        if (lecture && desc == nullptr) return LOGICDEFS_REFUS;
        const int i = t.chercher(parCode(*code));
        if (i < 0) return LOGICDEFS_MODULE_INCONNU;
        if (lecture) std::memcpy(desc, t.entrees[i].rec.get(), sizeof(SDescModule));
        else t.liberer(i);
        return LOGICDEFS_OK;
    }
    default:
        return LOGICDEFS_REFUS;
    }
}

LOGICDEFS_EXPORT uint32_t LOGICDEFS_MODELE_X(uint32_t commande, SDllVersion* version,
                                             const uint8_t* cleA, const uint8_t* cleB,
                                             SDescExtension* desc) noexcept {
    auto& t = LeModele().extensions;
    // Key byte A is the catalogue type (record byte 256), B the code (record byte 260).
    auto parCles = [](uint8_t a, uint8_t b) {
        // The arguments come in the order type, code, while the entry holds the code in cle1 and
        // the type in cle2.
        return [a, b](const EntreeExtension& e) { return e.cle2 == a && e.cle1 == b; };
    };
    switch (commande) {
    case LOGICDEFS_CMD_VERSION:
        return Version(version);
    case LOGICDEFS_CMD_AJOUT_EXTENSION: {
        if (desc == nullptr || t.pleine()) return LOGICDEFS_REFUS;
        const uint8_t cle2 = static_cast<uint8_t>(desc->typeCatalogue);
        const uint8_t code = desc->code;
        // Both keys have to match, so the same code may be stored under two catalogue types.
        if (t.chercher(parCles(cle2, code)) >= 0) return LOGICDEFS_REFUS;
        std::unique_ptr<SDescExtension> copie(new (std::nothrow) SDescExtension);
        if (!copie) return LOGICDEFS_REFUS;
        std::memcpy(copie.get(), desc, sizeof(SDescExtension));
        const int i = t.placeLibre();
        t.entrees[i].cle1 = code;
        t.entrees[i].cle2 = cle2;
        t.entrees[i].rec = std::move(copie);
        t.prendre(i);
        return LOGICDEFS_OK;
    }
    case LOGICDEFS_CMD_RETRAIT_EXTENSION:
    case LOGICDEFS_CMD_LECTURE_EXTENSION: {
        if (cleA == nullptr || cleB == nullptr || t.nb == 0) return LOGICDEFS_REFUS;
        const bool lecture = commande == LOGICDEFS_CMD_LECTURE_EXTENSION;
        if (lecture && desc == nullptr) return LOGICDEFS_REFUS;
        const int i = t.chercher(parCles(*cleA, *cleB));
        if (i < 0) return LOGICDEFS_EXTENSION_INCONNUE;
        if (lecture) std::memcpy(desc, t.entrees[i].rec.get(), sizeof(SDescExtension));
        else t.liberer(i);
        return LOGICDEFS_OK;
    }
    default:
        return LOGICDEFS_REFUS;
    }
}

// A record is filed under cle, and a read picks one of its rows by sousCle. taille and perf serve
// the addition only, resultat the read only.
LOGICDEFS_EXPORT uint32_t LOGICDEFS_MODELE_PERF(uint32_t commande, SDllVersion* version,
                                                const uint16_t* sousCle, const uint8_t* cle,
                                                const uint32_t* taille, SPerformances* perf,
                                                SPerformanceEntree* resultat) noexcept {
    auto& t = LeModele().perfs;
    switch (commande) {
    case LOGICDEFS_CMD_VERSION:
        return Version(version);
    case LOGICDEFS_CMD_AJOUT_PERF: {
        // The stated size must cover the whole record, which is copied whole.
        if (cle == nullptr || taille == nullptr || perf == nullptr || *taille < sizeof(SPerformances) ||
            t.pleine())
            return LOGICDEFS_REFUS;
        const uint8_t k = *cle;
        // An entry stored with key 2 and categorie 5 blocks additions under both 2 and 5, though
        // removal and reading find it by 2 alone.
        if (t.chercher([k](const EntreePerf& e) { return e.cle == k || e.rec->categorie == k; }) >= 0)
            return LOGICDEFS_REFUS;
        std::unique_ptr<SPerformances> copie(new (std::nothrow) SPerformances);
        if (!copie) return LOGICDEFS_REFUS;
        std::memcpy(copie.get(), perf, sizeof(SPerformances));
        const int i = t.placeLibre();
        t.entrees[i].cle = k;
        t.entrees[i].rec = std::move(copie);
        t.prendre(i);
        return LOGICDEFS_OK;
    }
    case LOGICDEFS_CMD_RETRAIT_PERF: {
        if (cle == nullptr || t.nb == 0) return LOGICDEFS_REFUS;
        const uint8_t k = *cle;
        const int i = t.chercher([k](const EntreePerf& e) { return e.cle == k; });
        if (i < 0) return LOGICDEFS_PERF_INCONNUE;
        t.liberer(i);
        return LOGICDEFS_OK;
    }
    case LOGICDEFS_CMD_LECTURE_PERF: {
        if (sousCle == nullptr || cle == nullptr || resultat == nullptr || t.nb == 0)
            return LOGICDEFS_REFUS;
        const uint8_t k = *cle;
        const int i = t.chercher([k](const EntreePerf& e) { return e.cle == k; });
        // The same code as for a row not found below, so the caller cannot tell an unknown key
        // from an unknown sub-key.
        if (i < 0) return LOGICDEFS_PERF_ENTREE_INCONNUE;
        const SPerformances& p = *t.entrees[i].rec;
        // A record stating no rows is a refusal, not an unknown entry.
        if (p.nbEntrees == 0) return LOGICDEFS_REFUS;
        // The stated number of entries is the caller's; never search past the array.
        const uint32_t n = p.nbEntrees < PERF_NB_ENTREES ? p.nbEntrees : PERF_NB_ENTREES;
        for (uint32_t j = 0; j < n; ++j) {
            if (p.entrees[j].typeId == *sousCle) {
                std::memcpy(resultat, &p.entrees[j], sizeof(SPerformanceEntree));
                return LOGICDEFS_OK;
            }
        }
        return LOGICDEFS_PERF_ENTREE_INCONNUE;
    }
    default:
        return LOGICDEFS_REFUS;
    }
}
