// Readers of the analog comparator, the timer and the text element as files
// before format 15 stored them: pins, parameters and operands in a layout of
// their own, mapped onto the block's current entries.
#include "blocks/FctBase.h"

#include "FctBaseDetail.h"

#include <algorithm>
#include <array>

#include "blocks/FctDisplayBase.h"
#include "core/LangString.h"
#include "platform/Text.h"

using namespace fct_detail;

namespace {

// What the old layout of a type holds: its pin counts, its further items
// and, for the comparator and the timer, the entry each old parameter
// position stands for (an operand when it starts with 'O').
struct SAncien {
    uint32_t nEntrees;
    uint32_t nSorties;
    uint32_t nParams; // 0: any count
    uint32_t nAutres;
    std::array<const char*, 6> params;
};

constexpr SAncien kAncienCompare{0, 3, 6, 1,
                                 {"P1_TYPE_COMP", "O5R_VALEUR_REF", "P2_ENTREE_ANAL_X1", "P3_ENTREE_ANAL_X2",
                                  "P4_POTARD", "P5_LOCKIHM"}};
constexpr SAncien kAncienTimer{2, 3, 4, 2, {"P1_RECUP_COUPURE_SECT", "P2_MODE", "O6R_UNITE_CONSIGNE", "P3_LOCKIHM"}};
constexpr SAncien kAncienTexte{2, 0, 0, 0, {}};

// Pin types the old text element stored for its two inputs.
constexpr uint32_t kTypesEntreesTexte[] = {2, 5};
constexpr int kTexteDisplay = 16;

// A name or label: a length dword and that many bytes with their NUL.
std::string LireNom(CBaseBuffer& ar)
{
    uint32_t length = 0;
    ar.ReadDWord(length);
    return ReadLongString(ar, length);
}

// The format word of a value display for the old kind k0.
uint32_t FormatTexte(uint32_t k0, uint32_t valeur)
{
    switch (k0) {
    case 1: return 2;
    case 2: return 1;
    case 4: return 3;
    case 8: return 0;
    default: return valeur;
    }
}

} // namespace

bool CFctBase::LoadDataAncien(CBaseBuffer& ar)
{
    const uint16_t type = GetType();
    const bool texte = type == kTypeLdText;
    const SAncien& ancien = type == kTypeLdCompare ? kAncienCompare : type == kTypeLdTimer ? kAncienTimer : kAncienTexte;
    bool incoherent = false;

    // The pins: their type checked, a label given to the pin of the same
    // position.
    uint32_t n = 0;
    ar.ReadDWord(n);
    incoherent |= n != ancien.nEntrees;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t pinType = 0;
        ar.ReadDWord(pinType);
        const uint32_t attendu = texte ? (i < 2 ? kTypesEntreesTexte[i] : 0) : GetEntreeType(static_cast<int>(i));
        incoherent |= i >= ancien.nEntrees || pinType != attendu;
        if (std::optional<std::string> label = ReadPinName(ar); label && i < FCT_NB_ENTREES) {
            SetNomPin(static_cast<int>(i), FCT_GROUPE_ENTREE, *label);
        }
    }
    ar.ReadDWord(n);
    incoherent |= n != ancien.nSorties;
    for (uint32_t i = 0; !texte && i < n; ++i) {
        uint32_t pinType = 0;
        ar.ReadDWord(pinType);
        incoherent |= i >= ancien.nSorties || pinType != GetSortieType(static_cast<int>(i));
        if (std::optional<std::string> label = ReadPinName(ar); label && i < FCT_NB_SORTIES) {
            SetNomPin(static_cast<int>(i), FCT_GROUPE_SORTIE, *label);
        }
    }

    auto nonRelu = [this](const std::string& nom) {
        ShowErreurFonction(FormatLang(IDS_FCT_PARAM_NON_RELU, nom));
    };
    auto ecrireParam = [this](const char* cle, uint32_t valeur) {
        const int index = FindParam(cle);
        if (index >= 0) {
            SetParamMot(index, valeur);
        }
        return index >= 0;
    };
    auto ecrireOperande = [this](const std::string& nom, uint32_t valeur) {
        const int index = FindPinAuxPrefixe(nom.c_str());
        if (index < 0) {
            return -1;
        }
        if (SFctPinAuxRec* rec = GetPinAux(index)) {
            rec->nValeurEdit = valeur;
        }
        return index;
    };

    // The parameters, by their position in the list.
    ar.ReadDWord(n);
    incoherent |= ancien.nParams != 0 && n != ancien.nParams;
    const int premierCaractere = texte ? FindParam("P2") : -1;
    uint32_t k0 = 0;
    uint64_t position = 0;
    uint64_t fin = 0;
    for (uint32_t k = 0; k < n; ++k) {
        const std::string nom = LireNom(ar);
        uint32_t valeur = 0;
        ar.ReadDWord(valeur);
        if (!texte) {
            const char* cle = k < ancien.params.size() ? ancien.params[k] : nullptr;
            const bool ecrit = cle != nullptr && (cle[0] == 'O' ? ecrireOperande(cle, valeur) >= 0
                                                                : ecrireParam(cle, valeur));
            if (!ecrit) {
                nonRelu(nom);
            }
            continue;
        }
        if (k == 0) {
            k0 = valeur & ~uint32_t{0x80};
        }
        if (k0 == kTexteDisplay) {
            // Column, line and length, then the characters that fit the
            // screen from that place.
            if (k == 1) {
                position = valeur;
            } else if (k == 2) {
                position += uint64_t{FCT_ECRAN_COLONNES} * valeur;
            } else if (k == 3) {
                fin = std::min<uint64_t>(position + valeur, FCT_ECRAN_COLONNES * FCT_ECRAN_LIGNES);
            } else if (k > 3 && position < fin) {
                if (premierCaractere >= 0) {
                    SetParamMot(premierCaractere + static_cast<int>(position), valeur);
                }
                ++position;
            }
            continue;
        }
        switch (k) {
        case 0:
            ecrireParam("P74_DESCR_VAL1", valeur);
            break;
        case 1:
            position = valeur;
            ecrireParam("P76", FormatTexte(k0, valeur));
            break;
        case 2:
            ecrireParam("P75", static_cast<uint32_t>(position + uint64_t{FCT_ECRAN_COLONNES} * valeur));
            break;
        case 3:
            ecrireParam("P76", 8);
            break;
        default:
            break;
        }
    }

    // The further items: operands with their value and label.
    ar.ReadDWord(n);
    incoherent |= n != ancien.nAutres;
    for (uint32_t i = 0; !texte && i < n; ++i) {
        const std::string nom = LireNom(ar);
        uint32_t valeur = 0;
        ar.ReadDWord(valeur);
        std::optional<std::string> label = ReadPinName(ar);
        const int index = ecrireOperande(nom, valeur);
        if (index < 0) {
            nonRelu(nom);
        } else if (label) {
            SetNomPin(index, FCT_GROUPE_AUX, *label);
        }
    }

    if (incoherent) {
        SetMessageChargement(LoadLangString(IDS_FCT_PINS_INCOHERENTES));
    }
    return true;
}
