#pragma once
// The latch blocks: the set/reset latch with its priority, and the "ALT"
// block, which has no parameter.
#include <string>

#include "blocks/FbdBlocs.h"

enum : uint32_t {
    IDS_FBD_PRIORITE = 34006,          // "Priorité"
    IDS_FBD_SET_PRIORITAIRE = 34007,   // "SET prioritaire"
    IDS_FBD_RESET_PRIORITAIRE = 34008, // "RESET prioritaire"
    IDD_FBD_SET_RESET = 130,
};

class CFctFbdSetReset final : public CFctFbdPage<28, IDD_FBD_SET_RESET> {
public:
    CFctFbdSetReset();
    void GetTexteParam(std::string& texte) override;
};

class CFctFbdAlt final : public CFctFbdPage<1> {
public:
    CFctFbdAlt();
};

void RegisterFbdBascules();
