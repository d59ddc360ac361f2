#pragma once
// Internal state and passes of the compiler behind PROGBUILD.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include <vector>

#include "abi/LogicDefs.h"
#include "abi/ProgBuild.h"

namespace progbuild {

// Entries of the logic-model library, bound by name on the caller's handle.
struct Liaison {
    LogicDefsModeleLogiqueFn logique = nullptr;
    LogicDefsModeleQ2Fn q2 = nullptr;
    LogicDefsModeleXFn x = nullptr;
    LogicDefsModelePerfFn perf = nullptr;
};

// Binds the four entries; 0 or the result code of the first one missing.
int32_t Lier(void* handle, Liaison& liaison) noexcept;

inline constexpr uint32_t VALEUR_ABSENTE = 0xFFFFFFFFu;
inline constexpr uint8_t LIEN_NON_DECLARE = 255;

// Memory classes of identifiers.
enum Classe : uint32_t {
    CLASSE_SORTIE_BIT = 1,
    CLASSE_VI_BIT = 2,
    CLASSE_SORTIE_MOT = 3,
    CLASSE_VI_MOT = 4,
    CLASSE_PARAMETRE = 5,
};

// Where one value lives and how it is initialised.
struct SAllocation {
    uint32_t typeDonnee = 0;
    uint16_t identifiant = 0;
    uint8_t sansValeur = 0;      // the definition holds no initial value (-1)
    uint8_t taille = 0;          // 1, 2 or 4
    uint8_t valeur[10] = {};     // little-endian, unused bytes 0 (compared whole when sharing)
    uint16_t numParamRecup = 0;  // 1-based retention parameter, 0 none
    uint8_t numEntreeLien = 0;   // 1-based linked input, 0 none, 255 not declared
    uint8_t constante = 0;       // on an input: holds a constant of its own and is declared
    uint32_t classe = 0;

    uint32_t Valeur() const noexcept;
};

// Work entry of one generated block.
struct SFctTravail {
    uint16_t typeId = 0;
    char nom[26] = {};
    uint16_t numero = 0;
    uint8_t nbEntrees = 0;
    uint8_t nbSorties = 0;
    uint8_t nbOperandes = 0;
    uint16_t nbParams = 0;
    uint8_t nbVarInternes = 0;
    SAllocation entrees[COMPIL_NB_ENTREES];
    SAllocation sorties[COMPIL_NB_SORTIES];
    SAllocation operandes[COMPIL_NB_OPERANDES];
    std::vector<SAllocation> params;
    SAllocation varInternes[COMPIL_NB_VAR_INTERNES];
    int slot = -1;
};

// One section of the ladder dispatcher.
struct SSection {
    uint32_t numero = 32;
    uint8_t nbElements = 0;
    uint32_t premierCaractere = 32;
    uint8_t cellulesMoinsUn = 0;
};

enum class GroupePin : uint8_t { Entree, Sortie, Operande };

// Owner of a link record: block slot, pin group and index.
struct SPinRef {
    int slot = -1;
    GroupePin groupe = GroupePin::Entree;
    int index = 0;
};

class Compilateur {
public:
    // The definition records are fetched into the records of `reserve`,
    // which it lends from one compilation to the next (it grows as needed);
    // the work entries of the blocks are built in `travail`, lent the same way.
    Compilateur(const Liaison& liaison, SModeleProgramme& modele, bool ladder,
                const uint32_t* tableCaracteres, std::vector<std::unique_ptr<SDefFonction>>& reserve,
                std::vector<SFctTravail>& travail);

    // Runs the whole compilation into `image` and `rapport` (both cleared first).
    int32_t Compiler(const uint16_t* codeModule, const uint8_t* codeExt1, const uint8_t* codeExt2,
                     SImageProgramme& image, SRapportRessources& rapport);

private:
    // Model helpers.
    SFctCompil* Bloc(int slot) const noexcept { return m_modele.fonctions[slot]; }
    const SDefFonction* Definition(uint16_t typeId);
    void IndexerPins();
    const SPinRef* Proprietaire(const void* lien, GroupePin groupe) const noexcept;
    static uint32_t ValeurParam(const SFctCompil& b, int index) noexcept;

