// Simulator, shared-variable, decompiler and serial-link library wrappers.
#include "core/DllDC44.h"

#include <cstdlib>

#include "core/DllEnsemble.h"
#include "core/LangString.h"

// ---- simulators and shared variables

bool CDllDC44::Load(const std::string& path)
{
    // The entry's name is a member, so one class can wrap several libraries that share this entry
    // signature.
    return LoadDll(path) && BindEntry(m_NomEntree, m_pEntree, DC44_MSG_ENTREE);
}

void CDllDC44::Unload()
{
    CDllBase::Unload();
    m_pEntree = nullptr;
}

int CDllDC44::ShowError(uint32_t code, uint32_t detailId)
{
    // Code 1 gets no explanation of its own: the text is then empty, or the detail alone. Other
    // codes share the unknown-error text and are told apart by the number shown with it.
    const std::string texte = DllErrorText(code == 1 ? std::string() : LoadLangString(DLL_MSG_ERREUR_INCONNUE), detailId);
    return ReportDllError(DC44_MSG_FORMAT, texte, code, platform::MB_ICONERROR);
}

// The code is stored in out before it is judged, so the caller has it after a failure too. When
// the entry is missing, out stays as it was.
bool CDllDC44::Commande(int32_t commande, SDllVersion* record, uint32_t* out)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC44_MSG_ENTREE)) {
        return false;
    }
    const int32_t code = m_pEntree(commande, record);
    if (out) {
        *out = uint32_t(code);
    }
    if (code != 0) {
        ShowError(uint32_t(code), 0);
        return false;
    }
    return true;
}

bool CDllDC44::ReadVersion(SDllVersion* version)
{
    // Command 0 fills the record. SetVersion then keeps a copy of its two numbers, and leaves the
    // old ones alone if the record is null.
    if (!Commande(0, version, nullptr)) {
        return false;
    }
    SetVersion(version);
    return true;
}

bool CDllDC44::DemarrageFroid(uint32_t* out)
{
    // The simulators ignore the record of commands 1 and 2; it is a scratch area.
    SDllVersion scratch[2]{};
    return Commande(1, scratch, out);
}

bool CDllDC44::Avance(uint32_t* out)
{
    SDllVersion scratch[2]{};
    return Commande(2, scratch, out);
}

bool CDllDC44::GetVersionFirmware(SDllVersion* version)
{
    if (!version) {
        return false;
    }
    // The answer goes to a local record first, so the caller's record changes only on success.
    // Unlike ReadVersion, this does not touch the version kept by the wrapper.
    SDllVersion lu{};
    if (!Commande(0, &lu, nullptr)) {
        return false;
    }
    *version = lu;
    return true;
}

// ---- decompiler

void* DecompAllocObjet(size_t taille)
{
    return std::malloc(taille);
}

// A null block is allowed, as free ignores it; DecompFreeModele counts on this for slots without a
// label or link.
void DecompFreeObjet(void* bloc)
{
    std::free(bloc);
}

void DecompFreeModele(SModeleProgramme& modele)
{
    for (SFctCompil*& bloc : modele.fonctions) {
        if (!bloc) {
            continue;
        }
        // Every slot, not only those within the block's counts: the
        // decompiler may have filled entries that the counts do not cover.
        auto liberer = [](SEntreeCompil* entrees, int n) {
            for (int i = 0; i < n; ++i) {
                DecompFreeObjet(entrees[i].label);
                DecompFreeObjet(entrees[i].lien);
                entrees[i].label = nullptr;
                entrees[i].lien = nullptr;
            }
        };
        liberer(bloc->entrees, COMPIL_NB_ENTREES);
        liberer(bloc->sorties, COMPIL_NB_SORTIES);
        liberer(bloc->operandes, COMPIL_NB_OPERANDES);
        liberer(bloc->params, COMPIL_NB_PARAMS);
        // The block goes last, because the four tables cleared above lie inside it. As bloc is a
        // reference to the model's slot, the next line empties the slot itself.
        DecompFreeObjet(bloc);
        bloc = nullptr;
    }
}

bool CDllDC45::Load(const std::string& path)
{
    return LoadDll(path) && BindEntry(PROGPARSE_NOM_ENTREE, m_pEntree, DC45_MSG_ENTREE);
}

void CDllDC45::Unload()
{
    CDllBase::Unload();
    m_pEntree = nullptr;
}

int CDllDC45::ShowError(uint32_t code, const uint16_t* detail, uint32_t detailId)
{
    std::string texte;
    switch (code) {
    case 1: texte = LoadLangString(37023); break;
    case 10:
        if (detail && *detail != 0) {
            texte = FormatLangArgs(37090, {unsigned(*detail)});
        } else {
            texte = LoadLangString(37024);
        }
        break;
    case 11: texte = LoadLangString(37025); break;
    case 20: texte = LoadLangString(37027); break;
    case 40: texte = LoadLangString(37032); break;
    case 50: texte = LoadLangString(37084); break;
    case 60: texte = LoadLangString(37083); break;
    default: texte = LoadLangString(DLL_MSG_ERREUR_INCONNUE); break;
    }
    return ReportDllError(DC45_MSG_FORMAT, DllErrorText(texte, detailId), code, platform::MB_ICONERROR);
}

bool CDllDC45::ReadVersion(SDllVersion* version)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC45_MSG_ENTREE)) {
        return false;
    }
    uint16_t detail = 0;
    void* logicdefs = m_pEnsemble ? m_pEnsemble->modeleLogique.GetHandle() : nullptr;
    const int32_t code =
        m_pEntree(PROGPARSE_CMD_VERSION, version, nullptr, nullptr, logicdefs, &detail, DecompAllocObjet, DecompFreeObjet);
    if (code != 0) {
        ShowError(uint32_t(code), &detail, 0);
        return false;
    }
    SetVersion(version);
    return true;
}

bool CDllDC45::Decompile(SModeleProgramme* modele, const SImageProgramme* image, uint32_t* out)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC45_MSG_ENTREE)) {
        return false;
    }
    uint16_t detail = 0;
    void* logicdefs = m_pEnsemble ? m_pEnsemble->modeleLogique.GetHandle() : nullptr;
    const int32_t code = m_pEntree(PROGPARSE_CMD_DECOMPILER, nullptr, modele, image, logicdefs, &detail,
                                   DecompAllocObjet, DecompFreeObjet);
    if (out) {
        *out = uint32_t(code);
    }
    if (code != 0) {
        ShowError(uint32_t(code), &detail, 0);
        return false;
    }
    return true;
}

// ---- serial link

bool CDllDC47::Load(const std::string& path)
{
    return LoadDll(path) && BindEntry("SERIALLINK", m_pEntree, DC47_MSG_ENTREE);
}

void CDllDC47::Unload()
{
    CDllBase::Unload();
    m_pEntree = nullptr;
}

int CDllDC47::ShowError(uint32_t code, uint32_t detailId)
{
    // No code of this library has a text of its own; the number beside the general text tells
    // failures apart.
    const std::string texte = DllErrorText(LoadLangString(DLL_MSG_ERREUR_INCONNUE), detailId);
    return ReportDllError(DC47_MSG_FORMAT, texte, code, platform::MB_ICONERROR);
}

bool CDllDC47::ReadVersion(SDllVersion* version)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC47_MSG_ENTREE)) {
        return false;
    }
    const int32_t code = m_pEntree(SERIALLINK_VERSION, version, nullptr, 0, 0, nullptr);
    if (code != 0) {
        ShowError(uint32_t(code), 0);
        return false;
    }
    SetVersion(version);
    return true;
}
