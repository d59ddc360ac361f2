#pragma once
// Free texts of the sheets: a framed text with its own font or the view's
// default one, fitted to its text.
#include <memory>
#include <optional>
#include <string>

#include "graphics/GfxForme.h"

// Auto-size bits: fit the width, fit the height.
enum : uint32_t {
    GFX_AUTOSIZE_LARGEUR = 1,
    GFX_AUTOSIZE_HAUTEUR = 2,
};

class CGfxNote : public CGfxForme {
public:
    CGfxNote();

    // The shape part, then face name (empty without font), font size, text
    // format and text colour; a face read back recreates the font.
    // Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    // The shape part, the font size and the same font.
    void Copy(CBaseObjet* other) override;
    // Fits the size to the text first when visible and with a text.
    void GetBoundRect(CRect& rect, int depth) override;
    void Draw(CDC& dc) override;
    // Recreates the font for the new zoom, zooms, then fits the size.
    void SetZoom(uint8_t numerateur, uint8_t denominateur) override;
    // Resizes to the measured text as the auto-size mode says; reanchor is
    // for the labels that follow an owner.
    virtual void AutoSize(CDC* dc, bool reancrer);
    // The text measured in the note's font on dc (a screen-like context
    // without one), from the text rectangle.
    virtual void CalcTextRect(CDC* dc, CRect& rect);
    // The displayed rectangle inside the border (at least 1 pixel).
    virtual void GetTextRect(CRect& rect);

    // The note owns this text (a derived note may keep it where it shows
    // it from).
    virtual void SetTexte(const std::string& texte);
    // The note shows a text owned elsewhere, which must outlive it.
    void SetTextePtr(const std::string* texte);
    const std::string& GetTexteNote() const;
    bool HasTexte() const { return !GetTexteNote().empty(); }
    // A font of the face at size (tenths of a point at 1:1), zoomed.
    void SetFont(const std::string& face, uint32_t taille, CDC* dc);
    const CFont* GetFont() const { return m_pFont ? &*m_pFont : nullptr; }
    const std::string& GetFace() const { return m_strFace; }
    uint32_t GetTaille() const { return m_nTaille; }
    void SetFormat(uint32_t format) { m_nFormat = format; }
    uint32_t GetFormat() const { return m_nFormat; }
    void SetCouleurTexte(COLORREF c) { m_crTexte = c; }
    void SetCouleurFond(COLORREF c) { m_crFond = c; }
    COLORREF GetCouleurFond() const { return m_crFond; }
    COLORREF GetCouleurTexte() const { return m_crTexte; }
    void SetAutoSize(uint32_t mode) { m_nAutoSize = mode; }
    uint32_t GetAutoSizeMode() const { return m_nAutoSize; }
    void SetChoixFonte(uint32_t choix) { m_nChoixFonte = choix; }

protected:
    // The note's own fields of the stream (face, size, format, colour).
    void SerializeChamps(CBaseBuffer& ar);
    // The text in the text rectangle, over the fill unless hollow.
    void DrawTexte(CDC& dc);
    // The font text is drawn with: the note's, else the view manager's
    // default; null leaves the context's font.
    const CFont* FonteTexte() const;
    // The border width at the zoom, at least 1.
    int BordTexte() const { return std::max(1, LargeurZoom()); }
    void CreeFonte(const CDC* dc);

    std::optional<CFont> m_pFont; // only when a face is set
    std::string m_strFace;
    uint32_t m_nTaille = 100;     // tenths of a point at 1:1
    std::string m_strTexte;       // the owned text
    const std::string* m_pTexte = &m_strTexte;
    uint32_t m_nFormat = DT_LEFT;
    COLORREF m_crTexte = 0;
    uint32_t m_nAutoSize = GFX_AUTOSIZE_LARGEUR | GFX_AUTOSIZE_HAUTEUR;
    uint32_t m_nChoixFonte = 0;
};

// The marker of a search hit: an outline only.
class CGfxObjFound final : public CGfxForme {
public:
    CGfxObjFound();
    uint32_t GetCodeMasque() override { return 0; }
    // The outline with the unzoomed pen width, no fill.
    void Draw(CDC& dc) override;
};

std::unique_ptr<CGfxObjFound> CreateGfxObjFound(const CPoint& position, const CSize& taille, COLORREF couleur,
    uint8_t forme, uint8_t largeur);
