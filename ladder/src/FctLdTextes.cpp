// Parameter summaries and element-list texts of the ladder elements.
#include <algorithm>
#include <cctype>

#include "LdChecksDetail.h"
#include "blocks/FctGraphe.h"
#include "core/LangString.h"
#include "ladder/FctLdElements.h"
#include "platform/Text.h"

namespace {

// Some of these ids open a run of consecutive strings that the code reaches by addition, so the
// strings behind them must stay adjacent and in order. IDS_LD_TITRE_MODE_A serves timer modes 1 to
// 8 (36258 to 36265), IDS_LD_MODE_A modes 1 to 11 (40005 to 40015) and IDS_LD_UNITE_S five units
// (40018 to 40022). IDS_LD_TITRE_MODE_AC opens a similar run counted from mode 9.
enum : uint32_t {
    IDS_LD_COMPTAGE = 34013,
    IDS_LD_PRESELECTION = 34031,
    IDS_LD_DUREE_IMPULSION = 34052,
    IDS_LD_SORTIE_PRESELECTION = 34239,
    IDS_LD_SORTIE_ZERO = 34240,
    IDS_LD_CYCLE = 34241,
    IDS_LD_UNIQUE = 34242,
    IDS_LD_REPETITIF = 34243,
    IDS_LD_X100MS = 34247,
    IDS_LD_IMPULSIONS = 36253,
    IDS_LD_VALEUR_A_ATTEINDRE = 36254,
    IDS_LD_TITRE_MODE_A = 36258,
    IDS_LD_DUREE = 36266,
    IDS_LD_HYSTERESIS_VOLTS = 36310,
    IDS_LD_TITRE_MODE_AC = 36326,
    IDS_LD_DUREE_TA = 36329,
    IDS_LD_DUREE_TB = 36330,
    IDS_LD_FORMULE_HYSTERESIS = 36325,
    IDS_LD_NON = 38049,
    IDS_LD_OUI = 38061,
    IDS_LD_NON_APPLICABLE = 38151,
    IDS_LD_VOLTS = 38203,
    IDS_LD_TEMPORISATEUR = 40000,
    IDS_LD_COMPTEUR = 40001,
    IDS_LD_ANALOGIQUE = 40003,
    IDS_LD_BLOC_TEXTE = 40004,
    IDS_LD_MODE_A = 40005,
    IDS_LD_R = 40016,
    IDS_LD_H = 40017,
    IDS_LD_UNITE_S = 40018,
};

// Formula of comparison type 1-6: "%s > %s" ... ; 0 for another type.
uint32_t IdFormule(int32_t type)
{
    // The strings do not follow the order of the types, hence a table instead of an addition: type
    // 1 gives 36321, type 2 gives 36324, type 6 gives 36320. Callers test for 0 before formatting.
    static constexpr uint32_t ids[] = {36321, 36324, 36319, 36322, 36323, 36320};
    return type >= 1 && type <= 6 ? ids[type - 1] : 0;
}

// "Oui"/"Non" by the lock parameter; none when the element has no lock.
std::string TexteVerrouillage(const CFctBase* bloc, bool* present = nullptr)
{
    // The returned text is the "no" string both for an unlocked element and for one without a lock
    // parameter. A caller that must tell the two apart passes present.
    if (present != nullptr) {
        *present = bloc->FindParamLockIhm() >= 0;
    }
    return LoadLangString(IsVerrouilleLd(bloc) ? IDS_LD_OUI : IDS_LD_NON);
}

// Output i's live value, 0 outside simulation and supervision.
int32_t ValeurLive(const CFctBase* bloc, int i)
{
    // In edit mode the pin is not read. The 0 returned differs from the 0xFFFF that the counters
    // treat as "nothing to show", so their live column then reads 00000 and not blank.
    if (bloc->GetMode() == FCT_MODE_EDITION) {
        return 0;
    }
    return static_cast<int32_t>(bloc->GetPinValeur(i, FCT_GROUPE_SORTIE));
}

int32_t Valeur(const CFctBase* bloc, const char* cle, int32_t defaut = 0)
{
    // The success flag of GetValeurLd is dropped here. Code that must know whether the entry
    // exists, such as the counter preset, calls GetValeurLd directly.
    int32_t v = defaut;
    GetValeurLd(bloc, cle, v);
    return v;
}

} // namespace

