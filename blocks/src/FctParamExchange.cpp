// The parameter record between a block and its pages, copies and libraries.
#include <cstring>

#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctParam.h"
#include <memory>

namespace {

constexpr uint16_t kTypeDisplay = 7;
constexpr uint32_t kUndoParametres = 39021;

// A null key matches nothing, not even another null, so unnamed entries are never taken over.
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
    // A key shorter than three characters is compared over its own length, so an empty key matches
    // any descriptor that isn't null.
    const size_t n = strnlen(key, 3);
    return std::strncmp(descr, key, n) == 0;
}

} // namespace

// Fills the record with edition values in edition mode and with live values in the other modes.
// Without a document or data record it is left untouched, as are the entries past the block's own
// count.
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
        // A pin without a record still gets its key, with value 0; SetParams skips such a pin on
        // the way back.
        record.pinsAux[i].nValeur = rec ? (edition ? rec->nValeurEdit : rec->nValeur) : 0;
    }
}

// Edition mode changes the program's values under an undo step. Other modes change only the live
// values, mark them as modified and hand them to the target, with no undo step.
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
        // The undo step opens at the first real difference, before the value is written, so it
        // holds the old state. Three changed values make one step, and an unchanged record makes
        // none.
        auto change = [&] {
            if (!changed) {
                document->SaveUndo(kUndoParametres, 0);
                changed = true;
            }
        };
        for (int i = 0; i < count && i < FCTMET_NB_PARAMS; ++i) {
            const SFctParamEntree& entry = record.params[i];
            const SFctParam& param = m_pData->params[i];
            // An entry is taken only if its key matches the parameter at the same index, so a
            // record filled from another kind of block can't put values in the wrong place.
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
        // Comes after the values are stored, and runs even when none of them changed.
        if (GetType() == kTypeDisplay) {
            UpdateNbMots();
        }
        return;
    }
    // The monitoring thread writes the same live records: they change, and
    // the values are taken for the target, while it is held off.
    const auto appliquer = [&] {
        for (int i = 0; i < count && i < FCTMET_NB_PARAMS; ++i) {
            const SFctParam& param = m_pData->params[i];
            if (param.pValeur && SameKey(param.pCle, record.params[i].pCle)) {
                // The edition value in mot[0] stays as it is; only the live value changes. Each
                // matching entry is marked, even when its value is the same as before.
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
        // Called inside the locked section, after all the writes, so the target gets one
        // consistent set of values.
        if (m_pGraphe != nullptr) {
            // Target 0 stands for any mode but simulation; simulation uses 2 for a ladder program
            // and 1 otherwise.
            int32_t cible = 0;
            if (mode == FCT_MODE_SIMULATION) {
                cible = document->GetLangage() == FCT_LANGAGE_LADDER ? 2 : 1;
            }
            if (const auto& hook = FctServices().writeParams) {
                hook(cible, m_pGraphe);
            }
        }
    };
    // The function refers to locals of this call, so the lock service has to run it before
    // returning. Without that service it runs directly.
    if (const auto& verrou = FctServices().sousVerrouPins) {
        verrou(document, appliquer);
    } else {
        appliquer();
    }
}

// The pages all write into one record before the single SetParams call, so their changes share one
// undo step; where two pages set the same entry, the later page wins.
void CFctBase::ApplyParams(FCTMET_DES_PARAM& record, SPagesParam& pages)
{
    for (int k = 0; k < pages.nPages && k < 5; ++k) {
        if (pages.pages[k] != nullptr) {
            pages.pages[k]->StoreParams(record);
        }
    }
    SetParams(record);
}

void CFctBase::ApplyEtat(SPagesParam& pages, SFctEtatPins& etat)
{
    for (int k = 0; k < pages.nPages && k < 5; ++k) {
        if (pages.pages[k] != nullptr) {
            pages.pages[k]->StoreEtat(etat);
        }
    }
    SetEtatSorties(etat);
}

namespace {

int RunSheet(CFctBase* bloc, SPagesParam& pages, const std::string& titre, bool commune)
{
    const auto& hook = FctServices().runSheet;
    // Without a sheet service the result is a cancel, so the callers apply nothing.
    return hook ? hook(bloc, pages, titre, commune) : FCT_IDCANCEL;
}

} // namespace

int CFctBase::EditParamSheet(SPagesParam& pages, const std::string& titre)
{
    auto record = std::make_unique<FCTMET_DES_PARAM>();
    GetParams(*record);
    for (int k = 0; k < pages.nPages && k < 5; ++k) {
        if (pages.pages[k] != nullptr) {
            pages.pages[k]->LoadParams(*record);
        }
    }
    IFctDocument* document = GetDocument();
    // Copied before the sheet runs, to tell afterwards whether the comment was edited.
    const std::string commentaire = m_strCommentaire;
    if (document != nullptr) {
        document->SaveUndo(39022, 0);
    }
    const int result = RunSheet(this, pages, titre, true);
    if (result != FCT_IDOK) {
        if (document != nullptr) {
            document->EndUndoStep(1);
        }
        return result;
    }
    PublishProprietes();
    if (document != nullptr) {
        // This step covers the comment and is closed before ApplyParams, because SetParams opens a
        // step of its own. Ending with 1, as on cancel, is for an unchanged comment; 0 is for a
        // changed one.
        document->EndUndoStep(commentaire == m_strCommentaire ? 1 : 0);
    }
    ApplyParams(*record, pages);
    if (GetFctMode(document) != FCT_MODE_EDITION) {
        NotifyGraphiques(2, 1);
    }
    if (document != nullptr) {
        document->RedrawViews(0, 0);
    }
    return result;
}

// The pages see both pin states and parameters, but OK writes back only the pin states. The
// parameter record is there for the pages to read, and no undo step is opened here.
int CFctBase::EditValeurSheet(SPagesParam& pages, const std::string& titre)
{
    SFctEtatPins etat{};
    auto record = std::make_unique<FCTMET_DES_PARAM>();
    GetEtatPins(etat);
    GetParams(*record);
    for (int k = 0; k < pages.nPages && k < 5; ++k) {
        if (pages.pages[k] != nullptr) {
            pages.pages[k]->LoadEtat(etat);
            pages.pages[k]->LoadParams(*record);
            pages.pages[k]->SetFct(this);
        }
    }
    const int result = RunSheet(this, pages, titre, false);
    if (result == FCT_IDOK) {
        ApplyEtat(pages, etat);
    }
    return result;
}
