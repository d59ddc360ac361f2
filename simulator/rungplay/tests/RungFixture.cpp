// Fixture for rungplay.so.
#include "RungFixture.h"

#include <cstring>

namespace quarn::sim::test {

// Each family takes count times (1 + number of sub letters) items from its base: Q covers 4 x 5 =
// 20 items from 10, so T can start at 30. OutputItem and its siblings repeat these bases and
// strides, so change both together.
std::vector<Family> StandardFamilies()
{
    return {
        {'I', 'i', 8, '1', 2, {}},
        {'Q', 0, 4, '1', 10, {250, 18, 'S', 'R'}},
        {'T', 't', 2, '1', 30, {'T', 'R'}},
        {'C', 'c', 2, '1', 40, {'C', 'D', 'R'}},
    };
}

// Lays the table out as two count bytes, six little-endian words per row, then the family records.
// TableCell depends on the cells starting at byte 2.
std::vector<uint8_t> Grid::Table(const std::vector<Family>& families) const
{
    const unsigned rows = Rows();
    std::vector<uint16_t> cells = m_cells;
    // Only the low ten bits make a cell occupied; one that holds nothing but link bits counts as
    // empty.
    auto item = [&](unsigned r, unsigned c) { return (m_cells[r * 6 + c] & 0x3FF) != 0; };
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned c = 0; c < 6; ++c) {
            uint16_t& cell = cells[r * 6 + c];
            const bool occ = item(r, c);
            const bool right = c < 5 && item(r, c + 1);
            const bool up = cell & 0x8000, down = cell & 0x4000;
            // Clears the two horizontal junction bits and keeps the vertical links in bits 14 and
            // 15.
            cell &= 0xCFFF;
            // An unlinked I1 with a neighbour on its right becomes 0x3002, while a coil in column
            // 5 gets neither bit.
            if (occ) {
                if (up || down || right)
                    cell |= 0x2000;
                if (right)
                    cell |= 0x1000;
            } else if (right && (up || down)) {
                // An empty cell still joins a vertical link to the item on its right: linked from
                // above, it becomes 0x9000.
                cell |= 0x1000;
            }
        }
    }
    std::vector<uint8_t> t{static_cast<uint8_t>(rows), static_cast<uint8_t>(families.size())};
    for (uint16_t c : cells) {
        t.push_back(static_cast<uint8_t>(c & 0xFF));
        t.push_back(static_cast<uint8_t>(c >> 8));
    }
    // A record is seven bytes plus its sub letters, so the next one is found only through the
    // length byte.
    for (const Family& f : families) {
        t.insert(t.end(), {f.key1, f.key2, f.count, f.first, static_cast<uint8_t>(f.base & 0xFF),
                           static_cast<uint8_t>(f.base >> 8), static_cast<uint8_t>(f.subLetters.size())});
        t.insert(t.end(), f.subLetters.begin(), f.subLetters.end());
    }
    return t;
}

void RungTest::SetUp()
{
    // A test may call SetUp again after a reload: the module in hand goes
    // first, so that the libraries are loaded afresh.
    Reload();
}

namespace {

std::vector<uint8_t> Entry(uint8_t code, uint16_t number, uint32_t operand)
{
    return {code, static_cast<uint8_t>(number & 0xFF), static_cast<uint8_t>(number >> 8),
            static_cast<uint8_t>(operand), static_cast<uint8_t>(operand >> 8),
            static_cast<uint8_t>(operand >> 16), static_cast<uint8_t>(operand >> 24)};
}

} // namespace

// Everything is written before the cold start. A negative language leaves the language bytes as
// loaded. A failed assertion returns from here only; the calling test goes on.
void RungTest::Boot(const std::vector<uint8_t>& table, const ListAsm& elements, int language)
{
    SetParam(kTableAt, table);
    std::vector<uint8_t> init = Entry(158, 1, Param(kTableAt));
    init.push_back(0);
    std::vector<uint8_t> prog = Entry(159, 0, Param(kTableAt));
    const std::vector<uint8_t> rest = elements.Bytes();
    prog.insert(prog.end(), rest.begin(), rest.end());
    sim->SetInit(init);
    sim->SetProgram(prog);
    sim->SetU32("Coeff_Acceleration", 0, 1);
    sim->SetU8("IS156_TableConf2", 212, 0);
    if (language >= 0)
        sim->SetU8("IS156_Langues", static_cast<uint32_t>(language), 2);
    ASSERT_EQ(sim->ColdStart(), 0);
}

void RungTest::BootBare(const ListAsm& program)
{
    sim->SetProgram(program.Bytes());
    sim->SetInit(ListAsm().Bytes());
    sim->SetU32("Coeff_Acceleration", 0, 1);
    sim->SetU8("IS156_TableConf2", 212, 0);
    sim->SetU8("IS156_Langues", 1, 2);
    ASSERT_EQ(sim->ColdStart(), 0);
    // The first advance resets the display, which rebuilds the execution bits
    // from the (absent) rung table.
    Advance();
    sim->SetBytes("IS161_Bits_Exec", 0, std::vector<uint8_t>(60, 0xFF));
}

void RungTest::Advance(int n)
{
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(sim->Advance(), 0);
}

// Key bits can be combined: ESC with + is the single byte 0x09.
void RungTest::Press(uint8_t key)
{
    sim->SetU8("IS147_ToucheSim", 0, key);
    Advance();
    sim->SetU8("IS147_ToucheSim", 0, 0);
    Advance();
}

void RungTest::Stop()
{
    // Clears bit 0 alone, so the other state bits survive.
    sim->SetU16("IS163_EtatQ2", 0, static_cast<uint16_t>(Etat() & ~1u));
    Advance(2);
}

std::string RungTest::Line(unsigned l) const
{
    const uint8_t* lcd = sim->Var("IS144_Ecran");
    return std::string(reinterpret_cast<const char*>(lcd + 18 * l), 18);
}

} // namespace quarn::sim::test
