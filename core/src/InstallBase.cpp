/*
 * Moves, deletes and swaps whole folder trees for an installer, and asks the user about version
 * differences beforehand. ReplaceFolder puts the current folder aside, lets MoveFolder bring the
 * new one into its place, then deletes the old one or renames it back. The folder names carry the
 * state between runs: a folder left under the aside name, or under the target name plus "Part",
 * shows that a run stopped halfway, and RecoverFolder settles it. The tree walks judge entries by
 * lstat, so a link inside a tree is moved or removed as a link and its target is not entered.
 */
#include "core/InstallBase.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/LangString.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace {

struct SEntree {
    std::string nom;
    bool dossier = false; // a real folder: a link to one counts as a file
};

// The entries of a folder without "." and "..", in name order. A folder that
// cannot be listed gives none; its removal then fails and is reported.
std::vector<SEntree> Lister(const std::string& dossier)
{
    std::vector<SEntree> entrees;
    DIR* dir = ::opendir(dossier.c_str());
    if (!dir) {
        return entrees;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string nom = e->d_name;
        if (nom == "." || nom == "..") {
            continue;
        }
        // When lstat fails the entry counts as a file, so the later unlink or move is what meets
        // the problem and reports it.
        struct stat st{};
        const std::string chemin = dossier + "/" + nom;
        const bool dossierReel = ::lstat(chemin.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        entrees.push_back({nom, dossierReel});
    }
    ::closedir(dir);
    // readdir promises no order; sorting makes each walk, and the entry at which it fails,
    // repeatable.
    std::sort(entrees.begin(), entrees.end(), [](const SEntree& a, const SEntree& b) { return a.nom < b.nom; });
    return entrees;
}

bool EstDossierReel(const std::string& chemin)
{
    struct stat st{};
    return ::lstat(chemin.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EstLien(const std::string& chemin)
{
    struct stat st{};
    return ::lstat(chemin.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The read-only attribute of a file is its missing owner write permission; a
// folder also needs its owner's write and search permissions for its entries
// to be removed.
void RendreModifiable(const std::string& chemin, bool dossier)
{
    struct stat st{};
    // chmod follows links, so for a link it would change the mode of the file or folder pointed
    // to.
    if (::lstat(chemin.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) {
        return;
    }
    const mode_t requis = dossier ? (S_IRWXU) : S_IWUSR;
    // Missing bits are only added, the others stay: a folder with 0555 becomes 0755, a file with
    // 0444 becomes 0644.
    if ((st.st_mode & requis) != requis) {
        ::chmod(chemin.c_str(), (st.st_mode & 07777) | requis);
    }
}

std::string Parent(const std::string& chemin)
{
    // "/x/y" gives "/x", and "/x" gives an empty string, which MoveTree uses as the relative path
    // of its top folder.
    const size_t slash = chemin.find_last_of('/');
    return slash == std::string::npos ? std::string() : chemin.substr(0, slash);
}

void Signaler(uint32_t id, int erreur, const std::string& chemin)
{
    // The error arrives by value, so the path conversion and the text lookup cannot overwrite it
    // even when the caller passed errno.
    MessageBoxLangFormat2(id, erreur, platform::Utf8ToCp1252(chemin), platform::MB_ICONERROR);
}

// Moves one file or link to a place that must not exist yet. Across file
// systems the file is copied, then the original removed. 0 or the error.
int DeplacerFichier(const std::string& source, const std::string& cible)
{
    // The kernel tests and renames in one step and fails with EEXIST if the target exists, where a
    // plain rename would silently replace a file.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, cible.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    int erreur = errno;
    if (erreur == EINVAL || erreur == ENOSYS) {
        // A file system without the no-replace rename: test, then rename.
        struct stat st{};
        // lstat also sees a link whose target is missing, so such a link counts as an existing
        // target too.
        if (::lstat(cible.c_str(), &st) == 0) {
            return EEXIST;
        }
        if (::rename(source.c_str(), cible.c_str()) == 0) {
            return 0;
        }
        erreur = errno;
    }
    // The plain rename above may have set EXDEV as well, so both ways lead on to the copy; any
    // other error ends here.
    if (erreur != EXDEV) {
        return erreur;
    }
    std::error_code ec;
    const std::filesystem::path de(source);
    // A link is recreated as a link; copy_file would follow it and copy the contents of its
    // target.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(de, ec))) {
        std::filesystem::copy_symlink(de, cible, ec);
    } else {
        std::filesystem::copy_file(de, cible, std::filesystem::copy_options::none, ec);
    }
    if (ec) {
        std::filesystem::remove(cible, ec);
        return ec.value() ? ec.value() : EIO;
    }
    // The original goes only after a complete copy. If it cannot be removed, both remain and the
    // caller gets the error.
    if (::unlink(source.c_str()) != 0) {
        return errno;
    }
    return 0;
}

InstallListDialog& DialogueListe()
{
    // Created at the first call, so it is ready whatever the order in which static objects are
    // initialised. It starts out empty, which ShowInstallList takes as "no dialog set".
    static InstallListDialog dialogue;
    return dialogue;
}

} // namespace

CBaseInstall::CBaseInstall() = default;

CBaseInstall::~CBaseInstall() = default;

void CBaseInstall::Classer(SListesVersion& listes, const std::string& nom, uint8_t majeur, uint8_t mineur) const
{
    // Compatible items are not recorded, so two empty lists mean that there is nothing to ask
    // about.
    switch (CompareInstallVersion(majeur, mineur, m_nMajeur, m_nMineur)) {
    case InstallCompatibilite::Incompatible:
        listes.incompatibles.push_back(nom);
        break;
    case InstallCompatibilite::Etendue:
        listes.etendus.push_back(nom);
        break;
    case InstallCompatibilite::Compatible:
        break;
    }
}

bool CBaseInstall::ConfirmerListes(const SListesVersion& listes, uint32_t enteteIncompatibles,
                                   uint32_t enteteEtendus)
{
    // Each non-empty list is shown and followed by its own question, and the first refusal ends
    // the matter. With both lists empty the result is true without any question, so a caller that
    // needs consent in that case has to ask for it.
    const unsigned question = platform::MB_YESNO | platform::MB_ICONQUESTION;
    if (!listes.incompatibles.empty()) {
        ShowInstallList(TXT_INSTALL_TITRE_INCOMPATIBLES, enteteIncompatibles, listes.incompatibles);
        if (MessageBoxLang(TXT_INSTALL_CONTINUER, question) != platform::IDYES) {
            return false;
        }
    }
    if (!listes.etendus.empty()) {
        ShowInstallList(TXT_INSTALL_TITRE_ETENDUS, enteteEtendus, listes.etendus);
        if (MessageBoxLang(TXT_INSTALL_CONTINUER, question) != platform::IDYES) {
            return false;
        }
    }
    return true;
}

int CBaseInstall::Refuser(const std::string& nouveau)
{
    MessageBoxLang(TXT_INSTALL_ECHEC, platform::MB_ICONWARNING);
    // With the pending folder gone, the next start does not find the same update again. The result
    // 0 lets installers return this call directly.
    DeleteTree(nouveau);
    return 0;
}

bool CBaseInstall::DeleteTree(const std::string& folder)
{
    // Without this test the listing would follow the link and empty the folder it points to.
    if (EstLien(folder)) {
        if (::unlink(folder.c_str()) != 0) {
            Signaler(TXT_INSTALL_ERREUR_SUPPRESSION, errno, folder);
            return false;
        }
        return true;
    }
    // Depth first without recursion: each time a folder is entered or left,
    // its listing starts again from the beginning.
    std::string courant = folder;
    // Number of levels below the top folder. With a folder "b" and a file "f" in "a", the first
    // pass enters "b" at depth 1, the second removes it and climbs back, and the third unlinks "f"
    // and removes "a" at depth 0.
    int profondeur = 0;
    for (;;) {
        RendreModifiable(courant, true);
        bool entre = false;
        for (const SEntree& entree : Lister(courant)) {
            const std::string chemin = courant + "/" + entree.nom;
            if (entree.dossier) {
                // The rest of this listing is dropped. What it still held is found again when the
                // walk comes back to the parent.
                courant = chemin;
                ++profondeur;
                entre = true;
                break;
            }
            RendreModifiable(chemin, false);
            if (::unlink(chemin.c_str()) != 0) {
                Signaler(TXT_INSTALL_ERREUR_SUPPRESSION, errno, chemin);
                return false;
            }
        }
        if (entre) {
            continue;
        }
        if (profondeur == 0) {
            // The top folder: a missing one is no error.
            return ::rmdir(courant.c_str()) == 0 || errno == ENOENT;
        }
        // Climbing back after a failure would find the same folder in the parent's listing and
        // enter it again without end.
        if (::rmdir(courant.c_str()) != 0) {
            Signaler(TXT_INSTALL_ERREUR_SUPPRESSION, errno, courant);
            return false;
        }
        courant = Parent(courant);
        --profondeur;
    }
}

// An existing target folder is merged into, but an existing file of the same name stops the move.
// After a failure, what was already moved stays in the target.
bool CBaseInstall::MoveTree(const std::string& source, const std::string& target)
{
    ::mkdir(target.c_str(), 0777);
    if (!EstDossierReel(source)) {
        // Nothing to walk; never enter a tree through a link.
        return false;
    }
    // Either empty or starting with "/", so that it can be appended to both source and target.
    std::string relatif;
    int profondeur = 0;
    for (;;) {
        RendreModifiable(source + relatif, true);
        bool entre = false;
        for (const SEntree& entree : Lister(source + relatif)) {
            if (entree.dossier) {
                relatif += "/" + entree.nom;
                ++profondeur;
                ::mkdir((target + relatif).c_str(), 0777);
                entre = true;
                break;
            }
            const std::string cible = target + relatif + "/" + entree.nom;
            if (int erreur = DeplacerFichier(source + relatif + "/" + entree.nom, cible); erreur != 0) {
                Signaler(TXT_INSTALL_ERREUR_DEPLACEMENT, erreur, cible);
                return false;
            }
        }
        if (entre) {
            continue;
        }
        if (profondeur == 0) {
            ::rmdir(source.c_str());
            return true;
        }
        // A source folder left non-empty (an entry that could not be listed)
        // would be entered again and again: report it and stop.
        if (::rmdir((source + relatif).c_str()) != 0) {
            Signaler(TXT_INSTALL_ERREUR_SUPPRESSION, errno, source + relatif);
            return false;
        }
        relatif = Parent(relatif);
        --profondeur;
    }
}

int CBaseInstall::IsPendingFolder(const std::string& folder)
{
    // rmdir serves as the test for contents: an empty folder is removed and counts as not pending,
    // while one that cannot be removed gives 1. A missing folder, a file or a link gives 0.
    if (!EstDossierReel(folder)) {
        return 0;
    }
    return ::rmdir(folder.c_str()) == 0 ? 0 : 1;
}

bool CBaseInstall::MoveFolder(const std::string& source, const std::string& target)
{
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // EXDEV means another file system; EINVAL and ENOSYS mean that the no-replace rename is not
    // supported. Other errors, such as an existing target, would not be cured by copying.
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS) {
        Signaler(TXT_INSTALL_ERREUR_DEPLACEMENT, errno, target);
        return false;
    }
    // Another file system: the tree is moved file by file beside the target
    // and renamed into place at the end, so that the target never holds a
    // part of the tree.
    const std::string partiel = target + "Part";
    // A partial tree from an earlier run must go first, because its files would stop MoveTree with
    // EEXIST.
    if (!EstDossierReel(partiel) || DeleteTree(partiel)) {
        if (MoveTree(source, partiel)) {
            if (::renameat2(AT_FDCWD, partiel.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
                return true;
            }
            Signaler(TXT_INSTALL_ERREUR_DEPLACEMENT, errno, target);
        }
    }
    DeleteTree(partiel);
    return false;
}

// Where a current folder exists, the order of steps keeps one complete folder on disk at each
// moment, under either the actual or the aside name. Deleting the aside copy before the new folder
// is in place would break this.
bool CBaseInstall::ReplaceFolder(const std::string& actuel, const std::string& nouveau, const std::string& aside)
{
    struct stat st{};
    const bool existait = ::lstat(actuel.c_str(), &st) == 0;
    // Without a current folder the aside one is left alone, as it may be the last complete copy.
    if (existait) {
        if (::lstat(aside.c_str(), &st) == 0 && !DeleteTree(aside)) {
            return false;
        }
        if (::rename(actuel.c_str(), aside.c_str()) != 0) {
            Signaler(TXT_INSTALL_ERREUR_DEPLACEMENT, errno, aside);
            return false;
        }
    }
    if (!MoveFolder(nouveau, actuel)) {
        // Anything standing at the current name could block the rename that brings the old folder
        // back.
        if (::lstat(actuel.c_str(), &st) == 0) {
            DeleteTree(actuel);
        }
        if (existait && ::rename(aside.c_str(), actuel.c_str()) != 0) {
            // Left for RecoverFolder at the next start.
            Signaler(TXT_INSTALL_ERREUR_DEPLACEMENT, errno, actuel);
        }
        return false;
    }
    // The new folder is already in place, so a failed clean-up does not change the result;
    // RecoverFolder tries again later.
    if (existait) {
        DeleteTree(aside);
    }
    return true;
}

void CBaseInstall::RecoverFolder(const std::string& actuel, const std::string& aside)
{
    struct stat st{};
    const std::string partiel = actuel + "Part";
    // A "Part" tree never reached its final name, so it is dropped whatever state the other two
    // folders are in.
    if (::lstat(partiel.c_str(), &st) == 0) {
        DeleteTree(partiel);
    }
    if (::lstat(aside.c_str(), &st) != 0) {
        return;
    }
    // An aside copy without a current folder means the swap stopped between its two steps: the old
    // folder comes back. With both present the new one had arrived, and the old one is deleted.
    if (::lstat(actuel.c_str(), &st) != 0) {
        if (::rename(aside.c_str(), actuel.c_str()) != 0) {
            Signaler(TXT_INSTALL_ERREUR_DEPLACEMENT, errno, actuel);
        }
        return;
    }
    DeleteTree(aside);
}

InstallCompatibilite CompareInstallVersion(uint8_t majeur, uint8_t mineur, uint8_t majeurCourant,
                                           uint8_t mineurCourant)
{
    // Against a current version 2.5, version 2.7 is Etendue, 2.3 is Compatible, and both 1.9 and
    // 3.0 are Incompatible.
    if (majeur != majeurCourant) {
        return InstallCompatibilite::Incompatible;
    }
    return mineur > mineurCourant ? InstallCompatibilite::Etendue : InstallCompatibilite::Compatible;
}

std::string InstallFolder(const std::string& name)
{
    return platform::ResolvePath(platform::JoinPath(platform::ProgramFolder(), name));
}

void SetInstallListDialog(InstallListDialog dialog)
{
    DialogueListe() = std::move(dialog);
}

bool HasInstallListDialog()
{
    return static_cast<bool>(DialogueListe());
}

void ShowInstallList(uint32_t titreId, uint32_t enteteId, const std::vector<std::string>& items)
{
    const std::string titre = LoadLangString(titreId);
    const std::string entete = LoadLangString(enteteId);
    // A dialog that has been set replaces the message box. Otherwise the items follow the heading,
    // one to a line.
    if (DialogueListe()) {
        DialogueListe()(titre, entete, items);
        return;
    }
    std::string texte = entete;
    for (const std::string& item : items) {
        texte += "\n" + item;
    }
    MessageBoxStr(texte, platform::MB_ICONWARNING);
}
