/*
 * Edits the settings of counter, delay, monostable, pulse, blinker and hour meter blocks, one
 * property page for each. All the pages follow one cycle: LoadParams fills the members from the
 * record, OnInitDialog shows them, DoDataExchange reads and checks the controls, and StoreParams
 * writes the members back. Choices go to the parameter "P1", while times and counts go to
 * auxiliary pins found by keys such as "O2R_PS1". The blinker does more, since two of its fields
 * share one pin and the chosen button decides which of them can be edited.
 */
#include "parampages/IhmParamFbdTempos.h"

#include "blocks/FctParamExplorer.h"
#include "graphics/GfxBitmapFns.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The largest signed 16-bit value. The delay and blinker pages read operands back through int16_t,
// where a larger number would turn negative: 40000 would come back as -25536.
constexpr int kMax = 32767;

} // namespace

// Up/down counter.

CIhmParamFbdUpDownCounter::CIhmParamFbdUpDownCounter(int idDialogue, int idRecup)
    : CIhmParamPropPage(idDialogue, 34005), m_nIdRecup(idRecup)
{
    auto* grille = new QGridLayout(this);
    // The check box id comes from the caller, so the same code can serve more than one dialog. It
    // is kept in m_nIdRecup because the text and the exchange need it later.
    CaseRecup(grille, 0, idRecup);
    grille->setRowStretch(1, 1);
}

void CIhmParamFbdUpDownCounter::LoadParams(const FCTMET_DES_PARAM& record)
{
    m_bRecup = GetRecupCoupureSecteur(record.params) ? 1 : 0;
}

void CIhmParamFbdUpDownCounter::StoreParams(FCTMET_DES_PARAM& record)
{
    SetRecupCoupureSecteur(record.params, m_bRecup);
}

void CIhmParamFbdUpDownCounter::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{36350, m_nIdRecup}});
    UpdateData(false);
}

void CIhmParamFbdUpDownCounter::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Check(dx, m_nIdRecup, m_bRecup);
}

// On/off delay.

CIhmParamFbdDelay::CIhmParamFbdDelay() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    // The ids stand for label, field, spin button, range text and unit, in that order. The bare
    // numbers must agree with those given to SetTextes and InitSpin below.
    ChampEntier(grille, 0, 34010, IDC_MARCHE, 1176, 1227, 8249);
    ChampEntier(grille, 1, 34011, IDC_ARRET, 1177, 34035, 8250);
    CaseRecup(grille, 2);
    grille->setRowStretch(3, 1);
    ValideEnSortie({IDC_MARCHE, IDC_ARRET});
}

void CIhmParamFbdDelay::LoadParams(const FCTMET_DES_PARAM& record)
{
    m_bRecup = GetRecupCoupureSecteur(record.params) ? 1 : 0;
    // Both delays are read as they stand, absent or not.
    m_nMarche = static_cast<int16_t>(CFctParamExplorer::GetValeurPrefixe("O2R_PS1", record.pinsAux) & 0xFFFF);
    // Only the low 16 bits count, and they are read as signed: 0x0064 gives 100, 0xFFFF gives -1.
    m_nArret = static_cast<int16_t>(CFctParamExplorer::GetValeurPrefixe("O4R_PS2", record.pinsAux) & 0xFFFF);
}

void CIhmParamFbdDelay::StoreParams(FCTMET_DES_PARAM& record)
{
    SetRecupCoupureSecteur(record.params, m_bRecup);
    // The keys must be the ones LoadParams reads, or the two delays would be swapped or lost at
    // the next load.
    StoreOperande(record, "O2R_PS1", m_nMarche);
    StoreOperande(record, "O4R_PS2", m_nArret);
}

void CIhmParamFbdDelay::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    // Each pair is a text id, then a control id. The two labels use the same number for both, and
    // one unit text serves both delays.
    SetTextes({{34010, 34010}, {34011, 34011}, {36350, IDC_RECUP}, {34247, 8249}, {34247, 8250}});
    InitSpin(1176, 1227, 0, kMax);
    InitSpin(1177, 34035, 0, kMax);
    UpdateData(false);
}

void CIhmParamFbdDelay::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Check(dx, IDC_RECUP, m_bRecup);
    // The limits repeat those of the spin buttons, because a number can also be typed straight
    // into the field.
    DDX_Entier(dx, IDC_MARCHE, m_nMarche, 0, kMax);
    DDX_Entier(dx, IDC_ARRET, m_nArret, 0, kMax);
}

