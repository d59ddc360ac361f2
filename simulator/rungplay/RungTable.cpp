// The rung table of the stored program, the execution bits taken from it and
// the rung evaluation list that code 158 builds from it.
#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "Ladder.h"

namespace quarn::sim::ladder {

namespace {


// Length of a rung table at host address p whose first `avail` bytes lie in
// simulated memory; 0 when the table runs past them.
uint32_t TableLength(const uint8_t* p, uint32_t avail)
{
    if (avail < 2)
        return 0;
    uint32_t pos = 2 + 12u * p[0];
    for (unsigned g = 0; g < p[1]; ++g) {
        if (pos + 7 > avail)
            return 0;
        pos += 7u + p[pos + 6];
    }
    return pos <= avail ? pos : 0;
}

// Bytes available from simulated address `at` to the end of its area.
uint32_t Available(uint32_t at)
{
    uint32_t n = 0;
    // Areas are at most 16 KB; probe by halving from the largest room.
    for (uint32_t step = 0x8000; step != 0; step >>= 1) {
        if (SimResolve(SimAddr{at}, n + step) != nullptr)
            n += step;
    }
    return n;
}

struct UnionFind {
    std::vector<uint32_t> parent;
    explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0u); }
    uint32_t Find(uint32_t x)
    {
        while (parent[x] != x)
            x = parent[x] = parent[parent[x]];
        return x;
    }
    void Join(uint32_t a, uint32_t b) { parent[Find(a)] = Find(b); }
};

struct PathCell {
    uint8_t column; // 1..5
    uint16_t cell;
    uint16_t id;    // row * 6 + grid column
};
using Path = std::vector<PathCell>;

class ListBuilder {
public:
    ListBuilder(const uint8_t* cells, uint8_t rows) : m_cells(cells), m_rows(rows), m_nets(5u * rows + 1) {}

    void Build()
    {
        for (unsigned r = 0; r + 1 < m_rows; ++r) {
            for (unsigned c = 0; c < 5; ++c) {
                if ((Cell(r, c) & 0x4000) || (Cell(r + 1, c) & 0x8000))
                    m_nets.Join(Junction(r, c), Junction(r + 1, c));
            }
        }
        std::vector<bool> done(5u * m_rows + 1, false);
        for (unsigned r = 0; r < m_rows && !m_full; ++r) {
            const uint16_t coil = Cell(r, 5);
            const int32_t in = CoilInput(r);
            if (in < 0) {
                // A coil fed by nothing is switched off.
                if ((coil & 0x3FF) != 0)
                    EmitGroup({}, {coil}, true);
                continue;
            }
            if (done[static_cast<uint32_t>(in)])
                continue;
            done[static_cast<uint32_t>(in)] = true;
            std::vector<uint16_t> coils;
            for (unsigned k = r; k < m_rows; ++k) {
                if ((Cell(k, 5) & 0x3FF) != 0 && CoilInput(k) == in)
                    coils.push_back(Cell(k, 5));
            }
            std::vector<Path> paths;
            Collect(static_cast<uint32_t>(in), paths);
            if (coils.empty()) {
                if (paths.empty())
                    continue;
                coils.push_back(0); // a path that reaches the coil column without a coil
            }
            EmitGroup(paths, coils, paths.empty());
        }
    }

    const std::vector<std::array<uint8_t, 3>>& Entries() const { return m_entries; }
    uint16_t Coils() const { return m_coilCount; }

private:
    uint16_t Cell(unsigned r, unsigned c) const { return rd16(m_cells + 2u * (6u * r + c)); }
    uint32_t Junction(unsigned r, unsigned c) const { return 5u * r + c; }
    static bool Holds(uint16_t cell) { return (cell & 0x3FF) != 0; }

    // Net feeding the coil column of row r, or -1.
    int32_t CoilInput(unsigned r)
    {
        if (!(Cell(r, 4) & 0x1000))
            return -1;
        return static_cast<int32_t>(m_nets.Find(Junction(r, 4)));
    }

    // Every path from the left rail to net `net` (a junction of column c),
    // each as its cells in column order; stops growing past the list room.
    void Collect(uint32_t net, std::vector<Path>& out)
    {
        unsigned column = 0;
        for (unsigned r = 0; r < m_rows; ++r)
            for (unsigned c = 0; c < 5; ++c)
                if (m_nets.Find(Junction(r, c)) == net)
                    column = c;
        Path path(column + 1);
        Walk(net, column, path, out);
    }

    void Walk(uint32_t net, unsigned c, Path& path, std::vector<Path>& out)
    {
        for (unsigned r = 0; r < m_rows; ++r) {
            if (out.size() >= kRungListMaxEntries)
                return;
            const uint16_t cell = Cell(r, c);
            if (!Holds(cell) || !(cell & 0x2000) || m_nets.Find(Junction(r, c)) != net)
                continue;
            path[c] = PathCell{static_cast<uint8_t>(c + 1), static_cast<uint16_t>(cell & 0x07FF),
                               static_cast<uint16_t>(6 * r + c)};
            if (c == 0) {
                out.push_back(path);
            } else if (Cell(r, c - 1) & 0x1000) {
                Walk(m_nets.Find(Junction(r, c - 1)), c - 1, path, out);
            }
        }
    }

