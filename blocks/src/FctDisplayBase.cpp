// Layout of the module screen picture of the display blocks.
#include "blocks/FctDisplayBase.h"

#include <algorithm>
#include <memory>

#include "abi/DefFonction.h"
#include "blocks/FctBase.h"
#include "blocks/FctParam.h"

namespace {

constexpr int kCellules = FCT_ECRAN_COLONNES * FCT_ECRAN_LIGNES;

// Parameter entries of the FBD display block.
enum : int {
    kParamGenre = 0,
    kParamColonne = 1,
    kParamLigne = 2,
    kParamMini = 3,
    kParamMaxi = 4,
    kParamAutre = 5,
};

uint32_t GenreAffichage(const CFctBase* bloc)
{
    return bloc->GetParamMot(kParamGenre) & ~uint32_t{FCT_AFFICHAGE_MODIFIABLE};
}

void SetTypesLimites(CFctBase* bloc, uint32_t type)
{
    SFctData* data = bloc->GetData();
    data->params[kParamMini].nType = type;
    data->params[kParamMaxi].nType = type;
}

} // namespace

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

void CFctDisplayBase::CalcRectEcran(CFctBase* bloc, IFctDC& dc, SFctRect& rect)
{
    dc.SelectPolice(FCT_POLICE_ECRAN, FCT_POLICE_ECRAN_TAILLE);
    std::string texte;
    GetTexteEcran(bloc, texte);
    dc.DrawText(texte, rect, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
    dc.RestorePolice();
    int largeur = 0;
    rect.bottom = LignesModif(dc, rect.left, rect.bottom, false, largeur);
    rect.right = rect.left + std::max(rect.Width(), largeur);
}

int CFctDisplayBase::LignesModif(IFctDC& dc, int x, int y, bool dessine, int& largeur)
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
        SFctRect r{{x, y, x, y}};
        CFctBase::CalcRectParamTexte(dc, IDS_FCT_MODIF_AUTORISEE, style != 0, r, colonne, ligne);
        if (dessine) {
            CFctBase::DrawParamTexte(dc, IDS_FCT_MODIF_AUTORISEE, style != 0, r, colonne, ligne);
        }
        largeur = std::max(largeur, r.Width());
        y = r.bottom;
    }
    return y;
}

void CFctDisplayBase::DrawEcran(CFctBase* bloc, IFctDC& dc, int x, int y)
{
    dc.SelectPolice(FCT_POLICE_ECRAN, FCT_POLICE_ECRAN_TAILLE);
    std::string texte;
    GetTexteEcran(bloc, texte);
    SFctRect ecran;
    dc.DrawText(texte, ecran, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
    ecran.Offset(x - ecran.left, y - ecran.top);
    dc.DrawText(texte, ecran, FCT_DT_EXPANDTABS);
    dc.RestorePolice();
    int largeur = 0;
    LignesModif(dc, x, ecran.bottom, true, largeur);
}

void CFctDisplayBase::SetModeAffichage(CFctBase* bloc, bool connecte)
{
    if (bloc == nullptr || bloc->GetData() == nullptr) {
        return;
    }
    if (connecte) {
        if (GenreAffichage(bloc) == FCT_AFFICHAGE_NOMBRE) {
            UpdateNbMots(bloc);
            return;
        }
        bloc->SetParamMot(kParamGenre, FCT_AFFICHAGE_NOMBRE);
        bloc->SetParamMot(kParamColonne, 0);
        bloc->SetParamMot(kParamLigne, 0);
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
        mots = std::min(4 + static_cast<int>(bloc->GetParamMot(kParamMini) & 0xFFFF), limite);
        break;
    }
    default:
        break;
    }
    data->nMots = static_cast<uint16_t>(mots);
}
