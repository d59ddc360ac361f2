#pragma once
// The sheet of a view: the area inside which graphics may be placed, at the
// view's zoom and at 1/1, its snap step and its dots, the sizing edges of the
// area, and the record it keeps with the view's graphics in the project file.
#include "core/BaseObjet.h"
#include "graphics/GfxGestObjet.h"
#include "graphics/IhmZone.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDC;
class CGfxBitmap;

class CIhmGrille : public CBaseObjet, public IGfxGrille {
public:
    // Sizing edges under a point (HitBord).
    enum : uint32_t { kBordAucun = 0, kBordDroit = 2, kBordBas = 6, kBordCoin = 8 };

    CIhmGrille();
    ~CIhmGrille() override;

    // Kind, id, dots flag, both steps, displayed and base areas, a zero
    // byte, image name, colour, zoom. Reading skips kind and id, sets the
    // area from the base area at the stored zoom and makes the background
    // picture of the image name. Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;

    // Displayed area = rect; base area = rect at 1/1.
    void SetArea(const CRect& rect);
    const CRect& GetBaseArea() const { return m_rectBase; }
    void SetZoom(uint8_t numerateur, uint8_t denominateur);
    // Attaches a step object (both steps 12); null releases it. The
    // background picture is made again from the image name.
    void SetZone(std::unique_ptr<CIhmZone> zone);
    CIhmZone* GetZone() const { return m_pZone.get(); }
    void SetPas(uint16_t pas);
    int GetPasY() const;
    void SetCouleur(uint32_t couleur);
    uint32_t GetCouleur() const { return m_nCouleur; }
    void SetAffichageFond(bool affiche) { m_bFond = affiche; }
    bool IsAffichageFond() const { return m_bFond; }
    void ToggleAffichage() { m_bPoints = !m_bPoints; }
    bool IsAffichage() const { return m_bPoints; }
    const std::string& GetNomImage() const { return m_strImage; }
    // The picture drawn under the sheet, by its file name; empty: none.
    void SetNomImage(const std::string& nom);
    // The picture drawn under the sheet, sized to the area; null without an
    // image name.
    CGfxBitmap* GetFond() const { return m_pFond.get(); }

    // The edge of the displayed area under a point, 10 units either side:
    // 6 bottom, 2 right, 8 bottom-right corner, 0 none.
    uint32_t HitBord(const CPoint& point) const;
    bool PtInArea(int x, int y) const { return m_rect.PtInRect(CPoint(x, y)); }
    // The rectangle reaches beyond the displayed area.
    bool IsOutside(const CRect& rect) const;
    // The background picture (when shown), the outline of the area and its
    // dots, limited to the painted rectangle.
    void DrawGrille(CDC& dc, const CRect& peint, const CRect* rect = nullptr) const;
    // The same, the dots drawn only in the parts given (a paint of several
    // parts of the window).
    void DrawGrille(CDC& dc, const std::vector<CRect>& parties) const;

    // IGfxGrille
    CRect GetRect() const override { return m_rect; }
    int GetPas() const override;
    int SnapValue(int value) const override;
    CPoint SnapPoint(const CPoint& point) const override;
    void SnapToSide(CPoint& position, const CSize& size) const override;
    // Inside the area, and free by the place test when one is set.
    bool IsPlacable(const CRect& rect) const override
    {
        return !IsOutside(rect) && (!m_TestPlace || m_TestPlace(rect));
    }
    // The test of a free place while copies look for one; none afterwards.
    void SetTestPlace(std::function<bool(const CRect&)> test) { m_TestPlace = std::move(test); }

private:
    void DrawGrille(CDC& dc, const CRect& peint, const CRect* rect, const std::vector<CRect>& parties) const;
    void RefaireFond();
    // The picture over the area at the zoom (or over another rectangle).
    void AjusterFond(const CRect& rect) const;

    std::function<bool(const CRect&)> m_TestPlace;
    std::string m_strImage;
    std::unique_ptr<CGfxBitmap> m_pFond;
    CRect m_rect;     // at the view's zoom
    CRect m_rectBase; // at 1/1
    bool m_bPoints = false;
    bool m_bFond = true;
    uint32_t m_nCouleur = 0xFFFFFF;
    std::unique_ptr<CIhmZone> m_pZone;
    uint8_t m_nNumerateur = 1;
    uint8_t m_nDenominateur = 1;
};
