#pragma once
// The coherence bar's panel: the warnings of the last program check, one
// row each ("No", line, column, description, numbers as "%03d"); a double
// click selects the cells of the selected rows in the rung view. With no
// warning it shows "Rien à signaler".
#include "core/DevBase.h"

#include <QWidget>

#include <functional>
#include <list>
#include <utility>
#include <vector>

class CIhmCtrlList;

class CIhmBarreCoherence : public QWidget {
    Q_OBJECT
public:
    enum : uint32_t { ID_LISTE = 8450 };
    // A warning without a place.
    enum : uint16_t { kSansPosition = 0xFFFF };

    explicit CIhmBarreCoherence(QWidget* parent = nullptr);

    // Shows the warnings; the same warnings again change nothing (the list
    // and its selection stay).
    void SetWarnings(const std::list<CWarning>& warnings);
    const std::list<CWarning>& GetWarnings() const { return m_warnings; }
    // A last row: its number, line + 1, column + 1, the text; a row
    // without a place leaves line and column empty.
    void AddRow(int ligne, int colonne, const std::string& texte);
    void Clear();

    // The list, shown while the bar holds warnings.
    CIhmCtrlList* GetListe() const { return m_pListe; }
    // The cells (column, line) of the selected rows that have a place.
    std::vector<std::pair<int, int>> CellulesSelectionnees() const;
    // What a double click does with the selected rows' cells.
    void SetSelectionneur(std::function<void(const std::vector<std::pair<int, int>>&)> fn)
    {
        m_selectionneur = std::move(fn);
    }
    // The double click's work, with the rows selected now.
    void SelectionnerCellules();

    QSize sizeHint() const override { return {400, 120}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void AjusterColonnes();
    QRect ZoneListe() const;

    CIhmCtrlList* m_pListe;
    std::list<CWarning> m_warnings;
    std::function<void(const std::vector<std::pair<int, int>>&)> m_selectionneur;
};

// One warning from its text and its cell (line, column).
CWarning MakeWarning(const std::string& texte, int ligne, int colonne);
