/*
 * Turns a previous-generation ladder project into the current ladder document. The import loads
 * the old file, matches its module to a catalogue entry and gives the document a copy set to
 * ladder mode, then the converter fills the graph and the grid. Cells go in first, then the
 * vertical links, then the comments, and the document refreshes its links and bars last. Blocks
 * are looked up in the document's graph, not created here, so an element the graph lacks is left
 * out of the grid.
 */
#include "editors/IhmQ1Import.h"

#include <cctype>
#include <memory>

#include "blocks/FctGraphe.h"
#include "core/DevCatalogue.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "core/LangString.h"
#include "editors/IhmLdDoc.h"
#include "ladder/FctLdDispatcher.h"
#include "ladder/IhmQ1Extraction.h"

namespace {

constexpr uint32_t IDS_REFERENCE_TEXT = 34278;
constexpr int kLienColonnes[3] = {0, 2, 4};
// Weights of a page's four lines in a link value, first line heaviest: 10 is 8 + 2, so the first
// and third lines are linked.
constexpr int kPoidsLiens[Q1_LIGNES_PAR_PAGE] = {8, 4, 2, 1};

// The current module the old reference names, or the catalogue's default: the
// first module that can be programmed in ladder.
const CDevQ2* ModuleCatalogue(const std::string& reference)
{
    if (!reference.empty()) {
        // A name that is not found, or an object of another type, gives null here and falls
        // through to the default.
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

// Passed to the extraction as its module lookup. With an unknown reference the names are those of
// the default module, and the returned reference is that module's; with no ladder module at all
// the result stays as constructed.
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
        // The kind is always a capital and selects the block; the cell letter keeps its case, so
        // "m" and "M" name the same block but give different cells.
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
    // Carries on from "9", which gives 8: "A" is 9 and "F" is 14. "0" is refused, since numbering
    // starts at "1".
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
    // Bounded by both the declared count and the array. The result is the position in the family's
    // list, not the code.
    for (int s = 0; s < famille.nSousElements && s < static_cast<int>(famille.sousElements.size()); ++s) {
        if (famille.sousElements[static_cast<size_t>(s)] == code) {
            return s;
        }
    }
    return -1;
}

class CConvertisseur {
public:
    CConvertisseur(const CIhmQ1Extraction& q1, CFctGraphe& graphe, CFctLdDispatcher& grille)
        : m_Q1(q1), m_Graphe(graphe), m_Grille(grille)
    {
    }

    void PlacerLignes()
    {
        for (const auto& ligne : m_Q1.GetLignes()) {
            // Rows beyond the new grid (or unnumbered lines) have no place.
            if (!m_Grille.IsDansGrille(ligne->m_nNumero, 0)) {
                continue;
            }
            for (int c = 0; c < Q1_NB_CELLULES; ++c) {
                PlacerCellule(ligne->m_nNumero, c, ligne->m_Cellules[static_cast<size_t>(c)]);
            }
        }
    }

    // False only when a link falls outside the grid. A page without its four lines ends the pass
    // with success, and the entries after it are not read.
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
                    // A link joins two neighbouring rows, so it is marked on both: side A of this
                    // row and side B of the row above. Row 0 has no row above.
                    if (r > 0) {
                        m_Grille.SetLienB(r - 1, kLienColonnes[k], true);
                    }
                }
            }
        }
        return true;
    }

    void CopierCommentaires()
    {
        if (m_Q1.GetParams().empty() || m_Q1.GetNomsUtilises().empty()) {
            return;
        }
        for (const auto& param : m_Q1.GetParams()) {
            if (param->m_strNom.size() != 2 || !std::isupper(static_cast<unsigned char>(param->m_strNom[0]))) {
                continue;
            }
            if (CFctBase* bloc = Element(param->m_strNom[0], param->m_strNom[1], true)) {
                bloc->SetCommentaire(param->m_strCommentaire);
            }
        }
    }

