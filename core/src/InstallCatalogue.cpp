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

int CDevInstallCatalogue::Refuser(const std::string& nouveau)
{
    MessageBoxLang(TXT_INSTALL_ECHEC, platform::MB_ICONWARNING);
    DeleteTree(nouveau);
    return 0;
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
        platform::ScopedNotifier garde(silencieux);
        lu = catalogue.Load(DevJoinPath(nouveau, DEV_FICHIER_CATALOGUE), nullptr);
    }
    if (!lu) {
        MessageBoxLang(catalogue.GetLastError() == kCodeVersionCatalogue ? TXT_INSTALL_CATALOGUE_INCOMPATIBLE
                                                                         : TXT_INSTALL_ERREUR_INCONNUE,
                       platform::MB_ICONERROR);
        return Refuser(nouveau);
    }

    std::vector<std::string> incompatibles;
    std::vector<std::string> etendus;
    for (const CDevQ2* module : catalogue.GetModules()) {
        const uint8_t* version = module->GetDesc().versionLogiciel;
        switch (CompareInstallVersion(version[0], version[1], m_nMajeur, m_nMineur)) {
        case InstallCompatibilite::Incompatible:
            incompatibles.push_back(module->GetNom());
            break;
        case InstallCompatibilite::Etendue:
            etendus.push_back(module->GetNom());
            break;
        case InstallCompatibilite::Compatible:
            break;
        }
    }
    const unsigned question = platform::MB_YESNO | platform::MB_ICONQUESTION;
    if (!incompatibles.empty()) {
        ShowInstallList(TXT_INSTALL_TITRE_INCOMPATIBLES, TXT_INSTALL_MODULES_INCOMPATIBLES, incompatibles);
        if (MessageBoxLang(TXT_INSTALL_CONTINUER, question) != platform::IDYES) {
            return Refuser(nouveau);
        }
    }
    if (!etendus.empty()) {
        ShowInstallList(TXT_INSTALL_TITRE_ETENDUS, TXT_INSTALL_MODULES_ETENDUS, etendus);
        if (MessageBoxLang(TXT_INSTALL_CONTINUER, question) != platform::IDYES) {
            return Refuser(nouveau);
        }
    }
    if (MessageBoxLang(TXT_INSTALL_CATALOGUE_CONFIRMER, question) != platform::IDYES) {
        return Refuser(nouveau);
    }
    if (!ReplaceFolder(InstallFolder(DEV_DOSSIER_CATALOGUE), nouveau, InstallFolder(INSTALL_DOSSIER_CATALOGUE_ANCIEN))) {
        return Refuser(nouveau);
    }
    m_bInstalle = true;
    return 1;
}
