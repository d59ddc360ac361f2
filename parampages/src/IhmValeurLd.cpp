/*
 * Two property pages show the running value of a ladder counter and of a ladder timer, and let the
 * user replace it. LoadEtat takes the values from the block's state, OnInitDialog fills the
 * controls and starts a QTimer, and at its ticks Rafraichir reads the block again, skipping a
 * value marked modified. Focus on a value field sets that mark. On OK the timer stops, the
 * controls are read back, and StoreEtat then writes the marked values into the state record,
 * leaving the others as they were.
 */
#include "parampages/IhmValeurLd.h"

#include "Settings.h"
#include "blocks/FctBase.h"
#include "blocks/FctParamExplorer.h"
#include "controls/IhmCtrlMaskEdit.h"
#include "core/LangString.h"
#include "parampages/IhmParamLdCompteurs.h"
#include "parampages/IhmParamSpin.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>


namespace {

enum : uint32_t { IDS_COMPTEUR = 40001, IDS_MODIFICATION = 36371, IDS_UNITE = 36332 };

// The live value fields of the block's state record: the current value,
// then the second value.
constexpr int kSortieValeur = 1;
constexpr int kSortieValeur2 = 2;

// The unit labels by unit code 0 to 5.
constexpr uint32_t kLibellesUnites[] = {40018, 40018, 40019, 40020, 40021, 40022};

// Block names and language strings are code page 1252 and must be converted before Qt shows them.
// The timer page's OnOK makes the opposite conversion on the typed texts.
QString Q(const std::string& cp1252)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

uint16_t PeriodeRafraichissement()
{
    const uint16_t periode = AppSettings().GetModeSetting();
    // A QTimer with an interval of 0 would fire on every pass of the event loop, so a zero setting
    // becomes 100 ms.
    return periode != 0 ? periode : 100;
}

} // namespace

// ---------------------------------------------------------------- counter

CIhmValeurLdCounter::CIhmValeurLdCounter() : CIhmValeurPropPage(IDD)
{
    auto* grille = new QGridLayout(this);
    auto* valeur = Ctrl(IDC_VALEUR, new QLineEdit);
    grille->addWidget(Ctrl(IDC_LIBELLE, new QLabel), 0, 0);
    grille->addWidget(valeur, 0, 1);
    // The spin control is built on the edit field, so the field has to be created first.
    grille->addWidget(Ctrl(IDC_SPIN, new CIhmParamSpin(valeur)), 0, 2);
    grille->addWidget(Ctrl(IDC_MODIFIE, new QCheckBox), 1, 0, 1, 3);
    grille->setRowStretch(2, 1);
    // Without this filter the page would not see the field gain focus, and the next tick would
    // overwrite what the user is typing.
    valeur->installEventFilter(this);
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, [this] { Rafraichir(); });
}

void CIhmValeurLdCounter::LoadEtat(const SFctEtatPins& etat)
{
    // The counter value is a signed 16-bit word: 0xFFFE in the state reads as -2.
    m_nValeurBloc = static_cast<int16_t>(etat.sorties[kSortieValeur].nValeur);
}

void CIhmValeurLdCounter::StoreEtat(SFctEtatPins& etat)
{
    // The cast back to an unsigned word stores -2 as 65534 (0xFFFE), with no sign bits above bit
    // 15.
    if (m_bModifie)
        etat.sorties[kSortieValeur].nValeur = static_cast<uint16_t>(m_nValeur);
}

void CIhmValeurLdCounter::OnInitDialog()
{
    CIhmValeurPropPage::OnInitDialog();
    SetTextes({{IDS_COMPTEUR, IDC_LIBELLE}, {IDS_MODIFICATION, IDC_MODIFIE}});
    // With no block attached, the bounds keep the values the members already had.
    if (m_pFct)
        m_pFct->GetPlageValeur(2, m_nMin, m_nMax);
    InitSpin(IDC_SPIN, 0, m_nMin, m_nMax);
    // m_nValeurBloc is what LoadEtat received; m_nValeur is the copy exchanged with the edit field
    // and moved on by the refresh.
    m_nValeur = m_nValeurBloc;
    m_bModifie = 0;
    UpdateData(false);
    m_pTimer->start(PeriodeRafraichissement());
}

void CIhmValeurLdCounter::DoDataExchange(CDataExchange& dx)
{
    // A cancelled page takes nothing back from its controls, so an unfinished entry is neither
    // held to the bounds nor copied to m_nValeur.
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Entier(dx, IDC_VALEUR, m_nValeur, m_nMin, m_nMax);
    DDX_Check(dx, IDC_MODIFIE, m_bModifie);
}

