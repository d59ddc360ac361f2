/*
 * Edits the switching channels of a ladder clock block, each either weekly, with a box per day, or
 * dated, with a day and month for its on and its off event. LoadParams fills the working copy
 * m_Canaux from the block, the controls change it, and StoreParams writes it back. IsModified
 * compares it with m_Reference, while the grid draws from m_Trace, which Retrace refreshes. Times
 * and dates come in through UpdateData, whose DoDataExchange ends in FieldsToCanal, where bOn and
 * bOff are worked out again. m_bPret holds the time and day handlers back until OnInitDialog has
 * filled the controls.
 */
#include "parampages/IhmParamLdHorloge.h"

#include "blocks/FctServices.h"
#include "controls/IhmCtrlClockGrid.h"
#include "controls/IhmCtrlMaskEdit.h"
#include "core/LangString.h"
#include "ladder/FctLdElements.h"
#include "parampages/IhmParamLd.h"
#include "parampages/IhmParamPlages.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {

enum : uint32_t {
    IDS_CANAL_A = 36276,
    IDS_HEBDOMADAIRE = 36172,
    IDS_JOURNALIER = 36173,
    IDS_HHMM = 36275,
    IDS_DU = 36302,
    IDS_AU = 36303,
    IDS_JOUR_MOIS = 36304,
    IDS_VERROUILLAGE = 36349,
    IDS_LUNDI = 38111,
    IDS_ON = 38119,
    IDS_OFF = 38120,
    IDS_HEURE_INVALIDE = 37232,
    IDS_ON_INCOMPLET = 37523,
    IDS_OFF_INCOMPLET = 37524,
    IDS_INCOMPLET = 37525,
    IDS_CONTINUER = 37526,
    IDS_SAUT_LIGNE = 37527,
};

// Bit 7 of nCanal marks a weekly channel, and a clear bit a dated one. The other bits are kept
// when the mode changes, so test it with a mask, never by comparing the whole byte.
constexpr uint8_t kHebdo = 128;

bool AJours(const SCanalHorloge& canal)
{
    for (uint32_t j : canal.jours) {
        if (j != 0)
            return true;
    }
    return false;
}

// A weekly channel without a day, or a dated event without its day or
// month, has no complete event.
void RegleJours(SCanalHorloge& canal)
{
    // The rule only clears flags and never sets them: a caller that wants them worked out afresh
    // must first set bOn and bOff to 1, as FieldsToCanal does.
    if ((canal.nCanal & kHebdo) != 0) {
        if (!AJours(canal))
            canal.bOn = canal.bOff = 0;
        return;
    }
    // The two events are judged apart: on at day 12 month 5 with off at day 0 month 5 keeps bOn
    // and clears bOff.
    if (canal.nJourOn == 0 || canal.nMoisOn == 0)
        canal.bOn = 0;
    if (canal.nJourOff == 0 || canal.nMoisOff == 0)
        canal.bOff = 0;
}

} // namespace

// Rows follow the channel index also used for m_Canaux, m_Dates and the title string IDS_CANAL_A +
// c. The values are positional, so reordering the members of SIdsCanal means reordering each row.
// Of the seven day boxes only the first id is listed: the others are lundi + 1 to lundi + 6, which
// no other control may take.
const CIhmParamLdHorloge::SIdsCanal CIhmParamLdHorloge::s_Ids[NB_CANAUX_HORLOGE] = {
    {8395, 8467, 8468, 8393, 8402, 8392, 8403, 8426, 8427, 8471, 8469, 8470, 8474, 1016, 1017, 8475, 8476, 8477},
    {8397, 8484, 8485, 8535, 8405, 8400, 8406, 8429, 8432, 8490, 8486, 8488, 8491, 1018, 1019, 8492, 8493, 8494},
    {8416, 8501, 8502, 8414, 8410, 8415, 8411, 8436, 8435, 8507, 8503, 8505, 8508, 1020, 1021, 8509, 8510, 8511},
    {8425, 8518, 8519, 8423, 8419, 8424, 8420, 8430, 8433, 8524, 8520, 8522, 8525, 1022, 1023, 8526, 8527, 8528},
};

