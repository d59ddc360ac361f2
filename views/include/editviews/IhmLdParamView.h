#pragma once
// The parameters view of a ladder program: the function elements in use,
// one row each with their number, name, label, type, preset, lock and
// comment; a header click sorts a column (descending first, then
// ascending), a double click opens the element's parameters.
#include <QWidget>
#include <Qt>

#include <array>
#include <memory>
#include <cstdint>
#include <functional>
#include <vector>

class CFctBase;
class CFctGraphe;
class CIhmCtrlList;
class CIhmMonitorThread;
class QTreeWidgetItem;

// The list of used functions: short (the parameters view) without the
// current value column, full with it. Each row is drawn from its block's
// texts; in the full list the label of a block whose output is on is
// written in red (green on the selected row), and a clock's label starts
// with the clock glyph of the rung view.
class CIhmFonctUtilListCtrl {
public:
    enum : int { kCourt = 1, kComplet = 0 };
    // The item data of a row's first cell: the block's number (the block is
    // looked up in the program each time: an undo or a module change
    // replaces it), the row's number, and
    // (full list) whether the block's output was on at the last reading.
    enum : int { kRoleBloc = Qt::UserRole, kRoleNumero = Qt::UserRole + 1, kRoleActif = Qt::UserRole + 2 };
    // The label colours of a block whose output is on (COLORREF, BGR).
    static constexpr uint32_t kLabelActif = 0x5050FF;
    static constexpr uint32_t kLabelActifSelection = 0x00C800;

    explicit CIhmFonctUtilListCtrl(CIhmCtrlList* liste);

    void InitColonnes(int mode);
    // The list's own drawing of its rows (after the base list's).
    void InitOwnerDraw();
    void AjouteFonction(CFctBase* bloc);
    // The rows of the block (every row when null) show its texts again.
    void RafraichitFonction(CFctBase* bloc);
    // While a program runs, the monitoring thread writes the blocks' live
    // values: the rows read them while it waits. Null: nothing to wait for.
    void SetMoniteur(CIhmMonitorThread* moniteur) { m_pMoniteur = moniteur; }
    // The program whose blocks the rows show, asked each time a row's block
    // is needed; without it the rows have no block.
    void SetGraphe(std::function<CFctGraphe*()> graphe) { m_Graphe = std::move(graphe); }
    int GetMode() const { return m_nMode; }
    // The logical column shown at a displayed column, -1 outside the list.
    int GetColonneLogique(int colonne) const;
    // Sorts on a displayed column; a column outside the list does nothing.
    void Trier(int colonne);
    // Opens the parameters (or, on "Courante", the value editor) of a row.
    void OuvrirLigne(QTreeWidgetItem* item, int colonne);
    CFctBase* GetBloc(int ligne) const;
    CIhmCtrlList* GetListe() const { return m_pListe; }
    int GetLargeurTotale() const { return m_nLargeur; }

private:
    // The texts (and the output state) of a row from its block.
    void LireLigne(QTreeWidgetItem* item, CFctBase* bloc);
    // Takes the monitoring thread's lock (always true without a thread).
    bool Verrouiller(uint32_t attenteMs);
    void Deverrouiller();

    CIhmCtrlList* m_pListe;
    CIhmMonitorThread* m_pMoniteur = nullptr;
    std::function<CFctGraphe*()> m_Graphe;
    // The block of a row, null when the program no longer has it.
    CFctBase* BlocDe(const QTreeWidgetItem* item) const;
    int m_nMode = kCourt;
    std::vector<int> m_Colonnes;
    std::array<bool, 8> m_Descendant{};
    int m_nDerniere = -1;
    int m_nLargeur = 0;
};

class CIhmLdParamView : public QWidget {
    Q_OBJECT
public:
    enum : int { ID_LISTE = 8450 };
    enum : uint32_t { kVue = 0x10000100 };

    explicit CIhmLdParamView(QWidget* parent = nullptr);
    ~CIhmLdParamView() override;

    void Remplir(const std::vector<CFctBase*>& blocs);
    void RafraichitFonction(CFctBase* bloc);
    CIhmFonctUtilListCtrl& GetListe() { return *m_pListe; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    std::unique_ptr<CIhmFonctUtilListCtrl> m_pListe;
};
