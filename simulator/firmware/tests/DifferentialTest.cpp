// The compiled walk of the cyclic list against the checked walk: the same
// random programs, valid and damaged, assembled or built and compiled by the
// workshop's own libraries, run in both flavours with the same
// inputs, forcings, key presses, clock settings and program changes, must
// leave the same simulated memory. QUARN_SIM_CHECKED_WALK selects the checked
// walk when a flavour library is loaded; the compiled walk runs twice, with
// its machine code and with QUARN_SIM_NO_CODEGEN=1 (its interpreter). QUARN_DIFFERENTIAL_PROGRAMS raises
// the number of programs per case for a longer run.
#include <algorithm>
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "ModelBuilder.h"
#include "abi/LogicDefs.h"
#include "abi/ProgBuild.h"
#include "abi/ProgLoad.h"
#include "abi/SharedVars.h"
#include "fbdasm/FbdAsm.h"
#include "fbdasm/SimModule.h"

namespace {

using quarn::fbdasm::SimModule;

struct SVar {
    const char* name;
    uint32_t room;
};

#define QUARN_DIFF_VAR(name, room) SVar{#name, room},
const SVar kVars[] = {QUARN_SHAREDVARS_ALL(QUARN_DIFF_VAR)};
#undef QUARN_DIFF_VAR

// Operands of a code as the generator fills them: B bit, V internal bit,
// W word, L long, C byte, P parameter record of the given extent, A address
// of a data block the handler finds itself (schedule, description, rung
// table). Bytes not listed are immediates and stay random.
struct SCode {
    uint8_t code;
    uint8_t len;
    const char* operands;
};

const SCode kFbdCodes[] = {
    {1, 8, "B0 B2 B4 V6"}, {2, 10, "B0 B2 B4 B6 B8"}, {21, 10, "B0 B2 B4 B6 B8"}, {22, 10, "B0 B2 B4 B6 B8"},
    {25, 10, "B0 B2 B4 B6 B8"}, {3, 14, "B0 B2 B4 B6 B8 P10:3"}, {4, 16, "B0 W2 W6 B10 P12:1"},
    {5, 32, "B0 B2 B4 B6 W8 W12 W16 V20 V22 C24 P28:5"}, {6, 32, "B0 B2 B4 W6 W10 W14 W18 V22 C24"},
    {7, 12, "B0 V6 A8"}, {8, 44, "B0 B2 W4 W8 W12 W16 W20 W24 V28 C30 C34 V38 P40:1"},
    {9, 14, "B0 W2 W6 P10:10"}, {10, 36, "B0 B2 B4 W6 W10 W14 W18 C22 C26 V30"}, {11, 3, "B0"},
    {12, 6, "W0"}, {13, 3, "V0"}, {14, 5, "C0"}, {15, 7, "B0 P2:1"}, {16, 10, "W0 P4:1"}, {17, 7, "V0 P2:1"},
    {18, 9, "C0 P4:1"}, {19, 4, "B0 V2"}, {20, 8, "B0 V2 P4:1"}, {23, 4, "B0 B2"},
    {24, 24, "B0 B2 B4 W6 W10 V14 C16 P20:1"}, {26, 10, "B0 B2 V4 P6:1"}, {27, 16, "B0 W2 W6 W10 B14"},
    {28, 10, "B0 B2 B4 P6:1"}, {29, 6, "B0 A2"}, {30, 26, "B0 B2 B4 B6 W8 B12 W14 V18 V20"}, {31, 6, "B0 B2 B4"},
    {32, 20, "B0 W2 W6 W10 B14 P16:1"}, {33, 8, "W0 P4:1"}, {34, 12, "W0 P8:2"}, {35, 6, "B0 P2:1"},
    {36, 10, "B0 C2 P6:2"}, {37, 8, ""}, {38, 6, "B0 P2:1"}, {39, 2, "B0"}, {40, 2, "B0"},
    {42, 14, "B0 B2 B4 B6 B8 B10 B12"}, {43, 12, "B0 B2 B4 B6 B8 B10"}, {44, 12, "B0 B2 B4 B6 B8 B10"},
    {45, 16, "B0 B2 B4 B6 B8 B10 B12 B14"}, {46, 10, "B0 B2 B4 B6 B8"}, {47, 8, "B0 B2 B4 B6"},
    {48, 22, "B0 B2 B4 B6 B8 B10 B12 B14 B16 V18 V20"}, {50, 6, "B0 C2"}, {51, 2, "B0"}, {52, 2, "B0"},
    {53, 12, "B0"}, {55, 2, "B0"}, {56, 2, "B0"}, {57, 2, "B0"}, {58, 14, "B0 W2 W6 W10"}, {59, 2, "B0"},
    {60, 8, "W0 P4:1"}, {61, 8, "W0 P4:1"}, {62, 16, "B0 B2 B4 B6 B8 B10 W12"}, {65, 4, "B0 B2"},
    {66, 8, "B0 B2 P4:1"}, {67, 8, "W0 W4"}, {68, 12, "W0 W4 P8:1"}, {69, 8, "L0"}, {70, 12, "L0 P4:1"},
    {80, 20, "B0 W2 W6 W10 B14 W16"}, {81, 20, "B0 W2 W6 W10 B14 W16"},
    {82, 34, "B0 B2 B4 B6 B8 B10 B12 B14 B16 B18 B20 W22 V26 V28 P30:257"},
    {83, 48, "B0 B2 W4 W8 B12 W14 W18 W22 W26 W30 W34 W38 V42"}, {84, 26, "B2 B4 W6 W10 W14 C18 P22:5"},
    {85, 36, "W0 B4 B6 B8 B10 B12 B14 B16 B18 B20 B22 B24 B26 B28 B30 B32 B34"},
    {86, 36, "B0 B2 B4 B6 B8 B10 B12 B14 B16 B18 B20 B22 B24 B26 B28 B30 W32"},
};

// The ladder elements; the execution bit at offset 0 (8 for the memory and
// the counter comparator) is one of the bits the rung table names.
const SCode kLadderCodes[] = {
    {151, 22, "E0 W2 W6 W10 W14 P18:3"}, {152, 22, "E0 B2 B4 B6 W8 W12 V16 P18:2"},
    {153, 44, "E0 B2 B4 W6 W10 W14 W18 W22 V26 C28 W32 V36 V38 P40:2"}, {154, 42, "E0 B2 A38"},
    {155, 6, "E0 A2"}, {156, 20, "M0 E8 V10 C12"}, {157, 22, "W0 W4 E8 W10 W14 P18:1"}, {161, 6, "E0 P2:1"},
    {162, 6, "E0 P2:1"}, {166, 20, "B0 B2 B4 B6 B8 V10 C12 P16:2"}, {167, 12, "B0"}, {168, 2, "B0"},
    {173, 26, "E0 B2 B4 W6 W10 W14 C18 P22:5"}, {2, 10, "B0 B2 B4 B6 B8"}, {6, 32, "B0 B2 B4 W6 W10 W14 W18 V22 C24"},
    {23, 4, "B0 B2"}, {67, 8, "W0 W4"}, {80, 20, "B0 W2 W6 W10 B14 W16"},
};

constexpr uint32_t kRungTableAt = 0x1800;
constexpr unsigned kRungRows = 12;

class Generator {
public:
    explicit Generator(uint32_t seed) : m_random(seed) {}

