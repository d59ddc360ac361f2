// A program of 400 blocks (a discrete input, a chain of NOT blocks, a
// discrete output) written to a fake module over a pseudo-terminal through
// progload and seriallink, as the program does. Reports the characters on the
// line (requests and replies) per payload byte and the requests per second,
// with the port held open (argument 3) and opened around each block (0).
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstring>
#include <memory>

#include "ChainProgram.h"
#include "abi/ProgLoad.h"
#include "abi/SerialLink.h"
#include "fakemodule/FakeModulePty.h"

namespace {

struct Libraries {
    void* logic = bench::OpenLibrary("logicdefs.so");
    void* link = bench::OpenLibrary("seriallink.so");
    void* loader = bench::OpenLibrary("progload.so");
    ProgLoadFn entry = loader ? reinterpret_cast<ProgLoadFn>(dlsym(loader, PROGLOAD_NOM_ENTREE)) : nullptr;
    PFN_SERIALLINK serial = link ? reinterpret_cast<PFN_SERIALLINK>(dlsym(link, "SERIALLINK")) : nullptr;
};

Libraries& Libs() {
    static Libraries libs;
    return libs;
}

std::unique_ptr<SDescModule> Description() {
    auto d = std::make_unique<SDescModule>();
    std::memset(d.get(), 0, sizeof *d);
    d->code = 2;
    d->sortiesBit = {512, 2};
    d->sortiesByte = {128, 2};
    d->viBit = {64, 2};
    d->viByte = {64, 2};
    d->parametres = {1024, 2};
    d->programmeByte = 4096;
    d->programmeInitByte = 1024;
    d->nbSlotsMetier = 8;
    return d;
}

// Characters of a request frame and of its reply: ":" + hex pairs + CR LF.
size_t LineCharacters(const testsupport::ModuleRequest& r) {
    const size_t reply = r.function == 3 ? 2 * (3u + r.count + 1u) : 2 * 8u;
    return r.frame.size() + 1 + reply + 2;
}

void WriteProgramToModule(benchmark::State& state) {
    Libraries& l = Libs();
    if (!l.entry || !l.logic || !l.serial) {
        state.SkipWithError("libraries not found");
        return;
    }
    testsupport::FakeModulePty pty;
    pty.Module().SetIdentification(0x7040, 0x7100, 0x2A00);
    auto desc = Description();
    auto image = bench::ChainImage();
    SLinkPortRecord record{};
    record.portHandle = -1;
    std::strncpy(record.portName, pty.PortName().c_str(), sizeof record.portName - 1);
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    const bool held = state.range(0) == 3;
    if (held && l.serial(SERIALLINK_OPEN, nullptr, bytes, 0, 0, nullptr) != 0) {
        state.SkipWithError("port not opened");
        return;
    }
    record.portState = static_cast<uint8_t>(state.range(0));

    SArgsChargeur a;
    a.cible = PROGLOAD_CIBLE_MODULE;
    a.liaison = bytes;
    a.descModule = desc.get();
    a.hLogicDefs = l.logic;
    a.hSerialLink = l.link;
    a.image = image.get();
    size_t requests = 0;
    size_t characters = 0;
    size_t payload = 0;
    for (auto _ : state) {
        pty.Module().ClearRequests();
        a.commande = PROGLOAD_CMD_PROTECTION;
        const int32_t permission = AppelerChargeur(l.entry, a);
        a.commande = PROGLOAD_CMD_ECRIRE_PROGRAMME;
        if (permission != PROGLOAD_SANS_MOT_DE_PASSE || AppelerChargeur(l.entry, a) != PROGLOAD_OK) {
            state.SkipWithError("write failed");
            break;
        }
        for (const auto& r : pty.Module().Requests()) {
            ++requests;
            characters += LineCharacters(r);
            payload += r.count;
        }
    }
    if (held)
        l.serial(SERIALLINK_CLOSE, nullptr, bytes, 0, 0, nullptr);
    state.counters["chars_per_payload_byte"] =
        benchmark::Counter(payload ? double(characters) / double(payload) : 0.0);
    state.counters["requests_per_s"] = benchmark::Counter(double(requests), benchmark::Counter::kIsRate);
    state.counters["payload_bytes"] =
        benchmark::Counter(double(payload), benchmark::Counter::kAvgIterations);
}
BENCHMARK(WriteProgramToModule)->Arg(3)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
