#pragma once
// The status bar of the editing frames, on the navy brush: the program
// configuration button, the show/hide button of the simulation recorder
// and, on the right, the module reference and the references of its
// extensions as caption buttons. The ladder frame's bar also holds the rows
// gauge of the rungs and the show/hide buttons of its element bars.
#include "bars/Q2ToolBar.h"

class CIhmQ2BarStatus : public CIhmQ2ToolBar {
    Q_OBJECT
public:
    enum : uint32_t {
        ID_CONFIGURATION = 33111,
        ID_MAGNETO = 33001,
        ID_MODULE = 32976,
        ID_EXTENSION1 = 32977,
        ID_EXTENSION2 = 32978,
        ID_EXTENSION3 = 32979,
        ID_JAUGE = 32772,
        ID_ENTREES = 32995,
        ID_TOUCHES = 32998,
        ID_BOBINES = 32996,
        ID_SORTIES = 32997,
        ID_ANALOGIQUES = 32999,
        ID_BLOCS = 33000,
    };
    enum : int { kHauteur = 37, kLargeurJauge = 240, kHauteurJauge = 28 };
    // The gauge of the ladder bar, made as a child of the bar's strip.
    using FnJauge = std::function<QWidget*(QWidget* parent)>;

    // Without a gauge maker: the bar of the FBD frames; with one: the
    // ladder frame's bar. commande: the main frame's command of an id.
    CIhmQ2BarStatus(const QString& titre, FnCommande commande, FnJauge jauge = {}, QWidget* parent = nullptr);

    bool IsAvecJauge() const { return bool(m_jauge); }
    // The caption of a text button (the module or an extension reference).
    void SetTexte(uint32_t id, const QString& texte);
    QString GetTexte(uint32_t id) const;
    QWidget* GetJauge() const { return GetItem(ID_JAUGE); }
    // Hides the show/hide buttons of the element bars and the program
    // configuration button.
    void HideAffichageButtons();

protected:
    bool InitItems() override;

private:
    FnJauge m_jauge;
};
