/*
 * Implements the behaviour shared by program blocks: a record of pins and parameters, m_pData,
 * filled from the descriptor of the block's type. AllocData builds that record, or TakeData moves
 * it in from another block, and until one of them has run the value getters return 0 and the
 * setters do nothing. Parameters and operands hold both an edited and a live value, and the
 * block's mode picks the one that is read. Property changes reach the block's graphics through its
 * subscribers. After a load, ResolveReferences either attaches the block to its graph or, when a
 * load message is pending, deletes it with its graphics.
 */
#include "blocks/FctBase.h"

#include "FctBaseDetail.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "blocks/FctGraphe.h"
#include "blocks/FctLien.h"
#include "blocks/FctParam.h"
#include "blocks/FctParamExplorer.h"
#include "blocks/FctPasseGraphiques.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/BaseGestObjet.h"
#include "core/BaseLoad.h"
#include "core/LangString.h"
#include "platform/Text.h"

using namespace fct_detail;

CFctBase::CFctBase() = default;

CFctBase::~CFctBase()
{
    FreeData();
}

void CFctBase::FreeData()
{
    m_pData.reset();
}

// A block without a graph, or whose graph has no document, falls back to the active document.
// Callers test the result for null.
IFctDocument* CFctBase::GetDocument() const
{
    if (m_pGraphe != nullptr && m_pGraphe->GetDocument() != nullptr) {
        return m_pGraphe->GetDocument();
    }
    return GetActiveFctDocument();
}

void CFctBase::MarkModified()
{
    if (IFctDocument* document = GetDocument()) {
        document->SetModified();
    }
}

void CFctBase::NotifyProprietes(uint32_t kind, uint32_t prop, const void* payload, uint32_t size, int depth)
{
    NotifyAbonnes(this, prop, payload, size, depth, kind);
}

// ---------------------------------------------------------------- descriptor

uint8_t CFctBase::GetNbEntrees() const
{
    const SDefFonction* d = GetDescriptor();
    return d ? std::min<uint8_t>(d->nbEntrees, FCT_NB_ENTREES) : 0;
}

uint8_t CFctBase::GetNbSorties() const
{
    const SDefFonction* d = GetDescriptor();
    return d ? std::min<uint8_t>(d->nbSorties, FCT_NB_SORTIES) : 0;
}

uint16_t CFctBase::GetNbParams() const
{
    const SDefFonction* d = GetDescriptor();
    return d ? std::min<uint16_t>(d->nbParams, FCT_NB_PARAMS) : 0;
}

uint8_t CFctBase::GetNbPinsAux() const
{
    const SDefFonction* d = GetDescriptor();
    return d ? std::min<uint8_t>(d->nbOperandes, FCT_NB_PINS_AUX) : 0;
}

// The index is checked against the capacity of the array, not the declared count, so a slot past
// the last declared input is still read from the descriptor. Outside the array, or without a
// descriptor, the type is 0.
uint32_t CFctBase::GetEntreeType(int i) const
{
    const SDefFonction* d = GetDescriptor();
    return d && i >= 0 && i < FCT_NB_ENTREES ? d->entrees[i].typeDonnee : 0;
}

uint32_t CFctBase::GetSortieType(int i) const
{
    const SDefFonction* d = GetDescriptor();
    return d && i >= 0 && i < FCT_NB_SORTIES ? d->sorties[i].typeDonnee : 0;
}

uint32_t CFctBase::GetPinAuxType(int i) const
{
    const SDefFonction* d = GetDescriptor();
    return d && i >= 0 && i < FCT_NB_PINS_AUX ? d->operandes[i].typeDonnee : 0;
}

const char* CFctBase::GetEntreeDescr(int i) const
{
    const SDefFonction* d = GetDescriptor();
    return d && i >= 0 && i < FCT_NB_ENTREES ? d->entrees[i].label : nullptr;
}

const char* CFctBase::GetSortieDescr(int i) const
{
    const SDefFonction* d = GetDescriptor();
    return d && i >= 0 && i < FCT_NB_SORTIES ? d->sorties[i].label : nullptr;
}

