// The previous-generation project reader: the input is the whole ".qrn"
// file, read with a module that has inputs so that renumbering runs too.
#include "FuzzSupport.h"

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
    fuzz::Silence();
    g_path = (fuzz::Scratch() / "ancien.qrn").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WriteFile(g_path, data, size);
    CIhmQ1Extraction extraction(g_path, Module);
    if (!extraction.Load() && !extraction.GetLignes().empty()) {
        __builtin_trap();
    }
    return 0;
}
