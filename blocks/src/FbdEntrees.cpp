// Discrete and analogue input blocks.
#include "blocks/FbdEntrees.h"

#include <cmath>

#include "blocks/FbdBlocs.h"
#include "core/LangString.h"
#include "platform/Text.h"

namespace {

// The output of an analogue input carries 0 to 255; the block has no
// other pin, and the bounds given for another index are left as they are.
int32_t PlageAnalogique(int i, int32_t& mini, int32_t& maxi)
{
    if (i == 0) {
        mini = 0;
        maxi = 255;
    }
    // The result is the same for each index, so it does not tell a caller whether the bounds were
    // set.
    return 1;
}

// "Connexion électrique à l'entrée : " and the connection's name (nothing
// for a value other than 0 and 1).
std::string TexteConnexion(uint32_t valeur)
{
    std::string texte = LoadLangString(IDS_FBD_CONNEXION) + " : ";
    if (valeur == 0) {
        texte += LoadLangString(IDS_FBD_0_10V);
    } else if (valeur == 1) {
        texte += LoadLangString(IDS_FBD_POTENTIOMETRE);
    }
    return texte;
}

} // namespace

// Appends to the list without clearing it, so pass it empty if an index is to match a stored
// parameter.
void CalcListeFrequencesCoupure(std::vector<std::string>& liste, double& basse, double& haute)
{
    basse = 0;
    haute = 0;
    uint16_t periode = 0;
    uint32_t cycleMs = 0;
    const auto& hook = FbdServices().tempsCycle;
    // With no hook, or one that reports failure, the list is left as it came and both bounds stay
    // 0.
    if (!hook || !hook(periode, cycleMs)) {
        return;
    }
    const uint32_t tc = static_cast<uint32_t>(periode) * cycleMs;
    // A zero period would make the divisor d zero below.
    if (tc == 0) {
        return;
    }
    const double pi = 4 * std::atan(1.0);
    // The period is in milliseconds, hence the factor 1000 to get hertz. For 2 cycles of 10 ms, tc
    // is 20 and d about 125.66, so haute is about 44.13 Hz and basse about 0.03 Hz.
    const double d = 2 * pi * tc;
    haute = std::log(256.0) * 1000 / d;
    basse = std::log(1.003921568627451) * 1000 / d;
    for (int n = 1; n <= 255; ++n) {
        // 0.00390625 is 1/256, so the values fall from haute at n = 1 to basse at n = 255; entry k
        // belongs to n = k + 1.
        liste.push_back(platform::Format("%#.2f", std::log(1 / (n * 0.00390625)) * 1000 / d));
    }
}

// ---------------------------------------------------------------- discrete

CFctFbdInTor::CFctFbdInTor()
{
    SetBitmaps(131, {131, 325, 326, 327, 328, 329, 330, 331, 332},
               {4040, 706, 707, 708, 709, 710, 711, 712, 713});
}

CFctFbdInTorF::CFctFbdInTorF()
{
    SetBitmaps(308, {308}, {715});
}

void CFctFbdInTorF::GetTexteParam(std::string& texte)
{
    texte = platform::Format("%s%s%d%s%s", LoadLangString(IDS_FBD_DUREE_FILTRAGE).c_str(), " : ",
                             static_cast<int32_t>(GetParam(1)), " ", LoadLangString(IDS_FBD_CYCLE_BASE).c_str());
}

// ---------------------------------------------------------------- analogue

CFctFbdInAna::CFctFbdInAna()
{
    SetBitmaps(210, {210, 333, 334, 335}, {210, 333, 334, 335});
}

int32_t CFctFbdInAna::GetPlageValeur(int i, int32_t& mini, int32_t& maxi)
{
    return PlageAnalogique(i, mini, maxi);
}

void CFctFbdInAna::GetTexteParam(std::string& texte)
{
    texte = TexteConnexion(GetParam(1));
}

CFctFbdInAnaF::CFctFbdInAnaF()
{
    SetBitmaps(310, {310}, {310});
}

int32_t CFctFbdInAnaF::GetPlageValeur(int i, int32_t& mini, int32_t& maxi)
{
    return PlageAnalogique(i, mini, maxi);
}

void CFctFbdInAnaF::GetTexteParam(std::string& texte)
{
    // The connection is parameter 2 here, not 1 as in the unfiltered block, because parameter 1
    // holds the index of the cut-off frequency.
    texte = TexteConnexion(GetParam(2));
    std::vector<std::string> frequences;
    double basse = 0;
    double haute = 0;
    CalcListeFrequencesCoupure(frequences, basse, haute);
    uint32_t k = GetParam(1);
    // The list has 255 entries, 0 to 254, so a stored 255 shows the last one.
    if (k == 255) {
        k = 254;
    }
    // Also false when the cycle time is unknown and the list is empty; the text then ends after
    // the connection.
    if (k < frequences.size()) {
        texte += "\n" + LoadLangString(IDS_FBD_FREQUENCE_COUPURE) + " : " + frequences[k] + " " +
                 LoadLangString(IDS_FBD_HZ);
    }
}

void RegisterFbdEntrees()
{
    RegisterFbdClasse<CFctFbdInTor>(35);
    RegisterFbdClasse<CFctFbdInTorF>(36);
    RegisterFbdClasse<CFctFbdInAna>(33);
    RegisterFbdClasse<CFctFbdInAnaF>(34);
}