// InitData and TakeData keep this pointer in the parameter's pCle without copying the text, so the
// descriptor has to outlive the block's record.
const char* CFctBase::GetParamDescr(int i) const
{
    const SDefFonction* d = GetDescriptor();
    return d && i >= 0 && i < FCT_NB_PARAMS ? d->params[i].label : nullptr;
}

const char* CFctBase::GetPinAuxDescr(int i) const
{
    const SDefFonction* d = GetDescriptor();
    return d && i >= 0 && i < FCT_NB_PINS_AUX ? d->operandes[i].label : nullptr;
}

std::string CFctBase::GetNomType()
{
    const SDefFonction* d = GetDescriptor();
    // strnlen bounds the copy because a name that fills all DEF_TAILLE_NOM bytes would have no
    // closing NUL.
    return d ? std::string(d->nom, strnlen(d->nom, DEF_TAILLE_NOM)) : std::string();
}

uint32_t CFctBase::GetParamAttr(int i) const
{
    const SDefFonction* d = GetDescriptor();
    return d && i >= 0 && i < FCT_NB_PARAMS ? d->params[i].valeur : 0;
}

uint32_t CFctBase::GetPinAuxAttr(int i) const
{
    const SDefFonction* d = GetDescriptor();
    return d && i >= 0 && i < FCT_NB_PINS_AUX ? d->operandes[i].valeur : 0;
}

void CFctBase::GetDescrOctets(uint8_t& a, uint8_t& b, uint8_t& c) const
{
    const SDefFonction* d = GetDescriptor();
    if (d == nullptr) {
        a = b = c = 0;
        return;
    }
    a = d->octetsBlocs[0];
    // The stored order differs from the argument order: the second stored byte goes to c and the
    // third to b.
    c = d->octetsBlocs[1];
    b = d->octetsBlocs[2];
}

const char* CFctBase::GetDescrFin() const
{
    const SDefFonction* d = GetDescriptor();
    // The offset is counted in bytes from the start of the descriptor, so it holds only while the
    // layout of SDefFonction stays the same.
    return d ? reinterpret_cast<const char*>(d) + 126314 : nullptr;
}

// ---------------------------------------------------------------- record

void CFctBase::InitData()
{
    SFctData* data = m_pData.get();
    if (data == nullptr) {
        return;
    }
    const SDefFonction* d = GetDescriptor();
    data->nNumero = 0;
    data->nType = GetType();
    // The counts are written before the pins because the loops below run on them, and GetEntree,
    // GetSortie and GetPinAux refuse an index beyond them.
    data->nEntrees = GetNbEntrees();
    data->nSorties = GetNbSorties();
    data->nPinsAux = GetNbPinsAux();
    data->nMots = GetNbParams();
    data->nVersionA = d ? d->codeGenA : 0;
    data->nVersionB = d ? d->codeGenB : 0;
    data->pIdCell = std::make_unique<uint32_t>(GetId());
    // Inputs and outputs: a fresh record each, the type, and the name only
    // when it is an "INV..." one.
    auto preparer = [](auto& pin, const std::string& name, uint32_t pinType) {
        // The record type is taken from the pin's own unique_ptr, which lets one lambda build both
        // input and output records.
        pin.pRec = std::make_unique<typename std::decay_t<decltype(pin.pRec)>::element_type>();
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test: "INV1" passes, "XINV" does not.
        if (name.rfind("INV", 0) == 0) {
            pin.nom = name;
        }
        pin.nType = pinType;
    };
    for (int i = 0; i < data->nEntrees; ++i) {
        preparer(data->entrees[i], CopyName(GetEntreeDescr(i)), GetEntreeType(i));
    }
    for (int i = 0; i < data->nSorties; ++i) {
        preparer(data->sorties[i], CopyName(GetSortieDescr(i)), GetSortieType(i));
    }
    for (int i = 0; i < data->nPinsAux; ++i) {
        SFctPinAux& pin = data->pinsAux[i];
        pin.nom.reset();
        pin.nType = GetPinAuxType(i);
        pin.nAttr = d ? static_cast<uint8_t>(d->operandes[i].borne) : 0;
        pin.pRec = std::make_unique<SFctPinAuxRec>();
        // Only the edited value is taken from the descriptor here; ResetValeursLive later copies
        // it to the live one.
        pin.pRec->nValeurEdit = GetPinAuxAttr(i);
    }
    for (int i = 0; i < data->nMots; ++i) {
        SFctParam& param = data->params.Slot(static_cast<size_t>(i));
        param.pCle = GetParamDescr(i);
        param.nType = d ? d->params[i].typeDonnee : 0;
        param.nAttr = d ? static_cast<uint8_t>(d->params[i].borne) : 0;
        param.pValeur = std::make_unique<SFctValeur>();
        // Word 0 is the edited value, word 1 the live one and word 2 a state. GetParam chooses
        // between the first two by mode.
        param.pValeur->mot[0] = GetParamAttr(i);
        param.pValeur->mot[2] = FCT_ETAT_INITIAL;
    }
}

