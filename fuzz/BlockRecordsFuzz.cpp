// The records of blocks as the clipboard and the project file carry them:
// the first input byte chooses the medium, the next two the block type
// among those the program knows, and the rest is the block's record, read
// into a fresh block of that type. Every registered loader of the block
// model is exercised through its type's record.
#include "FuzzSupport.h"

#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "core/BaseBuffer.h"
#include "core/BaseException.h"
#include "ladder/FctStandardLD.h"

#include <memory>
#include <vector>

namespace {

std::vector<uint16_t> g_types;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Silence();
    CFctGraphe::RegisterLoaders();
    RegisterBlocsLd();
    CFctGraphe::CreatePrototypesFbd();
    CFctGraphe::CreatePrototypesLd();
    for (uint32_t type = 1; type < 1024; ++type) {
        std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBlocData(static_cast<uint16_t>(type)));
        if (bloc)
            g_types.push_back(static_cast<uint16_t>(type));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || g_types.empty())
        return 0;
    const uint32_t medium = (data[0] & 1) ? MEDIUM_PRESSE_PAPIER : MEDIUM_FICHIER;
    const uint8_t format = static_cast<uint8_t>(7 + (data[0] >> 1) % 14);
    const uint16_t type = g_types[(data[1] | data[2] << 8) % g_types.size()];
    std::vector<uint8_t> bytes(data + 3, data + size);
    std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBlocData(type));
    if (!bloc)
        return 0;
    CBaseBuffer in(false, medium);
    in.SetVersion(0, 0, 0, format);
    in.SetBuffer(bytes.data(), bytes.size());
    try {
        bloc->Serialize(in);
    } catch (const CBaseException&) {
    }
    return 0;
}
