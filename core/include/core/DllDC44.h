#pragma once
// Wrappers of the two simulators (the module firmware running on the PC), of
// the shared-variable library, of the decompiler and of the serial link.
#include <cstdint>

#include "abi/ProgParse.h"
#include "abi/SerialLink.h"
#include "abi/SharedVars.h"
#include "abi/SimEntry.h"
#include "core/DllBase.h"

class CDllEnsemble;

enum : uint32_t {
    DC44_MSG_ENTREE = 37056, // missing entry (the three simulation libraries)
    DC44_MSG_FORMAT = 37057, // "%s\n(erreur n° DC44_%d)"
    DC45_MSG_ENTREE = 37080,
    DC45_MSG_FORMAT = 37091,
    DC47_MSG_ENTREE = DLL_MSG_ERREUR_INCONNUE,
    DC47_MSG_FORMAT = 37218,
};

// The FBD simulator; the ladder simulator and the shared-variable library
// are the same wrapper under another entry name.
class CDllDC44 : public CDllBase {
public:
    CDllDC44() : CDllDC44("BLOCKPLAY") {}

    bool Load(const std::string& path) override;
    void Unload() override;
    // Command 0; codes are shown whatever the report switch.
    bool ReadVersion(SDllVersion* version) override;
    virtual int ShowError(uint32_t code, uint32_t detailId);

    // Command 1: cold start.
    bool DemarrageFroid(uint32_t* out);
    // Command 2: one step of simulated time and one firmware cycle.
    bool Avance(uint32_t* out);
    // The version of the firmware this simulator runs, {component, major,
    // minor}: the simulator's own version record (command 0), since the
    // simulator library is that firmware. The record is left as it was when
    // the library does not answer.
    bool GetVersionFirmware(SDllVersion* version);

protected:
    explicit CDllDC44(const char* nomEntree) : m_NomEntree(nomEntree) {}

private:
    bool Commande(int32_t commande, SDllVersion* record, uint32_t* out);

    const char* m_NomEntree;
    SimulatorEntry m_pEntree = nullptr;
};

class CDllDC4A : public CDllDC44 {
public:
    CDllDC4A() : CDllDC44("RUNGPLAY") {}
};

class CDllDC4C : public CDllDC44 {
public:
    CDllDC4C() : CDllDC44("SHAREDVARS") {}
    // The host entry cells of the simulated module's business slots (one per
    // slot, kSimSlotCount); null when the library is not loaded.
    SimBusinessFn* GetCellulesMetier() const { return Lookup<SimBusinessFn*>("SlotEntreesHote"); }
};

// The decompiler: a module program image back to a program model whose
// records it allocates through DecompAllocObjet.
class CDllDC45 : public CDllBase {
public:
    explicit CDllDC45(CDllEnsemble* ensemble = nullptr) : m_pEnsemble(ensemble) {}

    bool Load(const std::string& path) override;
    void Unload() override;
    bool ReadVersion(SDllVersion* version) override;
    // Code 10 names the function type of the detail word when it is not 0.
    virtual int ShowError(uint32_t code, const uint16_t* detail, uint32_t detailId);

    // Command 2; every record the decompiler made is reachable from the
    // model and is released with DecompFreeObjet.
    bool Decompile(SModeleProgramme* modele, const SImageProgramme* image, uint32_t* out);

private:
    CDllEnsemble* m_pEnsemble;
    ProgParseFn m_pEntree = nullptr;
};

// The allocation and release callbacks of the decompiler.
void* DecompAllocObjet(size_t taille);
void DecompFreeObjet(void* bloc);
// Releases every record of a decompiled model's function list (labels, link
// and value records, then the blocks) and empties the list.
void DecompFreeModele(SModeleProgramme& modele);

// The serial link: only its version is asked here.
class CDllDC47 : public CDllBase {
public:
    bool Load(const std::string& path) override;
    void Unload() override;
    bool ReadVersion(SDllVersion* version) override;
    // Every code reads "Erreur inconnue".
    virtual int ShowError(uint32_t code, uint32_t detailId);

private:
    PFN_SERIALLINK m_pEntree = nullptr;
};
