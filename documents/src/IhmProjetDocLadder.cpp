// The ladder structure of a ladder project document, made or remade for its
// module's ladder working mode.
#include "documents/IhmProjetDoc.h"

#include "blocks/FctGraphe.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "ladder/FctLdDispatcher.h"

void CIhmProjetDoc::ConstruireElementsLd()
{
    if (m_nLangage != FCT_LANGAGE_LADDER || !m_pModule || !m_pGraphe) {
        return;
    }
    // A module's working modes are numbered by their language.
    const CDevModeFonc* mode = m_pModule->FindModeFonc(static_cast<uint16_t>(FCT_LANGAGE_LADDER));
    if (mode == nullptr) {
        return;
    }
    std::vector<CFctBase*> elements;
    for (POSITION pos = m_pGraphe->GetBlocs().GetHeadPosition(); pos != nullptr;) {
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (bloc != nullptr && bloc->IsLadder() && bloc->GetType() != LD_TYPE_DISPATCHER) {
            elements.push_back(bloc);
        }
    }
    for (CFctBase* bloc : elements) {
        m_pGraphe->RemoveObjet(bloc);
    }
    // The families come in the new mode's order, as in a new program.
    m_pGraphe->ClearGroupes();
    if (CreateElementsLd(*m_pGraphe, *mode, this, &elements) == nullptr) {
        for (CFctBase* bloc : elements) {
            m_pGraphe->AddBloc(bloc, 0);
        }
        CompleterGroupesLd();
        return;
    }
    // Elements the module no longer offers.
    for (CFctBase* bloc : elements) {
        bloc->DeleteAvecGraphiques();
    }
}
