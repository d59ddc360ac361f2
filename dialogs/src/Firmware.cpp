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

#include <array>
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
// (after telling the user) when it is corrupt: unreadable, too long, or
// its bytes not matching the checksum of its first two. Nothing of a
// corrupt image ever reaches the module.
std::vector<uint8_t> LireImage(const CDevBinaireCible& binaire)
{
    size_t longueur = 0;
    std::vector<uint8_t> enregistrement;
    if (binaire.GetLength(&longueur) && longueur > 0 && longueur <= DEV_TAILLE_MAX_BINAIRE) {
        enregistrement.resize(4 + longueur);
        const size_t lu = binaire.ReadImage(enregistrement.data() + 4, longueur);
        const auto n = static_cast<uint32_t>(longueur);
        std::memcpy(enregistrement.data(), &n, 4);
        if (lu == longueur && binaire.Verify(enregistrement.data() + 4, longueur))
            return enregistrement;
    }
    MessageBoxLangFormat(IDS_CORROMPU, binaire.GetFileName(), platform::MB_OK | platform::MB_ICONERROR);
    return {};
}

} // namespace

bool ChargerFirmware(CIhmMainFrame& cadre, int modeVoulu, CDevQ2* moduleDonne)
{
    if (!LiaisonModule())
        return false;
    CDllDC46& chargeur = g_DllChargeur;
    SCurseurAttente curseur;
    // Every exchange with the module runs on a worker: one that does not
    // answer leaves the window painted.
    uint32_t code = 0;
    const bool ancien = chargeur.SetReportErrors(false);
    const bool sondeLue = EchangerEnFond(code, [](uint32_t& c) {
        uint8_t sonde[4] = {};
        return g_DllChargeur.ProbeCible(PROGLOAD_CIBLE_MODULE, sonde, &c);
    });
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
        // A plain Yes-No box: the program's message boxes show it with the
        // exclamation mark.
        if (MessageBoxLang(IDS_NON_IDENTIFIE, platform::MB_YESNO) != platform::IDYES)
            return false;
        module = ChoisirModule();
    } else if (ProbeModuleCadre(true)) {
        module = IdentifierModule(chargeur);
    }
    if (!module)
        return false;
    const auto mode = static_cast<uint16_t>(modeVoulu != 0 ? modeVoulu : ChoisirMode(*module));
    const CDevModeFonc* description = mode != 0 ? module->FindModeFonc(mode) : nullptr;
    if (!description)
        return false;

    // The boot version: asked of the boot itself, or taken from the
    // identification (version positions 3-5).
    std::array<uint8_t, 11> boot{};
    if (identifie) {
        std::array<uint8_t, kTailleIdent> ident{};
        if (!EchangerEnFond(ident, [](std::array<uint8_t, kTailleIdent>& i) {
                uint32_t c = 0;
                return g_DllChargeur.GetIdentCible(PROGLOAD_CIBLE_MODULE, i.data(), &c);
            }))
            return false;
        GetVersionIdent(boot.data(), ident.data(), 0);
    } else if (!EchangerEnFond(boot, [](std::array<uint8_t, 11>& b) {
                   uint32_t c = 0;
                   return g_DllChargeur.ReadVersionBoot(PROGLOAD_CIBLE_MODULE, b.data() + 3, &c);
               })) {
        return false;
    }
    if (!CheckBootVersion(boot.data(), *module))
        return false;

    int langue = -1;
    if (identifie) {
        // The state, then in STOP the active language; the catalogue's
        // modules live as long as the program.
        struct SEtat {
            uint32_t code = 0;
            int langue = -1;
        } etat;
        if (!EchangerEnFond(etat, [module](SEtat& e) {
                uint8_t tampon[4] = {};
                if (!g_DllChargeur.GetEtatCible(PROGLOAD_CIBLE_MODULE, tampon, &e.code, module))
                    return false;
                uint32_t c = 0;
                for (int l = 0; e.code == PROGLOAD_STOP && l < kNbLangues && e.langue < 0; ++l)
                    if (g_DllChargeur.GetEtatLangue(PROGLOAD_CIBLE_MODULE, static_cast<uint8_t>(l), &c) &&
                        c == PROGLOAD_OK)
                        e.langue = l;
                return true;
            }))
            return false;
        if (etat.code != PROGLOAD_STOP) {
            MessageBoxLang(IDS_EN_RUN, platform::MB_OK | platform::MB_ICONERROR);
            return false;
        }
        langue = etat.langue;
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
        EchangerEnFond([langue] {
            uint32_t c = 0;
            return g_DllChargeur.SetLangue(PROGLOAD_CIBLE_MODULE, static_cast<uint8_t>(langue), &c);
        });
    // New software brings its languages: the language popups ask again.
    cadre.DemanderEtatsLangues();
    ShowSplashMessage(IDS_FIRMWARE_CHARGE, 2000);
    return true;
}
