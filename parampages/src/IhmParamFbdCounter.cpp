/*
 * Edits a counter's settings: output mode, cycle, preselection, pulse length and recovery option.
 * SetFct must come before LoadParams and OnInitDialog, because it may raise the pulse minimum that
 * both of them use. Values then go from the record to the members and through DoDataExchange to
 * the controls, and StoreParams takes them back. The cycle choice governs the pulse fields, which
 * Active updates at each click.
 */
#include "parampages/IhmParamFbdCounter.h"

#include "blocks/FctBase.h"
#include "blocks/FctParamExplorer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {
constexpr uint16_t kTypeCompteurRapide = 84;
}

CIhmParamFbdCounter::CIhmParamFbdCounter(int idDialogue) : CIhmParamPropPage(idDialogue, 34005)
{
    auto* grille = new QGridLayout(this);
    // Each pair of radio buttons gets a group box of its own, as Qt makes radio buttons exclusive
    // within one parent. The titles given here are replaced in OnInitDialog.
    auto* comptage = Ctrl(IDC_GROUPE_COMPTAGE, new QGroupBox(QStringLiteral("/Comptage/")));
    auto* gc = new QVBoxLayout(comptage);
    gc->addWidget(Ctrl(IDC_SORTIE_PRESELECTION, new QRadioButton));
    gc->addWidget(Ctrl(IDC_SORTIE_ZERO, new QRadioButton));
    grille->addWidget(comptage, 0, 0, 1, 5);
    ChampEntier(grille, 1, IDC_LIBELLE_PRESELECTION, IDC_PRESELECTION, IDC_SPIN_PRESELECTION, IDC_PLAGE_PRESELECTION);
    auto* cycle = Ctrl(IDC_GROUPE_CYCLE, new QGroupBox(QStringLiteral("/Cycle/")));
    auto* gy = new QVBoxLayout(cycle);
    gy->addWidget(Ctrl(IDC_UNIQUE, new QRadioButton));
    gy->addWidget(Ctrl(IDC_REPETITIF, new QRadioButton));
    grille->addWidget(cycle, 2, 0, 1, 5);
    ChampEntier(grille, 3, IDC_LIBELLE_IMPULSION, IDC_IMPULSION, IDC_SPIN_IMPULSION, IDC_PLAGE_IMPULSION, IDC_UNITE);
    CaseRecup(grille, 4);
    grille->setRowStretch(5, 1);
    for (int id : {IDC_UNIQUE, IDC_REPETITIF})
        connect(static_cast<QRadioButton*>(GetDlgItem(id)), &QRadioButton::clicked, this, [this] { Active(); });
    ValideEnSortie({IDC_PRESELECTION, IDC_IMPULSION});
}

// For type 84 the pulse cannot go below 1; other types keep the minimum the member already has.
void CIhmParamFbdCounter::SetFct(CFctBase* bloc)
{
    CIhmParamPropPage::SetFct(bloc);
    if (bloc != nullptr && bloc->GetType() == kTypeCompteurRapide)
        m_nMinImpulsion = 1;
}

void CIhmParamFbdCounter::LoadParams(const FCTMET_DES_PARAM& record)
{
    const int32_t p1 = CFctParamExplorer::GetValeur("P1", record.params);
    // A P1 of -1 leaves the current pulse untouched; any other value under the minimum is raised
    // to it, so 0 becomes 1 for type 84.
    if (p1 != -1)
        m_nImpulsion = p1 < m_nMinImpulsion ? m_nMinImpulsion : p1;
    const int32_t p2 = CFctParamExplorer::GetValeur("P2", record.params);
    // The value is used directly as a radio index, so only 0 and 1 are taken; the same holds for
    // P3.
    if (p2 == 0 || p2 == 1)
        m_nComptage = p2;
    const int32_t p3 = CFctParamExplorer::GetValeur("P3", record.params);
    if (p3 == 0 || p3 == 1)
        m_nCycle = p3;
    m_bRecup = GetRecupCoupureSecteur(record.params) ? 1 : 0;
    // The preselection is kept as an operand of the block and not among the P parameters, hence
    // the separate load and store calls.
    LoadOperande(record, "O2R_PS1", m_nPreselection);
}

void CIhmParamFbdCounter::StoreParams(FCTMET_DES_PARAM& record)
{
    StoreParam(record, "P1", m_nImpulsion);
    StoreParam(record, "P2", m_nComptage);
    StoreParam(record, "P3", m_nCycle);
    SetRecupCoupureSecteur(record.params, m_bRecup);
    StoreOperande(record, "O2R_PS1", m_nPreselection);
}

void CIhmParamFbdCounter::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34013, IDC_GROUPE_COMPTAGE}, {36350, IDC_RECUP}, {34239, IDC_SORTIE_PRESELECTION},
        {34240, IDC_SORTIE_ZERO}, {34031, IDC_LIBELLE_PRESELECTION}, {34241, IDC_GROUPE_CYCLE}, {34242, IDC_UNIQUE},
        {34243, IDC_REPETITIF}, {34052, IDC_LIBELLE_IMPULSION}, {34247, IDC_UNITE}});
    InitSpin(IDC_SPIN_PRESELECTION, IDC_PLAGE_PRESELECTION, m_nMinPreselection, m_nMaxPreselection);
    InitSpin(IDC_SPIN_IMPULSION, IDC_PLAGE_IMPULSION, m_nMinImpulsion, m_nMaxImpulsion);
    // Must precede Active, which reads the controls back and would otherwise pick up unfilled
    // fields.
    UpdateData(false);
    Active();
}

void CIhmParamFbdCounter::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Check(dx, IDC_RECUP, m_bRecup);
    // The index is also the stored P2 value: IDC_SORTIE_PRESELECTION is 0 and IDC_SORTIE_ZERO is
    // 1.
    DDX_Radio(dx, {IDC_SORTIE_PRESELECTION, IDC_SORTIE_ZERO}, m_nComptage);
    DDX_Radio(dx, {IDC_UNIQUE, IDC_REPETITIF}, m_nCycle);
    DDX_Entier(dx, IDC_PRESELECTION, m_nPreselection, m_nMinPreselection, m_nMaxPreselection);
    DDX_Entier(dx, IDC_IMPULSION, m_nImpulsion, m_nMinImpulsion, m_nMaxImpulsion);
}

void CIhmParamFbdCounter::Active()
{
    UpdateData(true);
    const bool repetitif = m_nCycle == 1;
    for (int id : {IDC_LIBELLE_IMPULSION, IDC_SPIN_IMPULSION, IDC_PLAGE_IMPULSION, IDC_UNITE})
        GetDlgItem(id)->setEnabled(repetitif);
    // The value itself is made read-only and not disabled, unlike its label, spin, range and unit.
    static_cast<QLineEdit*>(GetDlgItem(IDC_IMPULSION))->setReadOnly(!repetitif);
}
