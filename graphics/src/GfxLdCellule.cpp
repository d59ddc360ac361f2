/*
 * Draws and edits one cell of a ladder grid, and renders names whose characters may stand for
 * symbol glyphs. The wires and the inversion flag live in the grid reached through m_pFond, while
 * the attached function block supplies the name, pins and live values. A block arrives and leaves
 * through OnNotify, and PlaceElement writes it into the grid. EtatMontre gathers what depends on
 * the run into one value: Draw paints from it, and RedrawEtat compares it with the last one marked
 * to decide on a repaint. The text object at the end edits a string that it borrows.
 */
#include "graphics/GfxLdCellule.h"
#include "graphics/GlypheLd.h"

#include <algorithm>
#include <cstdio>

#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxLdFond.h"
#include "ladder/FctLdDispatcher.h"
#include "ladder/FctStandardLD.h"

namespace {

constexpr COLORREF kGris = 0xC0C0C0;
constexpr uint32_t kChampMarcheFige = 21;

bool IsModeLive(int mode)
{
    return mode == 1 || mode == 2;
}

int ChampMarche()
{
    // Without a callback the answer is 0, which is not kChampMarcheFige, so EtatMontre then uses
    // the single live colour.
    const auto& f = GfxLdDocument().champMarche;
    return f ? f() : 0;
}

} // namespace

void GfxLdTrait(CDC& dc, int x0, int y0, int x1, int y1, COLORREF couleur, int largeur, unsigned style)
{
    CPen pen(style, largeur, couleur);
    const CPen old = dc.SelectObject(pen);
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
    dc.SelectObject(old);
}

SGfxLdDocument& GfxLdDocument()
{
    static SGfxLdDocument document;
    return document;
}

int& GfxLdStyleSymbole()
{
    // Returned by reference: a caller that assigns to it changes the symbol style of all cells at
    // once, and nothing here repaints them.
    static int style = 0;
    return style;
}

namespace {

// The pieces of a clock's name: its marker's glyph and font, the glyph's
// width, the spaces' width and the rest (spaces first) with its width;
// false when the name is drawn as plain text.
struct SNomHorloge {
    const CFont* glyphes = nullptr;
    char glyphe = 0;
    int largeurGlyphe = 0;
    int largeurEspaces = 0;
    std::string reste;
    int largeurReste = 0;
    // The glyph is laid over the leading spaces, so the wider of the two counts once. With a glyph
    // of 12, spaces of 8 and a rest of 50 (spaces included), the width is 12 + 50 - 8 = 54.
    int Largeur() const { return std::max(largeurGlyphe, largeurEspaces) + largeurReste - largeurEspaces; }
};

// The symbol fonts given, else the document's.
const FnPolicesLd& PolicesLd(const FnPolicesLd& donnees)
{
    return donnees ? donnees : GfxLdDocument().policeSymbole;
}

bool MesurerNomHorloge(CDC& dc, const std::string& nom, int espaces, SNomHorloge& n, const FnPolicesLd& donnees)
{
    int police = 0;
    // The cast to unsigned matters for code 250, which would be negative where char is signed and
    // match no case.
    if (nom.empty() || !GlypheLdDuCode(static_cast<uint8_t>(nom[0]), n.glyphe, police)) {
        return false;
    }
    const auto& polices = PolicesLd(donnees);
    n.glyphes = polices ? polices(police) : nullptr;
    if (n.glyphes == nullptr) {
        return false;
    }
    // A negative count of spaces is taken as none.
    const std::string blancs(static_cast<size_t>(std::max(espaces, 0)), ' ');
    n.reste = blancs + nom.substr(1);
    // The glyph is measured in its symbol font and the rest in the caller's font, the same fonts
    // that the drawing uses; hence the restore before the next measures.
    const CFont ancienne = dc.SelectObject(*n.glyphes);
    n.largeurGlyphe = dc.GetTextExtent(std::string(1, n.glyphe)).cx;
    dc.SelectObject(ancienne);
    n.largeurEspaces = blancs.empty() ? 0 : dc.GetTextExtent(blancs).cx;
    n.largeurReste = dc.GetTextExtent(n.reste).cx;
    return true;
}

} // namespace

bool GfxLdDessineNomHorloge(CDC& dc, const CRect& zone, const std::string& nom, unsigned format, int espaces,
                            const FnPolicesLd& polices)
{
    SNomHorloge n;
    if (!MesurerNomHorloge(dc, nom, espaces, n, polices)) {
        return false;
    }
    // The alignment is worked out by hand because the name is drawn in two pieces. A name 54 wide
    // centred in a zone of 100 starts 23 after the left edge.
    int x = zone.left;
    if (format & DT_CENTER) {
        x += (zone.Width() - n.Largeur()) / 2;
    } else if (format & DT_RIGHT) {
        x = zone.right - n.Largeur();
    }
    // A name wider than its zone would start left of it; this keeps its beginning visible.
    x = std::max(x, static_cast<int>(zone.left));
    // The position already includes the alignment, so DrawText must not centre or right-align each
    // piece again.
    const unsigned gauche = (format & ~static_cast<unsigned>(DT_CENTER | DT_RIGHT)) | DT_NOPREFIX;
    const CFont ancienne = dc.SelectObject(*n.glyphes);
    dc.DrawText(std::string(1, n.glyphe), CRect(x, zone.top, zone.right, zone.bottom), gauche);
    dc.SelectObject(ancienne);
    // The rest carries its own leading spaces and moves only by what the glyph exceeds them: glyph
    // 12 and spaces 8 give a shift of 4, glyph 6 and spaces 8 give none.
    x += std::max(0, n.largeurGlyphe - n.largeurEspaces);
    dc.DrawText(n.reste, CRect(x, zone.top, zone.right, zone.bottom), gauche);
    return true;
}

// A result of 0 means that the name has no marker or that its symbol font is unavailable, the same
// cases in which GfxLdDessineNomHorloge returns false.
int GfxLdLargeurNomHorloge(CDC& dc, const std::string& nom, int espaces, const FnPolicesLd& polices)
{
    SNomHorloge n;
    return MesurerNomHorloge(dc, nom, espaces, n, polices) ? n.Largeur() : 0;
}

