/*
 * Registers the SFC, time switch and zone counter blocks in one call.
 */
#include "blocks/FctRegistreSfcFonctions.h"

#include "blocks/FctFbdCompteurZone.h"
#include "blocks/FctFbdSfc.h"
#include "blocks/FctFbdTimeSw.h"

void RegisterFctBlocsSfcFonctions()
{
    RegisterFctFbdSfc();
    RegisterFctFbdTimeSw();
    RegisterFctFbdCompteurZone();
}
