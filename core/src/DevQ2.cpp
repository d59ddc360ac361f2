/*
 * Manages a module as two descriptor blocks: one as the catalogue gives it, and a working one that
 * SetModeFonc rebuilds from it before applying an operating mode. Loading, copying and refreshing
 * fill the catalogue data, the mode list and the names of offered extensions, and usually end in
 * SetModeFonc, which can pass the result on to the logic model. The extensions fitted are child
 * objects of the module. The remaining functions search the working block or the catalogue and
 * compose the description text.
 */
#include "core/DevQ2.h"

#include <algorithm>
#include <cstring>

#include "abi/ProgramImage.h"
#include "core/BaseBuffer.h"
#include "core/BaseCatalogue.h"
#include "core/DevArchive.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevModeleLogique.h"
#include "core/DevTextes.h"
#include "core/DllDC46.h"
#include "core/LangString.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

namespace {

// Size of the block in projects of formats 11 to 14.
constexpr uint32_t kTailleDescAncienne = 27628;
// A module holds at most one extension of each kind.
constexpr uint16_t kMaxExtensions = 2;

} // namespace

CDevQ2::CDevQ2()
    : m_pDesc(std::make_unique<SDescModule>()), m_pDescCatalogue(std::make_unique<SDescModule>())
{
    m_nKind = OBJ_DEV_Q2;
    std::memset(m_pDesc.get(), 0, sizeof(SDescModule));
    std::memset(m_pDescCatalogue.get(), 0, sizeof(SDescModule));
    // Extensions are handed over as released raw pointers, so the container has to be the one that
    // deletes them.
    SetAutoDelete(true);
}

CDevQ2::~CDevQ2()
{
    m_Modes.clear();
    DeleteAll();
}

std::string CDevQ2::GetNom() const
{
    return DevFixedText(m_pDesc->nom, sizeof m_pDesc->nom);
}

std::string CDevQ2::GetParamText() const
{
    return CDevBase::GetParamText();
}

// An extension is told its module before it joins the list. Loading and copying both add through
// this override for that reason.
POSITION CDevQ2::AddObjet(CBaseObjet* objet)
{
    if (auto* extension = dynamic_cast<CDevExtension*>(objet)) {
        extension->SetModule(this);
    }
    return CBaseGestObjet::AddObjet(objet);
}

bool CDevQ2::Serialize(CBaseBuffer& ar)
{
    return Serialize(ar, DEV_FORMAT_PROJET);
}

