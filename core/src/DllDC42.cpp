// Compiler library wrapper and compile thread.
#include "core/DllDC42.h"

#include <cstring>
#include <system_error>
#include <thread>

#include "core/DllEnsemble.h"
#include "core/LangString.h"

namespace {

// The one compile argument block; BeginCompile writes it, the thread copies it.
SArgsCompilation s_ArgsCompilation;

uint32_t TexteCode(uint32_t code)
{
    switch (code) {
    case 1: return 37023;
    case 10: return 37024;
    case 20: return 37025;
    case 30: return 37026;
    case 40: return 37027;
    case 50: return 37028;
    case 52: return 37210;
    case 60: case 61: return 37029;
    case 70: case 71: case 72: case 73: case 74: return 37030;
    case 80: return 37032;
    case 81: return 37033;
    case 82: return 37097;
    case 83: return 37034;
    case 84: return 37035;
    case 90: return 37036;
    case 91: return 37152;
    default: return DLL_MSG_ERREUR_INCONNUE;
    }
}

} // namespace

bool CDllDC42::Load(const std::string& path)
{
    return LoadDll(path) && BindEntry(PROGBUILD_NOM_ENTREE, m_pEntree, DC42_MSG_ENTREE);
}

void CDllDC42::Unload()
{
    CDllBase::Unload();
    m_pEntree = nullptr;
}

bool CDllDC42::ReadVersion(SDllVersion* version)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC42_MSG_ENTREE)) {
        return false;
    }
    void* logicdefs = m_pEnsemble ? m_pEnsemble->modeleLogique.GetHandle() : nullptr;
    const int32_t code = m_pEntree(PROGBUILD_CMD_VERSION, version, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                                   nullptr, nullptr, logicdefs);
    if (code != 0) {
        ShowError(uint32_t(code), 0);
        return false;
    }
    SetVersion(version);
    return true;
}

void CDllDC42::GetErrorText(uint32_t code, std::string& texte)
{
    texte = LoadLangString(TexteCode(code));
}

int CDllDC42::ShowError(uint32_t code, uint32_t detailId)
{
    std::string texte;
    GetErrorText(code, texte);
    texte = DllErrorText(texte, detailId);
    const unsigned style = detailId == DC42_MSG_CONTINUER ? platform::MB_YESNO : platform::MB_ICONERROR;
    return ReportDllError(DC42_MSG_FORMAT, texte, code, style);
}

bool CDllDC42::BeginCompile(int32_t commande, SModeleProgramme* modele, uint16_t codeModule,
                            uint16_t codeExtension1, uint16_t codeExtension2, SImageProgramme* image,
                            SRapportRessources* rapport, uint32_t* resultat, platform::Event* evenement)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC42_MSG_ENTREE)) {
        return false;
    }
    SArgsCompilation& a = s_ArgsCompilation;
    a.commande = commande;
    a.version = nullptr;
    a.modele = modele;
    a.codeModule = codeModule;
    a.codeExtension1 = codeExtension1;
    a.codeExtension2 = codeExtension2;
    a.image = image;
    a.rapport = rapport;
    a.hLogicDefs = m_pEnsemble ? m_pEnsemble->modeleLogique.GetHandle() : nullptr;
    a.evenement = evenement;
    a.resultat = resultat;
    try {
        // The thread works on its own copy of the block, taken before this
        // call returns, so that the next compilation's block cannot reach it.
        std::thread([args = s_ArgsCompilation, entree = m_pEntree] { CompileThread(&args, entree); }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CDllDC42::CompileThread(const SArgsCompilation* args, ProgBuildFn entree)
{
    const SArgsCompilation a = *args;
    if (a.image) {
        std::memset(a.image, 0, sizeof(SImageProgramme));
    }
    // The compiler reads the extension codes as bytes; a code of 0 means no
    // extension and is passed as no address at all.
    const uint16_t codeModule = a.codeModule;
    const uint8_t ext1 = uint8_t(a.codeExtension1);
    const uint8_t ext2 = uint8_t(a.codeExtension2);
    const int32_t code = entree(a.commande, a.version, a.modele, &codeModule, a.codeExtension1 ? &ext1 : nullptr,
                                a.codeExtension2 ? &ext2 : nullptr, 0, a.image, a.rapport, TableCaracteresLadder(),
                                a.hLogicDefs);
    if (a.resultat) {
        *a.resultat = uint32_t(code);
    }
    if (a.evenement) {
        a.evenement->Set();
    }
}

bool IsErreurCompilateur(uint32_t code)
{
    switch (code) {
    case 0: case 70: case 71: case 72: case 73: case 74: case 90:
        return false;
    default:
        return true;
    }
}

const uint32_t* TableCaracteresLadder()
{
    static const auto table = [] {
        struct Table {
            uint32_t valeurs[29];
        } t{};
        const char* caracteres = "123456789ABCDEFGHJKLNPQRSTUV";
        t.valeurs[0] = 28;
        for (int i = 0; i < 28; ++i) {
            t.valeurs[1 + i] = uint8_t(caracteres[i]);
        }
        return t;
    }();
    return table.valeurs;
}
