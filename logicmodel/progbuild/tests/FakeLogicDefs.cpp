// A stand-in logic model for the compiler's tests: any type id may be
// registered, and a build without the extension entry checks the binding.
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "abi/LogicDefs.h"

namespace {

// These maps are shared by the entry points below and keep their contents between calls until
// FAKE_LOGICDEFS_VIDER clears them.
std::map<uint16_t, std::unique_ptr<SDefFonction>> g_definitions;
std::map<uint8_t, std::unique_ptr<SDescModule>> g_modules;
std::map<std::pair<uint8_t, uint8_t>, std::unique_ptr<SDescExtension>> g_extensions;
std::map<uint8_t, std::unique_ptr<SPerformances>> g_performances;

// Copies the bytes so that the caller may free its structure after an add command. T must
// therefore be trivially copyable, and a pointer inside it would still refer to the caller's data.
template <class T> std::unique_ptr<T> Copie(const T* source) {
    auto copie = std::make_unique<T>();
    std::memcpy(copie.get(), source, sizeof(T));
    return copie;
}

} // namespace

// C linkage keeps the names unmangled for dlsym, and default visibility exports them even in a
// build that hides symbols.
#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT void FAKE_LOGICDEFS_VIDER() noexcept {
    g_definitions.clear();
    g_modules.clear();
    g_extensions.clear();
    g_performances.clear();
}

EXPORT uint32_t LOGICDEFS_MODELE_LOGIQUE(uint32_t commande, SDllVersion*, const uint16_t* typeId,
                                         SDefFonction* def) noexcept {
    if (commande == LOGICDEFS_CMD_AJOUT_DEF) {
        // The key comes from the definition itself, not from the typeId argument, and an existing
        // entry is replaced.
        g_definitions[def->typeId] = Copie(def);
        return LOGICDEFS_OK;
    }
    if (commande == LOGICDEFS_CMD_LECTURE_DEF) {
        // Reading does use typeId. An unknown id returns before the copy, which leaves def
        // untouched.
        auto it = g_definitions.find(*typeId);
        if (it == g_definitions.end())
            return LOGICDEFS_DEF_INCONNUE;
        std::memcpy(def, it->second.get(), sizeof *def);
        return LOGICDEFS_OK;
    }
    return LOGICDEFS_REFUS;
}

EXPORT uint32_t LOGICDEFS_MODELE_Q2(uint32_t commande, SDllVersion*, const uint8_t* code,
                                    SDescModule* desc) noexcept {
    if (commande == LOGICDEFS_CMD_AJOUT_MODULE) {
        // Only the low byte of the code forms the key, matching the 8-bit code used for reading.
        g_modules[uint8_t(desc->code)] = Copie(desc);
        return LOGICDEFS_OK;
    }
    if (commande == LOGICDEFS_CMD_LECTURE_MODULE) {
        auto it = g_modules.find(*code);
        if (it == g_modules.end())
            return LOGICDEFS_MODULE_INCONNU;
        std::memcpy(desc, it->second.get(), sizeof *desc);
        return LOGICDEFS_OK;
    }
    return LOGICDEFS_REFUS;
}

#ifndef SANS_MODELE_X
// Defining SANS_MODELE_X removes this entry, so a dlsym lookup of its name in that build yields
// null.
EXPORT uint32_t LOGICDEFS_MODELE_X(uint32_t commande, SDllVersion*, const uint8_t* cleA,
                                   const uint8_t* cleB, SDescExtension* desc) noexcept {
    if (commande == LOGICDEFS_CMD_AJOUT_EXTENSION) {
        // The pair is ordered catalogue type, then code; a read must pass cleA and cleB in that
        // same order.
        g_extensions[{uint8_t(desc->typeCatalogue), desc->code}] = Copie(desc);
        return LOGICDEFS_OK;
    }
    if (commande == LOGICDEFS_CMD_LECTURE_EXTENSION) {
        auto it = g_extensions.find({*cleA, *cleB});
        if (it == g_extensions.end())
            return LOGICDEFS_EXTENSION_INCONNUE;
        std::memcpy(desc, it->second.get(), sizeof *desc);
        return LOGICDEFS_OK;
    }
    return LOGICDEFS_REFUS;
}
#endif

EXPORT uint32_t LOGICDEFS_MODELE_PERF(uint32_t commande, SDllVersion*, const uint16_t* sousCle,
                                      const uint8_t* cle, const uint32_t*, SPerformances* perf,
                                      SPerformanceEntree* resultat) noexcept {
    if (commande == LOGICDEFS_CMD_AJOUT_PERF) {
        // The record is filed under the cle argument; its own categorie field is not consulted.
        g_performances[*cle] = Copie(perf);
        return LOGICDEFS_OK;
    }
    if (commande == LOGICDEFS_CMD_LECTURE_PERF) {
        auto it = g_performances.find(*cle);
        if (it == g_performances.end())
            return LOGICDEFS_PERF_ENTREE_INCONNUE;
        const SPerformances& p = *it->second;
        // The second bound keeps the scan inside the array when the stored count is larger than
        // it. With duplicate type ids the first entry wins.
        for (uint32_t i = 0; i < p.nbEntrees && i < PERF_NB_ENTREES; ++i)
            if (p.entrees[i].typeId == *sousCle) {
                *resultat = p.entrees[i];
                return LOGICDEFS_OK;
            }
        // A missing record and a record without this type id give the same code, and resultat is
        // left unchanged in both cases.
        return LOGICDEFS_PERF_ENTREE_INCONNUE;
    }
    return LOGICDEFS_REFUS;
}
