// Writes the straight-line native translation of the ladder benchmark's
// function list: the rung evaluation written out rung by rung from the rung
// table (each coil set from the AND of its row's contacts, read from and
// written to the memory bytes), then one call of an inline element function
// of LadderNativeOps.h per element that runs, every operand a constant, and
// so is every setting the element reads from the parameter area (modes, time
// bases, presets, input and output numbers): the translation of a program
// knows them. An element runs while its execution bit is set, that is while
// a cell of the rung table names it: the translation leaves out the others.
// Stops with an error on what it does not translate (a code it does not
// know, a rung with a branch, a setting it has no form for), so that the
// list and its translation cannot part.
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "LadderBenchProgram.h"
#include "NativeList.h"

namespace {

const std::vector<uint8_t> kList = bench::Program();

// The parameter area as the benchmark fills it.
std::vector<uint8_t> ParamArea()
{
    std::vector<uint8_t> area(8192, 0);
    for (const auto& [at, bytes] : bench::Parameters())
        std::copy(bytes.begin(), bytes.end(), area.begin() + at);
    return area;
}
const std::vector<uint8_t> kParam = ParamArea();

[[noreturn]] void Refuse(const char* what, unsigned value)
{
    std::fprintf(stderr, "no translation of %s %u\n", what, value);
    std::exit(1);
}

// The rung table at a simulated address of the parameter area.
std::vector<uint8_t> TableAt(uint32_t at)
{
    if (at != bench::Param(bench::kTableAt))
        Refuse("a rung table at", at);
    return bench::RungTable();
}

uint16_t Cell(const std::vector<uint8_t>& table, unsigned row, unsigned col)
{
    const size_t at = 2 + 2 * (6 * row + col);
    return static_cast<uint16_t>(table[at] | table[at + 1] << 8);
}

// The execution bits: every item above 1 that a cell names.
std::set<unsigned> Executing(const std::vector<uint8_t>& table)
{
    std::set<unsigned> items;
    for (unsigned i = 0; i < 6u * table[0]; ++i)
        if (const unsigned item = Cell(table, i / 6, i % 6) & 0x3FF; item > 1)
            items.insert(item);
    return items;
}

// Bit n of the bit memory as a C++ expression on its byte.
std::string BitByte(unsigned n) { return "m.bits[" + std::to_string(n / 8) + "]"; }
std::string BitMask(unsigned n) { return std::to_string(1u << (n % 8)); }

// Rows of five contacts joined left to right without a branch, each with a
// coil: power at the coil is the AND of the contacts, a negated contact
// passing power while its bit is clear. Bit 0 is cleared and bit 1 (the
// wires) set before the first rung; no coil writes them, so bit 0 stays
// clear (the clearing after each coil does nothing) and a wire passes power
// on as it stands.
void Rungs(const std::vector<uint8_t>& table)
{
    std::printf("    m.bits[0] = static_cast<uint8_t>((m.bits[0] & ~1) | 2);\n");
    for (unsigned r = 0; r < table[0]; ++r) {
        std::string power;
        for (unsigned c = 0; c < 5; ++c) {
            const uint16_t cell = Cell(table, r, c);
            if ((cell & 0xC000) != 0 || (cell & 0x3000) != 0x3000 || (cell & 0x3FF) == 0)
                Refuse("a rung with a branch or a gap, row", r);
            const unsigned n = cell & 0x3FF;
            const bool negated = (cell & 0x400) != 0;
            if (n == 1 && !negated)
                continue; // a wire
            if (!power.empty())
                power += " && ";
            power += '(';
            power += BitByte(n);
            power += " & ";
            power += BitMask(n);
            power += negated ? ") == 0" : ") != 0";
        }
        const unsigned coil = Cell(table, r, 5) & 0x3FF;
        if (coil <= 1)
            Refuse("a rung whose coil is bit 0 or the wire bit, row", r);
        if (power.empty())
            power = "true";
        const std::string byte = BitByte(coil), mask = BitMask(coil);
        std::printf("    %s = static_cast<uint8_t>(%s ? %s | %s : %s & ~%s);\n", byte.c_str(), power.c_str(),
                    byte.c_str(), mask.c_str(), byte.c_str(), mask.c_str());
    }
}

// The parameter bytes at the address operand at `at` of the list.
const uint8_t* Setting(const bench::SListReader& list, size_t at)
{
    const uint32_t a = list.U32(at);
    if (a >> 16 != kSimBaseParam >> 16 || a - kSimBaseParam + 8 > kParam.size())
        Refuse("a setting outside the parameter area at", a);
    return kParam.data() + (a - kSimBaseParam);
}

int16_t SettingWord(const bench::SListReader& list, size_t at)
{
    const uint8_t* p = Setting(list, at);
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

} // namespace

int main()
{
    const bench::SListReader list{kList};
    std::printf("// Generated from the ladder benchmark's function list; do not edit.\n"
                "#include \"LadderNativeOps.h\"\n\nnamespace bench::native {\n\nvoid Pass(Mem& m)\n{\n");
    // The rung table, and with it the execution bits, comes with the first
    // entry.
    if (kList[0] != 159)
        Refuse("a list that does not start with the rung evaluation, code", kList[0]);
    std::set<unsigned> executing;
    size_t pos = 0;
    while (kList[pos] != 0) {
        const uint8_t code = kList[pos];
        const size_t at = pos + 3;
        const auto e = [&list, at](unsigned off) { return list.Bit(at + off); };
        const auto a = [&list, at](unsigned off) { return list.Addr(at + off); };
        // The bit whose execution bit gates the element.
        const auto runs = [&](unsigned off) { return executing.count(list.U16(at + off)) != 0; };
        // A setting: the parameter bytes at an address operand; a word of
        // them as a constant.
        const auto setting = [&list, at](unsigned off) { return Setting(list, at + off); };
        const auto word = [&list, at](unsigned off) { return std::to_string(SettingWord(list, at + off)); };
        unsigned len = 0;
        std::string call;
        switch (code) {
        case 159: {
            len = 4;
            const std::vector<uint8_t> table = TableAt(list.U32(at));
            executing = Executing(table);
            Rungs(table);
            break;
        }
        case 161: {
            len = 6;
            // Inputs 1-16 only.
            const auto k = static_cast<uint8_t>(setting(2)[0] - 1);
            if (runs(0) && ((k & 0xE0) != 0 || k >= 16))
                Refuse("input code", k);
            if (runs(0))
                call = "LdInput(m, " + e(0) + ", " + std::to_string(k) + ")";
            break;
        }
        case 152:
            len = 22;
            if (runs(0))
                call = std::string("LdCounter<") + (setting(18)[1] != 0 ? "true" : "false") + ">(m, " + e(0) + ", "
                       + e(2) + ", " + e(4) + ", " + e(6) + ", " + a(8) + ", " + word(12) + ", " + e(16) + ")";
            break;
        case 153: {
            len = 44;
            const unsigned mode = setting(40)[1];
            if (runs(0) && (mode < 1 || mode > 11))
                Refuse("timer mode", mode);
            if (runs(0))
                call = "LdTimer<" + std::to_string(mode) + ", " + std::to_string(SettingWord(list, at + 22) & 0xFF)
                       + ">(m, " + e(0) + ", " + e(2) + ", " + e(4) + ", " + a(6) + ", " + a(10) + ", " + word(14)
                       + ", " + word(18) + ", " + e(26) + ", " + a(28) + ", " + a(32) + ", " + e(36) + ", " + e(38)
                       + ")";
            break;
        }
        case 166: {
            len = 20;
            // Outputs 1-16 only.
            const auto out = static_cast<uint8_t>(setting(16)[1] - 1);
            if (out >= 16)
                Refuse("output code", out);
            call = "LdOutput(m, " + e(0) + ", " + e(2) + ", " + e(4) + ", " + e(6) + ", " + e(8) + ", " + e(10)
                   + ", " + a(12) + ", " + std::to_string(out) + ")";
            break;
        }
        default:
            Refuse("function code", code);
        }
        if (!call.empty())
            std::printf("    %s;\n", call.c_str());
        pos = at + len;
    }
    std::printf("}\n\n} // namespace bench::native\n");
    return 0;
}
