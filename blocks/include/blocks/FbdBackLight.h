#pragma once
// The backlight block: its input switches the module screen's backlight on.
// Its parameters (the keys that switch the light on, 63, and the time it
// stays on, 30) keep the values of a new block: the sheet shows the common
// page only, as the ladder backlight element's does.
#include "blocks/FctStandard.h"

class CFctFbdBackLight final : public CFctStandardFBD<53> {
public:
    CFctFbdBackLight() { SetBitmaps(350, {350}, {700}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
};
