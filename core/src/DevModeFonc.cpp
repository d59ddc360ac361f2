/*
 * Describes what an operating mode changes in a module and carries those changes out. A mode owns
 * an ordered list of remarks; its Apply writes the versions and text into the module's working
 * block, then runs the remarks in list order, so a later one wins over an earlier one on the same
 * field. CDevQ2::SetModeFonc resets that block from the catalogue copy before it calls Apply.
 * Block remarks also carry key and value pairs, which are reached through the search functions at
 * the end.
 */
#include "core/DevModeFonc.h"

#include <algorithm>
#include <cstring>

#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevQ2.h"

namespace {

// Copies a NUL-terminated value up to and with its NUL, within the field.
void CopyValue(char* destination, const char* source, size_t size)
{
    // One byte is kept for the NUL, so a longer value is cut, and size must be at least 1 or the
    // subtraction would wrap. Bytes after the NUL keep their old content.
    size_t n = strnlen(source, size - 1);
    std::memcpy(destination, source, n);
    destination[n] = '\0';
}

} // namespace

// Kinds 0 to 4 select a memory area and set both its count and its element size. Kinds 5 to 8
// write a single field and return early, so the element size plays no part for them. Kinds 7 and 8
// differ from the rest in meaning: they are not memory sizes.
void CDevRemarqMem::Apply(CDevQ2& module) const
{
    SDescModule& desc = module.GetDesc();
    SDescMemoire* memoire = nullptr;
    switch (m_nMemoire) {
    case 0: memoire = &desc.parametres; break;
    case 1: memoire = &desc.sortiesBit; break;
    case 2: memoire = &desc.sortiesByte; break;
    case 3: memoire = &desc.viBit; break;
    case 4: memoire = &desc.viByte; break;
    case 5: desc.programmeByte = m_nValeur; return;
    case 6: desc.programmeInitByte = m_nValeur; return;
    case 7: desc.nbSlotsMetier = static_cast<uint8_t>(m_nValeur); return;
    case 8: desc.littleEndian = m_nValeur; return;
    default: return; // the page size (9) and unknown kinds stay as they are
    }
    memoire->nombre = m_nValeur;
    memoire->tailleElement = m_nTailleElement;
}

// Values for indexes 1 and 3 are narrowed to one byte, so they must fit in 0 to 255. An unknown
// index changes nothing.
void CDevRemarqPerf::Apply(CDevQ2& module) const
{
    SDescModule& desc = module.GetDesc();
    switch (m_nIndex) {
    case 0: desc.cycleTotal = m_nValeur; break;
    case 1: desc.coefMax = static_cast<uint8_t>(m_nValeur); break;
    case 2: desc.cycleNonDispo = m_nValeur; break;
    case 3: desc.categPerf = static_cast<uint8_t>(m_nValeur); break;
    default: break;
    }
}

// The index counts from 0, and a non-zero m_nPremiereTable selects the input table, the same
// convention that CDevQ2::FindGroupeES reports. The group keeps its name; only its values and
// their count are replaced.
void CDevRemarqES::Apply(CDevQ2& module) const
{
    if (m_nIndex >= DESC_NB_GROUPES_ES) {
        return;
    }
    SDescModule& desc = module.GetDesc();
    SDescGroupeES& groupe = m_nPremiereTable ? desc.entrees[m_nIndex] : desc.sorties[m_nIndex];
    groupe.nbValeurs = m_Groupe.nbValeurs;
    // The full value table is copied, whatever nbValeurs says, so no value of the former group
    // survives beyond the new count.
    for (int v = 0; v < DESC_NB_VALEURS_GROUPE; ++v) {
        CopyValue(groupe.valeurs[v], m_Groupe.valeurs[v], sizeof groupe.valeurs[v]);
    }
}

