// Logic-model library wrapper.
#include "core/DllDC41.h"

#include "core/LangString.h"

namespace {

// The texts for codes 1 to 8 have consecutive ids: code 1 gives 37100, code 8 gives 37107. For 0,
// or for 9 and above, the result 0 tells ShowError that there is no text to load.
uint32_t TexteCode(uint32_t code)
{
    return code >= 1 && code <= 8 ? 37100 + (code - 1) : 0;
}

} // namespace

CDllDC41::CDllDC41() = default;

bool CDllDC41::Load(const std::string& path)
{
    // The chain stops at the first step that fails, so a true result means that the library is
    // loaded and all four entries are bound.
    return LoadDll(path) && BindEntry(LOGICDEFS_NOM_MODELE_LOGIQUE, m_pModeleLogique, DC41_MSG_ENTREE)
        && BindEntry(LOGICDEFS_NOM_MODELE_Q2, m_pModeleQ2, DC41_MSG_ENTREE)
        && BindEntry(LOGICDEFS_NOM_MODELE_X, m_pModeleX, DC41_MSG_ENTREE)
        && BindEntry(LOGICDEFS_NOM_MODELE_PERF, m_pModelePerf, DC41_MSG_ENTREE);
}

void CDllDC41::Unload()
{
    // The four pointers lead into the library that is freed here. They must become null with it,
    // as the methods below test them to decide whether a call can be made.
    CDllBase::Unload();
    m_pModeleLogique = nullptr;
    m_pModeleQ2 = nullptr;
    m_pModeleX = nullptr;
    m_pModelePerf = nullptr;
}

bool CDllDC41::ReadVersion(SDllVersion* version)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pModeleLogique), DC41_MSG_ENTREE)) {
        return false;
    }
    const uint32_t code = m_pModeleLogique(LOGICDEFS_CMD_VERSION, version, nullptr, nullptr);
    if (code != LOGICDEFS_OK) {
        ShowError(code, 0);
        return false;
    }
    SetVersion(version);
    return true;
}

int CDllDC41::ShowError(uint32_t code, uint32_t detailId)
{
    // With reports off the result is 0 and not a message box answer.
    if (!GetReportErrors()) {
        return 0;
    }
    const uint32_t id = TexteCode(code);
    const std::string texte = DllErrorText(id ? LoadLangString(id) : std::string(), detailId);
    return ReportDllError(DC41_MSG_FORMAT, texte, code, platform::MB_ICONERROR);
}

// Turns a library code into the bool of the public methods and reports a refusal on the way. A
// method that expects a certain code as a normal answer must sort it out before coming here, as
// GetPerformance does.
bool CDllDC41::Resultat(uint32_t code)
{
    if (code != LOGICDEFS_OK) {
        ShowError(code, 0);
        return false;
    }
    return true;
}

bool CDllDC41::GetDefFonction(uint16_t typeId, SDefFonction* def)
{
    // The entry is checked first: a missing one is reported and unloads the library even when def
    // is null. A null def alone is refused without a message.
    if (!CheckEntry(reinterpret_cast<const void*>(m_pModeleLogique), DC41_MSG_ENTREE)) {
        return false;
    }
    if (!def) {
        return false;
    }
    return Resultat(m_pModeleLogique(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &typeId, def));
}

bool CDllDC41::AddDefFonction(uint16_t typeId, const SDefFonction* def)
{
    // The other commands take "refused" as their result when the entry is not
    // bound, so that the caller hears of it as of any refusal.
    uint32_t code = LOGICDEFS_REFUS;
    if (m_pModeleLogique) {
        code = m_pModeleLogique(LOGICDEFS_CMD_AJOUT_DEF, nullptr, &typeId, const_cast<SDefFonction*>(def));
    }
    return Resultat(code);
}

// The three Appel helpers share one rule: an entry that is not bound gives LOGICDEFS_REFUS, with
// no message and no unload. Reporting is left to the caller, which passes the code to Resultat.
uint32_t CDllDC41::AppelQ2(uint32_t commande, uint8_t code, SDescModule* desc)
{
    return m_pModeleQ2 ? m_pModeleQ2(commande, nullptr, &code, desc) : LOGICDEFS_REFUS;
}

uint32_t CDllDC41::AppelX(uint32_t commande, uint8_t cleA, uint8_t cleB, SDescExtension* desc)
{
    return m_pModeleX ? m_pModeleX(commande, nullptr, &cleA, &cleB, desc) : LOGICDEFS_REFUS;
}

uint32_t CDllDC41::AppelPerf(uint32_t commande, uint16_t sousCle, uint8_t cle, SPerformances* perf,
                             SPerformanceEntree* resultat)
{
    // The library takes its keys and this size by address. They are locals and parameters of this
    // call, so the addresses hold only until the entry returns.
    const uint32_t taille = sizeof(SPerformances);
    return m_pModelePerf ? m_pModelePerf(commande, nullptr, &sousCle, &cle, &taille, perf, resultat)
                         : LOGICDEFS_REFUS;
}

bool CDllDC41::AddDescModule(uint8_t code, const SDescModule* desc)
{
    return Resultat(AppelQ2(LOGICDEFS_CMD_AJOUT_MODULE, code, const_cast<SDescModule*>(desc)));
}

bool CDllDC41::RemoveDescModule(uint8_t code)
{
    return Resultat(AppelQ2(LOGICDEFS_CMD_RETRAIT_MODULE, code, nullptr));
}

bool CDllDC41::GetDescModule(uint8_t code, SDescModule* desc)
{
    return Resultat(AppelQ2(LOGICDEFS_CMD_LECTURE_MODULE, code, desc));
}

bool CDllDC41::AddDescExtension(uint8_t cle1, uint8_t cle2, const SDescExtension* desc)
{
    return Resultat(AppelX(LOGICDEFS_CMD_AJOUT_EXTENSION, cle1, cle2, const_cast<SDescExtension*>(desc)));
}

bool CDllDC41::AddPerformances(uint8_t cle, const SPerformances* perf)
{
    return Resultat(AppelPerf(LOGICDEFS_CMD_AJOUT_PERF, 0, cle, const_cast<SPerformances*>(perf), nullptr));
}

bool CDllDC41::GetPerformance(uint8_t cle, uint16_t typeId, SPerformanceEntree* entree)
{
    const uint32_t code = AppelPerf(LOGICDEFS_CMD_LECTURE_PERF, typeId, cle, nullptr, entree);
    // An unknown entry is an ordinary answer to a lookup, so it gives false without a message;
    // other failures go through Resultat and are reported.
    if (code == LOGICDEFS_PERF_ENTREE_INCONNUE) {
        return false;
    }
    return Resultat(code);
}

// Unlike the bool methods, the three Modele variants hand back the library's raw code. Resultat is
// called for its message alone, and its own result is dropped.
uint32_t CDllDC41::ModeleQ2(uint32_t commande, uint8_t code, SDescModule* desc)
{
    const uint32_t resultat = AppelQ2(commande, code, desc);
    Resultat(resultat);
    return resultat;
}

uint32_t CDllDC41::ModeleX(uint32_t commande, uint8_t cleA, uint8_t cleB, SDescExtension* desc)
{
    const uint32_t resultat = AppelX(commande, cleA, cleB, desc);
    Resultat(resultat);
    return resultat;
}

uint32_t CDllDC41::ModelePerf(uint32_t commande, uint16_t sousCle, uint8_t cle, SPerformances* perf,
                              SPerformanceEntree* resultat)
{
    const uint32_t code = AppelPerf(commande, sousCle, cle, perf, resultat);
    Resultat(code);
    return code;
}
