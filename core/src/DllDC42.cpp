// Compiler library wrapper and compile thread.
#include "core/DllDC42.h"

#include <cstring>

#include "core/DllEnsemble.h"
#include "core/LangString.h"

namespace {

// Several codes share one text: 60 and 61 give 37029, 70 to 74 give 37030. The message still shows
// the code itself, which ShowError passes on beside the text.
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
    // The compiler library is given the handle of the logic-model library. Without an ensemble it
    // gets null.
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
    // With the "continue" detail the message becomes a yes/no question, so in that case the caller
    // must read the returned answer.
    const unsigned style = detailId == DC42_MSG_CONTINUER ? platform::MB_YESNO : platform::MB_ICONERROR;
    return ReportDllError(DC42_MSG_FORMAT, texte, code, style);
}

// Gathers everything the compilation needs in one shared record and starts a worker on it. The
// result is null when the entry is missing or the worker does not start. Otherwise the caller
// shares the record with the worker and finds the image and the report in it once the work is
// done.
PCompilation CDllDC42::BeginCompile(int32_t commande, std::shared_ptr<SModeleProgramme> modele, uint16_t codeModule,
                                    uint16_t codeExtension1, uint16_t codeExtension2)
{
    if (!CheckEntry(reinterpret_cast<const void*>(m_pEntree), DC42_MSG_ENTREE)) {
        return nullptr;
    }
    auto compilation = std::make_shared<CCompilation>();
    compilation->commande = commande;
    compilation->modele = std::move(modele);
    compilation->codeModule = codeModule;
    compilation->codeExtension1 = codeExtension1;
    compilation->codeExtension2 = codeExtension2;
    compilation->hLogicDefs = m_pEnsemble ? m_pEnsemble->modeleLogique.GetHandle() : nullptr;
    compilation->image = std::make_unique<SImageProgramme>();
    // The entry is captured by value and the other inputs lie in the record, so the worker does
    // not go back to this wrapper's members.
    const bool lance = platform::Travail::Lancer(compilation, [entree = m_pEntree](platform::Travail& t) {
        return CompileThread(static_cast<CCompilation&>(t), entree);
    });
    return lance ? compilation : nullptr;
}

uint32_t CDllDC42::CompileThread(CCompilation& c, ProgBuildFn entree)
{
    // The image starts as zero bytes, so whatever the compiler leaves unwritten reads as 0.
    std::memset(c.image.get(), 0, sizeof(SImageProgramme));
    // The compiler reads the extension codes as bytes; a code of 0 means no
    // extension and is passed as no address at all.
    const uint16_t codeModule = c.codeModule;
    const uint8_t ext1 = uint8_t(c.codeExtension1);
    const uint8_t ext2 = uint8_t(c.codeExtension2);
    const int32_t code = entree(c.commande, nullptr, c.modele.get(), &codeModule, c.codeExtension1 ? &ext1 : nullptr,
                                c.codeExtension2 ? &ext2 : nullptr, 0, c.image.get(), &c.rapport,
                                TableCaracteresLadder(), c.hLogicDefs);
    return uint32_t(code);
}

bool IsErreurCompilateur(uint32_t code)
{
    // Codes 0, 70 to 74 and 90 are the exceptions; a code that is not listed here counts as a
    // compiler error.
    switch (code) {
    case 0: case 70: case 71: case 72: case 73: case 74: case 90:
        return false;
    default:
        return true;
    }
}

const uint32_t* TableCaracteresLadder()
{
    // Built once, on the first call; the language makes that safe between compile threads, and the
    // pointer stays good until the program ends. Slot 0 holds the count, the characters follow:
    // valeurs[0] is 28, valeurs[1] is '1' (49) and valeurs[10] is 'A' (65). The digit 0 and the
    // letters I, M and O are not in the set. The count, the loop bound and the array size of 29
    // must change together with the string.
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