namespace {

// The text's width in runs: the plain characters between two codes in dc's
// font, each code as its glyph in its symbol font; each run is also drawn
// in the zone when one is given.
int TexteLd(CDC& dc, const CRect* zone, const std::string& texte, unsigned format, const FnPolicesLd& donnees)
{
    // Runs are placed one after the other from the left, so centre and right alignment are dropped
    // here.
    const unsigned gauche = (format & ~static_cast<unsigned>(DT_CENTER | DT_RIGHT)) | DT_SINGLELINE | DT_NOPREFIX;
    const auto& polices = PolicesLd(donnees);
    int x = 0;
    // Draws and measures one run while its font is still selected, then advances x for the next
    // one. A null police keeps the font already in dc.
    const auto morceau = [&](const std::string& t, const CFont* police) {
        CFont ancienne;
        if (police)
            ancienne = dc.SelectObject(*police);
        if (zone)
            dc.DrawText(t, CRect(zone->left + x, zone->top, zone->right, zone->bottom), gauche);
        x += dc.GetTextExtent(t).cx;
        if (police)
            dc.SelectObject(ancienne);
    };
    // Each pass handles the plain characters up to the next code, then that code. A five-character
    // text whose one code is at index 2 gives three runs: characters 0 and 1, the code, characters
    // 3 and 4.
    for (size_t debut = 0; debut < texte.size();) {
        size_t fin = debut;
        while (fin < texte.size() && LdSigneSansLettre(texte[fin]) == 0)
            ++fin;
        if (fin > debut)
            morceau(texte.substr(debut, fin - debut), nullptr);
        if (fin == texte.size())
            break;
        char glyphe = 0;
        int police = 0;
        GlypheLdDuCode(static_cast<uint8_t>(texte[fin]), glyphe, police);
        // Without a symbol font the code is replaced by its substitute sign in the current font,
        // so the text stays readable and its width is still counted.
        if (const CFont* symboles = polices ? polices(police) : nullptr)
            morceau(std::string(1, glyphe), symboles);
        else
            morceau(std::string(1, LdSigneSansLettre(texte[fin])), nullptr);
        debut = fin + 1;
    }
    return x;
}

} // namespace

void GfxLdDessineTexte(CDC& dc, const CRect& zone, const std::string& texte, unsigned format,
                       const FnPolicesLd& polices)
{
    TexteLd(dc, &zone, texte, format, polices);
}

int GfxLdLargeurTexte(CDC& dc, const std::string& texte, const FnPolicesLd& polices)
{
    // A null zone measures without drawing. Going through the same loop as the drawing keeps both
    // widths equal.
    return TexteLd(dc, nullptr, texte, 0, polices);
}

// ---------------------------------------------------------------- cell

CGfxLdCellule::CGfxLdCellule(uint32_t variante, uint32_t position) : m_nVariante(variante), m_nPosition(position)
{
    m_nKind = OBJ_GFX_LD_CELLULE;
}

CGfxLdCellule::~CGfxLdCellule() = default;

CFctLdDispatcher* CGfxLdCellule::GetGrille() const
{
    // Null until the cell is attached to a background; the callers test for it.
    return m_pFond != nullptr ? m_pFond->GetGrille() : nullptr;
}

int CGfxLdCellule::Zoom(int v) const
{
    if (m_pFond == nullptr) {
        return v;
    }
    // Integer arithmetic that truncates: 15 at a zoom of 3/2 gives 22. The lower bound of 1 avoids
    // a division by zero.
    return v * m_pFond->GetZoomNumerateur() / std::max<int>(1, m_pFond->GetZoomDenominateur());
}

void CGfxLdCellule::GetPositionLd(int& ligne, int& colonne) const
{
    ligne = GetLigneLd();
    colonne = GetColonneLd();
}

// The column alone decides whether the cell is a coil, even when it is empty. The optional code is
// set to 0 first, and stays so for a contact, an unknown family or an index past the family's
// sub-elements.
bool CGfxLdCellule::IsBobine(uint32_t* code) const
{
    const bool bobine = GetColonneLd() == LD_COLONNE_BOBINE;
    if (code != nullptr) {
        *code = 0;
        const SEnregistrementLd* famille = m_pFonction != nullptr ? FindFamilleLd(m_pFonction) : nullptr;
        if (bobine && famille != nullptr && m_nIndexBobine < famille->nSousElements) {
            *code = famille->sousElements[m_nIndexBobine];
        }
    }
    return bobine;
}

uint32_t CGfxLdCellule::GetCodeMasque()
{
    return IsBobine() ? 0x1000000 : 0x2000000;
}

SGfxStyleSelection CGfxLdCellule::GetStyleSelection()
{
    SGfxStyleSelection style = CGfxObjet::GetStyleSelection();
    style.nForme = 4;
    return style;
}

bool CGfxLdCellule::GetEtat(uint32_t* etat) const
{
    const CFctLdDispatcher* grille = GetGrille();
    // Without a grid the word reads as 0, which means no wires.
    const uint16_t mot = grille != nullptr ? grille->GetCellule(GetLigneLd(), GetColonneLd()) : 0;
    uint32_t v = 0;
    if ((mot & LD_CELLULE_LIEN_A) != 0) {
        v |= GFX_LD_FIL_HAUT;
    }
    if ((mot & LD_CELLULE_LIEN_B) != 0) {
        v |= GFX_LD_FIL_BAS;
    }
    // The upper four bits are masked off and the rest must be exactly 1, so 0x8001 is a horizontal
    // wire but 0x0002 is not.
    if ((mot & 0x0FFF) == 1) {
        v |= GFX_LD_FIL_HORIZONTAL;
    }
    if (etat != nullptr) {
        *etat = v;
    }
    return v != 0;
}

