// The project document: set-up, accessors, modes and titles, and the open,
// save and close steps.
#include "documents/IhmProjetDoc.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "IhmTextes.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctModeleCompil.h"
#include "blocks/FctPertesChargement.h"
#include "core/BaseException.h"
#include "core/BaseFile.h"
#include "core/BaseLoad.h"
#include "core/DevQ2.h"
#include "core/LangString.h"
#include "core/WholeFile.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmTransfertServices.h"
#include "platform/Text.h"

namespace {

SIhmDocServices g_services;

// Off; last week of March to last week of October.
constexpr std::array<uint8_t, 6> kHeureEteDefaut{0, 0, 3, 5, 10, 5};


// Header bytes enough for the language: the mark, the language word, the
// version bytes and the reserve.
constexpr size_t kTailleEnTete = 1024;

// The message of a save that failed with err: the refusal of a file the
// user may not write, or the cause, with the word that the file on disk
// was kept when there was one.
void MessageEchecSauvegarde(const std::string& path, int err, bool existait)
{
    uint32_t cause = 0;
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        MessageBoxLangFormat(IDS_ACCES_FICHIER_REFUSE, path, platform::MB_OK | platform::MB_ICONERROR);
        return;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        cause = IDS_CAUSE_DISQUE_PLEIN;
        break;
    case ENOENT:
    case ENOTDIR:
        cause = IDS_CAUSE_DOSSIER_ABSENT;
        break;
    case EMLINK:
        cause = IDS_CAUSE_LIENS_PHYSIQUES;
        break;
    case EISDIR:
    case EINVAL:
        cause = IDS_CAUSE_PAS_UN_FICHIER;
        break;
    default:
        break;
    }
    const std::string raison = cause ? LoadLangString(cause) : std::string(std::strerror(err));
    MessageBoxLangFormat2(existait ? IDS_ENREGISTREMENT_ECHOUE : IDS_ENREGISTREMENT_NOUVEAU_ECHOUE, path, raison,
                          platform::MB_OK | platform::MB_ICONERROR);
}

bool EndsWithImport(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t point = path.find_last_of('.');
    if (point == std::string::npos || (slash != std::string::npos && point < slash)) {
        return false;
    }
    const std::string extension = path.substr(point + 1);
    return extension.size() == 3 && platform::AsciiLower(extension[0]) == 'q' &&
           platform::AsciiLower(extension[1]) == 'r' && platform::AsciiLower(extension[2]) == 'n';
}

} // namespace

SIhmDocServices& IhmDocServices()
{
    return g_services;
}

void ResetIhmDocServices()
{
    g_services = SIhmDocServices{};
}

CIhmProjetDoc::CIhmProjetDoc(int langage) : m_nLangage(langage)
{
    m_pGraphe = std::make_unique<CFctGraphe>();
    if (g_services.linkColours) {
        m_Couleurs = g_services.linkColours();
    }
}

CIhmProjetDoc::~CIhmProjetDoc()
{
    // A document whose open failed was never closed: its windows learn of
    // its end here.
    if (!m_bFinNotifiee) {
        m_bFinNotifiee = true;
        Notifier(kChgFin);
    }
    // The monitoring thread writes into the blocks and the live area.
    m_Monitor.Join();
    for (auto& archive : m_Ring) {
        archive.reset();
    }
    DeleteUndoFichiers();
    // The graph's blocks go before the module they may be bound to.
    m_pGraphe.reset();
    m_pModule.reset();
}

bool CIhmProjetDoc::SetUp()
{
    if (!m_pModule) {
        m_pModule = std::make_unique<CDevQ2>();
    }
    if (m_Image.size() != IHM_TAILLE_IMAGE) {
        m_Image.assign(IHM_TAILLE_IMAGE, 0);
    }
    if (m_Compil.size() != IHM_TAILLE_COMPIL) {
        m_Compil.assign(IHM_TAILLE_COMPIL, 0);
    }
    InitUndoFichiers();
    return m_pModule != nullptr;
}

