/*
 * Lays out and draws the background of a ladder diagram view: a band of row numbers, six ladder
 * columns and a wider comment column, filled with one graphic object per cell. SetProgramme builds
 * these objects from a programme's grid, and until then the row count is 0 and lookups find no
 * cell. Positions come from m_rect, the row heights and the zoom, so a change of size or zoom
 * places the cells again. Mouse points go through GetColLigneAt, whose out-of-range results
 * callers either clamp or turn into a null cell. PropagerEtats walks live power along the wires
 * and redraws cells whose flags changed, and the nested CInterface gives the rubber band the same
 * lookups as column and row pairs.
 */
#include "graphics/GfxLdFond.h"

#include <algorithm>
#include <cstdio>

#include "blocks/FctGraphe.h"
#include "core/BaseFile.h"
#include "core/BaseLoad.h"
#include "core/LangString.h"
#include "graphics/GfxGestObjet.h"
#include "ladder/FctLdDispatcher.h"

namespace {

// COLORREF keeps red in the low byte, 0x00BBGGRR: kJaune, 0xB2F3FF, is red FF, green F3, blue B2.
constexpr COLORREF kGris = 0xC0C0C0;
constexpr COLORREF kFace = 0xCED3D6;
constexpr COLORREF kOmbre = 0x424142;
constexpr COLORREF kJaune = 0xB2F3FF;
constexpr COLORREF kBobine = 0xC0FFC0;
// First of a run of consecutive string ids, one per column: the title of column 2 is 38187.
constexpr uint32_t kIdTitres = 38185;
constexpr uint32_t kIdNumero = 34277;
// While the document's champMarche gives this value, PropagerEtats redraws changed wires and coils
// too.
constexpr int kChampMarcheFige = 21;
// Where a column title starts in its header box.
constexpr int kRetraitTitre = 5;

} // namespace

CGfxLdFond::CGfxLdFond()
{
    m_nKind = OBJ_GFX_LD_VUE;
    LOGFONT lf{};
    // A negative height asks for the character height itself, without the internal leading.
    lf.lfHeight = -11;
    lf.lfWeight = 400;
    lf.lfCharSet = 0;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 0x22;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Tahoma");
    m_Font.CreateFontIndirect(lf);
    for (int i = 0; i < GFX_LD_NB_COLONNES; ++i) {
        m_Titres[static_cast<size_t>(i)] = LoadLangString(kIdTitres + static_cast<uint32_t>(i));
    }
}

CGfxLdFond::~CGfxLdFond()
{
    // The row texts are deleted here, while the comment strings they show still exist: members are
    // destroyed after this body.
    LibererCellules();
}

CFctLdDispatcher* CGfxLdFond::GetGrille() const
{
    // The grid is looked up on each call and not kept, so there is no stored pointer to go stale;
    // without a programme the result is null.
    return m_pProgramme != nullptr ? dynamic_cast<CFctLdDispatcher*>(m_pProgramme->FindLdDispatcher()) : nullptr;
}

bool CGfxLdFond::SetProgramme(CFctGraphe* programme)
{
    // Both refusals come before anything is released, so a failed call leaves the present view as
    // it was.
    if (programme == nullptr) {
        return false;
    }
    auto* grille = dynamic_cast<CFctLdDispatcher*>(programme->FindLdDispatcher());
    if (grille == nullptr) {
        return false;
    }
    // Must come before the new count and heights are set, since it puts m_nLignes back to 0 and
    // clears m_Hauteurs.
    LibererCellules();
    m_pProgramme = programme;
    // The cap keeps each row number within one byte, which the recovery of damaged comments in
    // Serialize relies on.
    m_nLignes = std::min(grille->GetNbLignes(), 255);
    m_Hauteurs.assign(static_cast<size_t>(m_nLignes), GFX_LD_HAUTEUR_LIGNE);
    for (auto& colonne : m_Cellules) {
        // ConstruireCellules writes by index, so each column must already have m_nLignes slots.
        colonne.assign(static_cast<size_t>(m_nLignes), nullptr);
    }
    ConstruireCellules();
    m_bConstruit = true;
    return true;
}

void CGfxLdFond::AjouteObjet(CGfxObjet* objet)
{
    // Without a manager the object is not registered, but m_Cellules still holds it and
    // LibererCellules still deletes it.
    if (m_pGestCellules != nullptr) {
        m_pGestCellules->AddObjet(objet);
    }
}

void CGfxLdFond::ConstruireCellules()
{
    for (int c = 0; c < GFX_LD_COLONNE_COMMENTAIRE; ++c) {
        for (int r = 0; r < m_nLignes; ++r) {
            // The second argument packs the row in the high 16 bits and the column in the low 16:
            // row 3, column 2 gives 0x00030002.
            auto* cellule = new CGfxLdCellule(0, (static_cast<uint32_t>(r) << 16) | static_cast<uint32_t>(c));
            cellule->SetFond(this);
            m_Cellules[static_cast<size_t>(c)][static_cast<size_t>(r)] = cellule;
            AjouteObjet(cellule);
        }
    }
    for (int r = 0; r < m_nLignes; ++r) {
        auto* texte = new CGfxLdTexte();
        std::string* commentaire = GetCommentaire(r);
        // The text is handed the string held in m_Commentaires. Comments outlive a change of
        // programme, so an entry already there for this row is shown again; otherwise an empty one
        // is created.
        texte->SetChaine(commentaire != nullptr ? commentaire : SetCommentaire(r, ""));
        m_Cellules[GFX_LD_COLONNE_COMMENTAIRE][static_cast<size_t>(r)] = texte;
        AjouteObjet(texte);
    }
    PlacerCellules();
}