void CFctBase::AllocData()
{
    m_pData = std::make_unique<SFctData>();
    InitData();
}

// Takes the record away from the other block, which is left without data. The pin records are on
// the heap and keep their addresses, so links that point at them stay valid after the move.
void CFctBase::TakeData(CFctBase* other)
{
    if (other == nullptr || other->m_pData == nullptr) {
        return;
    }
    m_pData = std::move(other->m_pData);
    SFctData* data = m_pData.get();
    // The id cell still holds the former owner's id and has to be replaced by this block's.
    data->pIdCell = std::make_unique<uint32_t>(GetId());
    // SetNomPin only fills an empty name, so the old names must go before new ones can be given.
    for (auto& pin : data->entrees) {
        pin.nom.reset();
    }
    for (auto& pin : data->sorties) {
        pin.nom.reset();
    }
    for (auto& pin : data->pinsAux) {
        pin.nom.reset();
    }
    const uint16_t type = GetType();
    // These three types take the number of keys from the descriptor, the others from the record,
    // whose count SetNbPlages may have changed.
    const int count = (type == kTypeDisplay || type == kTypeTimeSwitch || type == kTypeLdHorloge)
                          ? GetNbParams()
                          : data->nMots;
    for (int i = 0; i < count && i < FCT_NB_PARAMS; ++i) {
        // The keys still point at the labels of the former owner's descriptor; they are redirected
        // to this type's own so that FindParam compares the right names.
        data->params.Slot(static_cast<size_t>(i)).pCle = GetParamDescr(i);
    }
}

// Sizes the parameter list for p groups of six words and q groups of five after three fixed ones:
// p = 2 and q = 1 give 3 + 12 + 5 = 20. Negative counts are taken as 0, and the total is capped at
// FCT_NB_PARAMS.
void CFctBase::SetNbPlages(int p, int q)
{
    SFctData* data = m_pData.get();
    if (data == nullptr) {
        return;
    }
    const int count = std::clamp(3 + 6 * std::max(p, 0) + 5 * std::max(q, 0), 0, FCT_NB_PARAMS);
    for (int i = 0; i < count; ++i) {
        SFctParam& param = data->params.Slot(static_cast<size_t>(i));
        // Existing values are kept. Shrinking the list only lowers nMots, so words beyond the new
        // count stay in the record and reappear if it grows again.
        if (param.pValeur == nullptr) {
            param.pValeur = std::make_unique<SFctValeur>();
            param.pValeur->mot[2] = FCT_ETAT_INITIAL;
        }
    }
    data->nMots = static_cast<uint16_t>(count);
}

// ---------------------------------------------------------------- numbers and names

uint16_t CFctBase::GetNumero() const
{
    return m_pData ? m_pData->nNumero : 0;
}

void CFctBase::SetNumero(uint16_t numero)
{
    if (m_pData == nullptr) {
        return;
    }
    m_pData->nNumero = numero;
    // The number is widened first because subscribers receive it as a four-byte payload.
    const uint32_t value = numero;
    NotifyProprietes(OBJ_GFX_NUM_BLOCK, FCT_PROP_NUMERO, &value, sizeof(value), 1);
}