bool IsVerrouilleLd(const CFctBase* bloc)
{
    const int i = bloc->FindParamLockIhm();
    // The parameter index is tested first because a negative one means there is no lock. Only the
    // low 16 bits decide, so a value of 0x10000 counts as unlocked.
    return i >= 0 && (bloc->GetParam(i) & 0xFFFF) != 0;
}

// Columns 2 (the name), 6 (the lock) and 7 (the comment); others empty.
std::string TexteColonneLd(CFctBase* bloc, int colonne)
{
    // Common fallback of the GetTexteColonne methods: each element answers its own columns first
    // and sends the rest here from its default case.
    switch (colonne) {
    case 2:
        return bloc->GetNom(1);
    case 6:
        return TexteVerrouillage(bloc);
    case 7:
        return bloc->GetCommentaire();
    default:
        return {};
    }
}

// ---------------------------------------------------------------- analog comparator

int CFctLdCompare::ConvertOctetVersDixiemes(int octet)
{
    // Maps 0 to 255 onto 0.0 to 9.9 V in tenths, rounding down: 255 gives 99, and 128 gives 12672
    // / 255 = 49. Several bytes therefore share the same tenth.
    return std::clamp(octet, 0, 255) * 99 / 255;
}

int CFctLdCompare::ConvertDixiemesVersOctet(int dixiemes)
{
    // Tenths above 9.9 V do not fit a byte: they are taken as 9.9 V.
    const int t = std::clamp(dixiemes, 0, 99);
    // The division rounds down and so does the conversion back, so the first result can read one
    // tenth too low. For 50 tenths it gives 128, which converts back to 49; the step up to 129
    // converts back to 50. Each value from 0 to 99 thus survives a round trip, and 99 gives 255
    // exactly, so the result never leaves the byte range.
    int octet = t * 255 / 99;
    if (ConvertOctetVersDixiemes(octet) != t) {
        ++octet;
    }
    return octet;
}

std::string CFctLdCompare::FormatDixiemes(int octet)
{
    // Takes the raw byte, not tenths: 129 becomes 50 tenths and prints as "5.0". The unit is left
    // to the caller.
    const int t = ConvertOctetVersDixiemes(octet);
    return platform::Format("%01d.%01d", t / 10, t % 10);
}

std::string CFctLdCompare::GetNomOperande(int k)
{
    std::vector<std::string> noms;
    const auto& hook = LdServices().listNomsS16;
    // Operand numbers 2 to 254 index the name list from its first entry, so 2 is entry 0. Any
    // other number, a missing hook, a failed call or an index past the list falls through to the
    // reference voltage. The hook is tested before it is called, and the size only after the call
    // has filled the list.
    if (k >= 2 && k < 255 && hook && hook(GetDocument(), noms) && static_cast<size_t>(k - 2) < noms.size()) {
        return NomMinuscules(noms[static_cast<size_t>(k - 2)]);
    }
    return FormatDixiemes(Valeur(this, "O5R_VALEUR_REF"));
}

std::string CFctLdCompare::GetTexteParam()
{
    const int32_t type = Valeur(this, "P1_TYPE_COMP");
    const std::string x1 = GetNomOperande(Valeur(this, "P2_ENTREE_ANAL_X1"));
    const std::string x2 = GetNomOperande(Valeur(this, "P3_ENTREE_ANAL_X2"));
    const std::string h = FormatDixiemes(Valeur(this, "O4R_VALEUR_HYSTERESIS"));
    // Types 1 to 6 compare the two operands and share one argument order. Type 7 has its own
    // formula, which needs the first operand and the hysteresis twice each. Any other type shows
    // just the hysteresis in volts.
    if (const uint32_t id = IdFormule(type)) {
        return FormatLang(id, x1, x2);
    }
    if (type == 7) {
        return FormatLang(IDS_LD_FORMULE_HYSTERESIS, x1, h, x2, x1, h);
    }
    return LoadLangString(IDS_LD_HYSTERESIS_VOLTS) + ": " + h + "\r\n";
}

