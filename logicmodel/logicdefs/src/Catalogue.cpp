// Parsing of the compiled-in catalogue text and expansion of its rows into
// full definition records.
#include "Catalogue.h"

#include "platform/Text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

namespace logicdefs {

namespace {

// Cursor over zero-terminated text that it neither owns nor copies. ParseCatalogue calls token
// until it returns false, then finLigne to move to the next line; token itself never crosses a
// newline.
struct Lexer {
    const char* p;
    bool fin() const { return *p == '\0'; }
    void blancs() {
        while (*p == ' ' || *p == '\t') ++p;
    }
    // Next token of the line: a quoted string (quotes removed) or a bare word.
    // Returns false at the end of the line.
    bool token(std::string& out, bool& quoted) {
        blancs();
        out.clear();
        quoted = false;
        if (*p == '\0' || *p == '\n' || *p == '#') return false;
        if (*p == '"') {
            quoted = true;
            ++p;
            while (*p != '\0' && *p != '\n' && *p != '"') out += *p++;
            if (*p != '"') return false;
            ++p;
            return true;
        }
        while (*p != '\0' && *p != '\n' && *p != ' ' && *p != '\t') out += *p++;
        return true;
    }
    void finLigne() {
        while (*p != '\0' && *p != '\n') ++p;
        if (*p == '\n') ++p;
    }
};

bool Nombre(const std::string& s, uint32_t& v) {
    // Testing the first character keeps out the leading spaces and signs that strtoull would
    // accept, such as "-1", which it would wrap to a huge number.
    if (s.empty() || !std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    char* fin = nullptr;
    unsigned long long n = std::strtoull(s.c_str(), &fin, 10);
    // fin must have reached the end, so "12x" fails. Overflow yields ULLONG_MAX, which the range
    // test refuses as well.
    if (*fin != '\0' || n > 0xFFFFFFFFull) return false;
    v = static_cast<uint32_t>(n);
    return true;
}

// A value word: unsigned, or negative (stored sign-extended, as for -32768).
bool Valeur(const std::string& s, uint32_t& v) {
    if (!s.empty() && s[0] == '-') {
        uint32_t n = 0;
        if (!Nombre(s.substr(1), n) || n > 0x80000000u) return false;
        // Negated in 64 bits, then cut to 32: 32768 becomes -32768, stored as 0xFFFF8000. The
        // limit above allows values down to -2147483648.
        v = static_cast<uint32_t>(-static_cast<int64_t>(n));
        return true;
    }
    return Nombre(s, v);
}

void Copier(char* dst, size_t taille, const std::string& src) {
    // Clearing first fills the tail with zeros, and at most taille - 1 bytes are copied, so the
    // text ends in a zero even when cut. taille must be at least 1.
    std::memset(dst, 0, taille);
    std::memcpy(dst, src.data(), src.size() < taille - 1 ? src.size() : taille - 1);
}

} // namespace

// Works line by line: the tokens are collected with a flag telling which were quoted, then the
// first word picks the branch. TYPE and ALIAS append an entry, the element keywords add to the
// last entry. On failure types keeps the rows read so far, and the caller has to discard them.
bool ParseCatalogue(const char* texte, std::vector<TypeDef>& types, std::string& erreur) {
    types.clear();
    Lexer lx{texte};
    int ligne = 0;
    auto echec = [&](const std::string& quoi) {
        erreur = "line " + std::to_string(ligne) + ": " + quoi;
        return false;
    };
    while (!lx.fin()) {
        ++ligne;
        std::vector<std::pair<std::string, bool>> toks;
        std::string t;
        bool q = false;
        while (lx.token(t, q)) toks.emplace_back(t, q);
        lx.blancs();
        if (*lx.p == '"') return echec("unterminated string");
        lx.finLigne();
        if (toks.empty()) continue;
        const std::string& mot = toks[0].first;

        // Named options "key=value" after the positional tokens.
        auto options = [&](size_t debut, auto&& appliquer) -> bool {
            // appliquer receives the key and the text after the first '=', which is empty for a
            // bare flag. A quoted token is refused even if its text looks like an option.
            for (size_t i = debut; i < toks.size(); ++i) {
                const std::string& o = toks[i].first;
                size_t eq = o.find('=');
                std::string cle = eq == std::string::npos ? o : o.substr(0, eq);
                std::string val = eq == std::string::npos ? "" : o.substr(eq + 1);
                if (toks[i].second || !appliquer(cle, val)) return echec("bad option '" + o + "'");
            }
            return true;
        };

        if (mot == "TYPE") {
            uint32_t id = 0;
            if (toks.size() < 3 || !Nombre(toks[1].first, id) || id == 0 || id > 199 || !toks[2].second)
                return echec("TYPE <id> \"<name>\" expected");
            // The last entry holds the highest id, so this one test refuses both duplicates and
            // rows out of order.
            if (!types.empty() && types.back().entryId >= id) return echec("ids must ascend");
            TypeDef td;
            td.entryId = td.recordId = static_cast<uint16_t>(id);
            td.nom = toks[2].first;
            if (td.nom.size() >= DEF_TAILLE_NOM) return echec("name too long");
            td.bibliotheque = id >= 151 ? "Q2DC55" : "Q2DC51";
            td.classeES = "NON_CONNECTEE";
            bool ok = options(3, [&](const std::string& k, const std::string& v) {
                uint32_t n = 0;
                if (k == "lib" && !v.empty() && v.size() < 32) td.bibliotheque = v;
                else if (k == "io" && !v.empty() && v.size() < 32) td.classeES = v;
                else if (k == "record" && Nombre(v, n) && n > 0 && n < 0x10000) td.recordId = static_cast<uint16_t>(n);
                else if (k == "init" && v.empty()) td.valeurInit = 1;
                else if (k == "out" && v.empty()) td.blocSortie = 1;
                else if (k == "genA" && v.empty()) td.codeGenA = 1;
                else return false;
                return true;
            });
            if (!ok) return false;
            types.push_back(std::move(td));
            continue;
        }
        if (mot == "ALIAS") {
            uint32_t id = 0, cible = 0;
            if (toks.size() != 3 || !Nombre(toks[1].first, id) || !Nombre(toks[2].first, cible) || id > 199)
                return echec("ALIAS <id> <target> expected");
            if (!types.empty() && types.back().entryId >= id) return echec("ids must ascend");
            const TypeDef* t2 = nullptr;
            for (const auto& x : types)
                if (x.entryId == cible) t2 = &x;
            if (t2 == nullptr) return echec("alias of an unknown type");
            // A copy, because entryId changes and t2 points into types, where push_back may move
            // the entries. It takes the target's elements as read so far. Element lines placed
            // after an ALIAS go to this copy, not to the target.
            TypeDef td = *t2;
            td.entryId = static_cast<uint16_t>(id);
            types.push_back(std::move(td));
            continue;
        }
        if (types.empty()) return echec("element before any TYPE");
        TypeDef& td = types.back();
        std::vector<ElementDef>* liste = nullptr;
        size_t maxi = 0, maxLabel = DEF_TAILLE_LABEL - 1;
        std::string genre = mot;
        bool plage = false;
        // A trailing * turns any of the five kinds into a numbered run; it is stripped so that the
        // kind is matched in one place.
        if (!genre.empty() && genre.back() == '*') {
            plage = true;
            genre.pop_back();
        }
        if (genre == "IN") liste = &td.entrees, maxi = DEF_NB_MAX_ENTREES;
        else if (genre == "OUT") liste = &td.sorties, maxi = DEF_NB_MAX_SORTIES;
        else if (genre == "OP") liste = &td.operandes, maxi = DEF_NB_MAX_OPERANDES;
        else if (genre == "PAR") liste = &td.params, maxi = DEF_NB_MAX_PARAMS;
        else if (genre == "VI") liste = &td.varInternes, maxi = DEF_NB_MAX_VAR_INTERNES, maxLabel = DEF_TAILLE_LABEL_VI - 1;
        else return echec("unknown keyword '" + mot + "'");

        // "KIND "label" type opts" or, for a numbered run, "KIND* first last "fmt%d" type opts".
        size_t pos = 1;
        // Left at 0 and 0 for a single element, so the loop at the end runs exactly once.
        uint32_t premier = 0, dernier = 0;
        if (plage) {
            if (toks.size() < 3 || !Nombre(toks[1].first, premier) || !Nombre(toks[2].first, dernier) || premier > dernier)
                return echec("range <first> <last> expected");
            pos = 3;
        }
        ElementDef e;
        if (toks.size() < pos + 2 || !toks[pos].second || !Nombre(toks[pos + 1].first, e.type))
            return echec("\"<label>\" <type> expected");
        std::string format = toks[pos].first;
        bool ok = options(pos + 2, [&](const std::string& k, const std::string& v) {
            uint32_t n = 0;
            // A value is required here, so a bare key fails. Negative numbers suit v and lo, but
            // ret=-1 becomes 0xFFFFFFFF, exceeds the limit below and is refused.
            if (!Valeur(v, n)) return false;
            if (k == "v") e.valeur = n;
            else if (k == "lo") e.borne = n;
            else if (k == "ret" && n < (genre == "VI" ? 0x100u : 0x10000u)) e.recup = static_cast<uint16_t>(n);
            else if (k == "link" && n < (genre == "VI" ? 0x100u : 0x10000u)) e.lien = static_cast<uint16_t>(n);
            else return false;
            return true;
        });
        if (!ok) return false;
        // ConstruireRecord copies these two for outputs and internal variables only; on other
        // kinds they would be lost.
        if (genre != "OUT" && genre != "VI" && (e.recup != 0 || e.lien != 0))
            return echec("ret/link only on outputs and internal variables");
        for (uint32_t n = premier; n <= dernier; ++n) {
            ElementDef x = e;
            if (plage) {
                // PAR* 1 3 gives n = 1, 2, 3, each formatted into its own label, while type and
                // options are shared through e.
                std::optional<std::string> label = platform::FormatChecked(format, {n});
                if (!label) return echec("label format");
                x.label = std::move(*label);
            } else {
                x.label = format;
            }
            if (x.label.empty() || x.label.size() > maxLabel) return echec("label length");
            // Checked before each push, so a run that is too long fails part way, with its first
            // elements already in the list.
            if (liste->size() >= maxi) return echec("too many " + genre);
            liste->push_back(std::move(x));
        }
    }
    return true;
}

// The static list is filled on the first call and lives to the end of the program without
// changing, so pointers to its rows stay usable; the definitions table keeps such pointers.
const std::vector<TypeDef>& CatalogueIntegre() noexcept {
    static const std::vector<TypeDef> catalogue = [] {
        std::vector<TypeDef> types;
        std::string erreur;
        try {
            if (!ParseCatalogue(kCatalogueTexte, types, erreur)) types.clear();
        } catch (...) {
            // An exception leaving a noexcept function would end the program; it becomes an empty
            // list, just like a parse error.
            types.clear();
        }
        return types;
    }();
    return catalogue;
}

void ConstruireRecord(const TypeDef& t, SDefFonction& rec) noexcept {
    // Zeroing first covers the padding, the other fields of unused slots and the bytes after each
    // label.
    std::memset(&rec, 0, sizeof rec);
    Copier(rec.nom, sizeof rec.nom, t.nom);
    // The record id, not the entry id: a record built from an alias carries its target's id.
    rec.typeId = t.recordId;
    rec.valeurInit = t.valeurInit;
    rec.nbEntrees = static_cast<uint8_t>(t.entrees.size());
    rec.nbSorties = static_cast<uint8_t>(t.sorties.size());
    rec.nbOperandes = static_cast<uint8_t>(t.operandes.size());
    rec.nbParams = static_cast<uint16_t>(t.params.size());
    rec.nbVarInternes = static_cast<uint8_t>(t.varInternes.size());

    auto pins = [](SDefPin* slots, int n, const std::vector<ElementDef>& v) {
        for (int i = 0; i < n; ++i) {
            SDefPin& s = slots[i];
            // Slots are packed from 0: with 2 inputs, slots 0 and 1 come from the row and the
            // later ones get the filler label.
            if (static_cast<size_t>(i) < v.size()) {
                Copier(s.label, sizeof s.label, v[i].label);
                s.typeDonnee = v[i].type;
                s.borne = v[i].borne;
                s.valeur = v[i].valeur;
            } else {
                std::memcpy(s.label, "NULL", 5);
            }
        }
    };
    pins(rec.entrees, DEF_NB_MAX_ENTREES, t.entrees);
    pins(rec.operandes, DEF_NB_MAX_OPERANDES, t.operandes);
    pins(rec.params, DEF_NB_MAX_PARAMS, t.params);
    for (int i = 0; i < DEF_NB_MAX_SORTIES; ++i) {
        SDefSortie& s = rec.sorties[i];
        if (static_cast<size_t>(i) < t.sorties.size()) {
            const ElementDef& e = t.sorties[i];
            Copier(s.label, sizeof s.label, e.label);
            s.typeDonnee = e.type;
            s.valeurInit = e.valeur;
            s.numParamRecup = e.recup;
            s.numEntreeLien = e.lien;
        } else {
            std::memcpy(s.label, "NULL", 5);
        }
    }
    for (int i = 0; i < DEF_NB_MAX_VAR_INTERNES; ++i) {
        SDefVarInterne& s = rec.varInternes[i];
        if (static_cast<size_t>(i) < t.varInternes.size()) {
            const ElementDef& e = t.varInternes[i];
            Copier(s.label, sizeof s.label, e.label);
            s.typeDonnee = e.type;
            s.valeurInit = e.valeur;
            // No bits are lost: for internal variables the parser accepts ret and link only below
            // 0x100, since they are stored as bytes here.
            s.numParamRecup = static_cast<uint8_t>(e.recup);
            s.numEntreeLien = static_cast<uint8_t>(e.lien);
        } else {
            std::memcpy(s.label, "NULL", 5);
        }
    }
    // Set on every record built here; a user definition is copied whole and keeps its caller's
    // value.
    rec.integre = 1;
    rec.codeGenA = t.codeGenA;
    Copier(rec.bibliotheque, sizeof rec.bibliotheque, t.bibliotheque);
    Copier(rec.classeES, sizeof rec.classeES, t.classeES);
    rec.blocSortie = t.blocSortie;
}

} // namespace logicdefs