bool CFctBase::IsLadder() const
{
    return IsTypeLadderCode(GetType());
}

std::string CFctBase::GetNom(int which)
{
    if (IsLadder()) {
        const uint32_t mnemo = GetMnemonique();
        // The mnemonic packs two letters in its low 16 bits: 0x4D43 gives 'M' when which is 0 and
        // 'C' otherwise. The second character stands for the low byte of the block number.
        const char c = static_cast<char>(which == 0 ? (mnemo >> 8) & 0xFF : mnemo & 0xFF);
        const char n = static_cast<char>(CFctGraphe::GetCaractereNumero(GetNumero() & 0xFF));
        return platform::Format("%c%c", c, n);
    }
    return CFctGraphe::FormatNumeroBloc(GetNumero());
}

std::string CFctBase::GetNomLdVariante(int variante)
{
    const uint32_t mnemo = GetMnemonique();
    const char lettre = static_cast<char>(mnemo & 0xFF);
    const char numero = static_cast<char>(CFctGraphe::GetCaractereNumero(GetNumero() & 0xFF));
    // A negative variant means none, and the name is then two characters long instead of three.
    if (variante >= 0) {
        const char v = static_cast<char>(CFctGraphe::GetCaractereNumero(variante));
        return platform::Format("%c%c%c", v, lettre, numero);
    }
    return platform::Format("%c%c", lettre, numero);
}

// ---------------------------------------------------------------- parameters

uint32_t CFctBase::GetParamMot(int i) const
{
    if (m_pData == nullptr || i < 0 || i >= FCT_NB_PARAMS || !m_pData->params[i].pValeur) {
        return 0;
    }
    return m_pData->params[i].pValeur->mot[0];
}

uint32_t CFctBase::GetParamMot2(int i) const
{
    if (m_pData == nullptr || i < 0 || i >= FCT_NB_PARAMS || !m_pData->params[i].pValeur) {
        return 0;
    }
    return m_pData->params[i].pValeur->mot[1];
}

// Writes the edited value only. The live one follows at the next ResetValeursLive, while
// ValideValeursLive would overwrite what is written here.
void CFctBase::SetParamMot(int i, uint32_t valeur)
{
    if (m_pData == nullptr || i < 0 || i >= FCT_NB_PARAMS || !m_pData->params[i].pValeur) {
        return;
    }
    m_pData->params[i].pValeur->mot[0] = valeur;
}

uint32_t CFctBase::GetParam(int i) const
{
    return GetMode() == FCT_MODE_EDITION ? GetParamMot(i) : GetParamMot2(i);
}

uint32_t CFctBase::GetValeurPinAux(int i) const
{
    const SFctPinAuxRec* rec = GetPinAux(i);
    if (rec == nullptr) {
        return 0;
    }
    return GetMode() == FCT_MODE_EDITION ? rec->nValeurEdit : rec->nValeur;
}

// Before the record exists the descriptor's count stands in for it.
int CFctBase::GetNbParamMots() const
{
    return m_pData ? m_pData->nMots : GetNbParams();
}

int CFctBase::NbParamsCherches() const
{
    // Returning 0 without a record is what lets IndexParams read m_pData in its loop without a
    // test of its own. The display type is searched over its descriptor's count, whatever nMots
    // says.
    return m_pData ? std::min<int>(GetType() == kTypeDisplay ? GetNbParams() : m_pData->nMots, FCT_NB_PARAMS) : 0;
}

std::unordered_map<std::string_view, int> CFctBase::IndexParams() const
{
    std::unordered_map<std::string_view, int> index;
    const int count = NbParamsCherches();
    index.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (const char* key = m_pData->params[i].pCle) {
            // emplace leaves an existing entry alone, so the first of two equal keys wins, as in
            // FindParam. The views point into the labels, so the index must not outlive them.
            index.emplace(key, i);
        }
    }
    return index;
}

