#pragma once
// The front-key input blocks: keys A, B, ESC, OK, + and -, each a source
// of the logic signal of its key, without page or summary of its own.
#include "blocks/FbdBlocs.h"

template <uint16_t N>
class CFctFbdInBouton : public CFctFbdPage<N> {
public:
    CFctFbdInBouton(uint32_t repos, uint32_t appuye)
    {
        CFctStandardFBD<N>::SetBitmaps(repos, {repos}, {appuye});
    }
};

class CFctFbdInBtA final : public CFctFbdInBouton<51> {
public:
    CFctFbdInBtA() : CFctFbdInBouton(316, 702) {}
};

class CFctFbdInBtB final : public CFctFbdInBouton<52> {
public:
    CFctFbdInBtB() : CFctFbdInBouton(318, 703) {}
};

class CFctFbdInBtEsc final : public CFctFbdInBouton<54> {
public:
    CFctFbdInBtEsc() : CFctFbdInBouton(725, 726) {}
};

class CFctFbdInBtOk final : public CFctFbdInBouton<55> {
public:
    CFctFbdInBtOk() : CFctFbdInBouton(727, 728) {}
};

class CFctFbdInBtPlus final : public CFctFbdInBouton<56> {
public:
    CFctFbdInBtPlus() : CFctFbdInBouton(729, 730) {}
};

class CFctFbdInBtMoins final : public CFctFbdInBouton<57> {
public:
    CFctFbdInBtMoins() : CFctFbdInBouton(731, 732) {}
};

void RegisterFbdTouches();
