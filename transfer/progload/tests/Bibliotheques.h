#pragma once
// Loads the libraries from the program folder as the program does, and gives
// the loader's entry, the shared variables and a module description.
#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <string>

#include "abi/LiveWatch.h"
#include "abi/ProgLoad.h"

namespace progload::test {

class Bibliotheques {
public:
    Bibliotheques();
    ~Bibliotheques();
    Bibliotheques(const Bibliotheques&) = delete;
    Bibliotheques& operator=(const Bibliotheques&) = delete;

    void* logicdefs = nullptr;
    void* blockplay = nullptr;
    void* progload = nullptr;
    void* livewatch = nullptr;
    void* progbuild = nullptr;
    void* sharedvars = nullptr;
    ProgLoadFn entree = nullptr;
    ProgLoadArretableFn entreeArretable = nullptr;
    LiveWatchFn surveillance = nullptr;

    // A shared variable by export name.
    uint8_t* Var(const char* nom) const { return static_cast<uint8_t*>(dlsym(sharedvars, nom)); }
    uint16_t U16(const char* nom, uint32_t off = 0) const;
    uint32_t U32(const char* nom, uint32_t off = 0) const;
    bool Bit(const char* nom, uint32_t n) const { return (Var(nom)[n / 8] >> (n & 7)) & 1; }

    // Arguments of a simulator call with the handles filled in.
    SArgsChargeur Args(int32_t commande, int32_t cible = PROGLOAD_CIBLE_SIMU_FBD) const;
    // Through PROGLOAD, or PROGLOAD_ARRETABLE when the record has a stop question.
    int32_t Appeler(const SArgsChargeur& a) const {
        return a.arret != nullptr ? AppelerChargeurArretable(entreeArretable, a) : AppelerChargeur(entree, a);
    }
    int32_t Commande(int32_t commande, uint8_t* argument = nullptr) const;
    // One monitoring pass with the discrete inputs of the first byte, which
    // must succeed; returns the first output byte.
    uint8_t Passe(SValeursCible* valeurs, uint8_t entrees) const;

    // A zeroed module description with a designation and a code byte.
    const SDescModule& Description() const { return *m_desc; }
    SDescModule& Description() { return *m_desc; }

private:
    std::unique_ptr<SDescModule> m_desc;
};

} // namespace progload::test
