#include "blocks/FctRegistreSfcFonctions.h"

#include "blocks/FctFbdSfc.h"

void RegisterFctBlocsSfcFonctions()
{
    RegisterFctFbdSfc();
}
