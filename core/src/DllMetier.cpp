// Business-function library wrapper and manager.
#include "core/DllMetier.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/BaseKinds.h"
#include "core/DllEnsemble.h"
#include "core/DllGlobals.h"
#include "core/LangString.h"
#include "core/VersionChecks.h"
#include "platform/Paths.h"

namespace {

// Offsets of the definition fields the manager reads.
constexpr size_t kOffsetTypeId = 26;
// The three version bytes lie side by side as major, third, minor. Stored bytes 2, 5, 1 therefore
// read as version 2.1.5 once GetVersionMetier has put them back in order.
constexpr size_t kOffsetMajeur = 126311;
constexpr size_t kOffsetTroisieme = 126312;
constexpr size_t kOffsetMineur = 126313;
// The offsets are raw byte positions in the record, so a change in its size stops the build until
// they have been checked again.
static_assert(sizeof(SDefFonction) == 126348);

// Indexed by m_nDossier, which SetDossier keeps within 0 to 2. ScanAllMetiers selects 2 for the
// catalogue manager.
const char* const kDossiers[3] = {"Q2DC1A", "DC1ANew", "Q2Ctlg"};

// Compares the text after the last dot without regard to ASCII case, so "a.so" and "a.So" both
// pass and a path with no dot fails.
bool FinitParSo(const std::string& path)
{
    const size_t point = path.rfind('.');
    if (point == std::string::npos) {
        return false;
    }
    std::string extension = path.substr(point);
    for (char& c : extension) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return extension == ".SO";
}

} // namespace

// ---- CDllMetier

CDllMetier::~CDllMetier()
{
    // Detach has to come while the library is still loaded. After an explicit Unload, m_pMetier is
    // null and the library is not told a second time.
    Detach();
    CDllBase::Unload();
}

// Returns a ready wrapper that the caller owns, or null. The steps run in order and stop at the
// first failure: load and bind the entry, read the version, then Init.
CDllMetier* CDllMetier::Create(const std::string& path, bool enregistrer, CDllEnsemble* ensemble)
{
    if (!FinitParSo(path)) {
        return nullptr;
    }
    auto metier = std::make_unique<CDllMetier>(ensemble);
    SDllVersion version{};
    if (!metier->Load(path) || !metier->ReadVersion(&version) || !metier->Init(enregistrer)) {
        metier->Unload();
        return nullptr;
    }
    return metier.release();
}

bool CDllMetier::Load(const std::string& path)
{
    return LoadDll(path) && BindEntry(DC1A_NOM_METIER, m_pMetier, DC1A_MSG_ENTREE);
}

void CDllMetier::Unload()
{
    // The library is told first, while its entry can still be called. Both pointers are cleared
    // afterwards because they lead into code that is no longer loaded.
    Detach();
    CDllBase::Unload();
    m_pMetier = nullptr;
    m_pSimu = nullptr;
}

// Both codes are ignored: whatever the failure, the user sees the same message with the library's
// path.
int CDllMetier::ShowError(uint32_t, uint32_t)
{
    return MessageBoxLangFormat(DC1A_MSG_INCOMPATIBLE, GetPath(), platform::MB_ICONWARNING);
}

// Every command goes through one entry of fourteen arguments. The third and thirteenth are always
// 0, and the last is the handle of the ensemble's simulationFbd library, or 0 without an ensemble.
// m_pMetier is not tested here, so callers must do it first.
int32_t CDllMetier::Appel(int32_t commande, intptr_t p2, intptr_t p4, intptr_t p5, intptr_t p6, intptr_t p7,
                          intptr_t p8, intptr_t p9, intptr_t p10, intptr_t p11, intptr_t p12) const
{
    const intptr_t blockplay =
        m_pEnsemble ? reinterpret_cast<intptr_t>(m_pEnsemble->simulationFbd.GetHandle()) : 0;
    return m_pMetier(commande, p2, 0, p4, p5, p6, p7, p8, p9, p10, p11, p12, 0, blockplay);
}