// Storing writes the newest layout whatever formatProjet says. Reading knows three: from 15 a
// 32-bit size, the full block and a mode; from 11 to 14 the same order with the older block; below
// 11 a 16-bit size, a block and no mode.
bool CDevQ2::Serialize(CBaseBuffer& ar, uint32_t formatProjet)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(OBJ_DEV_Q2);
        ar.WriteWord(m_nNombre1);
        ar.WriteWord(m_nNombre2);
        ar.WriteDWord(sizeof(SDescModule));
        ar.WriteBytes(m_pDesc.get(), sizeof(SDescModule));
        ar.WriteDWord(m_nModeFonc);
        // The extensions are gathered first because their number precedes them in the stream and
        // children of other kinds must not be counted.
        std::vector<CDevExtension*> extensions;
        for (CBaseObjet* objet : DevObjets(*this)) {
            if (auto* extension = dynamic_cast<CDevExtension*>(objet)) {
                extensions.push_back(extension);
            }
        }
        ar.WriteWord(static_cast<uint16_t>(extensions.size()));
        for (CDevExtension* extension : extensions) {
            extension->Serialize(ar, formatProjet);
        }
        return true;
    }

    // Everything is read into locals first, so that a refused stream leaves
    // the module as it was.
    if (DevReadDWord(ar) != OBJ_DEV_Q2) {
        DevThrowDonnees();
    }
    uint16_t nombre1 = DevReadWord(ar);
    uint16_t nombre2 = DevReadWord(ar);
    // Starts from the present block because formats 11 to 14 fill just its leading fields; the
    // others then keep this module's values.
    auto desc = std::make_unique<SDescModule>(*m_pDesc);
    uint32_t mode = 0;
    bool avecMode = true;
    if (formatProjet >= 15) {
        if (DevReadDWord(ar) != sizeof(SDescModule)) {
            DevThrowDonnees();
        }
        DevReadBytes(ar, desc.get(), sizeof(SDescModule));
    } else if (formatProjet >= 11) {
        if (DevReadDWord(ar) != kTailleDescAncienne) {
            DevThrowDonnees();
        }
        std::vector<uint8_t> ancien(kTailleDescAncienne);
        DevReadBytes(ar, ancien.data(), ancien.size());
        // Only the designation, code word and name are taken.
        std::memcpy(desc.get(), ancien.data(), offsetof(SDescModule, caracteristiques));
    } else {
        if (DevReadWord(ar) != sizeof(SDescModule)) {
            DevThrowDonnees();
        }
        DevReadBytes(ar, desc.get(), sizeof(SDescModule));
        avecMode = false;
    }
    if (avecMode) {
        mode = DevReadDWord(ar);
    }
    uint16_t count = DevReadWord(ar);
    if (count > kMaxExtensions) {
        DevThrowDonnees();
    }
    std::vector<std::unique_ptr<CDevExtension>> extensions;
    for (uint16_t i = 0; i < count; ++i) {
        auto extension = std::make_unique<CDevExtension>();
        // Nested records are read with the same format number, which decides whether each has a
        // link block. If one is refused, the extensions read so far are freed with the vector.
        extension->Serialize(ar, formatProjet);
        extensions.push_back(std::move(extension));
    }

    m_nNombre1 = nombre1;
    m_nNombre2 = nombre2;
    *m_pDesc = *desc;
    m_nModeFonc = static_cast<uint16_t>(mode);
    // The former extensions go before the loaded ones are added, so the two sets never mix.
    DeleteAll();
    for (auto& extension : extensions) {
        AddObjet(extension.release());
    }
    // A stream without a mode gets its modes from the catalogue, and the number 0 then asks
    // SetModeFonc for the first of them.
    if (!avecMode) {
        RefreshFromCatalogue();
        SetModeFonc(0);
    }
    m_nSlotsMetier = m_pDesc->nbSlotsMetier;
    return true;
}

// Bytes outside these ranges stay as they are in the destination, among them 521 to 523 and 27521
// to 27552. A field added to the structure is copied only if a range covers it.
void CDevQ2::CopyDescFields(SDescModule& destination, const SDescModule& source)
{
    DevCopyRange(destination, source, 514, 520);
    DevCopyRange(destination, source, 524, 530);
    DevCopyRange(destination, source, 531, 27510);   // group tables and text tables
    DevCopyRange(destination, source, 27511, 27520); // extension counts, versions, mode pair
    DevCopyRange(destination, source, 27553, 27631); // mode version, memory and cycle keys
}

// Takes over both blocks' copied ranges, the modes and the offered names, but neither the current
// mode number nor the fitted extensions; CopyModule adds those.
void CDevQ2::CopyFrom(const CDevBase& other)
{
    const auto* module = dynamic_cast<const CDevQ2*>(&other);
    if (!module || module == this) {
        return;
    }
    m_bHorloge = module->m_bHorloge;
    m_bClavierAfficheur = module->m_bClavierAfficheur;
    m_nSlotsMetier = module->m_nSlotsMetier;
    m_nNombre1 = module->m_nNombre1;
    m_nNombre2 = module->m_nNombre2;
    CopyDescFields(*m_pDesc, *module->m_pDesc);
    CopyDescFields(*m_pDescCatalogue, *module->m_pDescCatalogue);
    m_ExtensionsCompatibles = module->m_ExtensionsCompatibles;
    CopyModesFrom(*module);
}

