#pragma once
// A dockable bar that hosts one panel (the coherence list, a function bar,
// the block list): docked on any side of its frame, floated, moved by its
// title and closed by its own button. It remembers its size apart for
// horizontal docking (a height), vertical docking (a width) and floating,
// and takes the size of the place it goes to. Docked, only its breadth is
// dragged: bars sharing a side do not share its length out by a drag.
#include <QDockWidget>

#include <cstdint>

class QMainWindow;

class CIhmDialogBar : public QDockWidget {
    Q_OBJECT
public:
    enum : int { kMinimum = 32, kBord = 6, kMarge = 3 };

    // The bar around a panel (the bar owns it), named by its bar id so that
    // the frame's saved dock state finds it again.
    CIhmDialogBar(const QString& titre, QWidget* panneau, uint32_t id, QMainWindow* cadre);

    QWidget* GetPanneau() const { return widget(); }
    uint32_t GetId() const { return m_nId; }
    // The three remembered sizes.
    QSize GetTailleHorizontale() const { return m_tailleH; }
    QSize GetTailleVerticale() const { return m_tailleV; }
    QSize GetTailleFlottante() const { return m_tailleF; }
    // Whether the bar stands at the top or the bottom of its frame.
    bool IsHorizontale() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The bar went to another place: it takes that place's size.
    void AppliquerTaille();

    uint32_t m_nId;
    QMainWindow* m_pCadre;
    QSize m_tailleH;
    QSize m_tailleV;
    QSize m_tailleF;
    bool m_bApplique = false;
};
