// A program graph holding one rung grid, with helpers that record element
// families in the grid and make numbered ladder elements, for the tests of
// the ladder model and of the ladder graphics.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "FctTestSupport.h"
#include "ladder/FctLdDispatcher.h"

class LdGrilleTest : public FctTest {
protected:
    // Records a family of `nombre` elements with their sub-items; the item
    // numbers follow those of the families recorded before.
    void Famille(uint32_t cle1, uint32_t cle2, uint8_t nombre, std::initializer_list<uint32_t> sous)
    {
        SEnregistrementLd e;
        e.nCle1 = cle1;
        e.nCle2 = cle2;
        e.nNombre = nombre;
        e.nPremier = '1';
        e.nBase = m_nBase;
        for (uint32_t s : sous) {
            e.sousElements[e.nSousElements++] = s;
        }
        grille->AddEnregistrement(e);
        m_nBase = static_cast<uint16_t>(m_nBase + (e.nSousElements + 1) * nombre);
    }

    CFctBase* Element(uint16_t type, char lettre, int index)
    {
        CFctBase* bloc = graphe.NewBloc(type, &document);
        bloc->SetNumero(CFctBase::MakeNumeroBlocLd(static_cast<uint8_t>(lettre), static_cast<uint8_t>(index)));
        return bloc;
    }

    CFctGraphe graphe;
    CFctLdDispatcher* grille = nullptr;
    uint16_t m_nBase = 2;
};
