/*
 * Writes a list of events into a block's parameter words as two counted groups, the dated events
 * first and the periodic ones after them, each group in list order.
 */
#include "blocks/FctPlages.h"

#include "blocks/FctBase.h"

void EcritPlages(CFctBase& bloc, const std::vector<SEvenementPlage>& evenements)
{
    int a = 0;
    int b = 0;
    for (const SEvenementPlage& e : evenements)
        ++(e.bPeriodique ? b : a);
    bloc.ResetParams();
    bloc.SetNbPlages(a, b);
    bloc.SetParamMot(1, static_cast<uint32_t>(a));
    // One dated and two periodic events fill word 1 with 1, words 2 to 7 with the date, word 8
    // with 2 and words 9 to 18 with two groups of five.
    int mot = 2;
    for (const SEvenementPlage& e : evenements) {
        if (e.bPeriodique)
            continue;
        for (uint8_t v : {e.nCode, e.nAnnee, e.nMois, e.nJour, e.nHeure, e.nMinute})
            bloc.SetParamMot(mot++, v);
    }
    bloc.SetParamMot(mot++, static_cast<uint32_t>(b));
    for (const SEvenementPlage& e : evenements) {
        if (!e.bPeriodique)
            continue;
        for (uint8_t v : {e.nCode, e.nSemaines, e.nJours, e.nHeure, e.nMinute})
            bloc.SetParamMot(mot++, v);
    }
}
