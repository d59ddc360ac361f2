/*
 * Holds three parameter pages: a gain with its output range, a comparison operator and a two-way
 * zone choice. In each, LoadParams copies the record's parameters into members and StoreParams
 * writes them back. The gain and zone pages pass their members through DoDataExchange to reach the
 * controls, while the operator page changes its member directly when a button is clicked and
 * redraws the chosen sign.
 */
#include "parampages/IhmParamFbdCompare.h"

#include "blocks/FbdCompare.h"
#include "blocks/FctBase.h"
#include "blocks/FctParamExplorer.h"
#include "graphics/GfxBitmapFns.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kMin16 = -32768;
constexpr int kMax16 = 32767;
// In the same order as the champs arrays of LoadParams and StoreParams, which pair names and
// members by index.
const char* const kNomsGain[5] = {"P1", "P2", "P3", "P4", "P5"};

// The operator's sign, shown on its button when the program has no picture
// for it.
QString Signe(int code)
{
    switch (code) {
    case 2: return QStringLiteral("<");
    case 3: return QStringLiteral(">");
    case 4: return QStringLiteral("≠");
    case 5: return QStringLiteral("≤");
    case 6: return QStringLiteral("≥");
    // Any code outside 2 to 6 is shown as equality.
    default: return QStringLiteral("=");
    }
}

// Each branch clears what the other sets. The chosen operator's button is redrawn at every choice,
// and would otherwise show a former icon beside a new sign.
void MontreImage(QPushButton* bouton, uint32_t image, int code)
{
    if (GfxImage picture = LoadBitmapResource(image)) {
        bouton->setIcon(QIcon(QPixmap::fromImage(*picture)));
        bouton->setIconSize(picture->size());
        bouton->setText({});
    } else {
        bouton->setIcon({});
        bouton->setText(Signe(code));
    }
}

} // namespace

// Gain.

CIhmParamFbdGain::CIhmParamFbdGain() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    auto* gain = Ctrl(IDC_GROUPE_GAIN, new QGroupBox);
    auto* gg = new QGridLayout(gain);
    // The 0 stands where a spin's id would go. OnInitDialog passes the same 0 to InitSpin, with
    // the last id given here as the label of the range.
    ChampEntier(gg, 0, 34065, IDC_A, 0, 1227);
    ChampEntier(gg, 1, 34066, IDC_B, 0, 34035);
    gg->addWidget(Ctrl(IDC_NON_NUL, new QLabel), 1, 5);
    ChampEntier(gg, 2, 34067, IDC_C, 0, 34036);
    grille->addWidget(gain, 0, 0);
    auto* plage = Ctrl(IDC_GROUPE_PLAGE, new QGroupBox);
    auto* gp = new QGridLayout(plage);
    ChampEntier(gp, 0, 34069, IDC_SUPERIEURE, 0, 1233);
    ChampEntier(gp, 1, 34070, IDC_INFERIEURE, 0, 34143);
    grille->addWidget(plage, 1, 0);
    grille->setRowStretch(2, 1);
    ValideEnSortie({IDC_A, IDC_B, IDC_C, IDC_SUPERIEURE, IDC_INFERIEURE});
}

void CIhmParamFbdGain::LoadParams(const FCTMET_DES_PARAM& record)
{
    int* champs[5] = {&m_nA, &m_nB, &m_nC, &m_nSuperieure, &m_nInferieure};
    // Keeps the low 16 bits and restores their sign: 0xFFFF becomes -1 and 0x8000 becomes -32768.
    for (int i = 0; i < 5; ++i)
        *champs[i] = static_cast<int16_t>(CFctParamExplorer::GetValeur(kNomsGain[i], record.params) & 0xFFFF);
}

void CIhmParamFbdGain::StoreParams(FCTMET_DES_PARAM& record)
{
    const int champs[5] = {m_nA, m_nB, m_nC, m_nSuperieure, m_nInferieure};
    for (int i = 0; i < 5; ++i)
        StoreParam(record, kNomsGain[i], static_cast<int16_t>(champs[i]));
}

bool CIhmParamFbdGain::ValidateParams()
{
    // Each field is checked on its own first; the two limits are compared only once both hold
    // accepted numbers.
    if (!UpdateData(true))
        return false;
    // Equal limits are accepted: 100 and 100 pass, while an upper limit of 99 with a lower one of
    // 100 shows the message and keeps the page from validating. A cancelled page is not held back.
    if (m_bCancel || m_nSuperieure >= m_nInferieure)
        return true;
    MessageTexte(37233, platform::MB_OK | platform::MB_ICONERROR);
    return false;
}

void CIhmParamFbdGain::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34064, IDC_GROUPE_GAIN}, {34065, 34065}, {34066, 34066}, {34067, 34067}, {34068, IDC_GROUPE_PLAGE},
        {34069, 34069}, {34070, 34070}, {34144, IDC_NON_NUL}});
    for (int label : {1227, 34035, 34036, 1233, 34143})
        InitSpin(0, label, kMin16, kMax16);
    UpdateData(false);
}

