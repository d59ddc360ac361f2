#pragma once
// The logic model's module, extension and performance tables as the device
// model and the catalogue reader use them: an interface that the program's
// logic-model library wrapper implements, and an implementation over the
// library's exported entries (bound by name from a loaded library).
#include <cstdint>

#include "abi/LogicDefs.h"

class IDevModeleLogique {
public:
    virtual ~IDevModeleLogique() = default;
    // LOGICDEFS_MODELE_Q2: command 5 add, 6 remove, 7 fetch under the code byte.
    virtual uint32_t ModeleQ2(uint32_t commande, uint8_t code, SDescModule* desc) = 0;
    // LOGICDEFS_MODELE_X: command 8 add, 9 remove, 10 fetch under keys A and B.
    virtual uint32_t ModeleX(uint32_t commande, uint8_t cleA, uint8_t cleB, SDescExtension* desc) = 0;
    // LOGICDEFS_MODELE_PERF: command 11 add, 12 remove, 14 fetch one entry.
    virtual uint32_t ModelePerf(uint32_t commande, uint16_t sousCle, uint8_t cle, SPerformances* perf,
                                SPerformanceEntree* resultat) = 0;
    // Switches the wrapper's error reports on or off; returns the previous state.
    virtual bool SetReportErrors(bool report) = 0;
};

// Over the entries of a loaded logic-model library; reports nothing.
class CDevModeleLogiqueEntrees : public IDevModeleLogique {
public:
    // Binds the three entries by name; IsValid() tells whether all were found.
    explicit CDevModeleLogiqueEntrees(void* module);
    CDevModeleLogiqueEntrees(LogicDefsModeleQ2Fn q2, LogicDefsModeleXFn x, LogicDefsModelePerfFn perf)
        : m_Q2(q2), m_X(x), m_Perf(perf)
    {
    }
    bool IsValid() const { return m_Q2 && m_X && m_Perf; }

    uint32_t ModeleQ2(uint32_t commande, uint8_t code, SDescModule* desc) override;
    uint32_t ModeleX(uint32_t commande, uint8_t cleA, uint8_t cleB, SDescExtension* desc) override;
    uint32_t ModelePerf(uint32_t commande, uint16_t sousCle, uint8_t cle, SPerformances* perf,
                        SPerformanceEntree* resultat) override;
    bool SetReportErrors(bool report) override;

private:
    LogicDefsModeleQ2Fn m_Q2 = nullptr;
    LogicDefsModeleXFn m_X = nullptr;
    LogicDefsModelePerfFn m_Perf = nullptr;
    bool m_bReport = true;
};

// The logic model that project modules register their description with when
// their operating mode changes; null until the program has loaded it.
extern IDevModeleLogique* g_pDevModeleLogique;
