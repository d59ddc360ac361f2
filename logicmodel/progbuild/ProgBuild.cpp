// The PROGBUILD entry: binding, command dispatch and the compilation steps.
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <tuple>

#include "Compiler.h"

namespace progbuild {

int32_t Lier(void* handle, Liaison& liaison) noexcept {
    if (handle == nullptr)
        return PROGBUILD_ERR_MODELE_LOGIQUE;
    liaison.logique = reinterpret_cast<LogicDefsModeleLogiqueFn>(dlsym(handle, LOGICDEFS_NOM_MODELE_LOGIQUE));
    if (liaison.logique == nullptr)
        return PROGBUILD_ERR_MODELE_LOGIQUE;
    liaison.q2 = reinterpret_cast<LogicDefsModeleQ2Fn>(dlsym(handle, LOGICDEFS_NOM_MODELE_Q2));
    if (liaison.q2 == nullptr)
        return PROGBUILD_ERR_MODULE;
    liaison.x = reinterpret_cast<LogicDefsModeleXFn>(dlsym(handle, LOGICDEFS_NOM_MODELE_X));
    if (liaison.x == nullptr)
        return PROGBUILD_ERR_EXTENSION;
    liaison.perf = reinterpret_cast<LogicDefsModelePerfFn>(dlsym(handle, LOGICDEFS_NOM_MODELE_PERF));
    if (liaison.perf == nullptr)
        return PROGBUILD_ERR_PERF;
    return PROGBUILD_OK;
}

uint32_t SAllocation::Valeur() const noexcept {
    uint32_t v = 0;
    for (int k = 0; k < taille && k < 4; ++k)
        v |= uint32_t(valeur[k]) << (8 * k);
    return v;
}

Compilateur::Compilateur(const Liaison& liaison, SModeleProgramme& modele, bool ladder,
                         const uint32_t* tableCaracteres, std::vector<std::unique_ptr<SDefFonction>>& reserve,
                         std::vector<SFctTravail>& travail)
    : m_liaison(liaison), m_modele(modele), m_ladder(ladder), m_reserve(reserve), m_travail(travail) {
    // Nothing of the last compilation: the room stays.
    m_travail.clear();
    if (ladder && tableCaracteres != nullptr) {
        const uint32_t nombre = tableCaracteres[0] & 0xFF;
        m_caracteres.assign(tableCaracteres + 1, tableCaracteres + 1 + nombre);
    }
}

const SDefFonction* Compilateur::Definition(uint16_t typeId) {
    auto it = m_definitions.find(typeId);
    if (it != m_definitions.end())
        return it->second;
    if (m_reserveUtilisee == m_reserve.size())
        m_reserve.push_back(std::make_unique<SDefFonction>());
    SDefFonction* def = m_reserve[m_reserveUtilisee].get();
    std::memset(def, 0, sizeof *def);
    const uint16_t id = typeId;
    const SDefFonction* resultat = nullptr;
    if (m_liaison.logique(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &id, def) == LOGICDEFS_OK &&
        def->nbEntrees <= DEF_NB_MAX_ENTREES && def->nbSorties <= DEF_NB_MAX_SORTIES &&
        def->nbOperandes <= DEF_NB_MAX_OPERANDES && def->nbParams <= DEF_NB_MAX_PARAMS &&
        def->nbVarInternes <= DEF_NB_MAX_VAR_INTERNES) {
        resultat = def;
        ++m_reserveUtilisee; // a refused record's room serves the next fetch
    }
    // A refused record is remembered as missing so that it is fetched once.
    m_definitions.emplace(typeId, resultat);
    return resultat;
}

uint32_t Compilateur::ValeurParam(const SFctCompil& b, int index) noexcept {
    if (index < 0 || index >= b.nbParams || index >= COMPIL_NB_PARAMS)
        return 0;
    const auto* lien = static_cast<const SLienParam*>(b.params[index].lien);
    return lien ? lien->valeur : 0;
}

void Compilateur::IndexerPins() {
    m_pins.clear();
    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot) {
        const SFctCompil* b = Bloc(slot);
        if (b == nullptr)
            continue;
        auto ajouter = [&](const SEntreeCompil* entrees, int nombre, int max, GroupePin groupe) {
            for (int i = 0; i < nombre && i < max; ++i)
                if (entrees[i].lien != nullptr)
                    m_pins.emplace_back(entrees[i].lien, SPinRef{slot, groupe, i});
        };
        ajouter(b->entrees, b->nbEntrees, COMPIL_NB_ENTREES, GroupePin::Entree);
        ajouter(b->sorties, b->nbSorties, COMPIL_NB_SORTIES, GroupePin::Sortie);
        ajouter(b->operandes, b->nbOperandes, COMPIL_NB_OPERANDES, GroupePin::Operande);
    }
    // Equal links stay in indexing order (slot, then inputs, outputs and
    // operands, then pin), so that the one found is the first indexed.
    std::sort(m_pins.begin(), m_pins.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return std::less<const void*>()(a.first, b.first);
        return std::tie(a.second.slot, a.second.groupe, a.second.index)
               < std::tie(b.second.slot, b.second.groupe, b.second.index);
    });
}