// The common path for commands: 0 from the library means success, and any other code shows the
// error box and gives false. A library that is not loaded gives false without reaching ShowError.
bool CDllMetier::Commande(int32_t commande, intptr_t p2, intptr_t p4, intptr_t p5, intptr_t p6, intptr_t p7,
                          intptr_t p8, intptr_t p9, intptr_t p10, intptr_t p11, intptr_t p12)
{
    if (!IsLoaded()) {
        return false;
    }
    if (!CheckEntry(reinterpret_cast<const void*>(m_pMetier), DC1A_MSG_ENTREE)) {
        return false;
    }
    const int32_t code = Appel(commande, p2, p4, p5, p6, p7, p8, p9, p10, p11, p12);
    if (code != 0) {
        ShowError(uint32_t(code), 0);
        return false;
    }
    return true;
}

bool CDllMetier::ReadVersion(SDllVersion* version)
{
    if (!Commande(DC1A_CMD_VERSION, reinterpret_cast<intptr_t>(version))) {
        return false;
    }
    SetVersion(version);
    return true;
}

// Appends the function's own version to the base text, for example " (2.1.5)". If the definition
// cannot be read, " (0.0.0)" is appended.
void CDllMetier::GetVersionText(std::string& text) const
{
    CDllBase::GetVersionText(text);
    uint8_t majeur = 0;
    uint8_t mineur = 0;
    uint8_t troisieme = 0;
    GetVersionMetier(majeur, mineur, troisieme);
    text += platform::Format(" (%d.%d.%d)", majeur, mineur, troisieme);
}

// Attaches first, then reads the definition and the bitmaps, and looks up the simulation entry
// last. Any failure gives false, and Create then unloads the library.
bool CDllMetier::Init(bool enregistrer)
{
    if (!Attach()) {
        return false;
    }
    auto def = std::make_unique<SDefFonction>();
    std::memset(def.get(), 0, sizeof(SDefFonction));
    if (!GetDefinition(enregistrer, def.get()) || !LoadBitmaps()) {
        return false;
    }
    m_pSimu = Lookup<void*>(DC1A_NOM_SIMU);
    if (!m_pSimu) {
        ShowError(0, 0);
        return false;
    }
    return true;
}

bool CDllMetier::Attach()
{
    return Commande(DC1A_CMD_ATTACHER);
}

bool CDllMetier::Detach()
{
    // Only a library that is still loaded hears of it; nothing is shown at
    // this point, the library going away whatever it answers.
    if (!IsLoaded() || !m_pMetier) {
        return false;
    }
    // Calls Appel directly because Commande would open the error box on a non-zero answer.
    return Appel(DC1A_CMD_DETACHER, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) == 0;
}

// Fills def from the library and, when enregistrer is set, also adds it to the ensemble's logic
// model under its type code. Without an ensemble that second step fails, even though def has been
// filled.
bool CDllMetier::GetDefinition(bool enregistrer, SDefFonction* def)
{
    if (!def) {
        if (IsLoaded()) {
            ShowError(2, 0);
        }
        return false;
    }
    if (!Commande(DC1A_CMD_DEFINITION, 0, 0, 0, 0, 0, 0, 0, reinterpret_cast<intptr_t>(def))) {
        return false;
    }
    if (!enregistrer) {
        return true;
    }
    if (!m_pEnsemble) {
        return false;
    }
    uint16_t code = 0;
    std::memcpy(&code, reinterpret_cast<const uint8_t*>(def) + kOffsetTypeId, sizeof code);
    return m_pEnsemble->modeleLogique.AddDefFonction(code, def);
}

// Does not use Commande because DC1A_PAS_D_ENTREE is an ordinary answer here: it gives false with
// no error box, and ListMetiers just moves on. Other non-zero codes are shown.
bool CDllMetier::GetInfoModule(uint8_t cle, SPerformanceEntree* entree)
{
    if (!IsLoaded() || !CheckEntry(reinterpret_cast<const void*>(m_pMetier), DC1A_MSG_ENTREE)) {
        return false;
    }
    const int32_t code = Appel(DC1A_CMD_INFO_MODULE, 0, 0, 0, 0, 0, cle, reinterpret_cast<intptr_t>(entree), 0, 0, 0);
    if (code == 0) {
        return true;
    }
    if (code != DC1A_PAS_D_ENTREE) {
        ShowError(uint32_t(code), 0);
    }
    return false;
}

