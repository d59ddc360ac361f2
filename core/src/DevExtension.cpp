/*
 * Keeps an extension as a fixed-size descriptor block on the heap plus a small block of link
 * settings for the communication extension. Serialize moves both blocks to and from a project
 * stream, checking the stored sizes against the compiled structures. CopyExtension duplicates a
 * whole extension, while CopyFrom takes selected byte ranges of the descriptor. The displayed
 * texts come from the catalogue when it knows the extension's name, and from the descriptor
 * otherwise.
 */
#include "core/DevExtension.h"

#include <algorithm>
#include <cstring>

#include "core/DevArchive.h"
#include "core/DevCatalogue.h"
#include "core/DevQ2.h"
#include "core/DevTextes.h"
#include "core/LangString.h"
#include "platform/Text.h"

namespace {

// Written before the link block and compared on reading, so a change to the size of SDevLiaison
// makes earlier streams of format 15 and up refused.
constexpr uint16_t kTailleLiaison = sizeof(SDevLiaison);

std::string TexteCablage(uint8_t code)
{
    switch (code) {
    case 0: return LoadLangString(TXT_2FILS_RTU);
    case 1: return LoadLangString(TXT_2FILS_ASCII);
    case 16: return LoadLangString(TXT_4FILS_RTU);
    case 17: return LoadLangString(TXT_4FILS_ASCII);
    default: return {};
    }
}

// The codes are not contiguous: 3 to 15 give an empty text, as does 0.
std::string TexteVitesse(uint8_t code)
{
    switch (code) {
    case 1: return "57600";
    case 2: return "38400";
    case 16: return "28800";
    case 17: return "19200";
    case 18: return "9600";
    case 19: return "4800";
    case 20: return "2400";
    case 21: return "1200";
    default: return {};
    }
}

std::string TexteParite(uint8_t code)
{
    switch (code) {
    case 0: return LoadLangString(TXT_PARITE_AUCUNE);
    case 1: return LoadLangString(TXT_PARITE_PAIRE);
    case 2: return LoadLangString(TXT_PARITE_IMPAIRE);
    default: return {}; // no text for a parity the link does not know
    }
}

} // namespace

CDevExtension::CDevExtension() : m_Desc(std::make_unique<SDescExtension>())
{
    m_nKind = OBJ_DEV_EXTENSION;
    std::memset(m_Desc.get(), 0, sizeof(SDescExtension));
}

CDevExtension::~CDevExtension() = default;

std::string CDevExtension::GetNom() const
{
    return DevFixedText(m_Desc->nom, sizeof m_Desc->nom);
}

bool CDevExtension::Serialize(CBaseBuffer& ar)
{
    return Serialize(ar, DEV_FORMAT_PROJET);
}

// Storing ignores formatProjet and writes the link block each time, so what it writes can be read
// back only with a format of 15 or more. The device type is stored in one byte.
bool CDevExtension::Serialize(CBaseBuffer& ar, uint32_t formatProjet)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(OBJ_DEV_EXTENSION);
        ar.WriteByte(static_cast<uint8_t>(m_nTypeDevice));
        ar.WriteWord(sizeof(SDescExtension));
        ar.WriteBytes(m_Desc.get(), sizeof(SDescExtension));
        ar.WriteWord(kTailleLiaison);
        ar.WriteBytes(&m_Liaison, sizeof m_Liaison);
        return true;
    }
    if (DevReadDWord(ar) != OBJ_DEV_EXTENSION) {
        DevThrowDonnees();
    }
    uint8_t type = DevReadByte(ar);
    if (DevReadWord(ar) != sizeof(SDescExtension)) {
        DevThrowDonnees();
    }
    auto desc = std::make_unique<SDescExtension>();
    DevReadBytes(ar, desc.get(), sizeof(SDescExtension));
    // Formats below 15 carry no link block; the settings this object already has are then kept.
    SDevLiaison liaison = m_Liaison;
    if (formatProjet >= 15) {
        if (DevReadWord(ar) != kTailleLiaison) {
            DevThrowDonnees();
        }
        DevReadBytes(ar, &liaison, sizeof liaison);
    }
    // The members change only once the last read has succeeded, so a refused stream leaves the
    // extension as it was.
    m_nTypeDevice = type;
    m_Desc = std::move(desc);
    m_Liaison = liaison;
    return true;
}