// Mode texts are paired by mode number, not by position, and a mode the other module does not have
// keeps its text.
void CDevQ2::CopyTextes(const CDevBase& other, bool withLabel)
{
    CDevBase::CopyTextes(other, withLabel);
    const auto* module = dynamic_cast<const CDevQ2*>(&other);
    if (!module) {
        return;
    }
    for (const auto& mode : m_Modes) {
        if (const CDevModeFonc* source = module->FindModeFonc(mode->m_nNumero)) {
            mode->m_TexteLangue.Copy(source->m_TexteLangue);
        }
    }
}

// The source must be another module, because this list is emptied before the source's list is
// read.
void CDevQ2::CopyModesFrom(const CDevQ2& other)
{
    m_Modes.clear();
    for (const auto& mode : other.m_Modes) {
        auto copy = std::make_unique<CDevModeFonc>();
        copy->CopyMode(*mode);
        m_Modes.push_back(std::move(copy));
    }
}

// Adds copies to whatever extensions the module already has; nothing is removed first.
void CDevQ2::CopyExtensionsFrom(const CDevQ2& other)
{
    for (CBaseObjet* objet : DevObjets(other)) {
        if (auto* extension = dynamic_cast<CDevExtension*>(objet)) {
            auto copy = std::make_unique<CDevExtension>();
            copy->CopyExtension(*extension);
            AddObjet(copy.release());
        }
    }
}

// Makes this module a full copy and returns the result of SetModeFonc. Given itself, it merely
// applies its current mode again.
int CDevQ2::CopyModule(const CDevQ2& other)
{
    if (&other == this) {
        return SetModeFonc(m_nModeFonc);
    }
    CopyBase(other);
    // CopyDescFields starts at byte 514, so the code word and the bytes after it are copied here,
    // in both blocks. The catalogue block needs them too, as SetModeFonc overwrites the working
    // block with it.
    std::memcpy(&m_pDesc->code, &other.m_pDesc->code, 258);
    std::memcpy(&m_pDescCatalogue->code, &other.m_pDescCatalogue->code, 258);
    m_nModeFonc = other.m_nModeFonc;
    CopyFrom(other);
    CopyExtensionsFrom(other);
    return SetModeFonc(m_nModeFonc);
}

// Searches the catalogue by the module's name and, failing that, shows a message and lets the user
// choose a replacement. Returns 0 with the module unchanged if none is chosen, and 1 otherwise,
// even when the current mode no longer exists.
int CDevQ2::RefreshFromCatalogue()
{
    auto* source = dynamic_cast<CDevQ2*>(DevCatalogue().FindObjetByNom(GetNom(), OBJ_DEV_Q2));
    if (!source) {
        platform::CurrentNotifier().Show(LoadLangString(TXT_MODULE_ABSENT_CATALOGUE), platform::MB_ICONERROR, 0);
        std::vector<CDevBase*> modules;
        for (CDevQ2* module : DevCatalogue().GetModules()) {
            modules.push_back(module);
        }
        source = dynamic_cast<CDevQ2*>(DevCatalogue().Choose(LoadLangString(TXT_MODULE_ABSENT_CATALOGUE), modules,
                                                             OBJ_DEV_Q2, 0));
        if (!source) {
            return 0;
        }
    }
    *m_pDescCatalogue = *source->m_pDescCatalogue;
    m_bHorloge = source->m_bHorloge;
    m_bClavierAfficheur = source->m_bClavierAfficheur;
    // The base version is called on purpose of order: the modes are replaced just below, and
    // CopyMode brings their texts along.
    CDevBase::CopyTextes(*source, true);
    m_ExtensionsCompatibles = source->m_ExtensionsCompatibles;
    CopyModesFrom(*source);
    // SetModeFonc overwrites the working block before it looks for the mode. Testing first leaves
    // the block alone when the catalogue entry has no such mode.
    if (FindModeFonc(m_nModeFonc)) {
        SetModeFonc(m_nModeFonc);
    }
    return 1;
}

