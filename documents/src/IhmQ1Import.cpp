#include "documents/IhmQ1Import.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>

#include "abi/ProgramImage.h"
#include "blocks/FctDisplayBase.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctLien.h"
#include "blocks/FctParamExplorer.h"
#include "core/BaseFile.h"
#include "core/CanalHorloge.h"
#include "core/DevCatalogue.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "core/LangString.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmLdDoc.h"
#include "documents/IhmTransfertServices.h"
#include "ladder/FctLdDispatcher.h"
#include "ladder/FctLdElements.h"
#include "ladder/IhmQ1Extraction.h"
#include "ladder/LdServices.h"
#include "IhmTextes.h"

namespace {

constexpr uint32_t IDS_REFERENCE_TEXT = 34278;
constexpr int kLienColonnes[3] = {0, 2, 4};
constexpr int kPoidsLiens[Q1_LIGNES_PAR_PAGE] = {8, 4, 2, 1};

// The current module the old reference names, or the catalogue's default: the
// first module that can be programmed in ladder.
const CDevQ2* ModuleCatalogue(const std::string& reference)
{
    if (!reference.empty()) {
        if (auto* module = dynamic_cast<CDevQ2*>(DevCatalogue().FindObjetByNom(reference, OBJ_DEV_Q2))) {
            return module;
        }
    }
    for (const CDevQ2* module : DevCatalogue().GetModules()) {
        if (module->FindModeFonc(static_cast<uint16_t>(FCT_LANGAGE_LADDER)) != nullptr) {
            return module;
        }
    }
    return nullptr;
}

SIhmQ1Module EntreesModule(const std::string& reference)
{
    SIhmQ1Module resultat;
    if (const CDevQ2* module = ModuleCatalogue(reference)) {
        resultat.m_strReference = module->GetNom();
        module->ListNomsEntrees(resultat.m_Entrees);
        module->ListNomsS16(resultat.m_EntreesS16);
    }
    return resultat;
}

// The element kind and cell letter of an old letter; false for a letter the
// current modules do not have.
bool MapperLettre(char ancienne, char& genre, char& cellule)
{
    const char majuscule = static_cast<char>(std::toupper(static_cast<unsigned char>(ancienne)));
    switch (majuscule) {
    case 'A': case 'C': case 'I': case 'M': case 'Q': case 'T': case 'X': case 'Z':
        genre = majuscule;
        cellule = ancienne;
        return true;
    case 'R':
        genre = 'H';
        cellule = ancienne == 'R' ? 'H' : 'h';
        return true;
    default:
        return false;
    }
}

// The element number of an old number character ("1".."9", "A".."F", "G"
// for the sixteenth); -1 for any other.
int NumeroElement(char c, bool avecG)
{
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u >= '1' && u <= '9') {
        return u - '1';
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 9;
    }
    if (avecG && u == 'G') {
        return 15;
    }
    return -1;
}