    // Charts and ranks (FBD).
    int32_t ControlerGrafcets(int32_t& avertissement);
    void NumeroterGrafcet(int depart, uint16_t numero);
    void JoindreInv();
    int32_t CalculerRangs();

    // Build pass.
    int32_t Construire();
    int32_t Balayage1(SFctTravail& w, SFctCompil& b, const SDefFonction& def, int n);
    int32_t Balayage2(SFctTravail& w, SFctCompil& b, const SDefFonction& def);
    int32_t AllouerSortie(SFctTravail& w, SFctCompil& b, const SDefFonction& def, int i);
    int32_t AllouerVarInterne(SFctTravail& w, SFctCompil& b, const SDefFonction& def, int i);
    int32_t AllouerOperande(SFctTravail& w, SFctCompil& b, const SDefFonction& def, int i);
    int32_t AllouerParam(SFctTravail& w, SFctCompil& b, int i, uint32_t code, uint32_t valeur,
                         bool sansValeur);
    int32_t AlignerPage(const std::vector<uint32_t>& codes);
    int32_t ControlerModifTimeProg(SFctTravail& w, SFctCompil& b, int n);
    // The "TIME_SW" whose second output feeds a time-program modifier
    // generated n-th, itself generated before it; null when there is none.
    const SFctCompil* TimeSwDuModif(const SFctCompil& b, int n) const;

    // Ladder.
    int32_t LireSections();
    int32_t Cellule(uint16_t numero, uint32_t& cellule) const;
    uint32_t TailleGrille() const noexcept;

    // Image writing.
    int32_t EcrireImage(SImageProgramme& image);
    int32_t Declarer(SImageProgramme& image, const SFctTravail& w, const SAllocation& a, int genre);

    // Resource check.
    int32_t ControlerRessources(const SDescModule& module, const uint8_t* codeExt1,
                                const uint8_t* codeExt2, SRapportRessources& rapport);
    bool SommeTemps(const SDescModule& module, uint64_t& somme);
    bool TestDispatcheur(const SFctCompil& dispatcheur, const SFctCompil& b) const;

    const Liaison& m_liaison;
    SModeleProgramme& m_modele;
    bool m_ladder;
    std::vector<uint32_t> m_caracteres;

    std::vector<std::unique_ptr<SDefFonction>>& m_reserve;
    size_t m_reserveUtilisee = 0;
    std::unordered_map<uint16_t, const SDefFonction*> m_definitions; // null: refused
    // Pins by link, sorted on the link (one allocation instead of a node per
    // pin); the first pin indexed for a link stands for it.
    std::vector<std::pair<const void*, SPinRef>> m_pins;
    std::vector<uint32_t> m_rangs;           // per slot
    std::vector<uint16_t> m_grafcet;         // per slot, chart number
    std::vector<uint8_t> m_blocGrafcet;      // per slot, takes part in a chart

    std::vector<SFctTravail>& m_travail;
    std::vector<int> m_travailDuSlot;        // per slot, work entry index or -1
    std::unordered_map<std::string, int> m_constantes; // shared constants by code and value

    uint16_t m_sortiesBit = 0;
    uint16_t m_sortiesMot = 0;
    uint16_t m_viBit = 0;
    uint16_t m_viMot = 0;
    uint16_t m_params = 0;
    uint16_t m_taillePage = 0;

    std::vector<SSection> m_sections;
    bool m_sectionsLues = false;

    uint32_t m_mots1 = 0;
    uint32_t m_mots2 = 0;
    uint64_t m_tailleZone1 = 0;              // area byte sizes for the resource check
    uint64_t m_tailleZone2 = 0;
    const SDescModule* m_module = nullptr;
};

} // namespace progbuild