CDevModeFonc* CDevQ2::FindModeFonc(uint16_t numero) const
{
    for (const auto& mode : m_Modes) {
        if (mode->m_nNumero == numero) {
            return mode.get();
        }
    }
    return nullptr;
}

CDevModeFonc* CDevQ2::GetModeFoncCourant() const
{
    return FindModeFonc(m_nModeFonc);
}

// Numbers are not checked for duplicates, and FindModeFonc returns the first match, so a second
// mode with the same number would stay hidden. The module owns the mode; the returned pointer
// survives later additions.
CDevModeFonc* CDevQ2::AddModeFonc(uint16_t numero)
{
    auto mode = std::make_unique<CDevModeFonc>();
    mode->m_nNumero = numero;
    m_Modes.push_back(std::move(mode));
    return m_Modes.back().get();
}

// Number 0 stands for the first mode in the list: with modes 3 and 5, 0 selects 3. An unknown
// number such as 4 returns 0, leaving the working block equal to the catalogue block and the mode
// number unchanged. Resetting the whole block first removes what the previous mode wrote into it.
int CDevQ2::SetModeFonc(uint16_t numero)
{
    *m_pDesc = *m_pDescCatalogue;
    if (numero == 0 && !m_Modes.empty()) {
        numero = m_Modes.front()->m_nNumero;
    }
    CDevModeFonc* mode = FindModeFonc(numero);
    if (!mode) {
        return 0;
    }
    m_nModeFonc = numero;
    mode->Apply(*this);
    // Read after Apply, because a memory remark of kind 7 may have changed the slot count.
    m_nSlotsMetier = m_pDesc->nbSlotsMetier;
    // Without this flag the mode affects the module alone, and the logic model is not called.
    if (!m_bAppliqueMode) {
        return 1;
    }
    return RegisterDescModule();
}

// Replaces the module's registration by withdrawing the old block and adding the new one under the
// same code. The key is the low byte of the code word: 0x0112 gives 0x12. Returns 1 only if both
// calls succeed.
int CDevQ2::RegisterDescModule()
{
    IDevModeleLogique* modele = g_pDevModeleLogique;
    if (!modele) {
        return 0;
    }
    const uint8_t code = static_cast<uint8_t>(m_pDesc->code & 0xFF);
    // The withdrawal may well be refused when the code was never registered, so reporting is off
    // for that call and restored before the block is added.
    bool report = modele->SetReportErrors(false);
    uint32_t retrait = modele->ModeleQ2(LOGICDEFS_CMD_RETRAIT_MODULE, code, nullptr);
    modele->SetReportErrors(report);
    // The block carries the module's label whether or not it is registered.
    std::memset(m_pDesc->designation, 0, sizeof m_pDesc->designation);
    // At most one byte less than the field is copied, so the zero fill above leaves a closing NUL
    // even when the label is too long.
    std::memcpy(m_pDesc->designation, m_Libelle.data(), std::min(m_Libelle.size(), sizeof m_pDesc->designation - 1));
    // The catalogue made the first registration under this code; a module
    // whose code was never registered is not added here.
    if (retrait != LOGICDEFS_OK) {
        return 0;
    }
    return modele->ModeleQ2(LOGICDEFS_CMD_AJOUT_MODULE, code, m_pDesc.get()) == LOGICDEFS_OK ? 1 : 0;
}

bool CDevQ2::IsExtensionCompatible(const CDevBase& extension) const
{
    const std::string nom = extension.GetNom();
    return std::find(m_ExtensionsCompatibles.begin(), m_ExtensionsCompatibles.end(), nom) != m_ExtensionsCompatibles.end();
}

// Removes the first occurrence and ignores an absent name. The erase invalidates iterators that a
// caller holds into the list.
void CDevQ2::RemoveExtensionCompatible(const std::string& nom)
{
    auto it = std::find(m_ExtensionsCompatibles.begin(), m_ExtensionsCompatibles.end(), nom);
    if (it != m_ExtensionsCompatibles.end()) {
        m_ExtensionsCompatibles.erase(it);
    }
}

