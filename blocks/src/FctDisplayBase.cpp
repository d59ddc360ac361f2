// Layout of the module screen picture of the display blocks.
#include "blocks/FctDisplayBase.h"

#include <algorithm>
#include <memory>

#include "abi/DefFonction.h"
#include "blocks/FctBase.h"
#include "blocks/FctParam.h"
#include "core/LangString.h"
#include "platform/Text.h"

namespace {

// The picture is handled as one run of cells, row after row, so a text position is a single index
// and a long text runs on from one row to the next.
constexpr int kCellules = FCT_ECRAN_COLONNES * FCT_ECRAN_LIGNES;

// Parameter entries of the FBD display block.
enum : int {
    kParamGenre = 0,
    kParamColonne = 1,
    kParamLigne = 2,
    // For the text kind this entry holds the text length instead of a lower limit: UpdateNbMots
    // reads it that way to count the words.
    kParamMini = 3,
    kParamMaxi = 4,
    kParamAutre = 5,
};

// The modifiable flag shares the word with the kind. It is masked off here, so that a block counts
// as the same kind with or without it.
uint32_t GenreAffichage(const CFctBase* bloc)
{
    return bloc->GetParamMot(kParamGenre) & ~uint32_t{FCT_AFFICHAGE_MODIFIABLE};
}

// The module screen's font for the time of a drawing, where the surface
// can change its font.
class CPoliceEcran {
public:
    // The cast gives null for a surface that cannot change its font. Both the selection and the
    // restoring are then skipped, and the text goes out in the current font.
    explicit CPoliceEcran(IFctDc& dc) : m_pDc(dynamic_cast<IFctDcPolice*>(&dc))
    {
        if (m_pDc != nullptr) {
            m_pDc->SelectPolice(FCT_POLICE_ECRAN, FCT_POLICE_ECRAN_TAILLE);
        }
    }
    ~CPoliceEcran()
    {
        if (m_pDc != nullptr) {
            m_pDc->RestorePolice();
        }
    }
    // A copy would restore the font a second time when it is destroyed.
    CPoliceEcran(const CPoliceEcran&) = delete;
    CPoliceEcran& operator=(const CPoliceEcran&) = delete;

private:
    IFctDcPolice* m_pDc;
};

// A modification line: its mark (ticked when coche) and the text naming the
// (line, column) pair, laid out as the box's marked lines are.
struct SLigneModif {
    std::string texte;
    uint32_t marque;
    SFctRect rTexte;
    SFctRect rBitmap;