bool CIhmValeurLdCounter::eventFilter(QObject* o, QEvent* e)
{
    // Entering the value marks it modified: it is no longer refreshed.
    if (e->type() == QEvent::FocusIn && o == GetDlgItem(IDC_VALEUR)) {
        m_bModifie = 1;
        // The box has to be checked along with the member, because Rafraichir recomputes
        // m_bModifie from the box at the next tick.
        static_cast<QCheckBox*>(GetDlgItem(IDC_MODIFIE))->setChecked(true);
    }
    return CIhmValeurPropPage::eventFilter(o, e);
}

void CIhmValeurLdCounter::Rafraichir()
{
    // The check box may have been changed by the user.
    m_bModifie = static_cast<QCheckBox*>(GetDlgItem(IDC_MODIFIE))->isChecked() ? 1 : 0;
    // Unchecking the box resumes the refresh: the next tick replaces the typed value with the
    // block's current one.
    if (m_bModifie || !m_pFct)
        return;
    SFctEtatPins etat{};
    m_pFct->GetEtatPins(etat);
    m_nValeur = static_cast<int16_t>(etat.sorties[kSortieValeur].nValeur);
    static_cast<QLineEdit*>(GetDlgItem(IDC_VALEUR))->setText(QString::number(m_nValeur));
}

bool CIhmValeurLdCounter::OnOK()
{
    m_pTimer->stop();
    return CIhmValeurPropPage::OnOK();
}

// ---------------------------------------------------------------- timer

CIhmValeurLdTimer::CIhmValeurLdTimer() : CIhmValeurPropPage(IDD)
{
    auto* grille = new QGridLayout(this);
    grille->addWidget(Ctrl(IDC_LIBELLE_UNITE, new QLabel), 0, 0);
    grille->addWidget(Ctrl(IDC_UNITE, new QLabel), 0, 1);
    // Three parallel arrays: index 0 is the A row and index 1 the B row, the same order as
    // m_Valeurs, m_Textes and m_Modifie.
    const int noms[] = {IDC_NOM_A, IDC_NOM_B};
    const int edits[] = {IDC_VALEUR_A, IDC_VALEUR_B};
    const int cases[] = {IDC_MODIFIE_A, IDC_MODIFIE_B};
    for (int i = 0; i < 2; ++i) {
        grille->addWidget(Ctrl(noms[i], new QLabel), i + 1, 0);
        m_pEdits[size_t(i)] = Ctrl(edits[i], new CIhmCtrlMaskEdit);
        // Wide enough for the longest form, "999.9" or "99:59".
        m_pEdits[size_t(i)]->setMinimumWidth(
            m_pEdits[size_t(i)]->fontMetrics().horizontalAdvance(QStringLiteral("00000.00")) + 12);
        m_pEdits[size_t(i)]->installEventFilter(this);
        grille->addWidget(m_pEdits[size_t(i)], i + 1, 1);
        grille->addWidget(Ctrl(cases[i], new QCheckBox), i + 1, 2);
    }
    grille->setRowStretch(3, 1);
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, [this] { Rafraichir(); });
}

void CIhmValeurLdTimer::LoadParams(const FCTMET_DES_PARAM& record)
{
    // The mode decides whether one or two durations are shown; the unit selects the mask, the text
    // format and the label. Both must be loaded before OnInitDialog uses them.
    m_nType = CFctParamExplorer::GetValeur("P2_MODE", record.params);
    m_nUnite = static_cast<int16_t>(CFctParamExplorer::GetValeurPrefixe("O6R", record.pinsAux));
}

void CIhmValeurLdTimer::LoadEtat(const SFctEtatPins& etat)
{
    // Formatted once the unit is known (the sheet hands the values over
    // before the parameter record).
    m_Valeurs[0] = static_cast<uint16_t>(etat.sorties[kSortieValeur].nValeur);
    // Durations are unsigned words, unlike the counter's value: 0xFFFE here is 65534, not -2.
    m_Valeurs[1] = static_cast<uint16_t>(etat.sorties[kSortieValeur2].nValeur);
}

void CIhmValeurLdTimer::StoreEtat(SFctEtatPins& etat)
{
    // Only the values the user marked modified are written.
    const int champs[] = {kSortieValeur, kSortieValeur2};
    // The texts are converted with the page's unit. They are the ones OnOK copied from the fields,
    // so OnOK has to run before this for a typed value to be stored.
    for (int i = 0; i < 2; ++i)
        if (m_Modifie[size_t(i)])
            etat.sorties[champs[i]].nValeur = static_cast<uint16_t>(CIhmParamLdTimer::LitConsigne(m_nUnite, m_Textes[size_t(i)]));
}

