/*
 * Replaces the current image folder by a pending one, and runs the start-up sequence for pending
 * updates. InstallPendingUpdates looks for a new catalogue first and installs images only in a run
 * that found one, telling the image installer whether the catalogue went in. IsPending is more
 * than a query: it first repairs a replacement that was interrupted, so it has to run before
 * Install.
 */
#include "core/InstallBinaire.h"

#include <vector>

#include "core/DevBinaire.h"
#include "core/DevChemins.h"
#include "core/InstallCatalogue.h"
#include "core/LangString.h"
#include "platform/Notifier.h"

CDevInstallBinaire::CDevInstallBinaire() = default;

CDevInstallBinaire::~CDevInstallBinaire() = default;

int CDevInstallBinaire::IsPending()
{
    CDevInstallBinaire installeur;
    installeur.RecoverFolder(InstallFolder(DEV_DOSSIER_BINAIRES), InstallFolder(INSTALL_DOSSIER_BINAIRES_ANCIEN));
    return IsPendingFolder(InstallFolder(INSTALL_DOSSIER_BINAIRES_NOUVEAU));
}

int CDevInstallBinaire::Install(bool catalogueInstalle)
{
    const std::string nouveau = InstallFolder(INSTALL_DOSSIER_BINAIRES_NOUVEAU);
    const std::vector<std::string> fichiers = DevFindFiles(nouveau, INSTALL_MOTIF_BINAIRES);
    if (fichiers.empty()) {
        // Replacing the image folder by one without images would leave the
        // modules without software to load.
        return Refuser(nouveau);
    }
    SListesVersion listes;
    for (const std::string& fichier : fichiers) {
        CDevBinaireCible image(DevJoinPath(nouveau, fichier));
        uint8_t c = 0;
        uint8_t d = 0;
        uint8_t e = 0;
        if (!image.ReadVersionCDE(&c, &d, &e)) {
            listes.incompatibles.push_back(fichier); // unreadable: unusable
            continue;
        }
        // Only the first two numbers decide; the third is read but not compared.
        Classer(listes, fichier, c, d);
    }
    if (!ConfirmerListes(listes, TXT_INSTALL_BINAIRES_INCOMPATIBLES, TXT_INSTALL_BINAIRES_ETENDUS)) {
        return Refuser(nouveau);
    }
    // Showing a list already included a question, so accepting it counts as consent.
    const bool demande = !listes.incompatibles.empty() || !listes.etendus.empty();
    // The extra question comes only if the user has agreed to nothing yet: the catalogue was not
    // installed and each image is compatible.
    if (!catalogueInstalle && !demande &&
        MessageBoxLang(TXT_INSTALL_CONTINUER, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) {
        return Refuser(nouveau);
    }
    if (!ReplaceFolder(InstallFolder(DEV_DOSSIER_BINAIRES), nouveau, InstallFolder(INSTALL_DOSSIER_BINAIRES_ANCIEN))) {
        return Refuser(nouveau);
    }
    return 1;
}

void InstallPendingUpdates(unsigned langue)
{
    if (!CDevInstallCatalogue::IsPending()) {
        // Still finish an image replacement that an earlier run left open.
        CDevInstallBinaire::IsPending();
        return;
    }
    MessageBoxLang(TXT_INSTALL_NOUVEAU_CATALOGUE, platform::MB_ICONINFORMATION);
    CDevInstallCatalogue catalogue;
    catalogue.SetLangue(langue);
    catalogue.Install();
    // Reached after a refused or failed catalogue too; the images are then still offered.
    if (CDevInstallBinaire::IsPending()) {
        MessageBoxLang(TXT_INSTALL_NOUVEAUX_BINAIRES, platform::MB_ICONINFORMATION);
        CDevInstallBinaire binaires;
        binaires.Install(catalogue.IsInstalled());
    }
}
