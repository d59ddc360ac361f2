// The module software update: the image of the module's mode of operation,
// taken from the program folder, is written into the module by the loader
// in its worker while the wait dialog shows the progress.
#include "TransfertInterne.h"

#include "dialogs/IhmDlgHelp.h"

#include "Settings.h"
#include "frames/MainFrame.h"

#include "abi/ProgLoad.h"
#include "core/DevBinaire.h"
#include "core/DevCatalogue.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "core/DllEnsemble.h"
#include "core/LangString.h"
#include "core/VersionChecks.h"
#include "documents/IhmTransfertServices.h"
#include "platform/Notifier.h"
#include "platform/Sync.h"

#include <QApplication>

#include <cstring>
#include <vector>

namespace {

enum : uint32_t {
    IDS_NON_IDENTIFIE = 37165,
    IDS_EN_RUN = 37542,
    IDS_CORROMPU = 37185,
    IDS_TRANSFERT_FIRMWARE = 41233,
    IDS_FIRMWARE_CHARGE = 37530,
    IDS_ECHEC_FIRMWARE = 37531,
};

constexpr size_t kTailleIdent = 102;
constexpr int kNbLangues = 10;

// A module chosen from the catalogue's list; null when none is.
CDevQ2* ChoisirModule()
{
    std::vector<CDevBase*> modules;
    for (CDevQ2* module : DevCatalogue().GetModules())
        modules.push_back(module);
    CIhmDlgListContExt dialogue(0, modules, nullptr, {}, ParentDialogues());
    if (dialogue.exec() != QDialog::Accepted)
        return nullptr;
    return dynamic_cast<CDevQ2*>(dialogue.GetChoix());
}

// The mode of operation the user picks among the module's.
uint16_t ChoisirMode(const CDevQ2& module)
{
    std::vector<const CDevModeFonc*> modes;
    for (uint16_t numero = 0; numero < 16; ++numero)
        if (const CDevModeFonc* mode = module.FindModeFonc(numero))
            modes.push_back(mode);
    CIhmDlgChoixMode dialogue(modes, module.GetModeFonc(), ParentDialogues());
    return dialogue.exec() == QDialog::Accepted ? dialogue.GetMode() : 0;
}

// The software file read whole behind the loader's 32-bit length; empty
// (after telling the user) when it is corrupt.
std::vector<uint8_t> LireImage(const CDevBinaireCible& binaire)
{
    size_t longueur = 0;
    std::vector<uint8_t> enregistrement;
    if (binaire.GetLength(&longueur) && longueur > 0 && longueur <= DEV_TAILLE_MAX_BINAIRE) {
        enregistrement.resize(4 + longueur);
        const size_t lu = binaire.ReadImage(enregistrement.data() + 4, longueur);
        const auto n = static_cast<uint32_t>(longueur);
        std::memcpy(enregistrement.data(), &n, 4);
        if (lu == longueur)
            return enregistrement;
    }
    MessageBoxLangFormat(IDS_CORROMPU, binaire.GetFileName(), platform::MB_OK | platform::MB_ICONERROR);
    return {};
}

} // namespace

bool ChargerFirmware(CIhmMainFrame&, int modeVoulu, CDevQ2* moduleDonne)
{
    if (!LiaisonModule())
        return false;
    CDllDC46& chargeur = g_DllChargeur;
    SCurseurAttente curseur;
    uint8_t sonde[4] = {};
    uint32_t code = 0;
    const bool ancien = chargeur.SetReportErrors(false);
    const bool sondeLue = chargeur.ProbeCible(PROGLOAD_CIBLE_MODULE, sonde, &code);
    chargeur.SetReportErrors(ancien);
    if (!sondeLue && (code == PROGLOAD_ERR_LIAISON || code == PROGLOAD_ERR_LIAISON_2)) {
        chargeur.ShowError(code, 0);
        return false;
    }
    CDevQ2* module = nullptr;
    const bool identifie = code != PROGLOAD_SANS_CODE;
    if (!identifie && moduleDonne) {
        // The caller knows the module that cannot tell its model.
        module = moduleDonne;
    } else if (!identifie) {
        // A module without software cannot tell its model: the user names it.
        if (MessageBoxLang(IDS_NON_IDENTIFIE, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
            return false;
        module = ChoisirModule();
    } else if (ProbeModuleCadre(true)) {
        module = CDevQ2::IdentifyModule(chargeur);
    }
    if (!module)
        return false;
    const auto mode = static_cast<uint16_t>(modeVoulu != 0 ? modeVoulu : ChoisirMode(*module));
    const CDevModeFonc* description = mode != 0 ? module->FindModeFonc(mode) : nullptr;
    if (!description)
        return false;

    // The boot version: asked of the boot itself, or taken from the
    // identification (version positions 3-5).
    uint8_t boot[11] = {};
    uint8_t ident[kTailleIdent] = {};
    if (identifie) {
        if (!chargeur.GetIdentCible(PROGLOAD_CIBLE_MODULE, ident, &code))
            return false;
        GetVersionIdent(boot, ident, 0);
    } else if (!chargeur.ReadVersionBoot(PROGLOAD_CIBLE_MODULE, boot + 3, &code)) {
        return false;
    }
    if (!CheckBootVersion(boot, *module))
        return false;

    int langue = -1;
    if (identifie) {
        uint8_t etat[4] = {};
        if (!chargeur.GetEtatCible(PROGLOAD_CIBLE_MODULE, etat, &code, module))
            return false;
        if (code != PROGLOAD_STOP) {
            MessageBoxLang(IDS_EN_RUN, platform::MB_OK | platform::MB_ICONERROR);
            return false;
        }
        for (int l = 0; l < kNbLangues && langue < 0; ++l)
            if (chargeur.GetEtatLangue(PROGLOAD_CIBLE_MODULE, static_cast<uint8_t>(l), &code) &&
                code == PROGLOAD_OK)
                langue = l;
    }

    const auto binaire = FindImage(description->m_Nom, description->m_nVersionC, 0,
                                   module->GetDesc().caracteristiques, description->m_nNumero);
    if (!binaire)
        return false;
    const std::vector<uint8_t> image = LireImage(*binaire);
    if (image.empty())
        return false;
    module->SetModeFonc(mode);
    const PTransfert chargement = chargeur.BeginLoadFirmware(PROGLOAD_CIBLE_MODULE, image, module);
    if (!chargement)
        return false;
    if (!AttendreTravail(chargement, IDS_TRANSFERT_FIRMWARE) || chargement->GetResultat() != PROGLOAD_OK) {
        MessageBoxLang(IDS_ECHEC_FIRMWARE, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    if (langue >= 0)
        chargeur.SetLangue(PROGLOAD_CIBLE_MODULE, static_cast<uint8_t>(langue), &code);
    ShowSplashMessage(IDS_FIRMWARE_CHARGE, 2000);
    return true;
}
