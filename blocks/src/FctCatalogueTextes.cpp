/*
 * Reads the text catalogue of one language and gives each block prototype its name, choices and
 * pin texts. Load opens the file and hands it to Parse, which checks the version, then takes the
 * entries one after another until the closing keyword. The language and the expected version are
 * shared by all readers, so they have to be set before Load is called. A file that cannot be
 * opened makes Load return 0, while wrong contents are reported through the Throw calls.
 */
#include "blocks/FctCatalogueTextes.h"

#include <cstdlib>
#include <vector>

#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "core/DevCatalogue.h"
#include "core/LangString.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace {

struct SEtat {
    unsigned langue = 0;
    bool versionFixee = false;
    uint16_t majeure = 0;
    uint16_t mineure = 0;
};

SEtat& Etat()
{
    // Built on first use and kept until the program ends, so a setting made through one reader
    // holds for the next.
    static SEtat etat;
    return etat;
}

const char* const kDebut = "CATALOGUE_DES_NOMS_DE_FONCTIONS_STANDARD";
const char* const kFin = "FIN_CATALOGUE_DES_NOMS_DE_FONCTIONS";

} // namespace

std::string CFctCatalogueTextes::GetDefaultPath(unsigned langue)
{
    return platform::ResolvePath(
        platform::JoinPath(CDevCatalogue::GetCatalogueFolder(), platform::Format(FCT_FICHIER_NOMS, langue)));
}

void CFctCatalogueTextes::SetLangue(unsigned langue)
{
    Etat().langue = langue;
}

void CFctCatalogueTextes::SetVersionAttendue(uint16_t majeure, uint16_t mineure)
{
    Etat().versionFixee = true;
    Etat().majeure = majeure;
    Etat().mineure = mineure;
}

void CFctCatalogueTextes::ClearVersionAttendue()
{
    Etat().versionFixee = false;
}

int CFctCatalogueTextes::Load(const char* path)
{
    // The language matters only here, when no path is given.
    const std::string chemin = path ? std::string(path) : GetDefaultPath(Etat().langue);
    m_bFin = false;
    if (!Open(chemin)) {
        MessageBoxLangFormat(IDS_FCT_ACCES_FICHIER, chemin, platform::MB_OK | platform::MB_ICONERROR);
        return 0;
    }
    Parse();
    return 1;
}

bool CFctCatalogueTextes::NextLine()
{
    if (m_bFin) {
        m_strLigne.clear();
        return false;
    }
    // The last line may arrive together with the end of the file, so it is still delivered and
    // only the next call fails. An empty line is answered with false, like the end.
    m_bFin = !ReadLine(m_strLigne);
    return !m_strLigne.empty();
}

std::string CFctCatalogueTextes::FirstToken()
{
    // Works on a copy and puts m_nToken back to -1, so that looking at the first word leaves the
    // line whole for Tokens.
    std::string rest = m_strLigne;
    std::string token;
    NextToken(rest, token, true);
    m_nToken = -1;
    return token;
}

namespace {

std::vector<std::string> Tokens(CBaseCatalogue& reader, std::string line)
{
    std::vector<std::string> tokens;
    std::string token;
    bool more = true;
    while (more && !line.empty()) {
        more = reader.NextToken(line, token, false);
        tokens.push_back(token);
    }
    return tokens;
}

std::string Join(const std::vector<std::string>& tokens)
{
    std::string text;
    for (size_t k = 0; k < tokens.size(); ++k) {
        text += (k ? ";" : "") + tokens[k];
    }
    return text;
}

} // namespace

void CFctCatalogueTextes::Parse()
{
    uint16_t majeure = 0;
    uint16_t mineure = 0;
    ReadHeader(&majeure, &mineure);
    if (Etat().versionFixee && (majeure != Etat().majeure || mineure != Etat().mineure)) {
        ThrowFileVersion();
    }
    if (!NextLine()) {
        ThrowUnexpected({}, kDebut, 0);
    }
    ExpectKeyword(kDebut, false);
    // have tells whether m_strLigne already holds the next entry: finding out if a CHOIX list
    // follows takes reading one line ahead.
    bool have = NextLine();
    for (;;) {
        if (!have) {
            ThrowUnexpected({}, kFin, 0);
        }
        if (FirstToken() == kFin) {
            return;
        }
        const std::string head = m_strLigne;
        const std::vector<std::string> tokens = Tokens(*this, head);
        char* end = nullptr;
        // A code counts only with at least two tokens, which is also what makes tokens[1] valid
        // further down. Codes outside 1 to 65535 find no prototype.
        const unsigned long code = tokens.size() >= 2 ? std::strtoul(tokens[0].c_str(), &end, 10) : 0;
        CFctBase* prototype =
            code > 0 && code <= 0xFFFF ? CFctGraphe::FindBlocParType(static_cast<uint16_t>(code)) : nullptr;
        if (prototype == nullptr) {
            ThrowBadString(head, 0);
        }
        std::string description = tokens[1] + ";" + (tokens.size() >= 3 ? tokens[2] : std::string());
        std::string entrees;
        std::string sorties;
        // The block's own pins decide which lines are expected: no inputs line for a block without
        // inputs, and a single line for outputs and auxiliary pins together.
        if (prototype->GetNbEntrees() != 0) {
            if (!NextLine()) {
                ThrowUnexpected({}, kFin, 0);
            }
            entrees = Join(Tokens(*this, m_strLigne));
        }
        if (prototype->GetNbSorties() != 0 || prototype->GetNbPinsAux() != 0) {
            if (!NextLine()) {
                ThrowUnexpected({}, kFin, 0);
            }
            sorties = Join(Tokens(*this, m_strLigne));
        }
        have = NextLine();
        if (have && FirstToken() == "CHOIX") {
            for (;;) {
                if (!NextLine()) {
                    ThrowUnexpected({}, "FIN_CHOIX", 0);
                }
                if (FirstToken() == "FIN_CHOIX") {
                    break;
                }
                const std::vector<std::string> choix = Tokens(*this, m_strLigne);
                if (choix.size() > 2) {
                    ThrowBadString(m_strLigne, 2);
                }
                // NextLine answers true only for a line with text, so choix[0] exists. Each choice
                // adds a line to the description, with an empty second part if none is given.
                description += "\n" + choix[0] + ";" + (choix.size() > 1 ? choix[1] : std::string());
            }
            have = NextLine();
        }
        for (char& c : description) {
            if (c == '_') {
                c = ' ';
            }
        }
        // Prototypes are filled one at a time, so an error further down leaves the earlier ones
        // already changed.
        prototype->SetDescriptions(description, entrees, sorties);
    }
}