// Monostable.

CIhmParamFbdOneShot::CIhmParamFbdOneShot() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    // Here 34010 is the id of the group box, not of a field label as on the delay page.
    auto* sortie = Ctrl(34010, GroupeRadios({Ctrl(IDC_FONCTION_B, new QRadioButton), Ctrl(IDC_FONCTION_H, new QRadioButton)}));
    grille->addWidget(sortie, 0, 0, 1, 5);
    // The timing diagrams of the two functions, under their choices.
    grille->addWidget(Ctrl(IDC_IMAGE_B, new QLabel), 1, 0);
    grille->addWidget(Ctrl(IDC_IMAGE_H, new QLabel), 1, 1);
    ChampEntier(grille, 2, 1284, IDC_DUREE, 1176, 1227, 8249);
    CaseRecup(grille, 3);
    grille->setRowStretch(4, 1);
    ValideEnSortie({IDC_DUREE});
}

void CIhmParamFbdOneShot::LoadParams(const FCTMET_DES_PARAM& record)
{
    m_bRecup = GetRecupCoupureSecteur(record.params) ? 1 : 0;
    ChargeRadio(CFctParamExplorer::GetValeur("P1", record.params), {0, 1}, m_nFonction);
    LoadOperande(record, "O2R_PS1", m_nDuree);
}

void CIhmParamFbdOneShot::StoreParams(FCTMET_DES_PARAM& record)
{
    SetRecupCoupureSecteur(record.params, m_bRecup);
    // The button index is itself the stored value, 0 or 1. With no button chosen (-1), "P1" is
    // left alone.
    if (m_nFonction == 0 || m_nFonction == 1)
        StoreParam(record, "P1", m_nFonction);
    StoreOperande(record, "O2R_PS1", m_nDuree);
}

void CIhmParamFbdOneShot::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34045, 34010}, {36350, IDC_RECUP}, {34244, 1284}, {34055, IDC_FONCTION_B}, {34056, IDC_FONCTION_H},
        {34247, 8249}});
    // Each label is paired with the bitmap resource of its own function. If a bitmap does not
    // load, the label gets an empty pixmap and the page still opens.
    for (const auto& [controle, image] : {std::pair{IDC_IMAGE_B, 733u}, std::pair{IDC_IMAGE_H, 735u}}) {
        const GfxImage diagramme = LoadBitmapResource(image);
        static_cast<QLabel*>(GetDlgItem(controle))->setPixmap(diagramme ? QPixmap::fromImage(*diagramme) : QPixmap());
    }
    InitSpin(1176, 1227, 0, kMax);
    UpdateData(false);
}

void CIhmParamFbdOneShot::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Check(dx, IDC_RECUP, m_bRecup);
    DDX_Radio(dx, {IDC_FONCTION_B, IDC_FONCTION_H}, m_nFonction);
    DDX_Entier(dx, IDC_DUREE, m_nDuree, 0, kMax);
}

// Pulse: the edges, "P1" 3, 2 and 1 in button order.

CIhmParamFbdPulse::CIhmParamFbdPulse() : CIhmParamPropPage(IDD, 34005)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Ctrl(IDC_TITRE, new QLabel));
    // Radio buttons with the same parent exclude one another in Qt, so no group box is needed. The
    // order here is also the index order used by the exchange.
    for (int id : {IDC_VERS_ARRET, IDC_VERS_MARCHE, IDC_LES_DEUX})
        layout->addWidget(Ctrl(id, new QRadioButton));
    layout->addStretch(1);
}

void CIhmParamFbdPulse::LoadParams(const FCTMET_DES_PARAM& record)
{
    // The position in the list becomes the button index: a stored 3 gives 0, 2 gives 1 and 1 gives
    // 2.
    ChargeRadio(CFctParamExplorer::GetValeur("P1", record.params), {3, 2, 1}, m_nFront);
}

void CIhmParamFbdPulse::StoreParams(FCTMET_DES_PARAM& record)
{
    // Reverses the mapping of LoadParams: index 0 stores 3 and index 2 stores 1. Without a choice
    // the record keeps its edge.
    if (m_nFront >= 0 && m_nFront <= 2)
        StoreParam(record, "P1", 3 - m_nFront);
}

void CIhmParamFbdPulse::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34026, IDC_TITRE}, {34027, IDC_VERS_ARRET}, {34028, IDC_VERS_MARCHE}, {34029, IDC_LES_DEUX}});
    UpdateData(false);
}

