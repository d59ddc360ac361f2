/*
 * Replaces the current catalogue folder by a pending one. Install first loads the new catalogue
 * from the pending folder as a trial, sorts its modules by version, asks the user and only then
 * swaps the folders. A failure or refusal at any of these steps ends in Refuser, which deletes the
 * pending folder.
 */
#include "core/InstallCatalogue.h"

#include <vector>

#include "abi/DescModule.h"
#include "core/DevCatalogue.h"
#include "core/DevChemins.h"
#include "core/DevQ2.h"
#include "core/LangString.h"
#include "platform/Notifier.h"

namespace {

constexpr int kCodeVersionCatalogue = 4; // the catalogue is of a newer kind

} // namespace

CDevInstallCatalogue::CDevInstallCatalogue() = default;

CDevInstallCatalogue::~CDevInstallCatalogue() = default;

int CDevInstallCatalogue::IsPending()
{
    CDevInstallCatalogue installeur;
    installeur.RecoverFolder(InstallFolder(DEV_DOSSIER_CATALOGUE), InstallFolder(INSTALL_DOSSIER_CATALOGUE_ANCIEN));
    return IsPendingFolder(InstallFolder(INSTALL_DOSSIER_CATALOGUE_NOUVEAU));
}

int CDevInstallCatalogue::Install()
{
    const std::string nouveau = InstallFolder(INSTALL_DOSSIER_CATALOGUE_NOUVEAU);
    CDevCatalogue catalogue;
    catalogue.SetLangue(m_nLangue);
    int lu = 0;
    {
        // The reader's own report is replaced by the installer's message.
        platform::RecordingNotifier silencieux;
        // The block ends before the first message below, which therefore goes to the usual
        // notifier again.
        platform::ScopedNotifier garde(silencieux);
        lu = catalogue.Load(DevJoinPath(nouveau, DEV_FICHIER_CATALOGUE), nullptr);
    }
    if (!lu) {
        MessageBoxLang(catalogue.GetLastError() == kCodeVersionCatalogue ? TXT_INSTALL_CATALOGUE_INCOMPATIBLE
                                                                         : TXT_INSTALL_ERREUR_INCONNUE,
                       platform::MB_ICONERROR);
        return Refuser(nouveau);
    }

    SListesVersion listes;
    for (const CDevQ2* module : catalogue.GetModules()) {
        const uint8_t* version = module->GetDesc().versionLogiciel;
        Classer(listes, module->GetNom(), version[0], version[1]);
    }
    // The lists come first, and refusing one skips the final question. That question is asked even
    // when both lists are empty.
    if (!ConfirmerListes(listes, TXT_INSTALL_MODULES_INCOMPATIBLES, TXT_INSTALL_MODULES_ETENDUS) ||
        MessageBoxLang(TXT_INSTALL_CATALOGUE_CONFIRMER, platform::MB_YESNO | platform::MB_ICONQUESTION) !=
            platform::IDYES) {
        return Refuser(nouveau);
    }
    if (!ReplaceFolder(InstallFolder(DEV_DOSSIER_CATALOGUE), nouveau, InstallFolder(INSTALL_DOSSIER_CATALOGUE_ANCIEN))) {
        return Refuser(nouveau);
    }
    // Set only after the swap, so a refused or failed installation does not count as installed.
    m_bInstalle = true;
    return 1;
}
