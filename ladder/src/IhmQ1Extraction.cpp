/*
 * Reads a saved program of the previous model generation, a line-based tagged text, into ladder
 * lines, links, element settings and properties. Load runs a chain of section readers that share
 * one forward-only position in the file, so they must run in the order of the file. LireLigne is
 * the sole point where a line is taken, and AllerA skips ahead to a section. The identity section
 * comes before the program and the settings because ConvertEntree needs the module and shift found
 * there. A failure in one section stops the chain and empties the collected results.
 */
#include "ladder/IhmQ1Extraction.h"

#include <algorithm>
#include <cctype>

#include "core/BaseException.h"
#include "core/BaseFile.h"

// Previous-generation model list: each old reference, the current module that
// replaces it and the shift of its input numbering.
const std::array<SIhmQ1Correspondance, 16> g_Q1TableModules = {{
    {"QR1-10RAD", "Q2M10RAD", 0},
    {"QR1-10RDN", "Q2M10RDN", 0},
    {"QR1-10RDC", "Q2M10RDN", 0},
    {"QR1-10RUD", "Q2P10RDN", 0},
    {"QR1-12TDD", "Q2M12TDD", 2},
    {"QR1-12TDC", "Q2M12TDD", 2},
    {"QR1-12TUD", "Q2P12TDD", 2},
    {"QR1-12RDN", "Q2M12TDD", 2},
    {"QR1-20RAD", "Q2M20RAD", 0},
    {"QR1-20RDN", "Q2M20RAD", 0},
    {"QR1-20TDD", "Q2M20TDD", 4},
    {"QR1-20TDC", "Q2M20TDD", 4},
    {"QR1-20TUD", "Q2P20TDD", 4},
    {"QR1-20RDC", "Q2M20RAD", 0},
    {"QR1-26RDN", "Q2M26RDN", 0},
    {"QR1-26RDC", "Q2M26RDN", 0},
}};

namespace {

// A value gathered over several lines is refused beyond this size: no field
// of the format comes near it, and a damaged file must not grow one without end.
constexpr size_t kTailleMaxValeur = 64 * 1024;

// The sixteen link nibbles in their written forms, values 0 to 15.
constexpr std::array<const char*, 16> kQuartets = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "&lt;", "=", "&gt;", "?"};

bool Contient(const std::string& ligne, const char* texte)
{
    return ligne.find(texte) != std::string::npos;
}

bool EstChiffre(char c)
{
    return c >= '0' && c <= '9';
}

// One or two decimal digits at pos, ended by a quote when there is one; -1
// for anything else (a cut line or a character that is no digit).
int32_t LireNumero(const std::string& ligne, size_t pos)
{
    if (pos >= ligne.size() || !EstChiffre(ligne[pos])) {
        return -1;
    }
    int32_t n = ligne[pos] - '0';
    // A single digit is accepted before a quote or at the end of the text. "7'" gives 7, "12'"
    // gives 12 and "1x" gives -1.
    if (pos + 1 < ligne.size() && ligne[pos + 1] != '\'') {
        if (!EstChiffre(ligne[pos + 1])) {
            return -1;
        }
        n = n * 10 + (ligne[pos + 1] - '0');
    }
    return n;
}

void Remplacer(std::string& texte, const std::string& ancien, const std::string& nouveau)
{
    size_t pos = 0;
    while ((pos = texte.find(ancien, pos)) != std::string::npos) {
        texte.replace(pos, ancien.size(), nouveau);
        // The search resumes after the inserted text. The new text may contain the old one, as
        // when a carriage return becomes a carriage return and line feed, and searching it again
        // would never end.
        pos += nouveau.size();
    }
}

int32_t ValeurHexa(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // toupper is defined only for unsigned char values and EOF, hence the cast before the call.
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    return -1;
}

} // namespace

