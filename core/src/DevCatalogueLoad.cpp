// The reader of the catalogue files: the main file (categories, modules,
// extensions, performance records) and the texts file of the language.
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/DevArchive.h"
#include "core/DevCatalogue.h"
#include "core/DevChemins.h"
#include "core/DevExtension.h"
#include "core/DevModeleLogique.h"
#include "core/DevQ2.h"
#include "core/DevTextes.h"
#include "core/LangString.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

namespace {

// Fixed field sizes of the catalogue's texts.
constexpr size_t kMaxReference = 255;
// Longest names and values accepted, counted in characters without a terminator. A longer token is
// refused, not cut.
constexpr size_t kMaxNom = 31;
constexpr size_t kMaxValeur = 31;
constexpr size_t kMaxTexteMode = 31;
constexpr size_t kMaxNomPerf = 31;

// The characters that number ladder elements, in their table order.
constexpr const char* kCaracteresNumero = "123456789ABCDEFGHJKLNPQRSTUV";

// A key is known by its position here. LireValeursMemoire, the switch in LireRessources and the
// indexes given to AddRemarqMem all depend on this order, so a new key cannot be inserted in the
// middle without changing them.
const char* const kClesMemoire[] = {
    "PARAMETRES", "DONNEES_SORTIES_SUR_BIT", "DONNEES_SORTIES_SUR_BYTE", "DONNEES_VI_BIT", "DONNEES_VI_BYTE",
    "PROGRAMME_BYTE", "PROGRAMME_INIT_BYTE", "NB_SLOTS_METIER", "LITTLE_ENDIAN", "TAILLE_FLASH",
};
// Must equal the number of entries above, since IndexOf and LireCles run up to it.
constexpr int kNbClesMemoire = 10;

// The position matters here too: LireValeurCycle limits entries 1 and 3 to a byte, and
// LireRessources picks the destination field by index.
const char* const kClesCycle[] = {"CYCLE_TOTAL", "COEF_MAX", "CYCLE_NON_DISPO", "CATEG_PERF"};
constexpr int kNbClesCycle = 4;

// The comparison is exact, so callers pass tokens already in upper case. Returns -1 for an unknown
// token.
int IndexOf(const char* const* table, int count, const std::string& token)
{
    for (int i = 0; i < count; ++i) {
        if (token == table[i]) {
            return i;
        }
    }
    return -1;
}

// Only the letters a to z change; accented characters are left as they stand, whatever the locale.
std::string Upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Lets a single token carry a text of several words: "A_B" becomes "A B".
std::string Blancs(std::string text)
{
    for (char& c : text) {
        if (c == '_') {
            c = ' ';
        }
    }
    return text;
}

// Strict decimal: an optional sign and digits only, within [min, max].
bool ParseNombre(const std::string& token, long long min, long long max, long long* value)
{
    // At most 18 characters, so the value stays under 10^18 and the accumulation below cannot
    // overflow a long long.
    if (token.empty() || token.size() > 18) {
        return false;
    }
    size_t i = (token[0] == '-' || token[0] == '+') ? 1 : 0;
    // A sign with no digit after it is not a number.
    if (i == token.size()) {
        return false;
    }
    long long v = 0;
    for (size_t k = i; k < token.size(); ++k) {
        if (token[k] < '0' || token[k] > '9') {
            return false;
        }
        v = v * 10 + (token[k] - '0');
    }
    if (token[0] == '-') {
        v = -v;
    }
    // The range is tested after the sign is applied, and the output is left untouched on a
    // refusal.
    if (v < min || v > max) {
        return false;
    }
    *value = v;
    return true;
}

// "a.b" or "a.b.c", each part a byte.
bool ParseVersion(const std::string& token, int parts, uint8_t* out)
{
    size_t start = 0;
    for (int p = 0; p < parts; ++p) {
        size_t dot = token.find('.', start);
        bool last = p == parts - 1;
        // A dot must follow each part except the last, where none may remain. For two parts "1.20"
        // gives 1 and 20, while "1" fails on the first part and "1.2.3" on the second.
        if (last != (dot == std::string::npos)) {
            return false;
        }
        long long v = 0;
        if (!ParseNombre(token.substr(start, last ? std::string::npos : dot - start), 0, 255, &v)) {
            return false;
        }
        out[p] = static_cast<uint8_t>(v);
        start = dot + 1;
    }
    return true;
}

// A catalogue file that cannot be opened.
struct FichierInaccessible {};

} // namespace

// ---- Line and token helpers over the tokenizer base -------------------------

// Reads the next meaningful line; a file that ends where the grammar wants
// more is refused with the line number of its last line and the keyword
// that was still to come.
void CDevCatalogue::LireLigne(const char* attendu)
{
    // The previous call already delivered the last line, so the keyword still expected is what
    // goes into the error.
    if (m_bFinFichier) {
        ThrowUnexpected("", attendu, 0);
    }
    // A false return marks the end of the file, but the line may still hold text when the file
    // does not end with a line break. That text is used, and the next call is the one that fails.
    if (!ReadLine(m_strLigne)) {
        m_bFinFichier = true;
        if (m_strLigne.empty()) {
            ThrowUnexpected("", attendu, 0);
        }
    }
}

// Starts a new line and takes its first token; the rest stays in m_strLigne for Suivant. The field
// suite records whether more tokens follow, which Seul and Suite then check against the grammar.
CDevCatalogue::SToken CDevCatalogue::Premier(bool upper, const char* attendu)
{
    LireLigne(attendu);
    SToken token;
    token.suite = NextToken(m_strLigne, token.texte, upper);
    return token;
}

// Takes the next token of the current line. Callers pass more as true when another token has to
// follow and false for the last one of the line.
std::string CDevCatalogue::Suivant(bool more, bool upper)
{
    std::string token;
    ReadToken(m_strLigne, token, more, upper);
    return token;
}

// The token must stand alone on its line.
void CDevCatalogue::Seul(const SToken& token)
{
    if (token.suite) {
        ThrowBadString(token.texte, 0);
    }
}

// The token must be followed by at least one value.
void CDevCatalogue::Suite(const SToken& token)
{
    if (!token.suite) {
        ThrowBadString(token.texte, 0);
    }
}

// A "DEBUT_EQUIVALENTS" line opening a group: true; the line `fin` closing
// the section: false.
bool CDevCatalogue::DebutGroupe(const SToken& token, const char* fin)
{
    if (token.texte == fin) {
        Seul(token);
        return false;
    }
    if (token.texte != "DEBUT_EQUIVALENTS") {
        ThrowUnexpected(token.texte, "DEBUT_EQUIVALENTS", 0);
    }
    Seul(token);
    return true;
}

