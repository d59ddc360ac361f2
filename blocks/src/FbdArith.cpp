#include "blocks/FbdArith.h"

#include "core/LangString.h"
#include "platform/Text.h"

namespace {

enum : uint32_t {
    IDS_GAIN_FORMULE = 34064,     // "Gain :  y = (A/B) x + C"
    IDS_GAIN_NUMERATEUR = 34065,  // "Numérateur de Gain (A)"
    IDS_GAIN_DENOMINATEUR = 34066,
    IDS_GAIN_OFFSET = 34067,
    IDS_GAIN_PLAGE = 34068,
    IDS_GAIN_LIMITE_HAUTE = 34069, // ends in a blank
    IDS_GAIN_LIMITE_BASSE = 34070,
};

} // namespace

void CFctFbdGain::GetTexteParam(std::string& texte)
{
    // Each value word holds a signed 16-bit number in its low half.
    auto valeur = [this](int i) { return static_cast<int>(static_cast<int16_t>(GetParam(i) & 0xFFFF)); };
    const char* sep = " : ";
    texte = platform::Format("%s\n\t%s%s%d\n\t%s%s%d\n\t%s%s%d\n%s\n\t%s%s%d\n\t%s%s%d\n",
        LoadLangString(IDS_GAIN_FORMULE).c_str(),
        LoadLangString(IDS_GAIN_NUMERATEUR).c_str(), sep, valeur(0),
        LoadLangString(IDS_GAIN_DENOMINATEUR).c_str(), sep, valeur(1),
        LoadLangString(IDS_GAIN_OFFSET).c_str(), sep, valeur(2),
        LoadLangString(IDS_GAIN_PLAGE).c_str(),
        LoadLangString(IDS_GAIN_LIMITE_HAUTE).c_str(), sep, valeur(3),
        LoadLangString(IDS_GAIN_LIMITE_BASSE).c_str(), sep, valeur(4));
}
