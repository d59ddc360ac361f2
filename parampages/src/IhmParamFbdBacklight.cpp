/*
 * Edits two small sets of block settings. The first page holds an on/off box, a time from 1 to 30
 * and six key boxes packed as bits in m_nTouches; a stored time of 0 stands for off, so the on/off
 * state has no parameter of its own. The second page reuses the up/down counter page for a single
 * check box and saves it at each click.
 */
#include "parampages/IhmParamFbdBacklight.h"

#include "blocks/FctParamExplorer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kTempsMin = 1;
constexpr int kTempsMax = 30;
// Bits 0 to 5, one for each of the six key boxes.
constexpr int kMasqueTouches = 63;
const char* const kNomTouches = "P1_TOUCHES_ACTIVES";
const char* const kNomMinuterie = "P2_MINUTERIE";

} // namespace

CIhmParamFbdBacklight::CIhmParamFbdBacklight() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    grille->addWidget(Ctrl(IDC_ALLUMAGE, new QCheckBox), 0, 0, 1, 5);
    ChampEntier(grille, 1, IDC_LIBELLE_TEMPS, IDC_TEMPS, IDC_SPIN_TEMPS, IDC_PLAGE_TEMPS);
    auto* touches = new QGroupBox(this);
    auto* gt = new QGridLayout(touches);
    // The boxes fill the grid column by column: k = 4 goes to row 1, column 1.
    for (int k = 0; k < 6; ++k)
        gt->addWidget(Ctrl(kTouches[k], new QCheckBox), k % 3, k / 3);
    grille->addWidget(touches, 2, 0, 1, 5);
    grille->setRowStretch(3, 1);
    connect(static_cast<QCheckBox*>(GetDlgItem(IDC_ALLUMAGE)), &QCheckBox::clicked, this, [this] { Active(); });
    for (int k = 0; k < 6; ++k) {
        // The click flips the box's bit, and the boxes are then redrawn from the mask: 5 with k =
        // 1 becomes 7.
        connect(static_cast<QCheckBox*>(GetDlgItem(kTouches[k])), &QCheckBox::clicked, this, [this, k] {
            m_nTouches ^= 1 << k;
            UpdateData(false);
        });
    }
    ValideEnSortie({IDC_TEMPS});
}

void CIhmParamFbdBacklight::LoadParams(const FCTMET_DES_PARAM& record)
{
    m_nTouches = static_cast<int>(CFctParamExplorer::GetValeur(kNomTouches, record.params) & kMasqueTouches);
    const int temps = static_cast<int>(CFctParamExplorer::GetValeur(kNomMinuterie, record.params) & 0xFF);
    // A stored 0 unticks the box and puts 30 in the field, so that switching on starts from a time
    // within the range. StoreParams writes 0 again as long as the box stays unticked.
    m_bAllumage = temps != 0 ? 1 : 0;
    m_nTemps = temps != 0 ? temps : kTempsMax;
}

void CIhmParamFbdBacklight::StoreParams(FCTMET_DES_PARAM& record)
{
    StoreParam(record, kNomTouches, m_nTouches & 0xFF);
    StoreParam(record, kNomMinuterie, m_bAllumage ? m_nTemps & 0xFF : 0);
}

void CIhmParamFbdBacklight::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{36339, IDC_BLANC}, {36340, IDC_MENU_OK}, {36341, IDC_DROITE}, {36343, IDC_HAUT}, {36344, IDC_BAS},
        {36342, IDC_GAUCHE}, {36346, IDC_ALLUMAGE}, {36345, IDC_LIBELLE_TEMPS}});
    InitSpin(IDC_SPIN_TEMPS, IDC_PLAGE_TEMPS, kTempsMin, kTempsMax);
    // The controls must be filled before Active, which begins by reading them back into the
    // members.
    UpdateData(false);
    Active();
}

void CIhmParamFbdBacklight::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    for (int k = 0; k < 6; ++k) {
        // DDX_Check works on a whole int, so each bit is taken out, exchanged and put back. The
        // same lines serve both directions.
        int coche = (m_nTouches >> k) & 1;
        DDX_Check(dx, kTouches[k], coche);
        m_nTouches = (m_nTouches & ~(1 << k)) | (coche << k);
    }
    DDX_Check(dx, IDC_ALLUMAGE, m_bAllumage);
    DDX_Entier(dx, IDC_TEMPS, m_nTemps, kTempsMin, kTempsMax);
}

void CIhmParamFbdBacklight::Active()
{
    // Reads the box just clicked, so that the enabled state follows the screen and not the former
    // value.
    UpdateData(true);
    const bool allume = m_bAllumage != 0;
    for (int id : {IDC_LIBELLE_TEMPS, IDC_TEMPS, IDC_SPIN_TEMPS, IDC_PLAGE_TEMPS})
        GetDlgItem(id)->setEnabled(allume);
    for (int id : kTouches)
        GetDlgItem(id)->setEnabled(allume);
}

CIhmParamArchiveS::CIhmParamArchiveS() : CIhmParamFbdUpDownCounter(IDD, IDC_RECUP)
{
    // Saved at each click, without waiting for the page to close.
    connect(static_cast<QCheckBox*>(GetDlgItem(IDC_RECUP)), &QCheckBox::clicked, this, [this] { UpdateData(true); });
}

void CIhmParamArchiveS::OnInitDialog()
{
    // The working mode is not read again: the box stays editable.
    SetTextes({{36350, IDC_RECUP}});
    UpdateData(false);
}

void CIhmParamArchiveS::DoDataExchange(CDataExchange& dx) { DDX_Check(dx, IDC_RECUP, m_bRecup); }