// Reads a "CATEGORIE_DE_CHOIX n" line and its number: true; the line `fin`
// closing the section: false.
bool CDevCatalogue::DebutCategorie(const char* fin, int32_t* numero)
{
    // The closing keyword is also what the error names if the file stops here, since it is the one
    // line that could still end the section.
    SToken token = Premier(true, fin);
    if (token.texte == fin) {
        Seul(token);
        return false;
    }
    if (token.texte != "CATEGORIE_DE_CHOIX") {
        ThrowUnexpected(token.texte, "CATEGORIE_DE_CHOIX", 0);
    }
    Suite(token);
    *numero = static_cast<int32_t>(LireNombre(false, INT32_MIN, INT32_MAX));
    return true;
}

// Reads a reference line of a group of equivalents, the rest of the line
// left to read: true; "FIN_EQUIVALENTS" alone: false.
bool CDevCatalogue::ReferenceEquivalente(SToken* reference)
{
    *reference = Premier(true, "FIN_EQUIVALENTS");
    // The keyword closes the group only when it stands alone; followed by a value it is read as a
    // reference of that name.
    if (reference->texte == "FIN_EQUIVALENTS" && !reference->suite) {
        return false;
    }
    Suite(*reference);
    return true;
}

// Lines "KEY values..." up to the line `fin`: each key one of `cles`, its
// values read by `lire`; with `toutes`, every key must have been seen.
void CDevCatalogue::LireCles(const char* fin, const char* const* cles, int nombre, bool toutes,
                             const std::function<void(int)>& lire)
{
    // One flag per key, used at the end to name the first one missing. A key may appear again:
    // lire is then simply called again, so with plain assignments the last line wins.
    std::vector<bool> vus(static_cast<size_t>(nombre), false);
    for (;;) {
        SToken token = Premier(true, fin);
        if (token.texte == fin) {
            break;
        }
        int index = IndexOf(cles, nombre, token.texte);
        // An unknown key is refused with the closing keyword as the expected word.
        if (index < 0) {
            ThrowUnexpected(token.texte, fin, 0);
        }
        Suite(token);
        // The callback must take the values of the current line, as the next turn loads a new line
        // over m_strLigne.
        lire(index);
        vus[static_cast<size_t>(index)] = true;
    }
    // The missing key is reported as expected in place of the closing line.
    for (int i = 0; toutes && i < nombre; ++i) {
        if (!vus[static_cast<size_t>(i)]) {
            ThrowUnexpected(fin, cles[i], 0);
        }
    }
}

// Moves to a new line and requires it to begin with the keyword. Callers set more when values
// follow, and then read them with Suivant or LireNombre.
void CDevCatalogue::ExpectLigne(const char* motCle, bool more)
{
    LireLigne(motCle);
    ExpectKeyword(motCle, more);
}

// Turns a failed conversion or a value out of range into a refusal of the token, so callers can
// narrow the result to the type whose limits they passed.
long long CDevCatalogue::Nombre(const std::string& token, long long min, long long max)
{
    long long value = 0;
    if (!ParseNombre(token, min, max, &value)) {
        ThrowBadString(token, 0);
    }
    return value;
}

long long CDevCatalogue::LireNombre(bool more, long long min, long long max)
{
    return Nombre(Suivant(more, true), min, max);
}

// The token must have exactly the given number of parts, and out must have room for them.
void CDevCatalogue::LireVersion(bool more, int parts, uint8_t* out)
{
    std::string token = Suivant(more, true);
    if (!ParseVersion(token, parts, out)) {
        ThrowBadString(token, 0);
    }
}

std::string CDevCatalogue::Reference(const std::string& token)
{
    if (token.size() > kMaxReference) {
        ThrowBadString(token, 0);
    }
    return token;
}

// ---- Loading ----------------------------------------------------------------

int CDevCatalogue::Load(const std::string& path, IDevModeleLogique* modeleLogique)
{
    // Reads the main file, then the texts file beside it, then registers the devices. The order is
    // fixed: the texts are attached to devices and categories the main file created, and
    // registration uses the labels from the texts. Performance records go to the model earlier,
    // while the main file is being read. Returns 1 on success and 0 when a file is refused or
    // texts are incomplete. The model is borrowed for the duration of the call.
    m_pModeleLogique = modeleLogique;
    std::string principal = path.empty() ? DevJoinPath(GetCatalogueFolder(), DEV_FICHIER_CATALOGUE) : path;
    principal = DevResolvePath(principal);
    int result = 1;
    m_FichierCourant = principal;
    // Set before any reading, so a failure that carries no line number leaves -1.
    m_nLastErrorLine = -1;
    try {
        LireCatalogue(principal);
        // The texts file is looked for in the folder of the resolved main file. "/a/b.cat" gives
        // "/a/", and a path without a slash gives an empty folder because npos + 1 is 0.
        std::string dossier = principal.substr(0, principal.find_last_of('/') + 1);
        std::string textes = DevResolvePath(dossier + platform::Format(DEV_FICHIER_TEXTES, m_nLangue));
        // Updated before each file is opened, so the access error below names the right one.
        m_FichierCourant = textes;
        LireTextes(textes);

        std::string incomplets;
        // All incomplete devices are gathered into a single message.
        for (CBaseObjet* objet : DevObjets(*this)) {
            auto* device = dynamic_cast<CDevBase*>(objet);
            if (device && device->IsTextesIncomplets()) {
                incomplets += device->GetNom() + " ";
            }
        }
        if (!incomplets.empty()) {
            platform::CurrentNotifier().Show(
                FormatLang(TXT_TEXTES_INCOMPLETS, incomplets),
                platform::MB_ICONERROR, 0);
            // Incomplete texts make the result 0 but do not stop the registration that follows.
            result = 0;
        }
        if (m_pModeleLogique) {
            Enregistrer(principal.substr(principal.find_last_of('/') + 1));
        }
    } catch (const CBaseCatalogException& e) {
        // This handler has a code and a line number to keep; the next two store -1 as the code.
        platform::CurrentNotifier().Show(e.GetErrorMessage(), platform::MB_OK, 0);
        m_nLastError = e.GetCodeErreur();
        m_nLastErrorLine = e.GetLigne();
        result = 0;
    } catch (const CBaseException& e) {
        platform::CurrentNotifier().Show(e.GetErrorMessage(), platform::MB_OK, 0);
        m_nLastError = -1;
        result = 0;
    } catch (...) {
        // FichierInaccessible derives from nothing, so a file that does not open ends up here and
        // is reported by its path.
        platform::CurrentNotifier().Show(
            FormatLang(TXT_ERREUR_ACCES_FICHIER, m_FichierCourant),
            platform::MB_ICONERROR, 0);
        m_nLastError = -1;
        result = 0;
    }
    // Reached on success and on failure alike, since the handlers above do not rethrow. The
    // borrowed model pointer is dropped with it.
    Reset();
    m_pModeleLogique = nullptr;
    return result;
}

