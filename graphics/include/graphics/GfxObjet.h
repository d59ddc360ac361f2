#pragma once
// Root of every drawable object: the logical and displayed rectangles with
// the zoom, the visible flag, the label, the mask code, following other
// objects through notifications, the common stream layout and hit tests.
#include <cstdint>
#include <string>

#include "core/BaseAbonne.h"
#include "gdi/Dc.h"
#include "gdi/Geometry.h"
#include "gdi/Objects.h"

class CGfxObjet;
class IGfxVue;

// Notification codes sent and handled by graphic objects.
enum : uint32_t {
    GFX_NOTIFY_MOVE = 1,         // SGfxAbonneData, nValeur2: const CPoint* logical offset
    GFX_NOTIFY_ZOOM = 2,         // two bytes: numerator, denominator
    GFX_NOTIFY_BOUNDS = 3,       // SGfxAbonneData: CRect* to enlarge, CBaseGestObjet* list or 0
    GFX_NOTIFY_STYLE = 6,        // SGfxStyle: whole style of a shape
    GFX_NOTIFY_PEN_COLOR = 7,    // SGfxStyle: pen colour only
    GFX_NOTIFY_FILL_COLOR = 8,   // SGfxStyle: fill colour only
    GFX_NOTIFY_PEN_WIDTH = 9,    // SGfxStyle: pen width only
    GFX_NOTIFY_VISIBLE = 12,     // uint32_t Boolean
    GFX_NOTIFY_ETAT = 15,        // uint32_t state word
    GFX_NOTIFY_REGION = 16,      // SGfxAbonneData: CRgn*, combine mode
    GFX_NOTIFY_BORDER = 18,      // SGfxStyle: border flag only
};

// Payload of the notifications that carry two words. Words that hold an
// address must hold a whole pointer on a 64-bit process, so both words are
// pointer-sized; receivers check the size against GFX_TAILLE_DATA.
struct SGfxAbonneData {
    uintptr_t nValeur1 = 0;
    uintptr_t nValeur2 = 0;
};
inline constexpr uint32_t GFX_TAILLE_DATA = sizeof(SGfxAbonneData);

// Style record of notifications 6, 7, 8, 9 and 18 (16 bytes).
struct SGfxStyle {
    uint32_t crPen = 0;
    uint32_t crFond = 0;
    uint32_t nLargeur = 0;
    uint32_t bBordure = 0;
};
static_assert(sizeof(SGfxStyle) == 16);

// Selection style of an object: frame shape, variant, handles.
struct SGfxStyleSelection {
    uint32_t nForme = 0;
    uint32_t nVariante = 0;
    uint32_t nPoignees = 0;
    friend bool operator==(const SGfxStyleSelection&, const SGfxStyleSelection&) = default;
};

// What a graphic object needs of the view manager (kind OBJ_GFX_GEST_VUE)
// that owns it. The view manager itself is built with the object managers;
// it implements this beside CBaseGestObjet.
class IGfxGestVue {
public:
    virtual ~IGfxGestVue() = default;
    // Withdraws the object's mask code from the cells under its displayed
    // rectangle and re-marks the objects of the re-mark index when the
    // object was indexed.
    virtual void RetireMasque(CGfxObjet* objet) = 0;
    // ORs the object's mask code into the cells under its displayed rectangle.
    virtual void MarqueMasque(CGfxObjet* objet) = 0;
    // Whether the manager is attached to a view.
    virtual bool HasVue() const = 0;
    // Invalidates a rectangle (view pixels) of the view.
    virtual void InvalidateVue(const CRect& rect) = 0;
    // The text font of the view (its first font); null without a view.
    virtual CFont* GetFonteVue() = 0;
    // One of the manager's two default text fonts (choice 0 or 1); null
    // when it has none.
    virtual CFont* GetFonteDefaut(uint32_t choix) = 0;
    // The view that shows the objects, null when none.
    virtual IGfxVue* GetVueGfx() { return nullptr; }
};

// A mask value that does not block a placement: none, or a plain shape.
constexpr bool IsCodeMasqueLibre(uint32_t code)
{
    return code == 0 || code == OBJ_GFX_FORME;
}