// Only creates and connects the controls; their texts, masks and values are set in OnInitDialog,
// once the parameters are loaded.
CIhmParamLdHorloge::CIhmParamLdHorloge() : CIhmParamPropPage(IDD, 34005)
{
    auto* colonne = new QVBoxLayout(this);
    auto* canaux = new QHBoxLayout;
    for (int c = 0; c < NB_CANAUX_HORLOGE; ++c) {
        const SIdsCanal& ids = s_Ids[c];
        // A plain frame: the page theme would give a group box's edit
        // fields its white static text.
        auto* groupe = new QFrame;
        groupe->setFrameShape(QFrame::StyledPanel);
        auto* grille = new QGridLayout(groupe);
        grille->addWidget(Ctrl(ids.titre, new QLabel), 0, 0, 1, 4);
        // One group per channel, so that choosing a mode in one channel leaves the buttons of the
        // others alone.
        auto* modes = new QButtonGroup(this);
        for (auto [ligne, id] : {std::pair{1, ids.hebdo}, std::pair{2, ids.date}}) {
            auto* radio = Ctrl(id, new QRadioButton);
            modes->addButton(radio);
            grille->addWidget(radio, ligne, 0, 1, 4);
            // clicked is sent for a user's click but not for setChecked, so CanalToFields can tick
            // a button without nCanal being rewritten.
            connect(radio, &QRadioButton::clicked, this, [this, c, hebdo = ligne == 1] { OnModeCanal(c, hebdo); });
        }
        for (auto [ligne, libelle, champ, hhmm] :
            {std::tuple{3, ids.libelleOn, ids.on, ids.hhmmOn}, std::tuple{4, ids.libelleOff, ids.off, ids.hhmmOff}}) {
            auto* heure = Ctrl(champ, new CIhmCtrlMaskEdit);
            heure->setMaximumWidth(60);
            grille->addWidget(Ctrl(libelle, new QLabel), ligne, 0);
            grille->addWidget(heure, ligne, 1, 1, 2);
            grille->addWidget(Ctrl(hhmm, new QLabel), ligne, 3);
            connect(heure, &QLineEdit::textChanged, this, [this, heure] { OnChangeHeure(heure); });
        }
        for (auto [ligne, libelle, jour, mois, format] : {std::tuple{5, ids.du, ids.jourOn, ids.moisOn, ids.formatOn},
                 std::tuple{6, ids.au, ids.jourOff, ids.moisOff, ids.formatOff}}) {
            grille->addWidget(Ctrl(libelle, new QLabel), ligne, 0);
            for (auto [col, id] : {std::pair{1, jour}, std::pair{2, mois}}) {
                auto* champ = Ctrl(id, new QLineEdit);
                champ->setMaximumWidth(36);
                grille->addWidget(champ, ligne, col);
            }
            grille->addWidget(Ctrl(format, new QLabel), ligne, 3);
            ValideEnSortie({jour, mois});
        }
        // The days on two rows (four then three): on one row the four
        // channels side by side made the dialog wider than a common screen,
        // its OK and Cancel buttons out of reach.
        auto* jours = new QGridLayout;
        for (int d = 0; d < 7; ++d) {
            auto* jour = Ctrl(ids.lundi + d, new QCheckBox);
            jours->addWidget(jour, d / 4, d % 4);
            // A day box writes straight to m_Canaux without an UpdateData; bOn and bOff are worked
            // out again at the next UpdateData(true). The m_bPret test ignores the toggles caused
            // by filling the boxes.
            connect(jour, &QCheckBox::toggled, this, [this, c, d](bool coche) {
                if (!m_bPret)
                    return;
                m_Canaux[c].jours[d] = coche ? 1 : 0;
                Retrace();
            });
        }
        grille->addLayout(jours, 7, 0, 1, 4);
        grille->setRowStretch(8, 1);
        canaux->addWidget(groupe, 1);
    }
    colonne->addLayout(canaux);
    colonne->addWidget(Ctrl(IDC_VERROU, new QCheckBox));
    m_pGrille = Ctrl(IDC_GRILLE, new CIhmCtrlClockGrid);
    m_pGrille->setMinimumHeight(170);
    // Retrace later rewrites m_Trace in place and only calls BuildSwitchPoints, so the grid must
    // go on reading this same array.
    m_pGrille->SetHorlogeData(m_Trace);
    colonne->addWidget(m_pGrille, 1);
}

