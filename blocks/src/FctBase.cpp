#include "blocks/FctBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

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

namespace {

constexpr uint16_t kTypeDisplay = 7;
constexpr uint16_t kTypeTimeSwitch = 29;
constexpr uint16_t kTypeLdCompare = 151;
constexpr uint16_t kTypeLdTimer = 153;
constexpr uint16_t kTypeLdText = 154;
constexpr uint16_t kTypeLdHorloge = 155;
constexpr uint16_t kTypeLdCompareCount = 157;
constexpr uint16_t kTypeLdInTor = 161;
constexpr uint8_t kFormatActuel = 15;

bool IsTypeLadderCode(uint16_t type)
{
    return type >= 151 && type <= 174;
}

// "I%d%c" / "O%d%c": the number and the side letter, or nothing.
bool ScanPinName(const char* name, char prefix, int& numero, char& cote)
{
    if (name == nullptr || name[0] != prefix) {
        return false;
    }
    char format[8] = {prefix, '%', 'd', '%', 'c', 0};
    return std::sscanf(name, format, &numero, &cote) == 2;
}

void WriteLongString(CBaseBuffer& ar, const std::string& text)
{
    ar.WriteDWord(static_cast<uint32_t>(text.size()));
    ar.WriteBytes(text.c_str(), text.size() + 1);
}

// A length dword then that many bytes and a NUL; the length is checked
// against what remains.
std::string ReadLongString(CBaseBuffer& ar, uint32_t length)
{
    if (static_cast<uint64_t>(length) + 1 > ar.GetRemaining()) {
        CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues, "string length");
    }
    std::string text;
    ar.ReadFixedString(text, length);
    return text;
}

// A pin name: a length dword, then the name and its NUL when the length
// is not 0.
std::optional<std::string> ReadPinName(CBaseBuffer& ar)
{
    uint32_t length = 0;
    ar.ReadDWord(length);
    if (length == 0) {
        return std::nullopt;
    }
    return ReadLongString(ar, length);
}

void WritePinName(CBaseBuffer& ar, const std::optional<std::string>& name)
{
    if (!name || name->empty()) {
        ar.WriteDWord(0);
        return;
    }
    WriteLongString(ar, *name);
}

std::string CopyName(const char* descr)
{
    return descr ? std::string(descr, strnlen(descr, DEF_TAILLE_LABEL)) : std::string();
}

} // namespace

CFctBase::CFctBase() = default;

CFctBase::~CFctBase()
{
    FreeData();
}

void CFctBase::FreeData()
{
    m_pData.reset();
}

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
    c = d->octetsBlocs[1];
    b = d->octetsBlocs[2];
}

const char* CFctBase::GetDescrFin() const
{
    const SDefFonction* d = GetDescriptor();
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
    data->nEntrees = GetNbEntrees();
    data->nSorties = GetNbSorties();
    data->nPinsAux = GetNbPinsAux();
    data->nMots = GetNbParams();
    data->nVersionA = d ? d->codeGenA : 0;
    data->nVersionB = d ? d->codeGenB : 0;
    data->pIdCell = std::make_unique<uint32_t>(GetId());
    for (int i = 0; i < data->nEntrees; ++i) {
        SFctEntree& pin = data->entrees[i];
        pin.pRec = std::make_unique<SFctConnexion>();
        const std::string name = CopyName(GetEntreeDescr(i));
        if (name.rfind("INV", 0) == 0) {
            pin.nom = name;
        }
        pin.nType = GetEntreeType(i);
    }
    for (int i = 0; i < data->nSorties; ++i) {
        SFctSortie& pin = data->sorties[i];
        pin.pRec = std::make_unique<SFctSortieRec>();
        const std::string name = CopyName(GetSortieDescr(i));
        if (name.rfind("INV", 0) == 0) {
            pin.nom = name;
        }
        pin.nType = GetSortieType(i);
    }
    for (int i = 0; i < data->nPinsAux; ++i) {
        SFctPinAux& pin = data->pinsAux[i];
        pin.nom.reset();
        pin.nType = GetPinAuxType(i);
        pin.nAttr = d ? static_cast<uint8_t>(d->operandes[i].borne) : 0;
        pin.pRec = std::make_unique<SFctPinAuxRec>();
        pin.pRec->nValeurEdit = GetPinAuxAttr(i);
    }
    for (int i = 0; i < data->nMots; ++i) {
        SFctParam& param = data->params[i];
        param.pCle = GetParamDescr(i);
        param.nType = d ? d->params[i].typeDonnee : 0;
        param.nAttr = d ? static_cast<uint8_t>(d->params[i].borne) : 0;
        param.pValeur = std::make_unique<SFctValeur>();
        param.pValeur->mot[0] = GetParamAttr(i);
        param.pValeur->mot[2] = FCT_ETAT_INITIAL;
    }
}

