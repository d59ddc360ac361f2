/*
 * Picks the step for a hold time; the last threshold reached wins, so m_accelerations must ascend.
 */
#include "controls/IhmCtrlTenue.h"

int CIhmCtrlTenue::PasApres(qint64 msTenu, int defaut) const
{
    int pas = defaut;
    for (const auto& [depuis, valeur] : m_accelerations)
        if (msTenu >= depuis)
            pas = valeur;
    return pas;
}