void CDevCatalogue::OuvrirFichier(const std::string& path)
{
    // Must be cleared for each file, or the end reached in the main file would make the first line
    // of the texts file fail.
    m_bFinFichier = false;
    if (!Open(path)) {
        throw FichierInaccessible{};
    }
}

void CDevCatalogue::LireCatalogue(const std::string& path)
{
    OuvrirFichier(path);
    uint16_t majeur = 0;
    uint16_t mineur = 0;
    ReadHeader(&majeur, &mineur);
    // Only major version 1 is accepted. The minor version is kept and compared later with that of
    // the texts file.
    if (majeur != 1) {
        ThrowVersion();
    }
    m_nMajeurCatalogue = majeur;
    m_nMineurCatalogue = mineur;
    // The version the other catalogue files of the program must carry.
    m_nVersionMajeure = majeur;
    m_nVersionMineure = mineur;
    // The sections are read in the order they must have in the file. Categories come first and
    // hold references as plain names, so VerifierMembres can only run once both modules and
    // extensions are in the list.
    LireCategories();
    LireControleurs();
    LireExtensions();
    VerifierMembres();
    LirePerformances();
    Reset();
}

// A member of a choice category that names no module or extension of the
// file stays in its category, where the look-ups pass it over; the user is
// told, so that a misspelt reference does not go unseen, and the catalogue
// still loads.
void CDevCatalogue::VerifierMembres()
{
    for (const auto& groupe : m_Groupes) {
        for (const std::string& membre : groupe->m_Membres) {
            // A member may name either kind of device, so it is unknown only when both searches
            // fail. The exception object is built for its message and is not thrown.
            if (!FindObjetByNom(membre, OBJ_DEV_Q2) && !FindObjetByNom(membre, OBJ_DEV_EXTENSION)) {
                const std::string fichier = m_FichierCourant.substr(m_FichierCourant.find_last_of('/') + 1);
                const CBaseCatalogException avis(5, m_nLigne, "", membre, 0, fichier);
                platform::CurrentNotifier().Show(avis.GetErrorMessage(), platform::MB_ICONWARNING, 0);
            }
        }
    }
}

// Builds one group per category, each member being a line with a single reference. The names are
// stored without being looked up, since no device has been read yet.
void CDevCatalogue::LireCategories()
{
    ExpectLigne("CATALOGUE_DES_CATEGORIES_DE_CHOIX_Q2", false);
    int32_t numero = 0;
    while (DebutCategorie("FIN_CATALOGUE_DES_CATEGORIES_DE_CHOIX_Q2", &numero)) {
        auto groupe = std::make_unique<CDevGroupe>();
        groupe->m_nNumero = numero;
        // Taken before the move, which leaves groupe null. The object itself stays at the same
        // address because the vector stores a smart pointer to it.
        CDevGroupe* courant = groupe.get();
        m_Groupes.push_back(std::move(groupe));
        for (;;) {
            SToken membre = Premier(true, "FIN_CATEGORIE_DE_CHOIX");
            Seul(membre);
            if (membre.texte == "FIN_CATEGORIE_DE_CHOIX") {
                break;
            }
            courant->m_Membres.push_back(Reference(membre.texte));
        }
    }
}

void CDevCatalogue::LireControleurs()
{
    ExpectLigne("CATALOGUE_DES_CONTROLEURS_Q2", false);
    // The first group line is compared as written.
    SToken token = Premier(false, "FIN_CATALOGUE_Q2");
    while (DebutGroupe(token, "FIN_CATALOGUE_Q2")) {
        LireGroupeControleurs();
        token = Premier(true, "FIN_CATALOGUE_Q2");
    }
}

// Reads one group of equivalent modules. Each reference line creates a device with its own name
// and code; the description that follows is read once, into the last device created, and is then
// copied to the others.
void CDevCatalogue::LireGroupeControleurs()
{
    std::vector<CDevBase*> groupe;
    CDevQ2* module = nullptr;
    SToken ligne;
    while (ReferenceEquivalente(&ligne)) {
        std::string reference = Reference(ligne.texte);
        auto code = static_cast<uint16_t>(LireNombre(false, 0, 0xFFFF));
        auto nouveau = std::make_unique<CDevQ2>();
        module = nouveau.get();
        // Catalogue devices are registered by the reader, never by a mode change.
        module->m_bAppliqueMode = false;
        // The catalogue owns the device from here, before it is complete, so a later refusal does
        // not leak it. The raw pointer remains usable for the rest of the group.
        AddObjet(nouveau.release());
        groupe.push_back(module);
        DevCopyFixed(module->GetDesc().nom, sizeof module->GetDesc().nom, reference);
        module->GetDesc().code = code;
        // Saves the description with only the name and code filled in; the described module is
        // saved again once its connections and resources are known.
        module->SaveDescCatalogue();
    }
    // A group closed without any reference has no device to receive the description.
    if (!module) {
        ThrowBadString("", -1);
    }
    SDescModule& desc = module->GetDesc();

    ExpectLigne("DEBUT_CARACTERISTIQUES", false);
    LireLigne("FIN_CARACTERISTIQUES");
    // One line holds five fields in fixed order: the characteristics byte, the clock word, the
    // keyboard and display word, then two versions of three parts. Only the last is read with more
    // set to false.
    desc.caracteristiques = static_cast<uint8_t>(LireNombre(true, 0, 255));
    std::string horloge = Suivant(true, true);
    if (horloge == "HARD_CLOCK") {
        module->m_bHorloge = 1;
    } else if (horloge == "NO_HARD_CLOCK") {
        module->m_bHorloge = 0;
    } else {
        ThrowBadString(horloge, 0);
    }
    std::string affichage = Suivant(true, true);
    if (affichage == "KEYBOARD_DISPLAY") {
        module->m_bClavierAfficheur = 1;
    } else if (affichage == "NO_KEYBOARD_DISPLAY") {
        module->m_bClavierAfficheur = 0;
    } else {
        ThrowBadString(affichage, 0);
    }
    LireVersion(true, 3, desc.versionLogiciel);
    LireVersion(false, 3, desc.versionBoot);

    LireConnexions(*module);
    LireRessources(*module);
    // Done before the modes are read, so the saved description holds the module's own values.
    module->SaveDescCatalogue();

    SToken token = Premier(true, "FIN_CARACTERISTIQUES");
    // A module may have no mode section or several. Each turn reads one whole section, then the
    // line that tells whether another follows.
    while (token.texte == "DEBUT_MODEFONC") {
        Suite(token);
        LireModeFonc(*module);
        token = Premier(true, "FIN_CARACTERISTIQUES");
    }
    // The line standing here closes the group; it is taken as it is.

    module->SetModeFonc(0);
    // Runs after the modes are read, so the copies are made from a complete module.
    CopyToEquivalents(*module, groupe, false);
}