void CIhmParamLdHorloge::LoadParams(const FCTMET_DES_PARAM& record)
{
    // The channels come from the block and not from the record, which serves only for the lock. If
    // the block is of another class, m_Canaux keeps what it held.
    if (auto* horloge = dynamic_cast<CFctLdHorloge*>(m_pFct))
        horloge->GetPlages(m_Canaux, NB_CANAUX_HORLOGE);
    // The reference is what the page reads back from unchanged fields, so
    // that confirming without a change is no modification.
    std::copy(std::begin(m_Canaux), std::end(m_Canaux), std::begin(m_Reference));
    // For example, a weekly channel stored with bOn at 1 but no day reads back with bOn at 0;
    // without this step the page would count as modified as soon as it is confirmed.
    for (SCanalHorloge& canal : m_Reference)
        RegleJours(canal);
    // A negative index means that there is no lock parameter; StoreParams and IsModified test for
    // it before they touch the block.
    m_nIndexVerrou = FindParamLockIhm(record.params);
    LoadVerrou(record, m_nVerrou);
    m_pGrille->SetHorlogeData(m_Trace);
}

// The record is left as it is: channels and lock go directly to the block, and only in edition
// mode.
void CIhmParamLdHorloge::StoreParams(FCTMET_DES_PARAM& /*record*/)
{
    if (m_nMode != FCT_MODE_EDITION || m_pFct == nullptr)
        return;
    StoreHorlogeCanaux(*m_pFct, m_Canaux);
    if (m_nIndexVerrou >= 0)
        m_pFct->SetParamMot(m_nIndexVerrou, static_cast<uint32_t>(m_nVerrou));
}

void CIhmParamLdHorloge::StoreHorlogeCanaux(CFctBase& horloge, const SCanalHorloge* canaux)
{
    CFctLdHorloge::SetPlages(horloge, canaux);
}

// Compares member by member, so a member added to SCanalHorloge has to be added here too, or a
// change to it alone would not be stored as a modification.
bool CIhmParamLdHorloge::IsCanalModifie(const SCanalHorloge& a, const SCanalHorloge& b)
{
    return a.nCanal != b.nCanal || a.bOn != b.bOn || a.bOff != b.bOff || a.nJourOn != b.nJourOn
        || a.nMoisOn != b.nMoisOn || a.nJourOff != b.nJourOff || a.nMoisOff != b.nMoisOff
        || !std::equal(std::begin(a.jours), std::end(a.jours), std::begin(b.jours)) || a.nHeureOn != b.nHeureOn
        || a.nMinuteOn != b.nMinuteOn || a.nHeureOff != b.nHeureOff || a.nMinuteOff != b.nMinuteOff;
}

bool CIhmParamLdHorloge::IsModified() const
{
    // Nothing is stored outside edition, so nothing is to be undone.
    if (m_nMode != FCT_MODE_EDITION)
        return false;
    for (int c = 0; c < NB_CANAUX_HORLOGE; ++c) {
        if (IsCanalModifie(m_Canaux[c], m_Reference[c]))
            return true;
    }
    // The lock box is stored with the channels: a change of it alone counts.
    return m_nIndexVerrou >= 0 && m_pFct != nullptr && m_pFct->GetParamMot(m_nIndexVerrou) != uint32_t(m_nVerrou);
}