void CIhmParamFbdGain::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Entier(dx, IDC_A, m_nA, kMin16, kMax16);
    // B is transferred and checked in two steps because its check differs from the other fields':
    // besides the range, it must not be zero.
    DDX_TextInt(dx, IDC_B, m_nB);
    DDV_MinMaxIntNonZero(dx, m_nB, kMin16, kMax16);
    DDX_Entier(dx, IDC_C, m_nC, kMin16, kMax16);
    DDX_Entier(dx, IDC_SUPERIEURE, m_nSuperieure, kMin16, kMax16);
    DDX_Entier(dx, IDC_INFERIEURE, m_nInferieure, kMin16, kMax16);
}

// Comparator.

uint32_t CIhmParamFbdCompare::ImageOperateur(int code)
{
    // The same picture as the block's box shows.
    return CFctFbdCompare::GetIconeOperateur(static_cast<uint32_t>(code));
}

CIhmParamFbdCompare::CIhmParamFbdCompare() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    auto* groupe = Ctrl(IDC_GROUPE, new QGroupBox);
    auto* ligne = new QHBoxLayout(groupe);
    ligne->addWidget(Ctrl(IDC_ENTREE_1, new QLabel));
    auto* choisi = Ctrl(IDC_OPERATEUR, new QPushButton);
    // The button only shows the current choice: it takes no focus and has no click handler here.
    choisi->setFocusPolicy(Qt::NoFocus);
    ligne->addWidget(choisi);
    ligne->addWidget(Ctrl(IDC_ENTREE_2, new QLabel));
    ligne->addStretch();
    grille->addWidget(groupe, 0, 0);
    auto* boutons = new QHBoxLayout;
    for (const SBouton& b : kBoutons) {
        auto* bouton = Ctrl(b.id, new QPushButton);
        boutons->addWidget(bouton);
        // A button chooses its operator at once.
        connect(bouton, &QPushButton::clicked, this, [this, code = b.code] {
            // The choice stays in the member until StoreParams writes it to the record.
            m_nOperateur = code;
            AfficheOperateur();
        });
    }
    boutons->addStretch();
    grille->addLayout(boutons, 1, 0);
    grille->setRowStretch(2, 1);
}

void CIhmParamFbdCompare::LoadParams(const FCTMET_DES_PARAM& record)
{
    m_nOperateur = CFctParamExplorer::GetValeur("P1", record.params);
}

void CIhmParamFbdCompare::StoreParams(FCTMET_DES_PARAM& record) { StoreParam(record, "P1", m_nOperateur & 0xFF); }

void CIhmParamFbdCompare::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34062, IDC_GROUPE}});
    if (m_pFct != nullptr) {
        // Inputs 1 and 2 are the two values; input 0 enables the block.
        for (int i = 1; i <= 2; ++i) {
            std::string texte;
            m_pFct->GetTexteEntree(i, texte);
            // The block gives its input texts in CP1252.
            static_cast<QLabel*>(GetDlgItem(i == 1 ? IDC_ENTREE_1 : IDC_ENTREE_2))
                ->setText(QString::fromStdString(platform::Cp1252ToUtf8(texte)));
        }
    }
    for (const SBouton& b : kBoutons) {
        auto* bouton = static_cast<QPushButton*>(GetDlgItem(b.id));
        MontreImage(bouton, b.image, b.code);
        // The operator can be changed only in mode 3; in other modes the buttons merely show the
        // signs.
        bouton->setEnabled(m_nMode == 3);
    }
    AfficheOperateur();
}

// Opening the page and clicking a button both end here, so the sign shown follows m_nOperateur.
void CIhmParamFbdCompare::AfficheOperateur()
{
    MontreImage(static_cast<QPushButton*>(GetDlgItem(IDC_OPERATEUR)), ImageOperateur(m_nOperateur), m_nOperateur);
}

// Zone comparator.

CIhmParamFbdZoneCmp::CIhmParamFbdZoneCmp() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    grille->addWidget(GroupeRadios({Ctrl(IDC_MARCHE, new QRadioButton), Ctrl(IDC_ARRET, new QRadioButton)}), 0, 0);
    grille->setRowStretch(1, 1);
}

void CIhmParamFbdZoneCmp::LoadParams(const FCTMET_DES_PARAM& record)
{
    // The list gives the stored value of each radio button in button order, so a stored 1 selects
    // IDC_MARCHE (index 0) and a stored 0 selects IDC_ARRET (index 1).
    ChargeRadio(CFctParamExplorer::GetValeur("P1", record.params), {1, 0}, m_nZone);
}

void CIhmParamFbdZoneCmp::StoreParams(FCTMET_DES_PARAM& record)
{
    int32_t valeur = 0;
    // When ValeurRadio finds no value for the index, P1 is left as it was in the record.
    if (ValeurRadio(m_nZone, {1, 0}, valeur))
        StoreParam(record, "P1", valeur);
}

void CIhmParamFbdZoneCmp::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34021, IDC_MARCHE}, {34022, IDC_ARRET}});
    UpdateData(false);
}

void CIhmParamFbdZoneCmp::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    // The order of the ids must match the {1, 0} lists used for loading and storing, or the two
    // choices would be swapped.
    DDX_Radio(dx, {IDC_MARCHE, IDC_ARRET}, m_nZone);
}