int CFctBase::FindParam(const char* cle) const
{
    if (m_pData == nullptr || cle == nullptr) {
        return -1;
    }
    const int count = NbParamsCherches();
    for (int i = 0; i < count; ++i) {
        const char* key = m_pData->params[i].pCle;
        if (key != nullptr && std::strcmp(key, cle) == 0) {
            return i;
        }
    }
    return -1;
}

int CFctBase::FindParamLockIhm() const
{
    if (m_pData == nullptr) {
        return -1;
    }
    for (int i = 0; i < FCT_NB_PARAMS; ++i) {
        const char* key = m_pData->params[i].pCle;
        // The search ends at the first parameter without a key, so the keys have to be contiguous
        // from index 0.
        if (key == nullptr) {
            break;
        }
        // A substring is searched because the position prefix varies from type to type, as in
        // "P3_LOCKIHM" and "P5_LOCKIHM".
        if (std::strstr(key, "LOCKIHM") != nullptr) {
            return i;
        }
    }
    return -1;
}

int CFctBase::FindPinAuxPrefixe(const char* nom) const
{
    if (nom == nullptr) {
        return -1;
    }
    // Only the first three characters are compared: "O6R_UNITE_CONSIGNE" finds the first operand
    // whose label starts with "O6R", whatever follows.
    const size_t n = strnlen(nom, 3);
    for (int i = 0; i < GetNbPinsAux(); ++i) {
        const char* descr = GetPinAuxDescr(i);
        if (descr != nullptr && std::strncmp(descr, nom, n) == 0) {
            return i;
        }
    }
    return -1;
}

bool CFctBase::IsRemanent() const
{
    const int i = CFctParamExplorer::FindParamIndex("RECUP_COUPURE_SECT", this);
    // Only the value 1 turns this off; 0 or 2 count as remanent, while a block without the
    // parameter is not.
    return i >= 0 && GetParam(i) != 1;
}

void CFctBase::SetSortiePhysique(int a, int b)
{
    const int i = CFctParamExplorer::FindParamIndex("N0_SORTIE_PHYSIQUE", this);
    if (i >= 0) {
        // a fills the low five bits and b the three above: a = 3 and b = 2 give 64 | 3 = 67. An a
        // above 31 would run into the bits of b, and the mask drops what b holds beyond 7.
        SetParamMot(i, static_cast<uint32_t>(((b * 32) | a) & 0xFF));
    }
}

bool CFctBase::HasSortiePhysique() const
{
    const int i = CFctParamExplorer::FindParamIndex("N0_SORTIE_PHYSIQUE", this);
    return i >= 0 && GetParamMot(i) != 0;
}

CFctInfo* CFctBase::GetCompteurType() const
{
    return m_pGraphe ? m_pGraphe->FindInfo(GetType()) : nullptr;
}

void CFctBase::DecCompteurType()
{
    if (CFctInfo* info = GetCompteurType()) {
        info->RemoveInstance();
    }
}

// Makes the live values the program's own by copying them over the edited ones. ResetValeursLive
// copies the other way, so calling the wrong one of the pair loses the values meant to be kept.
void CFctBase::ValideValeursLive()
{
    if (m_pData == nullptr) {
        return;
    }
    for (auto& param : m_pData->params) {
        if (param.pValeur) {
            param.pValeur->mot[0] = param.pValeur->mot[1];
        }
    }
    for (auto& pin : m_pData->pinsAux) {
        if (pin.pRec) {
            pin.pRec->nValeurEdit = pin.pRec->nValeur;
        }
    }
}

void CFctBase::ResetValeursLive()
{
    if (m_pData == nullptr) {
        return;
    }
    for (auto& param : m_pData->params) {
        if (param.pValeur) {
            param.pValeur->mot[1] = param.pValeur->mot[0];
            param.pValeur->mot[2] = FCT_ETAT_INITIAL;
        }
    }
    // The operands start each run, and come back after one, at the values
    // the program holds.
    for (auto& pin : m_pData->pinsAux) {
        if (pin.pRec) {
            pin.pRec->nValeur = pin.pRec->nValeurEdit;
        }
    }
}