void CIhmParamLdHorloge::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    for (int c = 0; c < NB_CANAUX_HORLOGE; ++c) {
        const SIdsCanal& ids = s_Ids[c];
        SetTextes({{IDS_CANAL_A + c, ids.titre}, {IDS_HEBDOMADAIRE, ids.hebdo}, {IDS_JOURNALIER, ids.date},
            {IDS_ON, ids.libelleOn}, {IDS_OFF, ids.libelleOff}, {IDS_HHMM, ids.hhmmOn}, {IDS_HHMM, ids.hhmmOff},
            {IDS_DU, ids.du}, {IDS_AU, ids.au}, {IDS_JOUR_MOIS, ids.formatOn}, {IDS_JOUR_MOIS, ids.formatOff}});
        // The name is cut to two characters before its conversion to QString, so the cut counts
        // bytes of the language string.
        for (int d = 0; d < 7; ++d)
            GetDlgItem(ids.lundi + d)->setProperty("text", VersQt(LoadLangString(IDS_LUNDI + d).substr(0, 2)));
    }
    SetTextes({{IDS_VERROUILLAGE, IDC_VERROU}});
    // Must come before UpdateData(false), as it fills m_Dates, which the exchange then copies to
    // the date fields.
    CanalToFields();
    if (m_nMode != FCT_MODE_EDITION) {
        for (const SIdsCanal& ids : s_Ids) {
            for (int id : {ids.hebdo, ids.date, ids.on, ids.off, ids.jourOn, ids.moisOn, ids.jourOff, ids.moisOff})
                GetDlgItem(id)->setEnabled(false);
            for (int d = 0; d < 7; ++d)
                GetDlgItem(ids.lundi + d)->setEnabled(false);
        }
    }
    UpdateData(false);
    Retrace();
    // Raised last: setting the time texts above fires textChanged, and an UpdateData(true) at that
    // point would read half filled fields back into m_Canaux.
    m_bPret = true;
}

void CIhmParamLdHorloge::DoDataExchange(CDataExchange& dx)
{
    // A cancelled page reads nothing back, so m_Canaux stays as it was and the range checks below
    // do not run.
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    for (int c = 0; c < NB_CANAUX_HORLOGE; ++c) {
        const SIdsCanal& ids = s_Ids[c];
        // Zero is allowed in each date field and means not set: RegleJours then drops the event.
        // m_Dates holds plain ints for the exchange, and FieldsToCanal narrows them to bytes,
        // which 31 and 12 fit.
        DDX_Entier(dx, ids.jourOn, m_Dates[c][0], 0, 31);
        DDX_Entier(dx, ids.moisOn, m_Dates[c][1], 0, 12);
        DDX_Entier(dx, ids.jourOff, m_Dates[c][2], 0, 31);
        DDX_Entier(dx, ids.moisOff, m_Dates[c][3], 0, 12);
        for (int d = 0; d < 7; ++d) {
            int jour = m_Canaux[c].jours[d] != 0 ? 1 : 0;
            DDX_Check(dx, ids.lundi + d, jour);
            m_Canaux[c].jours[d] = static_cast<uint32_t>(jour);
        }
    }
    DDX_Check(dx, IDC_VERROU, m_nVerrou);
    // The channels are completed after the exchange, because RegleJours needs both the dates and
    // the days to settle bOn and bOff.
    if (dx.m_bSaveAndValidate) {
        for (int c = 0; c < NB_CANAUX_HORLOGE; ++c)
            FieldsToCanal(c);
    }
    Retrace();
}

void CIhmParamLdHorloge::CanalToFields()
{
    for (int c = 0; c < NB_CANAUX_HORLOGE; ++c) {
        const SIdsCanal& ids = s_Ids[c];
        const SCanalHorloge& canal = m_Canaux[c];
        const bool hebdo = (canal.nCanal & kHebdo) != 0;
        static_cast<QRadioButton*>(GetDlgItem(hebdo ? ids.hebdo : ids.date))->setChecked(true);
        MontreDates(c, !hebdo);
        // The date fields of a weekly channel are hidden but still exchanged. Zeros pass their
        // range checks, and a channel later switched to dated starts without a date.
        if (hebdo) {
            std::fill(std::begin(m_Dates[c]), std::end(m_Dates[c]), 0);
        } else {
            m_Dates[c][0] = canal.nJourOn;
            m_Dates[c][1] = canal.nMoisOn;
            m_Dates[c][2] = canal.nJourOff;
            m_Dates[c][3] = canal.nMoisOff;
        }
        for (auto [id, present, heure, minute] : {std::tuple{ids.on, canal.bOn, canal.nHeureOn, canal.nMinuteOn},
                 std::tuple{ids.off, canal.bOff, canal.nHeureOff, canal.nMinuteOff}}) {
            // An absent event shows as __:__, which FieldsToCanal reads back as absent. A present
            // one is padded to two digits: 7 and 5 give 07:05.
            CIhmCtrlMaskEdit* champ = Heure(id);
            champ->SetMask("00:00", "29:59", "__:__", "0123456789_");
            champ->setText(present ? VersQt(platform::Format("%2.2d:%2.2d", heure, minute)) : QStringLiteral("__:__"));
        }
    }
}

