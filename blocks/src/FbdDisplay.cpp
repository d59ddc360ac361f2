// The display block: its place on the module screen, its placeholder and
// the words of its parameter record that its kind uses.
#include "blocks/FbdDisplay.h"

#include <algorithm>

namespace {

// Parameter entries of the display block (P1 to P6).
enum : int {
    kParamGenre = 0,
    kParamColonne = 1,
    kParamLigne = 2,
    kParamLongueur = 3, // text: its length; the characters follow, one an entry
    kParamTexte = 4,
    kParamDecimales = 5,
};

// The value input, whose connected flag the record carries.
constexpr int kEntreeValeur = 1;

enum : uint32_t {
    kGenreHeure = 1,
    kGenreDate = 2,
    kGenreCalibration = 4,
};

uint32_t Genre(uint32_t mot)
{
    return mot & 0x7F;
}

} // namespace

CFctFbdDisplay::~CFctFbdDisplay()
{
    if (SFctData* data = GetData(); data != nullptr && GetDescriptor() != nullptr) {
        data->nMots = static_cast<uint16_t>(std::min<int>(GetNbParams(), FCT_NB_PARAMS));
    }
}

bool CFctFbdDisplay::Serialize(CBaseBuffer& ar)
{
    CFctStandardFBD<7>::Serialize(ar);
    if (!ar.IsStoring()) {
        CFctDisplayBase::UpdateNbMots(this);
    }
    return true;
}

void CFctFbdDisplay::GetPositionModif(int /*i*/, int& colonne, int& ligne)
{
    colonne = static_cast<int>(GetParam(kParamColonne)) + 1;
    ligne = static_cast<int>(GetParam(kParamLigne)) + 1;
}

void CFctFbdDisplay::GetPositionLcd(const FCTMET_DES_PARAM& params, int& colonne, int& ligne)
{
    const auto col = static_cast<int32_t>(params.params[kParamColonne].nValeur);
    const uint32_t lig = params.params[kParamLigne].nValeur;
    colonne = col >= 0 && col < FCT_ECRAN_COLONNES ? col : FCT_ECRAN_COLONNES;
    ligne = lig < static_cast<uint32_t>(FCT_ECRAN_LIGNES) ? static_cast<int>(lig) : FCT_ECRAN_LIGNES;
}

void CFctFbdDisplay::GetMasqueLcd(std::string& texte, const FCTMET_DES_PARAM& params) const
{
    texte.clear();
    if (params.connectees[kEntreeValeur] != 0) {
        static const char* const kMasques[] = {"******", "*****.*", "****.**", "***.***", "**.****"};
        // Decimals beyond the page's 0 to 4 show as a whole number.
        const uint32_t decimales = params.params[kParamDecimales].nValeur;
        texte = kMasques[decimales < std::size(kMasques) ? decimales : 0];
        return;
    }
    switch (Genre(params.params[kParamGenre].nValeur)) {
    case kGenreHeure:
        texte = "HH:MM";
        break;
    case kGenreDate: {
        // Without a project, the year comes first, as the ladder text's
        // fields read it.
        const IFctDocument* document = GetDocument();
        switch (document != nullptr ? document->GetFormatDate() : 2) {
        case 1:
            texte = "MM.DD.YYYY";
            break;
        case 2:
            texte = "YYYY.MM.DD";
            break;
        default:
            texte = "DD.MM.YYYY";
            break;
        }
        break;
    }
    case kGenreCalibration:
        texte = "CCC";
        break;
    case FCT_AFFICHAGE_TEXTE: {
        // The screen has room for 72 characters: a longer stored length
        // reads no further.
        const int longueur = std::min<int>(static_cast<int>(params.params[kParamLongueur].nValeur & 0xFFFF),
                                           FCT_ECRAN_COLONNES * FCT_ECRAN_LIGNES);
        for (int i = 0; i < longueur; ++i) {
            texte += static_cast<char>(params.params[kParamTexte + i].nValeur & 0xFF);
        }
        break;
    }
    default:
        break;
    }
}

int CFctFbdDisplay::GetModifAutorisee(int k) const
{
    const uint32_t genre = GetParam(kParamGenre);
    if (k != 0 || Genre(genre) == FCT_AFFICHAGE_TEXTE) {
        return -1;
    }
    return (genre & FCT_AFFICHAGE_MODIFIABLE) != 0 ? 1 : 0;
}
