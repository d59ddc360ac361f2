#pragma once
// The edit bar of a ladder frame: four tab-like buttons, one for each view
// of the program (module-style entry, rung entry, parameters, texts), each
// with its caption painted on it; the tab of the view shown is pressed.
#include "bars/Q2ToolBar.h"

class CIhmQ2BarEdit : public CIhmQ2ToolBar {
    Q_OBJECT
public:
    enum : uint32_t {
        ID_SAISIE_QUARN = 32919,
        ID_SAISIE_LADDER = 32918,
        ID_PARAMETRES = 33113,
        ID_TEXTES = 33114,
        IDB_NORMAL = 830,
        IDB_ENFONCE = 831,
        IDB_INACTIF = 832,
        IDB_SURVOL = 833,
        IDB_FOND = 834,
    };

    // commande: the frame's action of each view; its text is the caption.
    CIhmQ2BarEdit(FnCommande commande, QWidget* parent = nullptr);

protected:
    bool InitItems() override;
};
