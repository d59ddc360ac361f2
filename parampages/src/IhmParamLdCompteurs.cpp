/*
 * Runs the settings pages of the ladder timer, counter and fast counter. Each one loads members
 * from the record, shows them in its controls, reads them back through DoDataExchange and stores
 * them again. The timer page keeps its set points as masked text and turns them into numbers only
 * for the record and the arrows, so the text, the mask and the current unit must always change
 * together. The fast counter page extends the block diagram counter page with a lock box and keeps
 * stored choices that its radio buttons do not show.
 */
#include "parampages/IhmParamLdCompteurs.h"

#include "blocks/FctParamExplorer.h"
#include "controls/IhmCtrlMaskEdit.h"
#include "graphics/GfxBitmapFns.h"
#include "ladder/FctLdElements.h"
#include "parampages/IhmParamLd.h"
#include "parampages/IhmParamSpin.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int kMax = 32767;

// The masks of the set point fields by unit.
struct SUniteTimer {
    // Text shown in the unit list; then the lowest and highest text the field accepts, and the
    // blank form in which "_" stands for a digit still to be typed.
    const char* entree;
    const char* bas;
    const char* haut;
    const char* modele;
};
// Unit n is entry n - 1. The order must agree with the cases of LitConsigne and with the unit
// list, whose index + 1 is stored as the unit.
constexpr SUniteTimer kUnites[] = {
    {" s", "00.00", "99.99", "__.__"},
    {" S", "000.0", "999.9", "___._"},
    {" M : S", "00:00", "99:59", "__:__"},
    {" H : M", "00:00", "99:59", "__:__"},
    {" H", "0000", "9999", "____"},
};

// A unit outside 1-5 is treated as 1, which keeps the index into kUnites valid whatever the record
// holds.
int UniteValide(int unite) { return unite >= 1 && unite <= 5 ? unite : 1; }

const SUniteTimer& Unite(int unite) { return kUnites[UniteValide(unite) - 1]; }

// Function captions, function 1 first.
constexpr uint32_t kTextesFonctions[] = {36258, 36259, 36260, 36261, 36262, 36263, 36264, 36265, 36326, 36327, 36328};


} // namespace

// ---------------------------------------------------------------- timer

CIhmParamLdTimer::CIhmParamLdTimer() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    auto* fonctions = new QGroupBox;
    auto* colonne = new QVBoxLayout(fonctions);
    for (int i = 0; i < NB_FONCTIONS; ++i) {
        auto* radio = Ctrl(IDC_FONCTION_1 + i, new QRadioButton);
        colonne->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, [this] {
            // UpdateData must come first, because AfficheFonction works from m_nFonction and not
            // from the buttons.
            UpdateData(true);
            AfficheFonction();
        });
    }
    grille->addWidget(fonctions, 0, 0, 7, 1);
    auto* image = Ctrl(IDC_IMAGE, new QLabel);
    image->setAlignment(Qt::AlignCenter);
    grille->addWidget(image, 0, 1, 1, 3);
    grille->addWidget(Ctrl(IDC_LIBELLE_DUREE, new QLabel), 1, 1);
    auto* consigne = Ctrl(IDC_CONSIGNE_A, new CIhmCtrlMaskEdit);
    grille->addWidget(consigne, 1, 2);
    // The arrows step the first delay by the unit's step, up to the
    // highest duration the unit shows.
    auto* spin = Ctrl(IDC_SPIN, new CIhmParamSpin(consigne));
    spin->SetTexte([this](const QString& texte) -> std::optional<long long> {
        return LitConsigne(m_nUnite, DeQt(texte));
    },
        [this](long long valeur) {
            // The arrows' own limit is kMax for all units, far above what a mask can show. In unit
            // 3 the highest text "99:59" reads as 99 * 60 + 59 = 5999, so a step to 6000 still
            // shows "99:59".
            const long long haut = LitConsigne(m_nUnite, Unite(m_nUnite).haut);
            return VersQt(FormatConsigne(m_nUnite, static_cast<int>(std::min(valeur, haut))));
        });
    grille->addWidget(spin, 1, 3, Qt::AlignLeft);
    grille->addWidget(Ctrl(IDC_LIBELLE_DUREE_B, new QLabel), 2, 1);
    grille->addWidget(Ctrl(IDC_CONSIGNE_B, new CIhmCtrlMaskEdit), 2, 2);
    grille->addWidget(Ctrl(IDC_LIBELLE_UNITE, new QLabel), 3, 1);
    auto* unites = Ctrl(IDC_UNITE, new QComboBox);
    for (const SUniteTimer& u : kUnites)
        unites->addItem(QString::fromLatin1(u.entree));
    grille->addWidget(unites, 3, 2);
    grille->addWidget(Ctrl(IDC_RECUP, new QCheckBox), 4, 1, 1, 3);
    grille->addWidget(Ctrl(IDC_VERROU, new QCheckBox), 5, 1, 1, 3);
    grille->setRowStretch(6, 1);
    connect(unites, &QComboBox::activated, this, [this](int index) { ChangeUnite(index); });
}

