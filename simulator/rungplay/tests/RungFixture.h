#pragma once
// Fixture for rungplay.so: a freshly loaded ladder module per test, a rung
// table builder, and key presses through the front panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fbdasm/FbdAsm.h"
#include "fbdasm/SimModule.h"

namespace quarn::sim::test {

using fbdasm::Addr;
using fbdasm::Bit;
using fbdasm::ListAsm;
using fbdasm::Mots;
using fbdasm::Param;

// Key bits of the front panel.
enum Key : uint8_t { kEsc = 0x01, kOk = 0x02, kB = 0x04, kPlus = 0x08, kMinus = 0x10, kA = 0x20 };

// A family record of the rung table.
struct Family {
    uint8_t key1, key2, count, first;
    uint16_t base;
    std::vector<uint8_t> subLetters;
};

// The families used by the tests: inputs I1-I8 (items 2-9), outputs Q1-Q4
// (items 10-29: contact, coil, impulse, set, reset), timers T1-T2 (items
// 30-35: output, command, reset), counters C1-C2 (items 40-47: output,
// count, direction, reset).
std::vector<Family> StandardFamilies();

inline uint16_t InputItem(unsigned k) { return static_cast<uint16_t>(2 + k); }   // I(k+1)
inline uint16_t OutputItem(unsigned k) { return static_cast<uint16_t>(10 + 5 * k); }
inline uint16_t TimerItem(unsigned k) { return static_cast<uint16_t>(30 + 3 * k); }
inline uint16_t CounterItem(unsigned k) { return static_cast<uint16_t>(40 + 4 * k); }
// Element number: family letter OR 0x80 in the high byte, symbol position low.
inline uint16_t ElementNumber(char letter, unsigned pos)
{
    return static_cast<uint16_t>(((static_cast<uint8_t>(letter) | 0x80u) << 8) | pos);
}

// Cells of a rung grid, with the junction bits worked out from the items and
// the vertical links as the workshop leaves them before compiling.
class Grid {
public:
    explicit Grid(unsigned rows) : m_cells(rows * 6, 0) {}
    Grid& Put(unsigned r, unsigned c, uint16_t cell)
    {
        m_cells.at(r * 6 + c) = static_cast<uint16_t>((m_cells[r * 6 + c] & 0xF000) | cell);
        return *this;
    }
    // Vertical link between rows r and r + 1 at the junction of cell c.
    Grid& Link(unsigned r, unsigned c)
    {
        m_cells.at(r * 6 + c) |= 0x4000;
        m_cells.at((r + 1) * 6 + c) |= 0x8000;
        return *this;
    }
    // Rung table bytes with these cells and the families.
    std::vector<uint8_t> Table(const std::vector<Family>& families) const;
    unsigned Rows() const { return static_cast<unsigned>(m_cells.size() / 6); }

private:
    std::vector<uint16_t> m_cells;
};

class RungTest : public ::testing::Test {
protected:
    static constexpr uint32_t kTableAt = 0x1000; // parameter-area offset of the rung table

    void SetUp() override;
    void TearDown() override { sim.reset(); }
    // Unloads and reloads the libraries: fresh module memory.
    void Reload()
    {
        sim.reset();
        sim = std::make_unique<fbdasm::SimModule>(QUARN_BIN_DIR, "rungplay", "RUNGPLAY");
        ASSERT_TRUE(sim->Loaded()) << sim->Error();
    }

    // Writes the rung table and the lists (code 158 first in the initial list,
    // code 159 first in the cyclic list), sets the acceleration factor,
    // switches the overrun alarm off, puts `language` in use and cold-starts.
    void Boot(const std::vector<uint8_t>& table, const ListAsm& elements, int language = 1);
    // Handler tests: the lists without a rung table, every execution bit set.
    void BootBare(const ListAsm& program);
    void Advance(int n = 1);
    // One key press: held for one advance, then released for one.
    void Press(uint8_t key);
    void Stop();

    bool B(uint32_t n) const { return sim->BitOf("IS161_Bits", n); }
    void SetB(uint32_t n, bool v) const { sim->SetBitOf("IS161_Bits", n, v); }
    int16_t W(uint32_t off) const { return sim->S16("IS161_Mots", off); }
    void SetW(uint32_t off, int16_t v) const { sim->SetU16("IS161_Mots", off, static_cast<uint16_t>(v)); }
    void SetParam(uint32_t off, const std::vector<uint8_t>& bytes) const
    {
        sim->SetBytes("IS162_ParamNormal", off, bytes);
    }
    uint16_t Etat() const { return sim->U16("IS163_EtatQ2"); }
    uint8_t Erreur() const { return sim->U8("IS175_Erreur"); }
    uint16_t TableCell(unsigned r, unsigned c) const
    {
        return sim->U16("IS162_ParamNormal", kTableAt + 2 + 2 * (6 * r + c));
    }
    uint16_t CopyCell(unsigned r, unsigned c) const { return sim->U16("IS200_tab_ladder", 2 + 2 * (6 * r + c)); }
    // LCD line l (0-3) as bytes.
    std::string Line(unsigned l) const;

    std::unique_ptr<fbdasm::SimModule> sim;
};

} // namespace quarn::sim::test