std::string CFctLdCompare::GetTexteColonne(int colonne)
{
    const int32_t x1 = Valeur(this, "P2_ENTREE_ANAL_X1");
    const int32_t x2 = Valeur(this, "P3_ENTREE_ANAL_X2");
    const std::string volts = LoadLangString(IDS_LD_VOLTS);
    switch (colonne) {
    case 1:
        return LoadLangString(IDS_LD_ANALOGIQUE);
    case 3:
        return platform::Format("%1.1d: ", Valeur(this, "P1_TYPE_COMP")) + GetTexteParam();
    case 4: {
        std::string texte;
        // The reference is listed only when an operand is 255, the number that stands for it. The
        // hysteresis is added for type 7 alone, with two spaces between them when both are
        // present, so the column can also be empty.
        if (x1 == 255 || x2 == 255) {
            texte = LoadLangString(IDS_LD_R) + " = " + FormatDixiemes(Valeur(this, "O5R_VALEUR_REF")) + volts;
        }
        if (Valeur(this, "P1_TYPE_COMP") == 7) {
            if (!texte.empty()) {
                texte += "  ";
            }
            texte += LoadLangString(IDS_LD_H) + " = " + FormatDixiemes(Valeur(this, "O4R_VALEUR_HYSTERESIS")) + volts;
        }
        return texte;
    }
    case 5: {
        // The live compared values are the element's outputs 1 (X1) and 2 (X2).
        std::string texte;
        // An operand of 255 is the fixed reference, which has no live value to show. The low byte
        // of the output is on the same 0 to 255 scale as the stored voltages, so FormatDixiemes
        // serves for both.
        if (x1 < 255) {
            texte = GetNomOperande(x1) + " = " +
                    FormatDixiemes(static_cast<int>(GetPinValeur(1, FCT_GROUPE_SORTIE) & 0xFF)) + volts + "  ";
        }
        if (x2 < 255) {
            texte += GetNomOperande(x2) + " = " +
                     FormatDixiemes(static_cast<int>(GetPinValeur(2, FCT_GROUPE_SORTIE) & 0xFF)) + volts;
        }
        return texte;
    }
    default:
        return TexteColonneLd(this, colonne);
    }
}

// ---------------------------------------------------------------- counter

namespace {

// The counter's output sense: 1 = ON at 0, anything else = ON at the preset.
std::string TexteSensCompteur(const CFctBase* bloc)
{
    return LoadLangString(Valeur(bloc, "P2_SENS_PRESELECTION") == 1 ? IDS_LD_SORTIE_ZERO : IDS_LD_SORTIE_PRESELECTION);
}

} // namespace

std::string CFctLdCounter::GetTexteParam()
{
    std::string texte;
    int32_t preset = 0;
    // Without a preset entry the first line stays empty, but the line break and the output sense
    // still follow.
    if (GetValeurLd(this, "O2R", preset)) {
        texte = platform::FormatText("%s: %d %s", LoadLangString(IDS_LD_VALEUR_A_ATTEINDRE), preset,
                                     LoadLangString(IDS_LD_IMPULSIONS));
    }
    return texte + "\r\n" + TexteSensCompteur(this);
}