    // Word operands that now and then name the start of the cyclic list
    // (a program that rewrites itself).
    bool selfWriting = false;

    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(m_random() % n); }
    uint8_t Byte() { return static_cast<uint8_t>(m_random()); }

    std::vector<uint8_t> Bytes(size_t n)
    {
        std::vector<uint8_t> b(n);
        for (auto& x : b)
            x = Byte();
        return b;
    }

    // A list of `count` entries drawn from `codes`, every listed operand valid.
    std::vector<uint8_t> List(const SCode* codes, size_t nCodes, unsigned count)
    {
        std::vector<uint8_t> list;
        for (unsigned i = 0; i < count; ++i) {
            const SCode& c = codes[Below(static_cast<uint32_t>(nCodes))];
            list.push_back(c.code);
            list.push_back(static_cast<uint8_t>(i + 1));
            list.push_back(0);
            std::vector<uint8_t> ops = Bytes(c.len);
            Fill(c.operands, ops);
            list.insert(list.end(), ops.begin(), ops.end());
        }
        list.push_back(0);
        return list;
    }

    // The list with a few bytes changed at random.
    std::vector<uint8_t> Damage(std::vector<uint8_t> list)
    {
        const unsigned n = 1 + Below(4);
        for (unsigned i = 0; i < n; ++i) {
            const uint32_t at = Below(static_cast<uint32_t>(list.size()));
            list[at] = Below(3) == 0 ? static_cast<uint8_t>(list[at] ^ (1u << Below(8))) : Byte();
        }
        return list;
    }

private:
    void Put16(std::vector<uint8_t>& ops, uint32_t off, uint32_t v)
    {
        ops[off] = static_cast<uint8_t>(v);
        ops[off + 1] = static_cast<uint8_t>(v >> 8);
    }
    void Put32(std::vector<uint8_t>& ops, uint32_t off, uint32_t v)
    {
        Put16(ops, off, v & 0xFFFF);
        Put16(ops, off + 2, v >> 16);
    }

    void Fill(const char* text, std::vector<uint8_t>& ops)
    {
        const char* p = text;
        while (*p != '\0') {
            const char kind = *p++;
            const uint32_t off = static_cast<uint32_t>(std::strtoul(p, const_cast<char**>(&p), 10));
            uint32_t extent = 0;
            if (*p == ':')
                extent = static_cast<uint32_t>(std::strtoul(p + 1, const_cast<char**>(&p), 10));
            while (*p == ' ')
                ++p;
            switch (kind) {
            case 'B': Put16(ops, off, Below(160)); break;                // shared bits, feeding each other
            case 'V': Put16(ops, off, Below(400)); break;
            case 'E': Put16(ops, off, 2 + Below(30)); break;             // an execution bit of the rung table
            case 'M': Put16(ops, off, 3 + Below(150)); break;            // five bits from N - 1
            case 'W':
                Put32(ops, off, selfWriting && Below(8) == 0 ? kSimBaseProg + Below(64)
                                                             : quarn::fbdasm::Mots(2 * Below(127)));
                break;
            case 'L': Put32(ops, off, quarn::fbdasm::Mots(2 * Below(126))); break;
            case 'C': Put32(ops, off, quarn::fbdasm::MotsInt(Below(256))); break;
            case 'P': Put32(ops, off, quarn::fbdasm::Param(Below(0x1000 - extent))); break;
            case 'A': Put32(ops, off, quarn::fbdasm::Param(0x1000 + Below(0x400))); break;
            default: ADD_FAILURE() << "operand kind " << kind; break;
            }
        }
    }

    std::mt19937 m_random;
};

// One program with its set-up, and what changes while it runs.
struct SScenario {
    std::vector<uint8_t> conf;     // IS156_TableConf2 as the loader left it, when not empty
    const char* flavour;
    const char* entry;
    std::vector<uint8_t> init;
    std::vector<uint8_t> program;
    std::vector<uint8_t> changed;  // written over the program part-way, when not empty
    std::vector<uint8_t> params;
    std::vector<uint8_t> rungTable;
    uint32_t seed;
    unsigned advances;
    // The rung evaluation list written as it stands (IS200_tab_ladder),
    // when not empty.
    std::vector<uint8_t> rungList = {};
    // Every cycle run (QUARN_SIM_EVERY_CYCLE), none passed over as quiet,
    // and the forcings left off.
    bool everyCycle = false;
};

using Memory = std::vector<std::vector<uint8_t>>;

// Whether the shared variables lie between the sanitizer's own guard zones,
// which it watches itself.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedGaps = true;
#else
constexpr bool kSanitizedGaps = false;
#endif

