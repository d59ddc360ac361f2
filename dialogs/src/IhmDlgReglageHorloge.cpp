/*
 * A dialog shows a module's clock and drift, lets the user edit them and can write them to the
 * target. The caller loads values with SetHorloge and reads them with GetHorloge, which rebuilds
 * the record from the fields over the copy last loaded. Edits pass through Modifie, which enables
 * the write button unless m_bInitialise says the dialog itself is setting the fields. Ecrire then
 * sends clock and drift to the target given at construction, and disables the button again on
 * success.
 */
#include "dialogs/IhmDlgReglageHorloge.h"
#include "TextesQt.h"

#include "core/DllEnsemble.h"
#include "core/DllDC46.h"
#include "documents/IhmTransfertServices.h"
#include "core/LangString.h"
#include "platform/Text.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

enum : uint32_t {
    IDS_TITRE = 36294, IDS_DATE = 36045, IDS_TEMPS = 36046, IDS_HEURES = 36041, IDS_MINUTES = 36042,
    IDS_SECONDES = 36043, IDS_DERIVE = 36112, IDS_OK = 36060, IDS_ANNULER = 36016, IDS_ECRIRE = 36382,
    kAideHorloge = 10003,
};

using textesqt::T;

QSpinBox* Champ(QWidget* parent, int id, int mini, int maxi)
{
    auto* champ = new QSpinBox(parent);
    champ->setObjectName(QString::number(id));
    champ->setRange(mini, maxi);
    return champ;
}

// Indexed by the code given to SetFormatDate.
constexpr const char* kFormats[] = {"dd/MM/yyyy", "MM/dd/yyyy", "yyyy/MM/dd"};

} // namespace

// The module is not looked up here: the callback is kept and asked for it at each write.
CIhmDlgReglageHorloge::CIhmDlgReglageHorloge(int32_t cible, FnModuleCible moduleCible, QWidget* parent)
    : CIhmDlgHelp(IDD, parent), m_nCible(cible), m_ModuleCible(std::move(moduleCible))
{
    setObjectName(QString::number(IDD));
    SetHelpId(kAideHorloge);
    setWindowTitle(T(IDS_TITRE));
    auto* couche = new QVBoxLayout(this);

    auto* date = new QGroupBox(T(IDS_DATE), this);
    auto* coucheDate = new QHBoxLayout(date);
    m_pDate = new QDateEdit(date);
    m_pDate->setObjectName(QString::number(IDC_DATE));
    // The record holds the year as one byte counted from 2000, hence the last year 2000 + 255 =
    // 2255.
    m_pDate->setDateRange(QDate(2000, 1, 1), QDate(2255, 12, 31));
    m_pDate->setCalendarPopup(true);
    coucheDate->addWidget(m_pDate);
    couche->addWidget(date);

    auto* temps = new QGroupBox(T(IDS_TEMPS), this);
    auto* grille = new QGridLayout(temps);
    m_pHeures = Champ(temps, IDC_HEURES, 0, 23);
    m_pMinutes = Champ(temps, IDC_MINUTES, 0, 59);
    m_pSecondes = Champ(temps, IDC_SECONDES, 0, 59);
    const std::pair<uint32_t, QSpinBox*> champs[] = {
        {IDS_HEURES, m_pHeures}, {IDS_MINUTES, m_pMinutes}, {IDS_SECONDES, m_pSecondes}};
    int colonne = 0;
    for (const auto& [texte, champ] : champs) {
        auto* libelle = new QLabel(T(texte), temps);
        libelle->setBuddy(champ);
        grille->addWidget(libelle, 0, colonne);
        grille->addWidget(champ, 1, colonne++);
    }
    couche->addWidget(temps);

    auto* derive = new QGroupBox(T(IDS_DERIVE), this);
    auto* coucheDerive = new QHBoxLayout(derive);
    m_pDerive = Champ(derive, IDC_DERIVE, -31, 31);
    coucheDerive->addWidget(m_pDerive);
    coucheDerive->addStretch();
    couche->addWidget(derive);

    auto* boutons = new QHBoxLayout;
    m_pEcrire = new QPushButton(T(IDS_ECRIRE), this);
    m_pEcrire->setObjectName(QString::number(IDC_ECRIRE));
    // Otherwise pressing Enter while this button has the focus would write the clock instead of
    // activating OK.
    m_pEcrire->setAutoDefault(false);
    boutons->addWidget(m_pEcrire);
    boutons->addStretch();
    auto* ok = new QPushButton(T(IDS_OK), this);
    ok->setDefault(true);
    auto* annuler = new QPushButton(T(IDS_ANNULER), this);
    SurveillerAnnuler(annuler);
    boutons->addWidget(ok);
    boutons->addWidget(annuler);
    boutons->addWidget(BoutonAide(this));
    couche->addLayout(boutons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pEcrire, &QPushButton::clicked, this, &CIhmDlgReglageHorloge::Ecrire);

    // Format and button state are set before the signals are connected, so building the dialog
    // does not count as a change.
    SetFormatDate(0);
    m_pEcrire->setEnabled(false);
    for (QSpinBox* champ : {m_pHeures, m_pMinutes, m_pSecondes, m_pDerive})
        connect(champ, &QSpinBox::valueChanged, this, &CIhmDlgReglageHorloge::Modifie);
    connect(m_pDate, &QDateEdit::dateChanged, this, &CIhmDlgReglageHorloge::Modifie);
    m_bInitialise = true;
}