std::string CGfxLdCellule::GetTexte(bool avecCode)
{
    if (m_pFonction == nullptr) {
        return {};
    }
    std::string texte = m_pFonction->GetNom(1);
    uint32_t code = 0;
    // The coil's code goes in front of the name as a single character, where DrawGlyphe looks for
    // it and takes it off again.
    if (avecCode && IsBobine(&code) && code != 0) {
        texte.insert(texte.begin(), static_cast<char>(code));
    }
    return texte;
}

std::string CGfxLdCellule::GetNomType()
{
    return m_pFonction != nullptr ? m_pFonction->GetNomType() : std::string();
}

const char* CGfxLdCellule::GetLibelle()
{
    if (m_pFonction == nullptr) {
        return nullptr;
    }
    // The text is kept in a member because a pointer to it is returned; the next call overwrites
    // it.
    if (IsBobine()) {
        m_pFonction->GetTexteEntree(static_cast<int>(m_nIndexBobine), m_strLibelle);
    } else {
        m_strLibelle = m_pFonction->GetLibelleLigne(0);
    }
    return m_strLibelle.c_str();
}

bool CGfxLdCellule::EditParam()
{
    if (m_pFonction == nullptr) {
        return false;
    }
    m_pFonction->EditParam(0);
    return true;
}

void CGfxLdCellule::RefreshFonction()
{
    if (m_pFonction != nullptr) {
        m_pFonction->PublishProprietes();
    }
}

// ---------------------------------------------------------------- layout

CRect CGfxLdCellule::GetRectIconeCommentaire() const
{
    // The icon is a square of a sixth of the cell's height, 2 from the left edge and a twelfth
    // above the bottom. For a height of 60 it runs from bottom - 15 to bottom - 5.
    const CRect& r = m_rect;
    const int h3 = r.Height() / 3;
    const int h6 = h3 / 2;
    const int h12 = h6 / 2;
    const int x0 = r.left + 2;
    // In a very narrow cell both sides are held at the right edge, so the icon shrinks instead of
    // spilling into the next cell.
    const int xs = std::min(r.right, std::max(x0 + h6, r.left));
    return CRect(std::min(r.right, std::max(x0, r.left)), r.bottom - h12 - h6, xs, r.bottom - h12);
}

CRect CGfxLdCellule::GetRectCommentaire() const
{
    const CRect& r = m_rect;
    const int h3 = r.Height() / 3;
    // Takes the bottom third of the cell, starting just right of the icon; it must follow any
    // change to the icon's rectangle.
    return CRect(GetRectIconeCommentaire().right + 1, r.bottom - h3, r.right - 1, r.bottom);
}

// The style changes the size for coils only. In a cell of 100 by 60 at zoom 1, a coil measures 30
// by 30 in style 1, 15 by 10 in style 2 and 20 by 20 otherwise.
CRect CGfxLdCellule::GetRectSymbole() const
{
    const CRect& r = m_rect;
    const int style = GfxLdStyleSymbole();
    int cx = Zoom(20);
    int cy = cx;
    if (IsBobine()) {
        if (style == 1) {
            cx = r.Width() * 3 / 10;
            cy = r.Height() / 2;
        } else if (style == 2) {
            cx = Zoom(15);
            cy = cx - 5;
        }
    }
    const int x = r.left + (r.Width() - cx) / 2;
    const int y = r.top + (r.Height() - cy) / 2;
    CRect s(x, y, x + cx, y + cy);
    // Sizes that follow the zoom can exceed the cell, so the four sides are held inside it.
    s.left = std::clamp(s.left, r.left, r.right);
    s.right = std::clamp(s.right, r.left, r.right);
    s.top = std::clamp(s.top, r.top, r.bottom);
    s.bottom = std::clamp(s.bottom, r.top, r.bottom);
    return s;
}

CPoint CGfxLdCellule::GetPointConnexion(bool droite) const
{
    // The right edge of a rectangle is exclusive, hence the - 1 that keeps the right point inside
    // the cell.
    const int milieu = m_rect.top + (m_rect.bottom - m_rect.top) / 2;
    return droite ? CPoint(m_rect.right - 1, milieu) : CPoint(m_rect.left, milieu);
}

bool CGfxLdCellule::HitTestPoint(const CPoint& point, bool iconeSeule) const
{
    CRect icone = GetRectIconeCommentaire();
    // The icon also answers two pixels around itself, and is tested first because it counts
    // whether or not iconeSeule is set.
    icone.InflateRect(2, 2);
    if (icone.PtInRect(point)) {
        return true;
    }
    return !iconeSeule && GetRectCommentaire().PtInRect(point);
}

uint32_t CGfxLdCellule::HitTestLien(const CPoint& point) const
{
    const CPoint gauche = GetPointConnexion(false);
    const CPoint droite = GetPointConnexion(true);
    // The exact connection points are reserved and never count as a wire.
    if (point == gauche || point == droite) {
        return 0;
    }
    const int milieu = gauche.y;
    // The tolerances are a tenth of the cell: at 100 by 60, 6 rows around the middle and 10
    // columns around each side.
    const int dy = m_rect.Height() / 10;
    const int dx = m_rect.Width() / 10;
    // Tested before the sides, so near a corner of the two zones the horizontal wire wins over the
    // vertical ones.
    if (point.x > gauche.x && point.x < droite.x && std::abs(point.y - milieu) <= dy) {
        return GFX_LD_HIT_HORIZONTAL;
    }
    if (point.y < m_rect.top || point.y >= m_rect.bottom) {
        return 0;
    }
    // The distance is absolute, so a point slightly outside the cell still hits its side; only the
    // height was bounded above.
    if (std::abs(point.x - droite.x) <= dx) {
        return point.y < milieu ? GFX_LD_HIT_DROITE_HAUT : GFX_LD_HIT_DROITE_BAS;
    }
    if (std::abs(point.x - gauche.x) <= dx) {
        return point.y < milieu ? GFX_LD_HIT_GAUCHE_HAUT : GFX_LD_HIT_GAUCHE_BAS;
    }
    return 0;
}

// ---------------------------------------------------------------- state