const SPinRef* Compilateur::Proprietaire(const void* lien, GroupePin groupe) const noexcept {
    auto it = std::lower_bound(m_pins.begin(), m_pins.end(), lien, [](const auto& p, const void* l) {
        return std::less<const void*>()(p.first, l);
    });
    if (it == m_pins.end() || it->first != lien || it->second.groupe != groupe)
        return nullptr;
    return &it->second;
}

int32_t Compilateur::Compiler(const uint16_t* codeModule, const uint8_t* codeExt1,
                              const uint8_t* codeExt2, SImageProgramme& image,
                              SRapportRessources& rapport) {
    bool vide = true;
    for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot)
        if (SFctCompil* b = Bloc(slot)) {
            vide = false;
            b->erreur = 0; // a mark of an earlier compilation goes
        }

    m_rangs.assign(MODELE_NB_FONCTIONS, 0);
    int32_t avertissement = 0;
    if (!vide) {
        IndexerPins();
        if (!m_ladder) {
            if (int32_t rc = ControlerGrafcets(avertissement))
                return rc;
            if (int32_t rc = CalculerRangs())
                return rc;
        } else {
            for (int slot = 0; slot < MODELE_NB_FONCTIONS; ++slot)
                if (SFctCompil* b = Bloc(slot)) {
                    m_rangs[slot] = uint32_t(255 - slot);
                    b->rang = m_rangs[slot];
                }
        }
    }

    std::memset(&image, 0, sizeof image);
    std::memset(&rapport, 0, sizeof rapport);
    if (codeModule == nullptr)
        return PROGBUILD_ERR_MODULE;
    auto module = std::make_unique<SDescModule>();
    const uint8_t code = uint8_t(*codeModule & 0xFF);
    if (m_liaison.q2(LOGICDEFS_CMD_LECTURE_MODULE, nullptr, &code, module.get()) != LOGICDEFS_OK)
        return PROGBUILD_ERR_MODULE;
    // Operands and parameters are paged by the low 16 bits of the flash page
    // size; a module without a page size cannot be compiled for.
    m_taillePage = uint16_t(module->tailleFlash & 0xFFFF);
    if (m_taillePage == 0)
        return PROGBUILD_ERR_MODULE;
    m_module = module.get();

    if (!vide)
        if (int32_t rc = Construire())
            return rc;
    if (int32_t rc = EcrireImage(image))
        return rc;

    int32_t conflit = 0;
    if (*codeModule != 0) {
        if (m_liaison.q2(LOGICDEFS_CMD_LECTURE_MODULE, nullptr, &code, module.get()) != LOGICDEFS_OK)
            return PROGBUILD_ERR_MODULE;
        conflit = ControlerRessources(*module, codeExt1, codeExt2, rapport);
        if (conflit != 0 && conflit != PROGBUILD_CONFLIT_RESSOURCES)
            return conflit;
        // The seven figures go into the image header and the model's, also
        // after a resource conflict: that image is complete too.
        for (SEnteteProgramme* e : {&image.entete, &m_modele.entete}) {
            e->tailleZone2 = uint16_t(m_tailleZone2);
            e->tailleZone1 = uint16_t(m_tailleZone1);
            e->compteurParams = m_params;
            e->compteurSortiesBit = m_sortiesBit;
            e->compteurSortiesMot = m_sortiesMot;
            e->compteurViBit = m_viBit;
            e->compteurViMot = m_viMot;
        }
    }
    // A resource conflict outranks a chart warning: both leave a complete image.
    return conflit != 0 ? conflit : avertissement;
}

} // namespace progbuild

