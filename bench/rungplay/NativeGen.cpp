// Writes the straight-line native translation of the ladder benchmark's
// function list: the rung evaluation written out rung by rung from the rung
// table (each coil set from the AND of its row's contacts), then one call of
// an inline element function of LadderNativeOps.h per element that runs,
// every operand a constant. An element runs while its execution bit is set,
// that is while a cell of the rung table names it: the translation leaves
// out the others. Stops with an error on what it does not translate (a code
// it does not know, a rung with a branch), so that the list and its
// translation cannot part.
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "LadderBenchProgram.h"
#include "NativeList.h"

namespace {

const std::vector<uint8_t> kList = bench::Program();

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

// Rows of five contacts joined left to right without a branch, each with a
// coil: power at the coil is the AND of the contacts, a negated contact
// passing power while its bit is clear. Bit 0 is cleared after each coil,
// bit 1 (the wires) set before the first rung.
void Rungs(const std::vector<uint8_t>& table)
{
    std::printf("    SetB(m, 0, false);\n    SetB(m, 1, true);\n");
    for (unsigned r = 0; r < table[0]; ++r) {
        std::string power;
        for (unsigned c = 0; c < 5; ++c) {
            const uint16_t cell = Cell(table, r, c);
            if ((cell & 0xC000) != 0 || (cell & 0x3000) != 0x3000 || (cell & 0x3FF) == 0)
                Refuse("a rung with a branch or a gap, row", r);
            if (!power.empty())
                power += " && ";
            power += std::string((cell & 0x400) ? "!" : "") + "B(m, " + std::to_string(cell & 0x3FF) + ")";
        }
        const unsigned coil = Cell(table, r, 5) & 0x3FF;
        if (coil <= 1)
            Refuse("a rung whose coil is the wire bit, row", r);
        std::printf("    SetB(m, %u, %s);\n    SetB(m, 0, false);\n", coil, power.c_str());
    }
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
        case 161:
            len = 6;
            if (runs(0))
                call = "LdInput(m, " + e(0) + ", " + a(2) + ")";
            break;
        case 152:
            len = 22;
            if (runs(0))
                call = "LdCounter(m, " + e(0) + ", " + e(2) + ", " + e(4) + ", " + e(6) + ", " + a(8) + ", " + a(12)
                       + ", " + e(16) + ", " + a(18) + ")";
            break;
        case 153:
            len = 44;
            if (runs(0))
                call = "LdTimer(m, " + e(0) + ", " + e(2) + ", " + e(4) + ", " + a(6) + ", " + a(10) + ", " + a(14)
                       + ", " + a(18) + ", " + a(22) + ", " + e(26) + ", " + a(28) + ", " + a(32) + ", " + e(36)
                       + ", " + e(38) + ", " + a(40) + ")";
            break;
        case 166:
            len = 20;
            call = "LdOutput(m, " + e(0) + ", " + e(2) + ", " + e(4) + ", " + e(6) + ", " + e(8) + ", " + e(10)
                   + ", " + a(12) + ", " + a(16) + ")";
            break;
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
