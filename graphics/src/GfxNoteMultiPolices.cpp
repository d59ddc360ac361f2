/*
 * Draws and measures a note whose characters may come from different fonts. Each byte of the text
 * is looked up in a glyph map that gives a font index and the code to print in that font. One walk
 * over the text, Parcours, serves both painting and measuring, so the two agree on every position.
 * Fonts are created at first use for the current zoom and rebuilt when it changes.
 */
#include "graphics/GfxNoteMultiPolices.h"

#include <algorithm>

namespace {

// The characters the display draws from its special font, with their glyph.
constexpr uint8_t kSpeciaux[][2] = {
    {0x00, 0x30}, {0x80, 0xA0}, {0x01, 0x31}, {0x91, 0xB1}, {0x02, 0x32}, {0x82, 0xA2}, {0x92, 0xB2},
    {0x03, 0x33}, {0x83, 0xA3}, {0x93, 0xB3}, {0x04, 0x34}, {0x84, 0xA4}, {0x94, 0xB4}, {0x05, 0x35},
    {0x85, 0xA5}, {0x95, 0xB5}, {0x06, 0x36}, {0x26, 0x46}, {0x86, 0xA6}, {0x96, 0xB6}, {0x07, 0x37},
    {0x87, 0xA7}, {0x97, 0xB7}, {0x08, 0x38}, {0x88, 0xA8}, {0x98, 0xB8}, {0x09, 0x39}, {0x89, 0xA9},
    {0x99, 0xB9}, {0x8A, 0xAA}, {0x9A, 0xBA}, {0x0B, 0x3B}, {0x8B, 0xAB}, {0x9B, 0xBB}, {0x0C, 0x3C},
    {0x8C, 0xAC}, {0x9C, 0xBC}, {0x0D, 0x3D}, {0x1E, 0x3E}, {0x8E, 0xAE}, {0x9E, 0xBE}, {0x0E, 0x3E},
    {0x1F, 0x3F}, {0x9F, 0xBF}, {0x0F, 0x3F},
};

// This code must stay out of m_Glyphes: Parcours breaks the line only when the lookup finds
// nothing.
constexpr uint8_t kSautLigne = 0x0A;

} // namespace

CGfxNoteMultiPolices::CGfxNoteMultiPolices(uint32_t taille) : m_nTaille(taille)
{
    m_Polices[0] = {std::nullopt, "Q2normalFont", taille};
    m_Polices[1] = {std::nullopt, "Q2specialFont", taille};
    // The counter is wider than a byte because a uint8_t could never exceed 0xFF and the loop
    // would not end.
    for (unsigned c = 0; c <= 0xFF; ++c) {
        if (c != kSautLigne) {
            m_Glyphes[static_cast<uint16_t>(c)] = {0, static_cast<uint8_t>(c)};
        }
    }
    // This runs second, since it overwrites entries of the first pass: 0x80 goes from font 0, code
    // 0x80, to font 1, code 0xA0.
    for (const auto& s : kSpeciaux) {
        m_Glyphes[s[0]] = {1, s[1]};
    }
}

std::optional<SGfxGlyphe> CGfxNoteMultiPolices::GetGlyphe(uint8_t code) const
{
    const auto it = m_Glyphes.find(code);
    if (it == m_Glyphes.end()) {
        return std::nullopt;
    }
    return it->second;
}

const SGfxPolice* CGfxNoteMultiPolices::GetPolice(uint32_t index) const
{
    const auto it = m_Polices.find(index);
    return it == m_Polices.end() ? nullptr : &it->second;
}

// An unknown index gives the view's default font, or null without a view. A pointer to one of the
// note's fonts holds until SetZoom resets that font.
const CFont* CGfxNoteMultiPolices::Fonte(uint32_t index)
{
    const auto it = m_Polices.find(index);
    if (it == m_Polices.end()) {
        IGfxGestVue* vue = GetGestVue();
        return vue != nullptr ? vue->GetFonteDefaut(0) : nullptr;
    }
    SGfxPolice& police = it->second;
    if (!police.fonte) {
        CFont fonte;
        // nTaille is in whole points and CreatePointFont takes tenths. Multiplying before dividing
        // keeps precision: 12 points at 3/2 give 12 * 10 * 3 / 2 = 180.
        fonte.CreatePointFont(static_cast<int>(police.nTaille * 10 * m_nNumerateur / m_nDenominateur), police.face);
        police.fonte = fonte;
    }
    return &*police.fonte;
}