// The bytes between the shared variables (their alignment gaps), filled
// with a mark while a scenario runs: a write that misses its variable and
// lands between two of them shows there, where the comparison of the
// variables themselves does not see it.
class GapGuard {
public:
    explicit GapGuard(const SimModule& sim)
    {
        if (kSanitizedGaps)
            return;
        std::vector<std::pair<uint8_t*, const SVar*>> vars;
        for (const SVar& v : kVars)
            if (uint8_t* p = sim.Var(v.name))
                vars.emplace_back(p, &v);
        std::sort(vars.begin(), vars.end());
        for (size_t i = 0; i + 1 < vars.size(); ++i) {
            uint8_t* end = vars[i].first + vars[i].second->room;
            uint8_t* next = vars[i + 1].first;
            // Within one section: a gap of alignment only.
            if (end < next && next - end < 64)
                m_gaps.push_back({end, std::vector<uint8_t>(end, next), vars[i].second->name});
        }
        for (SGap& g : m_gaps)
            std::fill(g.at, g.at + g.saved.size(), kMark);
    }
    GapGuard(const GapGuard&) = delete;
    GapGuard& operator=(const GapGuard&) = delete;
    // Every gap still marked; each gets its bytes back.
    ~GapGuard()
    {
        for (SGap& g : m_gaps) {
            for (size_t k = 0; k < g.saved.size(); ++k)
                if (g.at[k] != kMark) {
                    ADD_FAILURE() << "written " << k << " bytes past the end of " << g.after;
                    break;
                }
            std::copy(g.saved.begin(), g.saved.end(), g.at);
        }
    }
    size_t Gaps() const { return m_gaps.size(); }
    uint8_t* FirstGap() const { return m_gaps.empty() ? nullptr : m_gaps.front().at; }

private:
    static constexpr uint8_t kMark = 0xA5;
    struct SGap {
        uint8_t* at;
        std::vector<uint8_t> saved;
        const char* after;
    };
    std::vector<SGap> m_gaps;
};

// Where the shared variable `name` lies in a Memory.
size_t VarIndex(const char* name)
{
    size_t i = 0;
    while (std::string(kVars[i].name) != name)
        ++i;
    return i;
}

enum class Walk { Generated, Interpreted, Checked };

// Runs the scenario in a freshly loaded module, walking the cyclic list
// compiled (as machine code or interpreted) or checked, and returns the
// whole simulated memory.
Memory RunScenario(const SScenario& s, Walk walk)
{
    if (walk == Walk::Checked)
        setenv("QUARN_SIM_CHECKED_WALK", "1", 1);
    if (walk == Walk::Interpreted)
        setenv("QUARN_SIM_NO_CODEGEN", "1", 1);
    if (s.everyCycle)
        setenv("QUARN_SIM_EVERY_CYCLE", "1", 1);
    SimModule sim(QUARN_BIN_DIR, s.flavour, s.entry);
    unsetenv("QUARN_SIM_CHECKED_WALK");
    unsetenv("QUARN_SIM_NO_CODEGEN");
    unsetenv("QUARN_SIM_EVERY_CYCLE");
    if (!sim.Loaded()) {
        ADD_FAILURE() << sim.Error();
        return {};
    }
    const GapGuard guard(sim);
    if (!s.conf.empty())
        sim.SetBytes("IS156_TableConf2", 0, s.conf);
    sim.SetBytes("IS162_ParamNormal", 0, s.params);
    if (!s.rungTable.empty())
        sim.SetBytes("IS162_ParamNormal", kRungTableAt, s.rungTable);
    if (!s.rungList.empty())
        sim.SetBytes("IS200_tab_ladder", 0, s.rungList);
    sim.SetInit(s.init);
    sim.SetProgram(s.program);
    sim.SetU8("IS156_TableConf2", 212, 0);
    sim.SetU8("IS131_Eeprom", 28, 0x08); // a clock, with the summer/winter change
    sim.SetU32("Coeff_Acceleration", 0, 1);
    sim.ColdStart();

    // The bytes of the parameter area the program's blocks use.
    std::vector<uint32_t> used;
    for (uint32_t i = 0; i < s.params.size(); ++i)
        if (s.params[i] != 0)
            used.push_back(i);
    std::mt19937 events(s.seed);
    auto below = [&events](uint32_t n) { return static_cast<uint32_t>(events() % n); };
    for (unsigned a = 0; a < s.advances; ++a) {
        sim.SetU8("IS135_In_1_8", 0, static_cast<uint8_t>(events()));
        sim.SetU8("IS135_In_9_G", 0, static_cast<uint8_t>(events()));
        sim.SetU8("IS135_In_H_R", below(2), static_cast<uint8_t>(events()));
        sim.SetU8("AnaIn", below(12), static_cast<uint8_t>(events()));
        sim.SetU8("IS147_ToucheSim", 0, below(3) == 0 ? static_cast<uint8_t>(1u << below(6)) : 0);
        sim.SetU8("EtatTouchesZ", 0, static_cast<uint8_t>(below(2)));
        sim.SetU32("Coeff_Acceleration", 0, 1 + below(12));
        if (below(10) == 0 && !s.everyCycle) {
            // Forcing switched on or off, with latched and momentary forcings.
            const uint16_t etat = sim.U16("IS163_EtatQ2");
            sim.SetU16("IS163_EtatQ2", 0, static_cast<uint16_t>(etat ^ 0x0002));
            const uint16_t n = static_cast<uint16_t>(below(4));
            sim.SetU16("NbrForcageSimu", 0, n);
            for (uint16_t i = 0; i < n; ++i)
                sim.SetBytes("ForceVerrouSimu", 6u * i,
                             {static_cast<uint8_t>(1 + below(2)), 0, static_cast<uint8_t>(below(200)), 0,
                              static_cast<uint8_t>(events()), 0});
            sim.SetBytes("ForceFujSimu", 0, {1, 0, static_cast<uint8_t>(below(160)), 0, 1, 0});
        }
        if (below(40) == 0) {
            // The clock set from the workshop.
            sim.SetBytes("IS133_Horloge", 0,
                         {static_cast<uint8_t>(below(60)), static_cast<uint8_t>(below(60)),
                          static_cast<uint8_t>(below(24)), static_cast<uint8_t>(below(7)),
                          static_cast<uint8_t>(1 + below(28)), static_cast<uint8_t>(1 + below(12)),
                          static_cast<uint8_t>(1 + below(30))});
            sim.Entry(3);
        }
        if (below(25) == 0) {
            // A parameter changed while the program runs.
            sim.SetU8("IS162_ParamNormal", below(0x1000), static_cast<uint8_t>(events()));
        }
        if (below(12) == 0 && !s.everyCycle) {
            // Every forcing released between two rounds, as the loader's
            // command does: the latched table emptied, the forcing mode left
            // as it stands.
            const SVar& verrou = kVars[VarIndex("ForceVerrouSimu")];
            sim.SetBytes(verrou.name, 0, std::vector<uint8_t>(verrou.room, 0));
            sim.SetU16("NbrForcageSimu", 0, 0);
        }
        if (below(8) == 0 && !used.empty()) {
            // A parameter of the program changed live between two rounds,
            // as the monitoring library writes the area: one of the bytes
            // its blocks use (their settings among them) takes a new value.
            sim.SetU8("IS162_ParamNormal", used[below(static_cast<uint32_t>(used.size()))],
                      static_cast<uint8_t>(events()));
        }
        if (!s.changed.empty() && a == s.advances / 2)
            sim.SetProgram(s.changed);
        sim.Advance();
    }

    Memory m;
    for (const SVar& v : kVars) {
        const uint8_t* p = sim.Var(v.name);
        m.emplace_back(p, p + v.room);
    }
    return m;
}


