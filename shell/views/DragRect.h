#pragma once
// The record that carries graphic objects through the clipboard and drag and
// drop, and the outlines that follow the mouse while objects are dragged,
// with the test of whether each outline may land where it is.
#include "core/BaseObjet.h"
#include "gdi/Geometry.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

class CBaseBuffer;
class CGfxGestVue;
class CIhmGrille;

// The header of a record: its length, the writing program's instance and
// main window, the format bytes, then the source view and the transfer code.
struct SEnTeteDrag {
    uint32_t longueur = 0;
    uint32_t instance = 0;
    uint32_t fenetrePrincipale = 0;
    uint32_t fenetreSource = 0;
    uint32_t typeVueSource = 0;
    uint8_t code = 0;
};
// Bytes of the header up to the transfer code.
inline constexpr size_t kTailleEnTeteDrag = 28;

// This program's instance token, written into every record and compared on
// reading: a record of another running program is refused.
uint32_t InstanceProgramme();
// Writes the header (the length is patched by the caller once known).
void EcrireEnTeteDrag(CBaseBuffer& ar, const SEnTeteDrag& entete);
// Reads and checks the header of a record: false for a record shorter than
// its header, of another program or of a refused format version. The
// buffer is left after the transfer code, its version set.
bool LireEnTeteDrag(CBaseBuffer& ar, size_t tailleDonnees, SEnTeteDrag& entete);

// One outline: its rectangle, the one it started from, its mask code, and
// the secondary rectangles that move with it, each with its own code.
class CIhmRect : public CBaseObjet {
public:
    CIhmRect() = default;
    void SetRect(const CRect& rect, bool depart, uint32_t valeur);
    void Reset();
    const CRect& GetRect() const { return m_rect; }
    const CRect& GetRectDepart() const { return m_rectDepart; }
    // Where the outline stands when the drag has moved by decalage: a sheet
    // terminal only moves down its side, so it keeps its column.
    CRect GetRectDeplace(const CPoint& decalage) const;
    CPoint GetDecalage(const CPoint& decalage) const;
    bool IsPlot() const;
    uint32_t GetValeur() const { return m_nValeur; }
    int GetRectCount() const { return static_cast<int>(m_secondaires.size()); }
    CRect GetRectAt(int i) const;
    uint32_t GetValeurAt(int i) const;
    void AddRect(const CRect& rect, uint32_t code);
    // Every rectangle times numerator / denominator (rounded).
    void Zoom(int num, int den);
    // Kind, id, rectangle, value, count, then each secondary rectangle and
    // its code; reading skips kind and id. Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;

private:
    CRect m_rect;
    CRect m_rectDepart;
    uint32_t m_nValeur = 0;
    int m_nEtat = 1;
    std::vector<std::pair<CRect, uint32_t>> m_secondaires;
};

// How a place test ended: refused, accepted, or accepted with the offset
// that puts the outline on a terminal.
struct SPlaceTest {
    bool accepte = true;
    CPoint decalage;
};

// Whether an outline of mask code c may land over cells whose codes OR to m,
// outside or inside the sheet; secondaire for a secondary rectangle. The
// terminal rule (a block over a free terminal) is decided by the caller: it
// answers kTerminal.
enum class EPlace { kLibre, kRefuse, kTerminal };
EPlace TestPlace(uint32_t m, uint32_t c, bool dehors, bool secondaire);

class CIhmDragRect : public CBaseObjet {
public:
    CIhmDragRect() = default;
    void SetZoom(uint8_t num, uint8_t den)
    {
        m_nNum = num;
        m_nDen = den;
    }
    uint8_t GetNum() const { return m_nNum; }
    uint8_t GetDen() const { return m_nDen; }
    CIhmRect& Add(const CRect& rect, uint32_t code);
    const std::vector<std::unique_ptr<CIhmRect>>& GetRects() const { return m_rects; }
    void Clear() { m_rects.clear(); }
    bool IsEmpty() const { return m_rects.empty(); }
    // Kind, id, count, each outline, numerator, denominator. Can throw
    // CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    // Whether every outline (and each secondary rectangle) may land at the
    // offset, against the view's mask and sheet; refused outlines are
    // listed in refuses (by index).
    bool TestOutline(const CPoint& decalage, const CGfxGestVue* gest, const CIhmGrille* grille,
        std::vector<bool>* refuses = nullptr) const;
    // The union of the outlines at their start.
    CRect GetRectDepart() const;

private:
    std::vector<std::unique_ptr<CIhmRect>> m_rects;
    uint8_t m_nNum = 1;
    uint8_t m_nDen = 1;
};
