// The module catalogue and its texts: the first input byte chooses which of
// the two files the rest of the input replaces; the other one is the shipped
// file. The catalogue is read as start-up reads it.
#include "FuzzSupport.h"

#include "core/BaseException.h"
#include "core/DevCatalogue.h"

#include <filesystem>

namespace {

std::filesystem::path g_catalogue;
std::filesystem::path g_textes;
// The shipped file the last input replaced, to be put back before the next
// input replaces the other one.
const std::filesystem::path* g_remplace = nullptr;

void Restaurer(const std::filesystem::path& file, const char* shipped)
{
    if (g_remplace == &file)
        std::filesystem::copy_file(fuzz::SourceFile(shipped), file, std::filesystem::copy_options::overwrite_existing);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Silence();
    g_catalogue = fuzz::Scratch() / DEV_FICHIER_CATALOGUE;
    g_textes = fuzz::Scratch() / "Q2Txtctl_0.tq2";
    const auto copy = std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy_file(fuzz::SourceFile("data/Q2Ctlg/Q2dc15_ctlg.tq2"), g_catalogue, copy);
    std::filesystem::copy_file(fuzz::SourceFile("data/Q2Ctlg/Q2Txtctl_0.tq2"), g_textes, copy);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool textes = (data[0] & 1) != 0;
    if (textes) {
        Restaurer(g_catalogue, "data/Q2Ctlg/Q2dc15_ctlg.tq2");
        fuzz::WriteFile(g_textes, data + 1, size - 1);
        g_remplace = &g_textes;
    } else {
        Restaurer(g_textes, "data/Q2Ctlg/Q2Txtctl_0.tq2");
        fuzz::WriteFile(g_catalogue, data + 1, size - 1);
        g_remplace = &g_catalogue;
    }
    CDevCatalogue catalogue;
    catalogue.SetLangue(0);
    try {
        catalogue.Load(g_catalogue.string(), nullptr);
    } catch (const CBaseException&) {
    }
    return 0;
}
