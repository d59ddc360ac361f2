// Front-key input blocks.
#include "blocks/FbdTouches.h"

#include "blocks/FbdBlocs.h"

template <uint16_t N>
void CFctFbdInBouton<N>::EditParam(int ligne)
{
    EditParamPage(*this, ligne, 0);
}

template class CFctFbdInBouton<51>;
template class CFctFbdInBouton<52>;
template class CFctFbdInBouton<54>;
template class CFctFbdInBouton<55>;
template class CFctFbdInBouton<56>;
template class CFctFbdInBouton<57>;

void RegisterFbdTouches()
{
    RegisterFbdClasse<CFctFbdInBtA>(51);
    RegisterFbdClasse<CFctFbdInBtB>(52);
    RegisterFbdClasse<CFctFbdInBtEsc>(54);
    RegisterFbdClasse<CFctFbdInBtOk>(55);
    RegisterFbdClasse<CFctFbdInBtPlus>(56);
    RegisterFbdClasse<CFctFbdInBtMoins>(57);
}