bool CFctBase::IsValeursLiveModifiees() const
{
    if (m_pData == nullptr) {
        return false;
    }
    for (const auto& param : m_pData->params) {
        if (!param.pValeur) {
            continue;
        }
        const uint32_t a = param.pValeur->mot[0];
        const uint32_t b = param.pValeur->mot[1];
        // A 16-bit value may be sign-extended on one side only: 0x0000FFFF and 0xFFFFFFFF are both
        // -1 and must compare equal. The other types are compared over all 32 bits.
        if (param.nType == TYPE_DONNEE_S16 ? (a & 0xFFFF) != (b & 0xFFFF) : a != b) {
            return true;
        }
    }
    for (const auto& pin : m_pData->pinsAux) {
        if (pin.pRec && pin.pRec->nValeurEdit != pin.pRec->nValeur) {
            return true;
        }
    }
    return false;
}

// The default range is that of a signed 16-bit word, whatever the parameter index.
int32_t CFctBase::GetPlageValeur(int, int32_t& mini, int32_t& maxi)
{
    mini = -32768;
    maxi = 32767;
    return 1;
}

int32_t CFctBase::GetPlageValeur2(int, int32_t& mini, int32_t& maxi)
{
    mini = -32768;
    maxi = 32767;
    return 1;
}

int CFctBase::ConvertMnemoniques(std::string& texte)
{
    texte.assign(1, '?');
    return 0;
}

int CFctBase::GetNumeroPin(int groupe, int pin)
{
    if (groupe == FCT_GROUPE_ENTREE) {
        return 0;
    }
    const char* name = groupe == FCT_GROUPE_SORTIE ? GetSortieDescr(pin) : GetPinAuxDescr(pin);
    int numero = 0;
    // Skips the leading letter and reads the digits after it, so "O5R_VALEUR_REF" gives 5. A label
    // without a number gives 0, as an input does.
    if (name != nullptr && std::sscanf(name, "%*c%d", &numero) == 1) {
        return numero;
    }
    return 0;
}

// ---------------------------------------------------------------- size

void CFctBase::CalcTaille(int& cx, int& cy)
{
    if (GetModeType() == FCT_MODE_TYPE_SFC) {
        // Without a bitmap hook the size stays 0, and the box comes out as 2 by 2.
        int w = 0;
        int h = 0;
        const auto& hook = FctServices().bitmapSize;
        if (hook) {
            hook(GetBitmapEntree(0), w, h);
        }
        cx = w + 2;
        cy = h + 2;
        return;
    }
    int counts[4] = {0, 0, 0, 0}; // left, top, right, bottom
    // The side is kept from one pin to the next: a pin whose label names none is counted on the
    // side of the pin before it, or on the left if it is the first.
    int side = 0;
    auto count = [&](const char* name, char prefix) {
        int numero = 0;
        char letter = 0;
        if (ScanPinName(name, prefix, numero, letter)) {
            switch (letter) {
            case 'L': case 'l': side = 0; break;
            case 'U': case 'u': side = 1; break;
            case 'R': case 'r': side = 2; break;
            case 'D': case 'd': side = 3; break;
            default: break;
            }
        }
        ++counts[side];
    };
    for (int i = 0; i < GetNbEntrees(); ++i) {
        count(GetEntreeDescr(i), 'I');
    }
    for (int i = 0; i < GetNbSorties(); ++i) {
        count(GetSortieDescr(i), 'O');
    }
    for (int i = 0; i < GetNbPinsAux(); ++i) {
        // Operand labels start with 'O' like those of outputs, hence the same prefix.
        count(GetPinAuxDescr(i), 'O');
    }
    const int rows = std::max(counts[0], counts[2]);
    const int cols = std::max(counts[1], counts[3]);
    // The fuller of two opposite sides sets the length, with one 12-unit step to spare and never
    // fewer than three. Four pins on the left and one on top give a height of 12 * 5 = 60 and a
    // width of 12 * 3 = 36.
    cx = 12 * std::max(cols + 1, 3);
    cy = 12 * std::max(rows + 1, 3);
}

