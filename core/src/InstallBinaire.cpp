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

int CDevInstallBinaire::Refuser(const std::string& nouveau)
{
    MessageBoxLang(TXT_INSTALL_ECHEC, platform::MB_ICONWARNING);
    DeleteTree(nouveau);
    return 0;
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
    std::vector<std::string> incompatibles;
    std::vector<std::string> etendus;
    for (const std::string& fichier : fichiers) {
        CDevBinaireCible image(DevJoinPath(nouveau, fichier));
        uint8_t c = 0;
        uint8_t d = 0;
        uint8_t e = 0;
        if (!image.ReadVersionCDE(&c, &d, &e)) {
            incompatibles.push_back(fichier); // unreadable: unusable
            continue;
        }
        switch (CompareInstallVersion(c, d, m_nMajeur, m_nMineur)) {
        case InstallCompatibilite::Incompatible:
            incompatibles.push_back(fichier);
            break;
        case InstallCompatibilite::Etendue:
            etendus.push_back(fichier);
            break;
        case InstallCompatibilite::Compatible:
            break;
        }
    }
    const unsigned question = platform::MB_YESNO | platform::MB_ICONQUESTION;
    bool demande = false;
    if (!incompatibles.empty()) {
        ShowInstallList(TXT_INSTALL_TITRE_INCOMPATIBLES, TXT_INSTALL_BINAIRES_INCOMPATIBLES, incompatibles);
        demande = true;
        if (MessageBoxLang(TXT_INSTALL_CONTINUER, question) != platform::IDYES) {
            return Refuser(nouveau);
        }
    }
    if (!etendus.empty()) {
        ShowInstallList(TXT_INSTALL_TITRE_ETENDUS, TXT_INSTALL_BINAIRES_ETENDUS, etendus);
        demande = true;
        if (MessageBoxLang(TXT_INSTALL_CONTINUER, question) != platform::IDYES) {
            return Refuser(nouveau);
        }
    }
    if (!catalogueInstalle && !demande && MessageBoxLang(TXT_INSTALL_CONTINUER, question) != platform::IDYES) {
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
    if (CDevInstallBinaire::IsPending()) {
        MessageBoxLang(TXT_INSTALL_NOUVEAUX_BINAIRES, platform::MB_ICONINFORMATION);
        CDevInstallBinaire binaires;
        binaires.Install(catalogue.IsInstalled());
    }
}