std::string CFctLdCounter::GetTexteColonne(int colonne)
{
    switch (colonne) {
    case 1:
        return LoadLangString(IDS_LD_COMPTEUR);
    case 3:
        return TexteSensCompteur(this);
    case 4:
        return platform::FormatText("%s = %05d", GetNom(1), Valeur(this, "O2R"));
    case 5: {
        // The cast to 16 bits comes before the test, so that a pin value of 0xFFFF is seen as -1
        // and leaves the column blank.
        const int16_t courant = static_cast<int16_t>(ValeurLive(this, 1));
        return courant == -1 ? std::string() : platform::FormatText("%s = %05d", GetNom(1), courant);
    }
    default:
        return TexteColonneLd(this, colonne);
    }
}

// ---------------------------------------------------------------- counter comparator

std::string CFctLdCompareCount::GetFormule()
{
    // Builds one side of the comparison: the name of the block wired to the input plus the signed
    // offset, or the offset alone when nothing is wired. The sign is not merged into the plus, so
    // a source C1 with offset -5 reads "C1 + -5".
    auto cote = [this](int entree, const char* cle) {
        const std::string offset = platform::Format("%d", static_cast<int16_t>(Valeur(this, cle)));
        CFctBase* source = FindBlocSource(GetGraphe(), GetEntree(entree));
        return source != nullptr ? source->GetNom(1) + " + " + offset : offset;
    };
    const uint32_t id = IdFormule(Valeur(this, "P1_TYPE_COMP"));
    // A type outside 1 to 6 has no formula string; returning here keeps id 0 away from FormatLang.
    if (id == 0) {
        return {};
    }
    return FormatLang(id, cote(0, "O2R_OFFSET_X"), cote(1, "O3R_OFFSET_Y"));
}

std::string CFctLdCompareCount::GetTexteParam()
{
    return GetFormule();
}

std::string CFctLdCompareCount::GetTexteColonne(int colonne)
{
    switch (colonne) {
    case 1:
        return GetTitreLigne(0);
    case 3:
        return GetFormule();
    case 4:
    case 5:
        // The offsets already appear in the formula of column 3, so the value columns hold just a
        // dash.
        return "-";
    default:
        return TexteColonneLd(this, colonne);
    }
}

// ---------------------------------------------------------------- timer

std::string CFctLdTimer::FormatValeur(int unite, int16_t v)
{
    // The unit sets how the same integer is split. 1234 reads "123.4" in unit 2 and "12.34" in the
    // default case, which includes unit 1. Units 3 and 4 count in sixtieths, so 125 reads "02:05".
    // Unit 5 prints the number unchanged.
    switch (unite) {
    case 2:
        return platform::Format("%03d.%01d", v / 10, v % 10);
    case 3:
    case 4:
        return platform::Format("%02d:%02d", v / 60, v % 60);
    case 5:
        return platform::Format("%d", v);
    default:
        return platform::Format("%02d.%02d", v / 100, v % 100);
    }
}

std::string CFctLdTimer::GetTexteParam()
{
    static constexpr const char* mots[] = {"s", "s", "Mn.S", "H.Mn", "H"};
    const int32_t mode = Valeur(this, "P2_MODE");
    const int unite = static_cast<int16_t>(Valeur(this, "O6R_UNITE_CONSIGNE"));
    // A unit outside the table reads as unit 1; a mode outside it has no title.
    const char* mot = mots[unite >= 1 && unite <= 5 ? unite - 1 : 0];
    std::string texte;
    // Titles come from two separate runs of strings: modes 1 to 8 count from the first, the
    // two-duration modes from the second with mode 9 as its start.
    if (mode >= 1 && mode <= 8) {
        texte = LoadLangString(IDS_LD_TITRE_MODE_A + static_cast<uint32_t>(mode - 1));
    } else if (IsModeDeuxDurees(mode)) {
        texte = LoadLangString(IDS_LD_TITRE_MODE_AC + static_cast<uint32_t>(mode - 9));
    }
    const std::string a = FormatValeur(unite, static_cast<int16_t>(Valeur(this, "O2R")));
    texte += "\r\n" + LoadLangString(IsModeDeuxDurees(mode) ? IDS_LD_DUREE_TA : IDS_LD_DUREE) + ": " + a + " " + mot;
    // Only the two-duration modes use O4R. Both durations share the one unit of the element.
    if (IsModeDeuxDurees(mode)) {
        const std::string b = FormatValeur(unite, static_cast<int16_t>(Valeur(this, "O4R")));
        texte += "\r\n" + LoadLangString(IDS_LD_DUREE_TB) + ": " + b + " " + mot;
    }
    return texte;
}

