#pragma once
// The ladder project document: the project document of a ladder program,
// whose rung grid (the graph's block of type 159) holds the cells. It checks
// that every cell of the rungs is connected, counts the use of the elements,
// refreshes the rung view's live states and keeps the view's cells linked
// to their elements. The rung view plugs in through IIhmVueLd.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "documents/IhmProjetDoc.h"

#include "ladder/StatistiqueLadder.h"

class CFctLdDispatcher;

// One finding of a program check: its text id, the formatted text and the
// rung cell it is about (row and column, -1 when none).
struct SIhmResultatCheck {
    uint32_t id = 0;
    std::string texte;
    int ligne = -1;
    int colonne = -1;
};

// What the ladder document asks of its rung editing view.
class IIhmVueLd {
public:
    virtual ~IIhmVueLd() = default;
    // Subscribes the view's cells to the elements the grid shows.
    virtual void UpdateLiensLd() = 0;
    // Marks the cells of an element index for a redraw of their state.
    virtual void MarquerElement(uint16_t index) = 0;
    // Repaints the marked cells (all of them after UpdateLiensLd).
    virtual void RedrawEtats() = 0;
    // The column bars of the view's frame follow the program.
    virtual void UpdateBarres() = 0;
};

// The statistics record of one element: its display text and the
// identifier of its graph object (kept under key 0 of its letter's family).
class CIhmStatistiqueESLd : public CStatistiqueESComposantLadder {
public:
    std::string m_strTexte;
    uint16_t m_nIdObjet = 0;
};

class CIhmLdDoc : public CIhmProjetDoc {
public:
    // Compared live words, and the whole live area copied.
    static constexpr size_t kMotsCompares = 512;

    CIhmLdDoc();
    ~CIhmLdDoc() override;

    // The rung editing view (not owned), null when none.
    void SetVueLd(IIhmVueLd* vue) { m_pVueLd = vue; }
    IIhmVueLd* GetVueLd() const { return m_pVueLd; }

    // The graph's rung grid, null without one.
    CFctLdDispatcher* GetGrille() const;

    // Row comments a document brought along before its rung view existed
    // (an imported project): the view takes them once, when it is built.
    void SetCommentairesLignes(std::map<int, std::string> commentaires) { m_CommentairesLignes = std::move(commentaires); }
    std::map<int, std::string> PrendreCommentairesLignes() { return std::exchange(m_CommentairesLignes, {}); }
    // Rows of the rung grid, 0 without a grid.
    int GetNbLignes() const;

    // The view rebuilds its links to the grid's elements, then the bars.
    void AfficherVues() override;
    void OnDocModifie(int dropLast) override;
    void UpdateBarres();
    void UpdateLiensLd();

    // Every cell of the rungs is joined on its left and right, and every
    // vertical link joins something (41007 to 41011, one finding per fault).
    bool CheckLiensLd(std::vector<SIhmResultatCheck>& resultats) const;
    // The rung lines and the components used and offered.
    void RemplirRapport(SIhmRapportCompilation& rapport) const override;
    // The one check of a ladder program, run by the coherence bar and before
    // every compilation: the rung check (findings into resultats) and the
    // own check of every element shown in the rungs (warnings into the
    // list, which may be null), all run, results ANDed.
    bool CheckProgramme(std::vector<SIhmResultatCheck>& resultats, CListeWarnings* warnings);
    // CheckProgramme; when it refuses, its findings are shown.
    bool ControlerProgramme() override;

    // During simulation or supervision: the cells whose live values changed
    // since the last call are redrawn; a forced rung grid rebuilds the links.
    void RefreshLdValeurs();
    // The previous live copy is dropped (a new run starts).
    void ResetValeursPrecedentes() { m_bPrecedentsValides = false; }

    // Use of the elements by the rungs: totals = rows; per letter (family
    // count = elements used), per element number a CIhmStatistiqueESLd.
    // False without grid.
    bool ComputeStatistiquesES(CStatistiqueLadder& stats) const;

private:
    IIhmVueLd* m_pVueLd = nullptr;
    std::map<int, std::string> m_CommentairesLignes;
    bool m_bPrecedentsValides = false;
    std::vector<uint32_t> m_Precedents;
};
