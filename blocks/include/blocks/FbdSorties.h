#pragma once
// The output blocks: discrete, pulse-width-modulated and integer bus
// outputs. They have no page and no summary of their own.
#include "blocks/FbdBlocs.h"

class CFctFbdOutTor final : public CFctFbdPage<38> {
public:
    CFctFbdOutTor();
};

class CFctFbdOutPWM final : public CFctFbdPage<37> {
public:
    CFctFbdOutPWM();
};

class CFctFbdOutInteger final : public CFctFbdPage<61> {
public:
    CFctFbdOutInteger();
};

void RegisterFbdSorties();
