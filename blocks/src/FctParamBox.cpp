// The shared pieces of a block's parameter box: the root box, the line with
// a mark, and tables drawn from tab-separated text.
#include <algorithm>
#include <vector>

#include "blocks/FctBase.h"
#include "blocks/FctDessin.h"
#include "core/LangString.h"
#include "platform/Text.h"

namespace {

constexpr uint32_t kTextePasDeParametres = 38129;
constexpr uint32_t kBitmapMarque = 736;
constexpr uint32_t kBitmapMarqueCochee = 737;

void TailleBitmap(uint32_t id, int& cx, int& cy)
{
    cx = 0;
    cy = 0;
    const auto& hook = FctServices().bitmapSize;
    if (!hook || !hook(id, cx, cy)) {
        cx = 0;
        cy = 0;
    }
}

std::string TexteLigne(uint32_t id, int a, int b)
{
    return platform::FormatArgs(" " + LoadLangString(id) + " ", {b, a});
}

// Lines ended by a new-line, each cut into cells at tabs.
std::vector<std::vector<std::string>> CellulesTableau(const std::string& texte)
{
    std::vector<std::vector<std::string>> lignes;
    size_t debut = 0;
    for (size_t fin = texte.find('\n'); fin != std::string::npos; fin = texte.find('\n', debut)) {
        std::vector<std::string> cellules;
        size_t d = debut;
        for (size_t t = texte.find('\t', d); t != std::string::npos && t < fin; t = texte.find('\t', d)) {
            cellules.push_back(texte.substr(d, t - d));
            d = t + 1;
        }
        cellules.push_back(texte.substr(d, fin - d));
        lignes.push_back(std::move(cellules));
        debut = fin + 1;
    }
    return lignes;
}

struct SMesureTableau {
    std::vector<std::vector<std::string>> lignes;
    std::vector<int> largeurs;
    int hauteurLigne = 0;
};

SMesureTableau MesureTableau(IFctDC& dc, const std::string& texte, bool uniforme)
{
    SMesureTableau m;
    m.lignes = CellulesTableau(texte);
    if (m.lignes.empty()) {
        return m;
    }
    m.largeurs.assign(m.lignes.front().size(), 0);
    for (const auto& ligne : m.lignes) {
        for (size_t c = 0; c < ligne.size() && c < m.largeurs.size(); ++c) {
            SFctRect r;
            dc.DrawText(ligne[c].empty() ? std::string("x") : ligne[c], r, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
            m.largeurs[c] = std::max(m.largeurs[c], r.Width());
            m.hauteurLigne = std::max(m.hauteurLigne, r.Height());
        }
    }
    if (uniforme) {
        const int plusLarge = *std::max_element(m.largeurs.begin(), m.largeurs.end());
        std::fill(m.largeurs.begin(), m.largeurs.end(), plusLarge);
    }
    return m;
}

} // namespace

void CFctBase::GetTexteParam(std::string& texte)
{
    texte = LoadLangString(kTextePasDeParametres);
}

void CFctBase::CalcRectParam(IFctDC& dc, SFctRect& rect)
{
    std::string texte;
    GetTexteParam(texte);
    dc.DrawText(texte, rect, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
    rect.Inflate(1, 1);
}

void CFctBase::DrawParam(IFctDC& dc, const SFctRect& rect)
{
    std::string texte;
    GetTexteParam(texte);
    SFctRect r = rect;
    dc.DrawText(texte, r, FCT_DT_EXPANDTABS);
}

void CFctBase::GetTexteColonne(int colonne, std::string& texte)
{
    switch (colonne) {
    case 1:
        texte = GetNomType();
        break;
    case 2:
        texte = GetNom(1);
        break;
    case 7:
        texte = m_strCommentaire;
        break;
    default:
        texte.clear();
        break;
    }
}

void CFctBase::CalcRectParamTexte(IFctDC& dc, uint32_t id, bool coche, SFctRect& rect, int a, int b)
{
    int cx = 0;
    int cy = 0;
    TailleBitmap(coche ? kBitmapMarqueCochee : kBitmapMarque, cx, cy);
    SFctRect texte{rect.left, rect.top, rect.left, rect.top};
    dc.DrawText(TexteLigne(id, a, b), texte, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
    rect.right = rect.left + texte.Width() + cx;
    rect.bottom = rect.top + std::max(cy, texte.Height());
}

void CFctBase::DrawParamTexte(IFctDC& dc, uint32_t id, bool coche, const SFctRect& rect, int a, int b)
{
    const uint32_t bitmap = coche ? kBitmapMarqueCochee : kBitmapMarque;
    int cx = 0;
    int cy = 0;
    TailleBitmap(bitmap, cx, cy);
    dc.DrawBitmap(bitmap, rect.left, rect.bottom - cy);
    SFctRect texte{rect.left + cx + 1, rect.top, rect.right, rect.bottom};
    dc.DrawText(TexteLigne(id, a, b), texte, FCT_DT_EXPANDTABS);
}

void CFctBase::CalcRectTableau(IFctDC& dc, const std::string& texte, SFctRect& rect, int marge, bool uniforme)
{
    const SMesureTableau m = MesureTableau(dc, texte, uniforme);
    const int colonnes = static_cast<int>(m.largeurs.size());
    const int lignes = static_cast<int>(m.lignes.size());
    int largeur = (colonnes + 1) * marge;
    for (int w : m.largeurs) {
        largeur += w;
    }
    rect.right = rect.left + largeur;
    rect.bottom = rect.top + (lignes + 1) * marge + lignes * m.hauteurLigne;
}

void CFctBase::DrawTableau(IFctDC& dc, const std::string& texte, const SFctRect& rect, int marge, bool uniforme)
{
    const SMesureTableau m = MesureTableau(dc, texte, uniforme);
    const int lignes = static_cast<int>(m.lignes.size());
    if (lignes == 0) {
        return;
    }
    const int hauteur = (rect.Height() - (lignes + 1) * marge) / lignes;
    for (int l = 0; l < lignes; ++l) {
        int x = rect.left + marge;
        const int y = rect.top + marge + l * (hauteur + marge);
        for (size_t c = 0; c < m.largeurs.size(); ++c) {
            if (c < m.lignes[l].size()) {
                SFctRect r{x, y, x + m.largeurs[c], y + hauteur};
                dc.DrawText(m.lignes[l][c], r, FCT_DT_EXPANDTABS);
            }
            x += m.largeurs[c] + marge;
        }
    }
    const int bas = rect.top + lignes * (hauteur + marge);
    int x = rect.left;
    for (size_t c = 0; c <= m.largeurs.size(); ++c) {
        dc.Ligne(x, rect.top, x, bas);
        if (c < m.largeurs.size()) {
            x += m.largeurs[c] + marge;
        }
    }
    for (int l = 0; l <= lignes; ++l) {
        const int y = rect.top + l * (hauteur + marge);
        dc.Ligne(rect.left, y, x, y);
    }
}
