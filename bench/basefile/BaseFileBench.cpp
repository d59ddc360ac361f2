// The file archive over a stream shaped like a 256-block project: per block
// its kind, identity, type, number, position, flags, a dozen parameter words,
// pin records and a comment, read and written field by field as the object
// loader and the project save do.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/BaseFile.h"

namespace {

constexpr int kBlocks = 256;

// Field order and widths must stay in step with ReadProject: the stream holds no tags, so a field
// added here alone would shift every later read.
void WriteProject(CBaseFile& f)
{
    // 13 bytes are the twelve characters and their terminating zero.
    f.WriteBytes("ALDERVANE_Q2", 13);
    for (int b = 0; b < kBlocks; ++b) {
        f.WriteDWord(0x20000004);
        f.WriteDWord(static_cast<uint32_t>(1000 + b));
        // Types run from 1 to 86 and start over: block 85 gets 86, block 86 gets 1.
        f.WriteWord(static_cast<uint16_t>(1 + b % 86));
        f.WriteWord(static_cast<uint16_t>(b + 1));
        f.WriteDWord(static_cast<uint32_t>(40 * b));
        f.WriteDWord(static_cast<uint32_t>(30 * b));
        f.WriteByte(1);
        // The largest word is 11 * 255 = 2805, so the cast to 16 bits loses nothing.
        for (int p = 0; p < 12; ++p)
            f.WriteWord(static_cast<uint16_t>(p * b));
        for (int pin = 0; pin < 4; ++pin) {
            f.WriteDWord(static_cast<uint32_t>(b * 4 + pin));
            f.WriteByte(static_cast<uint8_t>(pin));
        }
        // One block in four carries text, 64 of 256; the others write an empty string, so both
        // cases are timed.
        f.WriteString(b % 4 == 0 ? "a comment on this block" : "");
    }
}

void ReadProject(CBaseFile& f)
{
    std::string text;
    f.ReadFixedString(text, 12);
    uint8_t b8;
    uint16_t w;
    uint32_t d;
    for (int b = 0; b < kBlocks; ++b) {
        f.ReadDWord(d);
        f.ReadDWord(d);
        f.ReadWord(w);
        f.ReadWord(w);
        f.ReadDWord(d);
        f.ReadDWord(d);
        f.ReadByte(b8);
        for (int p = 0; p < 12; ++p)
            f.ReadWord(w);
        for (int pin = 0; pin < 4; ++pin) {
            f.ReadDWord(d);
            f.ReadByte(b8);
        }
        f.ReadString(text);
    }
    // Keeps the last double word read in use, so the compiler cannot treat it as a dead result.
    benchmark::DoNotOptimize(d);
}

// The process id keeps two runs at the same time from writing each other's file.
std::string Path()
{
    return "/tmp/quarn-basefile-bench-" + std::to_string(getpid()) + ".bin";
}

void BM_ReadProjectFields(benchmark::State& state)
{
    const std::string path = Path();
    {
        // The file is written once and closed before the loop, so only open, read and close are
        // timed.
        CBaseFile out(true);
        if (!out.Create(path)) {
            state.SkipWithError("cannot create the file");
            return;
        }
        WriteProject(out);
        out.Close();
    }
    for (auto _ : state) {
        CBaseFile in(false);
        in.Open(path);
        ReadProject(in);
        in.Close();
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadProjectFields)->Unit(benchmark::kMicrosecond);

void BM_WriteProjectFields(benchmark::State& state)
{
    const std::string path = Path();
    for (auto _ : state) {
        CBaseFile out(true);
        out.Create(path);
        WriteProject(out);
        out.Close();
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteProjectFields)->Unit(benchmark::kMicrosecond);

} // namespace
