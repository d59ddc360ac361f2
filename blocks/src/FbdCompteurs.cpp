// Counter, fast counter and hour meter blocks.
#include "blocks/FbdCompteurs.h"

#include "blocks/FbdBlocs.h"
#include "blocks/FbdTimers.h"
#include "blocks/FctParamBox.h"
#include "core/LangString.h"

// Builds the summary from the block's current parameters each time. The two mode words count by
// their low byte only, any non-zero value being true: 0x0100 reads as 0.
std::string FbdTexteCompteur(const CFctBase& bloc)
{
    const bool versZero = (bloc.GetParam(1) & 0xFF) != 0;
    const bool repetitif = (bloc.GetParam(2) & 0xFF) != 0;
    std::string texte = LoadLangString(IDS_FBD_COMPTAGE) + "\n\t" +
                        LoadLangString(versZero ? IDS_FBD_SORTIE_ZERO : IDS_FBD_SORTIE_PRESELECTION) + "\n\t" +
                        FbdLigneValeur(IDS_FBD_PRESELECTION, static_cast<int16_t>(bloc.GetValeurPinAux(0))) +
                        "\n" + LoadLangString(IDS_FBD_CYCLE) + " ";
    // The pulse duration appears only for a repeating cycle. Unlike the preset it keeps all 32
    // bits of its parameter.
    if (repetitif) {
        texte += LoadLangString(IDS_FBD_REPETITIF) + "\n\t" +
                 FbdLigneValeur(IDS_FBD_DUREE_IMPULSION, static_cast<int32_t>(bloc.GetParam(0)), IDS_FBD_X_100_MS);
    } else {
        texte += LoadLangString(IDS_FBD_UNIQUE);
    }
    return texte;
}

// ---------------------------------------------------------------- counters

CFctFbdCounter::CFctFbdCounter()
{
    SetBitmaps(179, {179}, {179});
}

CFctFbdHSCounter::CFctFbdHSCounter()
{
    SetBitmaps(4063, {4063}, {4063});
}

// ---------------------------------------------------------------- hour meter

CFctFbdHMeter::CFctFbdHMeter()
{
    SetBitmaps(169, {169}, {169});
}

void CFctFbdHMeter::GetTexteParam(std::string& texte)
{
    // Operand 0 gives the hours and operand 1 the minutes. Each is shown as stored, with no carry
    // from one to the other: 75 minutes reads as 75.
    texte = LoadLangString(IDS_FBD_PRESELECTION) + "\n\t" +
            FbdLigneValeur(IDS_FBD_HEURE, static_cast<int16_t>(GetValeurPinAux(0))) + "\n\t" +
            FbdLigneValeur(IDS_FBD_MINUTE, static_cast<int16_t>(GetValeurPinAux(1)));
}

void RegisterFbdCompteurs()
{
    RegisterFbdClasse<CFctFbdCounter>(5);
    RegisterFbdClasse<CFctFbdHSCounter>(84);
    RegisterFbdClasse<CFctFbdHMeter>(10);
}
