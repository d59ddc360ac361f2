/*
 * Keeps a sparse table of grid cells, each holding a mask of code bits, and answers what occupies
 * an area or stands in the way of a straight segment. The zone turns rectangles and points into
 * cell indices, so without one marking does nothing and look-ups give 0. Rectangles are marked and
 * cleared bit by bit; a cell missing from the table counts as code 0. Set the zone and its step
 * before marking, since changing either leaves the keys already stored as they are.
 */
#include "editviews/IhmMasque.h"

#include "gdi/Dc.h"
#include "gdi/Objects.h"

#include <cstdlib>

CIhmMasque::CIhmMasque() = default;

CIhmMasque::~CIhmMasque() = default;

// Takes ownership of the zone and destroys the previous one; a null pointer switches the mask off
// but leaves its cells in the table.
void CIhmMasque::SetZone(std::unique_ptr<CIhmZone> zone)
{
    m_pZone = std::move(zone);
}

void CIhmMasque::Reset(const CRect* area)
{
    // Emptied before the checks, so a null area still drops the old marks.
    m_cellules.clear();
    if (!m_pZone || area == nullptr)
        return;
    SIhmCellule a;
    SIhmCellule b;
    m_pZone->GetCellules(*area, a, b);
    const long long n = static_cast<long long>(b.nColonne - a.nColonne) * (b.nLigne - a.nLigne);
    if (n <= 0)
        return;
    // About one bucket per cell keeps the look-ups of the router short.
    m_cellules.reserve(static_cast<size_t>(n));
    for (int ligne = a.nLigne; ligne <= b.nLigne; ++ligne)
        for (int colonne = a.nColonne; colonne <= b.nColonne; ++colonne)
            m_cellules.emplace(Cle(colonne, ligne), 0);
}

void CIhmMasque::SetPas(uint16_t pas)
{
    if (m_pZone)
        m_pZone->SetPas(pas);
}

void CIhmMasque::MarkRect(const CRect& rect, uint32_t code)
{
    if (!m_pZone || code == 0 || rect.IsRectEmpty())
        return;
    SIhmCellule a;
    SIhmCellule b;
    m_pZone->GetCellules(rect, a, b);
    // The bounds are inclusive, and codes are OR-ed: a cell holding 0x1 and marked 0x4 becomes
    // 0x5. Cells outside the area given to Reset are created here.
    for (int ligne = a.nLigne; ligne <= b.nLigne; ++ligne)
        for (int colonne = a.nColonne; colonne <= b.nColonne; ++colonne)
            m_cellules[Cle(colonne, ligne)] |= code;
}

void CIhmMasque::ClearRect(const CRect& rect, uint32_t code)
{
    if (!m_pZone)
        return;
    SIhmCellule a;
    SIhmCellule b;
    m_pZone->GetCellules(rect, a, b);
    for (int ligne = a.nLigne; ligne <= b.nLigne; ++ligne)
        for (int colonne = a.nColonne; colonne <= b.nColonne; ++colonne) {
            auto it = m_cellules.find(Cle(colonne, ligne));
            if (it == m_cellules.end())
                continue;
            it->second &= ~code;
            // Dropping a cell without bits keeps the table small and reads the same as a stored 0.
            if (it->second == 0)
                m_cellules.erase(it);
        }
}

uint32_t CIhmMasque::CodeCellule(int colonne, int ligne) const
{
    auto it = m_cellules.find(Cle(colonne, ligne));
    return it == m_cellules.end() ? 0 : it->second;
}

uint32_t CIhmMasque::GetMasqueRect(const CRect& rect) const
{
    if (!m_pZone)
        return 0;
    SIhmCellule a;
    SIhmCellule b;
    m_pZone->GetCellules(rect, a, b);
    uint32_t code = 0;
    for (int ligne = a.nLigne; ligne <= b.nLigne; ++ligne)
        for (int colonne = a.nColonne; colonne <= b.nColonne; ++colonne)
            code |= CodeCellule(colonne, ligne);
    return code;
}

// Returns the code of the first marked cell between a and b on one row or column, or 0.
uint32_t CIhmMasque::FindObstacle(const CPoint& a, const CPoint& b, CPoint& atteint) const
{
    if (!m_pZone) {
        atteint = b;
        return 0;
    }
    const SIhmCellule ca = m_pZone->GetCellule(a);
    const SIhmCellule cb = m_pZone->GetCellule(b);
    const int pas = m_pZone->GetPasX();
    uint32_t code = 0;
    SIhmCellule arret = cb;
    // Walks one coordinate from its start towards its end, the other fixed;
    // cells next to the end are not walked.
    auto marche = [&](int debut, int fin, auto cellule) {
        const int sens = fin >= debut ? 1 : -1;
        if (std::abs(fin - debut) < 2)
            return;
        // The start cell is tested, the end and its neighbour are not: from 2 to 6, cells 2, 3 and
        // 4 are looked at.
        for (int i = debut; std::abs(fin - i) > 1; i += sens) {
            const SIhmCellule c = cellule(i);
            if (const uint32_t trouve = CodeCellule(c.nColonne, c.nLigne); trouve != 0) {
                code = trouve;
                arret = c;
                return;
            }
        }
    };
    if (ca.nColonne == cb.nColonne)
        marche(ca.nLigne, cb.nLigne, [&](int i) { return SIhmCellule{ca.nColonne, i}; });
    else if (ca.nLigne == cb.nLigne)
        marche(ca.nColonne, cb.nColonne, [&](int i) { return SIhmCellule{i, ca.nLigne}; });
    else {
        atteint = CPoint(cb.nColonne, cb.nLigne);
        return 0;
    }
    // Gives the cell's corner, not the exact point: with a step of 10, cell (4, 3) gives (40, 30).
    atteint = CPoint(arret.nColonne * pas, arret.nLigne * pas);
    return code;
}

void CIhmMasque::DrawMasque(CDC& dc) const
{
    if (!m_pZone)
        return;
    const int pas = m_pZone->GetPasX();
    const CPen rouge(PS_SOLID, 2, RGB(255, 0, 0));
    const CPen vert(PS_SOLID, 2, RGB(0, 255, 0));
    const CPen bleu(PS_SOLID, 2, RGB(0, 0, 255));
    const CBrush ancienne = dc.SelectObject(CBrush::Null());
    const CPen ancien = dc.SelectObject(bleu);
    for (const auto& [cle, code] : m_cellules) {
        if (code == 0)
            continue;
        const int colonne = static_cast<int>(cle >> 16);
        const int ligne = static_cast<int>(cle & 0xFFFF);
        // Red is tested first, so 0x50000, which meets both masks, is drawn red.
        dc.SelectObject((code & 0x810000) ? rouge : (code & 0xC0000) ? vert : bleu);
        dc.Rectangle(CRect(colonne * pas, ligne * pas, colonne * pas + pas, ligne * pas + pas));
    }
    dc.SelectObject(ancien);
    dc.SelectObject(ancienne);
}