// Fills the table from its start and returns the number of groups read. The caller stores that
// count, as entries beyond it are not written here.
int CDevCatalogue::LireEntrees(SDescGroupeES* table, const char* motFin)
{
    int count = 0;
    for (;;) {
        SToken token = Premier(false, motFin);
        // The name is read as written to keep its case, so the closing keyword is compared through
        // an upper-case copy.
        if (Upper(token.texte) == motFin) {
            return count;
        }
        // A group needs at least one value after its name, and the table has DESC_NB_GROUPES_ES
        // places. The test comes before table[count] is touched.
        if (!token.suite || token.texte.size() > kMaxNom || count >= DESC_NB_GROUPES_ES) {
            ThrowBadString(token.texte, 0);
        }
        SDescGroupeES& groupe = table[count];
        std::memset(&groupe, 0, sizeof groupe);
        DevCopyFixed(groupe.nom, sizeof groupe.nom, Blancs(token.texte));
        LireValeursGroupe(groupe);
        ++count;
    }
}

// The values of a group, the rest of the line, one or more.
void CDevCatalogue::LireValeursGroupe(SDescGroupeES& groupe)
{
    // NextToken tells whether another value follows the one it just took, so the loop reads first
    // and learns afterwards if it must go on.
    bool suite = true;
    int valeurs = 0;
    while (suite) {
        std::string valeur;
        suite = NextToken(m_strLigne, valeur, true);
        // Both limits are checked before the copy: the length of the value and the number of
        // places in the group.
        if (valeur.size() > kMaxValeur || valeurs >= DESC_NB_VALEURS_GROUPE) {
            ThrowBadString(valeur, 0);
        }
        DevCopyFixed(groupe.valeurs[valeurs], sizeof groupe.valeurs[valeurs], valeur);
        ++valeurs;
    }
    groupe.nbValeurs = static_cast<uint8_t>(valeurs);
}

// The "ENTREES" and "SORTIES" sections of a module or an extension.
template <class Desc>
void CDevCatalogue::LireEntreesSorties(Desc& desc)
{
    ExpectLigne("ENTREES", true);
    // EN_BARETTE gives 1 and any other word gives 0 without being refused.
    desc.dispositionEntrees = Suivant(false, true) == "EN_BARETTE" ? 1 : 0;
    desc.nbGroupesEntrees = static_cast<uint8_t>(LireEntrees(desc.entrees, "FIN_ENTREES"));
    ExpectLigne("SORTIES", true);
    desc.dispositionSorties = Suivant(false, true) == "EN_BARETTE" ? 1 : 0;
    desc.nbGroupesSorties = static_cast<uint8_t>(LireEntrees(desc.sorties, "FIN_SORTIES"));
}

// Reads the inputs and outputs, then the extensions the module accepts. The compatible references
// are kept by name, because the extension section comes later in the file.
void CDevCatalogue::LireConnexions(CDevQ2& module)
{
    SDescModule& desc = module.GetDesc();
    ExpectLigne("DEBUT_CONNEXIONS", false);
    LireEntreesSorties(desc);

    ExpectLigne("EXTENSIONS_COMPATIBLES", false);
    SToken token = Premier(true, "FIN_EXTENSIONS");
    // A closing line straight away means the module takes no extension, and the two count lines
    // are then absent. Otherwise both counts are required before the first reference.
    if (!(token.texte == "FIN_EXTENSIONS" && !token.suite)) {
        if (token.texte != "NOMBRE_EXTENSIONS_EN_PARALLELE") {
            ThrowUnexpected(token.texte, "NOMBRE_EXTENSIONS_EN_PARALLELE", 0);
        }
        Suite(token);
        desc.nbExtensionsParallele = static_cast<uint8_t>(LireNombre(false, 0, 255));
        ExpectLigne("NOMBRE_EXTENSIONS_Q2_PARALLELE", true);
        desc.nbExtensionsQ2Parallele = static_cast<uint8_t>(LireNombre(false, 0, 255));
        for (;;) {
            SToken reference = Premier(true, "FIN_EXTENSIONS");
            Seul(reference);
            if (reference.texte == "FIN_EXTENSIONS") {
                break;
            }
            module.AddExtensionCompatible(Reference(reference.texte));
        }
    }
    ExpectLigne("FIN_CONNEXIONS", false);
}

// Values of a memory key line: a count and an element size for kinds 0-4,
// one value for the others. The page size must not be 0.
void CDevCatalogue::LireValeursMemoire(int index, uint32_t* nombre, uint32_t* taille)
{
    *taille = 0;
    // The first five keys share the form "count, element size": the values 100 and U16 give a
    // count of 100 and a size of 2. For the remaining keys the size stays 0.
    if (index <= 4) {
        *nombre = static_cast<uint32_t>(LireNombre(true, 0, 0xFFFF));
        std::string mot = Suivant(false, true);
        if (mot == "U8") {
            *taille = 1;
        } else if (mot == "U16") {
            *taille = 2;
        } else if (mot == "U32") {
            *taille = 4;
        } else {
            ThrowBadString(mot, 0);
        }
        return;
    }
    switch (index) {
    case 5:
    case 6:
        *nombre = static_cast<uint32_t>(LireNombre(false, 0, 0xFFFF));
        break;
    case 7:
        *nombre = static_cast<uint32_t>(LireNombre(false, 0, 255));
        break;
    case 8: {
        std::string mot = Suivant(false, true);
        if (mot == "YES") {
            *nombre = 1;
        } else if (mot == "NO") {
            *nombre = 0;
        } else {
            ThrowBadString(mot, 0);
        }
        break;
    }
    default:
        *nombre = static_cast<uint32_t>(LireNombre(false, 1, 0xFFFF));
        break;
    }
}

