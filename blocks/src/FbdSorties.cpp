// Discrete, pulse-width-modulated and integer output blocks.
#include "blocks/FbdSorties.h"

#include "blocks/FbdBlocs.h"

CFctFbdOutTor::CFctFbdOutTor()
{
    // Both lists hold 15 numbers and should grow together. Neither is a plain sequence (344 is
    // followed by 362, 724 by 750), so no entry can be computed from the first.
    SetBitmaps(336, {336, 337, 338, 339, 340, 341, 342, 343, 344, 362, 741, 743, 745, 747, 749},
               {4039, 716, 717, 718, 719, 720, 721, 722, 723, 724, 750, 744, 746, 748, 742});
}

CFctFbdOutPWM::CFctFbdOutPWM()
{
    SetBitmaps(345, {345}, {345});
}

CFctFbdOutInteger::CFctFbdOutInteger()
{
    SetBitmaps(739, {739}, {739});
}

void RegisterFbdSorties()
{
    RegisterFbdClasse<CFctFbdOutTor>(38);
    RegisterFbdClasse<CFctFbdOutPWM>(37);
    RegisterFbdClasse<CFctFbdOutInteger>(61);
}
