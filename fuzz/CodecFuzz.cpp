// The module program codec on the bytes of a program area read from a
// module: the first input byte chooses the memory map (simulated module or
// module) and the rest is the area. A decoded program is listed, its
// parameters read from the same bytes, and encoded again.
#include "CodecFixture.h"

#include <memory>
#include <vector>

using namespace progload;
using namespace progload::test;

namespace {

struct Etat {
    FakeDefs defs;
    STableMetier metiers = Metiers({0, 241, 0xFFFF});
    SListeVariables bits{};
    SListeVariables mots{};
    SListeVariables params{};
};
std::unique_ptr<Etat> g_etat;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_etat = std::make_unique<Etat>();
    FakeDefs& defs = g_etat->defs;
    defs.Add(23, {2}, {2});
    defs.Add(5, {2, 2, 2}, {2, 5, 5}, {5}, {2, 7, 9}, {5, 1, 1, 1});
    defs.Add(9, {2, 5, 5}, {5}, {}, {}, {5, 5, 5});
    defs.Add(12, {}, {5}, {}, {}, {}, true);
    defs.Add(14, {}, {}, {}, {7}, {}, true);
    defs.Add(241, {2}, {2});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Etat& e = *g_etat;
    const SCarteMemoire carte = (data[0] & 1) ? CarteSimu() : CarteModule();
    // Exactly the area's bytes on the heap.
    const std::vector<uint8_t> octets(data + 1, data + size);
    std::vector<uint32_t> mots(2048);
    if (DecoderProgramme(octets.data(), octets.size(), mots.data(), mots.size(), e.metiers, carte, e.defs) != 0)
        return 0;
    if (ListerVariables(mots.data(), mots.size(), e.bits, e.mots, carte, e.defs) == 0) {
        (void)LireBits(octets.data(), octets.size(), e.bits, carte);
        (void)LireMots(octets.data(), octets.size(), e.mots, carte);
    }
    if (ListerParametres(mots.data(), mots.size(), e.params, carte, octets.data(), octets.size(), e.defs) == 0)
        (void)LireParametres(octets.data(), octets.size(), e.params, carte);
    std::vector<uint8_t> encore(octets.size() + 16);
    size_t ecrits = 0;
    (void)CoderProgramme(mots.data(), mots.size(), encore.data(), encore.size(), ecrits, e.metiers, carte, e.defs);
    if (ecrits > encore.size())
        __builtin_trap();
    return 0;
}
