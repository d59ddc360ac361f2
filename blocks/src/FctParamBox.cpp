// The annotation box beside a block: the root class's summary and box, and
// the shared pieces the block classes build their boxes from.
#include "blocks/FctParamBox.h"

#include <algorithm>
#include <vector>

#include "blocks/FctBase.h"
#include "core/LangString.h"

// ---------------------------------------------------------------- root box

void CFctBase::GetTexteParam(std::string& texte)
{
    // Fallback summary: CalcRectParam and DrawParam below both fetch their text through this
    // method, so what is measured and what is drawn stay the same string.
    texte = LoadLangString(IDS_FCT_PAS_DE_PARAMETRES);
}

void CFctBase::CalcRectParam(IFctDc& dc, SFctRect& rect)
{
    std::string texte;
    GetTexteParam(texte);
    // With the calc flag DrawText only sizes rect to the text. The tab flag must match the one in
    // DrawParam, or a text with tabs would be measured at another width than it is drawn.
    dc.DrawText(texte, rect, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
    rect.Inflate(1, 1);
}

void CFctBase::DrawParam(IFctDc& dc, const SFctRect& rect)
{
    std::string texte;
    GetTexteParam(texte);
    SFctRect r = rect;
    dc.DrawText(texte, r, FCT_DT_EXPANDTABS);
}

// ---------------------------------------------------------------- pieces

void RetirePrefixePin(std::string& nom)
{
    // Cuts up to and including the first underscore only: "A_B_C" becomes "B_C", "A_" becomes
    // empty, and a name without an underscore stays whole.
    const size_t souligne = nom.find('_');
    if (souligne != std::string::npos) {
        nom.erase(0, souligne + 1);
    }
}

void CalcRectBitmap(IFctDc& dc, uint32_t id, SFctRect& rect)
{
    int cx = 0;
    int cy = 0;
    // A bitmap whose size can't be had counts as 0 by 0, whatever the call left in cx and cy, so a
    // marked line then takes the size of its text alone.
    if (!dc.GetBitmapSize(id, cx, cy)) {
        cx = 0;
        cy = 0;
    }
    rect = SFctRect{0, 0, cx, cy};
}

namespace {

std::string TexteMarque(uint32_t texteId)
{
    // The spaces are part of the measured text, so sizing and drawing must both go through this
    // function.
    return " " + LoadLangString(texteId) + " ";
}

uint32_t Marque(bool flag)
{
    return flag ? IDB_FCT_REMANENT : IDB_FCT_NON_REMANENT;
}

// The text's size and the mark's size of a marked line.
void MesureLigne(IFctDc& dc, const std::string& texte, uint32_t marque, SFctRect& rText, SFctRect& rBitmap)
{
    rText = SFctRect{};
    dc.DrawText(texte, rText, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
    CalcRectBitmap(dc, marque, rBitmap);
}

} // namespace

// Mark and text stand side by side: widths add up, the taller one gives the height. A 60x12 text
// with a 10x14 mark gives 70x14. The result starts at 0,0 and replaces whatever position rect
// held.
void CalcRectParamTexte(IFctDc& dc, uint32_t texteId, bool flag, SFctRect& rect)
{
    SFctRect rText;
    SFctRect rBitmap;
    MesureLigne(dc, TexteMarque(texteId), Marque(flag), rText, rBitmap);
    rect = SFctRect{0, 0, rText.Width() + rBitmap.Width(), std::max(rText.Height(), rBitmap.Height())};
}

void DrawParamTexte(IFctDc& dc, uint32_t texteId, bool flag, const SFctRect& rect)
{
    const std::string texte = TexteMarque(texteId);
    SFctRect rText;
    SFctRect rBitmap;
    MesureLigne(dc, texte, Marque(flag), rText, rBitmap);
    const int hauteur = std::max(rText.Height(), rBitmap.Height());
    // The line hangs from the bottom of rect, so a caller can pass its whole box. With bottom at
    // 100, a text 12 high and a mark 8 high, the mark starts at 92 and the text at 88.
    dc.DrawBitmap(Marque(flag), rect.left, rect.bottom - rBitmap.Height());
    SFctRect bande{rect.left + rBitmap.Width() + 1, rect.bottom - hauteur, rect.right, rect.bottom};
    dc.DrawText(texte, bande, FCT_DT_EXPANDTABS);
}

// ---------------------------------------------------------------- tables

namespace {

struct STableau {
    std::vector<std::vector<std::string>> lignes;
    std::vector<int> largeurs;
    int hauteurLigne = 0;
};

// Empty cells are kept so that columns stay aligned: "a", two tabs, "b" gives three cells, the
// middle one empty. An empty line still gives one empty cell.
std::vector<std::string> Cellules(const std::string& ligne)
{
    std::vector<std::string> cellules;
    size_t debut = 0;
    for (;;) {
        const size_t tab = ligne.find('\t', debut);
        cellules.push_back(ligne.substr(debut, tab == std::string::npos ? std::string::npos : tab - debut));
        if (tab == std::string::npos) {
            return cellules;
        }
        debut = tab + 1;
    }
}

STableau MesureTableau(IFctDc& dc, const std::string& texte, bool uniforme)
{
    STableau t;
    size_t debut = 0;
    // A row counts only once its newline is found; text after the last newline is not part of the
    // table.
    for (size_t fin = texte.find('\n'); fin != std::string::npos; fin = texte.find('\n', debut)) {
        t.lignes.push_back(Cellules(texte.substr(debut, fin - debut)));
        debut = fin + 1;
    }
    // The first row fixes the number of columns. Shorter rows are filled up when measured, and
    // cells beyond that number are neither measured nor drawn.
    const size_t colonnes = t.lignes.empty() ? 0 : t.lignes.front().size();
    t.largeurs.assign(colonnes, 0);
    for (const auto& ligne : t.lignes) {
        for (size_t c = 0; c < colonnes; ++c) {
            // An empty or absent cell is measured as "x", so a column or row without text still
            // keeps a visible size.
            const std::string cellule = c < ligne.size() && !ligne[c].empty() ? ligne[c] : std::string("x");
            SFctRect r;
            dc.DrawText(cellule, r, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
            t.largeurs[c] = std::max(t.largeurs[c], r.Width());
            t.hauteurLigne = std::max(t.hauteurLigne, r.Height());
        }
    }
    // Uniform tables give each column the widest width: 20, 35 and 10 become 35, 35 and 35.
    if (uniforme && colonnes > 0) {
        const int plusLarge = *std::max_element(t.largeurs.begin(), t.largeurs.end());
        t.largeurs.assign(colonnes, plusLarge);
    }
    return t;
}

} // namespace

// One margin goes before each column and row and one after the last. Columns of 20 and 30 with
// three rows of 10 and a margin of 2 give 50 + 3*2 = 56 wide and 4*2 + 30 = 38 high. Only right
// and bottom are set; left and top must be valid on entry.
void CalcRectTableau(IFctDc& dc, const std::string& texte, SFctRect& rect, int marge, bool uniforme)
{
    const STableau t = MesureTableau(dc, texte, uniforme);
    const int colonnes = static_cast<int>(t.largeurs.size());
    const int lignes = static_cast<int>(t.lignes.size());
    int largeur = (colonnes + 1) * marge;
    for (int w : t.largeurs) {
        largeur += w;
    }
    rect.right = rect.left + largeur;
    rect.bottom = rect.top + (lignes + 1) * marge + lignes * t.hauteurLigne;
}

void DrawTableau(IFctDc& dc, const std::string& texte, const SFctRect& rect, int marge, bool uniforme)
{
    const STableau t = MesureTableau(dc, texte, uniforme);
    const int lignes = static_cast<int>(t.lignes.size());
    // Also keeps the division by the number of rows below from meeting zero.
    if (lignes == 0) {
        return;
    }
    const int colonnes = static_cast<int>(t.largeurs.size());
    // The row height comes from the rectangle, not from the text, so a taller box spreads its
    // rows. The 38 high box above gives back (38 - 8) / 3 = 10.
    const int hauteur = (rect.Height() - (lignes + 1) * marge) / lignes;
    for (int l = 0; l < lignes; ++l) {
        int x = rect.left + marge;
        const int y = rect.top + marge + l * (hauteur + marge);
        for (int c = 0; c < colonnes; ++c) {
            if (c < static_cast<int>(t.lignes[l].size())) {
                SFctRect cellule{x, y, x + t.largeurs[c], y + hauteur};
                dc.DrawText(t.lignes[l][c], cellule, FCT_DT_EXPANDTABS);
            }
            x += t.largeurs[c] + marge;
        }
    }
    const int bas = rect.top + lignes * (hauteur + marge);
    int x = rect.left;
    // After this loop x rests on the last vertical line, and the horizontal lines below end there.
    // It must not be reset in between.
    for (int c = 0; c <= colonnes; ++c) {
        dc.MoveTo(x, rect.top);
        dc.LineTo(x, bas);
        if (c < colonnes) {
            x += marge + t.largeurs[c];
        }
    }
    for (int l = 0; l <= lignes; ++l) {
        const int y = rect.top + l * (hauteur + marge);
        dc.MoveTo(rect.left, y);
        dc.LineTo(x, y);
    }
}

// ---------------------------------------------------------------- retain box

void AddLigneRemanence(CFctBase& bloc, IFctDc& dc, SFctRect& rect)
{
    SFctRect ligne;
    CalcRectParamTexte(dc, IDS_FCT_REMANENCE, bloc.IsRemanent(), ligne);
    // The retain line goes under the text already measured in rect: heights add, while the width
    // only grows if the line is wider.
    rect.bottom += ligne.Height();
    rect.right = rect.left + std::max(rect.Width(), ligne.Width());
}

// Gives the size without a border, for boxes that add their own; CalcRectParamRemanence is the
// same size plus its border.
void CalcRectTexteRemanence(CFctBase& bloc, IFctDc& dc, SFctRect& rect)
{
    std::string texte;
    bloc.GetTexteParam(texte);
    dc.DrawText(texte, rect, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
    AddLigneRemanence(bloc, dc, rect);
}

void CalcRectParamRemanence(CFctBase& bloc, IFctDc& dc, SFctRect& rect)
{
    CalcRectTexteRemanence(bloc, dc, rect);
    rect.Inflate(1, 2);
}

void DrawParamRemanence(CFctBase& bloc, IFctDc& dc, const SFctRect& rect)
{
    std::string texte;
    bloc.GetTexteParam(texte);
    SFctRect r = rect;
    dc.DrawText(texte, r, FCT_DT_EXPANDTABS);
    // The text is drawn from the top and the retain line from the bottom of the same rect, so they
    // stay apart only if the box is as high as CalcRectParamRemanence made it.
    DrawParamTexte(dc, IDS_FCT_REMANENCE, bloc.IsRemanent(), rect);
}