// Lays the text out from the top left corner inside the margin, painting only if dessiner is set.
// Nothing wraps at the right edge; only a line break starts a new line. etendue starts empty at
// that corner and grows with each character, so it carries a position as well as a size.
void CGfxNoteMultiPolices::Parcours(CDC& dc, bool dessiner, CRect& etendue)
{
    CRect texte = m_rect;
    const int bord = std::max(1, LargeurZoom());
    texte.DeflateRect(bord, bord);
    etendue = CRect(texte.left, texte.top, texte.left, texte.top);
    int x = texte.left;
    int y = texte.top;
    int hauteurLigne = 0;
    // The font can change at each character, so the caller's font is saved once here and put back
    // after the loop.
    const CFont oldFont = dc.GetCurrentFont();
    for (const char ch : m_strTexte) {
        // Where char is signed, codes from 0x80 up would be negative without this cast.
        const auto code = static_cast<uint8_t>(ch);
        const std::optional<SGfxGlyphe> glyphe = GetGlyphe(code);
        if (!glyphe && code == kSautLigne) {
            x = texte.left;
            // The step down is the height of the tallest character on the line just ended,
            // whichever font it came from.
            y += hauteurLigne;
            hauteurLigne = 0;
            continue;
        }
        // UINT32_MAX is not a key of m_Polices, so a code without a glyph ends up with the view's
        // default font.
        const CFont* fonte = Fonte(glyphe ? glyphe->nPolice : UINT32_MAX);
        if (fonte != nullptr) {
            dc.SelectObject(*fonte);
        }
        const std::string g(1, static_cast<char>(glyphe ? glyphe->nCode : code));
        const CSize taille = dc.GetTextExtent(g);
        if (dessiner) {
            dc.TextOut(x, y, g);
        }
        x += taille.cx;
        hauteurLigne = std::max(hauteurLigne, taille.cy);
        etendue.right = std::max(etendue.right, x);
        etendue.bottom = std::max(etendue.bottom, y + hauteurLigne);
    }
    dc.SelectObject(oldFont);
}

void CGfxNoteMultiPolices::Draw(CDC& dc)
{
    // The shape goes first because its fill would otherwise cover the text.
    CGfxForme::Draw(dc);
    const int oldMode = dc.SetBkMode(OPAQUE);
    const COLORREF oldBk = dc.SetBkColor(m_crFond);
    const COLORREF oldText = dc.SetTextColor(m_crTexte);
    CRect etendue;
    Parcours(dc, true, etendue);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBk);
    dc.SetBkMode(oldMode);
}

void CGfxNoteMultiPolices::CalcTextRect(CDC& dc, CRect& rect)
{
    Parcours(dc, false, rect);
}

void CGfxNoteMultiPolices::SetZoom(uint8_t numerateur, uint8_t denominateur)
{
    if (numerateur == 0 || denominateur == 0) {
        return;
    }
    CGfxForme::SetZoom(numerateur, denominateur);
    for (auto& [index, police] : m_Polices) {
        // Only fonts already built are renewed; the others will pick up the new ratio at first
        // use. The reset must come before the call, as Fonte returns an existing font unchanged.
        if (police.fonte) {
            police.fonte.reset();
            Fonte(index);
        }
    }
}

std::unique_ptr<CGfxNoteMultiPolices> CreateGfxNoteMultiPolices(const CPoint& position, const CSize& taille,
    const std::string& texte, uint32_t points)
{
    // The size goes in through the constructor, which gives it to both fonts; the caller owns the
    // returned note.
    auto note = std::make_unique<CGfxNoteMultiPolices>(points);
    note->MoveTo(position);
    note->SetSize(taille);
    note->SetTexte(texte);
    note->SetBordure(false);
    note->SetForme(GFX_FORME_RECTANGLE);
    note->SetLargeurPen(1);
    note->SetCreux(false);
    note->SetCouleurPen(0);
    note->SetCouleurFond(RGB(255, 255, 255));
    return note;
}
