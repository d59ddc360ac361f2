#pragma once
// The FBD time switch: an output switched ON or OFF by up to 51 numbered
// events, each at a time of day on a yearly day, a monthly day, one date, or
// chosen weekdays of chosen weeks. The program lives in the parameter words:
//   word 1 D, then per dated event {code, year, month, day, hour, minute};
//   then W, then per periodic event {code, weeks, weekdays, hour, minute};
// a code is the event number, + 64 for ON, + 128 for a periodic event.
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "blocks/FctParam.h"
#include "blocks/FctStandard.h"

// One switching event.
struct CIhmParamFbdTimeSwTaquet {
    uint8_t nNumero = 0;
    uint32_t bPeriodique = 0;
    uint8_t nAnnee = 0;   // year - 2000
    uint8_t nJour = 0;
    uint8_t nMois = 0;
    uint8_t nSemaines = 0;     // bit 0 = week 1
    uint8_t nJoursSemaine = 0; // bit 0 = Monday ... bit 6 = Sunday
    uint8_t nHeure = 0;
    uint8_t nMinute = 0;
    uint8_t nGenre = 0;
    uint32_t nEtat = 0; // 1 switches ON, 0 OFF
};

// Kinds of event.
enum : uint8_t {
    FCT_TAQUET_ANNUEL = 0,
    FCT_TAQUET_MENSUEL = 1,
    FCT_TAQUET_DATE = 2,
    FCT_TAQUET_PERIODIQUE = 3,
};

inline constexpr int FCT_TAQUET_NUMERO_MAX = 50;

// A list of events; whoever builds it owns them.
using CFctTaquets = std::list<std::unique_ptr<CIhmParamFbdTimeSwTaquet>>;

// Texts of the time switch.
enum : uint32_t {
    IDS_FCT_TIMESW_HORAIRE = 36176,
    IDS_FCT_TIMESW_JOURS = 36177,
    IDS_FCT_TIMESW_NUMERO = 36179,
    IDS_FCT_TIMESW_PASSAGE = 36180,
    IDS_FCT_TIMESW_SEMAINES = 36181,
    IDS_FCT_TIMESW_ANNUEL = 36207,  // "Chaque année le %d %s"
    IDS_FCT_TIMESW_MENSUEL = 36208, // "Chaque mois le %d"
    IDS_FCT_MOIS = 38061,           // + month 1 to 12
    IDS_FCT_LUNDI = 38111,          // to 38117 Sunday
    IDS_FCT_ON = 38119,
    IDS_FCT_OFF = 38120,
};

// Dialog ids of the time switch's pages.
enum : uint32_t {
    IDD_FCT_TIMESW_EDITEUR = 2035,
    IDD_FCT_TIMESW_RESUME = 2031,
};

// The summary page as the block drives it: the event list, the working mode
// it edits in, and whether its list differs from the program as loaded.
class IFctPageTimeSwResume : public virtual IFctParamPage {
public:
    virtual void SetMode(int mode) = 0;
    virtual bool IsModified() const = 0;
};

// The event editor page, which works on the summary page's list.
class IFctPageTimeSwEditeur : public virtual IFctParamPage {
public:
    virtual void SetResume(IFctPageTimeSwResume* resume) = 0;
};

// Today's date: year, month (1-12), day.
void FctDateDuJour(int& annee, int& mois, int& jour);
// An event with the defaults of a new one: today's date, all weeks and
// weekdays, 00:00, periodic, ON.
void InitTimeSwTaquet(CIhmParamFbdTimeSwTaquet& taquet);

// Program entries from entry 3 on, named "P4", "P5" ... (type 7): sized for
// p dated and q periodic events, and freed.
void FctSetNbPlagesNommees(CFctBase* bloc, int p, int q);
void FctResetPlages(CFctBase* bloc);

class CFctFbdTimeSw final : public CFctStandardFBD<29> {
public:
    CFctFbdTimeSw();
    ~CFctFbdTimeSw() override;

    void EditParam(int ligne) override;
    void GetTexteParam(std::string& texte) override;
    void CalcRectParam(IFctDc& dc, SFctRect& rect) override;
    void DrawParam(IFctDc& dc, const SFctRect& rect) override;
    // The pages store the program themselves: the record is not applied.
    void ApplyParams(FCTMET_DES_PARAM& record, SPagesParam& pages) override;
    void SetNbPlages(int p, int q) override { FctSetNbPlagesNommees(this, p, q); }
    void ResetParams() override { FctResetPlages(this); }

    // A new event of that number (null outside 0-50).
    static std::unique_ptr<CIhmParamFbdTimeSwTaquet> NewTaquet(int numero);
    // Before the first event of a greater number, else at the tail.
    static void InsertTaquet(std::unique_ptr<CIhmParamFbdTimeSwTaquet> taquet, CFctTaquets& liste);
    // The program's events, inserted by number.
    void GetTaquets(CFctTaquets& liste) const;
    using CFctBase::GetTexteColonne;
    // The text of one column (0-4) of an event; other columns leave it.
    static void GetTexteColonne(const CIhmParamFbdTimeSwTaquet& taquet, int colonne, std::string& texte);
};

void RegisterFctFbdTimeSw();