void CIhmParamFbdPulse::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Radio(dx, {IDC_VERS_ARRET, IDC_VERS_MARCHE, IDC_LES_DEUX}, m_nFront);
}

// Blinker: "P1" 1 number of flashes, 2 flashing duration, 3 continuous.

CIhmParamFbdFlicker::CIhmParamFbdFlicker() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    grille->addWidget(Ctrl(1259, new QLabel), 0, 0, 1, 5);
    ChampEntier(grille, 1, 1258, IDC_MARCHE, 1176, 1227, 8249);
    ChampEntier(grille, 2, 1260, IDC_ARRET, 1177, 34035, 8250);
    // The three choices stand between the fields they govern, directly on the page, and exclude
    // one another because they share that parent.
    grille->addWidget(Ctrl(IDC_NOMBRE, new QRadioButton), 3, 0);
    ChampEntier(grille, 4, 1290, IDC_CHAMP_NOMBRE, IDC_SPIN_NOMBRE, 34036);
    grille->addWidget(Ctrl(IDC_DUREE, new QRadioButton), 5, 0);
    ChampEntier(grille, 6, 1291, IDC_CHAMP_DUREE, IDC_SPIN_DUREE, 1233, 8251);
    grille->addWidget(Ctrl(IDC_CONTINU, new QRadioButton), 7, 0);
    CaseRecup(grille, 8);
    grille->setRowStretch(9, 1);
    // The clicked signal comes from the user and not from setChecked, so Active can set the
    // buttons again without calling itself.
    for (int id : {IDC_NOMBRE, IDC_DUREE, IDC_CONTINU})
        connect(static_cast<QRadioButton*>(GetDlgItem(id)), &QRadioButton::clicked, this, [this] { Active(); });
    ValideEnSortie({IDC_MARCHE, IDC_ARRET, IDC_CHAMP_NOMBRE, IDC_CHAMP_DUREE});
}

void CIhmParamFbdFlicker::LoadParams(const FCTMET_DES_PARAM& record)
{
    m_bRecup = GetRecupCoupureSecteur(record.params) ? 1 : 0;
    LoadOperande(record, "O2R_PS1", m_nMarche);
    LoadOperande(record, "O4R_PS2", m_nArret);
    // Without the third operand neither the choice nor its field is loaded.
    const int32_t v = CFctParamExplorer::GetValeurPrefixe("O6R_PS3", record.pinsAux);
    // A low word of 0xFFFF means there is no third operand. It cannot be mistaken for a value
    // entered here, since the fields stop at 32767.
    if ((v & 0xFFFF) == 0xFFFF)
        return;
    const int valeur = static_cast<int16_t>(v & 0xFFFF);
    ChargeRadio(CFctParamExplorer::GetValeur("P1", record.params), {1, 2, 3}, m_nChoix);
    // One operand serves both fields: with "P1" at 1 a value of 10 is a number of flashes, with 2
    // it is a duration. In continuous mode it is not used.
    if (m_nChoix == 0)
        m_nNombre = valeur;
    else if (m_nChoix == 1)
        m_nDuree = valeur;
}

void CIhmParamFbdFlicker::StoreParams(FCTMET_DES_PARAM& record)
{
    SetRecupCoupureSecteur(record.params, m_bRecup);
    StoreOperande(record, "O2R_PS1", m_nMarche);
    StoreOperande(record, "O4R_PS2", m_nArret);
    if (m_nChoix >= 0 && m_nChoix <= 2)
        StoreParam(record, "P1", m_nChoix + 1);
    // In continuous mode neither branch runs, so the third operand keeps the value the record
    // already had.
    if (m_nChoix == 0)
        StoreOperande(record, "O6R_PS3", m_nNombre);
    else if (m_nChoix == 1)
        StoreOperande(record, "O6R_PS3", m_nDuree);
}

void CIhmParamFbdFlicker::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34227, 1259}, {34244, 1258}, {34245, 1260}, {34046, IDC_NOMBRE}, {34048, IDC_DUREE},
        {34050, IDC_CONTINU}, {36350, IDC_RECUP}, {34247, 8249}, {34247, 8250}, {34247, 8251}});
    InitSpin(1176, 1227, 0, kMax);
    InitSpin(1177, 34035, 0, kMax);
    InitSpin(IDC_SPIN_NOMBRE, 34036, 0, kMax);
    InitSpin(IDC_SPIN_DUREE, 1233, 0, kMax);
    // The controls must be filled before Active runs, because it reads them back into the members.
    // The previous choice must be set first too, as Active returns to it when a check fails.
    UpdateData(false);
    m_nChoixPrecedent = m_nChoix;
    Active();
}