// Counts the offered names that the catalogue can still resolve, so the result may be lower than
// the length of the list.
int CDevQ2::CountExtensionsCompatibles() const
{
    int count = 0;
    for (const std::string& nom : m_ExtensionsCompatibles) {
        if (DevCatalogue().FindObjetByNom(nom, OBJ_DEV_EXTENSION)) {
            ++count;
        }
    }
    return count;
}

// Accepts device types 2 and 3, the values NumExtensionToType yields, and returns the first fitted
// extension of that type or null.
CDevExtension* CDevQ2::GetExtension(uint32_t typeDevice) const
{
    if (typeDevice != 2 && typeDevice != 3) {
        return nullptr;
    }
    for (CBaseObjet* objet : DevObjets(*this)) {
        auto* extension = dynamic_cast<CDevExtension*>(objet);
        if (extension && extension->GetType() == typeDevice) {
            return extension;
        }
    }
    return nullptr;
}

uint32_t CDevQ2::NumExtensionToType(uint32_t num)
{
    return num == 1 ? 2 : num == 2 ? 3 : 0;
}

// Tells whether the devices match the fitted extensions by name, in any order. Each extension must
// be found, and then the sizes must agree: one extension against two devices gives 0, none against
// an empty list gives 1. A null entry matches nothing but still counts in the size.
int CDevQ2::CompareExtensions(const std::vector<const CDevBase*>& devices) const
{
    size_t attendu = 0;
    for (uint32_t type : {2u, 3u}) {
        CDevExtension* extension = GetExtension(type);
        if (!extension) {
            continue;
        }
        ++attendu;
        const std::string nom = extension->GetNom();
        bool found = std::any_of(devices.begin(), devices.end(),
                                 [&](const CDevBase* device) { return device && device->GetNom() == nom; });
        if (!found) {
            return 0;
        }
    }
    return devices.size() == attendu ? 1 : 0;
}

// Inputs are searched before outputs, so a name present in both gives the input group. The
// comparison is case-sensitive. When nothing matches, index becomes 0 and premiereTable is not
// written, so the caller must test the returned pointer, which points into the working block.
SDescGroupeES* CDevQ2::FindGroupeES(const std::string& nom, int* index, int* premiereTable)
{
    SDescModule& desc = *m_pDesc;
    const int nbEntrees = std::min<int>(desc.nbGroupesEntrees, DESC_NB_GROUPES_ES);
    for (int i = 0; i < nbEntrees; ++i) {
        if (DevFixedText(desc.entrees[i].nom, sizeof desc.entrees[i].nom) == nom) {
            if (index) *index = i;
            if (premiereTable) *premiereTable = 1;
            return &desc.entrees[i];
        }
    }
    const int nbSorties = std::min<int>(desc.nbGroupesSorties, DESC_NB_GROUPES_ES);
    for (int i = 0; i < nbSorties; ++i) {
        if (DevFixedText(desc.sorties[i].nom, sizeof desc.sorties[i].nom) == nom) {
            if (index) *index = i;
            if (premiereTable) *premiereTable = 0;
            return &desc.sorties[i];
        }
    }
    if (index) *index = 0;
    return nullptr;
}

// Appends a group's name once per S16 value, so a group with two of them appears twice. The list
// is not cleared first, and the names are put in upper case.
void CDevQ2::ListNomsS16(std::vector<std::string>& liste) const
{
    const SDescModule& desc = *m_pDesc;
    const int nb = std::min<int>(desc.nbGroupesEntrees, DESC_NB_GROUPES_ES);
    for (int i = 0; i < nb; ++i) {
        const SDescGroupeES& groupe = desc.entrees[i];
        const int nbValeurs = std::min<int>(groupe.nbValeurs, DESC_NB_VALEURS_GROUPE);
        for (int v = 0; v < nbValeurs; ++v) {
            if (DevFixedText(groupe.valeurs[v], sizeof groupe.valeurs[v]) == "S16") {
                liste.push_back(UpperCp1252(DevFixedText(groupe.nom, sizeof groupe.nom)));
            }
        }
    }
}