private:
    // The block for an old letter and number, or null. The two outputs are written once both
    // characters are valid, even if the graph then has no such block; otherwise they are
    // untouched.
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
        // Tested before the column limit: a coil goes to the coil column whatever cell it came
        // from.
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
            // "X3" in a later column gives 2, hence relay M number 18. Direct elements stop at 15,
            // so CopierCommentaires cannot replace the comment set here, which keeps the old name.
            const int n = NumeroElement(numero, true);
            if (n < 0) {
                return;
            }
            lettre = lettre == 'X' ? 'M' : 'm';
            CFctBase* relais = m_Graphe.GetBloc(CFctBase::MakeNumeroBlocLd('M', static_cast<uint8_t>(n + 16)));
            if (relais == nullptr) {
                return;
            }
            relais->SetCommentaire(LoadLangString(IDS_REFERENCE_TEXT) + " : " + texte);
            m_Grille.SetCelluleElement(r, c, static_cast<uint8_t>(lettre), static_cast<uint8_t>(relais->GetNumero() & 0xFF));
            return;
        }
        char cellule = 0;
        int n = 0;
        if (CFctBase* bloc = Element(lettre, numero, true, &cellule, &n)) {
            m_Grille.SetCelluleElement(r, c, static_cast<uint8_t>(cellule), static_cast<uint8_t>(n));
            (void)bloc;
        }
    }

    // Function, letter, number: "SM1" is function S on the first M. The sixteenth element "G" is
    // refused here, unlike in contacts.
    void PlacerBobine(int r, const std::string& texte)
    {
        char cellule = 0;
        int n = 0;
        CFctBase* bloc = Element(texte[1], texte[2], false, &cellule, &n);
        const SEnregistrementLd* famille = bloc != nullptr ? FindFamilleLd(bloc) : nullptr;
        if (famille == nullptr) {
            return;
        }
        const int s = SousElementBobine(*famille, texte[0]);
        if (s >= 0) {
            m_Grille.SetCelluleSousElement(r, LD_COLONNE_BOBINE, famille->nCle1, static_cast<uint8_t>(n),
                                           static_cast<uint8_t>(s));
        }
    }

    const CIhmQ1Extraction& m_Q1;
    CFctGraphe& m_Graphe;
    CFctLdDispatcher& m_Grille;
};

} // namespace

// Expects the document's module to be set already. When a link is refused, the cells and links
// placed so far stay in the document.
bool IhmConvertirQ1(const CIhmQ1Extraction& extraction, CIhmLdDoc& document)
{
    CFctGraphe* graphe = document.GetGraphe();
    CFctLdDispatcher* grille = document.GetGrille();
    if (graphe == nullptr || grille == nullptr) {
        return false;
    }
    CConvertisseur convertisseur(extraction, *graphe, *grille);
    convertisseur.PlacerLignes();
    if (!convertisseur.PlacerLiens()) {
        return false;
    }
    convertisseur.CopierCommentaires();
    document.UpdateLiensLd();
    document.UpdateBarres();
    return true;
}

// The document is first changed by SetModuleExtension; every earlier failure leaves it as it was.
bool IhmImporterQ1(CIhmProjetDoc& document, const std::string& path)
{
    auto* ld = dynamic_cast<CIhmLdDoc*>(&document);
    if (ld == nullptr) {
        return false;
    }
    CIhmQ1Extraction extraction(path, &EntreesModule);
    if (!extraction.Load()) {
        return false;
    }
    const CDevQ2* source = ModuleCatalogue(extraction.GetReferenceModule());
    if (source == nullptr) {
        return false;
    }
    // The catalogue entry is shared and const, so the ladder mode is set on a copy.
    auto module = std::make_unique<CDevQ2>();
    module->CopyModule(*source);
    module->SetModeFonc(static_cast<uint16_t>(FCT_LANGAGE_LADDER));
    if (!document.SetModuleExtension(*module, {})) {
        return false;
    }
    return IhmConvertirQ1(extraction, *ld);
}