void CFctBase::AllocData()
{
    m_pData = std::make_unique<SFctData>();
    InitData();
}

void CFctBase::TakeData(CFctBase* other)
{
    if (other == nullptr || other->m_pData == nullptr) {
        return;
    }
    m_pData = std::move(other->m_pData);
    SFctData* data = m_pData.get();
    data->pIdCell = std::make_unique<uint32_t>(GetId());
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
    const int count = (type == kTypeDisplay || type == kTypeTimeSwitch || type == kTypeLdHorloge)
                          ? GetNbParams()
                          : data->nMots;
    for (int i = 0; i < count && i < FCT_NB_PARAMS; ++i) {
        data->params[i].pCle = GetParamDescr(i);
    }
}

void CFctBase::SetNbPlages(int p, int q)
{
    SFctData* data = m_pData.get();
    if (data == nullptr) {
        return;
    }
    const int count = std::clamp(3 + 6 * std::max(p, 0) + 5 * std::max(q, 0), 0, FCT_NB_PARAMS);
    for (int i = 0; i < count; ++i) {
        if (data->params[i].pValeur == nullptr) {
            data->params[i].pValeur = std::make_unique<SFctValeur>();
            data->params[i].pValeur->mot[2] = FCT_ETAT_INITIAL;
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
    if (variante >= 0) {
        const char v = static_cast<char>(CFctGraphe::GetCaractereNumero(variante));
        return platform::Format("%c%c%c", v, lettre, numero);
    }
    return platform::Format("%c%c", lettre, numero);
}

// ---------------------------------------------------------------- pins and links

SFctConnexion* CFctBase::GetEntree(int i) const
{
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

void CFctBase::SetNomPin(int i, int groupe, const std::string& nom)
{
    auto* slot = PinName(m_pData.get(), i, groupe);
    if (slot && !*slot) {
        *slot = nom;
    }
}

void CFctBase::SetNomPinLd(int i, int groupe, int numero)
{
    SetNomPin(i, groupe, platform::Format("L%02d", numero));
}

void CFctBase::FreeNomPin(int i, int groupe)
{
    if (auto* slot = PinName(m_pData.get(), i, groupe)) {
        slot->reset();
    }
}

void CFctBase::SetLienEntree(int i, SFctSortieRec* source)
{
    if (SFctConnexion* c = GetEntree(i)) {
        c->pSource = source;
        if (GetType() == kTypeDisplay && i == 1) {
            SetModeAffichage();
        }
        MarkModified();
    }
}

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
        return;
    }
    MarkModified();
}

bool CFctBase::IsEntreeConnectee(int i) const
{
    const SFctConnexion* c = GetEntree(i);
    return c && (c->pSource != nullptr || c->pSourceAux != nullptr);
}

uint32_t CFctBase::GetPinValeur(int i, int groupe) const
{
    switch (groupe) {
    case FCT_GROUPE_SORTIE:
        if (const SFctSortieRec* rec = GetSortie(i)) {
            return rec->nValeur;
        }
        break;
    case FCT_GROUPE_ENTREE:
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

void CFctBase::SetPinValeur(int i, int groupe, uint32_t valeur, bool both)
{
    switch (groupe) {
    case FCT_GROUPE_SORTIE:
        if (SFctSortieRec* rec = GetSortie(i)) {
            rec->nValeur = valeur;
        }
        break;
    case FCT_GROUPE_ENTREE:
        if (SFctConnexion* c = GetEntree(i)) {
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

// The state word of a pin; an input's is its source's.
uint32_t* EtatPin(const CFctBase& bloc, int i, int groupe)
{
    switch (groupe) {
    case FCT_GROUPE_SORTIE:
        if (SFctSortieRec* rec = bloc.GetSortie(i)) {
            return &rec->nEtat;
        }
        break;
    case FCT_GROUPE_ENTREE:
        if (SFctConnexion* c = bloc.GetEntree(i)) {
            if (c->pSource) {
                return &c->pSource->nEtat;
            }
            if (c->pSourceAux) {
                return &c->pSourceAux->nEtat;
            }
        }
        break;
    case FCT_GROUPE_AUX:
        if (SFctPinAuxRec* rec = bloc.GetPinAux(i)) {
            return &rec->nEtat;
        }
        break;
    default:
        break;
    }
    return nullptr;
}

// The address word of a pin; an input's is its source's.
const uint16_t* AdressePin(const CFctBase& bloc, int i, int groupe)
{
    switch (groupe) {
    case FCT_GROUPE_SORTIE:
        if (SFctSortieRec* rec = bloc.GetSortie(i)) {
            return &rec->nAdresse;
        }
        break;
    case FCT_GROUPE_ENTREE:
        if (SFctConnexion* c = bloc.GetEntree(i)) {
            if (c->pSource) {
                return &c->pSource->nAdresse;
            }
            if (c->pSourceAux) {
                return &c->pSourceAux->nAdresse;
            }
        }
        break;
    case FCT_GROUPE_AUX:
        if (SFctPinAuxRec* rec = bloc.GetPinAux(i)) {
            return &rec->nAdresse;
        }
        break;
    default:
        break;
    }
    return nullptr;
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
    return 0;
}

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

int CFctBase::GetNbParamMots() const
{
    return m_pData ? m_pData->nMots : GetNbParams();
}

int CFctBase::FindParam(const char* cle) const
{
    if (m_pData == nullptr || cle == nullptr) {
        return -1;
    }
    const int count = std::min<int>(GetType() == kTypeDisplay ? GetNbParams() : m_pData->nMots, FCT_NB_PARAMS);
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
        if (key == nullptr) {
            break;
        }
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
    return i >= 0 && GetParam(i) != 1;
}

void CFctBase::SetSortiePhysique(int a, int b)
{
    const int i = CFctParamExplorer::FindParamIndex("N0_SORTIE_PHYSIQUE", this);
    if (i >= 0) {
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
    if (name != nullptr && std::sscanf(name, "%*c%d", &numero) == 1) {
        return numero;
    }
    return 0;
}

// ---------------------------------------------------------------- size

void CFctBase::CalcTaille(int& cx, int& cy)
{
    if (GetModeType() == FCT_MODE_TYPE_SFC) {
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
        count(GetPinAuxDescr(i), 'O');
    }
    const int rows = std::max(counts[0], counts[2]);
    const int cols = std::max(counts[1], counts[3]);
    cx = 12 * std::max(cols + 1, 3);
    cy = 12 * std::max(rows + 1, 3);
}

// ---------------------------------------------------------------- copy, properties

void CFctBase::CopyBloc(CFctBase* source)
{
    if (source == nullptr) {
        return;
    }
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
    if (valeur == -1) {
        return;
    }
    const uint8_t magnitude = static_cast<uint8_t>(valeur < 0 ? -valeur : valeur);
    NotifyProprietes(OBJ_GFX_FONCTION, FCT_PROP_TAILLE, &magnitude, 1, 1);
}

void CFctBase::NotifyGraphiques(uint32_t a, uint32_t b)
{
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

// ---------------------------------------------------------------- states and forcing

void CFctBase::GetEtatPins(SFctEtatPins& etat) const
{
    if (m_pData == nullptr) {
        return;
    }
    const int mode = GetMode();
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
    if (action == 5 && mode == FCT_MODE_SIMULATION && GetType() == kTypeLdInTor) {
        const int index = CFctParamExplorer::FindParamIndex("N0_SORTIE_PHYSIQUE", this);
        if (index < 0 || m_pGraphe == nullptr) {
            return 0;
        }
        const int n = static_cast<int>(GetParamMot(index) & 0xFF) - 1;
        uint8_t* banks = m_pGraphe->GetSortiesForcees();
        if (n >= 0 && n <= 7) {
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
        action = 1;
    }
    uint32_t* etat = EtatPin(*this, i, groupe);
    const uint16_t* adresse = AdressePin(*this, i, groupe);
    if (etat == nullptr || adresse == nullptr) {
        // An input without a source, or no such pin: nothing to force.
        return 0;
    }
    switch (action) {
    case 1:
    case 5:
        if (*etat == 1 || *etat == 2) {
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
    forcage.octets[2] = static_cast<uint8_t>(*adresse >> 8);
    forcage.octets[3] = static_cast<uint8_t>(*adresse & 0xFF);
    forcage.octets[4] = static_cast<uint8_t>((valeur >> 8) & 0xFF);
    forcage.octets[5] = static_cast<uint8_t>(valeur & 0xFF);
    int32_t cible = 0;
    if (mode == FCT_MODE_SIMULATION) {
        cible = ladder ? 2 : 1;
    }
    const auto& hook = FctServices().writeForcage;
    return hook && hook(cible, forcage) ? 1 : 0;
}

// ---------------------------------------------------------------- load messages

void CFctBase::SetMessageChargement(const std::string& message)
{
    if (!m_pMessage) {
        m_pMessage = std::make_unique<std::string>(message);
    }
}

std::string CFctBase::FormatErreurFonction(const std::string& texte)
{
    return platform::FormatText(LoadLangString(IDS_FCT_FONCTION), GetNomType(), GetType(), texte);
}

void CFctBase::ShowErreurFonction(const std::string& texte)
{
    FctMessageBox(FormatErreurFonction(texte), true);
}

void CFctBase::DeleteAvecGraphiques()
{
    DeleteAbonnes(this, 1, OBJ_GFX_FONCTION);
    delete this;
}

void CFctBase::AfterLoad(CBaseBuffer&)
{
    ResolveReferences();
}

void CFctBase::ResolveReferences()
{
    if (m_pMessage) {
        AddLoadWarning(GetNom(1) + "\n" + *m_pMessage);
        m_pMessage.reset();
        DeleteAvecGraphiques();
        return;
    }
    CBaseGestObjet graphes;
    CollectLoadedByKind(OBJ_GRAPHE, &graphes);
    if (auto* graphe = dynamic_cast<CFctGraphe*>(graphes.GetHead())) {
        m_pGraphe = graphe;
    }
    graphes.RemoveAll();
}

// ---------------------------------------------------------------- stream

bool CFctBase::Serialize(CBaseBuffer& ar)
{
    CBaseObjet::Serialize(ar);
    const bool fichier = ar.GetMedium() == MEDIUM_FICHIER;
    if (ar.IsStoring()) {
        ar.WriteWord(GetType());
        SerializeData(ar);
        if (fichier || IsLadder()) {
            ar.WriteDWord(GetNumero());
        }
        ar.WriteString(m_strCommentaire);
        ar.WriteBool(m_bAfficheCommentaire != 0);
        ar.WriteBool(m_bAfficheNumero != 0);
        ar.WriteBool(true);
        if (!fichier && m_pGraphe != nullptr) {
            const uint16_t type = GetType();
            int first = 0;
            int last = -1;
            if (type == kTypeLdText) {
                first = 2;
                last = 9;
            } else if (type == kTypeLdCompareCount) {
                first = 0;
                last = 1;
            }
            for (int i = first; i <= last; ++i) {
                if (SFctConnexion* c = GetEntree(i)) {
                    m_pGraphe->BuildLiens(c);
                }
            }
        }
        return true;
    }
    LoadData(ar);
    if (fichier || IsLadder()) {
        uint32_t numero = 0;
        ar.ReadDWord(numero);
        SetNumero(static_cast<uint16_t>(numero));
    }
    ar.ReadString(m_strCommentaire);
    bool flag = false;
    ar.ReadBool(flag);
    m_bAfficheCommentaire = flag ? 1 : 0;
    ar.ReadBool(flag);
    m_bAfficheNumero = flag ? 1 : 0;
    ar.ReadBool(flag);
    return true;
}

bool CFctBase::SerializeData(CBaseBuffer& ar)
{
    const SFctData* data = m_pData.get();
    const SDefFonction* d = GetDescriptor();
    const bool fichier = ar.GetMedium() == MEDIUM_FICHIER;
    ar.WriteByte(data ? data->nVersionA : (d ? d->codeGenA : 0));
    ar.WriteByte(data ? data->nVersionB : (d ? d->codeGenB : 0));

    const int nEntrees = data ? data->nEntrees : GetNbEntrees();
    ar.WriteDWord(static_cast<uint32_t>(nEntrees));
    for (int i = 0; i < nEntrees; ++i) {
        ar.WriteDWord(GetEntreeType(i));
        if (fichier) {
            WritePinName(ar, data ? data->entrees[i].nom : std::nullopt);
        }
    }
    const int nSorties = data ? data->nSorties : GetNbSorties();
    ar.WriteDWord(static_cast<uint32_t>(nSorties));
    for (int i = 0; i < nSorties; ++i) {
        ar.WriteDWord(GetSortieType(i));
        if (fichier) {
            WritePinName(ar, data ? data->sorties[i].nom : std::nullopt);
        }
    }
    const int nMots = std::min<int>(data ? data->nMots : GetNbParams(), FCT_NB_PARAMS);
    ar.WriteDWord(static_cast<uint32_t>(nMots));
    for (int i = 0; i < nMots; ++i) {
        const char* key = data ? data->params[i].pCle : GetParamDescr(i);
        WriteLongString(ar, key ? CopyName(key) : std::string());
        ar.WriteDWord(data ? GetParamMot(i) : GetParamAttr(i));
    }
    const int nAux = data ? data->nPinsAux : GetNbPinsAux();
    ar.WriteDWord(static_cast<uint32_t>(nAux));
    for (int i = 0; i < nAux; ++i) {
        WriteLongString(ar, CopyName(GetPinAuxDescr(i)));
        const SFctPinAuxRec* rec = data ? data->pinsAux[i].pRec.get() : nullptr;
        ar.WriteDWord(rec ? rec->nValeurEdit : GetPinAuxAttr(i));
        if (fichier) {
            WritePinName(ar, data ? data->pinsAux[i].nom : std::nullopt);
        }
    }
    return true;
}

bool CFctBase::LoadDataAncien(CBaseBuffer&)
{
    return false;
}

bool CFctBase::LoadData(CBaseBuffer& ar)
{
    const uint16_t type = GetType();
    const SDefFonction* d = GetDescriptor();
    const bool fichier = ar.GetMedium() == MEDIUM_FICHIER;
    uint8_t versionA = 0;
    uint8_t versionB = 0;
    ar.ReadByte(versionA);
    ar.ReadByte(versionB);
    if (d != nullptr && type != 0 && (versionA != d->codeGenA || versionB != d->codeGenB)) {
        ShowErreurFonction(platform::FormatText(LoadLangString(IDS_FCT_VERSION), versionA, versionB,
                                                d->codeGenA, d->codeGenB));
    }
    if (ar.GetVersion(3) < kFormatActuel &&
        (type == kTypeLdCompare || type == kTypeLdTimer || type == kTypeLdText)) {
        return LoadDataAncien(ar);
    }
    SFctData* data = m_pData.get();
    bool mismatch = false;

    uint32_t count = 0;
    ar.ReadDWord(count);
    mismatch |= count != GetNbEntrees();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t pinType = 0;
        ar.ReadDWord(pinType);
        mismatch |= i >= FCT_NB_ENTREES || pinType != GetEntreeType(static_cast<int>(i));
        if (fichier) {
            std::optional<std::string> name = ReadPinName(ar);
            if (name && data && i < FCT_NB_ENTREES) {
                data->entrees[i].nom = std::move(name);
            }
        }
    }
    ar.ReadDWord(count);
    mismatch |= count != GetNbSorties();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t pinType = 0;
        ar.ReadDWord(pinType);
        mismatch |= i >= FCT_NB_SORTIES || pinType != GetSortieType(static_cast<int>(i));
        if (fichier) {
            std::optional<std::string> name = ReadPinName(ar);
            if (name && data && i < FCT_NB_SORTIES) {
                data->sorties[i].nom = std::move(name);
            }
        }
    }
    if (mismatch && type != 0) {
        SetMessageChargement(LoadLangString(IDS_FCT_PINS_INCOHERENTES));
    }

    ar.ReadDWord(count);
    const uint16_t previous = data ? data->nMots : 0;
    if (data) {
        data->nMots = static_cast<uint16_t>(std::min<uint32_t>(count, FCT_NB_PARAMS));
    }
    const bool parPosition = type == kTypeTimeSwitch || type == kTypeLdHorloge;
    bool final = false;
    for (uint32_t i = 0; i < count; ++i) {
        if (parPosition && !final && data) {
            const int p = static_cast<int>(GetParamMot(1) & 0xFF);
            int q = 0;
            if (static_cast<uint32_t>(6 * p + 2) < i) {
                q = static_cast<int>(GetParamMot(6 * p + 2) & 0xFF);
                final = true;
                if (type == kTypeLdHorloge) {
                    data->nMots = previous;
                    ResetParams();
                }
            }
            SetNbPlages(p, q);
        }
        uint32_t length = 0;
        ar.ReadDWord(length);
        const std::string key = ReadLongString(ar, length);
        uint32_t value = 0;
        ar.ReadDWord(value);
        int index = -1;
        if (parPosition) {
            index = i < FCT_NB_PARAMS ? static_cast<int>(i) : -1;
        } else {
            index = FindParam(key.c_str());
        }
        if (index >= 0) {
            SetParamMot(index, value);
        } else if (type != 0) {
            ShowErreurFonction(platform::FormatText(LoadLangString(IDS_FCT_PARAM_NON_RELU), key));
        }
    }

    ar.ReadDWord(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        ar.ReadDWord(length);
        const std::string name = ReadLongString(ar, length);
        uint32_t value = 0;
        ar.ReadDWord(value);
        std::optional<std::string> pinName;
        if (fichier) {
            pinName = ReadPinName(ar);
        }
        const int index = FindPinAuxPrefixe(name.c_str());
        if (index >= 0) {
            if (SFctPinAuxRec* rec = GetPinAux(index)) {
                rec->nValeurEdit = value;
            }
        } else if (type != 0) {
            ShowErreurFonction(platform::FormatText(LoadLangString(IDS_FCT_PARAM_NON_RELU), name));
        }
        if (pinName && data && i < FCT_NB_PINS_AUX) {
            data->pinsAux[i].nom = std::move(pinName);
        }
    }
    return true;
}

// ---------------------------------------------------------------- previous-generation codes

int FindCodeTypeQrn(const std::string& code, const uint8_t* table)
{
    if (code.empty() || table == nullptr) {
        return -1;
    }
    uint32_t wanted = 0;
    switch (code[0]) {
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
        std::memcpy(&value, table + 1 + 4 * k, 4);
        if (value == wanted) {
            return k;
        }
    }
    return -1;
}
