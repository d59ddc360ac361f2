// A library that exports none of the entries the wrappers look for, and one
// that exports only the first of the logic model's four.
#include <cstdint>

#include "abi/LogicDefs.h"

#ifdef FAKE_PREMIERE_ENTREE
extern "C" __attribute__((visibility("default"))) uint32_t
LOGICDEFS_MODELE_LOGIQUE(uint32_t, SDllVersion*, const uint16_t*, SDefFonction*) noexcept
{
    return 0;
}
#endif

extern "C" __attribute__((visibility("default"))) int FAKE_RIEN()
{
    return 0;
}