bool CDllMetier::GetDescription(uint8_t* description)
{
    return Commande(DC1A_CMD_DESCRIPTION, 0, 0, 0, 0, 0, 0, 0, 0, reinterpret_cast<intptr_t>(description));
}

bool CDllMetier::EditParams(void* donneesEditeur)
{
    return Commande(DC1A_CMD_EDITER, 0, reinterpret_cast<intptr_t>(donneesEditeur));
}

bool CDllMetier::GetParams(uint8_t* params)
{
    return Commande(DC1A_CMD_LIRE_PARAMS, 0, 0, 0, reinterpret_cast<intptr_t>(params));
}

bool CDllMetier::SetParams(const uint8_t* params)
{
    return Commande(DC1A_CMD_ECRIRE_PARAMS, 0, 0, 0, reinterpret_cast<intptr_t>(params));
}

bool CDllMetier::LoadBitmaps()
{
    return Commande(DC1A_CMD_BITMAPS, 0, 0, 0, 0, reinterpret_cast<intptr_t>(m_Bitmaps));
}

const SImageMetier* CDllMetier::GetImage(int index) const
{
    // Unload does not clear m_Bitmaps, so the loaded test is what keeps old addresses from being
    // handed out.
    if (index < 0 || index >= DC1A_NB_BITMAPS || !IsLoaded())
        return nullptr;
    return reinterpret_cast<const SImageMetier*>(m_Bitmaps[index]);
}

// The low six bits of the id are the image index and the bits above them the function code: 323 is
// 5 * 64 + 3, so code 5, image 3. The outputs are written only on success, and octets points at
// the library's image data, not at a copy.
bool LireImageMetier(uint32_t id, const uint8_t*& octets, uint32_t& taille)
{
    if (!EstIdImageMetier(id))
        return false;
    const auto code = static_cast<uint16_t>(id >> 6);
    const CDllMetier* metier = g_GestMetier.FindMetier(code);
    // The catalogue is searched only when the main manager lacks the code, so the main library
    // wins if both hold it.
    if (metier == nullptr)
        metier = g_GestMetierCtlg.FindMetier(code);
    const SImageMetier* image = metier ? metier->GetImage(static_cast<int>(id & 0x3F)) : nullptr;
    if (image == nullptr || image->octets == nullptr || image->taille == 0)
        return false;
    octets = image->octets;
    taille = image->taille;
    return true;
}

bool CDllMetier::GetModeAffichage(SAffichageMetier* affichage)
{
    return Commande(DC1A_CMD_AFFICHAGE, 0, 0, 0, 0, 0, 0, 0, 0, 0, reinterpret_cast<intptr_t>(affichage));
}

bool CDllMetier::CalcRectParam(intptr_t premier, intptr_t second)
{
    SDessinMetier dessin{premier, second};
    return Commande(DC1A_CMD_MESURER, 0, 0, reinterpret_cast<intptr_t>(&dessin));
}

bool CDllMetier::DrawParam(intptr_t premier, intptr_t second)
{
    SDessinMetier dessin{premier, second};
    return Commande(DC1A_CMD_DESSINER, 0, 0, reinterpret_cast<intptr_t>(&dessin));
}

// Reads the definition without registering it, so the const getters leave the logic model alone.
// The cast is needed because GetDefinition is not const.
bool CDllMetier::Definition(SDefFonction& def) const
{
    std::memset(&def, 0, sizeof def);
    return const_cast<CDllMetier*>(this)->GetDefinition(false, &def);
}

