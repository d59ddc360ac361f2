#pragma once
// The backlight block: its input switches the module screen's backlight on.
// Its page edits the keys that switch the light on ("P1_TOUCHES_ACTIVES",
// 63 for a new block) and the time it stays on ("P2_MINUTERIE", 30).
#include "blocks/FctStandard.h"

class CFctFbdBackLight final : public CFctStandardFBD<53> {
public:
    static constexpr uint32_t DIALOGUE_PAGE = 2046;

    CFctFbdBackLight() { SetBitmaps(350, {350}, {700}); }
    void EditParam(int ligne) override { EditParamAvecPage(ligne, DIALOGUE_PAGE, false); }
};