// The reverse of LitConsigne. Unit 5 is a plain number padded to four digits, so 12 becomes
// "0012"; the other units are written by the timer element itself.
std::string CIhmParamLdTimer::FormatConsigne(int unite, int valeur)
{
    const auto v = static_cast<int16_t>(valeur);
    return UniteValide(unite) == 5 ? platform::Format("%04d", v) : CFctLdTimer::FormatValeur(UniteValide(unite), v);
}

// Gives the set point as a count of the unit's smallest step: "12.34" in unit 1 is 1234, "012.5"
// in unit 2 is 125, and "01:30" in unit 3 or 4 is 90. Unit 5 is read as it stands.
int CIhmParamLdTimer::LitConsigne(int unite, std::string texte)
{
    // Positions not yet typed count as zeros, so "1_.5_" is read as "10.50", or 1050 in unit 1.
    // Otherwise sscanf would stop at the first "_" and lose the rest.
    std::replace(texte.begin(), texte.end(), '_', '0');
    int a = 0;
    int b = 0;
    switch (UniteValide(unite)) {
    case 2:
        std::sscanf(texte.c_str(), "%d.%d", &a, &b);
        return a * 10 + b;
    case 3:
    case 4:
        std::sscanf(texte.c_str(), "%d:%d", &a, &b);
        return a * 60 + b;
    case 5:
        std::sscanf(texte.c_str(), "%d", &a);
        return a;
    default:
        std::sscanf(texte.c_str(), "%d.%d", &a, &b);
        return a * 100 + b;
    }
}

void CIhmParamLdTimer::LoadParams(const FCTMET_DES_PARAM& record)
{
    // The record numbers the functions from 1, the radio buttons from 0.
    m_nFonction = CFctParamExplorer::GetValeur("P2_MODE", record.params) - 1;
    // The unit has to be known before the set points, since FormatConsigne needs it to write them
    // as text.
    LoadOperande(record, "O6R_UNITE_CONSIGNE", m_nUnite);
    int a = 0;
    int b = 0;
    LoadOperande(record, "O2R_VALEUR CONSIGNE_T", a);
    m_strConsigneA = FormatConsigne(m_nUnite, a);
    // The second set point is the operand after the first one with the same
    // three first characters ("O4R").
    LoadOperande(record, "O4R_VALEUR CONSIGNE_T", b);
    m_strConsigneB = FormatConsigne(m_nUnite, b);
    m_bRecup = GetRecupCoupureSecteur(record.params) ? 1 : 0;
    LoadVerrou(record, m_nVerrou);
}

// Both texts are read with m_nUnite, so they must be in the form of that unit; ChangeUnite sees to
// this by resetting them whenever a unit is chosen.
void CIhmParamLdTimer::StoreParams(FCTMET_DES_PARAM& record)
{
    StoreOperande(record, "O2R_VALEUR CONSIGNE_T", LitConsigne(m_nUnite, m_strConsigneA));
    StoreOperande(record, "O4R_VALEUR CONSIGNE_T", LitConsigne(m_nUnite, m_strConsigneB));
    StoreParam(record, "P2_MODE", m_nFonction + 1);
    StoreOperande(record, "O6R_UNITE_CONSIGNE", m_nUnite);
    StoreVerrou(record, m_nVerrou);
    SetRecupCoupureSecteur(record.params, m_bRecup);
}

void CIhmParamLdTimer::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    for (int i = 0; i < NB_FONCTIONS; ++i)
        GetDlgItem(IDC_FONCTION_1 + i)->setProperty("text", TexteLangue(kTextesFonctions[i]));
    SetTextes({{36266, IDC_LIBELLE_DUREE}, {36330, IDC_LIBELLE_DUREE_B}, {36350, IDC_RECUP}, {36349, IDC_VERROU},
        {36332, IDC_LIBELLE_UNITE}});
    InitSpin(IDC_SPIN, 0, 0, kMax);
    // Must be done before anything reads the controls back, because DoDataExchange takes the unit
    // from this list.
    static_cast<QComboBox*>(GetDlgItem(IDC_UNITE))->setCurrentIndex(UniteValide(m_nUnite) - 1);
    // The masks come before the texts, so that UpdateData(false) writes into fields already set up
    // for the unit.
    MasqueChamps();
    UpdateData(false);
    AfficheFonction();
}

