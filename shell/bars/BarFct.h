#pragma once
// The function bar of an FBD editing frame: one skinned button per family
// of function types (inputs, functions, steps, logic, outputs), its caption
// painted on its faces; pressing one opens the function palette of that
// family under it.
#include <QToolBar>

#include <array>
#include <cstdint>
#include <vector>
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

    // One button of a program's group of elements: command 32960 + the
    // group's index, its four pictures, its tooltip.
    struct SBoutonGroupe {
        uint32_t id = 0;
        std::array<uint32_t, 4> images{};
        QString bulle;
    };
    enum : uint32_t { ID_PREMIER_GROUPE = 32960 };

    // clic: the frame's answer to a button (its command id and the button).
    // The five families of FBD function types.
    CIhmQ2BarFct(const QString& titre, std::function<void(uint32_t, QWidget*)> clic, QWidget* parent = nullptr);
    // One button per group of a ladder program.
    CIhmQ2BarFct(const QString& titre, const std::vector<SBoutonGroupe>& groupes,
        std::function<void(uint32_t, QWidget*)> clic, QWidget* parent = nullptr);

    // The family of function types of a button (0 for another id).
    static uint32_t FamilleDe(uint32_t id);
    // The button of a command, null when the bar has none.
    CIhmQ2Button* GetBouton(uint32_t id) const;
    // One more group button at the end.
    void AjouterGroupe(const SBoutonGroupe& groupe, std::function<void(uint32_t, QWidget*)> clic);
    // The group buttons made again for these groups; nothing changes when
    // the bar already has exactly these buttons (ids, pictures, tooltips).
    // True when the buttons were made again.
    bool SetGroupes(const std::vector<SBoutonGroupe>& groupes, std::function<void(uint32_t, QWidget*)> clic);
    size_t GetNbBoutons() const { return m_boutons.size(); }
    // The answer to the pointer coming over a button while no mouse button
    // is down (its command id and the button), as to a click.
    void SetSurvol(std::function<void(uint32_t, QWidget*)> survol) { m_survol = std::move(survol); }

private:
    void Ajouter(CIhmQ2Button* bouton, uint32_t id, std::function<void(uint32_t, QWidget*)> clic);

    std::map<uint32_t, CIhmQ2Button*> m_boutons;
    std::vector<SBoutonGroupe> m_groupes;
    std::function<void(uint32_t, QWidget*)> m_survol;
};
