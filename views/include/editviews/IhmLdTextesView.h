#pragma once
// The texts view of a ladder program: every ladder element family by
// family, with its number, its name and its comment, the comment typed in
// place. A list box chooses between every element and the elements placed
// in the rungs.
#include "controls/IhmCtrlGrid.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class CFctBase;
class CIhmProjetDoc;
class QComboBox;

// The text-entry grid: group title rows across the whole width, element
// rows whose comment column alone is editable.
class CIhmGrilleSaisieTextes : public CIhmCtrlGrid {
public:
    // Cell data of the columns of a title row, and of the number and name
    // columns of an element row.
    static constexpr intptr_t kDataTitre = -3;
    static constexpr intptr_t kDataFige = -1;

    explicit CIhmGrilleSaisieTextes(QWidget* parent = nullptr);
    // The grid's window, laid out as the list shows it; false when it
    // cannot be made.
    bool Create(const CRect& rect, QWidget* parent, int id);

    // Widens the number column from its 25 pixels to its widest number
    // where the font needs more.
    void AjusteColonneNumeros();

    // Appends a group title row; returns its row.
    int AjouteGroupe(const std::string& titre);
    // Appends the row of an element, numbered from 1 within its group.
    int AjouteElement(int numero, CFctBase* element);
    CFctBase* GetElement(int ligne) const;
    bool IsTitre(int ligne) const;
    void OnDraw(CDC* dc) override;
    // The element of a number in the program as it is now (rows keep
    // numbers, not elements); without it the rows have no element.
    std::function<CFctBase*(uint16_t numero)> trouverElement;
    // The comment the user typed for the element of a number, when it
    // differs from the element's.
    std::function<void(uint16_t numero, const std::string& texte)> changerCommentaire;

protected:
    bool DrawCellText(CDC* dc, int row, int col, const std::string& text, const CRect& rect,
                      uint32_t format) override;
    void OnEditCell(int row, int col, CPoint point, unsigned ch) override;
    void OnEndEditCell(int row, int col, const std::string& text) override;
    void OnLButtonDown(CPoint point) override;
    void OnKeyDown(unsigned key) override;
    void OnRButtonUp(CPoint) override {}

private:
    int ElementProche(int ligne, int sens) const;
};

class CIhmLdTextesView : public QWidget {
    Q_OBJECT
public:
    enum : int { ID_LISTE = 5678, ID_GRILLE = 1234 };
    enum : uint32_t { kVue = 0x10000200 };

    explicit CIhmLdTextesView(CIhmProjetDoc* doc, QWidget* parent = nullptr);

    // The list again from the document's graph.
    void Remplir();
    // Scrolls the grid so that the title row of the group shows.
    void AfficheGroupe(int groupe);
    // 0: every element; 1: the elements in use.
    void SetFiltre(int filtre);
    int GetFiltre() const { return m_nFiltre; }

    CIhmGrilleSaisieTextes* GetGrille() const { return m_pGrille; }
    QComboBox* GetListe() const { return m_pListe; }
    const std::vector<unsigned>& GetLignesGroupes() const { return m_LignesGroupes; }
    // Copy, cut and paste act on the comment being edited only; false when
    // none is.
    bool CommandeEdition(uint32_t id);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The grid's client area resized (the window's size, or a scroll bar
    // come or gone): its last column fills it again.
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    CIhmProjetDoc* m_pDoc;
    QComboBox* m_pListe;
    CIhmGrilleSaisieTextes* m_pGrille;
    std::vector<unsigned> m_LignesGroupes;
    int m_nFiltre = 0;
};
