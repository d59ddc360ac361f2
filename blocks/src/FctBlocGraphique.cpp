// How a block appears on a sheet: its pins spread on the sides of its
// graphic, the explanatory texts of its pins and the state shown by its box.
#include <string>
#include <vector>

#include "FctBaseDetail.h"
#include "blocks/FctBase.h"
#include "blocks/FctParamBox.h"
#include "core/BaseKinds.h"
#include "core/UiUtils.h"

using namespace fct_detail;

namespace {

// v brought to the nearest multiple of 12 (a remainder of 6 goes up).
int Snap12(int v)
{
    // For example 20 leaves 8 and becomes 24, while 17 leaves 5 and becomes 12.
    const int reste = v % 12;
    return reste >= 6 ? v - reste + 12 : v - reste;
}

bool Cote(char lettre, char cote)
{
    // cote must be a capital, since the second test derives its small letter: 'L' also accepts
    // 'l'. A lettre of 0, used for an unreadable pin name, matches no side.
    return lettre == cote || lettre == cote - 'A' + 'a';
}

// The pin's explanatory text: its entry of the description without the
// name part, underscores as blanks.
std::string TextePin(const std::string& description, const char* nom)
{
    // A null name is looked up as an empty one. Underscores are replaced last, after the lookup
    // and the removal of the prefix have worked on the text as stored.
    std::string texte = ExtractEntry(description, nom != nullptr ? nom : "");
    RetirePrefixePin(texte);
    for (char& c : texte) {
        if (c == '_') {
            c = ' ';
        }
    }
    return texte;
}

} // namespace

char CFctBase::GetCotePin(int groupe, int i) const
{
    int numero = 0;
    char cote = 0;
    bool ok = false;
    switch (groupe) {
    case FCT_GROUPE_ENTREE:
        ok = ScanPinName(GetEntreeDescr(i), 'I', numero, cote);
        break;
    case FCT_GROUPE_SORTIE:
        ok = ScanPinName(GetSortieDescr(i), 'O', numero, cote);
        break;
    case FCT_GROUPE_AUX:
        ok = ScanPinName(GetPinAuxDescr(i), 'O', numero, cote);
        break;
    default:
        break;
    }
    // An unknown group or a name that ScanPinName cannot read falls back to the left side, for
    // outputs as well. PlacePins does not use this fallback.
    return ok ? cote : 'L';
}

