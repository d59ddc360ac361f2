#include "blocks/FbdFonctions.h"

#include "blocks/FbdArith.h"
#include "blocks/FbdBackLight.h"
#include "blocks/FbdCompare.h"
#include "blocks/FbdDisplay.h"
#include "blocks/FbdLogique.h"
#include "blocks/FbdMotBit.h"
#include "blocks/FbdNiveau.h"
#include "blocks/FbdSfcFixe.h"
#include "blocks/FctGraphe.h"

namespace {

template <class T>
void Register()
{
    CFctGraphe::RegisterBloc(T::kType, [] { return static_cast<CFctBase*>(new T()); });
}

} // namespace

void RegisterFbdFonctions()
{
    Register<CFctFbdAddSub>();
    Register<CFctFbdMulDiv>();
    Register<CFctFbdGain>();
    Register<CFctFbdCompare>();
    Register<CFctFbdSchmitt>();
    Register<CFctFbdMotBit>();
    Register<CFctFbdBitMot>();
    Register<CFctFbdMultiplex>();
    Register<CFctFbdDisplay>();
    Register<CFctFbdBackLight>();
    Register<CFctFbdSfcInitStep>();
    Register<CFctFbdSfcConvOr2>();
    Register<CFctFbdSfcDivAnd2>();
    Register<CFctFbdInCOn>();
    Register<CFctFbdInCOff>();
    Register<CFctFbdLogiAND>();
    Register<CFctFbdLogiNAND>();
    Register<CFctFbdLogiNOR>();
    Register<CFctFbdLogiNot>();
    Register<CFctFbdLogiOR>();
    Register<CFctFbdLogiXOR>();
}