void CIhmParamFbdFlicker::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Check(dx, IDC_RECUP, m_bRecup);
    DDX_Entier(dx, IDC_MARCHE, m_nMarche, 0, kMax);
    DDX_Entier(dx, IDC_ARRET, m_nArret, 0, kMax);
    // The choice is read before the two fields it governs, so m_nChoix may already hold the new
    // button when one of them fails its check. Active undoes that.
    DDX_Radio(dx, {IDC_NOMBRE, IDC_DUREE, IDC_CONTINU}, m_nChoix);
    DDX_Entier(dx, IDC_CHAMP_NOMBRE, m_nNombre, 0, kMax);
    DDX_Entier(dx, IDC_CHAMP_DUREE, m_nDuree, 0, kMax);
}

// Takes over the clicked choice and opens only the field that belongs to it. All fields are
// checked first, so a bad number blocks the change and the locks stay as they were.
void CIhmParamFbdFlicker::Active()
{
    if (!UpdateData(true)) {
        // A field that does not check keeps the previous choice.
        m_nChoix = m_nChoixPrecedent;
        // Only the buttons are written back. A full UpdateData(false) would also replace the text
        // the user still has to correct.
        CDataExchange dx(*this, false);
        DDX_Radio(dx, {IDC_NOMBRE, IDC_DUREE, IDC_CONTINU}, m_nChoix);
        return;
    }
    m_nChoixPrecedent = m_nChoix;
    // Choice 0 opens the number and locks the duration, 1 does the reverse, and 2 or no choice
    // locks both. A locked field is read-only, so its value stays readable, while its spin button
    // is disabled.
    static_cast<QLineEdit*>(GetDlgItem(IDC_CHAMP_NOMBRE))->setReadOnly(m_nChoix != 0);
    GetDlgItem(IDC_SPIN_NOMBRE)->setEnabled(m_nChoix == 0);
    static_cast<QLineEdit*>(GetDlgItem(IDC_CHAMP_DUREE))->setReadOnly(m_nChoix != 1);
    GetDlgItem(IDC_SPIN_DUREE)->setEnabled(m_nChoix == 1);
}

// Hour meter.

CIhmParamFbdHourMeter::CIhmParamFbdHourMeter() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    grille->addWidget(Ctrl(34031, new QLabel), 0, 0, 1, 5);
    ChampEntier(grille, 1, 1165, IDC_HEURES, 8006, 1227);
    ChampEntier(grille, 2, 34033, IDC_MINUTES, 8125, 34035);
    CaseRecup(grille, 3);
    // The room the sheet leaves goes below the fields, not between the
    // title and the fields.
    grille->setRowStretch(4, 1);
    ValideEnSortie({IDC_HEURES, IDC_MINUTES});
}

void CIhmParamFbdHourMeter::LoadParams(const FCTMET_DES_PARAM& record)
{
    m_bRecup = GetRecupCoupureSecteur(record.params) ? 1 : 0;
    // Hours and minutes are separate operands with no conversion between them: 1 h 30 is held as 1
    // and 30, not as 90.
    LoadOperande(record, "O2R_PS1", m_nHeures);
    LoadOperande(record, "O4R_PS2", m_nMinutes);
}

void CIhmParamFbdHourMeter::StoreParams(FCTMET_DES_PARAM& record)
{
    SetRecupCoupureSecteur(record.params, m_bRecup);
    StoreOperande(record, "O2R_PS1", m_nHeures);
    StoreOperande(record, "O4R_PS2", m_nMinutes);
}

void CIhmParamFbdHourMeter::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34031, 34031}, {34032, 1165}, {34033, 34033}, {36350, IDC_RECUP}});
    InitSpin(8006, 1227, 0, kMax);
    // Minutes stop at 59 because a full hour belongs in the other field. The exchange below
    // applies the same limit to typed values.
    InitSpin(8125, 34035, 0, 59);
    UpdateData(false);
}

void CIhmParamFbdHourMeter::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Check(dx, IDC_RECUP, m_bRecup);
    DDX_Entier(dx, IDC_HEURES, m_nHeures, 0, kMax);
    DDX_Entier(dx, IDC_MINUTES, m_nMinutes, 0, 59);
}
