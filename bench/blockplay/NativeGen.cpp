// Writes the straight-line native translation of the benchmark's FBD
// function list: one call of an inline block function of NativeOps.h per
// entry, every operand a constant. Stops with an error on a code it does not
// translate, so that the list and its translation cannot part.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FbdBenchProgram.h"
#include "NativeList.h"

namespace {

const std::vector<uint8_t> kList = bench::Program().Bytes();

struct SEntry {
    size_t at; // first operand byte
    std::string Bit(unsigned off) const { return bench::SListReader{kList}.Bit(at + off); }
    std::string Addr(unsigned off) const { return bench::SListReader{kList}.Addr(at + off); }
};

} // namespace

int main()
{
    std::printf("// Generated from the benchmark's FBD function list; do not edit.\n"
                "#include \"NativeOps.h\"\n\nnamespace bench::native {\n\nvoid Pass(Mem& m)\n{\n");
    size_t pos = 0;
    while (kList[pos] != 0) {
        const uint8_t code = kList[pos];
        const SEntry e{pos + 3};
        unsigned len = 0;
        std::string call;
        switch (code) {
        case 35:
        case 38:
            len = 6;
            call = std::string(code == 35 ? "Input" : "Output") + "(m, " + e.Bit(0) + ", " + e.Addr(2) + ")";
            break;
        case 50:
            len = 6;
            call = "SecondClock(m, " + e.Bit(0) + ", " + e.Addr(2) + ")";
            break;
        case 2:
        case 25:
            len = 10;
            call = std::string(code == 2 ? "And" : "Or") + "(m, " + e.Bit(0) + ", " + e.Bit(2) + ", " + e.Bit(4)
                   + ", " + e.Bit(6) + ", " + e.Bit(8) + ")";
            break;
        case 4:
            len = 16;
            call = "Compare(m, " + e.Bit(0) + ", " + e.Addr(2) + ", " + e.Addr(6) + ", " + e.Bit(10) + ", "
                   + e.Addr(12) + ")";
            break;
        case 6:
            len = 32;
            call = "Delay(m, " + e.Bit(0) + ", " + e.Bit(2) + ", " + e.Bit(4) + ", " + e.Addr(6) + ", "
                   + e.Addr(10) + ", " + e.Addr(14) + ", " + e.Addr(18) + ", " + e.Bit(22) + ", " + e.Addr(24)
                   + ")";
            break;
        case 8:
            len = 44;
            call = "Flicker(m, " + e.Bit(0) + ", " + e.Bit(2) + ", " + e.Addr(4) + ", " + e.Addr(8) + ", "
                   + e.Addr(12) + ", " + e.Addr(16) + ", " + e.Addr(20) + ", " + e.Addr(24) + ", " + e.Bit(28)
                   + ", " + e.Addr(30) + ", " + e.Addr(34) + ", " + e.Bit(38) + ", " + e.Addr(40) + ")";
            break;
        case 30:
            len = 26;
            call = "UpDown(m, " + e.Bit(0) + ", " + e.Bit(2) + ", " + e.Bit(4) + ", " + e.Bit(6) + ", "
                   + e.Addr(8) + ", " + e.Bit(12) + ", " + e.Addr(14) + ", " + e.Bit(18) + ", " + e.Bit(20) + ")";
            break;
        case 80:
            len = 20;
            call = "AddSub(m, " + e.Bit(0) + ", " + e.Addr(2) + ", " + e.Addr(6) + ", " + e.Addr(10) + ", "
                   + e.Bit(14) + ", " + e.Addr(16) + ")";
            break;
        default:
            std::fprintf(stderr, "no translation of function code %u\n", code);
            return 1;
        }
        std::printf("    %s;\n", call.c_str());
        pos += 3 + len;
    }
    std::printf("}\n\n} // namespace bench::native\n");
    return 0;
}
