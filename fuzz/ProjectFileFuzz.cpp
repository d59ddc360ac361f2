// The project file: the input is the whole file, opened into a project
// document as the program opens it (header, pictures, general settings,
// module, program image, block graph and views).
#include "ProjetFuzz.h"

#include "core/BaseException.h"
#include "documents/IhmProjetDoc.h"

namespace {

std::string g_path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProjects();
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