// ---------------------------------------------------------------- copy, properties

void CFctBase::CopyBloc(CFctBase* source)
{
    if (source == nullptr) {
        return;
    }
    // The parameters pass through the exchange record; the comment and the two display flags are
    // then copied directly.
    auto record = std::make_unique<FCTMET_DES_PARAM>();
    source->GetParams(*record);
    SetParams(*record);
    m_strCommentaire = source->m_strCommentaire;
    m_bAfficheCommentaire = source->m_bAfficheCommentaire;
    m_bAfficheNumero = source->m_bAfficheNumero;
}

void CFctBase::PublishProprietes()
{
    const bool ladder = IsLadder();
    if (ladder) {
        const uint32_t one = 1;
        NotifyProprietes(OBJ_GFX_LD_CELLULE, FCT_PROP_LD_CELLULE, &one, sizeof(one), 65535);
    }
    NotifyProprietes(OBJ_GFX_COMMENT, FCT_PROP_COMMENT_TEXTE, nullptr, 0, 1);
    // The flag's own address is sent with a size of four bytes, so m_bAfficheCommentaire and
    // m_bAfficheNumero must remain 32-bit fields.
    NotifyProprietes(OBJ_GFX_COMMENT, FCT_PROP_AFFICHE, &m_bAfficheCommentaire, sizeof(uint32_t), 1);
    NotifyProprietes(OBJ_GFX_NUM_BLOCK, FCT_PROP_AFFICHE, &m_bAfficheNumero, sizeof(uint32_t), 1);
    if (ladder) {
        if (IFctDocument* document = GetDocument()) {
            document->RefreshLectureSeule();
        }
    }
}

void CFctBase::PublishPropriete14(int valeur)
{
    // -1 means that there is nothing to send, so a magnitude of 1 can only come from +1.
    if (valeur == -1) {
        return;
    }
    // The sign is dropped and one byte kept: -20 is sent as 20, and 300 would be sent as 44.
    const uint8_t magnitude = static_cast<uint8_t>(valeur < 0 ? -valeur : valeur);
    NotifyProprietes(OBJ_GFX_FONCTION, FCT_PROP_TAILLE, &magnitude, 1, 1);
}

namespace {
// A count rather than a flag, so that passes can nest: EnCours stays true until the outermost
// object is destroyed.
int s_nPassesGraphiques = 0;
} // namespace

CFctPasseGraphiques::CFctPasseGraphiques()
{
    ++s_nPassesGraphiques;
}

CFctPasseGraphiques::~CFctPasseGraphiques()
{
    --s_nPassesGraphiques;
}

bool CFctPasseGraphiques::EnCours()
{
    return s_nPassesGraphiques > 0;
}

void CFctBase::NotifyGraphiques(uint32_t a, uint32_t b)
{
    // The payload is on the stack, so a subscriber has to copy what it wants to keep.
    const SAbonneData data{a, b};
    NotifyAbonnes(this, FCT_NOTIFY_GRAPHIQUE, &data, sizeof(data), 1, OBJ_GFX_FONCTION);
    NotifyAbonnes(this, FCT_NOTIFY_GRAPHIQUE, &data, sizeof(data), 1, OBJ_GFX_FCT_SUPERVISION);
    NotifyAbonnes(this, FCT_NOTIFY_GRAPHIQUE, &data, sizeof(data), 1, OBJ_GFX_LD_CELLULE);
    if (IsLadder()) {
        if (IFctDocument* document = GetDocument()) {
            document->RefreshLectureSeule();
        }
    }
}

// ---------------------------------------------------------------- load messages

void CFctBase::SetMessageChargement(const std::string& message)
{
    // The first message is kept and later ones are dropped. Its mere presence makes
    // ResolveReferences remove the block.
    if (!m_pMessage) {
        m_pMessage = std::make_unique<std::string>(message);
    }
}

std::string CFctBase::FormatErreurFonction(const std::string& texte)
{
    return FormatLang(IDS_FCT_FONCTION, GetNomType(), GetType(), texte);
}

