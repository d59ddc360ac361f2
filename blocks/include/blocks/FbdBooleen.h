#pragma once
// The truth-table block: an output given by a table over up to four
// inputs, shown as an option line above the table of the connected inputs.
#include <string>

#include "blocks/FbdBlocs.h"

struct SFctRect;
class IFctDc;

enum : uint32_t {
    IDS_FBD_SORTIE_ARRET_SI_VRAI = 34017,  // "Sortie ARRET si résultat VRAI"
    IDS_FBD_SORTIE_MARCHE_SI_VRAI = 34018, // "Sortie MARCHE si résultat VRAI"
    IDD_FBD_BOOLEEN = 155,
};


class CFctFbdBooleen final : public CFctFbdPage<3, IDD_FBD_BOOLEEN, true> {
public:
    CFctFbdBooleen();
    // The table: a header of the connected inputs and the output, then one
    // row per input combination that the unconnected inputs (at 0) allow.
    void GetTexteParam(std::string& texte) override;
    void CalcRectParam(IFctDc& dc, SFctRect& rect) override;
    void DrawParam(IFctDc& dc, const SFctRect& rect) override;

private:
    std::string GetTexteOption() const;
};

void RegisterFbdBooleen();
