#pragma once
// The program cells of one element and what the checks read of them.
#include <cstdint>
#include <string>
#include <vector>

#include "ladder/FctLdDispatcher.h"
#include "ladder/LdServices.h"

struct SCelluleLd {
    int r = 0;
    int c = 0;
    bool bobine = false;  // in the coil column
    uint32_t code = 0;    // coil letter (sub-item letter of the family)
    uint32_t key = 0;     // key decoded from the grid (0 when it does not decode)
    uint8_t p = 0;        // element number position
};

class CContexteLd {
public:
    // Collects the element's program cells when the active document, the
    // element's graph and its rung grid exist.
    explicit CContexteLd(CFctBase* bloc);
    // False when a check must pass at once: no document, graph, grid or cell.
    bool IsActif() const { return m_pGrille != nullptr && !m_Cellules.empty(); }
    bool HasGrille() const { return m_pGrille != nullptr; }
    const std::vector<SCelluleLd>& Cellules() const { return m_Cellules; }
    IFctDocument* Document() const { return m_pDocument; }
    CFctGraphe* Graphe() const { return m_pGraphe; }

    // The cell's name (key and element number), with the coil letter in
    // front when asked and the cell is a coil.
    std::string Texte(const SCelluleLd& cell, bool code) const;
    // The cell left of a coil shows an element, is a wire, or carries one
    // of the given link bits.
    bool IsGaucheConnectee(const SCelluleLd& cell, uint16_t liens) const;
    // Appends a warning placed at the cell (nothing without a list).
    static void Warn(CListeWarnings* warnings, const SCelluleLd& cell, const std::string& message);
    // The language text id formatted with one text.
    static std::string Message(uint32_t id, const std::string& a);
    static std::string Message(uint32_t id, const std::string& a, const std::string& b);

private:
    CFctBase* m_pBloc = nullptr;
    IFctDocument* m_pDocument = nullptr;
    CFctGraphe* m_pGraphe = nullptr;
    CFctLdDispatcher* m_pGrille = nullptr;
    std::vector<SCelluleLd> m_Cellules;
};

// A value of the element by its key: a parameter of that exact key, else
// the third-group pin whose name starts with the key's first 3 characters
// (signed 16 bits); false when the element has neither.
bool GetValeurLd(const CFctBase* bloc, const char* cle, int32_t& valeur);
// The block whose output or third-group pin feeds the input, null when the
// input is not linked.
CFctBase* FindBlocSource(CFctGraphe* graphe, const SFctConnexion* entree);
// A name with its letters after the first in lower case.
std::string NomMinuscules(std::string s);
// Element-list columns 2 (the name), 6 (the lock: "Oui"/"Non") and 7 (the
// comment); every other column is empty.
std::string TexteColonneLd(CFctBase* bloc, int colonne);
