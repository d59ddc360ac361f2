#pragma once
// The text of the module's display on the front panel, drawn glyph by glyph
// in the display's two fonts.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "graphics/GfxNote.h"

struct SGfxPolice {
    std::optional<CFont> fonte; // made on first draw
    std::string face;
    uint32_t nTaille = 0;        // points
};

struct SGfxGlyphe {
    uint32_t nPolice = 0;
    uint8_t nCode = 0;
};

class CGfxNoteMultiPolices final : public CGfxForme {
public:
    explicit CGfxNoteMultiPolices(uint32_t taille);

    void SetTexte(const std::string& texte) { m_strTexte = texte; }
    const std::string& GetTexte() const { return m_strTexte; }
    void SetCouleurTexte(COLORREF c) { m_crTexte = c; }
    // The frame, then each byte of the text as its glyph; a line feed
    // starts a new line below the tallest glyph of the line.
    void Draw(CDC& dc) override;
    // The walk of Draw, measuring only: the widest line by all lines.
    void CalcTextRect(CDC& dc, CRect& rect);
    // Recreates the made fonts for the zoom.
    void SetZoom(uint8_t numerateur, uint8_t denominateur) override;

    // The font and glyph of a character; nothing for a line feed.
    std::optional<SGfxGlyphe> GetGlyphe(uint8_t code) const;
    const SGfxPolice* GetPolice(uint32_t index) const;

private:
    void Parcours(CDC& dc, bool dessiner, CRect& etendue);
    const CFont* Fonte(uint32_t index);

    std::string m_strTexte;
    std::map<uint32_t, SGfxPolice> m_Polices;
    std::map<uint16_t, SGfxGlyphe> m_Glyphes;
    uint32_t m_nTaille = 0;
    COLORREF m_crTexte = 0;
};

std::unique_ptr<CGfxNoteMultiPolices> CreateGfxNoteMultiPolices(const CPoint& position, const CSize& taille,
    const std::string& texte, uint32_t points);
