#pragma once
// Wrapper of the logic-model library: function-type definitions, module and
// extension descriptions and performance records, registered by the program
// and read back by the compiler, the decompiler and the loader. It is also the
// logic model the device model registers its module descriptions with.
#include <cstdint>

#include "abi/LogicDefs.h"
#include "core/DevModeleLogique.h"
#include "core/DllBase.h"

enum : uint32_t {
    DC41_MSG_ENTREE = 37074,  // missing entry
    DC41_MSG_FORMAT = 37108,  // "%s\n(erreur n° DC41_%d)"
};

class CDllDC41 : public CDllBase, public IDevModeleLogique {
public:
    CDllDC41();

    // Binds the four entries in order; false at the first missing one.
    bool Load(const std::string& path) override;
    void Unload() override;
    bool ReadVersion(SDllVersion* version) override;
    // Shown only while reports are on; returns the button (0 when silent).
    virtual int ShowError(uint32_t code, uint32_t detailId);

    // True when the definition of typeId was found and copied into def.
    bool GetDefFonction(uint16_t typeId, SDefFonction* def);
    bool AddDefFonction(uint16_t typeId, const SDefFonction* def);
    bool AddDescModule(uint8_t code, const SDescModule* desc);
    bool RemoveDescModule(uint8_t code);
    bool GetDescModule(uint8_t code, SDescModule* desc);
    bool AddDescExtension(uint8_t cle1, uint8_t cle2, const SDescExtension* desc);
    bool AddPerformances(uint8_t cle, const SPerformances* perf);
    // The entry of typeId in the performance record of category cle (command
    // 14); false when the category has no record or the record no entry for
    // the type (shown as an error only for failures other than "no entry").
    bool GetPerformance(uint8_t cle, uint16_t typeId, SPerformanceEntree* entree);

    // IDevModeleLogique: the entry's code, reported like the methods above.
    uint32_t ModeleQ2(uint32_t commande, uint8_t code, SDescModule* desc) override;
    uint32_t ModeleX(uint32_t commande, uint8_t cleA, uint8_t cleB, SDescExtension* desc) override;
    uint32_t ModelePerf(uint32_t commande, uint16_t sousCle, uint8_t cle, SPerformances* perf,
                        SPerformanceEntree* resultat) override;
    bool SetReportErrors(bool report) override { return CDllBase::SetReportErrors(report); }

private:
    uint32_t AppelQ2(uint32_t commande, uint8_t code, SDescModule* desc);
    uint32_t AppelX(uint32_t commande, uint8_t cleA, uint8_t cleB, SDescExtension* desc);
    uint32_t AppelPerf(uint32_t commande, uint16_t sousCle, uint8_t cle, SPerformances* perf,
                       SPerformanceEntree* resultat);
    bool Resultat(uint32_t code);

    LogicDefsModeleLogiqueFn m_pModeleLogique = nullptr;
    LogicDefsModeleQ2Fn m_pModeleQ2 = nullptr;
    LogicDefsModeleXFn m_pModeleX = nullptr;
    LogicDefsModelePerfFn m_pModelePerf = nullptr;
};