void CIhmParamLdTimer::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    // The ids stand in the order of the functions, as m_nFonction is a position in this list.
    DDX_Radio(dx, {8369, 8370, 8371, 8372, 8373, 8374, 8375, 8376, 8377, 8378, 8379}, m_nFonction);
    DDX_Check(dx, IDC_RECUP, m_bRecup);
    DDX_Check(dx, IDC_VERROU, m_nVerrou);
    for (auto [id, texte] : {std::pair{IDC_CONSIGNE_A, &m_strConsigneA}, std::pair{IDC_CONSIGNE_B, &m_strConsigneB}}) {
        if (dx.m_bSaveAndValidate)
            *texte = DeQt(Champ(id)->text());
        else
            Champ(id)->setText(VersQt(*texte));
    }
    // Only read here, never written: OnInitDialog selects the unit once, and afterwards the list
    // belongs to the user.
    if (dx.m_bSaveAndValidate)
        m_nUnite = static_cast<QComboBox*>(GetDlgItem(IDC_UNITE))->currentIndex() + 1;
}

// Adapts the page to the chosen function. With one duration, the second field is greyed and its
// label hidden, but its text stays and is still stored.
void CIhmParamLdTimer::AfficheFonction()
{
    const int fonction = m_nFonction + 1;
    const bool deuxDurees = CFctLdTimer::IsModeDeuxDurees(fonction);
    SetTextes({{deuxDurees ? 36329u : 36266u, IDC_LIBELLE_DUREE}});
    GetDlgItem(IDC_LIBELLE_DUREE_B)->setVisible(deuxDurees);
    Champ(IDC_CONSIGNE_B)->setEnabled(deuxDurees);
    auto* image = static_cast<QLabel*>(GetDlgItem(IDC_IMAGE));
    const GfxImage diagramme = LoadBitmapResource(CFctLdTimer::GetDiagramme(fonction));
    // Without the program's picture of the function the place stays free.
    image->setPixmap(diagramme ? QPixmap::fromImage(*diagramme) : QPixmap());
    image->setVisible(diagramme != nullptr);
}

// Starts the set points again at zero, since a text such as "12.34" does not fit the form "__:__".
// The list also reports a choice of the unit already selected, so that resets them too.
void CIhmParamLdTimer::ChangeUnite(int index)
{
    // Saves the function and the check boxes first, as the UpdateData(false) below writes all
    // controls from the members.
    UpdateData(true);
    m_nUnite = index + 1;
    m_strConsigneA = m_strConsigneB = Unite(m_nUnite).bas;
    MasqueChamps();
    UpdateData(false);
    // Reads the fields back so that the members hold exactly what the masked fields now show.
    UpdateData(true);
    Champ(IDC_CONSIGNE_A)->setFocus();
}

void CIhmParamLdTimer::MasqueChamp(int unite, CIhmCtrlMaskEdit& champ)
{
    const SUniteTimer& u = Unite(unite);
    champ.SetMask(u.bas, u.haut, u.modele, "0123456789");
}

// The lowest text of each unit is also its zero, for example "00:00" in unit 3.
const char* CIhmParamLdTimer::TexteZero(int unite)
{
    return Unite(unite).bas;
}

void CIhmParamLdTimer::MasqueChamps()
{
    for (int id : {IDC_CONSIGNE_A, IDC_CONSIGNE_B})
        MasqueChamp(m_nUnite, *Champ(id));
}

CIhmCtrlMaskEdit* CIhmParamLdTimer::Champ(int id) const { return static_cast<CIhmCtrlMaskEdit*>(GetDlgItem(id)); }

// ---------------------------------------------------------------- counter