// Handles two actions, each of which takes the name off the module's offered list and lowers the
// counter for that kind of extension; any other action does nothing.
void CDevRemarqExt::Apply(CDevQ2& module) const
{
    if (m_nAction == REMARQ_EXT_INTERDITE) {
        // An extension the mode forbids is no longer offered with the
        // module; a count goes down only for an extension that was offered.
        const auto& offertes = module.GetExtensionsCompatibles();
        if (std::find(offertes.begin(), offertes.end(), m_Nom) == offertes.end()) {
            return;
        }
        module.RemoveExtensionCompatible(m_Nom);
        // The counters are kept by kind, not by name, so the catalogue has to say which one
        // applies. A name it does not know leaves both counters alone.
        auto* extension = dynamic_cast<CDevExtension*>(DevCatalogue().FindObjetByNom(m_Nom, OBJ_DEV_EXTENSION));
        SDescModule& desc = module.GetDesc();
        if (extension && extension->GetTypeCatalogue() == 1 && desc.compteurExtensions1 > 0) {
            --desc.compteurExtensions1;
        } else if (extension && extension->GetTypeCatalogue() == 2 && desc.compteurExtensions2 > 0) {
            --desc.compteurExtensions2;
        }
        return;
    }
    if (m_nAction != REMARQ_EXT_RETRAIT) {
        return;
    }
    module.RemoveExtensionCompatible(m_Nom);
    auto* extension = dynamic_cast<CDevExtension*>(DevCatalogue().FindObjetByNom(m_Nom, OBJ_DEV_EXTENSION));
    // The name has already left the offered list at this point; without a catalogue entry just the
    // counter is skipped.
    if (!extension) {
        return;
    }
    SDescModule& desc = module.GetDesc();
    if (extension->GetTypeCatalogue() == 1) {
        --desc.compteurExtensions1;
    } else if (extension->GetTypeCatalogue() == 2) {
        --desc.compteurExtensions2;
    }
}

// Returns the first pair with this key, so a later duplicate is hidden. An absent key gives false
// and 0; the return value is what tells it from a stored 0. The caller may pass null to test for
// presence.
bool CDevRemarqBloc::GetPropVal(uint32_t cle, uint32_t* valeur) const
{
    for (const SPropVal& pair : m_PropVals) {
        if (pair.cle == cle) {
            if (valeur) {
                *valeur = pair.valeur;
            }
            return true;
        }
    }
    if (valeur) {
        *valeur = 0;
    }
    return false;
}

// Works on the block as it stands and does not reset it. A withdrawal remark lowers a counter from
// its present value, so applying the mode twice without restoring the block would lower it twice.
void CDevModeFonc::Apply(CDevQ2& module) const
{
    SDescModule& desc = module.GetDesc();
    desc.versionModeAB[0] = m_nVersionA;
    desc.versionModeAB[1] = m_nVersionB;
    DevCopyFixed(desc.texteMode, sizeof desc.texteMode, m_Texte);
    desc.versionModeCDE[0] = m_nVersionC;
    desc.versionModeCDE[1] = m_nVersionD;
    desc.versionModeCDE[2] = m_nVersionE;
    for (const auto& item : m_Remarques) {
        item->Apply(module);
    }
}

