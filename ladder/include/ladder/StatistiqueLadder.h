#pragma once
// Usage counts of a ladder program, filled by the ladder document from one
// walk of the rung grid: two totals and, per element family, per-element
// records under two levels of keys chosen by the document.
#include <cstdint>
#include <map>
#include <memory>

// One element's counts (filled by the ladder document).
class CStatistiqueESComposantLadder {
public:
    virtual ~CStatistiqueESComposantLadder() = default;
    uint32_t m_nEntrees = 0;
    uint32_t m_nSorties = 0;
};

// The counts of one element family.
class CStatistiqueComposantLadder {
public:
    using MapES = std::map<uint16_t, std::unique_ptr<CStatistiqueESComposantLadder>>;
    virtual ~CStatistiqueComposantLadder() = default;

    uint32_t m_nLettre = 0; // the family's first key
    uint32_t m_nNombre = 0; // the family's element count
    std::map<uint8_t, std::unique_ptr<MapES>> m_Map;
};

class CStatistiqueLadder {
public:
    CStatistiqueLadder() { Reset(); }
    virtual ~CStatistiqueLadder() = default;
    CStatistiqueLadder(const CStatistiqueLadder&) = delete;
    CStatistiqueLadder& operator=(const CStatistiqueLadder&) = delete;

    // Deletes every family with its records and zeroes both totals.
    void Reset()
    {
        m_Map.clear();
        m_nTotal1 = 0;
        m_nTotal2 = 0;
    }
    // The family of a letter, made when missing.
    CStatistiqueComposantLadder& GetComposant(uint32_t lettre)
    {
        auto& p = m_Map[lettre];
        if (!p) {
            p = std::make_unique<CStatistiqueComposantLadder>();
            p->m_nLettre = lettre;
        }
        return *p;
    }

    uint32_t m_nTotal1 = 0; // grid rows
    uint32_t m_nTotal2 = 0; // grid rows holding no element
    std::map<uint32_t, std::unique_ptr<CStatistiqueComposantLadder>> m_Map;
};