std::string CFctLdTimer::GetTexteColonne(int colonne)
{
    const int32_t mode = Valeur(this, "P2_MODE");
    const int unite = static_cast<int16_t>(Valeur(this, "O6R_UNITE_CONSIGNE"));
    // Shared by columns 4 and 5, which differ just in where the two numbers come from: the set
    // values or the live outputs 1 and 2. The live values are therefore read in the same unit as
    // the set ones.
    auto valeurs = [&](int16_t a, int16_t b) {
        const std::string mot = LoadLangString(IDS_LD_UNITE_S + static_cast<uint32_t>(unite >= 2 && unite <= 5 ? unite - 1 : 0));
        const std::string nom = GetNom(1);
        std::string texteA = nom + " = " + FormatValeur(unite, a) + " " + mot;
        if (!IsModeDeuxDurees(mode)) {
            return texteA;
        }
        // Turns "T1 = ..." into "T1A = ..." to pair with the "T1B" added below. The position
        // counts on a two-character name; the min keeps the insertion inside a shorter text.
        texteA.insert(std::min<size_t>(2, texteA.size()), 1, 'A');
        return texteA + "  " + nom + "B = " + FormatValeur(unite, b) + " " + mot;
    };
    switch (colonne) {
    case 1:
        return LoadLangString(IDS_LD_TEMPORISATEUR);
    case 3:
        return mode >= 1 && mode <= 11 ? LoadLangString(IDS_LD_MODE_A + static_cast<uint32_t>(mode - 1)) : std::string();
    case 4:
        return valeurs(static_cast<int16_t>(Valeur(this, "O2R")), static_cast<int16_t>(Valeur(this, "O4R")));
    case 5:
        return valeurs(static_cast<int16_t>(ValeurLive(this, 1)), static_cast<int16_t>(ValeurLive(this, 2)));
    default:
        return TexteColonneLd(this, colonne);
    }
}

// ---------------------------------------------------------------- fast counter

std::string CFctLdHSCounter::GetTexteParam()
{
    const int16_t preset = static_cast<int16_t>(GetValeurPinAux(0));
    std::string texte = LoadLangString(IDS_LD_COMPTAGE) + "\n\t";
    // Parameter 1 selects the output sense and parameter 2 the cycle. Parameter 0, the pulse
    // duration, is shown only for the repetitive cycle.
    texte += LoadLangString(GetParam(1) != 0 ? IDS_LD_SORTIE_ZERO : IDS_LD_SORTIE_PRESELECTION);
    texte += platform::FormatText("\n\t%s%s%d\n", LoadLangString(IDS_LD_PRESELECTION), " : ", preset);
    texte += LoadLangString(IDS_LD_CYCLE) + " ";
    if (GetParam(2) != 0) {
        texte += LoadLangString(IDS_LD_REPETITIF);
        texte += platform::FormatText("\n\t%s%s%d %s", LoadLangString(IDS_LD_DUREE_IMPULSION), " : ",
                                      GetParam(0), LoadLangString(IDS_LD_X100MS));
    } else {
        texte += LoadLangString(IDS_LD_UNIQUE);
    }
    return texte;
}