// Only stores the path and the lookup; nothing is read before Load.
CIhmQ1Extraction::CIhmQ1Extraction(std::string fichier, Q1ModuleLookup lookup)
    : m_strFichier(std::move(fichier)), m_Lookup(std::move(lookup))
{
}

CIhmQ1Extraction::~CIhmQ1Extraction() = default;

std::string CIhmQ1Extraction::ValeurEntre(const std::string& ligne, const std::string& ouvrant,
                                          const std::string& fermant)
{
    const size_t debut = ligne.find(ouvrant);
    const size_t fin = ligne.find(fermant);
    // Both marks are searched from the start of the line, and a closing mark that comes before the
    // end of the opening one gives an empty result. Callers cannot tell a missing tag from an
    // empty value.
    if (debut == std::string::npos || fin == std::string::npos || fin < debut + ouvrant.size()) {
        return {};
    }
    return ligne.substr(debut + ouvrant.size(), fin - debut - ouvrant.size());
}

std::string CIhmQ1Extraction::PremiereBalise(const std::string& ligne)
{
    const size_t debut = ligne.find('<');
    const size_t fin = ligne.find('>');
    if (debut == std::string::npos || fin == std::string::npos || fin < debut) {
        return {};
    }
    // The brackets are kept, because callers build the closing tag from this text or use it as the
    // opening mark.
    return ligne.substr(debut, fin - debut + 1);
}

std::string CIhmQ1Extraction::ValeurBalisee(const std::string& ligne)
{
    const std::string balise = PremiereBalise(ligne);
    // Works for whatever tag comes first in the line and stops at the first closing mark, without
    // comparing the two names.
    return balise.empty() ? std::string() : ValeurEntre(ligne, balise, "</");
}

std::string CIhmQ1Extraction::DecoderEntites(std::string texte)
{
    // Each entity over the whole text before the next, "&amp;" first.
    Remplacer(texte, "&amp;", "&");
    Remplacer(texte, "&gt;", ">");
    Remplacer(texte, "&lt;", "<");
    Remplacer(texte, "&quot;", "\"");
    Remplacer(texte, "&apos;", "'");
    return texte;
}

bool CIhmQ1Extraction::LireLigne(std::string& ligne)
{
    // A file that did not open behaves like one at its end, so Load needs no test of its own after
    // LoadBytes. Clearing the line keeps a caller from working on stale text.
    if (!m_bOuvert || m_bFin) {
        ligne.clear();
        return false;
    }
    if (!m_pFile->ReadLine(ligne)) {
        m_bFin = true;
        // A final line without its line feed still counts; an empty end does not.
        return !ligne.empty();
    }
    return true;
}