void CGfxLdFond::PlacerCellules()
{
    for (int c = 0; c < GFX_LD_NB_COLONNES; ++c) {
        for (int r = 0; r < m_nLignes; ++r) {
            CGfxObjet* objet = m_Cellules[static_cast<size_t>(c)][static_cast<size_t>(r)];
            if (objet == nullptr) {
                continue;
            }
            // The zoom is already in GetHauteurLigne and the widths come from m_rect, so the
            // objects themselves stay at 1/1.
            objet->SetZoomFactors(1, 1);
            objet->SetRectLogique(CRect(GetXColonne(c), GetYLigne(r), GetXColonne(c) + GetLargeurColonne(c),
                                        GetYLigne(r) + GetHauteurLigne(r)));
        }
    }
}

void CGfxLdFond::LibererCellules()
{
    m_Hauteurs.clear();
    for (auto& colonne : m_Cellules) {
        std::vector<CGfxObjet*> objets;
        // The column is emptied before its objects are deleted, so m_Cellules holds no pointer to
        // a deleted object.
        objets.swap(colonne);
        for (CGfxObjet* objet : objets) {
            delete objet;
        }
    }
    m_nLignes = 0;
    m_bConstruit = false;
}

// ---------------------------------------------------------------- geometry

int CGfxLdFond::GetLargeurColonne(int colonne) const
{
    // The sheet is cut in eight parts: six ladder columns of one part, and the comment column with
    // the remaining two plus what the division drops. For 805 pixels beside the number band, w is
    // 100 and the comment column gets 205. An index outside the grid has width 0.
    const int w = (m_rect.Width() - GFX_LD_LARGEUR_NUMEROS) / 8;
    if (colonne == GFX_LD_COLONNE_COMMENTAIRE) {
        return m_rect.Width() - GFX_LD_LARGEUR_NUMEROS - 6 * w;
    }
    return colonne >= 0 && colonne < GFX_LD_COLONNE_COMMENTAIRE ? w : 0;
}

int CGfxLdFond::GetXColonne(int colonne) const
{
    // All columns before a given one have the ladder width, so the comment column also starts at a
    // plain multiple of it: 6 w after the number band.
    return m_rect.left + GFX_LD_LARGEUR_NUMEROS + std::clamp(colonne, 0, GFX_LD_NB_COLONNES) * GetLargeurColonne(0);
}

int CGfxLdFond::GetHauteurLigne(int ligne) const
{
    if (ligne < 0 || ligne >= static_cast<int>(m_Hauteurs.size())) {
        return 0;
    }
    // m_Hauteurs keeps unzoomed heights and the zoom is applied on reading, so repeated zoom
    // changes do not add up rounding. The multiplication comes first: a height of 15 at 3/2 gives
    // 45 / 2 = 22.
    return m_Hauteurs[static_cast<size_t>(ligne)] * m_nZoomNum / std::max<int>(1, m_nZoomDen);
}

int CGfxLdFond::GetYLigne(int ligne) const
{
    int y = m_rect.top;
    // Adds up the rounded heights, so that a row starts exactly where the one above ends. An index
    // past the end gives the bottom of the grid, which GetHauteurTotale uses; a negative one gives
    // the top.
    for (int r = 0; r < ligne && r < m_nLignes; ++r) {
        y += GetHauteurLigne(r);
    }
    return y;
}

int CGfxLdFond::GetHauteurTotale() const
{
    return GetYLigne(m_nLignes) - m_rect.top;
}

CSize CGfxLdFond::GetTailleMinCellule() const
{
    return CSize(GetLargeurColonne(0), GFX_LD_HAUTEUR_LIGNE * m_nZoomNum / std::max<int>(1, m_nZoomDen));
}

CSize CGfxLdFond::GetTailleMinComment() const
{
    return CSize(GetLargeurColonne(GFX_LD_COLONNE_COMMENTAIRE),
                 GFX_LD_HAUTEUR_LIGNE * m_nZoomNum / std::max<int>(1, m_nZoomDen));
}

void CGfxLdFond::SetZoomGrille(uint8_t numerateur, uint8_t denominateur)
{
    // A zero on either side becomes 1, which avoids rows of no height and a division by zero. The
    // values are kept even before the cells exist, and SetProgramme then places them with this
    // zoom.
    m_nZoomNum = numerateur != 0 ? numerateur : 1;
    m_nZoomDen = denominateur != 0 ? denominateur : 1;
    if (m_bConstruit) {
        PlacerCellules();
    }
}

void CGfxLdFond::SetSize(const CSize& size)
{
    CGfxForme::SetSize(size);
    // A size of 0 by 0 goes to the base class but leaves the cells where they are.
    if (m_bConstruit && (size.cx != 0 || size.cy != 0)) {
        PlacerCellules();
    }
}

// ---------------------------------------------------------------- cells

CGfxObjet* CGfxLdFond::GetCellule(int colonne, int ligne) const
{
    // The bounds test shared by the lookups: the values GetColLigneAt gives for a point outside
    // the grid end up here as a null cell.
    if (colonne < 0 || colonne >= GFX_LD_NB_COLONNES || ligne < 0 || ligne >= m_nLignes) {
        return nullptr;
    }
    return m_Cellules[static_cast<size_t>(colonne)][static_cast<size_t>(ligne)];
}

