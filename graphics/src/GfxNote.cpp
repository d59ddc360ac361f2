/*
 * Draws a text note as a shape with text laid over it, and keeps the note's own font, zoom and
 * automatic size in step. The text is reached through m_pTexte, which points either at the note's
 * own string or at one the caller keeps. Drawing and measuring share the same inner rectangle,
 * font choice and format flags, so a size computed by AutoSize matches what is painted. A second,
 * simpler shape, an outline with its own fixed drawing style, closes the code.
 */
#include "graphics/GfxNote.h"

#include "core/BaseBuffer.h"

CGfxNote::CGfxNote()
{
    m_nKind = OBJ_GFX_NOTE;
    m_nForme = GFX_FORME_RECTANGLE;
    m_nLargeurPen = 1;
    m_bBordure = true;
    m_bCreux = false;
    m_crFond = RGB(255, 255, 255);
}

bool CGfxNote::Serialize(CBaseBuffer& ar)
{
    CGfxForme::Serialize(ar);
    SerializeChamps(ar);
    return true;
}

void CGfxNote::SerializeChamps(CBaseBuffer& ar)
{
    if (ar.IsStoring()) {
        // An empty face stands for a note without its own font; loading then leaves m_pFont unset
        // and FonteTexte turns to the view's default.
        ar.WriteString(m_pFont ? m_strFace : std::string());
        ar.WriteDWord(m_nTaille);
        ar.WriteDWord(m_nFormat);
        ar.WriteDWord(m_crTexte);
    } else {
        std::string face;
        uint32_t couleur = 0;
        ar.ReadString(face);
        ar.ReadDWord(m_nTaille);
        ar.ReadDWord(m_nFormat);
        ar.ReadDWord(couleur);
        m_crTexte = couleur;
        m_pFont.reset();
        m_strFace = face;
        // CreeFonte reads m_nTaille and m_strFace, so both must be restored first.
        if (!face.empty()) {
            CreeFonte(nullptr);
        }
    }
}

void CGfxNote::Copy(CBaseObjet* other)
{
    CGfxForme::Copy(other);
    // A source of another kind gives only its CGfxForme part.
    auto* note = dynamic_cast<CGfxNote*>(other);
    if (note == nullptr) {
        return;
    }
    m_nTaille = note->m_nTaille;
    m_strFace = note->m_strFace;
    m_pFont.reset();
    // The font is rebuilt from face and size rather than taken over, so it follows the zoom held
    // by this note.
    if (note->m_pFont) {
        CreeFonte(nullptr);
    }
}

void CGfxNote::GetBoundRect(CRect& rect, int depth)
{
    // Asking for the bounds can resize the note: the size is refitted to the current text before
    // the base class reports it.
    if (IsVisible() && HasTexte()) {
        AutoSize(nullptr, false);
    }
    CGfxForme::GetBoundRect(rect, depth);
}

void CGfxNote::Draw(CDC& dc)
{
    CGfxForme::Draw(dc);
    if (HasTexte()) {
        DrawTexte(dc);
        // On paper the page's scale takes the text's background half over
        // the border's right and bottom lines, which then vanish: the border
        // is drawn once more over the text.
        if (dc.IsPrinting()) {
            DrawBordure(dc);
        }
    }
}

void CGfxNote::DrawTexte(CDC& dc)
{
    const int oldMode = dc.SetBkMode(m_bCreux ? TRANSPARENT : OPAQUE);
    const COLORREF oldBk = dc.SetBkColor(m_crFond);
    std::optional<CFont> oldFont;
    // With neither an own font nor a view default, the context's current font is used and nothing
    // needs restoring.
    if (const CFont* fonte = FonteTexte()) {
        oldFont = dc.SelectObject(*fonte);
    }
    // White text would vanish on paper.
    const COLORREF couleur = dc.IsPrinting() && m_crTexte == RGB(255, 255, 255) ? RGB(0, 0, 0) : m_crTexte;
    const COLORREF oldText = dc.SetTextColor(couleur);
    CRect r;
    GetTextRect(r);
    dc.DrawText(GetTexteNote(), r, m_nFormat | DT_NOPREFIX | DT_EXPANDTABS);
    dc.SetTextColor(oldText);
    if (oldFont) {
        dc.SelectObject(*oldFont);
    }
    dc.SetBkColor(oldBk);
    dc.SetBkMode(oldMode);
}

void CGfxNote::SetZoom(uint8_t numerateur, uint8_t denominateur)
{
    // Zero is refused because CreeFonte divides by the denominator.
    if (numerateur == 0 || denominateur == 0) {
        return;
    }
    CGfxForme::SetZoom(numerateur, denominateur);
    // An existing font was built for the former ratio. It is replaced before AutoSize, which
    // measures with it.
    if (m_pFont) {
        CreeFonte(nullptr);
    }
    AutoSize(nullptr, false);
}

