// Pins, links, live values and forcing of a block.
#include "blocks/FctBase.h"

#include "FctBaseDetail.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "blocks/FctGraphe.h"
#include "blocks/FctLien.h"
#include "blocks/FctParam.h"
#include "blocks/FctParamExplorer.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/BaseGestObjet.h"
#include "core/BaseLoad.h"
#include "core/LangString.h"
#include "platform/Text.h"

using namespace fct_detail;

// ---------------------------------------------------------------- pins and links

SFctConnexion* CFctBase::GetEntree(int i) const
{
    // The limit is the record's own count, so null covers a missing record as well as a bad index.
    // The link, value and state methods rely on that null to ignore such pins.
    return m_pData && i >= 0 && i < m_pData->nEntrees ? m_pData->entrees[i].pRec.get() : nullptr;
}

SFctSortieRec* CFctBase::GetSortie(int i) const
{
    return m_pData && i >= 0 && i < m_pData->nSorties ? m_pData->sorties[i].pRec.get() : nullptr;
}

SFctPinAuxRec* CFctBase::GetPinAux(int i) const
{
    return m_pData && i >= 0 && i < m_pData->nPinsAux ? m_pData->pinsAux[i].pRec.get() : nullptr;
}

namespace {

// Finds the name slot that the get, set and free methods share. The limit is the capacity of the
// array, not the pin count, so a name can be set on a slot the block does not use.
std::optional<std::string>* PinName(SFctData* data, int i, int groupe)
{
    if (data == nullptr || i < 0) {
        return nullptr;
    }
    switch (groupe) {
    case FCT_GROUPE_ENTREE:
        return i < FCT_NB_ENTREES ? &data->entrees[i].nom : nullptr;
    case FCT_GROUPE_SORTIE:
        return i < FCT_NB_SORTIES ? &data->sorties[i].nom : nullptr;
    case FCT_GROUPE_AUX:
        return i < FCT_NB_PINS_AUX ? &data->pinsAux[i].nom : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

std::string CFctBase::GetNomPin(int i, int groupe) const
{
    auto* nom = PinName(m_pData.get(), i, groupe);
    return nom && *nom ? **nom : std::string();
}

// An existing name is never replaced: FreeNomPin has to come first to rename a pin.
void CFctBase::SetNomPin(int i, int groupe, const std::string& nom)
{
    auto* slot = PinName(m_pData.get(), i, groupe);
    if (slot && !*slot) {
        *slot = nom;
    }
}

void CFctBase::SetNomPinLd(int i, int groupe, int numero)
{
    // Two digits at least: 7 gives "L07" and 123 gives "L123".
    SetNomPin(i, groupe, platform::Format("L%02d", numero));
}

void CFctBase::FreeNomPin(int i, int groupe)
{
    if (auto* slot = PinName(m_pData.get(), i, groupe)) {
        slot->reset();
    }
}

// Sets the input's half of a link only; the source's list of links is filled by AddLienSortie. The
// input does not own the record it points at, so RemoveLien must clear it before the source block
// goes.
void CFctBase::SetLienEntree(int i, SFctSortieRec* source)
{
    if (SFctConnexion* c = GetEntree(i)) {
        c->pSource = source;
        // The second input of a display bears on its mode, which is worked out again once the
        // pointer is in place.
        if (GetType() == kTypeDisplay && i == 1) {
            SetModeAffichage();
        }
        MarkModified();
    }
}

// Values are read from pSource first, so an auxiliary source takes effect only while pSource is
// null.
void CFctBase::SetLienEntreeAux(int i, SFctPinAuxRec* source)
{
    if (SFctConnexion* c = GetEntree(i)) {
        c->pSourceAux = source;
        if (GetType() == kTypeDisplay && i == 1) {
            SetModeAffichage();
        }
        MarkModified();
    }
}

namespace {

template <typename Rec>
SFctConnexion* AddLien(Rec* rec, SFctConnexion* lien)
{
    // A full list refuses the link and returns null, which the caller has to check before
    // completing the other half. A link already in the list is not detected.
    if (rec == nullptr || rec->nLiens >= FCT_NB_LIENS) {
        return nullptr;
    }
    rec->liens[rec->nLiens++] = lien;
    return lien;
}

template <typename Rec>
bool RemoveFromList(Rec* rec, SFctConnexion* lien)
{
    if (rec == nullptr) {
        return false;
    }
    for (int k = 0; k < rec->nLiens; ++k) {
        if (rec->liens[k] == lien) {
            // The last link fills the gap, so the order is not kept: removing a from a, b, c
            // leaves c, b. If the link removed is the last one, it is copied onto itself and then
            // cleared.
            rec->liens[k] = rec->liens[rec->nLiens - 1];
            rec->liens[--rec->nLiens] = nullptr;
            return true;
        }
    }
    return false;
}

} // namespace

SFctConnexion* CFctBase::AddLienSortie(int i, SFctConnexion* lien)
{
    SFctConnexion* result = AddLien(GetSortie(i), lien);
    // A refused link changes nothing, so the document is not marked.
    if (result) {
        MarkModified();
    }
    return result;
}

SFctConnexion* CFctBase::AddLienPinAux(int i, SFctConnexion* lien)
{
    SFctConnexion* result = AddLien(GetPinAux(i), lien);
    if (result) {
        MarkModified();
    }
    return result;
}

// Undoes one half of a link, so it is called once for each end. For an input the link argument is
// not used, as an input has a single connection.
void CFctBase::RemoveLien(int i, int groupe, SFctConnexion* lien)
{
    switch (groupe) {
    case FCT_GROUPE_ENTREE:
        if (SFctConnexion* c = GetEntree(i)) {
            *c = SFctConnexion{};
            FreeNomPin(i, groupe);
            if (GetType() == kTypeDisplay && i == 1) {
                SetModeAffichage();
            }
        }
        break;
    case FCT_GROUPE_SORTIE:
        if (SFctSortieRec* rec = GetSortie(i)) {
            // An output can feed several inputs, and its name goes only with the last of them.
            if (RemoveFromList(rec, lien) && rec->nLiens == 0) {
                FreeNomPin(i, groupe);
            }
        }
        break;
    case FCT_GROUPE_AUX:
        if (SFctPinAuxRec* rec = GetPinAux(i)) {
            if (RemoveFromList(rec, lien) && rec->nLiens == 0) {
                FreeNomPin(i, groupe);
            }
        }
        break;
    default:
        // An unknown group returns before the document is marked as modified.
        return;
    }
    MarkModified();
}

bool CFctBase::IsEntreeConnectee(int i) const
{
    const SFctConnexion* c = GetEntree(i);
    return c && (c->pSource != nullptr || c->pSourceAux != nullptr);
}

namespace {

// A ladder element's logic input that no pin feeds: its rung gives it a bit
// of its own (a coil's input). Null for any other pin.
SFctConnexion* EntreeLibreLd(const CFctBase& bloc, int i, int groupe)
{
    if (groupe != FCT_GROUPE_ENTREE || !bloc.IsLadder() || bloc.GetEntreeType(i) != TYPE_DONNEE_LOGIQUE) {
        return nullptr;
    }
    SFctConnexion* c = bloc.GetEntree(i);
    return c != nullptr && c->pSource == nullptr && c->pSourceAux == nullptr ? c : nullptr;
}

} // namespace

// An input holds no value of its own: it is read through its source, and 0 is returned when there
// is none.
uint32_t CFctBase::GetPinValeur(int i, int groupe) const
{
    switch (groupe) {
    case FCT_GROUPE_SORTIE:
        if (const SFctSortieRec* rec = GetSortie(i)) {
            return rec->nValeur;
        }
        break;
    case FCT_GROUPE_ENTREE:
        if (const SFctConnexion* c = EntreeLibreLd(*this, i, groupe)) {
            // A free ladder input's value is its rung's, which no record
            // holds: only a forcing that holds it gives it one, kept in the
            // record's spare word.
            return FctEtatForce(c->nEtat) ? c->nReserve : 0;
        }
        if (const SFctConnexion* c = GetEntree(i)) {
            if (c->pSource) {
                return c->pSource->nValeur;
            }
            if (c->pSourceAux) {
                return c->pSourceAux->nValeur;
            }
        }
        break;
    case FCT_GROUPE_AUX:
        if (const SFctPinAuxRec* rec = GetPinAux(i)) {
            return rec->nValeur;
        }
        break;
    default:
        break;
    }
    return 0;
}

// Writing to a connected input changes the record of its source, so the other inputs fed by that
// source see the new value too. The both flag counts for auxiliary pins only, the only ones here
// with an edited value.
void CFctBase::SetPinValeur(int i, int groupe, uint32_t valeur, bool both)
{
    switch (groupe) {
    case FCT_GROUPE_SORTIE:
        if (SFctSortieRec* rec = GetSortie(i)) {
            rec->nValeur = valeur;
        }
        break;
    case FCT_GROUPE_ENTREE:
        if (SFctConnexion* c = EntreeLibreLd(*this, i, groupe)) {
            // GetPinValeur shows this word only while the pin's state says it is forced, so a
            // value written without that state reads back as 0.
            c->nReserve = valeur;
        } else if (SFctConnexion* c = GetEntree(i)) {
            if (c->pSource) {
                c->pSource->nValeur = valeur;
            } else if (c->pSourceAux) {
                c->pSourceAux->nValeur = valeur;
            }
        }
        break;
    case FCT_GROUPE_AUX:
        if (SFctPinAuxRec* rec = GetPinAux(i)) {
            rec->nValeur = valeur;
            if (both) {
                rec->nValeurEdit = valeur;
            }
        }
        break;
    default:
        break;
    }
}

namespace {

// A field of a pin's record (`field` takes an output or an auxiliary pin
// record); an input's is its source's. Null when the pin has none.
template <class Field>
auto ChampPin(const CFctBase& bloc, int i, int groupe, Field field) -> decltype(field(std::declval<SFctSortieRec&>()))
{
    // The return type is deduced from the output record alone, so the function passed in must
    // return the same pointer type for an auxiliary record.
    switch (groupe) {
    case FCT_GROUPE_SORTIE:
        if (SFctSortieRec* rec = bloc.GetSortie(i)) {
            return field(*rec);
        }
        break;
    case FCT_GROUPE_ENTREE:
        if (SFctConnexion* c = bloc.GetEntree(i)) {
            if (c->pSource) {
                return field(*c->pSource);
            }
            if (c->pSourceAux) {
                return field(*c->pSourceAux);
            }
        }
        break;
    case FCT_GROUPE_AUX:
        if (SFctPinAuxRec* rec = bloc.GetPinAux(i)) {
            return field(*rec);
        }
        break;
    default:
        break;
    }
    return nullptr;
}

// The state word of a pin; an input's is its source's, a free ladder
// input's its own.
uint32_t* EtatPin(const CFctBase& bloc, int i, int groupe)
{
    // Tested first because a free input has no source, and the general lookup would return null
    // for it.
    if (SFctConnexion* libre = EntreeLibreLd(bloc, i, groupe)) {
        return &libre->nEtat;
    }
    return ChampPin(bloc, i, groupe, [](auto& rec) { return &rec.nEtat; });
}

// The address word of a pin, false when it has none; an input's is its
// source's. A free ladder input's bit follows the element's output bit, one
// for each logic input before it and itself, as the compiler lays them out.
bool AdressePin(const CFctBase& bloc, int i, int groupe, uint16_t& adresse)
{
    if (EntreeLibreLd(bloc, i, groupe) != nullptr) {
        // GetPinType2ParRang returns 0 both for the first pin and for no match, so the count is
        // checked here and the type again below.
        const int sortie = bloc.GetNbSorties() > 0 ? bloc.GetPinType2ParRang(FCT_GROUPE_SORTIE, 0) : -1;
        const SFctSortieRec* rec = sortie >= 0 ? bloc.GetSortie(sortie) : nullptr;
        if (rec == nullptr || bloc.GetSortieType(sortie) != TYPE_DONNEE_LOGIQUE) {
            return false;
        }
        int rang = 0;
        for (int k = 0; k < i; ++k) {
            rang += bloc.GetEntreeType(k) == TYPE_DONNEE_LOGIQUE || bloc.GetEntreeType(k) == TYPE_DONNEE_JETON ? 1 : 0;
        }
        // With the output bit at address 40, the first logic input is at 41 and the second at 42.
        // Token inputs placed before it take a bit as well and are counted.
        adresse = static_cast<uint16_t>(rec->nAdresse + 1 + rang);
        return true;
    }
    const uint16_t* p = ChampPin(bloc, i, groupe, [](auto& rec) -> const uint16_t* { return &rec.nAdresse; });
    if (p != nullptr) {
        adresse = *p;
    }
    return p != nullptr;
}

} // namespace

uint32_t CFctBase::GetPinEtat(int i, int groupe) const
{
    const uint32_t* etat = EtatPin(*this, i, groupe);
    return etat ? *etat : 0;
}

void CFctBase::SetPinEtat(int i, int groupe, uint32_t etat)
{
    if (uint32_t* p = EtatPin(*this, i, groupe)) {
        *p = etat;
    }
}

// Clears the live values but not the state words, so a forced output stays marked as forced.
void CFctBase::ResetSorties()
{
    if (m_pData == nullptr) {
        return;
    }
    for (int i = 0; i < m_pData->nSorties; ++i) {
        if (m_pData->sorties[i].pRec) {
            m_pData->sorties[i].pRec->nValeur = 0;
        }
    }
}

uint32_t CFctBase::GetPinType(int groupe, int i) const
{
    switch (groupe) {
    case FCT_GROUPE_ENTREE:
        return GetEntreeType(i);
    case FCT_GROUPE_SORTIE:
        return GetSortieType(i);
    case FCT_GROUPE_AUX:
        return GetPinAuxType(i);
    default:
        return 0;
    }
}

int CFctBase::CountEntreesType2() const
{
    int n = 0;
    for (int i = 0; i < GetNbEntrees(); ++i) {
        // Token pins are left out of this count, although AdressePin reserves a bit for them.
        n += GetEntreeType(i) == TYPE_DONNEE_LOGIQUE ? 1 : 0;
    }
    return n;
}

int CFctBase::CountSortiesType2() const
{
    int n = 0;
    for (int i = 0; i < GetNbSorties(); ++i) {
        n += GetSortieType(i) == TYPE_DONNEE_LOGIQUE ? 1 : 0;
    }
    return n;
}

// Turns a rank among the logic pins into a pin index: for pins of types logic, S16, logic, rank 1
// gives index 2. Any group other than the inputs is taken as the outputs.
int CFctBase::GetPinType2ParRang(int groupe, int k) const
{
    const bool entrees = groupe == FCT_GROUPE_ENTREE;
    const int count = entrees ? GetNbEntrees() : GetNbSorties();
    int rang = 0;
    for (int i = 0; i < count; ++i) {
        if ((entrees ? GetEntreeType(i) : GetSortieType(i)) == TYPE_DONNEE_LOGIQUE) {
            if (rang == k) {
                return i;
            }
            ++rang;
        }
    }
    // A rank that is too high gives 0, the same as a valid first pin, so callers must check the
    // count themselves.
    return 0;
}

// Appends to the list without clearing it, so one list can gather the pins of several blocks. The
// entries point at this block and are valid only while it lives.
void CFctBase::CollectPinsType5(std::vector<SFctPinRef>& liste)
{
    if (m_pData == nullptr) {
        return;
    }
    for (int i = 0; i < m_pData->nSorties; ++i) {
        if (GetSortieType(i) == TYPE_DONNEE_S16) {
            liste.push_back({this, i, FCT_GROUPE_SORTIE});
        }
    }
    for (int i = 0; i < m_pData->nPinsAux; ++i) {
        if (GetPinAuxType(i) == TYPE_DONNEE_S16) {
            liste.push_back({this, i, FCT_GROUPE_AUX});
        }
    }
}

// ---------------------------------------------------------------- states and forcing

void CFctBase::GetEtatPins(SFctEtatPins& etat) const
{
    if (m_pData == nullptr) {
        return;
    }
    const int mode = GetMode();
    // Outside monitoring and simulation the outputs are reported as 0. Entries beyond the block's
    // pin counts are left as the caller set them.
    const bool live = mode == FCT_MODE_SUPERVISION || mode == FCT_MODE_SIMULATION;
    for (int i = 0; i < m_pData->nSorties; ++i) {
        etat.sorties[i].pCle = GetSortieDescr(i);
        etat.sorties[i].nValeur = live ? GetPinValeur(i, FCT_GROUPE_SORTIE) : 0;
    }
    for (int i = 0; i < m_pData->nEntrees; ++i) {
        etat.connectees[i] = IsEntreeConnectee(i) ? 1 : 0;
    }
}

void CFctBase::SetEtatSorties(const SFctEtatPins& etat)
{
    if (m_pData == nullptr) {
        return;
    }
    const int mode = GetMode();
    if (mode != FCT_MODE_SUPERVISION && mode != FCT_MODE_SIMULATION) {
        return;
    }
    for (int i = 0; i < m_pData->nSorties; ++i) {
        // Only the outputs whose value differs are forced, so passing back the result of
        // GetEtatPins unchanged forces nothing. ForcePin may still refuse one that is already
        // held.
        if (etat.sorties[i].nValeur != GetPinValeur(i, FCT_GROUPE_SORTIE)) {
            ForcePin(i, FCT_GROUPE_SORTIE, 1, etat.sorties[i].nValeur);
        }
    }
    NotifyGraphiques(2, 1);
}

int CFctBase::ForcePin(int i, int groupe, int action, uint32_t valeur)
{
    const IFctDocument* document = GetDocument();
    const int mode = GetFctMode(document);
    const bool ladder = document ? document->GetLangage() == FCT_LANGAGE_LADDER : IsLadder();
    // In simulation this ladder type does not write its pin: the action toggles a bit in the
    // graph's forced banks, chosen by the block's parameter.
    if (action == 5 && mode == FCT_MODE_SIMULATION && GetType() == kTypeLdInTor) {
        const int index = CFctParamExplorer::FindParamIndex("N0_SORTIE_PHYSIQUE", this);
        if (index < 0 || m_pGraphe == nullptr) {
            return 0;
        }
        // The parameter is counted from 1, with 0 for none: 3 gives bit 2 of the first bank, 10
        // gives bit 1 of the second, and 97 gives bit 0 of the third.
        const int n = static_cast<int>(GetParamMot(index) & 0xFF) - 1;
        uint8_t* banks = m_pGraphe->GetSortiesForcees();
        if (n >= 0 && n <= 7) {
            // The exclusive or makes a second call undo the first.
            banks[0] ^= static_cast<uint8_t>(1u << n);
        } else if (n >= 8 && n <= 15) {
            banks[1] ^= static_cast<uint8_t>(1u << (n - 8));
        } else if (n >= 96 && n <= 103) {
            banks[2] ^= static_cast<uint8_t>(1u << (n - 96));
        } else if (n >= 64 && n <= 95) {
            return 0;
        } else if (n > 31) {
            return 1;
        } else {
            // 16 to 31 (and no parameter) select no bit of the three banks.
            return 0;
        }
        return 1;
    }
    if (action == 5 && mode != FCT_MODE_SIMULATION) {
        // Action 5 exists only in simulation; anywhere else it is sent as a plain action 1.
        action = 1;
    }
    // The monitoring thread writes the same pin records: the forcing is
    // made while it is held off.
    int resultat = 0;
    const auto& verrou = FctServices().sousVerrouPins;
    // The lambda writes to a local variable by reference, so the service must run it before
    // returning; a deferred call would come too late for the result.
    auto forcer = [&] { resultat = EcrireForcage(i, groupe, action, valeur, mode, ladder); };
    if (verrou) {
        verrou(const_cast<IFctDocument*>(document), forcer);
    } else {
        forcer();
    }
    return resultat;
}

int CFctBase::EcrireForcage(int i, int groupe, int action, uint32_t valeur, int mode, bool ladder)
{
    uint32_t* etat = EtatPin(*this, i, groupe);
    uint16_t adresse = 0;
    if (etat == nullptr || !AdressePin(*this, i, groupe, adresse)) {
        // An input without a source, or no such pin: nothing to force.
        return 0;
    }
    // A forcing the target refuses leaves the pin as it was.
    const uint32_t ancienEtat = *etat;
    // Read before the state changes, because the value of a free ladder input depends on that
    // state.
    const uint32_t ancienneValeur = GetPinValeur(i, groupe);
    switch (action) {
    case 1:
    case 5:
        // Actions 1 and 5 refuse a pin that is already held; action 2 writes its value whatever
        // the state, and action 3 changes the state alone.
        if (FctEtatForce(*etat)) {
            return 0;
        }
        SetPinValeur(i, groupe, valeur, false);
        *etat = 3;
        break;
    case 2:
        SetPinValeur(i, groupe, valeur, false);
        *etat = 2;
        break;
    case 3:
        *etat = 3;
        break;
    default:
        return 0;
    }
    SFctForcage forcage{};
    forcage.octets[0] = GetPinType(groupe, i) == TYPE_DONNEE_S16 ? 2 : 0;
    forcage.octets[1] = static_cast<uint8_t>(action);
    // Address and value go high byte first: address 0x0123 is sent as 0x01, 0x23. Only the low 16
    // bits of the value are sent, so -2 becomes 0xFF, 0xFE.
    forcage.octets[2] = static_cast<uint8_t>(adresse >> 8);
    forcage.octets[3] = static_cast<uint8_t>(adresse & 0xFF);
    forcage.octets[4] = static_cast<uint8_t>((valeur >> 8) & 0xFF);
    forcage.octets[5] = static_cast<uint8_t>(valeur & 0xFF);
    int32_t cible = 0;
    if (mode == FCT_MODE_SIMULATION) {
        // The simulator's target number depends on the language, 2 for ladder and 1 otherwise,
        // while 0 is used outside simulation.
        cible = ladder ? 2 : 1;
    }
    const auto& hook = FctServices().writeForcage;
    // A missing hook counts as a refusal, so the value and the state are both put back.
    if (hook && hook(cible, forcage)) {
        return 1;
    }
    SetPinValeur(i, groupe, ancienneValeur, false);
    *etat = ancienEtat;
    return 0;
}

