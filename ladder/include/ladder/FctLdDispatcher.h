#pragma once
// The rung grid of a ladder program (type 159): rows of 6 cells and the
// family records, all held in the block's parameter words so that the grid
// is saved, copied and undone like any parameter set.
//
// Words: 0 the row count R (low byte), 1 the record count (low byte), then
// cell (r, c) at 6r + c + 2, then the records from 6R + 2, each
// {w0 first key, w1 second key, w2 count, w3 first-number character,
// w4 base item index, w5 n, n sub-item letters}.
//
// Cell word: bits 0-9 item index (0 empty, 1 wire, 2 and up an element
// item), 10 second key, 11 kept, 12-13 compile bits, 14 link down, 15 link up.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "ladder/FctStandardLD.h"

inline constexpr uint16_t LD_TYPE_DISPATCHER = 159;
inline constexpr int LD_NB_COLONNES = 6;
inline constexpr int LD_COLONNE_BOBINE = 5;
inline constexpr int LD_NB_MAX_ENREGISTREMENTS = 50;

enum : uint16_t {
    LD_CELLULE_ITEM = 0x03FF,
    LD_CELLULE_FLAG = 0x0400,
    LD_CELLULE_NORM_BAS = 0x1000,
    LD_CELLULE_NORM_HAUT = 0x2000,
    LD_CELLULE_LIEN_B = 0x4000, // link to the row below
    LD_CELLULE_LIEN_A = 0x8000, // link to the row above
};

// Kinds given to the grid's parameter entries.
enum : uint32_t {
    LD_KIND_MOT = 7,
    LD_KIND_MOT_LIBRE = 8,
};

// Results of ExportGrilleLd.
enum : int {
    LD_EXPORT_SANS_GRILLE = 85,
    LD_EXPORT_TROP_ENREGISTREMENTS = 86,
};

struct SExportGrilleLd {
    struct SEntree {
        uint32_t nCle1 = 0;
        uint32_t nCle2 = 0;
        uint8_t nNombre = 0;
        uint32_t nPremier = 0;
        uint8_t nSousElements = 0;
    };
    uint8_t nCount = 0;
    std::array<SEntree, LD_NB_MAX_ENREGISTREMENTS> entrees{};
};

class CFctLdDispatcher : public CFctStandard<LD_TYPE_DISPATCHER>, public IFctFamilleLd {
public:
    CFctLdDispatcher();

    // ------------------------------------------------ slots of the block
    void ResolveReferences() override;
    const SEnregistrementLd& GetFamilleLd() const override;
    uint32_t GetMnemonique() const override;
    uint32_t GetBitmap() const override { return 0; }
    uint32_t GetBitmapEntree(int) const override { return 0; }
    uint32_t GetBitmapSortie(int) const override { return 0; }
    bool IsBitmapEntreeSortieDiff(int) const override { return false; }
    int GetNbEntreesBitmap() const override { return 0; }
    // Loads the shared definition, then names the descriptions of the words
    // in use "P1", "P2", ...; 0 when no definition could be had.
    int LoadDescriptor() override;
    uint16_t GetNbParams() const override { return FCT_NB_PARAMS; }

    // ------------------------------------------------ cells
    int GetNbLignes() const { return static_cast<int>(Mot(0) & 0xFF); }
    bool IsDansGrille(int r, int c) const { return r >= 0 && c >= 0 && r < GetNbLignes() && c < LD_NB_COLONNES; }
    // The cell word without bits 10 and 11; 0 outside the grid.
    uint16_t GetCellule(int r, int c) const;
    void SetCelluleBits(int r, int c, uint16_t mask, uint16_t value);
    void ClearCellule(int r, int c);
    void SetLienA(int r, int c, bool on) { SetCelluleBits(r, c, LD_CELLULE_LIEN_A, on ? LD_CELLULE_LIEN_A : 0); }
    void SetLienB(int r, int c, bool on) { SetCelluleBits(r, c, LD_CELLULE_LIEN_B, on ? LD_CELLULE_LIEN_B : 0); }
    bool IsLienA(int r, int c) const { return (GetCellule(r, c) & LD_CELLULE_LIEN_A) != 0; }
    bool IsLienB(int r, int c) const { return (GetCellule(r, c) & LD_CELLULE_LIEN_B) != 0; }
    void SetCelluleOccupee(int r, int c, int v);
    bool IsCelluleOccupee(int r, int c) const { return (GetCellule(r, c) & LD_CELLULE_ITEM) == 1; }
    void SetCelluleFlag(int r, int c, bool on);
    bool IsCelluleFlag(int r, int c) const;
    void SetCelluleElement(int r, int c, uint32_t key, uint8_t p);
    void SetCelluleSousElement(int r, int c, uint32_t key, uint8_t p, uint8_t s);
    // The element shown in the cell: its key (second key with bit 10),
    // number position and sub-item (0 its own item, k + 1 sub-item k).
    bool DecodeCellule(int r, int c, uint32_t& key, uint8_t& p, uint8_t* sub = nullptr,
                       SEnregistrementLd* record = nullptr) const;
    bool FindCellule(int& r, int& c, uint16_t index) const;
    // The element block shown in the cell, null when none or no graph.
    CFctBase* GetBlocCellule(int r, int c) const;