void CGfxLdCellule::SetEtat(uint32_t v)
{
    CFctLdDispatcher* grille = GetGrille();
    if (grille == nullptr) {
        return;
    }
    // The grid's flag has the opposite sense: it is set for an inverted element, which is state 0
    // here.
    grille->SetCelluleFlag(GetLigneLd(), GetColonneLd(), v == 0);
    if (IGfxGestVue* gest = GetGestVue()) {
        gest->InvalidateVue(m_rect);
    }
}

bool CGfxLdCellule::IsEtat() const
{
    const CFctLdDispatcher* grille = GetGrille();
    // With nothing to invert, the cell reads as not inverted.
    if (grille == nullptr || m_pFonction == nullptr) {
        return true;
    }
    return !grille->IsCelluleFlag(GetLigneLd(), GetColonneLd());
}

// Writes the element into the grid from m_pFonction and, for a coil, m_nIndexBobine. It has to run
// again whenever either one changes, or the grid keeps the old element.
void CGfxLdCellule::PlaceElement()
{
    CFctLdDispatcher* grille = GetGrille();
    if (grille == nullptr || m_pFonction == nullptr) {
        return;
    }
    const uint32_t lettre = m_pFonction->GetKindLd();
    // Only the low byte of the block's number is stored: 0x0305 gives 5, and the letter tells the
    // kind.
    const auto p = static_cast<uint8_t>(m_pFonction->GetNumero() & 0xFF);
    if (IsBobine()) {
        grille->SetCelluleSousElement(GetLigneLd(), GetColonneLd(), lettre, p, static_cast<uint8_t>(m_nIndexBobine));
    } else {
        grille->SetCelluleElement(GetLigneLd(), GetColonneLd(), lettre, p);
    }
}

void CGfxLdCellule::Basculer()
{
    // A contact toggles its inversion, whereas a coil moves on to the block's next type 2 input.
    if (!IsBobine()) {
        SetEtat(IsEtat() ? 0 : 1);
        return;
    }
    if (m_pFonction == nullptr) {
        return;
    }
    const int nb = m_pFonction->CountEntreesType2();
    // The index wraps round: with three inputs, 2 is followed by 0. The test on nb avoids a modulo
    // by zero.
    m_nIndexBobine = nb > 0 ? (m_nIndexBobine + 1) % static_cast<uint32_t>(nb) : 0;
    PlaceElement();
    if (IGfxGestVue* gest = GetGestVue()) {
        gest->InvalidateVue(m_rect);
    }
}

void CGfxLdCellule::OnTouche(uint32_t touche)
{
    // Key 32 toggles either sort of cell. Key 13 toggles a coil, but makes a contact look for
    // another block.
    if (touche == 32 || (touche == 13 && IsBobine())) {
        Basculer();
    } else if (touche == 13) {
        LierBlocVoisin();
    }
}

// Moves on to another block with a type 2 output: first the one numbered just after the current
// block in the same kind, then those named by the grid's records that follow the current one.
void CGfxLdCellule::LierBlocVoisin()
{
    const SGfxLdDocument& doc = GfxLdDocument();
    // A missing documentActif callback counts as an active document.
    if ((doc.documentActif && !doc.documentActif()) || m_pFonction == nullptr || m_pFond == nullptr) {
        return;
    }
    IGfxGestVue* gest = GetGestVue();
    IGfxVue* vue = gest != nullptr ? gest->GetVueGfx() : nullptr;
    CFctLdDispatcher* grille = GetGrille();
    CFctGraphe* graphe = m_pFond->GetProgramme();
    if (vue == nullptr || vue->GetKindVue() != GFX_VUE_LD_EDITION || grille == nullptr || graphe == nullptr) {
        return;
    }
    m_nIndexBobine = 0;
    const uint16_t n = m_pFonction->GetNumero();
    const auto kind = static_cast<uint8_t>((n >> 8) & 127);
    // For block number 0x0305 the kind is 3 and the first candidate is number 6 of that kind.
    CFctBase* candidat = graphe->GetBloc(CFctBase::MakeNumeroBlocLd(kind, static_cast<uint8_t>((n & 0xFF) + 1)));
    // Sets the starting position of the walk; the first candidate is tried before any further
    // record is read.
    uint16_t position = 0;
    SEnregistrementLd record;
    grille->FindEnregistrement(kind, static_cast<uint8_t>(n & 0xFF), position, record);
    // Each step either takes a candidate or reads the next record; the
    // record walk ends at position 0, and the grid holds a bounded number of
    // records, so the loop is bounded too.
    for (int garde = 0; garde < 4 * LD_NB_MAX_ENREGISTREMENTS + 2; ++garde) {
        // The filter is optional; without it, a type 2 output is enough.
        if (candidat != nullptr && candidat->CountSortiesType2() > 0
            && (!doc.filtreModule || doc.filtreModule(candidat))) {
            ::AddAbonne(candidat, this);
            return;
        }
        if (position == 0) {
            return;
        }
        grille->GetNextEnregistrement(position, record);
        const int index = LdPositionNumero(record.nPremier);
        candidat = graphe->GetBloc(CFctBase::MakeNumeroBlocLd(static_cast<uint8_t>(record.nCle1),
                                                              static_cast<uint8_t>(index)));
        // A missing first candidate merely starts the walk, but a record that leads to no block
        // ends it.
        if (candidat == nullptr) {
            return;
        }
    }
}

// The group is set even when there is no pin. A result of 0 or more implies that m_pFonction is
// not null, which the callers rely on when they use it after testing only the pin.
int CGfxLdCellule::GetPin(int& groupe) const
{
    groupe = IsBobine() ? FCT_GROUPE_ENTREE : FCT_GROUPE_SORTIE;
    if (m_pFonction == nullptr) {
        return -1;
    }
    // A coil reads the input chosen by its index; a contact reads the first type 2 output.
    return m_pFonction->GetPinType2ParRang(groupe, static_cast<int>(IsBobine() ? m_nIndexBobine : 0));
}

uint32_t CGfxLdCellule::GetEtatElement() const
{
    int groupe = 0;
    const int pin = GetPin(groupe);
    return pin >= 0 && m_pFonction->GetPinValeur(pin, groupe) != 0 ? 1 : 0;
}