bool CIhmProjetDoc::OnNewDocument()
{
    if (!CIhmDocument::OnNewDocument() || !SetUp()) {
        return false;
    }
    m_pGraphe->Init(this);
    Afficher();
    return true;
}

void CIhmProjetDoc::Afficher()
{
    // The image is as current as the new or read program.
    m_bImagePerimee = false;
    SetModifiedFlag(false);
    if (g_services.modeChanged) {
        g_services.modeChanged(*this, m_nMode);
    }
    Notifier(kChgRemplace | kChgProgramme | kChgModule | kChgMode | kChgUndo);
}

bool CIhmProjetDoc::OnOpenDocument(const std::string& path)
{
    m_bImport = EndsWithImport(path);
    if (!SetUp() || !m_pGraphe->Init(this)) {
        return false;
    }
    if (m_bImport) {
        if (!g_services.importFile || !g_services.importFile(*this, path)) {
            MessageBoxLangFormat(IDS_ACCES_FICHIER, path, platform::MB_OK | platform::MB_ICONERROR);
            return false;
        }
        // An imported program has no file of its own yet: Save asks for a
        // name, and until it is saved the program exists nowhere else, so
        // closing it asks first. It is titled after the file it came from,
        // whether opened or imported beside a project.
        const size_t slash = path.find_last_of('/');
        const std::string nom = slash == std::string::npos ? path : path.substr(slash + 1);
        ClearPathName();
        SetTitle(platform::Utf8ToCp1252(nom.substr(0, nom.find_last_of('.'))));
        Afficher();
        SetModifiedFlag(true);
        if (g_services.refreshTitles) {
            g_services.refreshTitles(*this);
        }
        return true;
    }
    // The file's bytes are read on a worker while the window's loop turns
    // (a slow or network disk holds a read for seconds); they are parsed
    // here, on the user-interface thread. The wait counts as a command's
    // wait: the document cannot be closed under it, and user input is held
    // back. A read the wait gave up on keeps its bytes to itself. The wait
    // starts at once, as a save's does; it returns at once for a read that
    // has ended already. The worker reads plain bytes: an archive is an
    // object of the object table, which only this thread makes and drops.
    auto octets = std::make_shared<std::vector<uint8_t>>();
    if (FichierEnFond([octets, path] { return CBaseFile::ReadWhole(path, *octets); }, false) != 0) {
        MessageBoxLangFormat(IDS_ACCES_FICHIER, path, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    CBaseFile file(false, true);
    file.LoadBytes(path, std::move(*octets));
    bool ok = false;
    std::vector<std::string> pertes;
    const unsigned retiresAvant = FctNbBlocsRetires();
    try {
        ok = Serialize(file, true);
        pertes = GetLoadPertes();
    } catch (const CBaseException& e) {
        // A damaged or cut file: the document is emptied again, never shown
        // as loaded. A reader that refused a record has said why already.
        AbortLoad();
        if (e.GetCode() != CBaseException::kDejaSignale)
            MessageBoxLang(IDS_FORMAT_FICHIER_INVALIDE);
        ok = false;
    }
    file.Close();
    if (!ok) {
        // Nothing of what was read stays.
        ViderDocument();
        m_strTitre.clear();
        m_HeureEte = kHeureEteDefaut;
        m_Couleurs = g_services.linkColours ? g_services.linkColours() : std::array<uint32_t, 6>{};
        std::fill(m_Image.begin(), m_Image.end(), 0);
        return false;
    }
    SetPathName(path);
    Afficher();
    // A block the load had to drop (a type this program lacks) leaves the
    // program other than its file: it stays marked modified, so that
    // closing it asks whether to save what is left.
    if (FctNbBlocsRetires() != retiresAvant) {
        SetModifiedFlag(true);
    }
    // The comments the file had damaged went alone: the user learns which.
    if (!pertes.empty()) {
        std::string liste;
        for (const std::string& perte : pertes) {
            liste += "- " + perte + "\n";
        }
        MessageBoxStr(FormatLang(IDS_COMMENTAIRES_PERDUS, file.GetFileName(), liste), platform::MB_OK | platform::MB_ICONWARNING);
    }
    return true;
}

bool CIhmProjetDoc::OnSaveDocument(const std::string& path)
{
    // The document is written into memory here, on the user-interface
    // thread, as it stands; the disk gets those bytes on a worker while the
    // window's loop turns (a busy disk holds the file's sync for tenths of
    // a second). The wait counts as a command's wait: the document cannot
    // be closed under it, and user input is held back.
    CBaseFile memoire(true, true);
    memoire.Create(path);
    bool ok = false;
    try {
        ok = Serialize(memoire, true);
    } catch (const CBaseException&) {
        ok = false;
    }
    auto octets = std::make_shared<const std::vector<uint8_t>>(memoire.GetOctets());
    memoire.Close();
    const bool modifie = IsModified();
    // A failed write into memory leaves the file as it was.
    int err = ok ? 0 : EIO;
    // Whether a file was there to keep, as the worker found it.
    auto existait = std::make_shared<std::atomic<bool>>(true);
    if (ok) {
        // A change that a call run by the wait makes marks the document
        // modified again: what is on disk is the document as it was.
        SetModifiedFlag(false);
        // A synced write takes longer than a module's answer: the wait
        // starts at once.
        err = FichierEnFond(
            [path, octets, existait] {
                *existait = ::access(path.c_str(), F_OK) == 0;
                return ReplaceFileBytes(path, *octets);
            },
            false);
    }
    if (err != 0) {
        MessageEchecSauvegarde(path, err, *existait);
        // The changes are still unsaved: the modified flag stays.
        if (modifie) {
            SetModifiedFlag(true);
        }
        return false;
    }
    if (g_services.refreshTitles) {
        g_services.refreshTitles(*this);
    }
    return true;
}

bool CIhmProjetDoc::OnFileSave()
{
    if (m_bConverti) {
        return OnFileSaveAs();
    }
    return DoFileSave();
}

bool CIhmProjetDoc::OnFileSaveAs()
{
    if (m_bConverti) {
        const std::string question = platform::FormatText("%s\n%s", LoadLangString(IDS_FICHIER_CONVERTI),
                                                          LoadLangString(IDS_CONTINUER));
        if (MessageBoxStr(question, platform::MB_YESNO | platform::MB_ICONWARNING) != platform::IDYES) {
            return false;
        }
    }
    return DoSave(std::string());
}

void CIhmProjetDoc::OnCloseDocument()
{
    if (!m_bFaceAvant) {
        SetMode(FCT_MODE_EDITION);
    }
    if (!m_bFinNotifiee) {
        m_bFinNotifiee = true;
        Notifier(kChgFin);
    }
}

CIhmAbonnementDoc CIhmProjetDoc::Abonner(CIhmAbonnesDoc::Abonne abonne)
{
    return CIhmAbonnementDoc(m_pAbonnes, m_pAbonnes->Ajouter(std::move(abonne)));
}

void CIhmProjetDoc::Notifier(uint32_t changements)
{
    if (changements & (kChgProgramme | kChgModule | kChgUndo | kChgRemplace)) {
        ++m_nVersionProgramme;
    }
    // Kept alive while the subscribers are told: one of them may close the
    // document.
    const std::shared_ptr<CIhmAbonnesDoc> abonnes = m_pAbonnes;
    abonnes->Notifier(changements);
}

void CIhmProjetDoc::RedrawViews(int /*invalidate*/, int rebuild)
{
    Notifier(kChgRedessin | (rebuild != 0 ? kChgReconstruire : 0u));
}

int CIhmProjetDoc::ReadLangageFichier(const std::string& path)
{
    // The header is read on a worker, as the whole file is by an open: a
    // pipe or a device is refused at once, a slow disk holds the worker.
    auto octets = std::make_shared<std::vector<uint8_t>>();
    if (FichierEnFond([octets, path] { return ReadFileBytes(path, *octets, kTailleEnTete); }) != 0) {
        return 0;
    }
    CBaseFile file(false, true);
    file.LoadBytes(path, std::move(*octets));
    CIhmProjetDoc lecteur;
    try {
        if (!lecteur.SerializeEntete(file)) {
            return 0;
        }
    } catch (const CBaseException&) {
        MessageBoxLang(IDS_FORMAT_FICHIER_INVALIDE);
        return 0;
    }
    return lecteur.GetLangage();
}

CBaseObjet* CIhmProjetDoc::GetLiveObjet(uint32_t kind)
{
    if (kind == OBJ_GRAPHE) {
        return m_pGraphe.get();
    }
    for (const auto& [vueKind, gestionnaire] : m_Vues) {
        if (vueKind == kind) {
            return gestionnaire;
        }
    }
    return nullptr;
}

void CIhmProjetDoc::AddVueGraphiques(uint32_t kind, CBaseObjet* gestionnaire)
{
    m_Vues.emplace_back(kind, gestionnaire);
}

void CIhmProjetDoc::RemoveVueGraphiques(const CBaseObjet* gestionnaire)
{
    std::erase_if(m_Vues, [gestionnaire](const auto& vue) { return vue.second == gestionnaire; });
}

void CIhmProjetDoc::SetMode(int mode)
{
    m_nMode = mode;
    if (g_services.modeChanged) {
        g_services.modeChanged(*this, mode);
    }
    Notifier(kChgMode);
}

uint32_t CIhmProjetDoc::GetModeLabelId(int mode)
{
    switch (mode) {
    case FCT_MODE_SUPERVISION:
        return IDS_MODE_MONITORING;
    case FCT_MODE_SIMULATION:
        return IDS_MODE_SIMULATION;
    default:
        return IDS_MODE_EDITION;
    }
}

uint8_t CIhmProjetDoc::GetCategoriePerf() const
{
    return m_pModule ? m_pModule->GetDesc().categPerf : 1;
}

int CIhmProjetDoc::GetRessourceLibre() const
{
    return m_pModule ? static_cast<int>(m_pModule->m_nSlotsMetier) : 0;
}

bool CIhmProjetDoc::PrendreRessource(int n)
{
    if (!m_pModule || n < 0 || static_cast<uint32_t>(n) > m_pModule->m_nSlotsMetier) {
        return false;
    }
    m_pModule->m_nSlotsMetier -= static_cast<uint32_t>(n);
    return true;
}

bool CIhmProjetDoc::RendreRessource(int n)
{
    if (!m_pModule || n < 0 ||
        m_pModule->m_nSlotsMetier + static_cast<uint32_t>(n) > m_pModule->GetDesc().nbSlotsMetier) {
        return false;
    }
    m_pModule->m_nSlotsMetier += static_cast<uint32_t>(n);
    return true;
}

int CIhmProjetDoc::GetFormatDate() const
{
    const SFctEntete* entete = m_pGraphe->GetEntete();
    return entete ? entete->octets[215] : 0;
}

void CIhmProjetDoc::SetFormatDate(int format)
{
    if (SFctEntete* entete = m_pGraphe->GetEntete()) {
        entete->octets[215] = static_cast<uint8_t>(format >= 0 && format <= 2 ? format : 0);
    }
}

std::string CIhmProjetDoc::GetTitreModule() const
{
    if (!m_pGraphe->GetEntete()) {
        return LoadLangString(IDS_TITRE);
    }
    SIhmConfigProgramme c;
    GetConfigProgramme(c);
    return platform::FormatText("%s\n%s - %d.%d", c.nom, c.texte, c.versionMajeure, c.versionMineure);
}

std::string CIhmProjetDoc::GetModuleIdentite() const
{
    std::string texte;
    if (m_pGraphe->GetEntete()) {
        SIhmConfigProgramme c;
        GetConfigProgramme(c);
        texte = platform::FormatText("%s\n%s\n%d.%d", c.nom, c.texte, c.versionMajeure, c.versionMineure);
    }
    if (!m_strTitre.empty()) {
        texte += "\n" + m_strTitre;
    }
    return texte;
}

void CIhmProjetDoc::OnRenumeroterFonctions()
{
    SaveUndo(IDS_UNDO_RENUMEROTER_BLOCS, false);
    m_pGraphe->RenumeroteBlocs();
    OnDocModifie(0);
}
