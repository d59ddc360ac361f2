// The module commands of the main frame and their dialogs: the module
// clock, the communication set-up and the diagnostics sheet.
#include "dialogs/InstallDialogues.h"
#include "TransfertInterne.h"
#include "dialogs/IhmDiagnostiqueSheet.h"
#include "dialogs/IhmDlgComConfig.h"
#include "dialogs/IhmDlgReglageHorloge.h"

#include "AtelierApp.h"
#include "Language.h"
#include "Settings.h"
#include "docs/ProjetDocApp.h"
#include "frames/MainFrame.h"

#include "abi/ProgLoad.h"
#include "core/DevQ2.h"
#include "core/DllDC46.h"
#include "core/DllEnsemble.h"
#include "core/LangString.h"
#include "core/ModemTapi.h"
#include "documents/IhmProjetDoc.h"
#include "documents/IhmTransfertServices.h"
#include "platform/Notifier.h"

#include <QApplication>

namespace {

enum : uint32_t {
    ID_DIAGNOSTIC = 32837, ID_HORLOGE = 32921, ID_HORLOGE_SIMU = 32989, ID_COMMUNICATION = 33085,
    IDS_SANS_HORLOGE = 37546, kOperationHorloge = 27, ID_LANGUE_MODULE = 33087, ID_LANGUE_SIMULATION = 33097,
};

CIhmProjetDoc* Projet(CIhmMainFrame* cadre)
{
    auto* doc = cadre ? dynamic_cast<CIhmProjetDocApp*>(cadre->GetActiveProjetDoc()) : nullptr;
    return doc ? &doc->Doc() : nullptr;
}

// Clock setting: the module in monitoring, the simulator of the program in
// simulation, the module after a probe in edition.
void ReglerHorloge(CIhmMainFrame& cadre)
{
    CIhmProjetDoc* doc = Projet(&cadre);
    const int mode = doc ? doc->GetMode() : FCT_MODE_EDITION;
    int32_t cible = PROGLOAD_CIBLE_MODULE;
    CDevQ2* module = nullptr;
    CDllDC46& chargeur = g_DllChargeur;
    if (mode == FCT_MODE_SIMULATION) {
        cible = doc->GetCibleSimulation();
        module = doc->GetModule();
    } else {
        if (mode == FCT_MODE_EDITION && !ProbeModuleCadre(true))
            return;
        module = IdentifierModule(chargeur);
        if (!module)
            return;
        if (!module->m_bHorloge) {
            MessageBoxLang(IDS_SANS_HORLOGE, platform::MB_ICONWARNING);
            return;
        }
        if (!CheckMotDePasseModule(chargeur, kOperationHorloge, module))
            return;
    }
    SHorlogeModule horloge{};
    const auto lire = [cible, module](SHorlogeModule& h) {
        uint32_t code = 0;
        return g_DllChargeur.ReadHorloge(cible, &h, &code, module);
    };
    // The module's clock is read on a worker; a simulator answers at once.
    if (!module || !(cible == PROGLOAD_CIBLE_MODULE ? EchangerEnFond(horloge, lire) : lire(horloge)))
        return;
    CIhmDlgReglageHorloge dialogue(
        cible,
        [pCadre = &cadre](int32_t c) -> CDevQ2* {
            if (c == PROGLOAD_CIBLE_MODULE)
                return IdentifierModule(g_DllChargeur);
            CIhmProjetDoc* projet = Projet(pCadre);
            return projet ? projet->GetModule() : nullptr;
        },
        ParentDialogues());
    dialogue.SetHorloge(horloge);
    dialogue.SetFormatDate(doc ? doc->GetFormatDate() : 0);
    dialogue.exec();
}

void ConfigurerCommunication(CIhmMainFrame& cadre)
{
    CAppSettings& settings = AppSettings();
    // The dialog has the telephony service to itself.
    RaccrocherModem();
    CIhmDlgComConfig dialogue(TapiProgramme(), GetListePorts(), ParentDialogues());
    dialogue.SetModemConfig(settings.m_ModemBloc.data(), settings.m_ModemBloc.size());
    dialogue.SetConfig(settings.m_strModem, settings.m_strPort, settings.m_strTelephone, settings.m_bModem);
    if (dialogue.exec() != QDialog::Accepted)
        return;
    std::string port;
    dialogue.GetConfig(settings.m_strModem, port, settings.m_strTelephone, settings.m_bModem);
    if (SetPortLiaison(port))
        settings.m_strPort = port;
    const std::vector<uint8_t>& bloc = dialogue.GetModemConfig();
    settings.SetModemBlock(bloc.data(), bloc.size());
    cadre.MettreAJourPaneLiaison();
}

// The language that the module shows its menus in: after a probe, on the
// module. The language popups ask their states again afterwards.
void LangueModule(CIhmMainFrame& cadre, uint8_t langue)
{
    if (!ProbeModuleCadre(true))
        return;
    EchangerEnFond([langue] {
        uint32_t code = 0;
        return g_DllChargeur.SetLangue(PROGLOAD_CIBLE_MODULE, langue, &code);
    });
    cadre.DemanderEtatsLangues();
}

// The language of the simulated module: on the simulator of the program's
// language.
void LangueSimulation(CIhmMainFrame& cadre, uint8_t langue)
{
    CIhmProjetDoc* doc = Projet(&cadre);
    if (!doc)
        return;
    uint32_t code = 0;
    g_DllChargeur.SetLangue(doc->GetCibleSimulation(), langue, &code);
    cadre.DemanderEtatsLangues();
}

void Diagnostiquer()
{
    CIhmDiagnostiqueSheet sheet(ParentDialogues());
    sheet.exec();
}

void InstallerCommandes(CIhmMainFrame& cadre)
{
    // The loader talks to the module through the port of the settings.
    SetPortLiaison(AppSettings().m_strPort);
    CIhmMainFrame* pCadre = &cadre;
    cadre.SetCommande(ID_HORLOGE, [pCadre] { ReglerHorloge(*pCadre); });
    cadre.SetCommande(ID_HORLOGE_SIMU, [pCadre] { ReglerHorloge(*pCadre); });
    cadre.SetCommande(ID_COMMUNICATION, [pCadre] { ConfigurerCommunication(*pCadre); });
    for (uint8_t langue = 0; langue < kNombreLangues; ++langue) {
        cadre.SetCommande(ID_LANGUE_MODULE + langue, [pCadre, langue] { LangueModule(*pCadre, langue); });
        cadre.SetCommande(ID_LANGUE_SIMULATION + langue, [pCadre, langue] { LangueSimulation(*pCadre, langue); });
    }
    cadre.SetCommande(ID_DIAGNOSTIC, [pCadre] {
        Diagnostiquer();
        pCadre->MettreAJourCommandes();
    });
}

} // namespace

void InstallModule()
{
    CommandesCadreHooks().push_back(&InstallerCommandes);
}