uint32_t CGfxLdCellule::EtatVivant() const
{
    // A coil is energised when its rung feeds it: its input carries no live
    // value of its own, the rung's power flow is what the program gives it,
    // unless a forcing holds the input at its own value.
    if (IsBobine()) {
        const uint32_t forcage = GetForcage();
        if (FctEtatForce(forcage))
            return GetEtatElement();
        return (m_nFlags & GFX_LD_ALIMENTE_GAUCHE) != 0 ? 1 : 0;
    }
    return GetEtatElement();
}

uint32_t CGfxLdCellule::GetForcage() const
{
    int groupe = 0;
    const int pin = GetPin(groupe);
    // 0 also covers a cell with no pin, so it reads as having no forcing.
    return pin >= 0 ? m_pFonction->GetPinEtat(pin, groupe) : 0;
}

// A contact conducts on value 1, or on value 0 when inverted. The value comes from the pin itself,
// not from EtatVivant, so for a coil the rung's feed plays no part.
bool CGfxLdCellule::IsConducteur() const
{
    const bool flag = !IsEtat();
    const uint32_t live = GetEtatElement();
    return (live == 1 && !flag) || (live == 0 && flag);
}

COLORREF CGfxLdCellule::GetCouleur(int index) const
{
    // Index 0 is the left lead and the horizontal wire, 1 the vertical wires, 2 the symbol and its
    // text, 3 the right lead. Other indexes are held to this range.
    return EtatMontre().couleurs[static_cast<size_t>(std::clamp(index, 0, 3))];
}

// Takes the snapshot that Draw paints and RedrawEtat compares. A new run-dependent detail has to
// be added to it: read directly in Draw, its changes would not trigger a repaint.
CGfxLdCellule::SEtatMontre CGfxLdCellule::EtatMontre() const
{
    SEtatMontre e;
    e.fonction = m_pFonction;
    e.indexBobine = m_nIndexBobine;
    GetEtat(&e.fils);
    // The element's pin: its forcing.
    int groupe = 0;
    const int pin = GetPin(groupe);
    const bool gauche = (m_nFlags & GFX_LD_ALIMENTE_GAUCHE) != 0;
    const uint32_t etat = EtatVivant();
    const uint32_t forcage = pin >= 0 ? m_pFonction->GetPinEtat(pin, groupe) : 0;
    const bool live = IsModeLive(GfxModeDocument());
    e.inverse = !IsEtat();
    // Outside the live modes the element is shown at rest, whatever value its pin holds.
    e.actif = live && etat == 1;
    e.force = FctEtatForce(forcage);
    const SGfxLdDocument& doc = GfxLdDocument();
    // Editing uses one colour throughout, and so does a live mode whose field differs from
    // kChampMarcheFige; the power flow is coloured in the remaining case.
    if (!live) {
        e.couleurs.fill(doc.crEdition);
    } else if (ChampMarche() != static_cast<int>(kChampMarcheFige)) {
        e.couleurs.fill(doc.crLive);
    } else {
        const bool droite = (m_nFlags & GFX_LD_ALIMENTE_DROITE) != 0;
        // Value and inversion must differ: value 0 on an inverted contact conducts, value 1 on it
        // does not.
        const bool conducteur = (etat == 1) != e.inverse;
        e.couleurs[0] = gauche ? doc.crActif : doc.crLive;
        e.couleurs[1] = droite ? doc.crActif : doc.crLive;
        // An element that conducts without being fed from the left gets a colour of its own,
        // distinct from both the fed and the idle one.
        e.couleurs[2] = !conducteur ? doc.crLive : gauche ? doc.crActif : doc.crActifGlobal;
        // A conducting element with no feed on its left keeps the idle colour here even when the
        // right side is fed, since that feed comes from elsewhere.
        e.couleurs[3] = conducteur && !gauche ? doc.crLive : droite ? doc.crActif : doc.crLive;
    }
    return e;
}

// ---------------------------------------------------------------- drawing

