// Truth-table block.
#include "blocks/FbdBooleen.h"

#include <algorithm>

#include "blocks/FbdBlocs.h"
#include "blocks/FctParamBox.h"
#include "core/LangString.h"

namespace {

// Four inputs make 16 combinations, which is why a set of rows and the output column each fit in a
// uint16_t.
constexpr int kNbEntrees = 4;
// The rows (input combinations) in which input i is 1.
constexpr uint16_t kMasquesLignes[kNbEntrees] = {0xAAAA, 0xCCCC, 0xF0F0, 0xFF00};

std::string NomSansPrefixe(const char* descr)
{
    std::string nom = descr != nullptr ? descr : "";
    RetirePrefixePin(nom);
    return nom;
}

} // namespace

CFctFbdBooleen::CFctFbdBooleen()
{
    SetBitmaps(130, {130}, {130});
}

void CFctFbdBooleen::GetTexteParam(std::string& texte)
{
    bool connectees[kNbEntrees] = {};
    uint16_t lignes = 0xFFFF;
    texte.clear();
    for (int i = 0; i < kNbEntrees; ++i) {
        connectees[i] = IsEntreeConnectee(i);
        if (connectees[i]) {
            texte += NomSansPrefixe(GetEntreeDescr(i)) + "\t";
        } else {
            // An unconnected input counts as 0, so the rows where it is 1 are dropped. With only
            // input 0 connected, 0xFFFF loses 0xCCCC, 0xF0F0 and 0xFF00, which leaves 0x0003: rows
            // 0 and 1. With nothing connected, row 0 alone remains.
            lignes &= static_cast<uint16_t>(~kMasquesLignes[i]);
        }
    }
    // Without an output the name is empty, but the heading cell stays, since every row below ends
    // with an output value.
    texte += NomSansPrefixe(GetNbSorties() > 0 ? GetSortieDescr(0) : nullptr) + "\n";
    const uint16_t table = static_cast<uint16_t>(GetParam(0));
    for (int r = 0; r < 16; ++r) {
        if ((lignes >> r & 1) == 0) {
            continue;
        }
        for (int i = 0; i < kNbEntrees; ++i) {
            if (connectees[i]) {
                texte += static_cast<char>('0' + (r >> i & 1));
                texte += '\t';
            }
        }
        // Bit r of the table is the output for row r: a table of 0x0008 gives 1 only in row 3,
        // where inputs 0 and 1 are 1.
        texte += static_cast<char>('0' + (table >> r & 1));
        texte += '\n';
    }
}

std::string CFctFbdBooleen::GetTexteOption() const
{
    switch (GetParam(1) & 0xFF) {
    case 0:
        return LoadLangString(IDS_FBD_SORTIE_ARRET_SI_VRAI);
    case 1:
        return LoadLangString(IDS_FBD_SORTIE_MARCHE_SI_VRAI);
    default:
        return {};
    }
}

// The option line above the table; the box is not inflated.
void CFctFbdBooleen::CalcRectParam(IFctDc& dc, SFctRect& rect)
{
    SFctRect option;
    dc.DrawText(GetTexteOption(), option, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
    std::string texte;
    GetTexteParam(texte);
    CalcRectTableau(dc, texte, rect, 1, false);
    // The table has set rect by now; the box takes the wider of the two parts and the sum of their
    // heights.
    rect.right = rect.left + std::max(rect.Width(), option.Width());
    rect.bottom += option.Height();
}

void CFctFbdBooleen::DrawParam(IFctDc& dc, const SFctRect& rect)
{
    const std::string option = GetTexteOption();
    SFctRect r = rect;
    dc.DrawText(option, r, FCT_DT_EXPANDTABS);
    SFctRect mesure;
    dc.DrawText(option, mesure, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
    std::string texte;
    GetTexteParam(texte);
    SFctRect table;
    CalcRectTableau(dc, texte, table, 1, false);
    // Moves the table, measured from the origin, below the option line. It must be measured with
    // the same arguments as in CalcRectParam, or it would not fit the box.
    table.Offset(rect.left, rect.top + mesure.Height());
    DrawTableau(dc, texte, table, 1, false);
}

void RegisterFbdBooleen()
{
    RegisterFbdClasse<CFctFbdBooleen>(3);
}