void CDevQ2::ListNomsEntrees(std::vector<std::string>& liste) const
{
    const SDescModule& desc = *m_pDesc;
    const int nb = std::min<int>(desc.nbGroupesEntrees, DESC_NB_GROUPES_ES);
    for (int i = 0; i < nb; ++i) {
        liste.push_back(UpperCp1252(DevFixedText(desc.entrees[i].nom, sizeof desc.entrees[i].nom)));
    }
}

// Gives the first two of the three version bytes that CDevModeFonc::Apply writes, so they belong
// to the mode last applied. Either pointer may be null.
void CDevQ2::GetVersionModeFonc(uint8_t* majeur, uint8_t* mineur) const
{
    if (majeur) *majeur = m_pDesc->versionModeCDE[0];
    if (mineur) *mineur = m_pDesc->versionModeCDE[1];
}

// Goes through the catalogue groups in order and returns the first module with this label. A
// result does not prove a match, since a fallback may be returned instead.
CDevQ2* CDevQ2::FindModuleParLibelle(const std::string& libelle)
{
    const auto& groupes = DevCatalogue().GetGroupes();
    for (const auto& groupe : groupes) {
        for (const std::string& membre : groupe->m_Membres) {
            auto* module = dynamic_cast<CDevQ2*>(DevCatalogue().FindObjetByNom(membre, OBJ_DEV_Q2));
            if (module && module->GetLibelle() == libelle) {
                return module;
            }
        }
    }
    if (groupes.size() < 2) {
        return nullptr;
    }
    // Fallback when no label matches: the first member of the last group but one, so index 3 out
    // of five groups. With fewer than two groups, or an empty one here, the result is null.
    const CDevGroupe& avantDernier = *groupes[groupes.size() - 2];
    if (avantDernier.m_Membres.empty()) {
        return nullptr;
    }
    return dynamic_cast<CDevQ2*>(DevCatalogue().FindObjetByNom(avantDernier.m_Membres.front(), OBJ_DEV_Q2));
}

// A target that cannot be read gives null without a message; one that is read but missing from the
// catalogue gives null after the message shown by the other overload.
CDevQ2* CDevQ2::IdentifyModule(CDllDC46& chargeur)
{
    uint8_t ident[DEV_TAILLE_IDENT_MODULE] = {};
    uint32_t code = 0;
    if (!chargeur.GetIdentCible(PROGLOAD_CIBLE_MODULE, ident, &code)) {
        return nullptr;
    }
    return IdentifyModule(ident);
}

CDevQ2* CDevQ2::IdentifyModule(const uint8_t* ident)
{
    auto* module = dynamic_cast<CDevQ2*>(DevCatalogue().FindModule(ident, 0, nullptr));
    if (!module) {
        platform::CurrentNotifier().Show(LoadLangString(TXT_MODELE_INCONNU), platform::MB_OK, 0);
    }
    return module;
}

namespace {

struct SZone {
    int dimancheDebut; // from 0; 4 the last Sunday
    int moisDebut;     // from 0
    int dimancheFin;
    int moisFin;
    uint32_t texte;
};

// Read as start Sunday, start month, end Sunday, end month. {4, 2, 4, 9} therefore means the last
// Sunday of March to the last Sunday of October.
const SZone kZones[] = {
    {4, 2, 4, 9, TXT_ZONE_EUROPE},
    {4, 2, 3, 9, TXT_ZONE_GB},
    {0, 3, 4, 9, TXT_ZONE_USA},
};

// Takes a month from 1 to 12 and relies on the twelve month texts having consecutive identifiers
// from TXT_JANVIER on. Other values give an empty text.
std::string Mois(int mois)
{
    return (mois >= 1 && mois <= 12) ? LoadLangString(TXT_JANVIER + static_cast<uint32_t>(mois - 1)) : std::string();
}

// Counts from 1, unlike SZone: 1 to 4 use consecutive text identifiers, and 5 is the last Sunday
// of the month.
std::string Dimanche(int dimanche)
{
    if (dimanche >= 1 && dimanche <= 4) {
        return LoadLangString(TXT_PREMIER_DIMANCHE + static_cast<uint32_t>(dimanche - 1));
    }
    return dimanche == 5 ? LoadLangString(TXT_DERNIER_DIMANCHE) : std::string();
}

std::string Ligne(uint32_t caption, const std::string& valeur)
{
    return LoadLangString(caption) + " : " + valeur + "\n";
}

} // namespace