// The value of a cycle key line: a byte for COEF_MAX and CATEG_PERF.
uint32_t CDevCatalogue::LireValeurCycle(int index)
{
    // The two byte-sized keys are limited to 255 here, so the casts to uint8_t in LireRessources
    // lose nothing.
    const bool octet = index == 1 || index == 3;
    return static_cast<uint32_t>(LireNombre(false, 0, octet ? 255 : INT32_MAX));
}

void CDevCatalogue::LireRessources(CDevQ2& module)
{
    SDescModule& desc = module.GetDesc();
    ExpectLigne("DEBUT_RESSOURCES", false);
    ExpectLigne("CONTRAINTES_MEMOIRES", false);
    // All ten keys are required, in any order. The mode sections use the same key table but may
    // list just the keys they change.
    LireCles("FIN_CONTRAINTES_MEMOIRES", kClesMemoire, kNbClesMemoire, true, [&](int index) {
        uint32_t nombre = 0;
        uint32_t taille = 0;
        LireValeursMemoire(index, &nombre, &taille);
        // The entries follow the first five keys of kClesMemoire, so the default branch may index
        // this array directly: indexes 5 to 9 have their own case and do not reach it.
        SDescMemoire* memoire[] = {&desc.parametres, &desc.sortiesBit, &desc.sortiesByte, &desc.viBit, &desc.viByte};
        switch (index) {
        case 5: desc.programmeByte = nombre; break;
        case 6: desc.programmeInitByte = nombre; break;
        case 7: desc.nbSlotsMetier = static_cast<uint8_t>(nombre); break;
        case 8: desc.littleEndian = nombre; break;
        case 9: desc.tailleFlash = nombre; break;
        default:
            memoire[index]->nombre = nombre;
            memoire[index]->tailleElement = taille;
            break;
        }
    });

    ExpectLigne("PERFORMANCES_D_EXECUTION", false);
    // Again all keys are required; the default branch stands for index 3, CATEG_PERF.
    LireCles("FIN_PERFORMANCES_D_EXECUTION", kClesCycle, kNbClesCycle, true, [&](int index) {
        const uint32_t valeur = LireValeurCycle(index);
        switch (index) {
        case 0: desc.cycleTotal = valeur; break;
        case 1: desc.coefMax = static_cast<uint8_t>(valeur); break;
        case 2: desc.cycleNonDispo = valeur; break;
        default: desc.categPerf = static_cast<uint8_t>(valeur); break;
        }
    });
    ExpectLigne("FIN_RESSOURCES", false);
}

// Reads one mode of a module: its number, a line of versions and texts, then five lists of what
// differs in that mode. The lists must come in this order, and each may be empty since its closing
// line is accepted at once.
void CDevCatalogue::LireModeFonc(CDevQ2& module)
{
    CDevModeFonc* mode = module.AddModeFonc(static_cast<uint16_t>(LireNombre(false, 0, 0xFFFF)));

    LireLigne("FIN_MODEFONC");
    Suivant(true, true); // the first token is not kept
    uint8_t paire[2] = {};
    // With 1.2 as the two-part version and 3.4.5 as the three-part one, the fields A to E receive
    // 1, 2, 3, 4 and 5.
    LireVersion(true, 2, paire);
    mode->m_nVersionA = paire[0];
    mode->m_nVersionB = paire[1];
    Suivant(true, true); // nor the third
    mode->m_Nom = Suivant(true, true);
    uint8_t version[3] = {};
    LireVersion(true, 3, version);
    mode->m_nVersionC = version[0];
    mode->m_nVersionD = version[1];
    mode->m_nVersionE = version[2];
    // Read without the change to upper case, unlike the name before it, so the text keeps its
    // spelling.
    std::string texte = Suivant(false, false);
    if (texte.size() > kMaxTexteMode) {
        ThrowBadString(texte, 0);
    }
    mode->m_Texte = texte;

    ExpectLigne("DEBUT_ES_REMARQUABLES", false);
    for (;;) {
        SToken token = Premier(true, "FIN_ES_REMARQUABLES");
        if (token.texte == "FIN_ES_REMARQUABLES") {
            break;
        }
        int index = 0;
        int premiereTable = 0;
        // The group must already exist in the module, which is why the connections are read before
        // the modes. The index and table found here are stored with the values so that the mode
        // can refer back to that group.
        if (!token.suite || token.texte.size() > kMaxNom || !module.FindGroupeES(token.texte, &index, &premiereTable)) {
            ThrowBadString(token.texte, 0);
        }
        SDescGroupeES groupe{};
        DevCopyFixed(groupe.nom, sizeof groupe.nom, token.texte);
        LireValeursGroupe(groupe);
        mode->AddRemarqES(groupe, static_cast<uint8_t>(index), static_cast<uint32_t>(premiereTable));
    }

    ExpectLigne("DEBUT_EXT_REMARQUABLES", false);
    for (;;) {
        SToken token = Premier(true, "FIN_EXT_REMARQUABLES");
        if (token.texte == "FIN_EXT_REMARQUABLES") {
            break;
        }
        Suite(token);
        std::string reference = Reference(token.texte);
        std::string mot = Suivant(false, true);
        // INTERDITE is the one word accepted after a reference, so being listed here means being
        // forbidden in this mode.
        if (mot != "INTERDITE") {
            ThrowBadString(mot, 0);
        }
        mode->AddRemarqExt(reference, REMARQ_EXT_INTERDITE);
    }

    ExpectLigne("DEBUT_MEMOIRES_REMARQUABLES", false);
    // Keys may be missing: an absent one adds no entry to the mode. The index is stored with the
    // value to tell later which key it belongs to.
    LireCles("FIN_MEMOIRES_REMARQUABLES", kClesMemoire, kNbClesMemoire, false, [&](int index) {
        uint32_t nombre = 0;
        uint32_t taille = 0;
        LireValeursMemoire(index, &nombre, &taille);
        mode->AddRemarqMem(static_cast<uint8_t>(index), nombre, taille);
    });

    ExpectLigne("DEBUT_PERFORMANCES_REMARQUABLES", false);
    // Same principle as for the memories, with the value passed before the index in AddRemarqPerf.
    LireCles("FIN_PERFORMANCES_REMARQUABLES", kClesCycle, kNbClesCycle, false, [&](int index) {
        mode->AddRemarqPerf(LireValeurCycle(index), static_cast<uint8_t>(index));
    });

    ExpectLigne("DEBUT_BLOCS_REMARQUABLES", false);
    for (;;) {
        SToken token = Premier(true, "FIN_BLOCS_REMARQUABLES");
        if (token.texte == "FIN_BLOCS_REMARQUABLES") {
            break;
        }
        Suite(token);
        // The first token of the line is a number, the block type, and not a keyword.
        auto type = static_cast<uint16_t>(Nombre(token.texte, 0, 0xFFFF));
        std::string mot;
        bool suite = NextToken(m_strLigne, mot, true);
        uint32_t regle = 0;
        if (mot == "INTERDITE") {
            regle = REGLE_INTERDITE;
        } else if (mot == "LIMITE") {
            regle = REGLE_LIMITE;
        } else {
            ThrowBadString(mot, 0);
        }
        std::vector<std::string> contraintes;
        uint16_t limite = type;
        bool premier = true;
        // Splits the rest of the line before the block is created. The tokens 20, LIMITE, 4 and
        // MAXLIGNELD:120 give type 20, limit 4 and one constraint.
        while (suite) {
            std::string element;
            suite = NextToken(m_strLigne, element, true);
            // Only the first element may be a bare number. A later one without a colon lands in
            // the constraints and is refused below.
            if (premier && element.find(':') == std::string::npos) {
                limite = static_cast<uint16_t>(Nombre(element, 0, 0xFFFF));
            } else {
                contraintes.push_back(element);
            }
            premier = false;
        }
        CDevRemarqBloc* bloc = mode->AddRemarqBloc(type, regle, limite);
        for (const std::string& contrainte : contraintes) {
            size_t colon = contrainte.find(':');
            if (colon == std::string::npos) {
                ThrowBadString(contrainte, 0);
            }
            // The cut is made at the first colon, so a value may itself contain one.
            std::string cle = contrainte.substr(0, colon);
            std::string valeur = contrainte.substr(colon + 1);
            if (cle == "MAXLIGNELD") {
                bloc->AddPropVal(PROP_MAXLIGNELD, static_cast<uint32_t>(Nombre(valeur, 0, INT32_MAX)));
            } else if (cle == "DEBUT_NUMERO" || cle == "LETTRE") {
                // Both keys take exactly one character; an empty value is refused as well.
                if (valeur.size() != 1) {
                    ThrowBadString(contrainte, 0);
                }
                if (cle == "LETTRE") {
                    // Stores the character code itself: LETTRE:A gives 65.
                    bloc->AddPropVal(PROP_LETTRE, static_cast<uint8_t>(valeur[0]));
                } else {
                    // Stores the position in the table: '1' gives 0, 'A' gives 9, and 'J' gives 17
                    // because the table has no 'I'.
                    const char* position = std::strchr(kCaracteresNumero, valeur[0]);
                    bloc->AddPropVal(PROP_DEBUT_NUMERO,
                                     position ? static_cast<uint32_t>(position - kCaracteresNumero) : 0);
                }
            } else if (cle == "EXTENSION") {
                bloc->AddPropVal(PROP_EXTENSION, valeur == "XCS1" ? 1 : valeur == "XCS2" ? 2 : 0);
            } else {
                // Other keys share one property and their name is not kept. Negative values are
                // allowed and wrap in the cast: -1 is stored as 4294967295.
                bloc->AddPropVal(PROP_AUTRE, static_cast<uint32_t>(Nombre(valeur, INT32_MIN, UINT32_MAX)));
            }
        }
        // Closes the property list with an end marker, also when the block has no constraint.
        bloc->AddPropVal(PROP_FIN, PROP_FIN);
    }
    ExpectLigne("FIN_MODEFONC", false);
}

