/*
 * Lets the user edit the stored settings of four kinds of input block, each on its own property
 * page. Values pass from the record to members in LoadParams, then to the controls when
 * OnInitDialog calls UpdateData(false). DoDataExchange moves them either way between controls and
 * members, and StoreParams writes the members back. LoadParams has to come before OnInitDialog, or
 * the page shows the members' initial values. Three pages use keyed parameters such as "P2", while
 * the constant sits in the first auxiliary pin.
 */
#include "parampages/IhmParamFbdEntrees.h"

#include "blocks/FbdEntrees.h"
#include "blocks/FctParamExplorer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// Analogue input.

CIhmParamFbdInAna::CIhmParamFbdInAna() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    grille->addWidget(Ctrl(IDC_GROUPE,
        GroupeRadios({Ctrl(IDC_0_10V, new QRadioButton), Ctrl(IDC_POTENTIOMETRE, new QRadioButton)})), 0, 0);
    grille->setRowStretch(1, 1);
}

void CIhmParamFbdInAna::LoadParams(const FCTMET_DES_PARAM& record)
{
    // The list gives the stored value of each button in order, so a "P2" of 1 selects index 1, the
    // potentiometer. StoreParams and DoDataExchange must keep the same order.
    ChargeRadio(CFctParamExplorer::GetValeur("P2", record.params), {0, 1}, m_nConnexion);
}

void CIhmParamFbdInAna::StoreParams(FCTMET_DES_PARAM& record)
{
    int32_t valeur = 0;
    // When the choice has no matching value, "P2" keeps what the record had.
    if (ValeurRadio(m_nConnexion, {0, 1}, valeur))
        StoreParam(record, "P2", valeur);
}

void CIhmParamFbdInAna::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34154, IDC_GROUPE}, {34155, IDC_0_10V}, {34156, IDC_POTENTIOMETRE}});
    UpdateData(false);
}

void CIhmParamFbdInAna::DoDataExchange(CDataExchange& dx)
{
    // On cancel the controls are neither checked nor read, so the members keep their values.
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Radio(dx, {IDC_0_10V, IDC_POTENTIOMETRE}, m_nConnexion);
}

// Filtered analogue input.

CIhmParamFbdInAnaF::CIhmParamFbdInAnaF() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    grille->addWidget(Ctrl(IDC_GROUPE,
        GroupeRadios({Ctrl(IDC_0_10V, new QRadioButton), Ctrl(IDC_POTENTIOMETRE, new QRadioButton)})), 0, 0, 1, 3);
    grille->addWidget(Ctrl(IDC_LIBELLE_FREQUENCE, new QLabel), 1, 0);
    m_pFrequences = Ctrl(IDC_FREQUENCE, new QComboBox);
    grille->addWidget(m_pFrequences, 1, 1);
    grille->addWidget(Ctrl(IDC_HZ, new QLabel), 1, 2);
    grille->addWidget(Ctrl(IDC_PLAGE, new QLabel), 2, 1, 1, 2);
    grille->setRowStretch(3, 1);
    // The chosen frequency is taken at once.
    connect(m_pFrequences, &QComboBox::currentIndexChanged, this, [this](int index) { m_nFrequence = index; });
}

void CIhmParamFbdInAnaF::LoadParams(const FCTMET_DES_PARAM& record)
{
    // The filter has 255 coefficients, 0 to 254: 255 stands for the last.
    const int32_t p2 = CFctParamExplorer::GetValeur("P2", record.params);
    m_nFrequence = p2 == 255 ? 254 : p2;
    // "P2" holds the filter coefficient on this page, so the connection is in "P3".
    ChargeRadio(CFctParamExplorer::GetValeur("P3", record.params), {0, 1}, m_nConnexion);
}

void CIhmParamFbdInAnaF::StoreParams(FCTMET_DES_PARAM& record)
{
    // Without a frequency list (no project, no cycle time) nothing was
    // chosen: the stored coefficient stays.
    if (m_nFrequence >= 0)
        StoreParam(record, "P2", m_nFrequence);
    int32_t valeur = 0;
    if (ValeurRadio(m_nConnexion, {0, 1}, valeur))
        StoreParam(record, "P3", valeur);
}

