#pragma once
// A link of a function-block diagram: a route of horizontal and vertical
// segments from a source pin to a destination pin, built around the cells
// that blocks occupy and the segments of other links, keeping the shape the
// user gave it where it still fits.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/GfxForme.h"

class CGfxConnexion;
class CGfxGestLien;
class CGfxGestVue;

// Message shown when the block model refuses a new link.
inline constexpr uint32_t IDS_GFX_LIEN_REFUSE = 37019;

class CGfxLien : public CGfxForme {
public:
    CGfxLien();
    // Leaves the source pin's net and the view.
    ~CGfxLien() override;
    // The link leaves its pins without taking the block model's link with
    // it: a copy dropped from a paste into the supervision view, whose pins
    // stand for the program's own blocks.
    void SetHorsModele() { m_bHorsModele = true; }
    bool IsHorsModele() const { return m_bHorsModele; }

    // A link between two pins, routed; with check, entered into the block
    // model first (null, after a message, when the model refuses it).
    static CGfxLien* Create(CGfxConnexion* source, CGfxConnexion* destination, bool check);
    // Enters the link into the block model: the destination input takes the
    // source's record and both ends the source's link name.
    bool RegisterInModel();
    void AfterLoad(CBaseBuffer& ar) override;

    // Routes the link; the offset is that of the last pin move.
    void ComputeRoute(int dx, int dy, bool logique);
    void ComputeRouteType3(int dx, int dy, bool logique);
    // A copy of a link placed with its blocks (a paste or a drop): the
    // original's route, given in view units where it was read, moves with
    // the copy when both pins moved alike and it runs into nothing there;
    // else the link is routed afresh, as a new one.
    void PlacerCopie(const std::vector<CPoint>& routeLue);
    // Whether a segment (view units) runs into a block's box, a pin or a
    // terminal of the sheet, the link's own two pins aside.
    bool SegmentHeurte(const CPoint& a, const CPoint& b) const;

    bool Serialize(CBaseBuffer& ar) override;
    void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) override;
    // A pin moved: re-routes.
    void Move(const CPoint& offset, bool logique) override;
    bool HitTest(const CPoint& point) override;
    void GetBoundRect(CRect& rect, int depth) override;
    void SetZoom(uint8_t numerateur, uint8_t denominateur) override;
    uint32_t GetCodeMasque() override { return 0; }
    void UpdateEtat(uint32_t action, uint32_t arg2) override;
    // Invalidates the route when the link's colour changed since it was
    // last invalidated or drawn.
    void RedrawEtat(int depth, uint32_t etat) override;
    void Draw(CDC& dc) override;

    // Segment editing.
    // 0 vertical, 1 horizontal, 2 not draggable.
    int GetTypeSegment() const;
    int GetSegmentPoints(std::array<CPoint, 4>& points) const;
    void MoveSegment(const std::array<CPoint, 4>& points);
    void LoadRoutePoints(bool userEdit);

    // Queries.
    CRect GetRectLien();
    CRect GetRectEtiquette(bool fin);
    CPoint GetFirstBend() const { return m_P[0]; }
    CPoint GetPointJonction(const CGfxLien& autre) const;
    bool ContainsSegment(const CPoint& p1, const CPoint& p2) const;
    CGfxConnexion* FindByPinName(const std::string& texte, bool casse, int mode, bool fin) const;
    uint32_t GetTypeConnexion() const;
    bool AreLiensVisibles() const;
    void SetLiensVisibles(bool visibles);
    void UpdateCouleur();

    const std::vector<CPoint>& GetRoute() const { return m_Route; }
    const std::vector<CPoint>& GetRouteLogique() const { return m_RouteLogique; }
    bool IsArriere() const { return m_bArriere; }
    bool IsSegmentDeplace() const { return m_bSegmentDeplace; }
    bool IsDecaleCoudes() const { return m_bDecaleCoudes; }
    CGfxConnexion* GetSource() const;
    CGfxConnexion* GetDestination() const;
    CGfxGestLien* GetNet() const;
    uint32_t GetTypeDonnee() const;

private:
    struct SAxes;
    void Route(int dx, int dy, bool logique, bool type3);
    bool RouteAvant(const SAxes& ax, CPoint s, CPoint d);
    bool RouteArriere(const SAxes& ax, CPoint s, CPoint d);
    // Whether the bends (transposed by ax) cross no marked cell of the
    // sheet, with one pair (forward) or two (four bends); true when the
    // sheet cannot tell.
    bool BendsLibres(const SAxes& ax, CPoint s, CPoint d, bool quatre) const;
    // The route from the source's pin to the destination's keeps out of
    // every block's box, pin and terminal, its own blocks' included (the
    // boxes themselves, not the coarser cells of the mask).
    bool HorsDesBlocs(const SAxes& ax, CPoint s, CPoint d, bool quatre) const;
    bool OverlapsOtherLink(const CPoint& p1, const CPoint& p2) const;
    bool OverlapsOtherLinks(bool premierSeul) const;
    CGfxGestVue* GestVueRoute() const;
    // The rectangles of the sheet's boxes, pins and terminals (the link's
    // own two pins aside), each less its edge; gathered for one routing in
    // m_pObstacles.
    std::vector<CRect> Obstacles() const;
    void BuildRoutePoints();
    void UpdateRect();
    CRect GetSegmentRect(size_t i) const;
    int Z(int v) const { return v * m_nNumerateur / m_nDenominateur; }

    // The colour of the route when it was last asked to be drawn again, and
    // whether a drawing since then showed another one.
    COLORREF m_crMarque = 0;
    bool m_bCouleurMarquee = false;
    bool m_bDessinDifferent = false;
    bool m_bArriere = false;
    std::array<CPoint, 4> m_Hit{};
    int m_nHitSegment = 0;
    std::vector<CPoint> m_Route;
    std::vector<CPoint> m_RouteLogique;
    std::array<CPoint, 4> m_P{};
    std::array<CPoint, 4> m_S{};
    bool m_bSegmentDeplace = false;
    bool m_bDecaleCoudes = false;
    CGfxConnexion* m_pSource = nullptr;
    uint32_t m_nIdSource = 0;
    CGfxConnexion* m_pDest = nullptr;
    uint32_t m_nIdDest = 0;
    bool m_bHorsModele = false;
    const std::vector<CRect>* m_pObstacles = nullptr;
    // While set, the wires of this link's own net are no obstacle: the link
    // found no way of its own and shares its net's.
    bool m_bPartageReseau = false;
};