void CIhmDlgReglageHorloge::SetHorloge(const SHorlogeModule& horloge)
{
    // Setting the fields is no change of the user's.
    m_bInitialise = false;
    m_Horloge = horloge;
    // Bytes 4, 5 and 6 hold day, month and year. Month and day are brought back to 1 if out of
    // range, because QDate needs a real month for the correction below.
    int annee = 2000 + horloge.horloge[6];
    int mois = horloge.horloge[5];
    int jour = horloge.horloge[4];
    if (annee < 2000 || annee > 2255)
        annee = 2000;
    if (mois < 1 || mois > 12)
        mois = 1;
    if (jour < 1 || jour > 31)
        jour = 1;
    // For 31 April the date is invalid; 1 April plus one month is 1 May, and one day less gives 30
    // April.
    QDate date(annee, mois, jour);
    // A day the month lacks (31 April) falls back to the month's last.
    if (!date.isValid())
        date = QDate(annee, mois, 1).addMonths(1).addDays(-1);
    m_pDate->setDate(date);
    // The spin boxes clamp to their ranges, so an hour byte of 200 shows as 23.
    m_pHeures->setValue(horloge.horloge[2]);
    m_pMinutes->setValue(horloge.horloge[1]);
    m_pSecondes->setValue(horloge.horloge[0]);
    // The drift is a signed value in an unsigned byte: 251 reads as -5.
    m_pDerive->setValue(static_cast<int8_t>(horloge.derive));
    m_pEcrire->setEnabled(false);
    m_bInitialise = true;
}

void CIhmDlgReglageHorloge::SetFormatDate(int code)
{
    // An unknown code keeps the format already in use.
    if (code < 0 || code > 2)
        return;
    m_nFormatDate = code;
    m_pDate->setDisplayFormat(QString::fromLatin1(kFormats[code]));
}

SHorlogeModule CIhmDlgReglageHorloge::GetHorloge() const
{
    // The summer-time rule is none of this dialog's: it goes back as read.
    SHorlogeModule horloge = m_Horloge;
    const QDate date = m_pDate->date();
    horloge.horloge[0] = static_cast<uint8_t>(m_pSecondes->value());
    horloge.horloge[1] = static_cast<uint8_t>(m_pMinutes->value());
    horloge.horloge[2] = static_cast<uint8_t>(m_pHeures->value());
    // Qt numbers the days from 1 for Monday to 7 for Sunday; the record counts from 0, so Sunday
    // becomes 6.
    horloge.horloge[3] = static_cast<uint8_t>(date.dayOfWeek() - 1);
    horloge.horloge[4] = static_cast<uint8_t>(date.day());
    horloge.horloge[5] = static_cast<uint8_t>(date.month());
    horloge.horloge[6] = static_cast<uint8_t>(date.year() - 2000);
    // Passing through int8_t stores the negative values in two's complement, the inverse of the
    // reading in SetHorloge: -5 becomes 251.
    horloge.derive = static_cast<uint8_t>(static_cast<int8_t>(m_pDerive->value()));
    return horloge;
}

QSpinBox* CIhmDlgReglageHorloge::GetChamp(int id) const
{
    switch (id) {
    case IDC_HEURES: return m_pHeures;
    case IDC_MINUTES: return m_pMinutes;
    case IDC_SECONDES: return m_pSecondes;
    case IDC_DERIVE: return m_pDerive;
    // The date is not here because its field is no spin box; its id gives null like any unknown
    // one.
    default: return nullptr;
    }
}

void CIhmDlgReglageHorloge::Modifie()
{
    // While SetHorloge fills the fields the flag is false, and the resulting signals leave the
    // button disabled.
    if (m_bInitialise)
        m_pEcrire->setEnabled(true);
}

void CIhmDlgReglageHorloge::Ecrire()
{
    // A value typed but not yet taken by its field is taken now.
    for (QSpinBox* champ : {m_pHeures, m_pMinutes, m_pSecondes, m_pDerive})
        champ->interpretText();
    // A target outside the expected range or a missing callback ends the call quietly, with the
    // button still enabled.
    if (m_nCible < PROGLOAD_CIBLE_MODULE || m_nCible > PROGLOAD_CIBLE_SIMU_LADDER || !m_ModuleCible)
        return;
    CDevQ2* module = m_ModuleCible(m_nCible);
    if (!module)
        return;
    // The fields are read here, on the interface thread, before the exchange may move to a worker
    // that must not touch widgets.
    SHorlogeModule horloge = GetHorloge();
    // The drift is written only after the clock; to the module, on a worker.
    const auto ecrire = [cible = m_nCible, module](SHorlogeModule& h) {
        uint32_t code = 0;
        // The && stops at the first failure, so the drift is not sent if the clock could not be
        // written.
        return g_DllChargeur.WriteHorloge(cible, &h, &code, module) &&
               g_DllChargeur.WriteDerive(cible, &h, &code, module);
    };
    // Only the real module goes through EchangerEnFond; the other targets are written directly on
    // this thread. A failure returns with the button enabled, so the user can try again.
    if (!(m_nCible == PROGLOAD_CIBLE_MODULE ? EchangerEnFond(horloge, ecrire) : ecrire(horloge)))
        return;
    m_pEcrire->setEnabled(false);
}
