// On/off delay, blinker, monostable and edge pulse blocks.
#include "blocks/FbdTimers.h"

#include <algorithm>

#include "blocks/FbdBlocs.h"
#include "blocks/FctParamBox.h"
#include "core/LangString.h"
#include "platform/Text.h"

// Gives "label : value", and adds a blank and the unit's text unless unite is 0. The value is
// printed as it comes, without conversion to the unit.
std::string FbdLigneValeur(uint32_t libelle, int32_t valeur, uint32_t unite)
{
    std::string ligne = platform::Format("%s%s%d", LoadLangString(libelle).c_str(), " : ", valeur);
    if (unite != 0) {
        ligne += " " + LoadLangString(unite);
    }
    return ligne;
}

namespace {

// Operand i as the summaries show it: a signed 16-bit number.
int32_t Operande(const CFctBase& bloc, int i)
{
    // The cast keeps the low 16 bits and their sign: 0xFFFF becomes -1, which the int32_t result
    // preserves.
    return static_cast<int16_t>(bloc.GetValeurPinAux(i));
}

uint8_t OctetBas(uint32_t valeur)
{
    return static_cast<uint8_t>(valeur & 0xFF);
}

} // namespace

// ---------------------------------------------------------------- delay

CFctFbdDelay::CFctFbdDelay()
{
    SetBitmaps(180, {180}, {180});
}

void CFctFbdDelay::GetTexteParam(std::string& texte)
{
    texte = FbdLigneValeur(IDS_FBD_RETARD_MARCHE, Operande(*this, 0), IDS_FBD_X_100_MS) + "\n" +
            FbdLigneValeur(IDS_FBD_RETARD_ARRET, Operande(*this, 1), IDS_FBD_X_100_MS);
}

// ---------------------------------------------------------------- blinker

CFctFbdFlicker::CFctFbdFlicker()
{
    SetBitmaps(168, {168}, {168});
}

void CFctFbdFlicker::GetTexteParam(std::string& texte)
{
    // The final line break prepares for the third line, which the mode below chooses; for a mode
    // other than 1 to 3 the text simply ends there.
    texte = FbdLigneValeur(IDS_FBD_TEMPS_MARCHE, Operande(*this, 0), IDS_FBD_X_100_MS) + "\n" +
            FbdLigneValeur(IDS_FBD_TEMPS_ARRET, Operande(*this, 1), IDS_FBD_X_100_MS) + "\n";
    // The mode decides what operand 2 means: a number of blinks in mode 1, a duration in mode 2.
    // Mode 3 does not read it.
    switch (OctetBas(GetParam(0))) {
    case 1:
        texte += FbdLigneValeur(IDS_FBD_NB_CLIGNOTEMENTS, Operande(*this, 2));
        break;
    case 2:
        texte += FbdLigneValeur(IDS_FBD_DUREE_CLIGNOTEMENT, Operande(*this, 2), IDS_FBD_X_100_MS);
        break;
    case 3:
        texte += LoadLangString(IDS_FBD_CLIGNOTEMENT_CONTINU);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- monostable

CFctFbdOneShot::CFctFbdOneShot()
{
    SetBitmaps(4037, {4037, 4037, 4037, 4037, 4037}, {4037, 4037, 4037, 4037, 4037});
}

uint32_t CFctFbdOneShot::GetBitmapFonction() const
{
    // Tests the same byte as the last line of GetTexteParam, so picture and text agree. Measuring
    // and drawing both ask here, which keeps the reserved height right for the picture drawn.
    return OctetBas(GetParam(0)) != 0 ? IDB_FBD_FONCTION_H : IDB_FBD_FONCTION_B;
}

void CFctFbdOneShot::GetTexteParam(std::string& texte)
{
    texte = FbdLigneValeur(IDS_FBD_TEMPS_MARCHE, Operande(*this, 0), IDS_FBD_X_100_MS) + "\n" +
            LoadLangString(OctetBas(GetParam(0)) != 0 ? IDS_FBD_FONCTION_H : IDS_FBD_FONCTION_B);
}

// The summary, the retain line, then the function picture between them.
void CFctFbdOneShot::CalcRectParam(IFctDc& dc, SFctRect& rect)
{
    CalcRectTexteRemanence(*this, dc, rect);
    SFctRect image;
    CalcRectBitmap(dc, GetBitmapFonction(), image);
    // The picture adds its height below the text, but widens the box only if it is the wider of
    // the two.
    rect.bottom += image.Height();
    rect.right = rect.left + std::max(rect.Width(), image.Width());
    // The margin comes last: added before the comparison of widths, it could be swallowed by a
    // wide picture.
    rect.Inflate(1, 2);
}

void CFctFbdOneShot::DrawParam(IFctDc& dc, const SFctRect& rect)
{
    std::string texte;
    GetTexteParam(texte);
    // DrawText takes a rectangle it may change, so it gets a copy of the const rect.
    SFctRect r = rect;
    dc.DrawText(texte, r, FCT_DT_EXPANDTABS);
    SFctRect mesure;
    // The height of rect covers the whole box, so the text is measured again on its own to find
    // where the picture starts.
    dc.DrawText(texte, mesure, FCT_DT_CALCRECT | FCT_DT_EXPANDTABS);
    dc.DrawBitmap(GetBitmapFonction(), rect.left, rect.top + mesure.Height());
    DrawParamTexte(dc, IDS_FCT_REMANENCE, IsRemanent(), rect);
}

// ---------------------------------------------------------------- pulse

CFctFbdPulse::CFctFbdPulse()
{
    SetBitmaps(183, {183, 183, 183, 183, 183}, {183, 183, 183, 183, 183});
}

void CFctFbdPulse::GetTexteParam(std::string& texte)
{
    texte = LoadLangString(IDS_FBD_IMPULSION_QUAND) + " : ";
    switch (OctetBas(GetParam(0))) {
    case 1:
        texte += LoadLangString(IDS_FBD_DEUX_FRONTS);
        break;
    case 2:
        texte += LoadLangString(IDS_FBD_ARRET_A_MARCHE);
        break;
    case 3:
        texte += LoadLangString(IDS_FBD_MARCHE_A_ARRET);
        break;
    // Any other value leaves the label and its colon with nothing after them.
    default:
        break;
    }
}

void RegisterFbdTimers()
{
    RegisterFbdClasse<CFctFbdDelay>(6);
    RegisterFbdClasse<CFctFbdFlicker>(8);
    RegisterFbdClasse<CFctFbdOneShot>(24);
    RegisterFbdClasse<CFctFbdPulse>(26);
}