// The memory the walks leave, as the compiled walk's machine code left it.
Memory ExpectSameMemory(const SScenario& s, const std::string& what)
{
    const Memory checked = RunScenario(s, Walk::Checked);
    Memory generated;
    for (const Walk walk : {Walk::Interpreted, Walk::Generated}) {
        const Memory compiled = RunScenario(s, walk);
        const char* form = walk == Walk::Generated ? "compiled (machine code)" : "compiled (interpreted)";
        EXPECT_EQ(compiled.size(), checked.size());
        for (size_t i = 0; i < compiled.size() && i < checked.size(); ++i) {
            if (compiled[i] == checked[i])
                continue;
            size_t at = 0;
            while (compiled[i][at] == checked[i][at])
                ++at;
            ADD_FAILURE() << what << ": " << kVars[i].name << "[" << at << "] is " << int(compiled[i][at]) << " "
                          << form << ", " << int(checked[i][at]) << " checked";
            break;
        }
        if (walk == Walk::Generated)
            generated = compiled;
    }
    return generated;
}

unsigned Programs(unsigned normal)
{
    const char* env = std::getenv("QUARN_DIFFERENTIAL_PROGRAMS");
    return env != nullptr ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : normal;
}

// A rung table of kRungRows rows: contacts of random execution bits and
// wires, each row ending in a coil of a random bit, one family record.
std::vector<uint8_t> RungTable(Generator& g)
{
    std::vector<uint8_t> t{kRungRows, 1};
    for (unsigned r = 0; r < kRungRows; ++r) {
        for (unsigned c = 0; c < 6; ++c) {
            uint16_t cell = c < 5 ? static_cast<uint16_t>(g.Below(3) == 0 ? 1 : 2 + g.Below(30))
                                  : static_cast<uint16_t>(2 + g.Below(150));
            if (c < 5 && g.Below(4) == 0)
                cell |= 0x0400;                 // a negated contact
            if (c < 5)
                cell |= 0x3000;                 // joined to the right
            if (c < 5 && r + 1 < kRungRows && g.Below(6) == 0)
                cell |= 0x4000;                 // a vertical link to the next row
            t.push_back(static_cast<uint8_t>(cell));
            t.push_back(static_cast<uint8_t>(cell >> 8));
        }
    }
    t.insert(t.end(), {'I', 'i', 8, '1', 2, 0, 0});
    return t;
}

std::vector<uint8_t> Entry4(uint8_t code, uint16_t number, uint32_t addr)
{
    return {code,
            static_cast<uint8_t>(number),
            static_cast<uint8_t>(number >> 8),
            static_cast<uint8_t>(addr),
            static_cast<uint8_t>(addr >> 8),
            static_cast<uint8_t>(addr >> 16),
            static_cast<uint8_t>(addr >> 24)};
}

SScenario FbdScenario(uint32_t seed, bool selfWriting = false)
{
    Generator g(seed);
    g.selfWriting = selfWriting;
    SScenario s{{}, "blockplay", "BLOCKPLAY", {}, {}, {}, g.Bytes(8192), {}, seed, 150};
    s.init = g.List(kFbdCodes, std::size(kFbdCodes), 10);
    s.program = g.List(kFbdCodes, std::size(kFbdCodes), 20 + g.Below(80));
    return s;
}

// How a random ladder program numbers its rung evaluation entry. Numbered 0,
// as the workshop compiles it, the module finds the rung table after it and
// sets the execution bits of the items in its grid: the timers, counters,
// inputs, comparators and the other gated elements run. Numbered 1, the walk
// that looks for the rung table goes past it and finds none: every gated
// element only steps over its operands while the rungs are still evaluated.
enum class RungTableSeen { found, missed };

const RungTableSeen kRungTableCases[] = {RungTableSeen::found, RungTableSeen::missed};

std::string CaseName(RungTableSeen seen)
{
    return seen == RungTableSeen::found ? "rung table found" : "rung table missed";
}

SScenario LadderScenario(uint32_t seed, RungTableSeen seen)
{
    Generator g(seed);
    SScenario s{{}, "rungplay", "RUNGPLAY", {}, {}, {}, g.Bytes(8192), {}, seed, 150};
    s.rungTable = RungTable(g);
    s.init = Entry4(158, 1, quarn::fbdasm::Param(kRungTableAt));
    s.init.push_back(0);
    s.program = Entry4(159, seen == RungTableSeen::found ? 0 : 1, quarn::fbdasm::Param(kRungTableAt));
    const std::vector<uint8_t> rest = g.List(kLadderCodes, std::size(kLadderCodes), 10 + g.Below(40));
    s.program.insert(s.program.end(), rest.begin(), rest.end());
    return s;
}

// A ladder program whose rung evaluation list is not built from a rung
// table but written at random: any column after any other (power on to the
// right, branches, coils at column 6 and beyond), any bit, negated or not,
// coils of bits 0 and 1 among them, and a coil count that may stop short of
// the list or run past it.
SScenario RungListScenario(uint32_t seed)
{
    SScenario s = LadderScenario(seed, RungTableSeen::found);
    Generator g(seed);
    s.init = {0};
    s.rungList.assign(2176, 0);
    const uint32_t entries = 1 + g.Below(240);
    uint16_t coils = 0;
    for (uint32_t e = 0; e < entries; ++e) {
        const uint32_t kind = g.Below(10);
        const uint8_t column = static_cast<uint8_t>(kind < 7 ? g.Below(6) : 6 + g.Below(3));
        // Most bits among a few that coils write, so that power flows.
        uint16_t cell = static_cast<uint16_t>(g.Below(5) == 0 ? g.Below(1024) : g.Below(24));
        if (g.Below(3) == 0)
            cell |= 0x400;
        coils = static_cast<uint16_t>(coils + (column > 5 ? 1 : 0));
        s.rungList[3 * e] = column;
        s.rungList[3 * e + 1] = static_cast<uint8_t>(cell);
        s.rungList[3 * e + 2] = static_cast<uint8_t>(cell >> 8);
    }
    if (g.Below(5) == 0)
        coils = static_cast<uint16_t>(coils + g.Below(3));
    else if (g.Below(5) == 0 && coils > 0)
        --coils;
    s.rungList[2160] = static_cast<uint8_t>(coils);
    s.rungList[2161] = static_cast<uint8_t>(coils >> 8);
    return s;
}