CGfxLdCellule* CGfxLdFond::GetCelluleLd(int colonne, int ligne) const
{
    // The cast holds because ConstruireCellules puts only CGfxLdCellule objects before the comment
    // column. Negative columns are caught by GetCellule.
    return colonne < GFX_LD_COLONNE_COMMENTAIRE ? static_cast<CGfxLdCellule*>(GetCellule(colonne, ligne)) : nullptr;
}

void CGfxLdFond::RedrawCellule(int colonne, int ligne)
{
    CGfxObjet* objet = GetCellule(colonne, ligne);
    // An object without a view manager has nothing to invalidate, and the call does nothing.
    IGfxGestVue* gest = objet != nullptr ? objet->GetGestVue() : nullptr;
    if (gest != nullptr) {
        gest->InvalidateVue(objet->GetRect());
    }
}

bool CGfxLdFond::FindCellule(const CGfxObjet* objet, int& colonne, int& ligne) const
{
    for (int c = 0; c < GFX_LD_NB_COLONNES; ++c) {
        const auto& liste = m_Cellules[static_cast<size_t>(c)];
        const auto it = std::find(liste.begin(), liste.end(), objet);
        // A null object is refused even if a slot is null, so it gives -1, -1 like an object that
        // is not in the grid.
        if (objet != nullptr && it != liste.end()) {
            colonne = c;
            ligne = static_cast<int>(it - liste.begin());
            return true;
        }
    }
    colonne = -1;
    ligne = -1;
    return false;
}

void CGfxLdFond::GetColLigneAt(const CPoint& point, int& colonne, int& ligne) const
{
    // Columns and rows outside the grid are reported, not clamped: -1 on the number band or
    // further left and above the first row, GFX_LD_NB_COLONNES on the right, m_nLignes below.
    // Callers must clamp or test them before indexing.
    if (point.x < m_rect.left + GFX_LD_LARGEUR_NUMEROS) {
        colonne = -1;
    } else {
        colonne = GFX_LD_NB_COLONNES;
        for (int c = 0; c < GFX_LD_NB_COLONNES; ++c) {
            // Columns are tried from left to right, so the first right edge beyond the point is
            // enough; a point exactly on an edge belongs to the next column.
            if (point.x < GetXColonne(c) + GetLargeurColonne(c)) {
                colonne = c;
                break;
            }
        }
    }
    if (point.y < m_rect.top) {
        ligne = -1;
        return;
    }
    ligne = m_nLignes;
    int y = m_rect.top;
    for (int r = 0; r < m_nLignes; ++r) {
        y += GetHauteurLigne(r);
        if (point.y < y) {
            ligne = r;
            break;
        }
    }
}

CGfxObjet* CGfxLdFond::GetCelluleVoisine(const CPoint& point, int mouvement, int n) const
{
    int c = 0;
    int r = 0;
    GetColLigneAt(point, c, r);
    // Moves 1 to 4 go one cell up, down, left and right and may leave the grid, which gives null.
    // 5 and 6 go to the first and last row. 7 and 8 move n - 1 rows and stop at the ends: with n =
    // 10, move 7 goes from row 12 to row 3, and from row 4 to row 0.
    switch (mouvement) {
    case 1: --r; break;
    case 2: ++r; break;
    case 3: --c; break;
    case 4: ++c; break;
    case 5: r = 0; break;
    case 6: r = m_nLignes - 1; break;
    case 7: r = std::max(0, r - (n - 1)); break;
    case 8: r = std::min(m_nLignes - 1, r + (n - 1)); break;
    default: break;
    }
    return GetCellule(c, r);
}

CGfxObjet* CGfxLdFond::GetCelluleAt(const CPoint& point) const
{
    // With no rows the clamp below would have an upper bound of -1, under its lower bound, which
    // std::clamp does not allow.
    if (m_nLignes == 0) {
        return nullptr;
    }
    int c = 0;
    int r = 0;
    GetColLigneAt(point, c, r);
    // A point outside the grid gets the nearest border cell, unlike in the other lookups.
    return GetCellule(std::clamp(c, 0, GFX_LD_NB_COLONNES - 1), std::clamp(r, 0, m_nLignes - 1));
}

void CGfxLdFond::GetCellulesRect(std::vector<CGfxObjet*>& liste, const CPoint& de, const CPoint& a,
                                 bool lignesEntieres) const
{
    int c0 = 0;
    int r0 = 0;
    int c1 = 0;
    int r1 = 0;
    if (m_nLignes == 0) {
        return;
    }
    GetColLigneAt(de, c0, r0);
    GetColLigneAt(a, c1, r1);
    if (lignesEntieres) {
        c0 = 0;
        c1 = GFX_LD_NB_COLONNES - 1;
    }
    // The two points may come in any order: cells (4, 7) and (2, 5) as column and row give columns
    // 2 to 4 and rows 5 to 7, nine cells. They are appended row by row, and what the list already
    // holds stays.
    const int cmin = std::clamp(std::min(c0, c1), 0, GFX_LD_NB_COLONNES - 1);
    const int cmax = std::clamp(std::max(c0, c1), 0, GFX_LD_NB_COLONNES - 1);
    const int rmin = std::clamp(std::min(r0, r1), 0, m_nLignes - 1);
    const int rmax = std::clamp(std::max(r0, r1), 0, m_nLignes - 1);
    for (int r = rmin; r <= rmax; ++r) {
        for (int c = cmin; c <= cmax; ++c) {
            liste.push_back(GetCellule(c, r));
        }
    }
}