void CFctBase::ShowErreurFonction(const std::string& texte)
{
    FctMessageBox(FormatErreurFonction(texte), true);
}

// Ends by deleting the block itself, so the block must be on the heap and the caller must not
// touch it afterwards.
void CFctBase::DeleteAvecGraphiques()
{
    // A box goes with what hangs on it, as a deletion on the sheet takes
    // them: its pins (and with them their links), its number label and its
    // comment. None of them is drawn, saved or read back without the block.
    static constexpr uint32_t kGraphiques[] = {OBJ_GFX_FONCTION, OBJ_GFX_FCT_SUPERVISION, OBJ_GFX_CONNEXION,
        OBJ_GFX_NUM_BLOCK, OBJ_GFX_COMMENT};
    // The id is noted with the pointer because deleting one graphic can take others of the list
    // with it; IsObjetAlive needs both to recognise those already gone.
    std::vector<std::pair<CBaseObjet*, uint32_t>> partants;
    const auto collecter = [&](int profondeur, uint32_t kind) {
        CBaseGestObjet objets(false);
        CollectAbonnes(this, &objets, profondeur, kind);
        for (POSITION pos = objets.GetHeadPosition(); pos != nullptr;) {
            CBaseObjet* objet = CBaseGestObjet::GetNext(pos);
            partants.emplace_back(objet, objet->GetId());
        }
        objets.RemoveAll();
    };
    // The links of its pins first, while both their ends still stand: a
    // pin read from a file may not hold its net yet, and would leave them.
    collecter(3, OBJ_GFX_LIEN);
    for (uint32_t kind : kGraphiques)
        collecter(1, kind);
    // The subscriptions are cut only now, since the collection above walks through them.
    RemoveAllAbonnes(this);
    for (const auto& [graphique, id] : partants) {
        if (!IsObjetAlive(graphique, id)) {
            continue;
        }
        const uint32_t kind = graphique->GetKind();
        // What hangs on a box is deleted while the box still exists to lead to it.
        if (kind == OBJ_GFX_FONCTION || kind == OBJ_GFX_FCT_SUPERVISION) {
            DeleteAbonnes(graphique, 1, 0);
        }
        delete graphique;
    }
    delete this;
}

void CFctBase::AfterLoad(CBaseBuffer&)
{
    ResolveReferences();
}

void CFctBase::ResolveReferences()
{
    // The warning is built first because it needs the block's name, and the return is essential:
    // after DeleteAvecGraphiques the object no longer exists.
    if (m_pMessage) {
        AddLoadWarning(GetNom(1) + "\n" + *m_pMessage);
        m_pMessage.reset();
        DeleteAvecGraphiques();
        return;
    }
    CBaseGestObjet graphes;
    CollectLoadedByKind(OBJ_GRAPHE, &graphes);
    // Only the first loaded graph is considered. If it is not a CFctGraphe, the block keeps the
    // graph it had.
    if (auto* graphe = dynamic_cast<CFctGraphe*>(graphes.GetHead())) {
        m_pGraphe = graphe;
    }
    graphes.RemoveAll();
}

// ---------------------------------------------------------------- previous-generation codes

int FindCodeTypeQrn(const std::string& code, const uint8_t* table)
{
    if (code.empty() || table == nullptr) {
        return -1;
    }
    uint32_t wanted = 0;
    switch (code[0]) {
    // The letters stand for their own ASCII codes, but '/' and '[' have values apart, 18 and 250.
    case '/': wanted = 18; break;
    case 'C': wanted = 67; break;
    case 'D': wanted = 68; break;
    case 'R': wanted = 82; break;
    case 'S': wanted = 83; break;
    case 'T': wanted = 84; break;
    case '[': wanted = 250; break;
    default: return -1;
    }
    const uint8_t n = table[0];
    for (int k = 0; k < n; ++k) {
        uint32_t value = 0;
        // The values start at offset 1 and so are not aligned, which is why they are copied out
        // and not read through a pointer.
        std::memcpy(&value, table + 1 + 4 * k, 4);
        if (value == wanted) {
            return k;
        }
    }
    return -1;
}