// Displayed = logical x numerator / denominator, rounded to the nearest.
CRect GfxZoomRect(const CRect& logique, uint8_t numerateur, uint8_t denominateur);

class CGfxObjet : public CBaseAbonne {
public:
    CGfxObjet();
    // Leaves its manager (when it is still alive); the subscriber part
    // leaves every source.
    ~CGfxObjet() override;

    // Common part: kind and id (storing), displayed rectangle, logical
    // rectangle, numerator, denominator, visible flag. Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    // Takes both rectangles and the zoom of another graphic object.
    void Copy(CBaseObjet* other) override;
    void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) override;

    // Moves by an offset, in view units unless logical is set, and tells the
    // subscribers the logical offset.
    virtual void Move(const CPoint& offset, bool logique);
    // The point lies in the displayed rectangle (right and bottom excluded).
    virtual bool HitTest(const CPoint& point);
    // The displayed rectangle meets the normalised rectangle.
    virtual bool IntersectsRect(const CRect& rect);
    // One of the displayed rectangle (widened where flat) and the
    // normalised rectangle contains the other.
    virtual bool IsInRect(const CRect& rect);
    // Logical size; the displayed rectangle follows.
    virtual void SetSize(const CSize& size);
    // Moves the top-left corner to a point in view units.
    virtual void MoveTo(const CPoint& point);
    virtual CPoint GetPosition();
    // The subscribers first (notification 3, to the depth), then the
    // displayed rectangle when visible, united into rect.
    virtual void GetBoundRect(CRect& rect, int depth);
    virtual void Draw(CDC& dc);
    virtual void SetZoom(uint8_t numerateur, uint8_t denominateur);
    virtual void SetZoomFactors(uint8_t numerateur, uint8_t denominateur);
    // Subscribes the object to this one.
    virtual void AddAbonne(CBaseAbonne* objet);
    virtual void SetIdTexte(uint32_t id);
    // The label of the text id (at most 80 characters), or null without one.
    virtual const char* GetLibelle();
    virtual CRect GetRect();
    // Replaces the displayed rectangle only.
    virtual void SetRect(const CRect& rect);
    virtual void SetGest(CBaseGestObjet* gest);
    virtual uint32_t GetCodeMasque();
    virtual void SetVisible(bool visible);
    virtual bool IsVisible();
    virtual SGfxStyleSelection GetStyleSelection();
    virtual void SetStyleSelection(const SGfxStyleSelection& style);
    virtual void UpdateEtat(uint32_t arg1, uint32_t arg2);
    // Notification 15 with the state to the subscribers, to the depth, when
    // the object sits in a view manager that has a view.
    virtual void RedrawEtat(int depth, uint32_t etat);
    virtual void Clear(uint32_t arg);

    // The owning manager when it is a view manager, else null.
    IGfxGestVue* GetGestVue() const;
    CFont* GetFonteVue() const;
    // Combines the displayed rectangle (when visible) into region, then
    // sends notification 16 to the subscribers to the depth.
    void CombineRegion(CRgn& region, int mode, int depth);

    const CRect& GetRectLogique() const { return m_rectLogique; }
    void SetRectLogique(const CRect& rect);
    uint8_t GetNumerateur() const { return m_nNumerateur; }
    uint8_t GetDenominateur() const { return m_nDenominateur; }
    uint32_t GetIdTexte() const { return m_nIdTexte; }
    const std::string& GetTexte() const { return m_strTexte; }

protected:
    // View units to logical ones (truncating).
    int VersLogique(int v) const { return v * m_nDenominateur / m_nNumerateur; }
    // Recomputes the displayed rectangle from the logical one.
    void RecalculeRect();
    // The mask bracket around a change of geometry.
    void RetireDuMasque();
    void MarqueDansMasque();

    uint8_t m_nNumerateur = 1;
    uint8_t m_nDenominateur = 1;
    CRect m_rect;        // displayed, view pixels
    CRect m_rectLogique; // sheet units
    uint32_t m_nIdTexte = 0;
    std::string m_strTexte;
    bool m_bVisible = true;

private:
    uint32_t m_nIdGest = 0; // id of the manager, to tell whether it still lives
};
