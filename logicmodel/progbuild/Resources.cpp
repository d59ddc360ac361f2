// Resource check: what the program uses against what the module and its
// extensions offer.
#include <set>

#include "Compiler.h"

namespace progbuild {
namespace {

constexpr uint16_t TYPE_TIME_SW = 29;
constexpr uint16_t TYPE_LD_DISPATCHEUR = 159;
constexpr uint16_t PREMIER_TYPE_METIER = 200;
constexpr size_t NB_TYPES_METIER_MAX = 99;
constexpr uint64_t TEMPS_HORS_DISPATCHEUR = 20;

uint32_t Borne32(uint64_t v) { return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(v); }

// Two memory kinds with capacities A and B used x and y: one kind beyond its
// own capacity is a conflict even when the total would fit.
STripletRessource DeuxGenres(uint64_t x, uint64_t capaciteA, uint64_t y, uint64_t capaciteB) {
    uint64_t utilise = x + y;
    if (x > capaciteA)
        utilise = x + capaciteB;
    else if (y > capaciteB)
        utilise = y + capaciteA;
    STripletRessource t;
    t.utilise = Borne32(utilise);
    t.disponible = Borne32(capaciteA + capaciteB);
    t.classe = ClasseRessource(t.disponible, t.utilise);
    return t;
}

} // namespace

bool Compilateur::SommeTemps(const SDescModule& module, uint64_t& somme) {
    somme = 0;
    // Every block of the list counts, also those after an empty slot left by
    // a deleted block. Before the first dispatcher, the first block stands in.
    const SFctCompil* dispatcheur = nullptr;
    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot) {
        if (Bloc(slot) == nullptr)
            continue;
        const SFctCompil& b = *Bloc(slot);
        if (dispatcheur == nullptr)
            dispatcheur = &b;
        const uint16_t sousCle = b.typeId;
        const uint8_t cle = module.categPerf;
        const uint32_t taille = sizeof(SPerformances);
        SPerformanceEntree entree{};
        if (m_liaison.perf(LOGICDEFS_CMD_LECTURE_PERF, nullptr, &sousCle, &cle, &taille, nullptr,
                           &entree) != LOGICDEFS_OK ||
            entree.tempsExecution == 0)
            return false;
        const uint64_t temps = entree.tempsExecution;
        if (m_ladder) {
            if (b.typeId == TYPE_LD_DISPATCHEUR) {
                dispatcheur = &b;
                // Once for each group of six values that is not all 0.
                const uint32_t a = ValeurParam(b, 0);
                uint64_t groupes = 0;
                for (uint32_t g = 0; g < a && 2 + 6 * uint64_t(g) < COMPIL_NB_PARAMS; ++g) {
                    bool actif = false;
                    for (int v = 0; v < 6; ++v)
                        actif |= (ValeurParam(b, int(2 + 6 * g) + v) & 0xFFFF) != 0;
                    groupes += actif;
                }
                somme += temps * groupes;
            } else {
                somme += TestDispatcheur(*dispatcheur, b) ? temps : TEMPS_HORS_DISPATCHEUR;
            }
        } else if (b.typeId == TYPE_TIME_SW) {
            // Once per switching point: n from parameter 2, m from parameter 3 + 6n.
            const uint64_t n = ValeurParam(b, 1);
            const uint64_t m = n < COMPIL_NB_PARAMS ? ValeurParam(b, int(2 + 6 * n)) : 0;
            somme += temps * (n + m);
        } else {
            somme += temps;
        }
    }
    return true;
}

