#pragma once
// The latch blocks: the set/reset latch with its priority, and the "ALT"
// block, which has no parameter.
#include <string>

#include "blocks/FctStandard.h"

enum : uint32_t {
    IDS_FBD_PRIORITE = 34006,          // "Priorité"
    IDS_FBD_SET_PRIORITAIRE = 34007,   // "SET prioritaire"
    IDS_FBD_RESET_PRIORITAIRE = 34008, // "RESET prioritaire"
    IDD_FBD_SET_RESET = 130,
};

class CFctFbdSetReset final : public CFctStandardFBD<28> {
public:
    CFctFbdSetReset();
    void EditParam(int ligne) override;
    void GetTexteParam(std::string& texte) override;
};

class CFctFbdAlt final : public CFctStandardFBD<1> {
public:
    CFctFbdAlt();
    void EditParam(int ligne) override;
};

void RegisterFbdBascules();