    // ------------------------------------------------ records
    uint16_t GetFinGrille() const;
    void ReadEnregistrement(uint16_t o, SEnregistrementLd& image) const;
    void WriteEnregistrement(uint16_t o, const SEnregistrementLd& image);
    void GetNextEnregistrement(uint16_t& o, SEnregistrementLd& image) const;
    void AddEnregistrement(const SEnregistrementLd& image);
    bool FindEnregistrement(uint32_t key, uint8_t p, uint16_t& o, SEnregistrementLd& image) const;
    uint16_t GetIndexElement(uint32_t key, uint8_t p, uint8_t s) const;
    uint16_t GetPremierEnregistrement() const { return static_cast<uint16_t>(6 * GetNbLignes() + 2); }
    // The records of family letter `ancienne` take the letter `nouvelle`
    // (and its lower case as their second key when they have one).
    void RenommeFamille(uint32_t ancienne, uint32_t nouvelle);

    // ------------------------------------------------ whole grid
    void InitGrille(int lignes);
    void CopieGrille(const CFctLdDispatcher& old);
    // The compile step's rewrite of bits 12-15 of every cell.
    void NormaliseLiens();
    // Frees the parameter entries past the words in use.
    void LibereParamsInutiles();
    // After a load: the words in use that the shared definition leaves
    // without a type take the kinds the grid writes them with.
    void RestaurerGenres();

private:
    uint32_t Mot(int k) const { return GetParamMot(k); }
    uint16_t CelluleBrute(int r, int c) const;
    void SetMot(int k, uint32_t value, uint32_t kind);
    // Shows item offset of element (key, p) in the cell: 0 its own item.
    void SetCelluleItem(int r, int c, uint32_t key, uint8_t p, int offset);
    // Walks the records in order: f(offset, image) answers true to stop.
    template <typename F>
    bool ForEachEnregistrement(F f) const;
};

class CDevModeFonc;

// Builds the ladder structure of a program for a module's working mode: a new
// rung grid of the mode's row count, then, for each element family the mode
// allows (its letter, count, first number and extension flag), the family's
// elements, numbered and given their physical pins, its record in the grid
// and its group; the records' base items are then computed. An element of
// the reuse list that already bears a number is taken from the list into the
// graph instead of a new one. An older grid's cells are copied into the new
// grid, and the older grid is removed and deleted. Returns the new grid, or
// null when the mode allows no rung grid (nothing is changed then).
CFctLdDispatcher* CreateElementsLd(CFctGraphe& graphe, const CDevModeFonc& mode, IFctDocument* document,
                                   std::vector<CFctBase*>* reutilises = nullptr);

// The groups of the element families the mode allows, in the mode's order
// (the order CreateElementsLd gives them): the order of the family buttons
// and of the texts view. A group the graph already has stays where it is.
void CreateGroupesLd(CFctGraphe& graphe, const CDevModeFonc& mode);

// A program made when the module's catalogue named a family with another
// letter: its elements of that family and their grid records take the
// letter the mode names, so that the module's screens name them as the
// workshop does. An element whose type the mode gives one family only is
// renumbered, unless its new number is taken.
void RenumeroteElementsLd(CFctGraphe& graphe, const CDevModeFonc& mode);

// The element numbers that CreateElementsLd gives for a mode (an element of
// another number would be deleted); none when the mode has no rung grid
// (nothing would change).
std::optional<std::set<uint16_t>> NumerosElementsLd(const CDevModeFonc& mode);

// Pos of a number character in the element-number alphabet, 0 when absent.
int LdPositionNumero(uint32_t c);
// Copies the families of the first rung grid among the graph's 256 data
// records into the table; 85 without a grid, 86 with more than 50 records.
int ExportGrilleLd(SFctData* const* blocs, SExportGrilleLd& table);
// The base item index of the family of element block number b, from the
// export table; items are allocated densely from 2 in record order.
uint16_t CalcIndexBaseLd(const SExportGrilleLd& table, uint16_t numero);