void CGfxNote::AutoSize(CDC* dc, bool)
{
    if (m_nAutoSize == 0) {
        return;
    }
    CRect mesure;
    CalcTextRect(dc, mesure);
    // A note without text keeps its present size instead of shrinking to its borders.
    if (!HasTexte() || mesure.IsRectEmpty()) {
        return;
    }
    // GetTextRect took the border off each side, so it is put back: a text 80 wide with a border
    // of 2 needs 84. The result is in zoomed units, hence the conversion before SetSize.
    mesure.InflateRect(BordTexte(), BordTexte());
    const CSize logique(VersLogique(mesure.Width()), VersLogique(mesure.Height()));
    CSize taille = m_rectLogique.Size();
    // The two bits act separately; a dimension whose bit is clear keeps its logical size.
    if (m_nAutoSize & GFX_AUTOSIZE_LARGEUR) {
        taille.cx = logique.cx;
    }
    if (m_nAutoSize & GFX_AUTOSIZE_HAUTEUR) {
        taille.cy = logique.cy;
    }
    SetSize(taille);
}

void CGfxNote::CalcTextRect(CDC* dc, CRect& rect)
{
    GetTextRect(rect);
    if (!HasTexte()) {
        rect.right = rect.left;
        rect.bottom = rect.top;
        return;
    }
    // Without a context, a screen-like one measures.
    std::unique_ptr<CMemoryDC> ecran;
    // The pointer owning this context is declared outside the block because dc uses it until the
    // function ends.
    if (dc == nullptr) {
        ecran = std::make_unique<CMemoryDC>(1, 1);
        dc = ecran.get();
    }
    std::optional<CFont> oldFont;
    if (const CFont* fonte = FonteTexte()) {
        oldFont = dc->SelectObject(*fonte);
    }
    // DT_CALCRECT only adjusts rect and paints nothing; a format with word breaks wraps at the
    // width rect has on entry.
    dc->DrawText(GetTexteNote(), rect, m_nFormat | DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX);
    if (oldFont) {
        dc->SelectObject(*oldFont);
    }
}

void CGfxNote::GetTextRect(CRect& rect)
{
    rect = m_rect;
    rect.DeflateRect(BordTexte(), BordTexte());
}

void CGfxNote::SetTexte(const std::string& texte)
{
    m_strTexte = texte;
    m_pTexte = &m_strTexte;
}

// The string is not copied: it must outlive its use here, and later changes to it show at the next
// draw. Null falls back to the note's own emptied string, so GetTexteNote can dereference without
// a test.
void CGfxNote::SetTextePtr(const std::string* texte)
{
    m_strTexte.clear();
    m_pTexte = texte != nullptr ? texte : &m_strTexte;
}

const std::string& CGfxNote::GetTexteNote() const
{
    return *m_pTexte;
}

void CGfxNote::SetFont(const std::string& face, uint32_t taille, CDC* dc)
{
    m_pFont.reset();
    m_strFace = face;
    m_nTaille = taille;
    CreeFonte(dc);
}

void CGfxNote::CreeFonte(const CDC* dc)
{
    CFont fonte;
    // Sizes are in tenths of a point. The division comes first and drops its remainder: 100 at 2/3
    // gives 33 * 2 = 66.
    fonte.CreatePointFont(static_cast<int>(m_nTaille / m_nDenominateur * m_nNumerateur), m_strFace, dc);
    m_pFont = fonte;
}

// The result may be null, and a pointer to the own font lasts only until m_pFont is reset or
// rebuilt.
const CFont* CGfxNote::FonteTexte() const
{
    if (m_pFont) {
        return &*m_pFont;
    }
    IGfxGestVue* vue = GetGestVue();
    return vue != nullptr ? vue->GetFonteDefaut(m_nChoixFonte) : nullptr;
}

CGfxObjFound::CGfxObjFound()
{
    m_nKind = OBJ_GFX_OBJ_FOUND;
    m_nLargeurPen = 2;
    m_bBordure = true;
    m_bCreux = true;
    m_nForme = GFX_FORME_ELLIPSE;
    // A COLORREF holds blue in its high byte, so this is pure blue.
    m_crPen = 0xFF0000;
}

void CGfxObjFound::Draw(CDC& dc)
{
    // The two flags are passed as constants, so changing m_bBordure or m_bCreux has no effect on
    // this drawing.
    DrawForme(dc, m_rect, m_nForme, m_nLargeurPen, true, true, m_crPen, m_crFond);
}

std::unique_ptr<CGfxObjFound> CreateGfxObjFound(const CPoint& position, const CSize& taille, COLORREF couleur,
    uint8_t forme, uint8_t largeur)
{
    auto found = std::make_unique<CGfxObjFound>();
    found->MoveTo(position);
    found->SetSize(taille);
    found->SetCouleurPen(couleur);
    found->SetForme(forme);
    found->SetLargeurPen(largeur);
    return found;
}