void CDevCatalogue::LireExtensions()
{
    ExpectLigne("CATALOGUE_DES_EXTENSIONS", false);
    // Each turn reads one line, which either opens a group or closes the section.
    while (DebutGroupe(Premier(true, "FIN_CATALOGUE_EXTENSION"), "FIN_CATALOGUE_EXTENSION")) {
        LireGroupeExtensions();
    }
}

// Works like LireGroupeControleurs: one device per reference, the description read into the last
// one and then copied. The code is limited to a byte here, where a module's may take 16 bits.
void CDevCatalogue::LireGroupeExtensions()
{
    std::vector<CDevBase*> groupe;
    CDevExtension* extension = nullptr;
    SToken ligne;
    while (ReferenceEquivalente(&ligne)) {
        std::string reference = Reference(ligne.texte);
        auto code = static_cast<uint8_t>(LireNombre(false, 0, 255));
        auto nouveau = std::make_unique<CDevExtension>();
        extension = nouveau.get();
        AddObjet(nouveau.release());
        groupe.push_back(extension);
        DevCopyFixed(extension->GetDesc().nom, sizeof extension->GetDesc().nom, reference);
        extension->GetDesc().code = code;
    }
    // As for modules, an empty group is refused before the pointer is used.
    if (!extension) {
        ThrowBadString("", -1);
    }
    SDescExtension& desc = extension->GetDesc();

    ExpectLigne("DEBUT_CARACTERISTIQUES", false);
    LireLigne("FIN_CARACTERISTIQUES");
    std::string famille = Suivant(true, false);
    // The family word is read as written, so only the exact spellings XCS1 and XCS2 give 1 and 2;
    // another word gives 0.
    desc.typeCatalogue = famille == "XCS1" ? 1 : famille == "XCS2" ? 2 : 0;
    desc.caracteristiques = static_cast<uint16_t>(LireNombre(true, 0, 0xFFFF));
    LireVersion(true, 2, desc.versionMaterielle);
    LireVersion(false, 2, desc.versionLogicielle);

    LireEntreesSorties(desc);

    ExpectLigne("PERFORMANCES_D_EXECUTION", false);
    ExpectLigne("CYCLE_NON_DISPO_LIE_XT", true);
    desc.cycleNonDispoLieXt = static_cast<uint32_t>(LireNombre(false, 0, INT32_MAX));
    ExpectLigne("FIN_PERFORMANCES_D_EXECUTION", false);
    ExpectLigne("FIN_CARACTERISTIQUES", false);

    // The type is derived from the catalogue type, so it can only be set once the family has been
    // read; the default link is set after it.
    extension->SetType(CDevExtension::NumExtensionToType(desc.typeCatalogue));
    extension->SetLiaisonDefaut();
    CopyToEquivalents(*extension, groupe, false);
    // The type and default link are set again on each device of the group, from that device's own
    // catalogue type, after the copy.
    for (CDevBase* autre : groupe) {
        auto* equivalent = static_cast<CDevExtension*>(autre);
        equivalent->SetType(CDevExtension::NumExtensionToType(equivalent->GetTypeCatalogue()));
        equivalent->SetLiaisonDefaut();
        // Equivalent references make the same share of the cycle unavailable.
        equivalent->GetDesc().cycleNonDispoLieXt = desc.cycleNonDispoLieXt;
    }
}