void CFctBase::PlacePins(IFctPinBuilder* graphic)
{
    if (graphic == nullptr) {
        return;
    }
    // SFC blocks leave their pins to CreateConnexions; none of the side counting below applies to
    // them.
    if (GetModeType() == FCT_MODE_TYPE_SFC) {
        CreateConnexions(graphic);
        return;
    }
    int left = 0, top = 0, right = 0, bottom = 0;
    graphic->GetRect(left, top, right, bottom);
    const int largeur = right - left;
    const int hauteur = bottom - top;

    struct SPin {
        int groupe;
        int index;
        int numero;
        char cote;
    };
    std::vector<SPin> entrees;
    std::vector<SPin> sorties;
    int nb[4] = {0, 0, 0, 0}; // left, top, right, bottom
    auto lire = [&](int groupe, int i, const char* nom, char prefixe, std::vector<SPin>& liste) {
        SPin pin{groupe, i, 0, 0};
        if (!ScanPinName(nom, prefixe, pin.numero, pin.cote)) {
            // A side of 0 is counted nowhere and found by no search below, so a pin with an
            // unreadable name is neither created nor placed.
            pin.cote = 0;
        }
        // The counts take in the pins of all three groups, and they must be complete before the
        // first call to place, which divides each side by them.
        for (int c = 0; c < 4; ++c) {
            if (Cote(pin.cote, "LURD"[c])) {
                ++nb[c];
            }
        }
        liste.push_back(pin);
    };
    for (int i = 0; i < GetNbEntrees(); ++i) {
        lire(FCT_GROUPE_ENTREE, i, GetEntreeDescr(i), 'I', entrees);
    }
    for (int i = 0; i < GetNbSorties(); ++i) {
        lire(FCT_GROUPE_SORTIE, i, GetSortieDescr(i), 'O', sorties);
    }
    for (int i = 0; i < GetNbPinsAux(); ++i) {
        lire(FCT_GROUPE_AUX, i, GetPinAuxDescr(i), 'O', sorties);
    }
    // The pointers returned point into the vectors, which are no longer changed once the three
    // reading loops are done.
    auto trouve = [](const std::vector<SPin>& liste, int groupe, int numero, char cote) -> const SPin* {
        for (const SPin& p : liste) {
            if (p.groupe == groupe && p.numero == numero && Cote(p.cote, cote)) {
                return &p;
            }
        }
        return nullptr;
    };
    auto place = [&](const SPin& p, char cote) {
        const bool vertical = cote == 'U' || cote == 'D';
        int cx = 0;
        int cy = 0;
        // CreatePin gives back the pin's size in cx and cy, needed to centre it. PlacePin receives
        // coordinates only, so it has to follow the creation of its own pin directly.
        graphic->CreatePin(p.groupe, p.index, vertical, cx, cy);
        switch (cote) {
        case 'L':
            // A side with k pins is cut into k + 1 steps. With a height of 100 and two left pins
            // the step is 33: pin 1 goes from 33 to 36, pin 2 from 66 to 72, and half the pin's
            // height is then taken off.
            graphic->PlacePin(-cx - 1, Snap12(hauteur / (nb[0] + 1) * p.numero) - cy / 2);
            break;
        case 'U':
            graphic->PlacePin(Snap12(largeur / (nb[1] + 1) * p.numero) - cx / 2, -cy - 1);
            break;
        case 'R':
            graphic->PlacePin(largeur, Snap12(hauteur / (nb[2] + 1) * p.numero) - cy / 2);
            break;
        default:
            graphic->PlacePin(Snap12(largeur / (nb[3] + 1) * p.numero) - cx / 2, hauteur - 1);
            break;
        }
    };
    // Top inputs are numbered from 1 after the left ones, as bottom outputs
    // are after the right ones.
    for (int n = 1; n <= static_cast<int>(entrees.size()); ++n) {
        // Inputs are looked for on the left and top only. With two left pins and one top pin, n =
        // 3 finds no left pin and looks for top number 3 - 2 = 1. Numbers must run without gaps,
        // as the loop stops at the size of the list.
        if (const SPin* p = trouve(entrees, FCT_GROUPE_ENTREE, n, 'L')) {
            place(*p, 'L');
        } else if (const SPin* h = trouve(entrees, FCT_GROUPE_ENTREE, n - nb[0], 'U')) {
            place(*h, 'U');
        }
    }
    for (int n = 1; n <= static_cast<int>(sorties.size()); ++n) {
        // Outputs and auxiliary pins share one numbering on the right and bottom sides. An output
        // is tried first, so an auxiliary pin is placed only where no output answers to the same
        // n.
        if (const SPin* p = trouve(sorties, FCT_GROUPE_SORTIE, n, 'R')) {
            place(*p, 'R');
        } else if (const SPin* b = trouve(sorties, FCT_GROUPE_SORTIE, n - nb[2], 'D')) {
            place(*b, 'D');
        } else if (const SPin* a = trouve(sorties, FCT_GROUPE_AUX, n, 'R')) {
            place(*a, 'R');
        } else if (const SPin* ab = trouve(sorties, FCT_GROUPE_AUX, n - nb[2], 'D')) {
            place(*ab, 'D');
        }
    }
}

void CFctBase::GetTexteEntree(int i, std::string& texte)
{
    std::string description;
    GetDescription2(description);
    texte = TextePin(description, GetEntreeDescr(i));
}

void CFctBase::GetTexteSortie(int i, std::string& texte)
{
    std::string description;
    GetDescription3(description);
    texte = TextePin(description, GetSortieDescr(i));
}

void CFctBase::GetTexteParamPin(int i, std::string& texte)
{
    std::string description;
    // Auxiliary pins have their texts in the same description as the outputs, told apart by pin
    // name.
    GetDescription3(description);
    texte = TextePin(description, GetPinAuxDescr(i));
}

void CFctBase::PublishEtatFonction()
{
    uint32_t valeur = 0;
    // An input block shows its own value, from its single output or else its single auxiliary pin.
    // Other blocks show what feeds their first input, and an unconnected one shows 0.
    if (GetModeType() == FCT_MODE_TYPE_ENTREE) {
        if (GetNbSorties() == 1 && GetSortie(0) != nullptr) {
            valeur = GetSortie(0)->nValeur;
        } else if (GetNbPinsAux() == 1 && GetPinAux(0) != nullptr) {
            valeur = GetPinAux(0)->nValeur;
        }
    } else if (const SFctConnexion* e = GetEntree(0)) {
        if (e->pSource != nullptr) {
            valeur = e->pSource->nValeur;
        } else if (e->pSourceAux != nullptr) {
            valeur = e->pSourceAux->nValeur;
        }
    }
    // The box knows only two states, so a value such as 250 is published as 1.
    const uint8_t etat = valeur != 0 ? 1 : 0;
    NotifyProprietes(OBJ_GFX_FONCTION, FCT_PROP_ETAT, &etat, 1, 1);
}

std::string CFctBase::GetTexteColonne(int colonne)
{
    switch (colonne) {
    case 1:
        return GetNomType();
    case 2:
        return GetNom(1);
    case 7:
        return m_strCommentaire;
    default:
        return {};
    }
}