// Makes a deep copy, since each mode owns its remarks. The source must be another object: this
// list is emptied before the source's list is read.
void CDevModeFonc::CopyMode(const CDevModeFonc& other)
{
    m_Nom = other.m_Nom;
    m_nNumero = other.m_nNumero;
    m_nVersionA = other.m_nVersionA;
    m_nVersionB = other.m_nVersionB;
    m_nVersionC = other.m_nVersionC;
    m_nVersionD = other.m_nVersionD;
    m_nVersionE = other.m_nVersionE;
    m_Texte = other.m_Texte;
    m_TexteLangue.Copy(other.m_TexteLangue);
    m_Remarques.clear();
    for (const auto& item : other.m_Remarques) {
        // Each kind is rebuilt through its own Add method, and an unlisted kind is dropped, so a
        // new kind of remark needs a case here to survive copying.
        switch (item->GetKind()) {
        case REMARQ_MEM: {
            const auto& mem = static_cast<const CDevRemarqMem&>(*item);
            AddRemarqMem(mem.m_nMemoire, mem.m_nValeur, mem.m_nTailleElement);
            break;
        }
        case REMARQ_PERF: {
            const auto& perf = static_cast<const CDevRemarqPerf&>(*item);
            AddRemarqPerf(perf.m_nValeur, perf.m_nIndex);
            break;
        }
        case REMARQ_ES: {
            const auto& es = static_cast<const CDevRemarqES&>(*item);
            AddRemarqES(es.m_Groupe, es.m_nIndex, es.m_nPremiereTable);
            break;
        }
        case REMARQ_EXT: {
            const auto& ext = static_cast<const CDevRemarqExt&>(*item);
            AddRemarqExt(ext.m_Nom, ext.m_nAction);
            break;
        }
        case REMARQ_BLOC: {
            const auto& bloc = static_cast<const CDevRemarqBloc&>(*item);
            CDevRemarqBloc* copy = AddRemarqBloc(bloc.m_nTypeId, bloc.m_nRegle, bloc.m_nLimite);
            // AddRemarqBloc does not take the pairs, so they are copied through the pointer it
            // returns.
            copy->m_PropVals = bloc.m_PropVals;
            break;
        }
        default:
            break;
        }
    }
}

void CDevModeFonc::AddRemarqMem(uint8_t memoire, uint32_t valeur, uint32_t tailleElement)
{
    m_Remarques.push_back(std::make_unique<CDevRemarqMem>(memoire, tailleElement, valeur));
}

// The value comes first here but the index comes first in the constructor. Both are integers, so a
// swapped pair would still compile.
void CDevModeFonc::AddRemarqPerf(uint32_t valeur, uint8_t index)
{
    m_Remarques.push_back(std::make_unique<CDevRemarqPerf>(index, valeur));
}

void CDevModeFonc::AddRemarqES(const SDescGroupeES& groupe, uint8_t index, uint32_t premiereTable)
{
    m_Remarques.push_back(std::make_unique<CDevRemarqES>(groupe, index, premiereTable));
}

void CDevModeFonc::AddRemarqExt(const std::string& nom, uint32_t action)
{
    m_Remarques.push_back(std::make_unique<CDevRemarqExt>(nom, action));
}

// The list keeps ownership. The returned pointer stays valid while more remarks are added, because
// the list holds pointers, but not after CopyMode has cleared it. The constructor takes the limit
// before the rule, the reverse of this signature.
CDevRemarqBloc* CDevModeFonc::AddRemarqBloc(uint16_t typeId, uint32_t regle, uint16_t limite)
{
    auto item = std::make_unique<CDevRemarqBloc>(typeId, limite, regle);
    CDevRemarqBloc* raw = item.get();
    m_Remarques.push_back(std::move(item));
    return raw;
}

const CDevRemarqBloc* CDevModeFonc::FindRemarqBloc(uint16_t typeId) const
{
    for (const auto& item : m_Remarques) {
        // The kind must be tested first, as it is what makes the static_cast below valid.
        if (item->GetKind() == REMARQ_BLOC) {
            const auto* bloc = static_cast<const CDevRemarqBloc*>(item.get());
            if (bloc->m_nTypeId == typeId) {
                return bloc;
            }
        }
    }
    return nullptr;
}

// Start with pos at liste.begin() and call until it returns null. pos is moved past the remark
// before it is returned, so the next call goes on from there; the list must not change between
// calls.
const CDevRemarqBloc* GetNextRemarqBloc(const CDevModeFonc::Liste& liste, CDevModeFonc::Liste::const_iterator& pos)
{
    while (pos != liste.end()) {
        const CDevRemarqElem* item = pos->get();
        ++pos;
        if (item->GetKind() == REMARQ_BLOC) {
            return static_cast<const CDevRemarqBloc*>(item);
        }
    }
    return nullptr;
}
