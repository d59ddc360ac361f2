#pragma once
// The switching events of the FBD time switch and of the ladder clock, as
// both keep them in their parameter words: word 1 the count a of dated
// events, then six words per dated event {code, year, month, day, hour,
// minute}, then the count b of periodic events, then five words per
// periodic event {code, weeks, week days, hour, minute}; 3 + 6a + 5b words
// in use. A code is the event number, + 64 for ON, + 128 for a periodic
// event.
#include <cstdint>
#include <vector>

class CFctBase;

struct SEvenementPlage {
    bool bPeriodique = false;
    uint8_t nCode = 0;
    uint8_t nAnnee = 0;
    uint8_t nMois = 0;
    uint8_t nJour = 0;
    uint8_t nSemaines = 0;
    uint8_t nJours = 0;
    uint8_t nHeure = 0;
    uint8_t nMinute = 0;
};

// Rewrites the block's program from the events: the entries from 3 on are
// reset and sized, the dated events are written in their order, then the
// periodic ones in theirs.
void EcritPlages(CFctBase& bloc, const std::vector<SEvenementPlage>& evenements);