CIhmParamLdCounter::CIhmParamLdCounter() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    auto* sens = new QGroupBox;
    auto* colonne = new QVBoxLayout(sens);
    colonne->addWidget(Ctrl(IDC_SENS_PRESELECTION, new QRadioButton));
    colonne->addWidget(Ctrl(IDC_SENS_ZERO, new QRadioButton));
    grille->addWidget(sens, 0, 0, 1, 4);
    auto* valeur = Ctrl(IDC_VALEUR, new QLineEdit);
    grille->addWidget(Ctrl(IDC_LIBELLE_VALEUR, new QLabel), 1, 0);
    grille->addWidget(valeur, 1, 1);
    grille->addWidget(Ctrl(IDC_SPIN, new CIhmParamSpin(valeur)), 1, 2);
    grille->addWidget(Ctrl(IDC_IMPULSIONS, new QLabel), 1, 3);
    grille->addWidget(Ctrl(IDC_RECUP, new QCheckBox), 2, 0, 1, 4);
    grille->addWidget(Ctrl(IDC_VERROU, new QCheckBox), 3, 0, 1, 4);
    grille->setRowStretch(4, 1);
    // Reads the whole page at each click, so m_nSens follows the buttons without waiting for the
    // page to be validated.
    for (int id : {IDC_SENS_PRESELECTION, IDC_SENS_ZERO})
        connect(static_cast<QRadioButton*>(GetDlgItem(id)), &QRadioButton::clicked, this, [this] { UpdateData(true); });
    ValideEnSortie({IDC_VALEUR});
}

void CIhmParamLdCounter::LoadParams(const FCTMET_DES_PARAM& record)
{
    LoadOperande(record, "O2R_PS1", m_nValeur);
    // Only a stored 1 selects the second button; every other value falls back to the first, so
    // m_nSens is always a valid position for DDX_Radio.
    m_nSens = CFctParamExplorer::GetValeur("P2_SENS_PRESELECTION", record.params) == 1 ? 1 : 0;
    m_bRecup = GetRecupCoupureSecteur(record.params) ? 1 : 0;
    LoadVerrou(record, m_nVerrou);
}

void CIhmParamLdCounter::StoreParams(FCTMET_DES_PARAM& record)
{
    StoreOperande(record, "O2R_PS1", m_nValeur);
    StoreParam(record, "P2_SENS_PRESELECTION", m_nSens);
    SetRecupCoupureSecteur(record.params, m_bRecup);
    StoreVerrou(record, m_nVerrou);
}

void CIhmParamLdCounter::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34239, IDC_SENS_PRESELECTION}, {34240, IDC_SENS_ZERO}, {36253, IDC_IMPULSIONS},
        {36254, IDC_LIBELLE_VALEUR}, {36350, IDC_RECUP}, {36349, IDC_VERROU}});
    InitSpin(IDC_SPIN, 0, 0, kMax);
    UpdateData(false);
}

void CIhmParamLdCounter::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Radio(dx, {IDC_SENS_PRESELECTION, IDC_SENS_ZERO}, m_nSens);
    // The range 0 to 32767 is the same as that of the arrows and fits a signed 16-bit word.
    DDX_Entier(dx, IDC_VALEUR, m_nValeur, 0, kMax);
    DDX_Check(dx, IDC_RECUP, m_bRecup);
    DDX_Check(dx, IDC_VERROU, m_nVerrou);
}

// ---------------------------------------------------------------- fast counter

CIhmParamLdHSCounter::CIhmParamLdHSCounter() : CIhmParamFbdCounter(IDD)
{
    m_nImpulsion = 1;
    m_nMinImpulsion = 1;
    // The layout was made by the base constructor and is taken to be a grid. Using rowCount puts
    // the lock box in a new row below whatever the base laid out.
    auto* grille = static_cast<QGridLayout*>(layout());
    grille->addWidget(Ctrl(IDC_VERROU, new QCheckBox), grille->rowCount(), 0, 1, 5);
}

void CIhmParamLdHSCounter::LoadParams(const FCTMET_DES_PARAM& record)
{
    CIhmParamFbdCounter::LoadParams(record);
    LoadVerrou(record, m_nVerrou);
}

void CIhmParamLdHSCounter::StoreParams(FCTMET_DES_PARAM& record)
{
    // Both values are read before the base page writes the record, as they could not be recovered
    // afterwards. A negative member means that no button is chosen, and the element then gets its
    // former value back.
    const int32_t comptage = CFctParamExplorer::GetValeur("P2", record.params);
    const int32_t cycle = CFctParamExplorer::GetValeur("P3", record.params);
    CIhmParamFbdCounter::StoreParams(record);
    if (m_nComptage < 0)
        StoreParam(record, "P2", comptage);
    if (m_nCycle < 0)
        StoreParam(record, "P3", cycle);
    StoreVerrou(record, m_nVerrou);
}

void CIhmParamLdHSCounter::OnInitDialog()
{
    SetTextes({{36349, IDC_VERROU}});
    CIhmParamFbdCounter::OnInitDialog();
}

void CIhmParamLdHSCounter::DoDataExchange(CDataExchange& dx)
{
    CIhmParamFbdCounter::DoDataExchange(dx);
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Check(dx, IDC_VERROU, m_nVerrou);
}
