#pragma once
// How the workshop releases a decompiled model: every label and link record
// of every entry, then the block, each through the caller's release function.
#include "abi/ProgramModel.h"

namespace progparse_test {

template <typename Liberer>
void LibererModeleAvec(SModeleProgramme& modele, Liberer liberer) {
    for (SFctCompil*& bloc : modele.fonctions) {
        if (bloc == nullptr)
            continue;
        auto entrees = [&](SEntreeCompil* e, int n) {
            for (int i = 0; i < n; ++i) {
                if (e[i].label)
                    liberer(e[i].label);
                if (e[i].lien)
                    liberer(e[i].lien);
            }
        };
        entrees(bloc->entrees, COMPIL_NB_ENTREES);
        entrees(bloc->sorties, COMPIL_NB_SORTIES);
        entrees(bloc->operandes, COMPIL_NB_OPERANDES);
        entrees(bloc->params, COMPIL_NB_PARAMS);
        liberer(bloc);
        bloc = nullptr;
    }
}

} // namespace progparse_test
