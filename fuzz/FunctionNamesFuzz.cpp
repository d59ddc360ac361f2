// The function-name texts "Q2TxtCls_<language>.tq2": the input is the whole
// file, read after the block prototypes exist, as start-up reads it.
#include "FuzzSupport.h"

#include "blocks/FctCatalogueTextes.h"
#include "blocks/FctGraphe.h"
#include "core/BaseException.h"
#include "ladder/FctStandardLD.h"

namespace {

std::string g_path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Silence();
    CFctGraphe::RegisterLoaders();
    RegisterBlocsLd();
    CFctGraphe::CreatePrototypesFbd();
    CFctGraphe::CreatePrototypesLd();
    g_path = (fuzz::Scratch() / "Q2TxtCls_0.tq2").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WriteFile(g_path, data, size);
    CFctCatalogueTextes textes;
    try {
        textes.Load(g_path.c_str());
    } catch (const CBaseException&) {
    }
    return 0;
}
