// Monitoring library wrapper.
#include "core/DllDC43.h"

#include <cstring>

#include "core/DevQ2.h"
#include "core/DllDC46.h"
#include "core/DllEnsemble.h"
#include "core/LangString.h"

namespace {

uint32_t TexteCode(uint32_t code)
{
    switch (code) {
    case 1: return 37058;
    case 2: return 37059;
    case 3: return 37060;
    case 4: return 37054;
    default: return DLL_MSG_ERREUR_INCONNUE;
    }
}

} // namespace

CDllDC43::CDllDC43(CDllEnsemble* ensemble) : m_pEnsemble(ensemble)
{
    // The first monitoring round copies this image, so it must hold defined values from the start.
    ClearImageEntrees();
}

void CDllDC43::ClearImageEntrees()
{
    // Appel copies the image under the same lock, so a round sees the inputs either as they were
    // or all at rest, never half cleared.
    std::lock_guard lock(m_ImageLock);
    std::memset(m_ImageEntrees, 0, sizeof m_ImageEntrees);
}

bool CDllDC43::Load(const std::string& path)
{
    return LoadDll(path) && BindEntry(LIVEWATCH_NOM_ENTREE, m_pEntree, DC43_MSG_ENTREE);
}

void CDllDC43::Unload()
{
    CDllBase::Unload();
    m_pEntree = nullptr;
}

int CDllDC43::ShowError(uint32_t code, uint32_t detailId)
{
    const std::string texte = DllErrorText(LoadLangString(TexteCode(code)), detailId);
    return ReportDllError(DC43_MSG_FORMAT, texte, code, platform::MB_ICONERROR);
}

bool CDllDC43::ReadVersion(SDllVersion* version)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC43_MSG_ENTREE)) {
        return false;
    }
    // The version is asked of the entry directly and not through Appel, with a simulator as
    // target: no serial line is involved, and the pointers for blocks, screen and values stay
    // null.
    const int32_t code = m_pEntree(PROGLOAD_CIBLE_SIMU_FBD, LIVEWATCH_CMD_VERSION, version, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (code != 0) {
        if (GetReportErrors()) {
            ShowError(uint32_t(code), 0);
        }
        return false;
    }
    SetVersion(version);
    return true;
}

// The one path for all monitoring commands. The result is true only for code 0. When the entry is
// missing, out is left untouched; otherwise it receives the code, including the link error that is
// set here when the line is already known to be lost.
bool CDllDC43::Appel(int32_t cible, int32_t commande, SBlocSupervise* const* blocs, SEcranSupervision* ecran,
                     SValeursCible* valeurs, uint32_t* out, CDevQ2* module)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC43_MSG_ENTREE)) {
        return false;
    }
    int32_t code = 0;
    bool coupee = false;
    {
        // This is the same lock that the loader's commands take, so monitoring and loader calls do
        // not use the link record at the same time. The image lock is taken inside it; code that
        // needs both must keep that order.
        platform::CriticalSectionLock lock(LoaderLock());
        coupee = CibleInjoignable(cible);
        // The round works on the inputs as they stood when it began; what the
        // library writes into the copy does not reach the image.
        uint8_t copie[DC43_TAILLE_IMAGE_ENTREES];
        {
            std::lock_guard imageLock(m_ImageLock);
            std::memcpy(copie, m_ImageEntrees, sizeof copie);
        }
        CDllEnsemble* e = m_pEnsemble;
        if (coupee) {
            // The line is already marked lost, so the library is not called and its link error is
            // given in its place.
            code = LIVEWATCH_ERR_LIAISON;
        } else {
            code = m_pEntree(cible, commande, nullptr, blocs, ecran, valeurs, LiaisonCom(),
                             module ? &module->GetDesc() : nullptr, copie,
                             e ? e->modeleLogique.GetHandle() : nullptr, e ? e->simulationFbd.GetHandle() : nullptr,
                             e ? e->simulationLd.GetHandle() : nullptr, e ? e->chargeur.GetHandle() : nullptr,
                             e ? e->communication.GetHandle() : nullptr);
        }
        // A failure may be the first sign that a held line is gone. The check reads the link
        // record, so it has to stay under the loader lock.
        if (code != 0 && !coupee) {
            coupee = ConstaterLiaisonPerdue(cible);
        }
        if (out) {
            *out = uint32_t(code);
        }
    }
    if (code == 0) {
        return true;
    }
    // A lost line is told of by its own layer; a line that falls silent in
    // a monitoring session is told once.
    if (GetReportErrors() && !coupee && (code != LIVEWATCH_ERR_LIAISON || DireEchecLiaison(cible))) {
        // The lock is released by now, so an open message box does not hold up other calls.
        // DireEchecLiaison stands last in the condition because asking it uses up the session's
        // single message: it must not be asked when nothing would be shown anyway.
        ShowError(uint32_t(code), 0);
    }
    return false;
}

bool CDllDC43::WriteParams(int32_t cible, SBlocSupervise* const* blocs, SValeursCible* valeurs, uint32_t* out,
                           CDevQ2* module)
{
    return Appel(cible, LIVEWATCH_CMD_ENVOYER_PARAMETRES, blocs, nullptr, valeurs, out, module);
}

bool CDllDC43::ReadValeurs(int32_t cible, SBlocSupervise* const* blocs, SValeursCible* valeurs, uint32_t* out,
                           CDevQ2* module)
{
    return Appel(cible, LIVEWATCH_CMD_LIRE_PARAMETRES, blocs, nullptr, valeurs, out, module);
}

bool CDllDC43::CycleComplet(int32_t cible, SBlocSupervise* const* blocs, SValeursCible* valeurs, uint32_t* out,
                            CDevQ2* module)
{
    return Appel(cible, LIVEWATCH_CMD_SCRUTATION, blocs, nullptr, valeurs, out, module);
}

bool CDllDC43::CycleRapide(int32_t cible, SBlocSupervise* const* blocs, SValeursCible* valeurs, uint32_t* out,
                           CDevQ2* module)
{
    return Appel(cible, LIVEWATCH_CMD_SCRUTATION_VIVANTS, blocs, nullptr, valeurs, out, module);
}

// The screen takes the place of the blocks: this command passes null for the blocks, and the block
// commands above pass null for the screen.
bool CDllDC43::ReadEcran(int32_t cible, SEcranSupervision* ecran, SValeursCible* valeurs, uint32_t* out,
                         CDevQ2* module)
{
    return Appel(cible, LIVEWATCH_CMD_ECRAN, nullptr, ecran, valeurs, out, module);
}