void CIhmValeurLdTimer::AppliquerMasque(CIhmCtrlMaskEdit& edit) const
{
    CIhmParamLdTimer::MasqueChamp(m_nUnite, edit);
    // The zero text replaces whatever the field held under its former mask, so the caller must set
    // the real value afterwards.
    edit.setText(QString::fromLatin1(CIhmParamLdTimer::TexteZero(m_nUnite)));
}

void CIhmValeurLdTimer::OnInitDialog()
{
    CIhmValeurPropPage::OnInitDialog();
    SetTextes({{IDS_UNITE, IDC_LIBELLE_UNITE}, {IDS_MODIFICATION, IDC_MODIFIE_A}, {IDS_MODIFICATION, IDC_MODIFIE_B}});
    const bool deux = IsDeuxDurees(m_nType);
    const std::string nom = m_pFct ? m_pFct->GetNom() : std::string();
    // A name X gives the labels "XA" and "XB" with two durations, and plain "X" with one.
    static_cast<QLabel*>(GetDlgItem(IDC_NOM_A))->setText(Q(deux ? nom + "A" : nom));
    auto* nomB = static_cast<QLabel*>(GetDlgItem(IDC_NOM_B));
    nomB->setText(Q(nom + "B"));
    nomB->setVisible(deux);
    // With a single duration the B name is hidden, while the B field and its box stay in place but
    // disabled.
    GetDlgItem(IDC_VALEUR_B)->setEnabled(deux);
    GetDlgItem(IDC_MODIFIE_B)->setEnabled(deux);
    // A unit outside 0 to 5 takes the label at index 1: unit 7 gives 40018, unit 3 gives 40020.
    const uint32_t libelle = m_nUnite >= 0 && m_nUnite <= 5 ? kLibellesUnites[m_nUnite] : kLibellesUnites[1];
    static_cast<QLabel*>(GetDlgItem(IDC_UNITE))->setText(Q(LoadLangString(libelle)));
    for (int i = 0; i < 2; ++i) {
        m_Textes[size_t(i)] = CIhmParamLdTimer::FormatConsigne(m_nUnite, m_Valeurs[size_t(i)]);
        // The mask comes before the value, since applying it resets the field to zero.
        AppliquerMasque(*m_pEdits[size_t(i)]);
        m_pEdits[size_t(i)]->setText(Q(m_Textes[size_t(i)]));
    }
    UpdateData(false);
    // The flag keeps a repeated initialisation from restarting the timer.
    if (!m_bTimerLance) {
        m_bTimerLance = true;
        m_pTimer->start(PeriodeRafraichissement());
    }
}

void CIhmValeurLdTimer::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    // Only the boxes are exchanged here; the two texts are read in OnOK.
    DDX_Check(dx, IDC_MODIFIE_A, m_Modifie[0]);
    DDX_Check(dx, IDC_MODIFIE_B, m_Modifie[1]);
}

bool CIhmValeurLdTimer::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        const int cases[] = {IDC_MODIFIE_A, IDC_MODIFIE_B};
        for (int i = 0; i < 2; ++i) {
            if (o == m_pEdits[size_t(i)]) {
                m_Modifie[size_t(i)] = 1;
                static_cast<QCheckBox*>(GetDlgItem(cases[i]))->setChecked(true);
            }
        }
    }
    return CIhmValeurPropPage::eventFilter(o, e);
}

void CIhmValeurLdTimer::Rafraichir()
{
    if (!m_pFct)
        return;
    SFctEtatPins etat{};
    // One reading serves both rows, so A and B come from the same state of the block.
    m_pFct->GetEtatPins(etat);
    const int champs[] = {kSortieValeur, kSortieValeur2};
    const int cases[] = {IDC_MODIFIE_A, IDC_MODIFIE_B};
    for (int i = 0; i < 2; ++i) {
        m_Modifie[size_t(i)] = static_cast<QCheckBox*>(GetDlgItem(cases[i]))->isChecked() ? 1 : 0;
        // The rows are independent: a modified A stays frozen while B goes on following the block.
        if (m_Modifie[size_t(i)])
            continue;
        m_Valeurs[size_t(i)] = static_cast<uint16_t>(etat.sorties[champs[i]].nValeur);
        m_Textes[size_t(i)] = CIhmParamLdTimer::FormatConsigne(m_nUnite, m_Valeurs[size_t(i)]);
        m_pEdits[size_t(i)]->setText(Q(m_Textes[size_t(i)]));
    }
}

bool CIhmValeurLdTimer::OnOK()
{
    m_pTimer->stop();
    // The texts are taken after the timer stops and before the base class completes the OK.
    for (int i = 0; i < 2; ++i)
        m_Textes[size_t(i)] = platform::Utf8ToCp1252(m_pEdits[size_t(i)]->text().toStdString());
    return CIhmValeurPropPage::OnOK();
}