void CIhmParamFbdInAnaF::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34158, IDC_LIBELLE_FREQUENCE}, {34159, IDC_HZ}, {34154, IDC_GROUPE}, {34155, IDC_0_10V},
        {34156, IDC_POTENTIOMETRE}});
    std::vector<std::string> frequences;
    double basse = 0;
    double haute = 0;
    CalcListeFrequencesCoupure(frequences, basse, haute);
    // The first addItem on an empty combo box makes entry 0 current, and the connected handler
    // then sets m_nFrequence to 0. The loaded choice must be copied before the list is filled, or
    // it would be lost.
    const int choix = m_nFrequence;
    for (const std::string& f : frequences)
        m_pFrequences->addItem(QString::fromStdString(f));
    static_cast<QLabel*>(GetDlgItem(IDC_PLAGE))->setText(QString::asprintf("(%.2f à %.2f)", basse, haute));
    const int n = m_pFrequences->count();
    // An index outside the list falls back to the last entry: with 255 entries, -1 or 300 selects
    // 254. With no entries this sets -1, already the current index, so no signal comes and
    // m_nFrequence keeps the loaded value.
    m_pFrequences->setCurrentIndex(choix >= 0 && choix < n ? choix : n - 1);
    UpdateData(false);
}

void CIhmParamFbdInAnaF::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    // The frequency is not exchanged here, because the combo box handler already keeps
    // m_nFrequence current.
    DDX_Radio(dx, {IDC_0_10V, IDC_POTENTIOMETRE}, m_nConnexion);
}

// Analogue constant.

CIhmParamFbdInConst::CIhmParamFbdInConst() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    ChampEntier(grille, 0, IDC_LIBELLE, IDC_VALEUR, IDC_SPIN, IDC_PLAGE);
    grille->setRowStretch(1, 1);
    ValideEnSortie({IDC_VALEUR});
}

void CIhmParamFbdInConst::LoadParams(const FCTMET_DES_PARAM& record)
{
    // A null key marks an entry the record does not have; the member then keeps its value. The low
    // 16 bits are read as signed, so 0xFFFF gives -1.
    if (record.pinsAux[0].pCle != nullptr)
        m_nValeur = static_cast<int16_t>(record.pinsAux[0].nValeur & 0xFFFF);
}

void CIhmParamFbdInConst::StoreParams(FCTMET_DES_PARAM& record)
{
    // The cast keeps a negative constant within the low 16 bits: -5 is stored as 65531, which
    // LoadParams reads back as -5.
    if (record.pinsAux[0].pCle != nullptr)
        record.pinsAux[0].nValeur = static_cast<uint16_t>(m_nValeur);
}

void CIhmParamFbdInConst::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34175, IDC_LIBELLE}});
    InitSpin(IDC_SPIN, IDC_PLAGE, -32768, 32767);
    UpdateData(false);
}

void CIhmParamFbdInConst::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Entier(dx, IDC_VALEUR, m_nValeur, -32768, 32767);
}

// Filtered discrete input.

CIhmParamFbdInTorF::CIhmParamFbdInTorF() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    ChampEntier(grille, 0, IDC_LIBELLE, IDC_DUREE, IDC_SPIN, IDC_PLAGE, IDC_UNITE);
    grille->setRowStretch(1, 1);
    ValideEnSortie({IDC_DUREE});
}

void CIhmParamFbdInTorF::LoadParams(const FCTMET_DES_PARAM& record)
{
    const int32_t p2 = CFctParamExplorer::GetValeur("P2", record.params);
    // -1 is taken as "no such parameter" and leaves the duration as it was.
    if (p2 != -1)
        m_nDuree = p2;
}

void CIhmParamFbdInTorF::StoreParams(FCTMET_DES_PARAM& record) { StoreParam(record, "P2", m_nDuree); }

void CIhmParamFbdInTorF::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34151, IDC_LIBELLE}, {34152, IDC_UNITE}});
    // These limits must match those in DoDataExchange, which checks typed values.
    InitSpin(IDC_SPIN, IDC_PLAGE, 1, 255);
    UpdateData(false);
}

void CIhmParamFbdInTorF::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Entier(dx, IDC_DUREE, m_nDuree, 1, 255);
}