// Asks the library again on each call and keeps nothing. A result of 0 also stands for a
// definition that could not be read.
uint16_t CDllMetier::GetCode() const
{
    auto def = std::make_unique<SDefFonction>();
    if (!Definition(*def)) {
        return 0;
    }
    uint16_t code = 0;
    std::memcpy(&code, reinterpret_cast<const uint8_t*>(def.get()) + kOffsetTypeId, sizeof code);
    return code;
}

std::string CDllMetier::GetNom() const
{
    auto def = std::make_unique<SDefFonction>();
    if (!Definition(*def)) {
        return {};
    }
    const char* nom = reinterpret_cast<const char*>(def.get());
    // The name starts the record and ends at the type code at the latest, so a name filling all 26
    // bytes with no terminator is still read correctly.
    return std::string(nom, strnlen(nom, kOffsetTypeId));
}

void CDllMetier::GetVersionMetier(uint8_t& majeur, uint8_t& mineur, uint8_t& troisieme) const
{
    majeur = mineur = troisieme = 0;
    auto def = std::make_unique<SDefFonction>();
    if (!Definition(*def)) {
        return;
    }
    const auto* octets = reinterpret_cast<const uint8_t*>(def.get());
    majeur = octets[kOffsetMajeur];
    mineur = octets[kOffsetMineur];
    troisieme = octets[kOffsetTroisieme];
}

// Code 42 and numero 3 give "DC1A00042_3.by2" in the library's folder. A null chemin makes this a
// plain existence test, and chemin is left unchanged when the file is missing.
bool CDllMetier::GetFileName(unsigned numero, std::string* chemin) const
{
    std::string dossier;
    GetFolder(dossier);
    const std::string nom = dossier + platform::Format("DC1A%05u_%u.by2", unsigned(GetCode()), numero);
    if (!platform::FileExists(nom)) {
        return false;
    }
    if (chemin) {
        *chemin = platform::ResolvePath(nom);
    }
    return true;
}

// The file holds a two-byte size, low byte first, then images of that size end to end. Bytes 20 00
// (hex) followed by 64 bytes mean two images of 32. On failure taille is 0 and images is empty.
bool CDllMetier::ReadBinaire(unsigned numero, uint16_t& taille, std::vector<uint8_t>& images) const
{
    taille = 0;
    images.clear();
    std::string chemin;
    if (!GetFileName(numero, &chemin)) {
        return false;
    }
    std::ifstream fichier(chemin, std::ios::binary);
    if (!fichier.is_open()) {
        return false;
    }
    const std::vector<uint8_t> octets((std::istreambuf_iterator<char>(fichier)), std::istreambuf_iterator<char>());
    if (octets.size() < 2) {
        return false;
    }
    const auto lue = static_cast<uint16_t>(octets[0] | (octets[1] << 8));
    const size_t reste = octets.size() - 2;
    // The zero test must come before the remainder, which would otherwise divide by zero. A
    // partial last image rejects the whole file.
    if (lue == 0 || reste == 0 || reste % lue != 0) {
        return false;
    }
    taille = lue;
    images.assign(octets.begin() + 2, octets.end());
    return true;
}

// ---- CDllGestMetier

CDllGestMetier::CDllGestMetier(CDllEnsemble* ensemble) : CBaseGestObjet(true), m_pEnsemble(ensemble) {}

CDllGestMetier::~CDllGestMetier()
{
    UnloadAll();
}

// An index out of range leaves the current folder in place. Libraries already loaded stay; only
// paths built later change.
void CDllGestMetier::SetDossier(int index)
{
    if (index >= 0 && index < 3) {
        m_nDossier = index;
    }
}

// With folder index 2 and code 42 the path ends in "Q2Ctlg/Q2DC1A00042/". Code 0 gives the folder
// that holds them all.
void CDllGestMetier::GetChemin(std::string& chemin, uint16_t code) const
{
    chemin = platform::ProgramFolder() + kDossiers[m_nDossier] + "/";
    if (code != 0) {
        chemin += platform::Format("Q2DC1A%05d/", int(code));
    }
}