    // The parameters come as column then line, but the text takes the line first. The text must
    // exist before the body measures it, since Largeur and Hauteur rely on these two rectangles.
    SLigneModif(IFctDc& dc, bool coche, int colonne, int ligne)
        : texte(" " + FormatLangArgs(IDS_FCT_MODIF_AUTORISEE, {ligne, colonne}) + " "),
          marque(coche ? IDB_FCT_REMANENT : IDB_FCT_NON_REMANENT)
    {
        dc.DrawText(texte, rTexte, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
        CalcRectBitmap(dc, marque, rBitmap);
    }
    int Largeur() const { return rTexte.Width() + rBitmap.Width(); }
    int Hauteur() const { return std::max(rTexte.Height(), rBitmap.Height()); }
    // The mark and the text share the bottom edge bas. With a mark 12 wide and 10 high, a text 80
    // wide and 16 high, and bas at 116, the mark goes at y 106 and the text band covers y 100 to
    // 116, from x + 13 to x + 92.
    void Draw(IFctDc& dc, int x, int bas) const
    {
        dc.DrawBitmap(marque, x, bas - rBitmap.Height());
        SFctRect bande{x + rBitmap.Width() + 1, bas - Hauteur(), x + Largeur(), bas};
        dc.DrawText(texte, bande, FCT_DT_EXPANDTABS);
    }
};

// Uses the block's data without a test: callers check that GetData is not null first.
void SetTypesLimites(CFctBase* bloc, uint32_t type)
{
    SFctData* data = bloc->GetData();
    data->params.Slot(kParamMini).nType = type;
    data->params.Slot(kParamMaxi).nType = type;
}

} // namespace

// Builds the grid as text, with tabs between cells and a line break after each row. A null block
// leaves the parameter record as constructed. A covered cell holds its character between two
// spaces and the others hold one space.
void CFctDisplayBase::GetTexteEcran(CFctBase* bloc, std::string& texte)
{
    texte.clear();
    auto params = std::make_unique<FCTMET_DES_PARAM>();
    if (bloc != nullptr) {
        bloc->GetParams(*params);
    }
    int colonne = 0;
    int ligne = 0;
    GetPositionTexte(*params, colonne, ligne);
    std::string caracteres;
    GetTexteAffiche(caracteres, *params);
    // Computed in 64 bits, so that a large line number cannot overflow. Characters that fall
    // before cell 0 or past the last cell are never reached by the loop, which clips the text.
    const long long debut = colonne + static_cast<long long>(FCT_ECRAN_COLONNES) * ligne;
    const long long fin = debut + static_cast<long long>(caracteres.size());
    for (int k = 0; k < kCellules; ++k) {
        if (k > 0) {
            texte += k % FCT_ECRAN_COLONNES != 0 ? '\t' : '\n';
        }
        if (debut <= k && k < fin) {
            texte += ' ';
            texte += caracteres[static_cast<size_t>(k - debut)];
        }
        texte += ' ';
    }
    texte += '\n';
}

void CFctDisplayBase::CalcRectEcran(CFctBase* bloc, IFctDc& dc, SFctRect& rect)
{
    std::string texte;
    GetTexteEcran(bloc, texte);
    {
        // The inner block ends the screen font before the modification lines are measured.
        // DrawEcran does the same, and the two must agree for the measured rectangle to fit the
        // drawing.
        CPoliceEcran police(dc);
        dc.DrawText(texte, rect, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
    }
    int largeur = 0;
    rect.bottom = LignesModif(dc, rect.left, rect.bottom, false, largeur);
    rect.right = rect.left + std::max(rect.Width(), largeur);
}

// One pass serves for measuring and drawing, so both give the same layout. Lines of style -1 take
// no room; the result is the y below the last line, and largeur restarts from 0.
int CFctDisplayBase::LignesModif(IFctDc& dc, int x, int y, bool dessine, int& largeur)
{
    largeur = 0;
    for (int i = 0; i < FCT_ECRAN_LIGNES; ++i) {
        const int style = GetStyleLigne(i);
        if (style == -1) {
            continue;
        }
        int colonne = 0;
        int ligne = 0;
        GetPositionModif(i, colonne, ligne);
        const SLigneModif modif(dc, style != 0, colonne, ligne);
        if (dessine) {
            modif.Draw(dc, x, y + modif.Hauteur());
        }
        largeur = std::max(largeur, modif.Largeur());
        y += modif.Hauteur();
    }
    return y;
}

void CFctDisplayBase::DrawEcran(CFctBase* bloc, IFctDc& dc, int x, int y)
{
    std::string texte;
    GetTexteEcran(bloc, texte);
    SFctRect ecran;
    {
        CPoliceEcran police(dc);
        dc.DrawText(texte, ecran, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
        // The picture is measured from an empty rectangle, then moved so that its corner falls on
        // (x, y).
        ecran.Offset(x - ecran.left, y - ecran.top);
        dc.DrawText(texte, ecran, FCT_DT_EXPANDTABS);
    }
    int largeur = 0;
    LignesModif(dc, x, ecran.bottom, true, largeur);
}

void CFctDisplayBase::SetModeAffichage(CFctBase* bloc, bool connecte)
{
    if (bloc == nullptr || bloc->GetData() == nullptr) {
        return;
    }
    if (connecte) {
        // A block that already shows a number keeps its position and limits; only the word count
        // is refreshed.
        if (GenreAffichage(bloc) == FCT_AFFICHAGE_NOMBRE) {
            UpdateNbMots(bloc);
            return;
        }
        bloc->SetParamMot(kParamGenre, FCT_AFFICHAGE_NOMBRE);
        bloc->SetParamMot(kParamColonne, 0);
        bloc->SetParamMot(kParamLigne, 0);
        // Stored as 0xFFFF8000, whose low 16 bits read back as -32768 under the signed type set
        // below.
        bloc->SetParamMot(kParamMini, static_cast<uint32_t>(-32768));
        bloc->SetParamMot(kParamMaxi, 32767);
        bloc->SetParamMot(kParamAutre, 0);
    } else {
        bloc->SetParamMot(kParamGenre, FCT_AFFICHAGE_TEXTE);
        for (int i : {kParamColonne, kParamLigne, kParamMini, kParamMaxi}) {
            bloc->SetParamMot(i, 0);
        }
    }
    SetTypesLimites(bloc, connecte ? TYPE_DONNEE_S16 : TYPE_DONNEE_U8);
    UpdateNbMots(bloc);
}

void CFctDisplayBase::UpdateNbMots(CFctBase* bloc)
{
    SFctData* data = bloc != nullptr ? bloc->GetData() : nullptr;
    if (data == nullptr || !data->params[kParamGenre].pValeur) {
        return;
    }
    // The limits go back to the byte type first, so that a block leaving the number kind does not
    // keep signed limits. A kind not listed below keeps its word count.
    SetTypesLimites(bloc, TYPE_DONNEE_U8);
    int mots = data->nMots;
    switch (GenreAffichage(bloc)) {
    case 1:
    case 2:
    case 4:
        mots = 3;
        break;
    case FCT_AFFICHAGE_NOMBRE:
        mots = 6;
        SetTypesLimites(bloc, TYPE_DONNEE_S16);
        break;
    case FCT_AFFICHAGE_TEXTE: {
        // The text length comes from files and pages: the words in use stay
        // within the parameter entries the type has.
        const int limite = bloc->GetNbParams() > 0 ? std::min<int>(bloc->GetNbParams(), FCT_NB_PARAMS)
                                                   : FCT_NB_PARAMS;
        // Four words come before the characters: a length of 12 gives 16 words, if the limit
        // allows it. The mask keeps the length from 0 to 65535, so the sum cannot turn negative.
        mots = std::min(4 + static_cast<int>(bloc->GetParamMot(kParamMini) & 0xFFFF), limite);
        break;
    }
    default:
        break;
    }
    data->nMots = static_cast<uint16_t>(mots);
}