void CDevCatalogue::EnregistrerPerformances(SPerformances& perf)
{
    // Without a model the performance section is still parsed and checked, but its records go
    // nowhere.
    if (!m_pModeleLogique) {
        return;
    }
    // The optional callback may alter the record before the model receives it, hence the non-const
    // reference.
    if (m_CompleterPerformances) {
        m_CompleterPerformances(perf);
    }
    if (m_pModeleLogique->ModelePerf(LOGICDEFS_CMD_AJOUT_PERF, 0, perf.categorie, &perf, nullptr) != LOGICDEFS_OK) {
        // A refusal by the model stops the load, and the error names the category.
        Throw(3, platform::Format("%d", perf.categorie), "");
    }
}

// A record has no closing line of its own: it ends where the next category or the end of the
// section begins. With categories 1 and 2, record 1 is sent on reading the line of category 2, and
// record 2 on the closing line.
void CDevCatalogue::LirePerformances()
{
    ExpectLigne("CATALOGUE_DES_PERFORMANCES_Q2", false);
    auto perf = std::make_unique<SPerformances>();
    bool ouvert = false;
    for (;;) {
        SToken token = Premier(true, "FIN_CATALOGUE_PERFORMANCES");
        if (token.texte == "FIN_CATALOGUE_PERFORMANCES") {
            Seul(token);
            // Sends the last record; with no category in the section there is nothing to send.
            if (ouvert) {
                EnregistrerPerformances(*perf);
            }
            return;
        }
        if (token.texte == "CATEGORIE_PERFORMANCE") {
            Suite(token);
            auto categorie = static_cast<uint8_t>(LireNombre(false, 0, 255));
            if (ouvert) {
                EnregistrerPerformances(*perf);
            }
            // One buffer serves all the records, so it must be cleared after the previous one is
            // sent. This also brings nbEntrees back to 0.
            std::memset(perf.get(), 0, sizeof(SPerformances));
            perf->categorie = categorie;
            ouvert = true;
            continue;
        }
        // An entry line before the first category has no record to go into.
        if (!ouvert) {
            ThrowUnexpected(token.texte, "CATEGORIE_PERFORMANCE", 0);
        }
        // The count is tested before the reference to the next entry is formed.
        if (!token.suite || perf->nbEntrees >= PERF_NB_ENTREES) {
            ThrowBadString(token.texte, 0);
        }
        SPerformanceEntree& entree = perf->entrees[perf->nbEntrees];
        // Read into a local entry and copied in at the end, so a refused line leaves no
        // half-filled entry in the record.
        SPerformanceEntree lue{};
        lue.typeId = static_cast<uint16_t>(Nombre(token.texte, 0, 0xFFFF));
        LireVersion(true, 2, lue.version);
        std::string nom = Suivant(true, true);
        if (nom.size() > kMaxNomPerf) {
            ThrowTooLong(nom, static_cast<int>(kMaxNomPerf));
        }
        DevCopyFixed(lue.nom, sizeof lue.nom, nom);
        LireVersion(true, 3, lue.version3);
        lue.tempsExecution = static_cast<uint32_t>(LireNombre(false, 0, UINT32_MAX));
        entree = lue;
        ++perf->nbEntrees;
    }
}

// ---- Texts file -------------------------------------------------------------

void CDevCatalogue::LireTextes(const std::string& path)
{
    OuvrirFichier(path);
    uint16_t majeur = 0;
    uint16_t mineur = 0;
    ReadHeader(&majeur, &mineur);
    // Both numbers must equal those of the main file, which therefore has to be read first. A
    // texts file of another edition could name references that do not exist.
    if (majeur != m_nMajeurCatalogue || mineur != m_nMineurCatalogue) {
        ThrowFileVersion();
    }
    LireNomsCategories();
    LireNomsDevices(true);
    LireNomsDevices(false);
    Reset();
}

void CDevCatalogue::LireNomsCategories()
{
    ExpectLigne("CATALOGUE_DES_NOMS_DES_CATEGORIES_DE_CHOIX_Q2", false);
    int32_t numero = 0;
    while (DebutCategorie("FIN_CATALOGUE_DES_NOMS_DES_CATEGORIES_DE_CHOIX_Q2", &numero)) {
        // Texts can only be attached to a category of the main file; an unknown number is refused
        // with code 5. If a number was declared twice, the first category receives them.
        CDevGroupe* groupe = FindGroupe(numero);
        if (!groupe) {
            Throw(5, "", platform::Format("%s %d", "CATEGORIE_DE_CHOIX", numero));
        }
        LireLigne("FIN_CATEGORIE_DE_CHOIX");
        std::string texte1 = Suivant(false, true);
        LireLigne("FIN_CATEGORIE_DE_CHOIX");
        std::string texte2 = Suivant(false, true);
        LireLigne("FIN_CATEGORIE_DE_CHOIX");
        std::string texte3 = Suivant(false, false);
        // The closing line is checked before the assignments, so a malformed category keeps its
        // former texts.
        ExpectLigne("FIN_CATEGORIE_DE_CHOIX", false);
        groupe->m_Texte1 = texte1;
        groupe->m_Texte2 = texte2;
        groupe->m_Texte3 = texte3;
    }
}

