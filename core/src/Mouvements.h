// A count of the changes that can make a subscriber seen at the start of a
// notification no longer to be told: an object destroyed or given another
// id, a subscriber leaving a list. A notification that finds the count as
// it was when it listed the subscribers knows each of them still alive and
// still listed, and spares itself the look-ups that would tell it.
#pragma once

#include <cstdint>

extern uint64_t g_nMouvementsAbonnes;

inline void NoteMouvementAbonnes()
{
    ++g_nMouvementsAbonnes;
}