// FBD types a random program is made of: those that need neither a chart
// nor a data block of their own.
const uint16_t kCompiledTypes[] = {1,  2,  3,  4,  5,  6,  8,  9,  10, 21, 22, 23, 24, 25, 26, 27, 28,
                                   30, 31, 32, 33, 34, 35, 36, 38, 39, 40, 50, 51, 53, 58, 59, 62,
                                   80, 81, 82, 83, 85, 86};

// Ladder elements a random ladder program is made of.
const uint16_t kCompiledElements[] = {151, 152, 153, 156, 157, 161, 162, 166, 168};

// Characters that number the elements of a section.
constexpr char kElementCharacters[] = "123456789ABCDEFGHJKLNPQRSTUV";

// The random blocks of an FBD program: each input linked to an earlier
// output of its data type.
void AddFbdBlocks(Generator& g, LogicDefsModeleLogiqueFn defs, modelbuilder::ModelBuilder& mb)
{
    std::vector<std::unique_ptr<SDefFonction>> types;
    const unsigned blocks = 10 + g.Below(60);
    for (unsigned b = 0; b < blocks; ++b) {
        uint16_t type = kCompiledTypes[g.Below(std::size(kCompiledTypes))];
        auto def = std::make_unique<SDefFonction>();
        if (defs(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &type, def.get()) != 0)
            continue;
        const int slot = mb.Add(*def, static_cast<uint16_t>(b + 1));
        for (int i = 0; i < def->nbParams && i < 4; ++i)
            if (g.Below(2) == 0)
                mb.SetParam(slot, i, 1 + g.Below(20));
        for (int i = 0; i < def->nbEntrees; ++i) {
            for (int tries = 0; tries < 8 && slot > 0; ++tries) {
                const int from = static_cast<int>(g.Below(static_cast<uint32_t>(slot)));
                const SDefFonction& src = *types[static_cast<size_t>(from)];
                const int out = src.nbSorties > 0 ? static_cast<int>(g.Below(src.nbSorties)) : -1;
                if (out >= 0 && src.sorties[out].typeDonnee == def->entrees[i].typeDonnee
                    && mb.OutputLink(from, out).nbLiens < COMPIL_NB_LIENS_MAX) {
                    mb.Link(from, out, slot, i);
                    break;
                }
            }
        }
        types.push_back(std::move(def));
    }
}

// The random blocks of a ladder program: one section per element type, its
// cells the type's bit pins, and a dispatcher whose rows join random cells
// of the grid through series contacts and vertical links to a coil.
void AddLadderBlocks(Generator& g, LogicDefsModeleLogiqueFn defs, modelbuilder::ModelBuilder& mb)
{
    struct SSection {
        std::unique_ptr<SDefFonction> def;
        uint32_t count;
        uint32_t cells;
    };
    std::vector<SSection> sections;
    uint32_t grid = 2;
    for (uint16_t type : kCompiledElements) {
        auto def = std::make_unique<SDefFonction>();
        if (g.Below(3) == 0 || defs(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &type, def.get()) != 0)
            continue;
        uint32_t bits = 0;
        for (int i = 0; i < def->nbEntrees; ++i)
            bits += def->entrees[i].typeDonnee == TYPE_DONNEE_LOGIQUE;
        for (int i = 0; i < def->nbSorties; ++i)
            bits += def->sorties[i].typeDonnee == TYPE_DONNEE_LOGIQUE;
        const uint32_t count = 1 + g.Below(4);
        const uint32_t cells = bits == 0 ? 1 : bits;
        grid += count * cells;
        sections.push_back({std::move(def), count, cells});
    }
    const uint32_t rows = 4 + g.Below(12);
    std::vector<std::pair<uint32_t, uint32_t>> params{{8, rows}, {8, static_cast<uint32_t>(sections.size())}};
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t c = 0; c < 6; ++c) {
            uint32_t cell = c < 5 && g.Below(3) == 0 ? 1 : 2 + g.Below(grid - 2);
            if (c < 5 && g.Below(5) == 0)
                cell |= 0x0400;
            if (c < 5)
                cell |= 0x3000;
            if (c < 5 && r + 1 < rows && g.Below(6) == 0)
                cell |= 0x4000;
            params.push_back({8, cell});
        }
    }
    for (size_t k = 0; k < sections.size(); ++k) {
        const SSection& sec = sections[k];
        for (uint32_t v : {uint32_t(k + 1), 0u, sec.count, uint32_t(kElementCharacters[0]), 0u, sec.cells - 1})
            params.push_back({8, v});
        for (uint32_t c = 0; c + 1 < sec.cells; ++c)
            params.push_back({8, 0});
    }
    auto dispatcher = std::make_unique<SDefFonction>();
    uint16_t dispatcherType = 159;
    if (defs(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &dispatcherType, dispatcher.get()) != 0)
        return;
    mb.SetOwnParams(mb.Add(*dispatcher, 0), params);
    for (size_t k = 0; k < sections.size(); ++k)
        for (uint32_t e = 0; e < sections[k].count; ++e)
            mb.Add(*sections[k].def, static_cast<uint16_t>(((k + 1) << 8) | e));
}

