#pragma once
// The occupancy mask of a sheet: for every cell of the routing grid, the OR
// of the mask codes of the graphics that cover it. The view manager keeps it
// up to date; the link router asks it for obstacles along straight runs and
// the views ask what lies under a rectangle. It knows nothing of objects.
#include "core/BaseObjet.h"
#include "graphics/GfxGestObjet.h"
#include "graphics/IhmZone.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class CDC;

class CIhmMasque : public CBaseObjet, public IGfxMasque {
public:
    CIhmMasque();
    ~CIhmMasque() override;

    // Attaches the step object (owned); without one every operation does
    // nothing and every query answers 0.
    void SetZone(std::unique_ptr<CIhmZone> zone);
    CIhmZone* GetZone() const { return m_pZone.get(); }
    // Deletes the step object.
    void ReleaseZone() { m_pZone.reset(); }

    // IGfxMasque
    void Reset(const CRect* area) override;
    void SetPas(uint16_t pas) override;
    void MarkRect(const CRect& rect, uint32_t code) override;
    void ClearRect(const CRect& rect, uint32_t code) override;
    uint32_t GetMasqueRect(const CRect& rect) const override;
    // A walk from a towards b along their common column or row: the first
    // marked cell's code and its position in logical units (cell x the
    // horizontal step), else 0 and b's cell. Points on neither a common row
    // nor a common column give 0 and b's cell numbers unscaled.
    uint32_t FindObstacle(const CPoint& a, const CPoint& b, CPoint& atteint) const override;

    // The marked cells, for diagnosis: red for terminals and free I/O
    // blocks' sides, green for placed I/O blocks, blue for the rest.
    void DrawMasque(CDC& dc) const;
    // Number of cells present (marked or entered by a reset).
    size_t GetNbCellules() const { return m_cellules.size(); }

private:
    static uint32_t Cle(int colonne, int ligne)
    {
        return (static_cast<uint32_t>(colonne) << 16) | (static_cast<uint32_t>(ligne) & 0xFFFF);
    }
    uint32_t CodeCellule(int colonne, int ligne) const;

    std::unordered_map<uint32_t, uint32_t> m_cellules;
    std::unique_ptr<CIhmZone> m_pZone;
};