int CIhmParamLdHorloge::FieldsToCanal(int c)
{
    const SIdsCanal& ids = s_Ids[c];
    SCanalHorloge& canal = m_Canaux[c];
    // Both events are taken as present, then withdrawn by RegleJours for want of a day or date, or
    // below for want of a whole time. Nothing sets a flag again after that, so the flags must be
    // raised before the rule runs. The result is the number of events left, 0 to 2.
    canal.bOn = 1;
    canal.bOff = 1;
    // In a weekly channel m_Dates holds the zeros put there by CanalToFields; copying them would
    // wipe the dates stored in the block.
    if ((canal.nCanal & kHebdo) == 0) {
        canal.nJourOn = static_cast<uint8_t>(m_Dates[c][0]);
        canal.nMoisOn = static_cast<uint8_t>(m_Dates[c][1]);
        canal.nJourOff = static_cast<uint8_t>(m_Dates[c][2]);
        canal.nMoisOff = static_cast<uint8_t>(m_Dates[c][3]);
    }
    RegleJours(canal);
    for (auto [id, present, heure, minute] : {std::tuple{ids.on, &canal.bOn, &canal.nHeureOn, &canal.nMinuteOn},
             std::tuple{ids.off, &canal.bOff, &canal.nHeureOff, &canal.nMinuteOff}}) {
        const std::string texte = DeQt(Heure(id)->text()).substr(0, 5);
        int h = 0;
        int m = 0;
        // The search for "_" is needed because sscanf alone would accept "12:3_" as 12 and 3. A
        // whole "07:30" gives 7 and 30. The time is kept even when RegleJours has already dropped
        // the event.
        if (texte.find('_') != std::string::npos || std::sscanf(texte.c_str(), "%d:%d", &h, &m) < 2) {
            *present = 0;
            h = m = 0;
        }
        *heure = static_cast<uint8_t>(h);
        *minute = static_cast<uint8_t>(m);
    }
    return canal.bOn + canal.bOff;
}

bool CIhmParamLdHorloge::ValidateParams()
{
    if (m_nMode != FCT_MODE_EDITION || m_bCancel)
        return true;
    // Before the page is opened there are no fields to read, and m_Canaux is still what LoadParams
    // put there.
    if (IsInitialise() && !UpdateData(true))
        return false;
    for (int c = 0; c < NB_CANAUX_HORLOGE; ++c) {
        for (auto [heure, id] : {std::pair{m_Canaux[c].nHeureOn, s_Ids[c].on}, std::pair{m_Canaux[c].nHeureOff, s_Ids[c].off}}) {
            // The mask's upper bound of 29:59 leaves room for hours 24 to 29, so they are refused
            // here. An event that is absent for want of a day is checked too, since its time is
            // stored all the same.
            if (heure > 23) {
                platform::CurrentNotifier().Show(LoadLangString(IDS_HEURE_INVALIDE), platform::MB_ICONERROR, 0);
                Heure(id)->setFocus();
                return false;
            }
        }
    }
    const std::string saut = LoadLangString(IDS_SAUT_LIGNE);
    std::string avertissements;
    for (int c = 0; c < NB_CANAUX_HORLOGE; ++c) {
        const SCanalHorloge& canal = m_Canaux[c];
        const std::string nom = LoadLangString(IDS_CANAL_A + c);
        const bool date = (canal.nCanal & kHebdo) == 0;
        // An absent event is reported only if part of it was entered: a whole time, or in a dated
        // channel a day or a month. Day 5 with month 0 gives a warning, while an event left wholly
        // blank passes without one.
        auto saisi = [this](int id) { return IsInitialise() && !Heure(id)->text().contains(QLatin1Char('_')); };
        if (!canal.bOn && (saisi(s_Ids[c].on) || (date && (canal.nJourOn != 0 || canal.nMoisOn != 0))))
            avertissements += FormatLang(IDS_ON_INCOMPLET, nom) + saut;
        if (!canal.bOff && (saisi(s_Ids[c].off) || (date && (canal.nJourOff != 0 || canal.nMoisOff != 0))))
            avertissements += FormatLang(IDS_OFF_INCOMPLET, nom) + saut;
        // Days ticked without either time need a test of their own, as the two above stay silent
        // when no whole time has been entered.
        if (!date && AJours(canal) && !canal.bOn && !canal.bOff)
            avertissements += FormatLang(IDS_INCOMPLET, nom) + saut;
    }
    if (avertissements.empty())
        return true;
    // The warnings of all channels are put in one question; Yes accepts the incomplete events, and
    // another answer makes the validation fail.
    return platform::CurrentNotifier().Show(avertissements + saut + LoadLangString(IDS_CONTINUER),
               platform::MB_YESNO | platform::MB_ICONQUESTION, 0)
        == platform::IDYES;
}