// Builds one section, or the full text for TEXTE_TOUT, from the program header and the working
// block. Summer time appears only when m_bHorloge is 1 and heureEte is not null; heureEte must
// then hold at least six bytes.
std::string CDevQ2::GetTexteModule(const SEnteteProgramme& entete, const uint8_t* heureEte, int partie) const
{
    std::string texte;
    if (partie == TEXTE_TOUT || partie == TEXTE_CYCLE) {
        // The two factors are shown without being multiplied: 5 base periods and a cycle of 2 read
        // "5 x 2 ms".
        texte += platform::Format("%s : %d x %d ms\n", LoadLangString(TXT_PERIODE_EXECUTION).c_str(),
                                  int(entete.nbPeriodesBase), int(m_pDesc->cycleTotal));
        const uint32_t watchdog[] = {TXT_WATCHDOG_INACTIF, TXT_WATCHDOG_ALARME, TXT_WATCHDOG_ERREUR};
        // A header value beyond the table leaves the text after the caption empty instead of
        // reading past the array; the date format below is treated likewise.
        texte += Ligne(TXT_ACTION_WATCHDOG, entete.watchdog < 3 ? LoadLangString(watchdog[entete.watchdog]) : "");
        std::string filtre = entete.filtreEntrees == 1   ? LoadLangString(TXT_FILTRAGE_RAPIDE)
                             : entete.filtreEntrees == 2 ? LoadLangString(TXT_FILTRAGE_LENT)
                                                         : std::string();
        texte += Ligne(TXT_FILTRAGE, filtre);
    }
    if (partie == TEXTE_TOUT || partie == TEXTE_DATE) {
        const char* formats[] = {"dd/mm/yyyy", "mm/dd/yyyy", "yyyy/mm/dd"};
        texte += Ligne(TXT_FORMAT_DATE, entete.formatDate < 3 ? formats[entete.formatDate] : "");
    }
    if ((partie == TEXTE_TOUT || partie == TEXTE_HEURE_ETE) && m_bHorloge == 1 && heureEte) {
        const int moisDebut = heureEte[2];
        const int dimancheDebut = heureEte[3];
        const int moisFin = heureEte[4];
        const int dimancheFin = heureEte[5];
        // The bytes count from 1 and the table from 0, hence the subtractions. Month 3, Sunday 5,
        // month 10, Sunday 5 become 2, 4, 9, 4 and match the European row. Dates that match no row
        // are labelled as another zone but still printed below.
        uint32_t zone = TXT_ZONE_AUTRES;
        for (const SZone& z : kZones) {
            if (z.dimancheDebut == dimancheDebut - 1 && z.moisDebut == moisDebut - 1 &&
                z.dimancheFin == dimancheFin - 1 && z.moisFin == moisFin - 1) {
                zone = z.texte;
                break;
            }
        }
        texte += Ligne(TXT_ZONE, LoadLangString(zone));
        texte += platform::Format("%s : %s, %s\n", LoadLangString(TXT_HEURE_ETE).c_str(), Mois(moisDebut).c_str(),
                                  Dimanche(dimancheDebut).c_str());
        texte += platform::Format("%s : %s, %s\n", LoadLangString(TXT_HEURE_HIVER).c_str(), Mois(moisFin).c_str(),
                                  Dimanche(dimancheFin).c_str());
    }
    return texte;
}