// A random program built with the model builder from the logic model's
// definitions, compiled by progbuild and written by progload into a fresh
// simulator of its flavour. Empty when the compiler refused it.
SScenario CompiledScenario(uint32_t seed, bool ladder)
{
    SScenario s{{}, ladder ? "rungplay" : "blockplay", ladder ? "RUNGPLAY" : "BLOCKPLAY", {}, {}, {}, {}, {},
                seed, 150};
    SimModule sim(QUARN_BIN_DIR, s.flavour, s.entry);
    const std::string bin = QUARN_BIN_DIR;
    void* logic = dlopen((bin + "/logicdefs.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    void* compiler = dlopen((bin + "/progbuild.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    void* loader = dlopen((bin + "/progload.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    void* flavour = dlopen((bin + "/" + s.flavour + ".so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!sim.Loaded() || !logic || !compiler || !loader || !flavour) {
        ADD_FAILURE() << "libraries not loaded: " << sim.Error();
    } else {
        auto defs = reinterpret_cast<LogicDefsModeleLogiqueFn>(dlsym(logic, LOGICDEFS_NOM_MODELE_LOGIQUE));
        auto q2 = reinterpret_cast<LogicDefsModeleQ2Fn>(dlsym(logic, LOGICDEFS_NOM_MODELE_Q2));
        auto build = reinterpret_cast<ProgBuildFn>(dlsym(compiler, PROGBUILD_NOM_ENTREE));
        auto load = reinterpret_cast<ProgLoadFn>(dlsym(loader, PROGLOAD_NOM_ENTREE));
        auto module = std::make_unique<SDescModule>();
        const uint8_t code = 1;
        modelbuilder::DescribeSmallModule(*module, code);
        q2(LOGICDEFS_CMD_RETRAIT_MODULE, nullptr, &code, nullptr);
        q2(LOGICDEFS_CMD_AJOUT_MODULE, nullptr, &code, module.get());

        Generator g(seed);
        modelbuilder::ModelBuilder mb;
        if (ladder)
            AddLadderBlocks(g, defs, mb);
        else
            AddFbdBlocks(g, defs, mb);
        mb.Model().entete.nbPeriodesBase = 1;
        uint32_t characters[1 + sizeof kElementCharacters] = {sizeof kElementCharacters - 1};
        for (size_t k = 0; k + 1 < sizeof kElementCharacters; ++k)
            characters[1 + k] = static_cast<uint8_t>(kElementCharacters[k]);
        auto image = std::make_unique<SImageProgramme>();
        SRapportRessources report{};
        const uint16_t moduleCode = code;
        const int32_t rc = build(ladder ? PROGBUILD_CMD_LADDER : PROGBUILD_CMD_FBD, nullptr, &mb.Model(),
                                 &moduleCode, nullptr, nullptr, 0, image.get(), &report, characters, logic);
        if (rc == PROGBUILD_OK || (rc >= 70 && rc <= 79)) {
            auto desc = std::make_unique<SDescModule>();
            std::memcpy(desc->designation, "Q2-SIMU\0\0\0AB", 13);
            desc->code = 0x84;
            SArgsChargeur a;
            a.cible = ladder ? PROGLOAD_CIBLE_SIMU_LADDER : PROGLOAD_CIBLE_SIMU_FBD;
            a.commande = PROGLOAD_CMD_ECRIRE_PROGRAMME;
            a.image = image.get();
            a.descModule = desc.get();
            a.hLogicDefs = logic;
            (ladder ? a.hRungPlay : a.hBlockPlay) = flavour;
            if (AppelerChargeur(load, a) == PROGLOAD_OK) {
                auto copy = [&sim](const char* name, uint32_t room) {
                    const uint8_t* p = sim.Var(name);
                    return std::vector<uint8_t>(p, p + room);
                };
                s.program = copy("IS160_ProgNormal", 8192);
                s.init = copy("IS166_InitNormal", 16384);
                s.params = copy("IS162_ParamNormal", 8192);
                s.conf = copy("IS156_TableConf2", 258);
            }
        }
    }
    for (void* h : {flavour, loader, compiler, logic})
        if (h != nullptr)
            dlclose(h);
    return s;
}

TEST(DifferentialTest, compiledProgramsLeaveTheSameMemory)
{
    for (bool ladder : {false, true}) {
        unsigned compiled = 0;
        for (uint32_t k = 0; k < Programs(12); ++k) {
            const SScenario s = CompiledScenario(9000 + k, ladder);
            if (s.program.empty())
                continue;
            ++compiled;
            ExpectSameMemory(s, std::string(ladder ? "compiled ladder " : "compiled FBD ") + std::to_string(k));
        }
        EXPECT_GE(compiled, Programs(12) / 2) << (ladder ? "ladder" : "FBD") << ": too few programs compiled";
    }
}

TEST(DifferentialTest, validFbdProgramsLeaveTheSameMemory)
{
    for (uint32_t k = 0; k < Programs(12); ++k)
        ExpectSameMemory(FbdScenario(1000 + k), "FBD program " + std::to_string(k));
}

TEST(DifferentialTest, validLadderProgramsLeaveTheSameMemory)
{
    // With the rung table found, the execution bits its grid names are set
    // and the gated elements run; with it missed, none is set.
    const size_t exec = VarIndex("IS161_Bits_Exec");
    for (RungTableSeen seen : kRungTableCases) {
        for (uint32_t k = 0; k < Programs(12); ++k) {
            const std::string what = "ladder program " + std::to_string(k) + ", " + CaseName(seen);
            const Memory m = ExpectSameMemory(LadderScenario(2000 + k, seen), what);
            if (m.empty())
                continue;
            const bool anySet = std::any_of(m[exec].begin(), m[exec].end(), [](uint8_t b) { return b != 0; });
            EXPECT_EQ(anySet, seen == RungTableSeen::found) << what << ": execution bits";
        }
    }
}

// Calls entry(code, ops) with the code and operands of every entry of the
// program after its rung evaluation.
template <class F>
void EveryEntry(SScenario& s, F entry)
{
    for (size_t at = 7; at < s.program.size() && s.program[at] != 0;) {
        const uint8_t code = s.program[at];
        const auto c = std::find_if(std::begin(kLadderCodes), std::end(kLadderCodes),
                                    [code](const SCode& e) { return e.code == code; });
        if (c == std::end(kLadderCodes)) {
            ADD_FAILURE() << "code " << int(code);
            break;
        }
        entry(code, s.program.data() + at + 3);
        at += 3u + c->len;
    }
}

// Byte k of the parameter record addressed at operand offset off.
uint8_t& Setting(SScenario& s, const uint8_t* ops, uint32_t off, uint32_t k)
{
    const uint32_t addr = ops[off] | ops[off + 1] << 8 | ops[off + 2] << 16 | uint32_t{ops[off + 3]} << 24;
    return s.params.at(addr - quarn::fbdasm::Param(0) + k);
}

// Calls timer(ops) with the operands of every timer of the program, each
// timer then taking the next of the eleven modes; `timers` counts the timers
// made so far.
template <class F>
void EveryTimer(SScenario& s, unsigned& timers, F timer)
{
    EveryEntry(s, [&](uint8_t code, uint8_t* ops) {
        if (code == 153) {
            timer(ops);
            Setting(s, ops, 40, 1) = static_cast<uint8_t>(1 + timers++ % 11);
        }
    });
}

// Bits 2 and 3 made to follow inputs 1 and 2, by two input entries at the
// start of the program.
void BitsFollowingInputs(SScenario& s)
{
    for (uint8_t bit : {2, 3}) {
        const uint32_t record = 0xF00u + bit;
        s.params.at(record) = static_cast<uint8_t>(bit - 1);
        const uint32_t addr = quarn::fbdasm::Param(record);
        const std::vector<uint8_t> input{161,
                                         bit,
                                         0,
                                         bit,
                                         0,
                                         static_cast<uint8_t>(addr),
                                         static_cast<uint8_t>(addr >> 8),
                                         static_cast<uint8_t>(addr >> 16),
                                         static_cast<uint8_t>(addr >> 24)};
        s.program.insert(s.program.begin() + 7, input.begin(), input.end());
    }
}

// A random ladder program whose every timer has bit 2 as its command and
// bit 3 as its reset, both following an input, and its previous command and
// previous reset one and the same bit.
SScenario MeetingTimersScenario(uint32_t seed, unsigned& timers)
{
    SScenario s = LadderScenario(seed, RungTableSeen::found);
    BitsFollowingInputs(s);
    EveryTimer(s, timers, [](uint8_t* ops) {
        ops[0] = 2;
        ops[1] = 0;
        ops[2] = 3;
        ops[3] = 0;
        std::copy(ops + 26, ops + 28, ops + 38);
    });
    return s;
}

TEST(DifferentialTest, ladderTimersWhoseBitsMeetLeaveTheSameMemory)
{
    // A compiled timer writes its previous-input and running bits only where
    // they change from what it read: with its previous command and previous
    // reset one and the same bit, each write must still land on what the
    // checked walk leaves. Every timer runs (the execution bit of its
    // command), in each of the modes.
    unsigned timers = 0;
    for (uint32_t k = 0; k < Programs(8); ++k)
        ExpectSameMemory(MeetingTimersScenario(11000 + k, timers),
                         "ladder program with meeting timer bits " + std::to_string(k));
    EXPECT_GE(timers, 11u);
}

TEST(DifferentialTest, ladderTimersWhoseWordsMeetLeaveTheSameMemory)
{
    // A compiled timer that does not change its second value leaves that
    // word unwritten. With the second value one byte into the first (both
    // words in the parameter area, which starts random), the first value's
    // high byte must still end as the checked walk leaves it, the second
    // value written over it, in each of the modes.
    unsigned timers = 0;
    for (uint32_t k = 0; k < Programs(8); ++k) {
        SScenario s = LadderScenario(12000 + k, RungTableSeen::found);
        uint32_t at = 0xE00;
        EveryTimer(s, timers, [&at](uint8_t* ops) {
            for (uint32_t off : {6u, 10u}) {
                const uint32_t addr = quarn::fbdasm::Param(off == 6 ? at : at + 1);
                for (uint32_t i = 0; i < 4; ++i)
                    ops[off + i] = static_cast<uint8_t>(addr >> (8 * i));
            }
            at += 4;
        });
        ExpectSameMemory(s, "ladder program with meeting timer words " + std::to_string(k));
    }
    EXPECT_GE(timers, 4u);
}

TEST(DifferentialTest, ladderElementsRunInTheFormsOfTheirSettingsLeaveTheSameMemory)
{
    // Each counter, timer, input and output coil given a setting its
    // compiled forms cover (a counter's mode 0 or 1, a timer's mode 1-11, an
    // input or output 1-16): those forms run, as machine code where they
    // have it, in every cycle. Each timer counts in one of the time bases, up
    // to presets that it reaches while the program runs, commanded by an
    // input, and now and then reset by another.
    Generator g(13000);
    for (uint32_t k = 0; k < Programs(24); ++k) {
        SScenario s = LadderScenario(13000 + k, RungTableSeen::found);
        BitsFollowingInputs(s);
        s.everyCycle = true;
        // Eleven more timers, one in each mode.
        const SCode& timer = *std::find_if(std::begin(kLadderCodes), std::end(kLadderCodes),
                                           [](const SCode& c) { return c.code == 153; });
        const std::vector<uint8_t> timers = g.List(&timer, 1, 11);
        s.program.insert(s.program.end() - 1, timers.begin(), timers.end() - 1);
        uint32_t record = 0x1C00;
        unsigned mode = 0;
        EveryEntry(s, [&](uint8_t code, uint8_t* ops) {
            switch (code) {
            case 152: Setting(s, ops, 18, 1) = static_cast<uint8_t>(g.Below(2)); break;
            case 153:
                Setting(s, ops, 40, 1) = static_cast<uint8_t>(1 + mode++ % 11);
                ops[0] = 2;
                ops[1] = 0;
                ops[2] = static_cast<uint8_t>(g.Below(4) == 0 ? 3 : 0);
                ops[3] = 0;
                // The presets and the time base.
                for (const auto& [off, value] : {std::pair{14u, 1 + g.Below(6)}, std::pair{18u, 1 + g.Below(6)},
                                                 std::pair{22u, g.Below(2) == 0 ? 1 : 2 + g.Below(5)}}) {
                    const uint32_t addr = quarn::fbdasm::Param(record);
                    for (uint32_t i = 0; i < 4; ++i)
                        ops[off + i] = static_cast<uint8_t>(addr >> (8 * i));
                    s.params.at(record) = static_cast<uint8_t>(value);
                    s.params.at(record + 1) = 0;
                    record += 2;
                }
                break;
            case 161: Setting(s, ops, 2, 0) = static_cast<uint8_t>(1 + g.Below(16)); break;
            case 166: Setting(s, ops, 16, 1) = static_cast<uint8_t>(1 + g.Below(16)); break;
            default: break;
            }
        });
        ExpectSameMemory(s, "ladder program in setting forms " + std::to_string(k));
    }
}

TEST(DifferentialTest, quietCyclesAreJudgedOnWhatEachEntryReads)
{
    // A delay whose output is bit 1, which the rung evaluation sets again at
    // the start of every pass: the delay reads its output on while the pass
    // leaves it off. Quiet cycles passed over on what the memory held after
    // the pass took the delay for idle while it was counting.
    unsigned timers = 652;
    ExpectSameMemory(MeetingTimersScenario(11388, timers), "delay with its output on bit 1");
}

TEST(DifferentialTest, damagedProgramsLeaveTheSameMemory)
{
    // Each ladder program runs with its rung table found and missed.
    for (uint32_t k = 0; k < Programs(24); ++k) {
        for (RungTableSeen seen : kRungTableCases) {
            if (k % 2 == 0 && seen != RungTableSeen::found)
                continue;
            SScenario s = k % 2 == 0 ? FbdScenario(3000 + k) : LadderScenario(3000 + k, seen);
            Generator g(4000 + k);
            s.program = g.Damage(s.program);
            ExpectSameMemory(s,
                             "damaged program " + std::to_string(k) + (k % 2 == 0 ? "" : ", " + CaseName(seen)));
        }
    }
}

TEST(DifferentialTest, programsChangedWhileRunningAreSeenByTheNextCycle)
{
    // Each ladder program runs with its rung table found and missed.
    for (uint32_t k = 0; k < Programs(12); ++k) {
        for (RungTableSeen seen : kRungTableCases) {
            if (k % 2 == 0 && seen != RungTableSeen::found)
                continue;
            SScenario s = k % 2 == 0 ? FbdScenario(5000 + k) : LadderScenario(5000 + k, seen);
            Generator g(6000 + k);
            // Every third change is a new program, the others one damaged entry.
            s.changed = k % 3 == 0
                            ? (k % 2 == 0 ? FbdScenario(7000 + k) : LadderScenario(7000 + k, seen)).program
                            : g.Damage(s.program);
            ExpectSameMemory(s,
                             "changed program " + std::to_string(k) + (k % 2 == 0 ? "" : ", " + CaseName(seen)));
        }
    }
}

TEST(DifferentialTest, randomRungListsLeaveTheSameMemory)
{
    for (uint32_t k = 0; k < Programs(30); ++k)
        ExpectSameMemory(RungListScenario(9000 + k), "random rung list " + std::to_string(k));
}

// A ladder program that builds its rung evaluation list in every pass
// (code 158 in the cyclic list) from a rung table one of whose cells a
// timer's millisecond snapshot overwrites in every pass, so that the list
// changes from pass to pass, and that evaluates the rungs many times over.
SScenario RebuiltRungListScenario(uint32_t seed, unsigned evaluations)
{
    SScenario s = LadderScenario(seed, RungTableSeen::found);
    Generator g(seed);
    const uint32_t table = quarn::fbdasm::Param(kRungTableAt);
    const std::vector<uint8_t> build = Entry4(158, 1, table);
    s.program.insert(s.program.begin(), build.begin(), build.end());
    std::vector<uint8_t> more;
    for (unsigned k = 0; k < evaluations; ++k) {
        const std::vector<uint8_t> e = Entry4(159, static_cast<uint16_t>(100 + k), table);
        more.insert(more.end(), e.begin(), e.end());
    }
    // A timer in mode 1, run by an execution bit the table names: stopped,
    // it takes a fresh snapshot in every pass; running, its time moves it.
    const SCode& timer = *std::find_if(std::begin(kLadderCodes), std::end(kLadderCodes),
                                       [](const SCode& c) { return c.code == 153; });
    std::vector<uint8_t> t = g.List(&timer, 1, 1);
    t.pop_back();
    const uint32_t cell = quarn::fbdasm::Param(kRungTableAt + 2 + 2 * (6 * g.Below(kRungRows) + g.Below(5)));
    for (uint32_t i = 0; i < 4; ++i)
        t[3 + 28 + i] = static_cast<uint8_t>(cell >> (8 * i));
    Setting(s, t.data() + 3, 40, 1) = 1;
    more.insert(more.end(), t.begin(), t.end());
    s.program.insert(s.program.end() - 1, more.begin(), more.end());
    s.everyCycle = true;
    return s;
}

TEST(DifferentialTest, rungListsRebuiltInEveryPassLeaveTheSameMemory)
{
    for (uint32_t k = 0; k < Programs(6); ++k)
        ExpectSameMemory(RebuiltRungListScenario(14000 + k, 40), "rung list rebuilt " + std::to_string(k));
}

TEST(DifferentialTest, programsThatRewriteThemselvesLeaveTheSameMemory)
{
    for (uint32_t k = 0; k < Programs(8); ++k)
        ExpectSameMemory(FbdScenario(8000 + k, true), "self-writing program " + std::to_string(k));
}

TEST(DifferentialTest, aWriteBetweenTwoVariablesFailsTheRun)
{
    if (kSanitizedGaps)
        GTEST_SKIP() << "the sanitizer guards the gaps";
    SimModule sim(QUARN_BIN_DIR, "rungplay", "RUNGPLAY");
    ASSERT_TRUE(sim.Loaded()) << sim.Error();
    auto guard = std::make_unique<GapGuard>(sim);
    ASSERT_GT(guard->Gaps(), 0u);
    *guard->FirstGap() = 0;
    EXPECT_NONFATAL_FAILURE(guard.reset(), "bytes past the end of");
}

TEST(DifferentialTest, damagedProgramsStopWithTheListError)
{
    // A list whose entry names an unknown code stops the module with 180 on
    // both walks; one with a bad operand too, once the operand is used.
    for (bool checked : {false, true}) {
        SScenario s = FbdScenario(42);
        s.program = {39, 1, 0, 5, 0, 23, 2, 0, 5, 0, 0xFF, 0xFF, 99, 3, 0, 0};
        s.advances = 2;
        const Memory m = RunScenario(s, checked ? Walk::Checked : Walk::Generated);
        EXPECT_EQ(m[VarIndex("IS175_Erreur")][0], 180) << (checked ? "checked" : "compiled");
    }
}

} // namespace
