#pragma once
// The panel of the function blocks bar of a ladder frame while the program
// runs: the function blocks of the program, one row each, with their
// current values. A double click on "Courante" opens the block's live value
// editor; anywhere else on a row, its parameters.
#include <QWidget>

#include <memory>
#include <vector>

class CFctBase;
class CIhmFonctUtilListCtrl;
class QTimer;

class CIhmBlocBarreFonct : public QWidget {
    Q_OBJECT
public:
    enum : int { ID_LISTE = 8450, kHauteur = 150 };

    explicit CIhmBlocBarreFonct(QWidget* parent = nullptr);
    ~CIhmBlocBarreFonct() override;

    // One row for each block, in order.
    void FillList(const std::vector<CFctBase*>& fonctions);
    // Selects the row of a block (none when null).
    void SetSelection(CFctBase* bloc);
    CIhmFonctUtilListCtrl& GetListe() { return *m_pListe; }
    // The rows show the blocks' values as they are now.
    void Rafraichir();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    std::unique_ptr<CIhmFonctUtilListCtrl> m_pListe;
    // The current values follow the run while the bar shows.
    QTimer* m_pRafraichir;
};