std::string CFctLdHSCounter::GetTexteColonne(int colonne)
{
    const std::string cycle = "   " + LoadLangString(IDS_LD_CYCLE) + " ";
    switch (colonne) {
    case 1:
        return GetTitreLigne(0);
    case 3:
        return LoadLangString(GetParam(1) != 0 ? IDS_LD_SORTIE_ZERO : IDS_LD_SORTIE_PRESELECTION);
    case 4: {
        std::string texte;
        int32_t preset = 0;
        // -1 is the lookup's answer for an absent entry, and no preset the
        // page accepts (0 to 32767): it shows nothing.
        if (GetValeurLd(this, "O2R", preset) && preset != -1) {
            texte = platform::FormatText("%s = %05d", GetNom(1), preset);
        }
        texte += cycle;
        if (GetParam(2) != 0) {
            texte += platform::FormatText("%s = %d %s", LoadLangString(IDS_LD_REPETITIF), GetParam(0),
                                          LoadLangString(IDS_LD_X100MS));
        } else {
            texte += LoadLangString(IDS_LD_UNIQUE);
        }
        return texte;
    }
    case 5: {
        std::string texte;
        const uint32_t compte = static_cast<uint32_t>(ValeurLive(this, 1));
        // The live count is 32 bits wide, so it is masked before the comparison: 0xFFFF in the low
        // half means there is no count, and the name is then left out.
        if ((compte & 0xFFFF) < 0xFFFF) {
            texte = platform::FormatText("%s = %05d", GetNom(1), static_cast<int16_t>(compte));
        }
        if (GetParam(2) == 1) {
            texte += cycle + platform::FormatText(" = %d %s", ValeurLive(this, 2), LoadLangString(IDS_LD_X100MS));
        }
        return texte;
    }
    default:
        return TexteColonneLd(this, colonne);
    }
}

// ---------------------------------------------------------------- text element

std::string CFctLdText::GetTexteColonne(int colonne)
{
    switch (colonne) {
    case 1:
        return LoadLangString(IDS_LD_BLOC_TEXTE);
    case 6: {
        bool present = false;
        const std::string texte = TexteVerrouillage(this, &present);
        // This element shows "not applicable" where the shared column would show "no" for a
        // missing lock.
        return present ? texte : LoadLangString(IDS_LD_NON_APPLICABLE);
    }
    default:
        return TexteColonneLd(this, colonne);
    }
}

// Style of the modifiable value v, 0 to 3: -1 when the slot is unused or v is out of range,
// otherwise 0 or 1 from bit 7. Each slot takes three parameters, so the descriptors sit at 73, 76,
// 79 and 82. The low seven bits decide use: 0x81 gives 1, 0x01 gives 0 and 0x80 alone gives -1.
int CFctLdText::GetStyleLigne(int v)
{
    if (v < 0 || v > 3) {
        return -1;
    }
    const uint32_t d = GetParam(73 + 3 * v) & 0xFF;
    if ((d & 0x7F) == 0) {
        return -1;
    }
    return (d & 0x80) != 0 ? 1 : 0;
}

void CFctLdText::GetPositionModif(int v, int& colonne, int& ligne)
{
    // Real positions start at 1, so 0, 0 tells the caller that the slot is unused or out of range.
    colonne = 0;
    ligne = 0;
    if (GetStyleLigne(v) < 0) {
        return;
    }
    const int p = static_cast<int>(GetParam(74 + 3 * v) & 0xFF);
    colonne = p % 18 + 1;
    ligne = p / 18 + 1;
}

char LdSigneSansLettre(char c)
{
    // The cast gives an unsigned byte, since a plain char above 127 may be negative and would then
    // match no code of that range. The 0 returned for other characters means "keep it as it is",
    // which LdTexteLisible relies on.
    switch (static_cast<uint8_t>(c)) {
    case LD_BOBINE_ETAT:
        return '[';
    case LD_BOBINE_FRONT:
        return '^';
    default:
        return 0;
    }
}

std::string LdTexteLisible(const std::string& texte)
{
    std::string lisible = texte;
    // Signs are swapped one for one, so the length and the positions of the other characters do
    // not change.
    for (char& c : lisible) {
        if (const char signe = LdSigneSansLettre(c)) {
            c = signe;
        }
    }
    return lisible;
}