using namespace progbuild;

extern "C" __attribute__((visibility("default"))) int32_t
PROGBUILD(int32_t commande, SDllVersion* version, SModeleProgramme* modele,
          const uint16_t* codeModule, const uint8_t* codeExt1, const uint8_t* codeExt2,
          intptr_t /*reserve*/, SImageProgramme* image, SRapportRessources* rapport,
          const uint32_t* tableCaracteres, void* logicdefs) noexcept {
    switch (commande) {
    case PROGBUILD_CMD_VERSION:
        if (version != nullptr)
            *version = SDllVersion{PROGBUILD_COMPOSANT, PROGBUILD_VERSION_MAJEUR,
                                   PROGBUILD_VERSION_MINEUR};
        return PROGBUILD_OK;
    case PROGBUILD_CMD_RIEN:
        return PROGBUILD_OK;
    case PROGBUILD_CMD_FBD:
    case PROGBUILD_CMD_LADDER:
        break;
    default:
        return PROGBUILD_APPEL_INVALIDE;
    }
    Liaison liaison;
    if (int32_t rc = Lier(logicdefs, liaison))
        return rc;
    if (modele == nullptr || image == nullptr || rapport == nullptr)
        return PROGBUILD_APPEL_INVALIDE;
    try {
        // Built aside and copied only when the image is complete, so that a
        // failed compilation leaves the caller's image and report as they were.
        // The draft (about 200 KB), the definition records (about 120 KB
        // each) and the blocks' work entries are kept from one compilation to
        // the next: allocated afresh, they would be zeroed twice and, once the
        // allocator has given the memory back, faulted in page by page each
        // time. The compilation clears them itself.
        static std::mutex s_verrou;
        static std::unique_ptr<SImageProgramme> s_brouillon;
        static std::vector<std::unique_ptr<SDefFonction>> s_definitions;
        static std::vector<SFctTravail> s_travail;
        const std::lock_guard<std::mutex> verrou(s_verrou);
        if (!s_brouillon)
            s_brouillon.reset(new SImageProgramme);
        SImageProgramme* brouillon = s_brouillon.get();
        SRapportRessources rapportBrouillon{};
        Compilateur compilateur(liaison, *modele, commande == PROGBUILD_CMD_LADDER, tableCaracteres,
                                s_definitions, s_travail);
        const int32_t rc = compilateur.Compiler(codeModule, codeExt1, codeExt2, *brouillon,
                                                rapportBrouillon);
        if (rc == PROGBUILD_OK || (rc >= 70 && rc <= 79) || rc == PROGBUILD_CONFLIT_RESSOURCES) {
            std::memcpy(image, brouillon, sizeof *image);
            *rapport = rapportBrouillon;
        }
        return rc;
    } catch (const std::exception&) {
        // Only allocation can fail here: the working state did not fit.
        return PROGBUILD_ERR_CAPACITE;
    }
}