CGfxLdCellule* CGfxLdFond::GetCelluleLien(const CPoint& point, uint32_t& code) const
{
    code = 0;
    int c = 0;
    int r = 0;
    GetColLigneAt(point, c, r);
    CGfxLdCellule* cellule = GetCelluleLd(c, r);
    if (cellule == nullptr) {
        return nullptr;
    }
    // Here code and result go together: a null cell comes with code 0. The left edge is handled
    // before the coil test, so a wire at the left of a coil can still be picked through the cell
    // before it.
    code = cellule->HitTestLien(point);
    if (code == GFX_LD_HIT_GAUCHE_HAUT || code == GFX_LD_HIT_GAUCHE_BAS) {
        // A wire on the left edge belongs to the cell on the left, whose
        // right edge it is.
        CGfxLdCellule* gauche = GetCelluleLd(c - 1, r);
        code = code == GFX_LD_HIT_GAUCHE_HAUT ? GFX_LD_HIT_DROITE_HAUT : GFX_LD_HIT_DROITE_BAS;
        // Column 0 has no cell on its left, so its left edge carries no wire that can be picked.
        if (gauche == nullptr || gauche->IsBobine()) {
            code = 0;
            return nullptr;
        }
        return gauche;
    }
    // An element stands in place of the horizontal wire, so a hit there is not a wire; a coil cell
    // gives none of its own.
    if ((code == GFX_LD_HIT_HORIZONTAL && cellule->HasFonction()) || cellule->IsBobine()) {
        code = 0;
        return nullptr;
    }
    return code != 0 ? cellule : nullptr;
}

void CGfxLdFond::GetPointsConnexion(const CPoint& point, CPoint& gauche, CPoint& droite) const
{
    int c = 0;
    int r = 0;
    GetColLigneAt(point, c, r);
    if (const CGfxLdCellule* cellule = GetCelluleLd(c, r)) {
        gauche = cellule->GetPointConnexion(false);
        droite = cellule->GetPointConnexion(true);
    } else {
        // Outside the ladder cells both ends fall on the point itself, so the caller still gets
        // usable coordinates.
        gauche = point;
        droite = point;
    }
}

CPoint CGfxLdFond::ClampPoint(const CPoint& point) const
{
    CPoint p = point;
    const int L = m_rect.left;
    if (p.x <= L + GFX_LD_LARGEUR_NUMEROS) {
        p.x = L + GFX_LD_LARGEUR_NUMEROS + 1;
    }
    // Keeps the point strictly inside the first five ladder columns. With w = 100, x runs from 1
    // to 499 counted from the end of the number band.
    p.x = std::min<int>(p.x, L + GFX_LD_LARGEUR_NUMEROS + 5 * GetLargeurColonne(0) - 1);
    if (p.y <= m_rect.top) {
        p.y = m_rect.top + 1;
    }
    p.y = std::min<int>(p.y, m_rect.bottom - 1);
    return p;
}

bool CGfxLdFond::IsLigneUtilisee(int ligne) const
{
    for (int c = 0; c < GFX_LD_COLONNE_COMMENTAIRE; ++c) {
        const CGfxLdCellule* cellule = GetCelluleLd(c, ligne);
        // An element or a wire makes a row used; the text in its comment column does not count.
        if (cellule != nullptr && (cellule->HasFonction() || cellule->GetEtat())) {
            return true;
        }
    }
    return false;
}

CRect CGfxLdFond::GetRectLigne(int ligne) const
{
    const CGfxObjet* premier = GetCellule(0, ligne);
    const CGfxObjet* dernier = GetCellule(GFX_LD_COLONNE_COMMENTAIRE, ligne);
    if (premier == nullptr || dernier == nullptr) {
        return CRect();
    }
    // GetRect is not a const method, hence the cast. The rectangle goes from the first cell to the
    // comment cell and leaves out the number band.
    const CRect a = const_cast<CGfxObjet*>(premier)->GetRect();
    const CRect b = const_cast<CGfxObjet*>(dernier)->GetRect();
    return CRect(a.left, a.top, b.right, b.bottom);
}

CRect CGfxLdFond::GetRectLigneAt(const CPoint& point) const
{
    int c = 0;
    int r = 0;
    GetColLigneAt(point, c, r);
    return GetRectLigne(r);
}

CRect CGfxLdFond::GetRectUtilise() const
{
    int premiere = -1;
    int derniere = -1;
    for (int r = 0; r < m_nLignes; ++r) {
        if (IsLigneUtilisee(r)) {
            // The first used row is kept once and the last one moves on, so empty rows in between
            // are part of the area: with rows 2 and 5 used, it covers 2 to 5.
            premiere = premiere < 0 ? r : premiere;
            derniere = r;
        }
    }
    if (premiere < 0) {
        return CRect();
    }
    const CRect a = GetRectLigne(premiere);
    const CRect b = GetRectLigne(derniere);
    return CRect(a.left, a.top, b.right, b.bottom);
}

int CGfxLdFond::GetLigneAt(const CPoint& point) const
{
    // Answers only for points on the number band; a point over the cells gives -1 even though it
    // lies on a row.
    if (point.x < m_rect.left || point.x >= m_rect.left + GFX_LD_LARGEUR_NUMEROS) {
        return -1;
    }
    int c = 0;
    int r = 0;
    GetColLigneAt(point, c, r);
    return r >= 0 && r < m_nLignes ? r : -1;
}

std::string CGfxLdFond::GetTitreColonne(int colonne) const
{
    return colonne >= 0 && colonne < GFX_LD_NB_COLONNES ? m_Titres[static_cast<size_t>(colonne)] : std::string();
}

