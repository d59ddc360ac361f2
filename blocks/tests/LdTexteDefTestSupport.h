#pragma once
// The ladder text element's definition ("LD_TEXTE", type 154): its show and
// stop inputs, the text descriptor, the 72 screen characters (blanks), the
// four variable triples (descriptor, position, code) and the retain word.
#include "FctTestSupport.h"
#include "platform/Text.h"

inline DefBuilder DefTexteLd()
{
    DefBuilder def(154, "LD_TEXTE");
    def.Entree("I1L_SET_AFFICHAGE").Entree("I2L_RESET_AFFICHAGE").Param("P1_DESCR_CHAINE", 16);
    for (int i = 2; i <= 73; ++i) {
        def.Param(platform::Format("P%d", i).c_str(), 32);
    }
    for (int v = 0; v < 4; ++v) {
        def.Param(platform::Format("P%d_DESCR_VAL%d", 74 + 3 * v, v + 1).c_str());
        def.Param(platform::Format("P%d", 75 + 3 * v).c_str());
        def.Param(platform::Format("P%d", 76 + 3 * v).c_str());
    }
    def.Param("P86_RECUP_COUPURE_SECT", 1);
    return def;
}
