/*
 * Registers the arithmetic, comparison, word and bit, display, step and logic block classes in one
 * call. No class number is passed here, whereas the groups run by RegisterBlocsFbdEntreesTempos()
 * give one for each class. That function does not itself call this one, so a program that wants
 * both sets must make both calls.
 */
#include "blocks/FbdFonctions.h"

#include "blocks/FbdArith.h"
#include "blocks/FbdBackLight.h"
#include "blocks/FbdCompare.h"
#include "blocks/FbdDisplay.h"
#include "blocks/FbdLogique.h"
#include "blocks/FbdMotBit.h"
#include "blocks/FbdNiveau.h"
#include "blocks/FbdSfcFixe.h"

void RegisterFbdFonctions()
{
    RegisterFbdClasse<CFctFbdAddSub>();
    RegisterFbdClasse<CFctFbdMulDiv>();
    RegisterFbdClasse<CFctFbdGain>();
    RegisterFbdClasse<CFctFbdCompare>();
    RegisterFbdClasse<CFctFbdSchmitt>();
    RegisterFbdClasse<CFctFbdMotBit>();
    RegisterFbdClasse<CFctFbdBitMot>();
    RegisterFbdClasse<CFctFbdMultiplex>();
    RegisterFbdClasse<CFctFbdDisplay>();
    RegisterFbdClasse<CFctFbdBackLight>();
    RegisterFbdClasse<CFctFbdSfcInitStep>();
    RegisterFbdClasse<CFctFbdSfcConvOr2>();
    RegisterFbdClasse<CFctFbdSfcDivAnd2>();
    RegisterFbdClasse<CFctFbdInCOn>();
    RegisterFbdClasse<CFctFbdInCOff>();
    RegisterFbdClasse<CFctFbdLogiAND>();
    RegisterFbdClasse<CFctFbdLogiNAND>();
    RegisterFbdClasse<CFctFbdLogiNOR>();
    RegisterFbdClasse<CFctFbdLogiNot>();
    RegisterFbdClasse<CFctFbdLogiOR>();
    RegisterFbdClasse<CFctFbdLogiXOR>();
}
