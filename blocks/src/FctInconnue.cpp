/*
 * Stands in for a stored block whose function is not available. It keeps the stored type code and
 * shows a fixed descriptor and bitmaps until its references are resolved. At that point it files a
 * load warning, marks the document modified, adds itself to the count of removed blocks and
 * deletes itself.
 */
#include <cstring>

#include "blocks/FctPertesChargement.h"
#include "blocks/FctStandard.h"
#include "core/BaseAbonne.h"
#include "core/BaseLoad.h"
#include "core/LangString.h"
#include "platform/Text.h"

namespace {

unsigned g_nBlocsRetires = 0;

const SDefFonction& DescripteurInconnu()
{
    static const SDefFonction def = [] {
        SDefFonction d{};
        // Nine bytes: the eight letters and the terminating zero.
        std::memcpy(d.nom, "INCONNUE", 9);
        return d;
    }();
    return def;
}

} // namespace

unsigned FctNbBlocsRetires()
{
    return g_nBlocsRetires;
}

CFctInconnue::CFctInconnue(uint16_t code) : m_nCode(code)
{
    s_nType = 0;
    std::array<uint32_t, 16> ids{};
    for (int i = 0; i < 5; ++i) {
        ids[i] = 255;
    }
    SetBitmaps(248, ids, ids);
}

CFctInconnue::~CFctInconnue()
{
    for (int i = 0; i < FCT_NB_ENTREES; ++i) {
        FreeNomPin(i, FCT_GROUPE_ENTREE);
    }
    for (int i = 0; i < FCT_NB_SORTIES; ++i) {
        FreeNomPin(i, FCT_GROUPE_SORTIE);
    }
    for (int i = 0; i < FCT_NB_PINS_AUX; ++i) {
        FreeNomPin(i, FCT_GROUPE_AUX);
    }
}

const SDefFonction* CFctInconnue::GetDescriptor() const
{
    return &DescripteurInconnu();
}

void CFctInconnue::ResolveReferences()
{
    CFctBase* prototype = CFctGraphe::FindBlocParType(m_nCode);
    std::string message;
    if (prototype != nullptr) {
        message = FormatLang(IDS_FCT_INDISPONIBLE, prototype->GetNomType());
    } else {
        message = FormatLang(IDS_FCT_INDISPONIBLE_NUM, m_nCode);
    }
    AddLoadWarning(GetNom(1) + "\n" + message);
    // Before the graph takes the loaded blocks, the block knows its graph
    // only as the loaded one.
    CFctGraphe* graphe = m_pGraphe;
    if (graphe == nullptr) {
        CBaseGestObjet graphes;
        CollectLoadedByKind(OBJ_GRAPHE, &graphes);
        graphe = dynamic_cast<CFctGraphe*>(graphes.GetHead());
        // The local list only borrowed the loaded graphs, so it is emptied before it goes out of
        // scope.
        graphes.RemoveAll();
    }
    if (graphe != nullptr && graphe->GetDocument() != nullptr) {
        graphe->GetDocument()->SetModified();
    }
    ++g_nBlocsRetires;
    // Must stay the last statement: the block deletes itself here, and no member may be touched
    // afterwards.
    DeleteAvecGraphiques();
}