// Handles modules and extensions with one routine, as their sections differ only in keywords, kind
// and the mode texts. The group layout mirrors the main file: references first, then one
// description shared by all.
void CDevCatalogue::LireNomsDevices(bool modules)
{
    const char* debut = modules ? "CATALOGUE_DES_NOMS_DES_CONTROLEURS_Q2" : "CATALOGUE_DES_NOMS_DES_EXTENSIONS";
    const char* fin = modules ? "FIN_CATALOGUE_DES_NOMS_DES_CONTROLEURS_Q2" : "FIN_CATALOGUE_DES_NOMS_DES_EXTENSIONS";
    const uint32_t kind = modules ? OBJ_DEV_Q2 : OBJ_DEV_EXTENSION;
    ExpectLigne(debut, false);
    // The first group line is compared as written.
    SToken token = Premier(false, fin);
    while (DebutGroupe(token, fin)) {
        std::vector<CDevBase*> groupe;
        CDevBase* device = nullptr;
        SToken reference;
        while (ReferenceEquivalente(&reference)) {
            // The search is limited to the kind of the section, so an extension name in the module
            // section is refused as unknown.
            device = FindObjetByNom(reference.texte, kind);
            if (!device) {
                Throw(5, "", platform::Format("%s %s", LoadLangString(modules ? TXT_MODULE : TXT_EXTENSION).c_str(),
                                              reference.texte.c_str()));
            }
            std::string libelle = Blancs(Suivant(true, true));
            std::string commentaire = Blancs(Suivant(false, false));
            // The label belongs to the single reference, whereas the texts read after the list go
            // to the last device and are then copied.
            device->SetLibelle(libelle);
            device->SetCommentaire(commentaire);
            groupe.push_back(device);
        }
        if (!device) {
            ThrowBadString("", -1);
        }

        ExpectLigne("DEBUT_CARACTERISTIQUES", false);
        LireLigne("FIN_CARACTERISTIQUES");
        std::string ligne1 = Suivant(true, true);
        std::string ligne2 = Suivant(true, true);
        std::string ligne3 = Suivant(false, true);
        // A lone underscore marks an empty field, because each of the three tokens has to be
        // present on the line.
        device->SetCaracteristiques(ligne1 == "_" ? std::string() : Blancs(ligne1),
                                    ligne2 == "_" ? std::string() : Blancs(ligne2));
        device->SetDescription(Blancs(ligne3));

        // The first turn reads the inputs and the second the outputs; both sections must be
        // present, in that order.
        for (int sens = 0; sens < 2; ++sens) {
            ExpectLigne(sens == 0 ? "ENTREES" : "SORTIES", false);
            const char* motFin = sens == 0 ? "FIN_ENTREES" : "FIN_SORTIES";
            std::string texte;
            for (;;) {
                SToken ligne = Premier(false, motFin);
                if (Upper(ligne.texte) == motFin) {
                    Seul(ligne);
                    break;
                }
                Seul(ligne);
                // Each line is one token and ends with a line break, the separator GetLigneES
                // looks for when it returns a line by index.
                texte += Blancs(ligne.texte) + "\n";
            }
            if (sens == 0) {
                device->SetTexteEntrees(texte);
            } else {
                device->SetTexteSorties(texte);
            }
        }

        SToken suite = Premier(true, "FIN_CARACTERISTIQUES");
        // Mode texts are optional and only accepted for modules; in the extension section the
        // keyword would fail the test for the closing line.
        if (modules && suite.texte == "DEBUT_MODEFONC") {
            Seul(suite);
            // The cast is sound because the device was found with kind OBJ_DEV_Q2 when modules is
            // true.
            auto* module = static_cast<CDevQ2*>(device);
            for (;;) {
                SToken ligne = Premier(true, "FIN_MODEFONC");
                if (ligne.texte == "FIN_MODEFONC") {
                    Seul(ligne);
                    break;
                }
                Suite(ligne);
                auto numero = static_cast<uint16_t>(Nombre(ligne.texte, 0, 0xFFFF));
                std::string texte = Blancs(Suivant(false, false));
                // A mode number the module does not have is passed over without an error, unlike
                // an unknown reference.
                if (CDevModeFonc* mode = module->FindModeFonc(numero)) {
                    mode->m_TexteLangue.m_Texte = texte;
                }
            }
            suite = Premier(true, "FIN_CARACTERISTIQUES");
        }
        if (suite.texte != "FIN_CARACTERISTIQUES") {
            ThrowUnexpected(suite.texte, "FIN_CARACTERISTIQUES", 0);
        }
        Seul(suite);
        // Texts only, so each equivalent keeps the label read on its own line.
        CopyToEquivalents(*device, groupe, true);
        token = Premier(true, fin);
    }
}

// ---- Registration -----------------------------------------------------------

void CDevCatalogue::Enregistrer(const std::string& fichier)
{
    // Equivalent references share one description under the same keys: the
    // logic model keeps one block per key, so a key already registered (by
    // an equivalent of the same file, or an earlier load) is left as it is.
    // A refusal names the catalogue file the device comes from.
    const auto refus = [&fichier](const std::string& nom) {
        return CBaseCatalogException(2, -1, nom, "", 0, fichier);
    };
    for (CBaseObjet* objet : DevObjets(*this)) {
        if (auto* module = dynamic_cast<CDevQ2*>(objet)) {
            // The key is the low byte of the module code: 0x0112 gives 0x12.
            const auto code = static_cast<uint8_t>(module->GetCode() & 0xFF);
            auto existant = std::make_unique<SDescModule>();
            // Errors are silenced for the look-up only, since a key that is not there yet is the
            // normal case on a first load. The former setting is put back before the add, so a
            // real refusal can be reported.
            bool report = m_pModeleLogique->SetReportErrors(false);
            uint32_t lu = m_pModeleLogique->ModeleQ2(LOGICDEFS_CMD_LECTURE_MODULE, code, existant.get());
            m_pModeleLogique->SetReportErrors(report);
            // The add is attempted only when the read fails; the existing block itself is not
            // compared or used.
            if (lu != LOGICDEFS_OK &&
                m_pModeleLogique->ModeleQ2(LOGICDEFS_CMD_AJOUT_MODULE, code, &module->GetDesc()) != LOGICDEFS_OK) {
                throw refus(module->GetNom());
            }
        } else if (auto* extension = dynamic_cast<CDevExtension*>(objet)) {
            SDescExtension& desc = extension->GetDesc();
            // The label comes from the texts file, so the designation can only be filled now, just
            // before the description is handed over.
            DevCopyFixed(desc.designation, sizeof desc.designation, extension->GetLibelle());
            const auto type = static_cast<uint8_t>(desc.typeCatalogue);
            auto existant = std::make_unique<SDescExtension>();
            bool report = m_pModeleLogique->SetReportErrors(false);
            // An extension is keyed by catalogue type and code together, so the same code may
            // exist once under each type.
            uint32_t lu = m_pModeleLogique->ModeleX(LOGICDEFS_CMD_LECTURE_EXTENSION, type, desc.code, existant.get());
            m_pModeleLogique->SetReportErrors(report);
            if (lu != LOGICDEFS_OK &&
                m_pModeleLogique->ModeleX(LOGICDEFS_CMD_AJOUT_EXTENSION, type, desc.code, &desc) != LOGICDEFS_OK) {
                throw refus(extension->GetNom());
            }
        }
    }
}
