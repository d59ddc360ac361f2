#pragma once
// The page of the ladder clock: its four channels A to D side by side, each
// weekly (chosen days) or dated (a start and an end date), with an ON and an
// OFF time; the week chart of the weekly channels and the lock box.
#include "core/CanalHorloge.h"
#include "ladder/LdServices.h"
#include "parampages/IhmPropPage.h"

class CIhmCtrlClockGrid;
class CIhmCtrlMaskEdit;

class CIhmParamLdHorloge : public CIhmParamPropPage, public IFctParamLdHorloge {
public:
    enum : int { IDD = 416, IDC_VERROU = 8536, IDC_GRILLE = 8572 };

    // Control ids of one channel.
    struct SIdsCanal {
        int titre, hebdo, date, libelleOn, on, libelleOff, off, hhmmOn, hhmmOff;
        int du, jourOn, moisOn, au, jourOff, moisOff, formatOn, formatOff, lundi;
    };
    static const SIdsCanal s_Ids[NB_CANAUX_HORLOGE];

    CIhmParamLdHorloge();
    void SetFct(CFctBase* bloc) override { CIhmParamPropPage::SetFct(bloc); }
    void LoadParams(const FCTMET_DES_PARAM& record) override;
    // Edition mode only: the channels and the lock into the clock itself.
    void StoreParams(FCTMET_DES_PARAM& record) override;
    // An hour past 23 refuses; incomplete events are listed and the user
    // decides.
    bool ValidateParams() override;
    bool IsModified() const override;

    // The channels as events in the clock's words: two per channel, dated
    // channels first.
    static void StoreHorlogeCanaux(CFctBase& horloge, const SCanalHorloge* canaux);
    // Whether the channel differs from its reference in what is stored.
    static bool IsCanalModifie(const SCanalHorloge& canal, const SCanalHorloge& reference);

    SCanalHorloge m_Canaux[NB_CANAUX_HORLOGE];
    SCanalHorloge m_Reference[NB_CANAUX_HORLOGE];
    int m_nVerrou = 0;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void CanalToFields();
    // The channel from its controls; the number of complete events.
    int FieldsToCanal(int c);
    void OnModeCanal(int c, bool hebdo);
    void OnChangeHeure(CIhmCtrlMaskEdit* champ);
    void MontreDates(int c, bool dates);
    // Redraws the week chart from the channels as they stand: a dated
    // channel has no week days, whatever its hidden day boxes hold.
    void Retrace();
    CIhmCtrlMaskEdit* Heure(int id) const;

    int m_nIndexVerrou = -1;
    int m_Dates[NB_CANAUX_HORLOGE][4] = {}; // start day, start month, end day, end month
    SCanalHorloge m_Trace[NB_CANAUX_HORLOGE];
    CIhmCtrlClockGrid* m_pGrille = nullptr;
    bool m_bPret = false;
    bool m_bDansHeure = false;
};
