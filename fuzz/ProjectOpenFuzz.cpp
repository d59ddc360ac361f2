// The project file as the program opens it: the input is the whole file,
// opened through File > Open in the running program (its views made before
// the file is read, as the program makes them), then every view of the
// document drawn as the screen would show it, and the document closed.
#include "ProgrammeFuzz.h"

#include "core/BaseKinds.h"

#include <QWidget>

namespace {

std::string g_chemin;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::DemarrerProgramme();
    g_chemin = (fuzz::Scratch() / "projet.qy2").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WriteFile(g_chemin, data, size);
    if (CIhmProjetDoc* doc = fuzz::OuvrirProjetFuzz(g_chemin)) {
        for (uint32_t kind : {OBJ_VUE_EDIT, OBJ_VUE_SUPERVISION, OBJ_VUE_FACE_AVANT, OBJ_VUE_LD_EDIT,
                 OBJ_VUE_LD_FACE_AVANT, OBJ_VUE_LD_PARAM, OBJ_VUE_LD_TEXTES})
            if (auto* vue = dynamic_cast<QWidget*>(doc->GetLiveObjet(kind)))
                vue->grab();
    }
    fuzz::FermerDocuments();
    return 0;
}
