#include "dialogs/InstallDialogues.h"
#include "dialogs/IhmDlgProgrammeModule.h"

#include "dialogs/IhmChoixModule.h"
#include "dialogs/IhmConfigProgSheet.h"
#include "dialogs/IhmDlgHelp.h"
#include "dialogs/IhmDlgParam.h"
#include "dialogs/IhmDlgPrintConfig.h"
#include "dialogs/IhmWndMagneto.h"

#include "Settings.h"
#include "docs/NouveauProjet.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "core/BaseLoad.h"
#include "core/DevExtension.h"
#include "core/DevQ2.h"
#include "core/InstallBase.h"
#include "core/LangString.h"
#include "core/VersionChecks.h"
#include "documents/IhmDocServices.h"

#include <QApplication>

namespace {

enum : uint32_t { IDS_AVERTISSEMENTS = 38098 };

void ListeSimple(const std::string& titre, const std::string& entete, const std::vector<std::string>& lignes)
{
    std::vector<std::string> textes{titre, entete};
    textes.insert(textes.end(), lignes.begin(), lignes.end());
    CIhmDlgListBox(textes, 0, ParentDialogues()).exec();
}

} // namespace

void InstallerDialogues()
{
    InstallDlgParam();

    // The list dialog of the core's installers, version checks and loads,
    // and of the project document.
    SetInstallListDialog(&ListeSimple);
    SetDialogueListe(&ListeSimple);
    // The blocks that a load deletes.
    SetLoadWarningsDialog([](const std::vector<std::string>& avertissements, bool fichierProjet) {
        CIhmDlgListeFonctionSuppr(avertissements, fichierProjet, ParentDialogues()).exec();
    });
    // What a change would delete: OK goes on, Cancel keeps things as they are.
    IhmDocServices().confirmList = [](CIhmProjetDoc&, const std::vector<std::string>& textes) {
        return CIhmDlgListBox(textes, 0, ParentDialogues(), true).exec() == QDialog::Accepted;
    };

    // File > New: the module choice wizard.
    ChoixModuleHook() = [](SChoixModule& choix) {
        CIhmChoixModule assistant(ParentDialogues(), choix.moduleCourant, choix.extensionsCourantes,
                                  choix.langageCourant);
        if (assistant.exec() != QDialog::Accepted)
            return false;
        choix.module = assistant.GetModule();
        choix.extensions.DeleteAll();
        CDevExtension::CopyExtensions(assistant.GetExtensions(), choix.extensions);
        choix.langage = assistant.GetLangage();
        return true;
    };
    InstallConfigProgSheet();
    InstallPetitsDialogues();
    InstallTransfert();
    InstallModule();
    InstallPreferences();
    InstallMagneto();

    // File > Print set-up: the print configuration of the whole run.
    CommandesCadreHooks().push_back([](CIhmMainFrame& cadre) {
        CIhmMainFrame* pCadre = &cadre;
        cadre.SetCommande(57606, [pCadre] {
            const IIhmProjetDoc* doc = pCadre->GetActiveProjetDoc();
            CIhmDlgPrintConfig dialogue(doc && doc->GetLangage() == IIhmProjetDoc::kLangageLd, ParentDialogues());
            dialogue.SetPrintInfo(&AppSettings().m_PrintInfo);
            dialogue.exec();
        });
    });
}
