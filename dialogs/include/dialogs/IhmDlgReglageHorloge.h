#pragma once
// The module clock dialog: shows a target's clock (the module on the link or
// a simulated module) and writes a new date, time and drift correction into
// it through the loader.
#include "dialogs/IhmDlgHelp.h"

#include "abi/ProgLoad.h"

#include <functional>

class CDevQ2;
class QDateEdit;
class QSpinBox;

class CIhmDlgReglageHorloge : public CIhmDlgHelp {
    Q_OBJECT
public:
    enum : int {
        IDD = 2055,
        IDC_HEURES = 8120, IDC_MINUTES = 8124, IDC_SECONDES = 8128,
        IDC_DATE = 1073, IDC_DERIVE = 1126, IDC_ECRIRE = 12321,
    };
    // The device a write goes to for a target: the module identified on the
    // link for 0, the active project's module for 1 and 2; null writes
    // nothing.
    using FnModuleCible = std::function<CDevQ2*(int32_t cible)>;

    CIhmDlgReglageHorloge(int32_t cible, FnModuleCible moduleCible, QWidget* parent = nullptr);

    // Takes the clock bytes and the drift (signed) of a clock record; a date
    // out of range is shown as 1 January 2000 (each field on its own).
    void SetHorloge(const SHorlogeModule& horloge);
    // 0 day/month/year, 1 month/day/year, 2 year/month/day; others ignored.
    void SetFormatDate(int code);
    int GetFormatDate() const { return m_nFormatDate; }

    // The record the fields give, day of week from the date (0 Monday).
    SHorlogeModule GetHorloge() const;
    // "Ecrire vers le module": the clock, then the drift only when the clock
    // was written; the button is disabled again when both were.
    void Ecrire();

    QSpinBox* GetChamp(int id) const;
    QDateEdit* GetDate() const { return m_pDate; }
    QPushButton* GetEcrire() const { return m_pEcrire; }

private:
    void Modifie();

    int32_t m_nCible;
    FnModuleCible m_ModuleCible;
    SHorlogeModule m_Horloge{};
    int m_nFormatDate = 0;
    bool m_bInitialise = false;
    QSpinBox* m_pHeures = nullptr;
    QSpinBox* m_pMinutes = nullptr;
    QSpinBox* m_pSecondes = nullptr;
    QSpinBox* m_pDerive = nullptr;
    QDateEdit* m_pDate = nullptr;
    QPushButton* m_pEcrire = nullptr;
};
