/*
 * Looks up three entry points in an already loaded library and wraps each in a method that passes
 * the keys by pointer along with a zeroed version structure. A wrapper whose entry point is
 * missing answers LOGICDEFS_REFUS.
 */
#include "core/DevModeleLogique.h"

#include <dlfcn.h>

// CDevQ2::RegisterDescModule works through this pointer and registers nothing while it is null.
IDevModeleLogique* g_pDevModeleLogique = nullptr;

CDevModeleLogiqueEntrees::CDevModeleLogiqueEntrees(void* module)
{
    if (!module) {
        return;
    }
    // dlsym gives null for a name it cannot find, so each entry is tested separately before use.
    // The library must stay loaded as long as these pointers are called.
    m_Q2 = reinterpret_cast<LogicDefsModeleQ2Fn>(dlsym(module, LOGICDEFS_NOM_MODELE_Q2));
    m_X = reinterpret_cast<LogicDefsModeleXFn>(dlsym(module, LOGICDEFS_NOM_MODELE_X));
    m_Perf = reinterpret_cast<LogicDefsModelePerfFn>(dlsym(module, LOGICDEFS_NOM_MODELE_PERF));
}

uint32_t CDevModeleLogiqueEntrees::ModeleQ2(uint32_t commande, uint8_t code, SDescModule* desc)
{
    if (!m_Q2) {
        return LOGICDEFS_REFUS;
    }
    SDllVersion version{};
    return m_Q2(commande, &version, &code, desc);
}

uint32_t CDevModeleLogiqueEntrees::ModeleX(uint32_t commande, uint8_t cleA, uint8_t cleB, SDescExtension* desc)
{
    if (!m_X) {
        return LOGICDEFS_REFUS;
    }
    SDllVersion version{};
    return m_X(commande, &version, &cleA, &cleB, desc);
}

uint32_t CDevModeleLogiqueEntrees::ModelePerf(uint32_t commande, uint16_t sousCle, uint8_t cle, SPerformances* perf,
                                              SPerformanceEntree* resultat)
{
    if (!m_Perf) {
        return LOGICDEFS_REFUS;
    }
    SDllVersion version{};
    const uint32_t taille = sizeof(SPerformances);
    return m_Perf(commande, &version, &sousCle, &cle, &taille, perf, resultat);
}

// Hands back the former setting so that a caller can switch reporting off for one call and then
// restore it.
bool CDevModeleLogiqueEntrees::SetReportErrors(bool report)
{
    bool previous = m_bReport;
    m_bReport = report;
    return previous;
}