void CGfxLdCellule::Draw(CDC& dc)
{
    CFctLdDispatcher* grille = GetGrille();
    if (grille == nullptr) {
        return;
    }
    // Drawn from what the cell shows, so that a refresh compares what the
    // screen has.
    const SEtatMontre montre = EtatMontre();
    // A printout says nothing about the screen, so it must not mark the cell as different.
    if (!dc.IsPrinting() && !(montre == m_etatMarque)) {
        m_bDessinDifferent = true;
    }
    const auto& couleurs = montre.couleurs;
    const CRect& r = m_rect;
    const int milieu = r.top + r.Height() / 2;
    const uint32_t etat = montre.fils;
    const bool bobine = IsBobine();
    if (m_pFonction != nullptr) {
        const int style = GfxLdStyleSymbole();
        const int sw = style == 1 ? r.Width() * 3 / 10 : Zoom(style == 2 ? 15 : 20);
        // The symbol is centred and the leads fill what remains: a width of 100 and a symbol of 20
        // leave 40 on each side.
        const int lead = (r.Width() - sw) / 2;
        GfxLdTrait(dc, r.left, milieu, r.left + lead, milieu, couleurs[0], 1);
        GfxLdTrait(dc, r.right - lead, milieu, r.right, milieu, couleurs[3], 1);
        const COLORREF c2 = couleurs[2];
        const CRect s = GetRectSymbole();
        CPen pen(PS_SOLID, 2, c2);
        const CPen oldPen = dc.SelectObject(pen);
        // With the null brush the shapes are outlines, and what is already painted under them
        // stays.
        const CBrush oldBrush = dc.SelectObject(CBrush::Null());
        if (bobine) {
            if (style == 2) {
                // Arcs run counterclockwise from the first point to the second: top to bottom
                // gives the left side, and the swapped order below gives the right side.
                dc.Arc(s, CPoint(s.left + 3, s.top), CPoint(s.left + 3, s.bottom));
                dc.Arc(s, CPoint(s.right - 3, s.bottom), CPoint(s.right - 3, s.top));
            } else {
                dc.Rectangle(s);
            }
        } else if (style == 1) {
            dc.Rectangle(CRect(r.left + (r.Width() - sw) / 2, r.top + r.Height() / 4, r.left + (r.Width() + sw) / 2,
                               r.top + r.Height() / 4 + r.Height() / 2));
        } else if (style == 2) {
            const int xa = r.left + (r.Width() - Zoom(15)) / 2;
            const int xb = xa + Zoom(15);
            GfxLdTrait(dc, xa, milieu - Zoom(8), xa, milieu + Zoom(8), c2, 2);
            GfxLdTrait(dc, xb, milieu - Zoom(8), xb, milieu + Zoom(8), c2, 2);
            // The slash between the two bars marks an inverted contact.
            if (montre.inverse) {
                GfxLdTrait(dc, xa, milieu + Zoom(8) - Zoom(2), xb, milieu - Zoom(8) + Zoom(2), c2, 2);
            }
        } else {
            const int x0 = std::clamp(r.left + (r.Width() - Zoom(20)) / 2, r.left, r.right);
            const int x1 = std::clamp(x0 + Zoom(20), r.left, r.right);
            const int h = Zoom(9);
            const bool actif = montre.actif;
            // The contact is drawn as a switch: at rest the blade slopes down from the right, and
            // when active it lies flat just below the middle line.
            if (!montre.inverse) {
                if (actif) {
                    GfxLdTrait(dc, x1, milieu + Zoom(2), x0, milieu + Zoom(2), c2, 2);
                } else {
                    GfxLdTrait(dc, x1, milieu, x0, milieu + h, c2, 2);
                }
            } else {
                const int xa = std::clamp(x0 - 4, r.left, r.right);
                const int xb = xa + 6;
                // At rest the blade's end and the hook's top are at the same height; when active
                // they part. With the middle at 30 and zoom 1, both are at 21 at rest, while
                // active puts the hook at 27 and the blade at 16.
                const int yb = actif ? milieu - h + Zoom(6) : milieu - h;
                const int ye = actif ? yb - Zoom(11) : milieu - h;
                GfxLdTrait(dc, xa, milieu, xb, milieu, c2, 2);
                GfxLdTrait(dc, xb, milieu, xb, yb, c2, 2);
                GfxLdTrait(dc, x1, milieu, x0, ye, c2, 2);
            }
        }
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
        std::string texte = GetTexte(true);
        // A forced pin shows as black text on the forcing colour; otherwise the text takes the
        // symbol's colour with no background.
        const int oldMode = dc.SetBkMode(montre.force ? OPAQUE : TRANSPARENT);
        const COLORREF oldBk = dc.SetBkColor(GfxDocument().crForcage);
        const COLORREF oldText = dc.SetTextColor(montre.force ? 0x000000 : c2);
        CRect zone(r.left + 2, r.top + 2, r.right - 1, r.bottom - 1);
        // Must come before DrawText: it removes the marker from texte and moves the zone's left
        // edge past the glyph.
        DrawGlyphe(dc, texte, zone);
        dc.DrawText(texte, zone, DT_SINGLELINE | DT_NOPREFIX);
        dc.SetTextColor(oldText);
        dc.SetBkColor(oldBk);
        dc.SetBkMode(oldMode);
    }
    if (!bobine && m_pFonction == nullptr) {
        const CPoint a = GetPointConnexion(false);
        const CPoint b = GetPointConnexion(true);
        // The dotted guide helps on screen and is left out of printouts; a real wire is drawn over
        // it afterwards.
        if (!dc.IsPrinting()) {
            GfxLdTrait(dc, a.x, a.y, b.x, b.y, kGris, 1, PS_DOT);
        }
        if ((etat & GFX_LD_FIL_HORIZONTAL) != 0) {
            GfxLdTrait(dc, a.x, a.y, b.x, b.y, couleurs[0], 1);
        }
    }
    if (!bobine) {
        // The vertical wires stand on the cell's right edge, where the next
        // column's left connection point meets them and where RedrawEtat
        // invalidates.
        const int x = r.right - 1;
        if ((etat & GFX_LD_FIL_BAS) != 0) {
            GfxLdTrait(dc, x, milieu, x, r.bottom, couleurs[1], 1);
        }
        if ((etat & GFX_LD_FIL_HAUT) != 0) {
            GfxLdTrait(dc, x, milieu, x, r.top, couleurs[1], 1);
        }
    }
    if (m_pFonction == nullptr || m_pFonction->GetCommentaire().empty()) {
        return;
    }
    // The icon appears whenever there is a comment; this flag picks its bitmap and decides whether
    // the text is shown too.
    const bool affiche = m_pFonction->IsAfficheCommentaire();
    if (const GfxImage icone = LoadBitmapResource(affiche ? 4060 : 4061)) {
        const CSize t = GetBitmapSize(icone.get());
        const CPoint p = GetRectIconeCommentaire().TopLeft();
        DrawBitmap(icone.get(), dc, CRect(p.x, p.y, p.x + Zoom(t.cx), p.y + Zoom(t.cy)), true, true, 0xFFFFFF, 1, 1);
    }
    if (affiche) {
        CRect zone = GetRectCommentaire();
        // Painted after the symbol and wires, so that the comment covers whatever crosses its
        // area.
        dc.FillSolidRect(zone, 0xFFFFFF);
        CPen rouge(PS_SOLID, 1, 0x0000FF);
        const CPen old = dc.SelectObject(rouge);
        const CBrush oldBrush = dc.SelectObject(CBrush::Null());
        dc.Rectangle(zone);
        dc.SelectObject(oldBrush);
        dc.SelectObject(old);
        zone.DeflateRect(1, 1);
        dc.DrawText(m_pFonction->GetCommentaire(), zone, DT_NOPREFIX | DT_WORDBREAK);
    }
}

