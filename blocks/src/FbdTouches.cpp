// Front-key input blocks.
#include "blocks/FbdTouches.h"

#include "blocks/FbdBlocs.h"

// The type codes are not consecutive: 53 is skipped, so a block's code cannot be derived from its
// position.
void RegisterFbdTouches()
{
    RegisterFbdClasse<CFctFbdInBtA>(51);
    RegisterFbdClasse<CFctFbdInBtB>(52);
    RegisterFbdClasse<CFctFbdInBtEsc>(54);
    RegisterFbdClasse<CFctFbdInBtOk>(55);
    RegisterFbdClasse<CFctFbdInBtPlus>(56);
    RegisterFbdClasse<CFctFbdInBtMoins>(57);
}
