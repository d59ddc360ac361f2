#pragma once
// Managers of graphic objects: the ordered list of drawables (the last one
// is drawn on top) and the manager of one view, which also keeps the view's
// occupancy mask and invalidates the view as objects come and go.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/BaseGestObjet.h"
#include "graphics/GfxObjet.h"
#include "graphics/IhmZone.h"

class CGfxLien;

// Kind codes of the views whose manager behaves differently.
enum : uint32_t {
    GFX_VUE_EDITION = 0x10000001,     // function-block editing view
    GFX_VUE_SUPERVISION = 0x10000002, // supervision view
    GFX_VUE_FACE_AVANT = 0x10000004,  // front-panel view: no mask
    GFX_VUE_BARRE = 0x10000008,       // bar and palette views: no mask
    GFX_VUE_LD_EDITION = 0x10000040,  // ladder editing view: mask rebuilt only
};

// The occupancy mask of a view: grid cells mapped to the OR of the mask codes
// of the objects covering them. The view supplies it.
class IGfxMasque {
public:
    virtual ~IGfxMasque() = default;
    // Empties the mask; with an area, every cell of it starts at 0.
    virtual void Reset(const CRect* area) = 0;
    // Sets both steps of the mask's grid.
    virtual void SetPas(uint16_t pas) = 0;
    // ORs the code into every cell under the rectangle (nothing for an
    // empty rectangle or a zero code).
    virtual void MarkRect(const CRect& rect, uint32_t code) = 0;
    // Removes the code's bits from the cells under the rectangle.
    virtual void ClearRect(const CRect& rect, uint32_t code) = 0;
    // OR of the codes of the cells under the rectangle.
    virtual uint32_t GetMasqueRect(const CRect& rect) const = 0;
    // Walks the cells of a horizontal or vertical segment: the code of the
    // first marked cell (0 when none) and the position reached, in logical
    // units.
    virtual uint32_t FindObstacle(const CPoint& a, const CPoint& b, CPoint& atteint) const = 0;
};

// The sheet grid of a view: its drawing area and its snap step.
class IGfxGrille {
public:
    virtual ~IGfxGrille() = default;
    virtual CRect GetRect() const = 0;
    // The snap step, 0 without one.
    virtual int GetPas() const = 0;
    virtual int SnapValue(int value) const = 0;
    virtual CPoint SnapPoint(const CPoint& point) const = 0;
    // Puts an object of the size against the nearer vertical side of the
    // area and keeps it vertically inside.
    virtual void SnapToSide(CPoint& position, const CSize& size) const = 0;
    // Whether objects covering the rectangle may be placed (pasting).
    virtual bool IsPlacable(const CRect& rect) const = 0;
};

// What a text object asks of the view for its in-place editing: the edit
// control's place (view units, before scrolling), style, limit, font, text
// and background; and what it is told when the control closes.
struct SGfxEditTexte {
    CRect rect;
    uint32_t style = 0;
    uint32_t limite = 0; // 0: none
    const CFont* fonte = nullptr;
    std::string texte;   // Windows-1252
    uint32_t fond = 0xFFFFFF;
    uint32_t couleurTexte = 0x000000;
    // A typed character that replaces the text, the caret after it; empty:
    // the whole text selected.
    std::string saisie;
    // The text when the control closes, and whether the user changed it.
    std::function<void(const std::string& texte, bool modifie)> fin;
};

// What the graphic objects need of the view that shows them.
class IGfxVue {
public:
    virtual ~IGfxVue() = default;
    // The view's kind code (GFX_VUE_*).
    virtual uint32_t GetKindVue() const = 0;
    // Whether the view has a window to draw into.
    virtual bool HasFenetre() const = 0;
    virtual void Invalidate(const CRect& rect, bool erase) = 0;
    // The view's two text fonts (index 0 and 1), null when it has none.
    virtual CFont* GetFonte(int index) = 0;
    virtual uint8_t GetNumerateur() const = 0;
    virtual uint8_t GetDenominateur() const = 0;
    // The snap grid of the sheet, null when none.
    virtual IGfxGrille* GetGrille() = 0;
    virtual CPoint GetScrollPosition() const = 0;
    // The links of the sheet whose route contains the segment, which a new
    // route keeps off.
    virtual std::vector<CGfxLien*> GetLiensSegment(const CPoint& p1, const CPoint& p2) = 0;
    // Opens an edit control over a text object; false when the view has
    // none to give.
    virtual bool EditerTexte(SGfxEditTexte /*edition*/) { return false; }
};

// One rectangle of a drag list with its mask code, and the secondary
// rectangles that move with it.
struct SGfxRectMasque {
    CRect rect;
    uint32_t nCode = 0;
    std::vector<std::pair<CRect, uint32_t>> secondaires;
};

// Cast to a graphic object: the entry's kind carries bit 30.
CGfxObjet* GfxObjetOf(CBaseObjet* objet);

class CGfxGestObjet : public CBaseGestObjet {
public:
    explicit CGfxGestObjet(bool autoDelete = false);
    // Empties the list first, so that the objects it owns leave a manager
    // that is still whole.
    ~CGfxGestObjet() override;