    void EmitGroup(const std::vector<Path>& paths, const std::vector<uint16_t>& coils, bool dead)
    {
        std::vector<std::array<uint8_t, 3>> group;
        auto add = [&group](uint8_t column, uint16_t cell) {
            group.push_back({column, static_cast<uint8_t>(cell & 0xFF), static_cast<uint8_t>(cell >> 8)});
        };
        if (dead) {
            add(5, 0); // column 5 loses its power: the coils go off
        }
        const Path* prev = nullptr;
        for (const Path& p : paths) {
            size_t from = 0;
            if (prev != nullptr) {
                while (from < p.size() && from < prev->size() && p[from].id == (*prev)[from].id)
                    ++from;
                if (from == p.size())
                    continue; // the same path twice
            }
            for (size_t i = from; i < p.size(); ++i)
                add(p[i].column, p[i].cell);
            prev = &p;
        }
        for (uint16_t coil : coils)
            add(6, static_cast<uint16_t>(coil & 0x07FF));
        if (m_entries.size() + group.size() > kRungListMaxEntries) {
            m_full = true; // the list room is full: later rungs are left out
            return;
        }
        m_entries.insert(m_entries.end(), group.begin(), group.end());
        m_coilCount = static_cast<uint16_t>(m_coilCount + coils.size());
    }

    const uint8_t* m_cells;
    uint8_t m_rows;
    UnionFind m_nets;
    std::vector<std::array<uint8_t, 3>> m_entries;
    uint16_t m_coilCount = 0;
    bool m_full = false;
};

} // namespace

SRungTable LocateRungTable() noexcept
{
    SRungTable t;
    if (!ProgramValid())
        return t;
    const uint8_t* len = LadderLengths();
    uint32_t pos = 0;
    while (pos + 3 <= sizeof IS160_ProgNormal) {
        const uint8_t code = IS160_ProgNormal[pos];
        const uint16_t number = rd16(IS160_ProgNormal + pos + 1);
        if (code == 0 || number == 0) {
            if (code != 159 || pos + 7 > sizeof IS160_ProgNormal)
                return t;
            const uint32_t at = rd32(IS160_ProgNormal + pos + 3);
            uint8_t* p = SimResolve(SimAddr{at}, 2);
            if (p == nullptr)
                return t;
            const uint32_t length = TableLength(p, Available(at));
            if (length == 0)
                return t;
            t.p = p;
            t.at = at;
            t.rows = p[0];
            t.records = p[1];
            t.length = length;
            return t;
        }
        if (len[code] == 0)
            return t; // a code the table does not know: no rung table
        pos += 3u + len[code];
    }
    return t;
}

void RebuildExecBits(bool markLongOperation) noexcept
{
    std::memset(IS161_Bits_Exec, 0, sizeof IS161_Bits_Exec);
    const SRungTable t = LocateRungTable();
    if (markLongOperation)
        EtatSet(kEtatLongOperation);
    if (t.p == nullptr)
        return;
    for (uint32_t i = 0; i < 6u * t.rows; ++i) {
        const uint32_t item = rd16(t.p + 2 + 2 * i) & 0x3FF;
        // Items beyond the execution-bit room have no execution bit.
        if (item > 1 && item < kExecBitCount)
            IS161_Bits_Exec[item / 8] = static_cast<uint8_t>(IS161_Bits_Exec[item / 8] | (1u << (item & 7)));
    }
}

bool BuildRungList(uint32_t at) noexcept
{
    const uint8_t* head = SimResolve(SimAddr{at}, 2);
    if (head == nullptr)
        return false;
    const uint8_t rows = head[0];
    const uint8_t* p = SimResolve(SimAddr{at}, 2 + 12u * rows);
    if (p == nullptr)
        return false;
    ListBuilder b(p + 2, rows);
    b.Build();
    const auto& entries = b.Entries();
    ProgramAreasMayChange();
    for (size_t i = 0; i < entries.size(); ++i)
        std::memcpy(IS200_tab_ladder + 3 * i, entries[i].data(), 3);
    wr16(IS200_tab_ladder + kRungListCountAt, b.Coils());
    return true;
}

void AfterColdStart() noexcept { RebuildExecBits(); }

void StoredWrite(uint8_t* dst, const uint8_t* src, uint32_t n) noexcept
{
    ProgramAreasMayChange();
    while (n > 0) {
        const uint32_t piece = std::min<uint32_t>(n, 255);
        std::memmove(dst, src, piece);
        dst += piece;
        src += piece;
        n -= piece;
        EtatSet(kEtatLongOperation);
    }
}

} // namespace quarn::sim::ladder