CPoint CGfxLdFond::SnapPoint(const CPoint& point) const
{
    int c = 0;
    int r = 0;
    GetColLigneAt(point, c, r);
    CPoint p;
    // Goes to the top left corner of the cell under the point, not to the nearest corner. Outside
    // the grid each axis takes the border on that side.
    p.x = c < 0 ? m_rect.left + GFX_LD_LARGEUR_NUMEROS : c >= GFX_LD_NB_COLONNES ? m_rect.right : GetXColonne(c);
    p.y = r < 0 ? m_rect.top : r >= m_nLignes ? m_rect.bottom : GetYLigne(r);
    return p;
}

// ---------------------------------------------------------------- drawing

void CGfxLdFond::Draw(CDC& dc)
{
    if (!m_bConstruit || m_nLignes == 0) {
        return;
    }
    const bool impression = dc.IsPrinting();
    const int pen = impression ? 2 : 1;
    const COLORREF oldBk = dc.SetBkColor(0xFFFFFF);
    const int w = GetLargeurColonne(0);
    const int L = m_rect.left;
    const int T = m_rect.top;
    const int B = T + GetHauteurTotale();
    // The vertical guides are dotted between the middle of the first row and the middle of the
    // last, and solid above and below. A print leaves them out and keeps only the line before the
    // comment column, drawn 2 wide.
    const int milieuPremiere = T + GetHauteurLigne(0) / 2;
    const int milieuDerniere = GetYLigne(m_nLignes - 1) + GetHauteurLigne(m_nLignes - 1) / 2;
    auto x = [&](int k) { return L + 29 + k * w; };
    if (!impression) {
        for (int k = 1; k <= 5; ++k) {
            GfxLdTrait(dc, x(k), milieuPremiere + 1, x(k), milieuDerniere - 1, kGris, 1, PS_DOT);
        }
    }
    GfxLdTrait(dc, x(6), T, x(6), B, kGris, pen);
    if (!impression) {
        for (int k = 1; k <= 5; ++k) {
            GfxLdTrait(dc, x(k), T, x(k), milieuPremiere, kGris, pen);
            GfxLdTrait(dc, x(k), milieuDerniere, x(k), B, kGris, pen);
        }
    }
    const CFont oldFont = dc.SelectObject(m_Font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    for (int r = 0; r < m_nLignes; ++r) {
        const int y = GetYLigne(r);
        const int h = GetHauteurLigne(r);
        // Row 0 has no line here: DrawSeparateurs draws the top edge.
        if (r > 0) {
            GfxLdTrait(dc, L + GFX_LD_LARGEUR_NUMEROS, y, m_rect.right, y, kGris, pen);
        }
        const CRect boite(L + 1, y, L + GFX_LD_LARGEUR_NUMEROS, y + h);
        dc.FillSolidRect(boite, kFace);
        dc.Draw3dRect(boite, 0xFFFFFF, kOmbre);
        char numero[16];
        // Rows count from 0 inside and from 1 on screen: row 0 shows 001.
        std::snprintf(numero, sizeof numero, "%03d", r + 1);
        dc.DrawText(numero, boite, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
    dc.SetBkColor(oldBk);
}

int CGfxLdFond::GetLargeurTitre(int colonne) const
{
    // The title starts 5 pixels into its box; the box's last pixel is its
    // frame.
    CMemoryDC dc(1, 1);
    dc.SelectObject(m_Font);
    return kRetraitTitre + dc.GetTextExtent(GetTitreColonne(colonne)).cx + 1;
}

int CGfxLdFond::GetLargeurTitres() const
{
    // Six equal columns of w and the comment column, which takes the rest of
    // a sheet of 8 w: 2 w.
    int w = 0;
    for (int c = 0; c < GFX_LD_COLONNE_COMMENTAIRE; ++c)
        w = std::max(w, GetLargeurTitre(c));
    // The half is rounded up so that 2 w is never too narrow: a title of 121 pixels gives w = 61,
    // hence 122. GetLargeurColonne finds the same w again when it divides the returned width by 8.
    w = std::max(w, (GetLargeurTitre(GFX_LD_COLONNE_COMMENTAIRE) + 1) / 2);
    return GFX_LD_LARGEUR_NUMEROS + 8 * w;
}

void CGfxLdFond::DrawEnTete(CDC& dc)
{
    const int L = m_rect.left;
    const int T = m_rect.top;
    const CFont oldFont = dc.SelectObject(m_Font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CRect boite(L, T, L + GFX_LD_LARGEUR_NUMEROS, T + GFX_LD_HAUTEUR_ENTETE);
    dc.FillSolidRect(boite, kFace);
    dc.Draw3dRect(boite, 0xFFFFFF, kOmbre);
    CRect texte(boite.left + 5, boite.top, boite.right, boite.bottom);
    dc.DrawText(LoadLangString(kIdNumero), texte, DT_SINGLELINE | DT_VCENTER);
    for (int c = 0; c < GFX_LD_NB_COLONNES; ++c) {
        boite = CRect(GetXColonne(c), T, GetXColonne(c) + GetLargeurColonne(c), T + GFX_LD_HAUTEUR_ENTETE);
        // Columns before the coil are yellow, the coil is green, and the comment column has the
        // colour of the number band.
        dc.FillSolidRect(boite, c < LD_COLONNE_BOBINE ? kJaune : c == LD_COLONNE_BOBINE ? kBobine : kFace);
        dc.Draw3dRect(boite, 0xFFFFFF, kOmbre);
        texte = CRect(boite.left + kRetraitTitre, boite.top, boite.right, boite.bottom);
        dc.DrawText(GetTitreColonne(c), texte, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
    CPen noir(PS_SOLID, 1, 0);
    const CPen oldPen = dc.SelectObject(noir);
    // The null brush keeps the frame from painting over the titles already drawn.
    const CBrush oldBrush = dc.SelectObject(CBrush::Null());
    dc.Rectangle(CRect(L, T, m_rect.right, T + GFX_LD_HAUTEUR_ENTETE));
    for (int c = 0; c <= GFX_LD_NB_COLONNES - 1; ++c) {
        const int xc = c == 0 ? L + 29 : GetXColonne(c);
        dc.MoveTo(xc, T);
        dc.LineTo(xc, T + GFX_LD_HAUTEUR_ENTETE);
    }
    dc.SelectObject(oldBrush);
    // The black pen is local and must be out of the context before it is destroyed.
    dc.SelectObject(oldPen);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
}

void CGfxLdFond::DrawSeparateurs(CDC& dc)
{
    const int L = m_rect.left;
    const int T = m_rect.top;
    GfxLdTrait(dc, L + GFX_LD_LARGEUR_NUMEROS, T, m_rect.right, T, kGris, 1);
    GfxLdTrait(dc, L + 1, T, L + 29, T, 0xFFFFFF, 1);
    GfxLdTrait(dc, L + 1, T + 1, L + 29, T + 1, kFace, 1);
}

void CGfxLdFond::DrawCellules(CDC& dc)
{
    for (int r = 0; r < m_nLignes; ++r) {
        for (int c = 0; c < GFX_LD_NB_COLONNES; ++c) {
            if (CGfxObjet* objet = GetCellule(c, r)) {
                objet->Draw(dc);
            }
        }
    }
}

// ---------------------------------------------------------------- live states

void CGfxLdFond::ResetEtats()
{
    for (int c = 0; c < GFX_LD_COLONNE_COMMENTAIRE; ++c) {
        for (int r = 0; r < m_nLignes; ++r) {
            // No null test is needed: SetProgramme fills each ladder cell for the rows it counts,
            // and LibererCellules sets the count back to 0.
            GetCelluleLd(c, r)->ResetEtats();
        }
    }
}

void CGfxLdFond::RedrawEtats()
{
    for (int c = 0; c < GFX_LD_COLONNE_COMMENTAIRE; ++c) {
        for (int r = 0; r < m_nLignes; ++r) {
            GetCelluleLd(c, r)->RedrawEtat(1, 0);
        }
    }
}

// Follows the power from one cell to the right along a row, calling itself for the rows that
// vertical wires lead to. venu tells how the first cell is reached: 0 from the left of the grid, 2
// coming down from the row above, 3 coming up from the row below. vus is shared by all walks of
// one pass.
void CGfxLdFond::Propager(int ligne, int colonne, uint32_t venu, std::vector<uint8_t>& vus)
{
    for (int c = colonne; c < GFX_LD_COLONNE_COMMENTAIRE; ++c) {
        CGfxLdCellule* cellule = GetCelluleLd(c, ligne);
        uint32_t fils = 0;
        // GetEtat must be called first: it fills fils, and with HasFonction in front the short
        // circuit would leave the wires of an element's cell at 0. A cell with neither wire nor
        // element ends the walk.
        if (cellule == nullptr || !(cellule->GetEtat(&fils) || cellule->HasFonction())) {
            return;
        }
        // Each cell is fed once: the walk up and down through vertical
        // wires would otherwise bounce between two rows for ever.
        uint8_t& vu = vus[static_cast<size_t>(ligne * GFX_LD_COLONNE_COMMENTAIRE + c)];
        if (vu != 0) {
            return;
        }
        vu = 1;
        // 2 lets the power through to the right edge, 1 is an element that does not conduct, 0 a
        // cell without a horizontal wire. The coil column counts as 2 whatever its cell holds.
        uint32_t conduction = 0;
        if (c == LD_COLONNE_BOBINE) {
            conduction = 2;
        } else if (!cellule->HasFonction()) {
            conduction = (fils & GFX_LD_FIL_HORIZONTAL) != 0 ? 2 : 0;
        } else {
            conduction = cellule->IsConducteur() ? 2 : 1;
        }
        // OR: a vertical wire from another row may have fed the right edge.
        uint32_t flags = cellule->GetFlags();
        // The way in goes to bits 8 and up of the first cell of the walk only: 2 becomes 0x200, 3
        // becomes 0x300.
        flags |= GFX_LD_ALIMENTE_GAUCHE | (c == colonne ? (venu << 8) : 0);
        if (conduction == 2) {
            flags |= GFX_LD_ALIMENTE_DROITE;
        }
        if (cellule->HasFonction() && cellule->GetEtatElement() != 0) {
            flags |= GFX_LD_ETAT_ELEMENT;
        }
        cellule->SetFlags(flags);
        // Power that does not reach the right edge cannot take the vertical wires there, so this
        // comes before them.
        if (conduction != 2) {
            return;
        }
        // The vertical wires stand on the right edge: power goes on in the
        // next column of the other row.
        // The cell of the other row shares the wire on its own right edge.
        if ((fils & GFX_LD_FIL_HAUT) != 0 && ligne > 0) {
            Alimente(c, ligne - 1);
            Propager(ligne - 1, c + 1, 3, vus);
        }
        if ((fils & GFX_LD_FIL_BAS) != 0 && ligne + 1 < m_nLignes) {
            // For example, a closed contact in row 0, column 0 with a wire down feeds the right
            // edge of cell (0, 1), then a walk starts at column 1 of row 1 with venu 2. Once it
            // returns, row 0 goes on with its own column 1.
            Alimente(c, ligne + 1);
            Propager(ligne + 1, c + 1, 2, vus);
        }
    }
}

void CGfxLdFond::Alimente(int colonne, int ligne)
{
    // Sets the right edge only and does not touch vus, so the cell can still be walked from its
    // left later.
    if (CGfxLdCellule* cellule = GetCelluleLd(colonne, ligne)) {
        cellule->SetFlags(cellule->GetFlags() | GFX_LD_ALIMENTE_DROITE);
    }
}

// Works in three passes whose order matters: put the last flags aside, walk the power from column
// 0 of each row, then compare the two halves and redraw what differs.
void CGfxLdFond::PropagerEtats()
{
    for (int c = 0; c < GFX_LD_COLONNE_COMMENTAIRE; ++c) {
        for (int r = 0; r < m_nLignes; ++r) {
            // 0x0105 becomes 0x01050000. The lower half must start at 0 because Propager only adds
            // bits.
            CGfxLdCellule* cellule = GetCelluleLd(c, r);
            // The last value moves to the upper half; the walk sets the new one.
            cellule->SetFlags((cellule->GetFlags() & 0xFFFF) << 16);
        }
    }
    std::vector<uint8_t> vus(static_cast<size_t>(m_nLignes * GFX_LD_COLONNE_COMMENTAIRE), 0);
    for (int r = 0; r < m_nLignes; ++r) {
        Propager(r, 0, 0, vus);
    }
    const auto& champ = GfxLdDocument().champMarche;
    const bool fige = champ && champ() == kChampMarcheFige;
    for (int c = 0; c < GFX_LD_COLONNE_COMMENTAIRE; ++c) {
        for (int r = 0; r < m_nLignes; ++r) {
            CGfxLdCellule* cellule = GetCelluleLd(c, r);
            const uint32_t flags = cellule->GetFlags();
            // The halves include the way in, so a cell now fed from another row counts as changed
            // even if its power is the same.
            if ((flags & 0xFFFF) == (flags >> 16)) {
                continue;
            }
            uint32_t fils = 0;
            cellule->GetEtat(&fils);
            // A plain wire is a cell without element whose only wire is the horizontal one, or
            // whose bit 0 is clear. Such cells, like the coils, are redrawn here only when fige is
            // set.
            const bool fil = !cellule->HasFonction() && (fils == GFX_LD_FIL_HORIZONTAL || (fils & 1) == 0);
            if (!fige && (fil || cellule->IsBobine())) {
                continue;
            }
            cellule->RedrawEtat(1, 0);
        }
    }
}

// ---------------------------------------------------------------- comments

std::string* CGfxLdFond::SetCommentaire(int ligne, const std::string& texte)
{
    // An existing string is overwritten in place and new ones live on the heap, so a pointer
    // already given to a row text stays good when comments are changed or added.
    auto& entree = m_Commentaires[static_cast<uint16_t>(ligne)];
    if (!entree) {
        entree = std::make_unique<std::string>();
    }
    *entree = texte;
    return entree.get();
}

std::string* CGfxLdFond::GetCommentaire(int ligne)
{
    const auto it = m_Commentaires.find(static_cast<uint16_t>(ligne));
    return it != m_Commentaires.end() ? it->second.get() : nullptr;
}

void CGfxLdFond::ViderCommentaires()
{
    for (auto& [ligne, texte] : m_Commentaires) {
        // Empties the strings but keeps the entries, because the row texts still point to them.
        texte->clear();
    }
}

void CGfxLdFond::SupprimerCommentaires()
{
    // The row texts show the entries: they let go of them first.
    for (CGfxObjet* objet : m_Cellules[GFX_LD_COLONNE_COMMENTAIRE]) {
        if (objet != nullptr) {
            static_cast<CGfxLdTexte*>(objet)->SetChaine(nullptr);
        }
    }
    m_Commentaires.clear();
}

bool CGfxLdFond::Serialize(CBaseBuffer& ar)
{
    CBaseObjet::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteByte(m_nZoomNum);
        ar.WriteByte(m_nZoomDen);
        // Empty comments are entries too: they are counted and written like the others.
        ar.WriteWord(static_cast<uint16_t>(m_Commentaires.size()));
        for (const auto& [ligne, texte] : m_Commentaires) {
            ar.WriteWord(ligne);
            ar.WriteString(*texte);
        }
        return true;
    }
    uint8_t num = 1;
    uint8_t den = 1;
    ar.ReadByte(num);
    ar.ReadByte(den);
    SetZoomGrille(num, den);
    // The strings are emptied, not removed, so the row texts built earlier show what is read next.
    ViderCommentaires();
    uint16_t nombre = 0;
    ar.ReadWord(nombre);
    // The comments stand by rising row, and a grid has 255 rows at most: the
    // high byte of every row number is 0. A comment that lost its end byte
    // (cut, or written over) is read on to that byte of the next row, whose
    // low byte it takes with it; the next row read is then made of text (a
    // high byte not 0). Where the comment's last byte is a row after its
    // own, the next comment starts on it: the damaged comment goes and the
    // rest is read. The last comment is followed by the next record.
    const auto perte = [](uint16_t ligne) { return FormatLang(IDS_GFX_COMMENTAIRE_LIGNE_PERDU, int(ligne) + 1); };
    // The check below has to move back in the stream, so it is done only when reading from a file.
    auto* fichier = dynamic_cast<CBaseFile*>(&ar);
    for (uint16_t i = 0; i < nombre; ++i) {
        uint16_t ligne = 0;
        std::string texte;
        ar.ReadWord(ligne);
        // No row number follows the last comment to check it against, so it has its own reading;
        // its text is stored only when that call returns false.
        if (i + 1 == nombre) {
            if (!ReadCommentaireRecord(ar, texte, 0, 0, [&] { return perte(ligne); })) {
                SetCommentaire(ligne, texte);
            }
            break;
        }
        ar.ReadString(texte);
        if (fichier != nullptr && !texte.empty()) {
            const uint64_t suite = fichier->GetPosition();
            uint16_t prochaine = 0;
            ar.ReadWord(prochaine);
            const auto bas = static_cast<uint8_t>(texte.back());
            // Example: row 4 holds abc without its end byte, followed by row 5, bytes 05 00. The
            // text is read as abc plus 05, and 00 ends it. The next word is then made of row 5's
            // text, above 0xFF, and 05 is greater than 4. Going back two bytes puts the reader on
            // 05 00 again. If NoteLoadPerte returns false, the text is kept as read.
            if (prochaine > 0xFF && bas > ligne && NoteLoadPerte(ar, perte(ligne))) {
                fichier->Seek(static_cast<int64_t>(suite - 2), CBaseFile::kBegin);
                continue;
            }
            // The word was read only to look ahead; the next turn must find it again.
            fichier->Seek(static_cast<int64_t>(suite), CBaseFile::kBegin);
        }
        SetCommentaire(ligne, texte);
    }
    return true;
}

// ---------------------------------------------------------------- rubber band

SGfxLdCase CGfxLdFond::CInterface::Case(const CGfxObjet* objet) const
{
    SGfxLdCase cas;
    // A null cell, or one not in the grid, gives column and row -1, which the other methods here
    // take as no cell.
    m_Fond.FindCellule(objet, cas.nColonne, cas.nLigne);
    return cas;
}

SGfxLdCase CGfxLdFond::CInterface::GetCelluleLien(const CPoint& point, uint32_t& code)
{
    return Case(m_Fond.GetCelluleLien(point, code));
}

SGfxLdCase CGfxLdFond::CInterface::GetCelluleAt(const CPoint& point)
{
    return Case(m_Fond.GetCelluleAt(point));
}

CPoint CGfxLdFond::CInterface::GetPointConnexion(const SGfxLdCase& cellule, bool droite)
{
    const CGfxLdCellule* c = m_Fond.GetCelluleLd(cellule.nColonne, cellule.nLigne);
    // (-1, -1) stands for no ladder cell, which includes the comment column.
    return c != nullptr ? c->GetPointConnexion(droite) : CPoint(-1, -1);
}

CRect CGfxLdFond::CInterface::GetRectCellule(const SGfxLdCase& cellule)
{
    CGfxObjet* c = m_Fond.GetCellule(cellule.nColonne, cellule.nLigne);
    return c != nullptr ? c->GetRect() : CRect();
}

std::vector<SGfxLdCase> CGfxLdFond::CInterface::GetCellulesLigne(const CPoint& a, const CPoint& b)
{
    std::vector<SGfxLdCase> cases;
    int c0 = 0;
    int r0 = 0;
    int c1 = 0;
    int r1 = 0;
    m_Fond.GetColLigneAt(a, c0, r0);
    m_Fond.GetColLigneAt(b, c1, r1);
    // The step on each axis is -1, 0 or 1, so the cells come in order from a to b, both ends
    // included: columns 1 to 3 of row 2 give three. Positions without a ladder cell are left out.
    const int dc = c1 > c0 ? 1 : c1 < c0 ? -1 : 0;
    const int dr = r1 > r0 ? 1 : r1 < r0 ? -1 : 0;
    for (int c = c0, r = r0;; c += dc, r += dr) {
        if (m_Fond.GetCelluleLd(c, r) != nullptr) {
            cases.push_back({c, r});
        }
        if ((dc == 0 || c == c1) && (dr == 0 || r == r1)) {
            break;
        }
    }
    return cases;
}

bool CGfxLdFond::CInterface::SetEtatConnexion(const SGfxLdCase& cellule, uint32_t etat, bool pose)
{
    CGfxLdCellule* c = m_Fond.GetCelluleLd(cellule.nColonne, cellule.nLigne);
    CFctLdDispatcher* grille = m_Fond.GetGrille();
    if (c == nullptr || grille == nullptr) {
        return false;
    }
    // The grid takes the row first, whereas the cell lookups of this class take the column first.
    const int r = cellule.nLigne;
    const int col = cellule.nColonne;
    if ((etat & GFX_CXN_HORIZONTAL) != 0) {
        // The element of a cell is its own horizontal link.
        if (c->HasFonction()) {
            // The horizontal bit is tested before the grid is touched, so a refusal leaves the
            // vertical links unchanged too.
            return false;
        }
        grille->SetCelluleOccupee(r, col, pose ? 1 : 0);
    }
    if ((etat & GFX_CXN_BAS) != 0) {
        grille->SetLienA(r, col, pose);
    }
    if ((etat & GFX_CXN_HAUT) != 0) {
        grille->SetLienB(r, col, pose);
    }
    return true;
}