// The sub-item of a coil function character among the family's sub-items; -1
// when the function or the family has none.
int SousElementBobine(const SEnregistrementLd& famille, char fonction)
{
    uint32_t code = 0;
    switch (fonction) {
    case '/': code = 18; break;
    case 'C': code = 67; break;
    case 'D': code = 68; break;
    case 'R': code = 82; break;
    case 'S': code = 83; break;
    case 'T': code = 84; break;
    case '[': code = 250; break;
    default: return -1;
    }
    for (int s = 0; s < famille.nSousElements && s < static_cast<int>(famille.sousElements.size()); ++s) {
        if (famille.sousElements[static_cast<size_t>(s)] == code) {
            return s;
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Element settings: the old value texts read character by character. Every
// read is checked: a character past the end or not a digit stops that
// element's conversion.

// The hexadecimal digit at i, -1 when there is none.
int Chiffre(const std::string& texte, size_t i)
{
    if (i >= texte.size() || !std::isxdigit(static_cast<unsigned char>(texte[i])))
        return -1;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(texte[i])));
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

// The decimal number of n characters from i (the rest of the text when n is
// 0); -1 when one of them is no decimal digit or the text is too short.
int Decimal(const std::string& texte, size_t i, size_t n = 0)
{
    if (i >= texte.size() || (n != 0 && i + n > texte.size()))
        return -1;
    const size_t fin = n == 0 ? texte.size() : i + n;
    if (fin - i > 6)
        return -1;
    int valeur = 0;
    for (size_t k = i; k < fin; ++k) {
        if (!std::isdigit(static_cast<unsigned char>(texte[k])))
            return -1;
        valeur = valeur * 10 + (texte[k] - '0');
    }
    return valeur;
}

void Parametre(CFctBase& bloc, int i, uint32_t valeur)
{
    bloc.SetParamMot(i, valeur);
}

void Operande(CFctBase& bloc, int i, uint32_t valeur)
{
    bloc.SetPinValeur(i, FCT_GROUPE_AUX, valeur, true);
}

// A named parameter, written only when the block has it.
void Nomme(CFctBase& bloc, const char* nom, uint32_t valeur)
{
    const int i = CFctParamExplorer::FindParamIndex(nom, &bloc);
    if (i >= 0)
        bloc.SetParamMot(i, valeur);
}

// The retain setting: the old files wrote the new code itself (0 keeps the
// values through a power cut, 1 does not); an element written without one
// reads as 0, the conversion's rule for a missing text.
void Remanence(CFctBase& bloc, bool nonRemanent)
{
    Nomme(bloc, "RECUP_COUPURE_SECT", nonRemanent ? 1 : 0);
}

void ConvertirComparateur(CFctBase& bloc, const std::string& v)
{
    const int verrou = Chiffre(v, 0);
    const int m = Chiffre(v, 1);
    const int dixiemes = Decimal(v, 2, 2);
    if (verrou < 0 || m < 0 || dixiemes < 0)
        return;
    Nomme(bloc, "LOCKIHM", verrou != 0 ? 1 : 0);
    const uint32_t octet = static_cast<uint32_t>(CFctLdCompare::ConvertDixiemesVersOctet(dixiemes));
    Operande(bloc, 1, octet);
    Parametre(bloc, 0, m % 2 == 0 ? 2 : 5);
    switch (m) {
    case 1: case 2: Parametre(bloc, 2, 255), Parametre(bloc, 1, 2); break;
    case 3: case 4: Parametre(bloc, 2, 255), Parametre(bloc, 1, 3); break;
    case 5: case 6: Parametre(bloc, 2, 3), Parametre(bloc, 1, 2); break;
    case 7:
        Parametre(bloc, 0, 7), Parametre(bloc, 1, 3), Parametre(bloc, 2, 2);
        Operande(bloc, 0, octet), Operande(bloc, 1, 0);
        break;
    default: break;
    }
}

void ConvertirCompteur(CFctBase& bloc, const SIhmQ1FctParam& p)
{
    const int verrou = Decimal(p.m_strValeur, 0, 1);
    const int preselection = Decimal(p.m_strValeur, 1);
    if (verrou < 0)
        return;
    Nomme(bloc, "LOCKIHM", static_cast<uint32_t>(verrou));
    Remanence(bloc, Decimal(p.m_strRemanence, 0) >= 1);
    if (preselection >= 0)
        Operande(bloc, 0, static_cast<uint32_t>(preselection));
}

void ConvertirTemporisateur(CFctBase& bloc, const SIhmQ1FctParam& p)
{
    const std::string& v = p.m_strValeur;
    Remanence(bloc, Chiffre(p.m_strRemanence, 0) > 0);
    const int verrou = Chiffre(v, 0);
    if (verrou < 0)
        return;
    Nomme(bloc, "LOCKIHM", verrou != 0 ? 1 : 0);
    const int unite = Chiffre(v, 1);
    if (unite < 0 || unite >= 5)
        return;
    Operande(bloc, 2, static_cast<uint32_t>(unite));
    const int fonction = Chiffre(v, 3);
    if (fonction < 0 || fonction >= 9)
        return;
    Parametre(bloc, 1, static_cast<uint32_t>(fonction));
    int preselection = 0;
    if (unite == 2) {
        const int t = Decimal(v, 4, 3);
        const int d = Decimal(v, 7, 1);
        if (t < 0 || d < 0)
            return;
        preselection = t * 10 + d;
    } else if (unite != 0) {
        const int t = Decimal(v, 4, 2);
        const int d = Decimal(v, 6, 2);
        if (t < 0 || d < 0)
            return;
        preselection = unite == 1 ? t * 100 + d : t * 60 + d;
    }
    Operande(bloc, 0, static_cast<uint32_t>(preselection));
}

// An old clock: after the value's first character, four channels of ten
// characters (start day, end day, then ON hour and minute, OFF hour and
// minute as two-digit numbers). Every channel becomes weekly; a channel
// with a 7 in either day, or whose characters are not digits, stays as it
// was read. Day 0 is Sunday (7); a range whose start day follows its end
// day runs across the week's end: from its start day to Sunday, then from
// Monday to its end day.
void ConvertirHorloge(CFctBase& bloc, const std::string& v)
{
    auto* horloge = dynamic_cast<CFctLdHorloge*>(&bloc);
    if (horloge == nullptr)
        return;
    SCanalHorloge canaux[NB_CANAUX_HORLOGE];
    horloge->GetPlages(canaux, NB_CANAUX_HORLOGE);
    for (int c = 0; c < NB_CANAUX_HORLOGE; ++c) {
        SCanalHorloge& canal = canaux[c];
        canal.nCanal |= 0x80;
        const size_t debut = 1 + 10 * static_cast<size_t>(c);
        int jourDebut = Decimal(v, debut, 1);
        int jourFin = Decimal(v, debut + 1, 1);
        const int heureOn = Decimal(v, debut + 2, 2);
        const int minuteOn = Decimal(v, debut + 4, 2);
        const int heureOff = Decimal(v, debut + 6, 2);
        const int minuteOff = Decimal(v, debut + 8, 2);
        if (jourDebut < 0 || jourFin < 0 || jourDebut == 7 || jourFin == 7 || heureOn < 0 || minuteOn < 0 ||
            heureOff < 0 || minuteOff < 0 || jourDebut > 7 || jourFin > 7)
            continue;
        jourDebut = jourDebut == 0 ? 7 : jourDebut;
        jourFin = jourFin == 0 ? 7 : jourFin;
        canal.nHeureOn = static_cast<uint8_t>(heureOn);
        canal.nMinuteOn = static_cast<uint8_t>(minuteOn);
        canal.nHeureOff = static_cast<uint8_t>(heureOff);
        canal.nMinuteOff = static_cast<uint8_t>(minuteOff);
        const int nombre = (jourFin - jourDebut + 7) % 7 + 1;
        for (int k = 0; k < nombre; ++k)
            canal.jours[(jourDebut - 1 + k) % 7] = 1;
        canal.bOn = 1;
        canal.bOff = 1;
    }
    CFctLdHorloge::SetPlages(bloc, canaux);
}

// The old display's characters in the new display's codes, as pairs (old,
// new) searched in order up to the pair whose old code is 0; a character
// without a pair is kept. The old display took the characters as typed
// (Windows-1252): a character the new display shows becomes its display
// code, quotes and dashes their plain forms, and the others the new
// display's box (0xD7).
constexpr std::pair<uint8_t, uint8_t> kCaracteresAfficheur[] = {
    {0x24, 0xAC}, {0x40, 0xA0}, {0x5B, 0xB4}, {0x7E, 0xBB}, {0x93, 0x22}, {0x94, 0x22}, {0x96, 0x2D}, {0x97, 0x2D},
    {0x5C, 0xFB}, {0x5D, 0xFC}, {0x5E, 0xD7}, {0x5F, 0xC4}, {0x60, 0xD7}, {0x7B, 0xFD}, {0x7C, 0xFE}, {0x7D, 0xFF},
    {0x7F, 0xD7}, {0x80, 0xD7}, {0x81, 0xD7}, {0x82, 0x2C}, {0x83, 0xD7}, {0x84, 0x22}, {0x85, 0x2E}, {0x86, 0xD7},
    {0x87, 0xD7}, {0x88, 0xD7}, {0x89, 0xD7}, {0x8A, 0xD7}, {0x8B, 0x3C}, {0x8C, 0xD7}, {0x8D, 0xD7}, {0x8E, 0xD7},
    {0x8F, 0xD7}, {0x90, 0xD7}, {0x91, 0x27}, {0x92, 0x27}, {0x95, 0x2E}, {0x98, 0xD7}, {0x99, 0xD7}, {0x9A, 0xD7},
    {0x9B, 0x3E}, {0x9C, 0xD7}, {0x9D, 0xD7}, {0x9E, 0xD7}, {0x9F, 0xD7}, {0xA0, 0x20}, {0xA1, 0xD7}, {0xA2, 0xD7},
    {0xA3, 0xD7}, {0xA4, 0xD7}, {0xA5, 0xD7}, {0xA6, 0xD7}, {0xA7, 0xD7}, {0xA8, 0xD7}, {0xA9, 0xD7}, {0xAA, 0xD7},
    {0xAB, 0xD7}, {0xAC, 0xD7}, {0xAD, 0x2D}, {0xAE, 0xD7}, {0xAF, 0xD7}, {0xB0, 0xD7}, {0xB1, 0x8C}, {0xB2, 0xD7},
    {0xB3, 0xD7}, {0xB4, 0xD7}, {0xB5, 0x8F}, {0xB6, 0xD7}, {0xB7, 0xD7}, {0xB8, 0xD7}, {0xB9, 0xD7}, {0xBA, 0xD7},
    {0xBB, 0xD7}, {0xBC, 0xD7}, {0xBD, 0xD7}, {0xBE, 0xD7}, {0xBF, 0x60}, {0xC0, 0xD7}, {0xC1, 0xD7}, {0xC2, 0xD7},
    {0xC3, 0xD7}, {0xC4, 0x5B}, {0xC5, 0xD7}, {0xC6, 0xBC}, {0xC7, 0xA9}, {0xC8, 0xD7}, {0xC9, 0xBF}, {0xCA, 0xD7},
    {0xCB, 0xD7}, {0xCC, 0xD7}, {0xCD, 0xD7}, {0xCE, 0xD7}, {0xCF, 0xD7}, {0xD0, 0xD7}, {0xD1, 0x5D}, {0xD2, 0xD7},
    {0xD3, 0xD7}, {0xD4, 0xD7}, {0xD5, 0xD7}, {0xD6, 0x5C}, {0xD7, 0xD7}, {0xD8, 0xD7}, {0xD9, 0xD7}, {0xDA, 0xD7},
    {0xDB, 0xD7}, {0xDC, 0x5E}, {0xDD, 0xD7}, {0xDE, 0xD7}, {0xDF, 0xBE}, {0xE0, 0x7F}, {0xE1, 0xE7}, {0xE2, 0xD7},
    {0xE3, 0xD7}, {0xE4, 0x7B}, {0xE5, 0xD7}, {0xE6, 0xBD}, {0xE7, 0xC8}, {0xE8, 0xA4}, {0xE9, 0xA5}, {0xEA, 0xC7},
    {0xEB, 0xD7}, {0xEC, 0xA7}, {0xED, 0xE8}, {0xEE, 0xD7}, {0xEF, 0xD7}, {0xF0, 0xD7}, {0xF1, 0x7D}, {0xF2, 0xA8},
    {0xF3, 0xE9}, {0xF4, 0xED}, {0xF5, 0xD7}, {0xF6, 0x7C}, {0xF7, 0xD7}, {0xF8, 0xD7}, {0xF9, 0xA6}, {0xFA, 0xEA},
    {0xFB, 0xD7}, {0xFC, 0x7E}, {0xFD, 0xD7}, {0xFE, 0xD7}, {0xFF, 0xD7}, {0x00, 0x00},
};

uint8_t CaractereAfficheur(uint8_t c)
{
    for (const auto& [ancien, nouveau] : kCaracteresAfficheur) {
        if (ancien == 0)
            break;
        if (c == ancien)
            return nouveau;
    }
    return c;
}

// Characters of an old text element's 72-character screen: two lines of 12
// characters, each followed by 24 blanks.
constexpr size_t kLigneAncienne = 12;
constexpr size_t kTexteEcran = 72;
// The text element, its variable fields (three parameters each from 73:
// kind, place, code) and the kind of a field showing an element's value.
constexpr uint16_t kTypeTexte = 154;
constexpr int kParamChamps = 73;
constexpr uint32_t kChampValeur = 8;
// The pin numbers of the values a text shows: the current value of a timer
// or counter, a comparator's hysteresis or reference.
constexpr int kPinValeurCourante = 3;
constexpr int kPinHysteresis = 4;
constexpr int kPinReference = 5;
constexpr uint32_t kComparaisonHysteresis = 7;

class CConvertisseur {
public:
    CConvertisseur(CIhmQ1Extraction& q1, CFctGraphe& graphe, CFctLdDispatcher& grille)
        : m_Q1(q1), m_Graphe(graphe), m_Grille(grille)
    {
    }

    // False, with nothing placed, when a line that holds something falls
    // beyond the new grid: the program would lose it.
    bool PlacerLignes()
    {
        for (const auto& ligne : m_Q1.GetLignes()) {
            const auto& cellules = ligne->m_Cellules;
            const bool vide = ligne->m_strCommentaire.empty() &&
                              std::all_of(cellules.begin(), cellules.end(), [](const std::string& c) { return c.empty(); });
            if (!vide && !m_Grille.IsDansGrille(ligne->m_nNumero, 0)) {
                return false;
            }
        }
        for (const auto& ligne : m_Q1.GetLignes()) {
            // Empty lines beyond the new grid (or unnumbered ones) have no place.
            if (!m_Grille.IsDansGrille(ligne->m_nNumero, 0)) {
                continue;
            }
            for (int c = 0; c < Q1_NB_CELLULES; ++c) {
                PlacerCellule(ligne->m_nNumero, c, ligne->m_Cellules[static_cast<size_t>(c)]);
            }
        }
        return true;
    }

    bool PlacerLiens()
    {
        const auto& lignes = m_Q1.GetLignes();
        for (const auto& liens : m_Q1.GetLiens()) {
            const size_t premiere = static_cast<size_t>(liens->m_nPage) * Q1_LIGNES_PAR_PAGE;
            if (premiere + Q1_LIGNES_PAR_PAGE > lignes.size()) {
                return true;
            }
            for (int k = 0; k < 3; ++k) {
                int reste = liens->m_Valeurs[static_cast<size_t>(k)];
                for (int i = 0; i < Q1_LIGNES_PAR_PAGE; ++i) {
                    if (reste < kPoidsLiens[i]) {
                        continue;
                    }
                    reste -= kPoidsLiens[i];
                    const int r = lignes[premiere + static_cast<size_t>(i)]->m_nNumero;
                    if (!m_Grille.IsDansGrille(r, kLienColonnes[k])) {
                        return false;
                    }
                    m_Grille.SetLienA(r, kLienColonnes[k], true);
                    if (r > 0) {
                        m_Grille.SetLienB(r - 1, kLienColonnes[k], true);
                    }
                }
            }
        }
        return true;
    }

    // The row comments of the old lines, by row.
    std::map<int, std::string> CommentairesLignes() const
    {
        std::map<int, std::string> commentaires;
        for (const auto& ligne : m_Q1.GetLignes())
            if (!ligne->m_strCommentaire.empty() && m_Grille.IsDansGrille(ligne->m_nNumero, 0))
                commentaires[ligne->m_nNumero] = ligne->m_strCommentaire;
        return commentaires;
    }

    // Each listed element takes its comment and its converted settings.
    void ConvertirElements()
    {
        if (m_Q1.GetParams().empty() || m_Q1.GetNomsUtilises().empty()) {
            return;
        }
        for (const auto& param : m_Q1.GetParams()) {
            if (param->m_strNom.size() != 2 || !std::isupper(static_cast<unsigned char>(param->m_strNom[0]))) {
                continue;
            }
            CFctBase* bloc = Element(param->m_strNom[0], param->m_strNom[1], true);
            if (bloc == nullptr) {
                continue;
            }
            bloc->SetCommentaire(param->m_strCommentaire);
            const std::string& v = param->m_strValeur;
            switch (param->m_strNom[0]) {
            case 'A': ConvertirComparateur(*bloc, v); break;
            case 'C': ConvertirCompteur(*bloc, *param); break;
            case 'M':
                if (param->m_strRemanence == "0")
                    Parametre(*bloc, 0, 0);
                break;
            case 'Q':
                if (const int c = Chiffre(v, 0); c >= 0)
                    Parametre(*bloc, 0, c != 0 ? 1 : 0);
                break;
            case 'T': ConvertirTemporisateur(*bloc, *param); break;
            case 'R': ConvertirHorloge(*bloc, v); break;
            case 'X': ConvertirTexte(*bloc, *param); break;
            case 'Z': {
                static const uint32_t kTouches[] = {16, 4, 32, 8};
                const int n = Chiffre(param->m_strNom, 1);
                if (n >= 1 && n <= 4)
                    Parametre(*bloc, 0, kTouches[n - 1]);
                break;
            }
            default: break;
            }
        }
    }

    // The module properties and print settings into the program header; the
    // page header and footer texts for the print settings.
    void CopierProprietes(std::array<std::string, 6>& entetes) const
    {
        const std::vector<std::string>& p = m_Q1.GetProprietes();
        if (p.size() != Q1_NB_PROPRIETES || m_Graphe.GetEntete() == nullptr) {
            return;
        }
        const auto impression = [&p](int k) -> const std::string& { return p[size_t(Q1_NB_PROP_MODULE + k)]; };
        std::array<uint8_t, 260>& octets = m_Graphe.GetEntete()->octets;
        const auto texte = [&octets](size_t debut, size_t taille, const std::string& valeur) {
            std::fill_n(octets.begin() + static_cast<std::ptrdiff_t>(debut), taille, uint8_t(0));
            std::memcpy(octets.data() + debut, valeur.data(), std::min(taille, valeur.size()));
        };
        texte(offsetof(SEnteteProgramme, texte128), sizeof(SEnteteProgramme::texte128), impression(4));
        texte(offsetof(SEnteteProgramme, texte160), sizeof(SEnteteProgramme::texte160), impression(7));
        if (const int version = Decimal(impression(9), 0); version >= 0 && version <= 255) {
            octets[offsetof(SEnteteProgramme, octet184)] = static_cast<uint8_t>(version);
            octets[offsetof(SEnteteProgramme, octet185)] = static_cast<uint8_t>(version);
        }
        octets[offsetof(SEnteteProgramme, filtreEntrees)] = Decimal(p[0], 0) != 0 ? 1 : 2;
        // A password the module accepts (1 to 9999), else none.
        const int motDePasse = Decimal(p[3], 0);
        const uint16_t mot = motDePasse >= 1 && motDePasse <= 9999 ? static_cast<uint16_t>(motDePasse) : 0;
        std::memcpy(octets.data() + offsetof(SEnteteProgramme, motDePasse), &mot, sizeof mot);
        entetes = {impression(2), impression(1), impression(0), impression(8), impression(7), impression(6)};
    }

    // The module's language of the old module property 4 (the old codes 1,
    // 3, 4 and 5 are the languages 1, 2, 4 and 3; any other the first).
    uint32_t LangueModule() const
    {
        const std::vector<std::string>& p = m_Q1.GetProprietes();
        if (p.size() != Q1_NB_PROPRIETES)
            return 0;
        switch (Decimal(p[4], 0)) {
        case 1: return 1;
        case 3: return 2;
        case 4: return 4;
        case 5: return 3;
        default: return 0;
        }
    }

private:
    CFctBase* Element(char lettre, char numero, bool avecG, char* celluleLettre = nullptr, int* pNumero = nullptr)
    {
        char genre = 0;
        char cellule = 0;
        const int n = NumeroElement(numero, avecG);
        if (!MapperLettre(lettre, genre, cellule) || n < 0) {
            return nullptr;
        }
        if (celluleLettre != nullptr) {
            *celluleLettre = cellule;
        }
        if (pNumero != nullptr) {
            *pNumero = n;
        }
        return m_Graphe.GetBloc(CFctBase::MakeNumeroBlocLd(static_cast<uint8_t>(genre), static_cast<uint8_t>(n)));
    }

    void PlacerCellule(int r, int c, const std::string& texte)
    {
        if (texte.empty()) {
            return;
        }
        if (texte == "-") {
            if (c < LD_NB_COLONNES) {
                m_Grille.SetCelluleOccupee(r, c, 1);
            }
            return;
        }
        if (texte.size() == 3) {
            PlacerBobine(r, texte);
            return;
        }
        if (texte.size() != 2 || c >= LD_NB_COLONNES) {
            return;
        }
        char lettre = texte[0];
        char numero = texte[1];
        // An old text element used as a contact past the first column
        // becomes the internal relay sixteen numbers on.
        if (c > 0 && (lettre == 'X' || lettre == 'x')) {
            const int n = NumeroElement(numero, true);
            CFctBase* relais =
                n < 0 ? nullptr : m_Graphe.GetBloc(CFctBase::MakeNumeroBlocLd('M', static_cast<uint8_t>(n + 16)));
            if (relais == nullptr) {
                ++m_nCellulesVides;
                return;
            }
            lettre = lettre == 'X' ? 'M' : 'm';
            relais->SetCommentaire(LoadLangString(IDS_REFERENCE_TEXT) + " : " + texte);
            m_Grille.SetCelluleElement(r, c, static_cast<uint8_t>(lettre), static_cast<uint8_t>(relais->GetNumero() & 0xFF));
            return;
        }
        char cellule = 0;
        int n = 0;
        if (Element(lettre, numero, true, &cellule, &n) == nullptr) {
            ++m_nCellulesVides;
            return;
        }
        m_Grille.SetCelluleElement(r, c, static_cast<uint8_t>(cellule), static_cast<uint8_t>(n));
    }

public:
    // The cells of the old lines left empty because the element they named
    // does not exist on the module.
    int CellulesVides() const { return m_nCellulesVides; }

private:

    // An old text element: its two screen lines, translated for the new
    // display, fill the text's parameters from parameter 1; each old line
    // takes a screen row and leaves the row under it free. The variables
    // it showed are kept for LierTextes.
    void ConvertirTexte(CFctBase& bloc, const SIhmQ1FctParam& param)
    {
        if (param.m_strValeur.empty())
            return;
        const std::string valeur = CIhmQ1Extraction::DecoderEntites(param.m_strValeur);
        auto variables = std::make_unique<SIhmQ1DisplayVar>();
        variables->m_strNomTexte = bloc.GetNom(1);
        for (size_t k = 0; k < variables->m_Variables.size(); ++k) {
            const size_t groupe = 2 * kLigneAncienne + 4 * k;
            if (groupe + 4 <= valeur.size() && valeur[groupe] == '0') {
                variables->m_Variables[k] = valeur.substr(groupe + 1, 2);
                variables->m_Formats[k] = valeur[groupe + 3];
            }
        }
        std::string ecran;
        for (size_t l = 0; l < 2; ++l) {
            std::string ligne = valeur.substr(std::min(valeur.size(), l * kLigneAncienne), kLigneAncienne);
            ligne.resize(kLigneAncienne, ' ');
            ecran += ligne + std::string(kTexteEcran / 2 - kLigneAncienne, ' ');
        }
        for (char& c : ecran)
            c = static_cast<char>(CaractereAfficheur(static_cast<uint8_t>(c)));
        Parametre(bloc, 0, 16);
        for (size_t i = 0; i < ecran.size(); ++i)
            Parametre(bloc, static_cast<int>(i + 1), static_cast<uint8_t>(ecran[i]));
        m_Q1.GetDisplayVars().push_back(std::move(variables));
    }

public:
    // The old texts' variables: each text element takes the variables kept
    // for it, found by its name. A variable naming a timer, counter or
    // analogue comparator of the program becomes a value field on the free
    // row under its old line: the label (the element's name and "=") is
    // written into the text, the text's inputs are linked to the element's
    // value, and the field's kind, place and code fill the variable's three
    // parameters.
    void LierTextes()
    {
        for (const auto& variables : m_Q1.GetDisplayVars()) {
            const std::string& nom = variables->m_strNomTexte;
            CFctBase* texte = nom.size() == 2 ? Element(nom[0], nom[1], true) : nullptr;
            if (texte == nullptr || texte->GetType() != kTypeTexte)
                continue;
            for (size_t k = 0; k < variables->m_Variables.size(); ++k)
                LierVariable(*texte, static_cast<int>(k), variables->m_Variables[k]);
        }
    }

private:
    void LierVariable(CFctBase& texte, int k, const std::string& nom)
    {
        if (nom.size() != 2 || !std::isupper(static_cast<unsigned char>(nom[0])))
            return;
        CFctBase* source = Element(nom[0], nom[1], true);
        if (source == nullptr)
            return;
        // The value a text shows of each kind of element, and the label.
        std::string label = source->GetNom(1);
        int numeroPin = 0;
        switch (nom[0]) {
        case 'T':
        case 'C':
            numeroPin = kPinValeurCourante;
            break;
        case 'A': {
            // A comparator with a hysteresis shows it, any other its
            // reference value.
            const bool hysteresis = source->GetParamMot(0) == kComparaisonHysteresis;
            numeroPin = hysteresis ? kPinHysteresis : kPinReference;
            label.insert(std::min<size_t>(2, label.size()), hysteresis ? " H" : " R");
            break;
        }
        default: return;
        }
        label += '=';
        std::vector<SFctPinRef> sorties;
        m_Graphe.CollectSortiesType5(sorties);
        const auto sortie = std::find_if(sorties.begin(), sorties.end(), [&](const SFctPinRef& s) {
            return s.pBloc == source && source->GetNumeroPin(s.nGroupe, s.nPin) == numeroPin;
        });
        auto* mnemo = dynamic_cast<IFctMnemoniqueLd*>(source);
        const auto& lier = LdServices().lienTexteVariable;
        if (sortie == sorties.end() || mnemo == nullptr || !lier)
            return;
        std::string valeur;
        const int code = mnemo->ConvertMnemoniques(sortie->nGroupe, sortie->nPin, valeur);
        lier(k, source, sortie->nPin, sortie->nGroupe == FCT_GROUPE_AUX ? FCT_LIEN_PIN_AUX : FCT_LIEN_SORTIE,
             &texte, true);
        // The label at the start of the row, the value after it, moved back
        // so that it ends within the row.
        const size_t egal = valeur.find('=');
        const size_t largeur = egal == std::string::npos ? valeur.size() : valeur.size() - egal - 1;
        const size_t ligne = static_cast<size_t>(2 * k + 1) * FCT_ECRAN_COLONNES;
        size_t colonne = label.size();
        if (colonne + largeur > FCT_ECRAN_COLONNES)
            colonne = largeur < FCT_ECRAN_COLONNES ? FCT_ECRAN_COLONNES - largeur : 0;
        for (size_t i = 0; i < label.size() && i < colonne; ++i)
            Parametre(texte, static_cast<int>(ligne + i + 1), static_cast<uint8_t>(label[i]));
        const int premier = kParamChamps + 3 * k;
        Parametre(texte, premier, kChampValeur);
        Parametre(texte, premier + 1, static_cast<uint32_t>(ligne + colonne));
        Parametre(texte, premier + 2, static_cast<uint32_t>(code));
    }

    void PlacerBobine(int r, const std::string& texte)
    {
        char cellule = 0;
        int n = 0;
        CFctBase* bloc = Element(texte[1], texte[2], false, &cellule, &n);
        const SEnregistrementLd* famille = bloc != nullptr ? FindFamilleLd(bloc) : nullptr;
        if (famille == nullptr) {
            ++m_nCellulesVides;
            return;
        }
        const int s = SousElementBobine(*famille, texte[0]);
        if (s >= 0) {
            m_Grille.SetCelluleSousElement(r, LD_COLONNE_BOBINE, famille->nCle1, static_cast<uint8_t>(n),
                                           static_cast<uint8_t>(s));
        }
    }

    CIhmQ1Extraction& m_Q1;
    CFctGraphe& m_Graphe;
    CFctLdDispatcher& m_Grille;
    int m_nCellulesVides = 0;
};

} // namespace

bool IhmConvertirQ1(CIhmQ1Extraction& extraction, CIhmLdDoc& document, int* cellulesVides)
{
    CFctGraphe* graphe = document.GetGraphe();
    CFctLdDispatcher* grille = document.GetGrille();
    if (graphe == nullptr || grille == nullptr) {
        return false;
    }
    CConvertisseur convertisseur(extraction, *graphe, *grille);
    if (!convertisseur.PlacerLignes() || !convertisseur.PlacerLiens()) {
        return false;
    }
    convertisseur.ConvertirElements();
    std::array<std::string, 6> entetes;
    convertisseur.CopierProprietes(entetes);
    if (IhmDocServices().printHeaders)
        IhmDocServices().printHeaders(entetes);
    if (IhmDocServices().moduleLanguage)
        IhmDocServices().moduleLanguage(convertisseur.LangueModule());
    document.SetCommentairesLignes(convertisseur.CommentairesLignes());
    document.UpdateLiensLd();
    convertisseur.LierTextes();
    document.UpdateBarres();
    if (cellulesVides != nullptr)
        *cellulesVides = convertisseur.CellulesVides();
    return true;
}

bool IhmImporterQ1(CIhmProjetDoc& document, const std::string& path)
{
    auto* ld = dynamic_cast<CIhmLdDoc*>(&document);
    if (ld == nullptr) {
        return false;
    }
    // The file is read on a worker: a pipe, a device or a slow disk never
    // holds the window.
    auto octets = std::make_shared<std::vector<uint8_t>>();
    if (FichierEnFond([octets, path] { return CBaseFile::ReadWhole(path, *octets); }, false) != 0) {
        return false;
    }
    CIhmQ1Extraction extraction(path, &EntreesModule);
    if (!extraction.Load(std::move(*octets))) {
        return false;
    }
    const CDevQ2* source = ModuleCatalogue(extraction.GetReferenceModule());
    if (source == nullptr) {
        return false;
    }
    auto module = std::make_unique<CDevQ2>();
    module->CopyModule(*source);
    module->SetModeFonc(static_cast<uint16_t>(FCT_LANGAGE_LADDER));
    if (!document.SetModuleExtension(*module, {})) {
        return false;
    }
    int cellulesVides = 0;
    if (!IhmConvertirQ1(extraction, *ld, &cellulesVides)) {
        return false;
    }
    // The program opens all the same, but the user learns that it lost
    // cells and must be checked before it runs on a module.
    if (cellulesVides > 0) {
        MessageBoxLangFormat(IDS_ELEMENTS_ABSENTS_IMPORT, cellulesVides, platform::MB_OK | platform::MB_ICONWARNING);
    }
    return true;
}