std::string CDevExtension::GetParamText() const
{
    if (m_Desc->code != DEV_CODE_EXTENSION_COM) {
        return CDevBase::GetParamText();
    }
    std::string text;
    text += platform::Format("%s : %s\n", LoadLangString(TXT_NB_FILS_FORMAT).c_str(), TexteCablage(m_Liaison.cablage).c_str());
    text += platform::Format("%s : %s\n", LoadLangString(TXT_VITESSE_BAUDS).c_str(), TexteVitesse(m_Liaison.vitesse).c_str());
    text += platform::Format("%s : %s\n", LoadLangString(TXT_PARITE).c_str(), TexteParite(m_Liaison.parite).c_str());
    text += platform::Format("%s : %d", LoadLangString(TXT_ADRESSE_MODBUS).c_str(), m_Liaison.adresse);
    return text;
}

// Takes over part of the descriptor and leaves the rest, for instance bytes 260 and 261 and the
// link settings, as it is. Passing another kind of device, or this same object, does nothing.
void CDevExtension::CopyFrom(const CDevBase& other)
{
    const auto* extension = dynamic_cast<const CDevExtension*>(&other);
    if (!extension || extension == this) {
        return;
    }
    const SDescExtension& source = *extension->m_Desc;
    DevCopyRange(*m_Desc, source, 256, 259);     // catalogue type
    DevCopyRange(*m_Desc, source, 262, 263);     // characteristics word
    DevCopyRange(*m_Desc, source, 520, 535);     // group counts and arrangements
    DevCopyRange(*m_Desc, source, 536, 12099);   // both group tables and the versions
}

// Copies the descriptor by value into this object's own block, so the two extensions share no
// storage afterwards.
void CDevExtension::CopyExtension(const CDevExtension& other)
{
    if (&other == this) {
        return;
    }
    CopyBase(other);
    *m_Desc = *other.m_Desc;
    m_Liaison = other.m_Liaison;
}

std::string CDevExtension::GetTypeText() const
{
    switch (m_nTypeDevice) {
    case 2: return "XT1";
    case 3: return "XT2";
    default: return {};
    }
}

// Inverse of NumExtensionToType for the two known kinds: type 2 gives number 1, which gives type 2
// again. Anything else becomes 0 both ways.
uint32_t CDevExtension::TypeToNumExtension(uint32_t type)
{
    return type == 2 ? 1 : type == 3 ? 2 : 0;
}

uint32_t CDevExtension::NumExtensionToType(uint32_t num)
{
    return num == 1 ? 2 : num == 2 ? 3 : 0;
}

// Adds a full copy of each non-null entry to gest, which takes over the released pointer. The
// catalogue objects themselves are not changed.
void CDevExtension::CopyExtensions(const std::vector<const CDevExtension*>& catalogue, CBaseGestObjet& gest)
{
    for (const CDevExtension* source : catalogue) {
        if (!source) {
            continue;
        }
        auto copy = std::make_unique<CDevExtension>();
        copy->CopyExtension(*source);
        CDevExtension* raw = copy.release();
        gest.AddObjet(raw);
        // The device type follows from the catalogue type of the copied block: 1 becomes 2, 2
        // becomes 3, and any other value becomes 0.
        raw->SetType(NumExtensionToType(raw->GetTypeCatalogue()));
    }
}

void CDevExtension::RefreshTextes()
{
    if (CDevBase* device = DevCatalogue().FindObjetByNom(GetNom(), OBJ_DEV_EXTENSION)) {
        CopyTextes(*device, true);
        return;
    }
    m_Libelle = DevFixedText(m_Desc->designation, sizeof m_Desc->designation);
    std::string entrees;
    // The count comes from the block, which may have been read from a stream, so it is capped at
    // the table size to keep the index inside the table.
    for (int i = 0; i < std::min<int>(m_Desc->nbGroupesEntrees, DESC_NB_GROUPES_ES); ++i) {
        entrees += DevFixedText(m_Desc->entrees[i].nom, sizeof m_Desc->entrees[i].nom) + "\n";
    }
    std::string sorties;
    for (int i = 0; i < std::min<int>(m_Desc->nbGroupesSorties, DESC_NB_GROUPES_ES); ++i) {
        sorties += DevFixedText(m_Desc->sorties[i].nom, sizeof m_Desc->sorties[i].nom) + "\n";
    }
    m_TexteEntrees = entrees;
    m_TexteSorties = sorties;
}

// Sets two-wire RTU, 19200 baud (code 17), address 1 and no parity. Other kinds of extension keep
// their link settings untouched.
void CDevExtension::SetLiaisonDefaut()
{
    if (m_Desc->code != DEV_CODE_EXTENSION_COM) {
        return;
    }
    m_Liaison.cablage = 0;
    m_Liaison.vitesse = 17;
    m_Liaison.adresse = 1;
    m_Liaison.parite = 0;
    m_Liaison.valeur = 250;
}