// Gives the glyph and the symbol font number, 0 or 1, for a marker character. On failure police is
// 0 and glyphe keeps its value, so callers must check the result unless they have set a default.
bool GlypheLdDuCode(uint8_t marque, char& glyphe, int& police)
{
    police = 0;
    switch (marque) {
    case 250: glyphe = static_cast<char>(0xFA); return true;
    case 18: glyphe = 0x12; return true;
    case 'H': glyphe = kGfxGlypheHorloge; police = 1; return true;
    case 'h': glyphe = static_cast<char>(0x9C); police = 1; return true;
    default: return false;
    }
}

void CGfxLdCellule::DrawGlyphe(CDC& dc, std::string& texte, CRect& zone) const
{
    if (texte.empty()) {
        return;
    }
    char glyphe = 0;
    int police = 0;
    if (!GlypheLdDuCode(static_cast<uint8_t>(texte[0]), glyphe, police)) {
        return;
    }
    // The marker is removed even if no font can draw it, so that its raw character does not appear
    // in the name.
    texte.erase(0, 1);
    const auto& polices = GfxLdDocument().policeSymbole;
    const CFont* fonte = polices ? polices(police) : nullptr;
    if (fonte == nullptr) {
        return;
    }
    const CFont old = dc.SelectObject(*fonte);
    const std::string g(1, glyphe);
    const CSize taille = dc.GetTextExtent(g);
    int x = m_rect.left + 2;
    // Style 1 centres the glyph in the cell; the other styles keep it at the left. The name
    // follows it in both cases.
    if (GfxLdStyleSymbole() == 1) {
        x = m_rect.left + (m_rect.Width() - taille.cx) / 2;
    }
    dc.TextOut(x, m_rect.top + 4, g);
    dc.SelectObject(old);
    zone.left = x + taille.cx;
}

void CGfxLdCellule::RedrawEtat(int /*depth*/, uint32_t /*etat*/)
{
    IGfxGestVue* gest = GetGestVue();
    // Leaves the mark untouched, so a change that occurs without a view is still noticed by the
    // first call that has one.
    if (gest == nullptr) {
        return;
    }
    // A refresh of the live states draws the cell again only when what it
    // shows changed since it last asked, or a drawing since then showed
    // something else.
    const SEtatMontre montre = EtatMontre();
    const bool change = !m_bEtatMarque || m_bDessinDifferent || !(montre == m_etatMarque);
    const bool vide = montre.fonction == nullptr && montre.fils == 0 && m_etatMarque.fonction == nullptr
        && m_etatMarque.fils == 0;
    m_etatMarque = montre;
    m_bEtatMarque = true;
    m_bDessinDifferent = false;
    // A cell without element or wire, before and now, shows nothing of a run.
    if (change && !vide) {
        gest->InvalidateVue(m_rect);
    }
}

void CGfxLdCellule::UpdateEtat(uint32_t action, uint32_t mode)
{
    // Values can be forced in modes 1 and 2 only, and only on an attached block.
    if (m_pFonction == nullptr || (mode != 1 && mode != 2)) {
        return;
    }
    int groupe = 0;
    const int pin = GetPin(groupe);
    if (pin < 0) {
        return;
    }
    uint32_t valeur = EtatVivant();
    const uint32_t forcage = GetForcage();
    // Actions 1 and 5 flip the shown value, unless the pin's forcing state is 1 or 2, in which
    // case it goes to ForcePin unchanged. Actions other than 1, 2 and 5 pass it as it is.
    if ((action == 1 || action == 5) && forcage != 1 && forcage != 2) {
        valeur ^= 1;
    } else if (action == 2) {
        valeur ^= 1;
        const auto& dialogue = GfxDocument().forcagePermanent;
        // Action 2 needs a confirmation: without a dialogue, or when it returns false, nothing is
        // forced.
        if (!dialogue || !dialogue(this, valeur)) {
            return;
        }
        if (IGfxGestVue* gest = GetGestVue()) {
            gest->InvalidateVue(m_rect);
        }
    }
    m_pFonction->NotifyGraphiques(2, 0);
    m_pFonction->ForcePin(pin, groupe, static_cast<int>(action), valeur);
    m_pFonction->NotifyGraphiques(2, 0);
}

// ---------------------------------------------------------------- life

void CGfxLdCellule::SetFonction(CFctBase* fonction)
{
    m_pFonction = fonction;
}

void CGfxLdCellule::OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size)
{
    if (code == ABONNE_NOTIFY_ADD && source != nullptr && source->GetKind() == OBJ_FONCTION) {
        SetFonction(static_cast<CFctBase*>(source));
        // The block must be set first, because PlaceElement reads its kind and number.
        PlaceElement();
    } else if (code == ABONNE_NOTIFY_REMOVE && source != nullptr && source == m_pFonction) {
        // Reached only for the block still attached. Clear has already reset the pointer when it
        // unsubscribes, so a notice for that block changes nothing here.
        m_pFonction = nullptr;
    } else if (code == GFX_NOTIFY_COMMENTAIRE_LD && size == sizeof(uint32_t)) {
        if (IGfxGestVue* gest = GetGestVue()) {
            gest->InvalidateVue(GetRectIconeCommentaire());
            gest->InvalidateVue(GetRectCommentaire());
        }
        // Fully handled by the two repaints; the other notices also go on to the base class.
        return;
    }
    CGfxObjet::OnNotify(source, code, payload, size);
}

// Empties the cell's grid word and lets go of its block. A nonzero propager also removes the
// neighbours' halves of the vertical wires, which has to happen before ClearCellule erases the
// links that tell which neighbours are concerned.
void CGfxLdCellule::Clear(uint32_t propager)
{
    CFctLdDispatcher* grille = GetGrille();
    const int r = GetLigneLd();
    const int c = GetColonneLd();
    if (grille != nullptr) {
        if (propager != 0) {
            // The wire to the row above is the row above's wire down, and
            // the other way round.
            if (grille->IsLienA(r, c)) {
                grille->SetLienB(r - 1, c, false);
            }
            if (grille->IsLienB(r, c)) {
                grille->SetLienA(r + 1, c, false);
            }
        }
        grille->ClearCellule(r, c);
    }
    m_nIndexBobine = 0;
    m_nEtatAttente = 0;
    if (m_pFonction != nullptr) {
        // The member is reset before unsubscribing, so that a removal notice sent meanwhile finds
        // the cell already detached.
        CFctBase* fonction = m_pFonction;
        m_pFonction = nullptr;
        GfxRemoveGraphique(fonction, this);
    }
}