void CIhmParamLdHorloge::OnModeCanal(int c, bool hebdo)
{
    MontreDates(c, !hebdo);
    // Only the weekly bit changes: 1 becomes 129 on going weekly, and 129 becomes 1 on going
    // dated.
    if (hebdo)
        m_Canaux[c].nCanal |= kHebdo;
    else
        m_Canaux[c].nCanal &= static_cast<uint8_t>(~kHebdo);
    Retrace();
}

void CIhmParamLdHorloge::Retrace()
{
    std::copy(std::begin(m_Canaux), std::end(m_Canaux), std::begin(m_Trace));
    // The days of a dated channel are cleared in the drawn copy only. m_Canaux keeps them, so they
    // come back if the channel is made weekly again.
    for (SCanalHorloge& canal : m_Trace) {
        if ((canal.nCanal & kHebdo) == 0)
            std::fill(std::begin(canal.jours), std::end(canal.jours), 0u);
    }
    m_pGrille->BuildSwitchPoints();
}

void CIhmParamLdHorloge::OnChangeHeure(CIhmCtrlMaskEdit* champ)
{
    if (!m_bPret || m_bDansHeure)
        return;
    // The setText below fires textChanged again; the flag stops that second call from running the
    // handler within itself.
    m_bDansHeure = true;
    QString texte = champ->text();
    if (texte.contains(QLatin1Char('_'))) {
        // Places still blank become zeros as soon as a digit is typed: "1_:__" turns into "10:00".
        // The cursor is noted first because setText sends it to the end, which would break off the
        // typing.
        const int curseur = champ->cursorPosition();
        const int debut = champ->selectionStart();
        const int longueur = champ->selectionLength();
        champ->setText(texte.replace(QLatin1Char('_'), QLatin1Char('0')));
        if (debut >= 0)
            champ->setSelection(debut, longueur);
        champ->setCursorPosition(curseur);
    }
    UpdateData(true);
    m_bDansHeure = false;
}

void CIhmParamLdHorloge::MontreDates(int c, bool dates)
{
    const SIdsCanal& ids = s_Ids[c];
    // The controls are hidden, not removed: DoDataExchange goes on reading all of them in both
    // modes.
    for (int id : {ids.du, ids.jourOn, ids.moisOn, ids.au, ids.jourOff, ids.moisOff, ids.formatOn, ids.formatOff})
        GetDlgItem(id)->setVisible(dates);
    for (int d = 0; d < 7; ++d)
        GetDlgItem(ids.lundi + d)->setVisible(!dates);
}

// The cast is not checked, so id must be that of an on or off time field.
CIhmCtrlMaskEdit* CIhmParamLdHorloge::Heure(int id) const { return static_cast<CIhmCtrlMaskEdit*>(GetDlgItem(id)); }
