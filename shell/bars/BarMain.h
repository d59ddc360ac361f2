#pragma once
// The main bar of the main frame: new, open and save, the program check
// (its face tells whether the ladder program checks clean), help, the zoom
// box of the active view, the working mode written in large letters, the
// three mode buttons and the animation of the link with the module.
#include "bars/Q2ToolBar.h"

class QComboBox;
class QTimer;

// The link animation: a ring of dots that turns while the module runs and
// stands still on its first picture otherwise.
class CIhmAnimationComm : public QWidget {
    Q_OBJECT
public:
    enum : int { kCote = 37, kImages = 8 };
    explicit CIhmAnimationComm(QWidget* parent = nullptr);
    void Jouer(bool jouer);
    bool IsEnCours() const;
    int GetImage() const { return m_nImage; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* m_pTimer;
    int m_nImage = 0;
};

class CIhmQ2BarMain : public CIhmQ2ToolBar {
    Q_OBJECT
public:
    enum : uint32_t {
        ID_NOUVEAU = 57600,
        ID_OUVRIR = 57601,
        ID_ENREGISTRER = 57603,
        ID_COHERENCE = 32980,
        ID_AIDE = 57670,
        ID_ZOOM = 32773,
        ID_MODE = 32991,
        ID_EDITION = 32811,
        ID_SIMULATION = 32812,
        ID_MONITORING = 32813,
        ID_ANIMATION = 33112,
        IDB_COHERENCE_ERREUR = 847,
    };
    enum : int { kHauteur = 37, kLargeurZoom = 65, kPointsMode = 15 };

    // commande: the main frame's command of an id; the bar's buttons run it.
    CIhmQ2BarMain(const QString& titre, FnCommande commande, QWidget* parent = nullptr);

    // The working mode's caption, in the large font of the mode button.
    void SetModeCaption(const QString& texte);
    CIhmQ2Button* GetBoutonMode() const;
    QComboBox* GetZoom() const { return m_pZoom; }
    CIhmAnimationComm* GetAnimation() const { return m_pAnimation; }
    // The check button shows its other face while the program has warnings.
    void SetCoherence(bool coherent);

protected:
    bool InitItems() override;

private:
    QComboBox* m_pZoom = nullptr;
    CIhmAnimationComm* m_pAnimation = nullptr;
};
