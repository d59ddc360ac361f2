#pragma once
// Base of the update installers: clearing a folder tree and moving a staged
// tree onto its final place. Folder paths are native paths without a
// trailing separator. A failure is shown to the user (37204 for a removal,
// 37203 for a move, with the system error number and the path) and ends the
// operation; what was already deleted or moved stays so.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Identifiers of the texts the installers show.
enum INSTALL_TEXTE : uint32_t {
    TXT_INSTALL_ERREUR_DEPLACEMENT = 37203,
    TXT_INSTALL_ERREUR_SUPPRESSION = 37204,
    TXT_INSTALL_NOUVEAU_CATALOGUE = 38123,
    TXT_INSTALL_NOUVEAUX_BINAIRES = 38124,
    TXT_INSTALL_ECHEC = 37171,
    TXT_INSTALL_BINAIRES_INCOMPATIBLES = 37181,
    TXT_INSTALL_TITRE_INCOMPATIBLES = 37177,
    TXT_INSTALL_BINAIRES_ETENDUS = 37176,
    TXT_INSTALL_TITRE_ETENDUS = 37178,
    TXT_INSTALL_CONTINUER = 37175,
    TXT_INSTALL_MODULES_INCOMPATIBLES = 37172,
    TXT_INSTALL_MODULES_ETENDUS = 37173,
    TXT_INSTALL_CATALOGUE_CONFIRMER = 37174,
    TXT_INSTALL_CATALOGUE_INCOMPATIBLE = 37166,
    TXT_INSTALL_ERREUR_INCONNUE = 38051,
};

// The module-software version the running workshop works with (major and
// minor): the version its simulators play and its shipped catalogue and
// images carry. The installers compare delivered catalogues and images with
// it unless told another one.
inline constexpr uint8_t INSTALL_VERSION_MAJEUR = 3;
inline constexpr uint8_t INSTALL_VERSION_MINEUR = 2;

// Where a version stands against the running one: another major cannot be
// used, the same major with a higher minor brings extended features.
enum class InstallCompatibilite { Compatible, Incompatible, Etendue };
InstallCompatibilite CompareInstallVersion(uint8_t majeur, uint8_t mineur, uint8_t majeurCourant,
                                           uint8_t mineurCourant);

class CBaseInstall {
public:
    CBaseInstall();
    virtual ~CBaseInstall();
    CBaseInstall(const CBaseInstall&) = delete;
    CBaseInstall& operator=(const CBaseInstall&) = delete;

    // Deletes every file under folder at any depth (a read-only file first
    // becomes writable), then the emptied sub-folders and folder itself.
    // A symbolic link is removed as a file: the walk never leaves the tree
    // through one, and a folder that is itself a link loses only the link.
    // A folder that does not exist removes nothing and shows nothing.
    // True when nothing failed.
    virtual bool DeleteTree(const std::string& folder);
    // Creates target (an existing one stays), moves every file of the source
    // tree to the same relative place under it (creating the sub-folders),
    // removes the emptied source folders and finally source. Links are moved
    // as they are, never entered. A file whose target exists already is not
    // moved (37203). True when nothing failed.
    virtual bool MoveTree(const std::string& source, const std::string& target);

    // The running module-software version delivered items are compared with.
    void SetVersionLogiciel(uint8_t majeur, uint8_t mineur)
    {
        m_nMajeur = majeur;
        m_nMineur = mineur;
    }

protected:
    // The items of a delivery that the running version cannot use and those
    // that bring extended features.
    struct SListesVersion {
        std::vector<std::string> incompatibles;
        std::vector<std::string> etendus;
    };
    // Files an item under its version against the running one.
    void Classer(SListesVersion& listes, const std::string& nom, uint8_t majeur, uint8_t mineur) const;
    // Shows each list that is not empty (titled 37177 or 37178, under its own
    // heading), each followed by 37175; false as soon as the user declines.
    bool ConfirmerListes(const SListesVersion& listes, uint32_t enteteIncompatibles, uint32_t enteteEtendus);
    // A refused or failed update: shows 37171 and deletes the update folder
    // nouveau. 0.
    int Refuser(const std::string& nouveau);

    // Whether an update waits in folder: 1 when it is a folder that holds
    // something; an empty one is removed and gives 0.
    static int IsPendingFolder(const std::string& folder);
    // Puts the tree nouveau in the place of actuel so that an interruption at
    // any point leaves a complete tree in one of two places: actuel is first
    // renamed aside (aside), nouveau then takes its place, and only then is
    // the aside tree deleted. When nouveau cannot be moved in, what came of
    // it is removed from actuel and the aside tree is put back. True when
    // nouveau is in place.
    bool ReplaceFolder(const std::string& actuel, const std::string& nouveau, const std::string& aside);
    // Completes or undoes a replacement that was interrupted (the program
    // stopped in the middle): with actuel missing the aside tree goes back;
    // with both present the aside tree is deleted.
    void RecoverFolder(const std::string& actuel, const std::string& aside);
    // Moves a whole folder to a place that does not exist: one rename when
    // possible, else the tree move. True when done.
    virtual bool MoveFolder(const std::string& source, const std::string& target);

    uint8_t m_nMajeur = INSTALL_VERSION_MAJEUR;
    uint8_t m_nMineur = INSTALL_VERSION_MINEUR;
};

// The path of a folder of the program folder (name without separators),
// found without regard to case when it exists under another spelling.
std::string InstallFolder(const std::string& name);

// How the installers show a list of items (a title, a heading and one line
// per item): the user interface installs its list dialog; by default the
// heading and the items go to the notifier in one warning box.
using InstallListDialog =
    std::function<void(const std::string& titre, const std::string& entete, const std::vector<std::string>& items)>;
void SetInstallListDialog(InstallListDialog dialog);
bool HasInstallListDialog();
void ShowInstallList(uint32_t titreId, uint32_t enteteId, const std::vector<std::string>& items);
