#pragma once
// The parameters view of a ladder program: the function elements in use,
// one row each with their number, name, label, type, preset, lock and
// comment; a header click sorts a column (descending first, then
// ascending), a double click opens the element's parameters.
#include <QWidget>

#include <array>
#include <memory>
#include <cstdint>
#include <vector>

class CFctBase;
class CIhmCtrlList;
class QTreeWidgetItem;

// The list of used functions: short (the parameters view) without the
// current value column, full with it.
class CIhmFonctUtilListCtrl {
public:
    enum : int { kCourt = 1, kComplet = 0 };
    explicit CIhmFonctUtilListCtrl(CIhmCtrlList* liste);

    void InitColonnes(int mode);
    void AjouteFonction(CFctBase* bloc);
    // The rows of the block (every row when null) show its texts again.
    void RafraichitFonction(CFctBase* bloc);
    // Sorts on a displayed column; a column outside the list does nothing.
    void Trier(int colonne);
    // Opens the parameters (or, on "Courante", the value editor) of a row.
    void OuvrirLigne(QTreeWidgetItem* item, int colonne);
    CFctBase* GetBloc(int ligne) const;
    CIhmCtrlList* GetListe() const { return m_pListe; }
    int GetLargeurTotale() const { return m_nLargeur; }

private:
    CIhmCtrlList* m_pListe;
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