    // MoveTo of every object with the same point.
    virtual void MoveObjetsTo(const CPoint& point);
    // SetZoom of every object, from the tail to the head.
    virtual void SetZoom(uint8_t numerateur, uint8_t denominateur);
    // Draw of every visible object, from the head to the tail.
    virtual void Draw(CDC& dc);
    // The same for the objects whose rectangle meets the zone only.
    void DrawDans(CDC& dc, const CRect& zone);
    // The same for the objects whose rectangle meets one of the zones.
    void DrawDans(CDC& dc, const std::vector<CRect>& zones);
    // Puts a held object back at the tail (on top) or at the head.
    virtual void ReorderObjet(CBaseObjet* objet, bool dessus);
    // Unlinks every object of the other manager that this one holds.
    void RemoveObjets(const CBaseGestObjet* other) override;
    // AddObjet of each object of the other manager.
    void AddObjets(const CBaseGestObjet* other) override;

    // The object nearest the tail whose HitTest accepts the point.
    CGfxObjet* GetObjetAt(const CPoint& point) const;
    // The same among the objects of one kind (0: any kind).
    CGfxObjet* GetObjetTypeAt(const CPoint& point, uint32_t kind) const;
    // From a position, the next object that the rectangle contains
    // (respectively meets); the position advances.
    CGfxObjet* GetNextObjetContained(POSITION& pos, const CRect& rect) const;
    CGfxObjet* GetNextObjetInRect(POSITION& pos, const CRect& rect) const;
    void GetBoundRect(CRect& rect, int depth) const;
    // The subscribers of every object, collected into target.
    void GetAbonnes(CBaseGestObjet* target, int depth, uint32_t kind) const;
    // The first object that has the given one among its subscribers.
    CBaseObjet* GetObjetOfAbonne(const CBaseObjet* abonne) const;
    // The kind of the first subscriber found, 0 when none.
    uint32_t GetTypeAbonne() const;
    // The first object whose handle test gives a non-zero code.
    CGfxObjet* FindHandle(const CPoint& point, uint32_t& code) const;

protected:
    // Handle code of an object at a point (frames override it).
    virtual uint32_t HitHandleOf(CGfxObjet* objet, const CPoint& point) const;
};

class CGfxGestVue : public CGfxGestObjet, public IGfxGestVue {
public:
    explicit CGfxGestVue(bool autoDelete = false);
    ~CGfxGestVue() override;

    // Marks the object, refuses an object already held (0), gives it this
    // manager, appends it and invalidates its bounds.
    POSITION Add(CGfxObjet* objet);
    // Clears the object's cells (not for frames), unlinks it, invalidates
    // its former rectangle and drops it from the re-mark index. Null for an
    // entry that is not a graphic object.
    CGfxObjet* Remove(CBaseObjet* objet);
    // Add and Remove for graphic objects (so also AddObjets and
    // RemoveObjets); an object already held keeps its place.
    POSITION AddObjet(CBaseObjet* object) override;
    bool RemoveObjet(CBaseObjet* object) override;
    // The mask grid's zoom, then the objects'.
    void SetZoom(uint8_t numerateur, uint8_t denominateur) override;

    void SetVue(IGfxVue* vue) { m_pVue = vue; }
    IGfxVue* GetVue() const { return m_pVue; }
    void SetMasque(IGfxMasque* masque) { m_pMasque = masque; }
    IGfxMasque* GetMasque() const { return m_pMasque; }
    // Stores the mask's grid and reinitialises the mask with the step 12.
    void SetZoneMasque(CIhmZone* zone);
    CIhmZone* GetZoneMasque() const { return m_pZoneMasque; }
    void SetInvalidate(bool invalidate) { m_bInvalidate = invalidate; }
    void SetKeepMasque(bool keep) { m_bKeepMasque = keep; }

    // Mask upkeep.
    void RebuildMasque();
    void AddObjetMasque(CGfxObjet* objet);
    void MarkObjetMasque(CGfxObjet* objet);
    void ClearObjetMasque(CGfxObjet* objet);
    void SetRectMasque(const CRect& rect, uint32_t code);
    void ClearRectMasque(const CRect& rect, uint32_t code);
    uint32_t GetCodeMasqueAt(const CPoint& point) const;
    void AddRectsMasque(const std::vector<SGfxRectMasque>& liste);
    void RemoveRectsMasque(const std::vector<SGfxRectMasque>& liste);
    void IndexObjetsInRect(const CRect& rect);
    void RemarkIndex(CGfxObjet* objet);
    bool IsIndexe(const CGfxObjet* objet) const { return m_Index.contains(objet->GetId()); }

    void InvalidateRect(const CRect& rect);
    void InvalidateObjet(CGfxObjet* objet);
    // A length times the view's zoom.
    int ZoomValue(int value) const;
    CFont* GetFonteVue2();

    // IGfxGestVue
    void RetireMasque(CGfxObjet* objet) override;
    void MarqueMasque(CGfxObjet* objet) override;
    bool HasVue() const override { return m_pVue != nullptr; }
    void InvalidateVue(const CRect& rect) override;
    CFont* GetFonteVue() override;
    CFont* GetFonteDefaut(uint32_t choix) override;
    IGfxVue* GetVueGfx() override { return m_pVue; }

private:
    uint32_t KindVue() const { return m_pVue != nullptr ? m_pVue->GetKindVue() : 0; }
    // Front-panel and bar views keep no mask.
    bool SansMasque() const;
    // Ladder-editor views keep their mask only through RebuildMasque.
    bool MasqueFige() const;
    // Marks the object's cells, then re-marks the index when it is indexed.
    void MarqueObjet(CGfxObjet* objet);

    IGfxVue* m_pVue = nullptr;
    bool m_bInvalidate = true;
    bool m_bKeepMasque = true;
    IGfxMasque* m_pMasque = nullptr;
    CIhmZone* m_pZoneMasque = nullptr;
    std::unordered_map<uint32_t, CGfxObjet*> m_Index; // re-mark index
};
