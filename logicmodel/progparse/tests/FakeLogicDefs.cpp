// A stand-in logic model for the decompiler's tests: it serves whatever
// record it was given, counts above the record slots included.
#include <cstring>
#include <map>
#include <memory>

#include "abi/LogicDefs.h"

namespace {
std::map<uint16_t, std::unique_ptr<SDefFonction>> g_definitions;
}

#define EXPORT extern "C" __attribute__((visibility("default")))

// Stores a copy of the record under its own type id; null forgets them all.
EXPORT void FAUX_LOGICDEFS_DEFINIR(const SDefFonction* def) noexcept {
    if (def == nullptr) {
        g_definitions.clear();
        return;
    }
    auto copie = std::make_unique<SDefFonction>();
    std::memcpy(copie.get(), def, sizeof *def);
    g_definitions[def->typeId] = std::move(copie);
}

EXPORT uint32_t LOGICDEFS_MODELE_LOGIQUE(uint32_t commande, SDllVersion*, const uint16_t* typeId,
                                         SDefFonction* def) noexcept {
    if (commande != LOGICDEFS_CMD_LECTURE_DEF || typeId == nullptr || def == nullptr)
        return LOGICDEFS_REFUS;
    auto it = g_definitions.find(*typeId);
    if (it == g_definitions.end())
        return LOGICDEFS_DEF_INCONNUE;
    std::memcpy(def, it->second.get(), sizeof *def);
    return LOGICDEFS_OK;
}