// Takes over the other cell's contents: the index and wires are copied, but the block is moved and
// the other cell loses it.
void CGfxLdCellule::CopyEtat(CGfxLdCellule* autre)
{
    if (autre == nullptr || autre == this) {
        return;
    }
    m_nIndexBobine = autre->m_nIndexBobine;
    // Read before the block is detached, since GetMotEtat includes the inversion only while the
    // other cell still has its block.
    uint32_t etat = autre->m_nEtatAttente;
    if (etat == 0) {
        // Without a pending state, the word the other cell would store: its
        // wires and its element's state, so that an inverted contact stays
        // inverted.
        etat = autre->GetMotEtat();
    }
    if (CFctBase* fonction = autre->m_pFonction) {
        GfxRemoveGraphique(fonction, autre);
        autre->m_pFonction = nullptr;
        ::AddAbonne(fonction, this);
    }
    if (CFctLdDispatcher* grille = GetGrille()) {
        const int r = GetLigneLd();
        const int c = GetColonneLd();
        grille->SetLienA(r, c, (etat & GFX_LD_FIL_HAUT) != 0);
        grille->SetLienB(r, c, (etat & GFX_LD_FIL_BAS) != 0);
        // An occupied cell already has its element in the grid, which this value would replace;
        // only an empty one receives the horizontal wire.
        if (m_pFonction == nullptr) {
            grille->SetCelluleOccupee(r, c, (etat & GFX_LD_FIL_HORIZONTAL) != 0 ? 1 : 0);
        }
    }
    // The two top bits say inverted or normal. When neither is set, as for a cell without an
    // element, the flag is left alone.
    if ((etat & 0x40000000) != 0) {
        SetEtat(0);
    } else if ((etat & 0x80000000) != 0) {
        SetEtat(1);
    }
    // The pending word serves once; a later copy from this cell then reads its current state from
    // the grid.
    m_nEtatAttente = 0;
}

// Builds the word that Serialize stores and CopyEtat applies: the wire bits plus, with an element,
// exactly one of the top bits. An inverted contact with a wire up gives GFX_LD_FIL_HAUT |
// 0x40000000.
uint32_t CGfxLdCellule::GetMotEtat() const
{
    uint32_t etat = 0;
    GetEtat(&etat);
    if (m_pFonction != nullptr) {
        etat |= IsEtat() ? 0x80000000u : 0x40000000u;
    }
    return etat;
}

// The index (16 bits), position and state word must be read in the order they are written. Loading
// does not touch the grid: the state waits in m_nEtatAttente until CopyEtat applies it.
bool CGfxLdCellule::Serialize(CBaseBuffer& ar)
{
    CGfxObjet::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<uint16_t>(m_nIndexBobine));
        ar.WriteDWord(m_nPosition);
        // The state word is always written: the reader always reads it.
        ar.WriteDWord(GetMotEtat());
        // The block's own data goes last, and only to a medium other than a file.
        if (ar.GetMedium() != MEDIUM_FICHIER && m_pFonction != nullptr) {
            m_pFonction->Serialize(ar);
        }
    } else {
        uint16_t index = 0;
        ar.ReadWord(index);
        m_nIndexBobine = index;
        ar.ReadDWord(m_nPosition);
        ar.ReadDWord(m_nEtatAttente);
    }
    return true;
}

void CGfxLdCellule::ClearLdObjets(const CBaseGestObjet& liste)
{
    for (POSITION pos = liste.GetHeadPosition(); pos != nullptr;) {
        // Advances pos before the object is cleared, so the walk does not depend on it afterwards.
        CBaseObjet* objet = liste.GetNext(pos);
        if (objet == nullptr) {
            continue;
        }
        // The kind test is what makes the cast below valid. The argument 1 has cells unlink their
        // neighbours too; texts ignore it.
        if (objet->GetKind() == OBJ_GFX_LD_CELLULE || objet->GetKind() == OBJ_GFX_LD_TEXTE) {
            static_cast<CGfxObjet*>(objet)->Clear(1);
        }
    }
}

// ---------------------------------------------------------------- text

CGfxLdTexte::CGfxLdTexte()
{
    m_nKind = OBJ_GFX_LD_TEXTE;
    m_nLargeurPen = 1;
    m_bCreux = true;
    m_bBordure = false;
    m_crPen = 0;
    m_crFond = 0xFFFFFF;
    SetEditStyle(4, 0);
    SetFormat(DT_WORDBREAK);
}

// The string is borrowed, not owned: it must outlive this object or be replaced first. The base
// class receives the same pointer, and both must stay equal.
void CGfxLdTexte::SetChaine(std::string* chaine)
{
    m_pChaine = chaine;
    SetTextePtr(chaine);
}

const char* CGfxLdTexte::GetLibelle()
{
    return m_pChaine != nullptr ? m_pChaine->c_str() : "";
}

void CGfxLdTexte::Clear(uint32_t /*arg*/)
{
    if (m_pChaine != nullptr) {
        // Empties the owner's string but keeps the link to it, so the object can be edited again.
        m_pChaine->clear();
    }
}

void CGfxLdTexte::SetTexte(const std::string& texte)
{
    // With a linked string, the text goes straight to its owner; without one, the base class keeps
    // it.
    if (m_pChaine != nullptr)
        *m_pChaine = texte;
    else
        CGfxTexte::SetTexte(texte);
}

void CGfxLdTexte::Copy(CBaseObjet* other)
{
    CGfxObjet::Copy(other);
    if (auto* texte = dynamic_cast<CGfxLdTexte*>(other)) {
        // The copy shares the pointer, so both objects then show and edit the same string.
        SetChaine(texte->m_pChaine);
    }
}