int32_t Compilateur::ControlerRessources(const SDescModule& module, const uint8_t* codeExt1,
                                         const uint8_t* codeExt2, SRapportRessources& rapport) {
    std::set<uint16_t> typesMetier;
    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot)
        if (Bloc(slot) != nullptr && Bloc(slot)->typeId >= PREMIER_TYPE_METIER)
            typesMetier.insert(Bloc(slot)->typeId);
    if (typesMetier.size() > NB_TYPES_METIER_MAX)
        return PROGBUILD_ERR_CAPACITE;

    uint64_t partsExtensions = 0;
    const uint8_t* codes[2] = {codeExt1, codeExt2};
    for (uint8_t k = 0; k < 2; ++k) {
        if (codes[k] == nullptr)
            continue;
        auto extension = std::make_unique<SDescExtension>();
        const uint8_t cleA = uint8_t(k + 1);
        if (m_liaison.x(LOGICDEFS_CMD_LECTURE_EXTENSION, nullptr, &cleA, codes[k], extension.get()) !=
            LOGICDEFS_OK)
            return PROGBUILD_ERR_EXTENSION;
        partsExtensions += extension->cycleNonDispoLieXt;
    }

    rapport.parametres.utilise = m_params;
    rapport.parametres.disponible = module.parametres.nombre;
    rapport.parametres.classe = ClasseRessource(rapport.parametres.disponible, rapport.parametres.utilise);
    rapport.memoireBit = DeuxGenres(m_sortiesBit, module.sortiesBit.nombre, m_viBit, module.viBit.nombre);
    rapport.memoireMot = DeuxGenres(m_sortiesMot, module.sortiesByte.nombre, m_viMot, module.viByte.nombre);
    rapport.programme = DeuxGenres(m_tailleZone1, module.programmeInitByte, m_tailleZone2,
                                   module.programmeByte);

    uint64_t slots = 0;
    for (uint16_t type : typesMetier) {
        const uint8_t cle = module.categPerf;
        const uint32_t taille = sizeof(SPerformances);
        SPerformanceEntree entree{};
        if (m_liaison.perf(LOGICDEFS_CMD_LECTURE_PERF, nullptr, &type, &cle, &taille, nullptr, &entree) !=
            LOGICDEFS_OK)
            return PROGBUILD_ERR_MODELE_LOGIQUE;
        slots += entree.nbSlotsMetier;
    }
    rapport.slotsMetier.utilise = Borne32(slots);
    rapport.slotsMetier.disponible = module.nbSlotsMetier;
    rapport.slotsMetier.classe = ClasseRessource(rapport.slotsMetier.disponible, rapport.slotsMetier.utilise);

    rapport.periodeBase = module.cycleTotal;
    // Time is accounted only for a module with a performance category and
    // when every block type has a time: otherwise it stays at class 0, not
    // computed, and is no conflict.
    bool tempsCalcule = false;
    if (module.categPerf != 0) {
        const int64_t cycle = int64_t(m_modele.entete.nbPeriodesBase) * module.cycleTotal -
                              int64_t(module.cycleNonDispo) - int64_t(partsExtensions);
        // The report gives the time allowed in milliseconds, as the module's
        // periods are; the blocks' times are in microseconds, so the class
        // compares the sum with a thousand times the allowed figure.
        const uint64_t disponibleMs = cycle > 0 ? uint64_t(cycle) : 0;
        rapport.temps.disponible = Borne32(disponibleMs);
        uint64_t somme = 0;
        if (SommeTemps(module, somme)) {
            tempsCalcule = true;
            rapport.temps.utilise = Borne32(somme);
            rapport.temps.classe = ClasseRessource(Borne32(disponibleMs * 1000), rapport.temps.utilise);
        }
    }

    bool conflit = false;
    for (const STripletRessource* t : {&rapport.parametres, &rapport.memoireBit, &rapport.memoireMot,
                                       &rapport.programme, &rapport.slotsMetier})
        conflit |= EstConflitRessource(t->classe);
    if (tempsCalcule)
        conflit |= EstConflitRessource(rapport.temps.classe);
    return conflit ? PROGBUILD_CONFLIT_RESSOURCES : PROGBUILD_OK;
}

} // namespace progbuild
