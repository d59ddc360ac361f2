#pragma once
// The simulation bar of the main frame: a sentence around two numbers (the
// time between two simulation results and the display refresh period, or
// in monitoring the refresh period alone), then the buttons Pause/Run and
// power cut of the simulation, RUN and STOP of the module.
#include "bars/Q2ToolBar.h"

class IIhmProjetDoc;
class QLabel;
class QSpinBox;

class CIhmQ2BarSimu : public CIhmQ2ToolBar {
    Q_OBJECT
public:
    enum : uint32_t {
        ID_TEXTE_AVANT = 1202,
        ID_PAS = 1205,
        ID_SPIN_PAS = 1177,
        ID_TEXTE_MILIEU = 1201,
        ID_PERIODE = 1203,
        ID_SPIN_PERIODE = 1176,
        ID_TEXTE_APRES = 21112003,
        ID_PAUSE = 1295,
        ID_COUPURE = 1298,
        ID_RUN_MODULE = 32926,
        ID_STOP_MODULE = 32927,
        IDS_PHRASE_SIMU = 34323,
        IDS_PHRASE_SUPERVISION = 34321,
    };
    enum : int { kHauteur = 37 };

    // commande: the main frame's command of an id; the bar's buttons run it.
    CIhmQ2BarSimu(const QString& titre, FnCommande commande, QWidget* parent = nullptr);

    // The step of the simulation: the program's cycle multiplier times the
    // module's base period (ms); -1 without document, program or module.
    using FnPasBase = std::function<int()>;
    void SetPasBase(FnPasBase fn) { m_pasBase = std::move(fn); }
    // That step for a document.
    static int PasBaseDe(IIhmProjetDoc* doc);
    // Sets the bar up for a mode: the two numbers, the sentence around them
    // and which items show.
    void SetMode(int mode);
    int GetMode() const { return m_nMode; }

    QSpinBox* GetPeriode() const { return m_pPeriode; }
    QSpinBox* GetPas() const { return m_pPas; }
    QLabel* GetTexte(uint32_t id) const;
    // A sentence cut at its "%d" markers.
    static std::vector<std::string> Couper(const std::string& phrase);

protected:
    bool InitItems() override;

private:
    QLabel* NouveauTexte(uint32_t id);
    void PlacerTexte(uint32_t id, const std::string& texte);

    int m_nMode = 3;
    int m_nPasBase = -1;
    FnPasBase m_pasBase;
    QSpinBox* m_pPeriode = nullptr;
    QSpinBox* m_pPas = nullptr;
    bool m_bInitialisation = false;
};