bool CIhmQ1Extraction::AllerA(std::string& ligne, const std::string& cherche)
{
    // The matching line is left in ligne and the next read continues after it. When the text is
    // not found, the rest of the file has been consumed and no later section can be read.
    while (LireLigne(ligne)) {
        if (ligne.find(cherche) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool CIhmQ1Extraction::LireMultiLigne(const std::string& premiere, const std::string& ouvrant,
                                      const std::string& fermant, std::string& valeur)
{
    // The opening tag must be present in the first line; both callers check this before the call.
    const size_t debut = premiere.find(ouvrant) + ouvrant.size();
    const size_t fin = premiere.find(fermant, debut);
    if (fin != std::string::npos) {
        valeur = premiere.substr(debut, fin - debut);
        return true;
    }
    valeur = premiere.substr(debut);
    std::string ligne;
    while (LireLigne(ligne)) {
        const size_t pos = ligne.find(fermant);
        // Without the closing tag pos is npos and substr takes the whole line; with it, only the
        // text before the tag is added. The size is checked after each line, so an endless value
        // is refused early.
        valeur += ligne.substr(0, pos);
        if (valeur.size() > kTailleMaxValeur) {
            return false;
        }
        if (pos != std::string::npos) {
            break;
        }
    }
    // At the end of the file the value gathered so far is kept.
    return valeur.size() <= kTailleMaxValeur;
}

void CIhmQ1Extraction::AjouterNom(const std::string& nom)
{
    // Keeps each name once, in order of first use. The comparison is case-sensitive.
    if (!nom.empty() && std::find(m_NomsUtilises.begin(), m_NomsUtilises.end(), nom) == m_NomsUtilises.end()) {
        m_NomsUtilises.push_back(nom);
    }
}

std::string CIhmQ1Extraction::ConvertEntree(const std::string& nom) const
{
    // A shift of 0 means the inputs kept their numbers, and only two-character names such as I1
    // are renumbered.
    if (m_nDecalage == 0 || nom.size() != 2) {
        return nom;
    }
    std::string majuscule = nom;
    std::transform(majuscule.begin(), majuscule.end(), majuscule.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto& s16 = m_Module.m_EntreesS16;
    // The analog inputs keep their names. The comparison is made in upper case, but the name is
    // returned as it was written.
    if (std::find(s16.begin(), s16.end(), majuscule) != s16.end()) {
        return nom;
    }
    const int32_t n = ValeurHexa(nom[1]);
    const auto total = static_cast<int32_t>(m_Module.m_Entrees.size());
    if (n < 0) {
        return nom;
    }
    // Counts the place of the input back from the end of the module's list. With 8 entries, 4 of
    // them analog, and a shift of 2, I1 gives k = 8 - 4 + 2 - 1 = 5 and index 7 - 5 = 2, the third
    // entry. A number too high makes k negative and is held at the last entry; a k above the total
    // leaves the name unchanged.
    const int32_t k = total - static_cast<int32_t>(s16.size()) + m_nDecalage - n;
    if (k > total) {
        return nom;
    }
    // The walk goes back k steps from the last entry.
    const int32_t index = total - 1 - std::max(k, 0);
    if (index < 0 || index >= total || m_Module.m_Entrees[static_cast<size_t>(index)].size() < 2) {
        return nom;
    }
    // The first character keeps the case used in the file; only the second comes from the module.
    return std::string(1, nom[0]) + m_Module.m_Entrees[static_cast<size_t>(index)][1];
}

bool CIhmQ1Extraction::Load()
{
    std::vector<uint8_t> octets;
    // The outcome of the read is not tested here: with no bytes, LireRacine finds no line and the
    // load returns false.
    CBaseFile::ReadWhole(m_strFichier, octets);
    return Load(std::move(octets));
}

bool CIhmQ1Extraction::Load(std::vector<uint8_t> octets)
{
    m_pFile = std::make_unique<CBaseFile>(false, true);
    m_bOuvert = m_pFile->LoadBytes(m_strFichier, std::move(octets));
    m_bFin = false;
    bool ok = false;
    try {
        // Each step continues where the previous one stopped, and the first failure skips the
        // rest. LireIdentite must precede the readers that rename inputs, and LireProprietes must
        // precede LireImpression, which writes into the list it sizes.
        ok = LireRacine() && LireVersion() && LireIdentite() && LireProprietes() && LireProgramme() &&
             LireParametres() && LireImpression();
    } catch (const CBaseException&) {
        // A read error of the system: the file is as unreadable as a damaged one.
        ok = false;
    }
    // Placed after the catch, so the file is closed on success, on failure and after a read error
    // alike.
    m_pFile->Close();
    m_pFile.reset();
    m_bOuvert = false;
    if (!ok) {
        // Nothing of a damaged file is kept for the import to half-apply.
        m_Lignes.clear();
        m_Liens.clear();
        m_Params.clear();
        m_NomsUtilises.clear();
        m_DisplayVars.clear();
        m_Proprietes.clear();
    }
    return ok;
}

bool CIhmQ1Extraction::LireRacine()
{
    std::string ligne;
    // The first line is read and ignored; the root tag must be on the second.
    return LireLigne(ligne) && LireLigne(ligne) && Contient(ligne, "<Quarn>");
}

bool CIhmQ1Extraction::LireVersion()
{
    std::string ligne;
    return LireLigne(ligne) && Contient(ligne, "<FileVersion>") && Contient(ligne, "7");
}

bool CIhmQ1Extraction::LireIdentite()
{
    std::string ligne;
    if (!AllerA(ligne, "<Module_Identity>") || !LireLigne(ligne)) {
        return false;
    }
    std::string reference = ValeurEntre(ligne, "<Reference>", "</");
    if (reference.empty()) {
        return false;
    }
    // The reference ends at the first comma; without one, find gives npos and the whole text is
    // kept.
    reference = reference.substr(0, reference.find(','));
    m_strRefModule.clear();
    m_nDecalage = 0;
    // The comparison is exact. A reference missing from the table is no error here: the module
    // name stays empty, the shift stays 0 and the lookup receives that empty name.
    for (const SIhmQ1Correspondance& ligneTable : g_Q1TableModules) {
        if (reference == ligneTable.m_pAncienne) {
            m_strRefModule = ligneTable.m_pNouvelle;
            m_nDecalage = ligneTable.m_nDecalage;
            break;
        }
    }
    // Starts with the reference line itself, so a closing tag on that same line is accepted.
    while (!Contient(ligne, "</Module_Identity>")) {
        if (!LireLigne(ligne)) {
            return false;
        }
    }
    m_Module = m_Lookup ? m_Lookup(m_strRefModule) : SIhmQ1Module{};
    return true;
}

bool CIhmQ1Extraction::LireProprietes()
{
    // Sized for the module and print properties together; this reader fills the first part and
    // LireImpression the second.
    m_Proprietes.assign(Q1_NB_PROPRIETES, std::string());
    std::string ligne;
    if (!AllerA(ligne, "<Module_Properties>")) {
        return false;
    }
    for (int i = 0; i < Q1_NB_PROP_MODULE; ++i) {
        if (!LireLigne(ligne)) {
            return false;
        }
        // Values are stored by position, not by tag name. A line without a value gives an empty
        // string but still uses its slot, so the ones after it do not move.
        m_Proprietes[static_cast<size_t>(i)] = ValeurBalisee(ligne);
    }
    return LireLigne(ligne) && Contient(ligne, "</Module_Properties>");
}

bool CIhmQ1Extraction::LireProgramme()
{
    std::string ligne;
    if (!AllerA(ligne, "<Program pageCount=")) {
        return false;
    }
    static const std::string kPage = "<page No='";
    for (;;) {
        if (!LireLigne(ligne)) {
            return false;
        }
        const size_t pos = ligne.find(kPage);
        // The pages end at the first line that opens none, and that line must close the program.
        // The announced page count is not used.
        if (pos == std::string::npos) {
            return Contient(ligne, "</Program>");
        }
        const int32_t page = LireNumero(ligne, pos + kPage.size());
        if (page < 0 || !LirePage(page)) {
            return false;
        }
    }
}

bool CIhmQ1Extraction::LirePage(int32_t page)
{
    std::string ligne;
    for (int i = 0; i < Q1_LIGNES_PAR_PAGE; ++i) {
        // LireBlocLigne stops before the line that ends the block, so one more line is consumed
        // here without a look at its content. The same is done after the links.
        if (!LireBlocLigne() || !LireLigne(ligne)) {
            return false;
        }
    }
    return LireLiens(page) && LireLigne(ligne);
}

bool CIhmQ1Extraction::LireBlocLigne()
{
    // The entry is added before anything is read, so a page always contributes the same number of
    // entries and an empty row still keeps its place.
    m_Lignes.push_back(std::make_unique<CIhmQ1Ligne>());
    CIhmQ1Ligne& q1 = *m_Lignes.back();
    std::string ligne;
    if (!LireLigne(ligne)) {
        return false;
    }
    static const std::string kLigne = "<line No=";
    const size_t pos = ligne.find(kLigne);
    if (pos == std::string::npos) {
        return true;
    }
    // The number follows the opening quote.
    q1.m_nNumero = LireNumero(ligne, pos + kLigne.size() + 1);
    if (q1.m_nNumero < 0 || !LireLigne(ligne)) {
        return false;
    }
    if (Contient(ligne, "<Comment>")) {
        std::string commentaire;
        if (!LireMultiLigne(ligne, "<Comment>", "</Comment>", commentaire)) {
            return false;
        }
        Remplacer(commentaire, "\r", "\r\n");
        q1.m_strCommentaire = DecoderEntites(commentaire);
    }
    // The comment and the value each have a fixed line of their own. This read takes place whether
    // or not the previous line held a comment, and a line without a value leaves the cells empty.
    if (!LireLigne(ligne)) {
        return false;
    }
    if (Contient(ligne, "<Value>")) {
        LireCellules(ValeurEntre(ligne, "<Value>", "</Value>"), q1);
    }
    return true;
}

// Spreads the packed text of a ladder line over cells in which contacts and links alternate. The
// text is made of two-character units followed by the coil: the units "I1", "--", "I3" fill the
// cells I1, -, -, -, I3 when the inputs are not shifted.
void CIhmQ1Extraction::LireCellules(const std::string& valeur, CIhmQ1Ligne& q1)
{
    auto& cellules = q1.m_Cellules;
    size_t cellule = 0;
    auto ecrire = [&](const std::string& texte) {
        // Texts beyond the last cell are dropped, but the index still advances.
        if (cellule < cellules.size()) {
            cellules[cellule] = texte;
        }
        ++cellule;
    };
    size_t pos = 0;
    // Two-character units while at least three characters (the coil) remain.
    for (; pos + 2 + 3 <= valeur.size(); pos += 2) {
        std::string unite = valeur.substr(pos, 2);
        if (unite == "  ") {
            cellule += 2;
        } else if (unite == "--") {
            ecrire("-");
            ecrire("-");
        } else {
            // A contact right after a filled cell needs a link between them: "I1I2" gives I1, -,
            // I2. After a blank unit the previous cell is empty and no link is written.
            if (cellule > 0 && cellule <= cellules.size() && !cellules[cellule - 1].empty()) {
                ecrire("-");
            }
            if (unite[0] == 'I' || unite[0] == 'i') {
                unite = ConvertEntree(unite);
            }
            ecrire(unite);
            AjouterNom(unite);
        }
    }
    // What remains is the coil, a sign followed by a name. The loop leaves three or four
    // characters, or the whole text when it has fewer than five; three spaces mean no coil.
    const std::string bobine = valeur.substr(pos);
    if (!bobine.empty() && bobine != "   ") {
        ecrire(bobine);
        if (bobine.size() > 1) {
            AjouterNom(bobine.substr(1));
        }
    }
    // Cells 1 and 3 are the links before the contacts in cells 2 and 4, so a filled contact always
    // gets its link drawn, even after a blank unit.
    for (size_t i : {size_t(1), size_t(3)}) {
        if (cellules[i].empty() && !cellules[i + 1].empty()) {
            cellules[i] = "-";
        }
    }
}

bool CIhmQ1Extraction::LireLiens(int32_t page)
{
    std::string ligne;
    if (!LireLigne(ligne)) {
        return false;
    }
    static const std::string kLiens = "<links>";
    size_t pos = ligne.find(kLiens);
    if (pos == std::string::npos) {
        return false;
    }
    pos += kLiens.size();
    auto liens = std::make_unique<SIhmQ1Liens>();
    liens->m_nPage = page;
    for (int32_t& valeur : liens->m_Valeurs) {
        valeur = 0;
        // A value is one character, except for the two written as four-character entities, so the
        // position advances by the length of the form that matched. When none matches, the value
        // stays 0 and the position does not move, so a line cut short gives zeros for the rest.
        for (size_t q = 0; q < kQuartets.size(); ++q) {
            const std::string forme = kQuartets[q];
            if (ligne.compare(pos, forme.size(), forme) == 0) {
                valeur = static_cast<int32_t>(q);
                pos += forme.size();
                break;
            }
        }
    }
    m_Liens.push_back(std::move(liens));
    return true;
}

bool CIhmQ1Extraction::LireParametres()
{
    std::string ligne;
    if (!AllerA(ligne, "<Bloc_Properties>")) {
        // No element settings: the file has been read to its end.
        return true;
    }
    for (;;) {
        if (!LireLigne(ligne)) {
            return false;
        }
        if (Contient(ligne, "</Bloc_Properties>")) {
            return true;
        }
        const std::string groupe = PremiereBalise(ligne);
        if (groupe.empty()) {
            continue;
        }
        // The closing tag is rebuilt from the opening one, so entries are read until their own
        // group ends, whatever its name.
        const std::string fermeGroupe = "</" + groupe.substr(1);
        for (;;) {
            if (!LireLigne(ligne)) {
                return false;
            }
            if (Contient(ligne, fermeGroupe.c_str())) {
                break;
            }
            if (!LireEntree(ligne)) {
                return false;
            }
        }
    }
}

bool CIhmQ1Extraction::LireEntree(const std::string& ligneEntree)
{
    const std::string balise = PremiereBalise(ligneEntree);
    if (balise.empty()) {
        // A line without a tag opens no entry.
        return true;
    }
    m_Params.push_back(std::make_unique<SIhmQ1FctParam>());
    SIhmQ1FctParam& param = *m_Params.back();
    param.m_strNom = balise.substr(1, balise.size() - 2);
    // Input names get the same renumbering as the contacts in the cells, so that settings and
    // contacts still refer to the same input.
    if (!param.m_strNom.empty() && (param.m_strNom[0] == 'I' || param.m_strNom[0] == 'i')) {
        param.m_strNom = ConvertEntree(param.m_strNom);
    }
    const std::string ferme = "</" + balise.substr(1);
    std::string ligne;
    if (!LireLigne(ligne)) {
        return false;
    }
    if (Contient(ligne, "<Comment>")) {
        std::string commentaire;
        if (!LireMultiLigne(ligne, "<Comment>", "</Comment>", commentaire)) {
            return false;
        }
        // Line breaks are removed here, unlike in the comments of ladder lines, which keep theirs.
        std::erase_if(commentaire, [](char c) { return c == '\r' || c == '\n'; });
        param.m_strCommentaire = DecoderEntites(commentaire);
    }
    if (!LireLigne(ligne)) {
        return false;
    }
    param.m_strValeur = ValeurBalisee(ligne);
    // Lines between the value and the closing tag are skipped until the retention line, which must
    // be the last one of the entry. Without it the retention text stays empty.
    for (;;) {
        if (!LireLigne(ligne)) {
            return false;
        }
        if (Contient(ligne, ferme.c_str())) {
            return true;
        }
        if (Contient(ligne, "<Remanent>")) {
            param.m_strRemanence = ValeurBalisee(ligne);
            return LireLigne(ligne) && Contient(ligne, ferme.c_str());
        }
    }
}

bool CIhmQ1Extraction::LireImpression()
{
    std::string ligne;
    if (!AllerA(ligne, "<PrintInfo>")) {
        return false;
    }
    for (int i = 0; i < Q1_NB_PROP_IMPRESSION; ++i) {
        if (!LireLigne(ligne)) {
            return false;
        }
        // Goes after the module properties in the list that LireProprietes sized, again by
        // position.
        m_Proprietes[static_cast<size_t>(Q1_NB_PROP_MODULE + i)] = ValeurBalisee(ligne);
    }
    return LireLigne(ligne) && Contient(ligne, "</PrintInfo>");
}
