#pragma once
// The function bar of an FBD editing frame: one skinned button per family
// of function types (inputs, functions, steps, logic, outputs), its caption
// painted on its faces; pressing one opens the function palette of that
// family under it.
#include <QToolBar>

#include <cstdint>
#include <functional>
#include <map>

class CIhmQ2Button;

class CIhmQ2BarFct : public QToolBar {
    Q_OBJECT
public:
    // The bar's buttons, and their pictures: normal, pressed and hover,
    // disabled (the caption is painted over them).
    enum : uint32_t {
        ID_ENTREES = 32961,
        ID_SORTIES = 32962,
        ID_LOGIQUE = 32963,
        ID_SFC = 32964,
        ID_FBD = 32965,
        IDB_NORMAL = 460,
        IDB_INACTIF = 461,
        IDB_ENFONCE = 462,
    };
    enum : int { kHauteur = 37 };

    // clic: the frame's answer to a button (its command id and the button).
    CIhmQ2BarFct(const QString& titre, std::function<void(uint32_t, QWidget*)> clic, QWidget* parent = nullptr);

    // The family of function types of a button (0 for another id).
    static uint32_t FamilleDe(uint32_t id);
    // The button of a command, null when the bar has none.
    CIhmQ2Button* GetBouton(uint32_t id) const;

private:
    std::map<uint32_t, CIhmQ2Button*> m_boutons;
};
