// The previous-generation project import: the input is the whole ".qrn"
// file. The reader runs alone first, with a module that has inputs so that
// renumbering runs too; then the file is opened into a ladder project as
// the program opens it, so that the rung lines, links and element settings
// it brings are placed into the new grid.
#include "ProjetFuzz.h"

#include "core/BaseException.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmLdDoc.h"
#include "documents/IhmQ1Import.h"
#include "ladder/IhmQ1Extraction.h"

namespace {

std::string g_path;

SIhmQ1Module Module(const std::string& reference)
{
    return SIhmQ1Module{reference, {"I1", "I2", "I3", "I4", "I5", "I6", "IB", "IC"}, {"IB", "IC"}};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProjects();
    IhmDocServices().importFile = &IhmImporterQ1;
    g_path = (fuzz::Scratch() / "ancien.qrn").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WriteFile(g_path, data, size);
    {
        CIhmQ1Extraction extraction(g_path, Module);
        if (!extraction.Load() && !extraction.GetLignes().empty()) {
            __builtin_trap();
        }
    }
    CIhmLdDoc doc;
    try {
        doc.OnOpenDocument(g_path);
    } catch (const CBaseException&) {
    }
    return 0;
}
