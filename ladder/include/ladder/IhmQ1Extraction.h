#pragma once
// The reader of previous-generation ladder projects (".qrn"): a tagged,
// line-oriented text read line by line, with fixed tag names, order and line
// counts. Load turns the file into an extraction (rung lines, vertical links,
// element settings, module identity, properties and print settings) that the
// import then converts into a new ladder project. The file is untrusted:
// every number is checked before use and any damage makes Load fail with
// nothing kept that the import could half-apply.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBaseFile;

inline constexpr int Q1_NB_CELLULES = 7;
inline constexpr int Q1_NB_PROPRIETES = 17;   // 6 module properties, 11 print settings
inline constexpr int Q1_NB_PROP_MODULE = 6;
inline constexpr int Q1_NB_PROP_IMPRESSION = 11;
inline constexpr int Q1_LIGNES_PAR_PAGE = 4;

// One rung line of the old program: its number (-1 until read), its comment
// and seven cells: empty, "-" (a wire), an element name (letter and number
// character, lower case for an inverted contact) or a coil (function
// character and element name).
class CIhmQ1Ligne {
public:
    int32_t m_nNumero = -1;
    std::string m_strCommentaire;
    std::array<std::string, Q1_NB_CELLULES> m_Cellules;
};

// The vertical links of one page: three values 0..15, one bit per line.
struct SIhmQ1Liens {
    int32_t m_nPage = 0;
    std::array<int32_t, 3> m_Valeurs{};
};

// The saved settings of one element.
struct SIhmQ1FctParam {
    std::string m_strNom;
    std::string m_strCommentaire;
    std::string m_strValeur;
    std::string m_strRemanence;
};

// The display variables of an old text element: filled by the import.
struct SIhmQ1DisplayVar {
    std::string m_strNomTexte;
    std::array<std::string, 2> m_Variables;
    std::array<char, 2> m_Formats{};
};

// What the reader needs of the chosen module: its input names (every group
// name of its description, upper-cased, in order) and its 16-bit analogue
// input names. The caller resolves a current module reference to them from
// the catalogue (an empty or unknown reference gives the default module).
struct SIhmQ1Module {
    std::string m_strReference;
    std::vector<std::string> m_Entrees;
    std::vector<std::string> m_EntreesS16;
};
using Q1ModuleLookup = std::function<SIhmQ1Module(const std::string& reference)>;

// One row of the module table: previous-generation reference, the current
// reference that replaces it, and the input shift.
struct SIhmQ1Correspondance {
    const char* m_pAncienne;
    const char* m_pNouvelle;
    int32_t m_nDecalage;
};
extern const std::array<SIhmQ1Correspondance, 16> g_Q1TableModules;

class CIhmQ1Extraction {
public:
    explicit CIhmQ1Extraction(std::string fichier, Q1ModuleLookup lookup = {});
    ~CIhmQ1Extraction();
    CIhmQ1Extraction(const CIhmQ1Extraction&) = delete;
    CIhmQ1Extraction& operator=(const CIhmQ1Extraction&) = delete;

    // Reads the whole file; true when every section was read. On false the
    // lists are emptied. The file is closed on return.
    bool Load();
    // The same from the file's bytes, read beforehand (on a worker).
    bool Load(std::vector<uint8_t> octets);

    // Renumbers an old input name for the chosen module (kept with a shift
    // of 0, a 16-bit analogue input, or a number outside the module's list).
    std::string ConvertEntree(const std::string& nom) const;

    const std::string& GetFichier() const { return m_strFichier; }
    const std::string& GetReferenceModule() const { return m_strRefModule; }
    const SIhmQ1Module& GetModule() const { return m_Module; }
    int32_t GetDecalageEntrees() const { return m_nDecalage; }
    // Strings 0-5 the module properties, 6-16 the print settings; empty
    // until Load created them.
    const std::vector<std::string>& GetProprietes() const { return m_Proprietes; }
    const std::vector<std::unique_ptr<CIhmQ1Ligne>>& GetLignes() const { return m_Lignes; }
    const std::vector<std::unique_ptr<SIhmQ1Liens>>& GetLiens() const { return m_Liens; }
    const std::vector<std::unique_ptr<SIhmQ1FctParam>>& GetParams() const { return m_Params; }
    const std::vector<std::string>& GetNomsUtilises() const { return m_NomsUtilises; }
    std::vector<std::unique_ptr<SIhmQ1DisplayVar>>& GetDisplayVars() { return m_DisplayVars; }

    // The text rules of the format, shared with tests.
    static std::string ValeurEntre(const std::string& ligne, const std::string& ouvrant, const std::string& fermant);
    static std::string PremiereBalise(const std::string& ligne);
    static std::string ValeurBalisee(const std::string& ligne);
    static std::string DecoderEntites(std::string texte);

private:
    bool LireLigne(std::string& ligne);
    bool AllerA(std::string& ligne, const std::string& cherche);
    bool LireMultiLigne(const std::string& premiere, const std::string& ouvrant, const std::string& fermant,
                        std::string& valeur);
    bool LireRacine();
    bool LireVersion();
    bool LireIdentite();
    bool LireProprietes();
    bool LireProgramme();
    bool LirePage(int32_t page);
    bool LireBlocLigne();
    void LireCellules(const std::string& valeur, CIhmQ1Ligne& ligne);
    bool LireLiens(int32_t page);
    bool LireParametres();
    bool LireEntree(const std::string& ligneEntree);
    bool LireImpression();
    void AjouterNom(const std::string& nom);

    std::string m_strFichier;
    Q1ModuleLookup m_Lookup;
    std::unique_ptr<CBaseFile> m_pFile;
    bool m_bOuvert = false;
    bool m_bFin = false;
    std::string m_strRefModule;
    SIhmQ1Module m_Module;
    std::vector<std::string> m_Proprietes;
    std::vector<std::unique_ptr<CIhmQ1Ligne>> m_Lignes;
    std::vector<std::unique_ptr<SIhmQ1Liens>> m_Liens;
    std::vector<std::unique_ptr<SIhmQ1FctParam>> m_Params;
    std::vector<std::string> m_NomsUtilises;
    std::vector<std::unique_ptr<SIhmQ1DisplayVar>> m_DisplayVars;
    int32_t m_nDecalage = 0;
};
