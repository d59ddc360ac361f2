#include "blocks/FctDevTextes.h"

#include <algorithm>

#include "abi/ProgramImage.h"
#include "core/DevQ2.h"

namespace {

// The front-panel line: the ladder module's keys Zx, else the FBD module's
// front-panel lock, with the mark from the program header's byte 204 (bit 4
// set: keys active; bit 0 set: panel locked).
uint32_t LigneFaceAvant(const SDevTexteProjet& projet, bool& marque)
{
    const uint8_t options = projet.entete ? projet.entete->octets194[204 - 194] : 0;
    if (projet.langage == 1) {
        marque = (options >> 4) == 0;
        return IDS_DEV_TOUCHES_ZX;
    }
    marque = (options & 0x0F) == 1;
    return IDS_DEV_VERROUILLAGE;
}

// Each part of the module's text ends its last line with a line break,
// which ends that line and starts none: measured and drawn without it, the
// parts follow one another with no empty line between them, and the whole
// text measures what its parts draw.
std::string SansDerniereFinDeLigne(std::string texte)
{
    if (!texte.empty() && texte.back() == '\n')
        texte.pop_back();
    return texte;
}

// Measures a text from the rectangle's left and top; its height.
int Hauteur(IFctDc& dc, const std::string& texte, const SFctRect& depuis, int& largeur)
{
    SFctRect r{depuis.left, depuis.top, depuis.left, depuis.top};
    if (!texte.empty()) {
        dc.DrawText(texte, r, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
    }
    largeur = std::max(largeur, r.Width());
    return r.Height();
}

SEnteteProgramme EnteteOuVide(const SDevTexteProjet& projet)
{
    return projet.entete ? *projet.entete : SEnteteProgramme{};
}

} // namespace

void GetTextRectDevice(const CDevBase& device, IFctDc& dc, SFctRect& rect, const SDevTexteProjet& projet)
{
    const auto* module = dynamic_cast<const CDevQ2*>(&device);
    if (module == nullptr) {
        rect.right = rect.left;
        rect.bottom = rect.top;
        dc.DrawText(device.GetParamText(), rect, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
        rect.Inflate(1, 1);
        return;
    }
    const SEnteteProgramme entete = EnteteOuVide(projet);
    int largeur = 0;
    int hauteur = Hauteur(
        dc, SansDerniereFinDeLigne(module->GetTexteModule(entete, projet.heureEte, CDevQ2::TEXTE_TOUT)), rect, largeur);
    bool marque = false;
    SFctRect ligne;
    CalcRectParamTexte(dc, LigneFaceAvant(projet, marque), marque, ligne);
    hauteur += ligne.Height();
    largeur = std::max(largeur, ligne.Width());
    if (module->m_bHorloge == 1) {
        CalcRectParamTexte(dc, IDS_DEV_HEURE_ETE, projet.heureEte && projet.heureEte[1] != 0, ligne);
        hauteur += ligne.Height();
        largeur = std::max(largeur, ligne.Width());
    }
    rect.right = rect.left + largeur;
    rect.bottom = rect.top + hauteur;
    rect.Inflate(1, 1);
}

void DrawTexteDevice(const CDevBase& device, IFctDc& dc, const SFctRect& rect, const SDevTexteProjet& projet)
{
    const auto* module = dynamic_cast<const CDevQ2*>(&device);
    if (module == nullptr) {
        SFctRect r = rect;
        dc.DrawText(device.GetParamText(), r, FCT_DT_EXPANDTABS);
        return;
    }
    const SEnteteProgramme entete = EnteteOuVide(projet);
    int y = rect.top;
    int largeur = 0;
    // Each piece starts where the previous one ended.
    auto texte = [&](int partie) {
        const std::string t = SansDerniereFinDeLigne(module->GetTexteModule(entete, projet.heureEte, partie));
        if (t.empty()) {
            return;
        }
        SFctRect r{rect.left, y, rect.right, rect.bottom};
        const int h = Hauteur(dc, t, r, largeur);
        r.bottom = y + h;
        dc.DrawText(t, r, FCT_DT_EXPANDTABS);
        y += h;
    };
    auto ligne = [&](uint32_t id, bool marque) {
        SFctRect mesure;
        CalcRectParamTexte(dc, id, marque, mesure);
        const SFctRect r{rect.left, y, rect.right, y + mesure.Height()};
        DrawParamTexte(dc, id, marque, r);
        y += mesure.Height();
    };
    texte(CDevQ2::TEXTE_CYCLE);
    bool marque = false;
    const uint32_t faceAvant = LigneFaceAvant(projet, marque);
    ligne(faceAvant, marque);
    texte(CDevQ2::TEXTE_DATE);
    if (module->m_bHorloge == 1) {
        ligne(IDS_DEV_HEURE_ETE, projet.heureEte && projet.heureEte[1] != 0);
        texte(CDevQ2::TEXTE_HEURE_ETE);
    }
}
