#pragma once
// The bridge between a program graph and the compiler's and decompiler's
// program model: the graph's header and every block's exchange record filled
// from the blocks (FBD blocks, ladder elements and the rung grid), the
// identifiers the compiler gave the pins written back into the blocks, and a
// decompiled model turned back into blocks, links and a header.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "abi/ProgramModel.h"

class CFctBase;
class CFctGraphe;
struct SFctData;

// Where one block goes when a read-back program is laid out on a sheet.
struct SFctPlacement {
    CFctBase* pBloc = nullptr;
    int x = 0;
    int y = 0;
};

// A program model built from a graph; it owns every record it points at and
// keeps, for each record, the data record it was made from.
class CFctModeleCompil {
public:
    CFctModeleCompil();
    CFctModeleCompil(const CFctModeleCompil&) = delete;
    CFctModeleCompil& operator=(const CFctModeleCompil&) = delete;

    // Fills the model from the graph: the header's 260 bytes, the extended
    // blocks as the configuration list and the block table as the function
    // list (same slots), each block's pins, links, operand and parameter
    // edition values. The graph must outlive the model's use.
    void Build(const CFctGraphe& graphe);

    // After a compilation: each output's and operand's identifier becomes its
    // pin's address word, each parameter's identifier the spare word of its
    // value record, and the resource counters go back into the graph's header.
    void RendreAdresses(CFctGraphe& graphe) const;

    // The generation rank the compiler gave a block's record; 0 when the
    // record is not in the model or was not compiled.
    uint32_t GetRang(const SFctData* data) const;

    SModeleProgramme& Modele() { return *m_pModele; }
    const SModeleProgramme& Modele() const { return *m_pModele; }

private:
    SFctCompil* Remplir(const SFctData& data, const CFctBase* bloc);
    void Relier();
    // Each time-program modifier fed by a time switch is joined to the
    // switch's second output entry (index 1) instead of its output.
    void RelierModifTimeProg();
    char* Label(const char* texte);

    std::unique_ptr<SModeleProgramme> m_pModele;
    struct SBloc {
        SFctData* data = nullptr;
        std::unique_ptr<SFctCompil> compil;
    };
    std::vector<SBloc> m_Blocs;
    // Records of an earlier build, cleared, for the next one: a record is
    // large and mostly unused, and a fresh one would be zero-filled whole.
    std::vector<std::unique_ptr<SFctCompil>> m_Reserve;
    std::deque<std::array<char, COMPIL_TAILLE_LABEL>> m_Labels;
    std::deque<SLienEntree> m_LiensEntrees;
    std::deque<SLienSortie> m_LiensSorties;
    std::deque<SLienOperande> m_LiensOperandes;
    std::deque<SLienParam> m_LiensParams;
    // The link record of each output and third-group pin record of the graph.
    std::unordered_map<const void*, void*> m_Sources;
};
