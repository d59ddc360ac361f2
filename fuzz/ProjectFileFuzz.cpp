// The project file: the input is the whole file, opened into a project
// document as the program opens it (header, pictures, general settings,
// module, program image, block graph and views).
#include "FuzzSupport.h"

#include "blocks/FctGraphe.h"
#include "core/BaseException.h"
#include "core/DevCatalogue.h"
#include "editors/IhmProjetDoc.h"
#include "ladder/FctStandardLD.h"
#include "platform/Paths.h"

namespace {

std::string g_path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Silence();
    platform::SetProgramFolder(fuzz::Scratch().string());
    DevCatalogue().Load(fuzz::SourceFile("data/Q2Ctlg/Q2dc15_ctlg.tq2"), nullptr);
    CFctGraphe::RegisterLoaders();
    RegisterBlocsLd();
    CFctGraphe::CreatePrototypesFbd();
    CFctGraphe::CreatePrototypesLd();
    g_path = (fuzz::Scratch() / "projet.qy2").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WriteFile(g_path, data, size);
    for (int langage : {FCT_LANGAGE_FBD, FCT_LANGAGE_LADDER}) {
        CIhmProjetDoc doc(langage);
        try {
            doc.OnOpenDocument(g_path);
        } catch (const CBaseException&) {
        }
    }
    return 0;
}