// Returns a separate list of pointers, which lets CheckCompatibilite remove objects while looping.
// The wrappers themselves still belong to the manager.
std::vector<CDllMetier*> CDllGestMetier::GetMetiers() const
{
    std::vector<CDllMetier*> liste;
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (auto* metier = dynamic_cast<CDllMetier*>(GetNext(pos))) {
            liste.push_back(metier);
        }
    }
    return liste;
}

void CDllGestMetier::ScanMetiers(bool enregistrer)
{
    std::string dossier;
    GetChemin(dossier, 0);
    dossier = platform::ResolvePath(dossier);
    for (const platform::FolderEntry& entree : platform::FindFiles(dossier, "Q2DC1A*")) {
        if (!entree.isFolder) {
            continue;
        }
        // The library bears its folder's name, as in Q2DC1A00042/Q2DC1A00042.so.
        const std::string candidat =
            platform::ResolvePath(platform::JoinPath(platform::JoinPath(dossier, entree.name), entree.name + ".so"));
        // Registered only once known to be the first of its code: the logic
        // model refuses a definition it already holds, which would drop the
        // library with an error box instead of quietly.
        CDllMetier* metier = CDllMetier::Create(candidat, false, m_pEnsemble);
        if (!metier) {
            continue;
        }
        const uint16_t code = metier->GetCode();
        // The new wrapper is not in the list yet, so it cannot match itself. Among duplicates the
        // first one found stays.
        bool garde = FindMetier(code) == nullptr;
        if (garde && enregistrer) {
            auto def = std::make_unique<SDefFonction>();
            std::memset(def.get(), 0, sizeof(SDefFonction));
            garde = metier->GetDefinition(true, def.get());
        }
        if (!garde) {
            metier->Unload();
            delete metier;
            continue;
        }
        AddObjet(metier);
    }
}

CDllMetier* CDllGestMetier::FindMetier(uint16_t code) const
{
    for (CDllMetier* metier : GetMetiers()) {
        if (metier->GetCode() == code) {
            return metier;
        }
    }
    return nullptr;
}

void CDllGestMetier::ListMetiers(SPerformances& liste) const
{
    // Caps the incoming count so that the search below never goes past PERF_NB_ENTREES entries.
    uint32_t nombre = std::min<uint32_t>(liste.nbEntrees, PERF_NB_ENTREES);
    for (CDllMetier* metier : GetMetiers()) {
        SPerformanceEntree entree{};
        if (!metier->GetInfoModule(liste.categorie, &entree)) {
            continue;
        }
        bool trouve = false;
        for (uint32_t i = 0; i < nombre; ++i) {
            SPerformanceEntree& listee = liste.entrees[i];
            if (listee.typeId != entree.typeId) {
                continue;
            }
            trouve = true;
            if (listee.version[0] < entree.version[0] ||
                (listee.version[0] == entree.version[0] && listee.version[1] < entree.version[1])) {
                listee = entree;
            }
            break;
        }
        // A full record keeps what it has.
        if (!trouve && nombre < PERF_NB_ENTREES) {
            liste.entrees[nombre++] = entree;
        }
    }
    liste.nbEntrees = nombre;
}

bool CDllGestMetier::CheckCompatibilite()
{
    std::vector<std::string> refuses;
    for (CDllMetier* metier : GetMetiers()) {
        if (CheckLibraryVersion(*metier)) {
            continue;
        }
        // The name has to be taken before Unload, since GetNom asks the library for it.
        refuses.push_back(metier->GetNom());
        metier->Unload();
        RemoveObjet(metier);
        delete metier;
    }
    if (!refuses.empty()) {
        ShowListeDialogue(LoadLangString(DC1A_MSG_TITRE_INCOMPATIBLES), LoadLangString(DC1A_MSG_LISTE_INCOMPATIBLES),
                          refuses);
    }
    // Tells whether any library is left, not whether all were compatible: true even after some
    // refusals, false for an empty manager.
    return GetCount() > 0;
}

void CDllGestMetier::UnloadAll()
{
    for (CDllMetier* metier : GetMetiers()) {
        metier->Unload();
    }
    DeleteAll();
}
