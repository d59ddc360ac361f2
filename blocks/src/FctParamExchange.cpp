// The parameter record between a block and its pages, copies and libraries.
#include <cstring>

#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctParam.h"

namespace {

constexpr uint16_t kTypeDisplay = 7;
constexpr uint32_t kUndoParametres = 39021;

bool SameKey(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// Whether the descriptor name begins with the first three characters of key.
bool SamePrefix(const char* descr, const char* key)
{
    if (descr == nullptr || key == nullptr) {
        return false;
    }
    const size_t n = strnlen(key, 3);
    return std::strncmp(descr, key, n) == 0;
}

} // namespace

void CFctBase::GetParams(FCTMET_DES_PARAM& record) const
{
    const IFctDocument* document = GetDocument();
    if (document == nullptr || m_pData == nullptr) {
        return;
    }
    const bool edition = document->GetMode() == FCT_MODE_EDITION;
    for (int i = 0; i < m_pData->nEntrees; ++i) {
        record.connectees[i] = IsEntreeConnectee(i) ? 1 : 0;
    }
    int count = GetNbParamMots();
    if (GetType() == kTypeDisplay && edition) {
        count = GetNbParams();
    }
    for (int i = 0; i < count && i < FCTMET_NB_PARAMS; ++i) {
        record.params[i].pCle = GetParamDescr(i);
        record.params[i].nValeur = edition ? GetParamMot(i) : GetParamMot2(i);
    }
    for (int i = 0; i < GetNbPinsAux(); ++i) {
        const SFctPinAuxRec* rec = GetPinAux(i);
        record.pinsAux[i].pCle = GetPinAuxDescr(i);
        record.pinsAux[i].nValeur = rec ? (edition ? rec->nValeurEdit : rec->nValeur) : 0;
    }
}

void CFctBase::SetParams(const FCTMET_DES_PARAM& record)
{
    IFctDocument* document = GetDocument();
    if (document == nullptr || m_pData == nullptr || GetDescriptor() == nullptr) {
        return;
    }
    const int mode = document->GetMode();
    const int count = GetType() == kTypeDisplay ? GetNbParams() : m_pData->nMots;
    if (mode == FCT_MODE_EDITION) {
        bool changed = false;
        auto change = [&] {
            if (!changed) {
                document->SaveUndo(kUndoParametres, 0);
                changed = true;
            }
        };
        for (int i = 0; i < count && i < FCTMET_NB_PARAMS; ++i) {
            const SFctParamEntree& entry = record.params[i];
            SFctParam& param = m_pData->params[i];
            if (entry.pCle == nullptr || !param.pValeur || !SameKey(entry.pCle, GetParamDescr(i))) {
                continue;
            }
            if (entry.nValeur != param.pValeur->mot[0]) {
                change();
                param.pValeur->mot[0] = entry.nValeur;
            }
        }
        for (int i = 0; i < GetNbPinsAux(); ++i) {
            const SFctParamEntree& entry = record.pinsAux[i];
            SFctPinAuxRec* rec = GetPinAux(i);
            if (rec == nullptr || !SamePrefix(GetPinAuxDescr(i), entry.pCle)) {
                continue;
            }
            if (entry.nValeur != rec->nValeurEdit) {
                change();
                rec->nValeurEdit = entry.nValeur;
            }
        }
        if (changed) {
            document->EndUndoStep(0);
        }
        if (GetType() == kTypeDisplay) {
            UpdateNbMots();
        }
        return;
    }
    for (int i = 0; i < count && i < FCTMET_NB_PARAMS; ++i) {
        SFctParam& param = m_pData->params[i];
        if (param.pValeur && SameKey(param.pCle, record.params[i].pCle)) {
            param.pValeur->mot[1] = record.params[i].nValeur;
            param.pValeur->mot[2] = FCT_ETAT_MODIFIE_LIVE;
        }
    }
    for (int i = 0; i < GetNbPinsAux(); ++i) {
        SFctPinAuxRec* rec = GetPinAux(i);
        if (rec != nullptr && SamePrefix(GetPinAuxDescr(i), record.pinsAux[i].pCle)) {
            rec->nValeur = record.pinsAux[i].nValeur;
            rec->nEtat = FCT_ETAT_MODIFIE_LIVE;
        }
    }
    if (m_pGraphe != nullptr) {
        int32_t cible = 0;
        if (mode == FCT_MODE_SIMULATION) {
            cible = document->GetLangage() == FCT_LANGAGE_LADDER ? 2 : 1;
        }
        if (const auto& hook = FctServices().writeParams) {
            hook(cible, m_pGraphe);
        }
    }
}
