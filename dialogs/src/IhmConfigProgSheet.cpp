/*
 * Builds the tabbed dialog that edits a program's configuration: identity and version, cycle and
 * options, date format with the summer/winter time rule, and the serial link of an extension when
 * there is one. InstallConfigProgSheet registers a callback that derives limits from the
 * document's module, creates a sheet, fills it with Remplir, runs it, and copies the widgets back
 * with Lire only when the dialog was accepted. Remplir has to come before Lire, because it sets
 * the multiplier limit that accept checks and decides whether the extension page takes part. The
 * widgets hold most of the state in between; the extension page also keeps a working copy of the
 * link settings.
 */
#include "dialogs/IhmConfigProgSheet.h"
#include "TextesQt.h"

#include "dialogs/IhmDlgParam.h"

#include "core/DevQ2.h"
#include "core/LangString.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmProjetDoc.h"
#include "platform/Text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

enum : uint32_t { IDS_PLAGE_ENTIER = 61714 };

using textesqt::Q;
using textesqt::T;

// Reverse path of Q for edited text: toStdString gives UTF-8, which is then converted to the
// Windows-1252 bytes that Lire stores in the configuration.
std::string Cp(const QString& texte)
{
    return platform::Utf8ToCp1252(texte.toStdString());
}

// Stores the numeric control id as the widget's object name, in decimal, and returns the same
// typed pointer so that a widget can be created, named and assigned in one expression.
template <class W>
W* Nomme(W* w, int id)
{
    w->setObjectName(QString::number(id));
    return w;
}

QLabel* Label(uint32_t texte, int id, QWidget* parent)
{
    return Nomme(new QLabel(T(texte), parent), id);
}

// Zones: summer Sunday, summer month, winter Sunday, winter month, 0-based.
constexpr int kZones[3][4] = {{4, 2, 4, 9}, {4, 2, 3, 9}, {0, 3, 4, 9}};
// Index of the fourth and last entry of the zone list, which stands for dates matching no row of
// kZones. It must stay equal to the number of rows.
constexpr int kZoneAutre = 3;

// Pairs the byte stored in the link settings with its display text. The combo carries the code as
// item data, so table order affects only the display and the fallback to the first entry.
struct SCode {
    uint8_t code;
    const char* texte;
};
constexpr SCode kFormats[] = {{0x00, "2 fils, RTU"}, {0x10, "4 fils, RTU"}, {0x01, "2 fils, ASCII"}, {0x11, "4 fils, ASCII"}};
constexpr SCode kVitesses[] = {{0x01, "57600"}, {0x10, "38400"}, {0x02, "28800"}, {0x11, "19200"},
                               {0x12, "9600"},  {0x13, "4800"},  {0x14, "2400"},  {0x15, "1200"}};
constexpr uint8_t kAdresseMax = 247;

} // namespace

// ---------------------------------------------------------------------------

CIhmConfigProgPage1::CIhmConfigProgPage1() : CIhmCtrlColorPropertyPage(371, 36002)
{
    auto* grille = new QGridLayout(this);
    m_pNom = Nomme(new QLineEdit(this), 8282);
    // QLineEdit also truncates text set by code, so a longer stored name would be cut when Remplir
    // loads it. The same holds for the 32 characters of the next field.
    m_pNom->setMaxLength(24);
    m_pAuteur = Nomme(new QLineEdit(this), 8283);
    m_pAuteur->setMaxLength(32);
    m_pVersion = Nomme(new QSpinBox(this), 8288);
    m_pRelease = Nomme(new QSpinBox(this), 8285);
    // Both numbers are stored in one byte each; this range keeps the uint8_t casts in Lire
    // lossless.
    for (QSpinBox* s : {m_pVersion, m_pRelease})
        s->setRange(0, 255);
    m_pCommentaire = Nomme(new QTextEdit(this), 8289);
    grille->addWidget(Label(36003, 8280, this), 0, 0);
    grille->addWidget(m_pNom, 0, 1, 1, 3);
    grille->addWidget(Label(36004, 8281, this), 1, 0);
    grille->addWidget(m_pAuteur, 1, 1, 1, 3);
    grille->addWidget(Label(36005, 8284, this), 2, 0);
    grille->addWidget(m_pVersion, 2, 1);
    grille->addWidget(new QLabel(".", this), 2, 2);
    grille->addWidget(m_pRelease, 2, 3);
    grille->addWidget(Label(36006, 8286, this), 3, 0, Qt::AlignTop);
    grille->addWidget(m_pCommentaire, 3, 1, 1, 3);
}

// ---------------------------------------------------------------------------

CIhmConfigProgPage2::CIhmConfigProgPage2() : CIhmCtrlColorPropertyPage(372, 34009)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label(36106, 8270, this));
    auto* periode = new QHBoxLayout;
    m_pMultiplicateur = Nomme(new QSpinBox(this), 8271);
    m_pMultiplicateur->setRange(1, 1);
    m_pUnite = Nomme(new QLabel(this), 8574);
    periode->addWidget(m_pMultiplicateur);
    periode->addWidget(m_pUnite);
    periode->addStretch();
    layout->addLayout(periode);
    layout->addWidget(Label(36127, 8435, this));
    m_pWatchdog = Nomme(new QComboBox(this), 8436);
    m_pWatchdog->addItem(T(37532), 0);
    m_pWatchdog->addItem(T(37533), 1);
    m_pWatchdog->addItem(T(37534), 2);
    layout->addWidget(m_pWatchdog);
    layout->addWidget(Label(36287, 8439, this));
    m_pFiltre = Nomme(new QComboBox(this), 8440);
    // Item data, not position, is the stored value. Code 2 comes first, so it is also what
    // Selectionner falls back to.
    m_pFiltre->addItem(T(38170), 2);
    m_pFiltre->addItem(T(38171), 1);
    layout->addWidget(m_pFiltre);
    m_pVerrou = Nomme(new QCheckBox(T(36107), this), 8438);
    m_pZx = Nomme(new QCheckBox(T(36105), this), 8441);
    layout->addWidget(m_pVerrou);
    layout->addWidget(m_pZx);
    layout->addStretch();
    // Placeholder limits, so the page is consistent before Remplir supplies the real ones.
    Init(1, 10, true);
}

// Adapts the page to the module and language. The maximum is raised to at least 1 so that the
// range is never empty. Only one of the two check boxes is shown, depending on fbd, but Remplir
// and Lire handle both, so the hidden option keeps its value.
void CIhmConfigProgPage2::Init(int maximum, int basePeriode, bool fbd)
{
    m_pMultiplicateur->setRange(1, std::max(1, maximum));
    m_pUnite->setText(Q(platform::Format("x %d ms", basePeriode)));
    m_pVerrou->setVisible(fbd);
    m_pZx->setVisible(!fbd);
}

// Selects the item whose data equals the code, or the first item if there is none. For example, a
// stored option214 of 0 is not in the filter list, so index 0 is selected and Lire then returns 2.
void CIhmConfigProgPage2::Selectionner(QComboBox& combo, int code)
{
    const int index = combo.findData(code);
    combo.setCurrentIndex(index >= 0 ? index : 0);
}

// ---------------------------------------------------------------------------

CIhmReglageFormatDatePage::CIhmReglageFormatDatePage() : CIhmCtrlColorPropertyPage(2042, 36295)
{
    auto* layout = new QVBoxLayout(this);
    auto* format = Nomme(new QGroupBox(T(36052), this), 8262);
    auto* radios = new QVBoxLayout(format);
    m_pFormat = new QButtonGroup(this);
    const std::pair<uint32_t, int> formats[] = {{36051, 1011}, {36049, 1012}, {36050, 1013}};
    for (int i = 0; i < 3; ++i) {
        auto* radio = Nomme(new QRadioButton(T(formats[i].first), format), formats[i].second);
        // The button ids 0 to 2 are the date format values themselves: SetParamDate looks buttons
        // up by them and GetParamDate returns the checked one.
        m_pFormat->addButton(radio, i);
        radios->addWidget(radio);
    }
    layout->addWidget(format);

    m_pActif = Nomme(new QCheckBox(T(36128), this), 8259);
    layout->addWidget(m_pActif);
    // m_Regle collects the widgets that MettreAJourEtat shows, hides or enables together. The
    // format radios are left out, so they stay available when the rule is hidden.
    m_Regle.push_back(m_pActif);
    auto* grille = new QGridLayout;
    auto combo = [&](int id) {
        auto* c = Nomme(new QComboBox(this), id);
        m_Regle.push_back(c);
        return c;
    };
    auto label = [&](uint32_t texte, int id) {
        QLabel* l = Label(texte, id, this);
        m_Regle.push_back(l);
        return l;
    };
    m_pZone = combo(8451);
    grille->addWidget(label(38182, 8452), 0, 0);
    grille->addWidget(m_pZone, 0, 1);
    m_pMoisEte = combo(8260);
    m_pDimancheEte = combo(8263);
    m_pMoisHiver = combo(8261);
    m_pDimancheHiver = combo(8269);
    grille->addWidget(label(36129, 8264), 1, 0, 1, 2);
    grille->addWidget(label(38104, 8453), 2, 0);
    grille->addWidget(m_pMoisEte, 2, 1);
    grille->addWidget(label(36131, 8266), 3, 0);
    grille->addWidget(m_pDimancheEte, 3, 1);
    grille->addWidget(label(36130, 8265), 4, 0, 1, 2);
    grille->addWidget(label(38104, 8455), 5, 0);
    grille->addWidget(m_pMoisHiver, 5, 1);
    grille->addWidget(label(36131, 8267), 6, 0);
    grille->addWidget(m_pDimancheHiver, 6, 1);
    layout->addLayout(grille);
    layout->addStretch();

    // Summer offers the first six months of the year and winter the last six, so a winter index is
    // 6 below the 0-based month. The other methods add or subtract that 6.
    for (uint32_t id = 38062; id <= 38067; ++id)
        m_pMoisEte->addItem(T(id));
    for (uint32_t id = 38068; id <= 38073; ++id)
        m_pMoisHiver->addItem(T(id));
    for (QComboBox* c : {m_pDimancheEte, m_pDimancheHiver})
        for (uint32_t id = 38173; id <= 38177; ++id)
            c->addItem(T(id));
    for (uint32_t id = 38178; id <= 38181; ++id)
        m_pZone->addItem(T(id));

    // Connected after the lists are filled, so filling them does not trigger the zone update. Any
    // later change of a date, by the user or by code, recomputes the zone.
    for (QComboBox* c : {m_pMoisEte, m_pDimancheEte, m_pMoisHiver, m_pDimancheHiver})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { MettreAJourZone(); });
    // activated fires only on a user choice. MettreAJourZone can therefore set the zone combo
    // without calling ChoisirZone again.
    connect(m_pZone, &QComboBox::activated, this, [this](int zone) { ChoisirZone(zone); });
    connect(m_pActif, &QCheckBox::toggled, this, [this] { MettreAJourEtat(); });
    // These defaults give the 0-based values 4, 2, 4, 9, the first row of kZones, so the page
    // starts on zone 0 with the rule switched off.
    SetParamDate({0, 3, 5, 10, 5}, 0, true);
}

// Finds the zone whose four dates all match; months are 0-based over the whole year. For example,
// 4, 2, 3, 9 gives 1, while 4, 2, 2, 9 matches no row and gives kZoneAutre.
int CIhmReglageFormatDatePage::ZonePour(int dimancheEte, int moisEte, int dimancheHiver, int moisHiver)
{
    for (int z = 0; z < 3; ++z)
        if (kZones[z][0] == dimancheEte && kZones[z][1] == moisEte && kZones[z][2] == dimancheHiver
            && kZones[z][3] == moisHiver)
            return z;
    return kZoneAutre;
}

// Applies the dates of a predefined zone. Each setCurrentIndex may move the zone combo through
// MettreAJourZone while the dates are still mixed, but zone is a copy, so the remaining
// assignments are unaffected. Choosing the last entry changes no date: the closing update puts the
// combo back on a predefined zone if the dates still match one.
void CIhmReglageFormatDatePage::ChoisirZone(int zone)
{
    if (zone >= 0 && zone < 3) {
        m_pDimancheEte->setCurrentIndex(kZones[zone][0]);
        m_pMoisEte->setCurrentIndex(kZones[zone][1]);
        m_pDimancheHiver->setCurrentIndex(kZones[zone][2]);
        m_pMoisHiver->setCurrentIndex(kZones[zone][3] - 6);
    }
    MettreAJourZone();
}

void CIhmReglageFormatDatePage::MettreAJourZone()
{
    m_pZone->setCurrentIndex(ZonePour(m_pDimancheEte->currentIndex(), m_pMoisEte->currentIndex(),
                                      m_pDimancheHiver->currentIndex(), m_pMoisHiver->currentIndex() + 6));
}

// Shows or hides the whole rule and enables its fields according to the check box. The check box
// itself is never disabled, otherwise the rule could not be switched on again.
void CIhmReglageFormatDatePage::MettreAJourEtat()
{
    for (QWidget* w : m_Regle) {
        w->setVisible(m_bVisible);
        if (w != m_pActif)
            w->setEnabled(m_pActif->isChecked());
    }
}

void CIhmReglageFormatDatePage::SetParamDate(const std::array<uint8_t, 5>& regle, int format, bool visible)
{
    // The project keeps months and Sundays from 1; the page from 0.
    auto index = [](uint8_t valeur, int premier, int dernier) {
        // Turns a stored value into a list index, with out-of-range values going to the first
        // entry. For winter month 10 with bounds 6 to 11, 10 - 1 - 6 gives index 3; a stored 0
        // gives a negative number and so index 0.
        const int i = static_cast<int>(valeur) - 1 - premier;
        return i >= 0 && i <= dernier - premier ? i : 0;
    };
    m_pActif->setChecked(regle[0] != 0);
    m_pMoisEte->setCurrentIndex(index(regle[1], 0, 5));
    m_pDimancheEte->setCurrentIndex(index(regle[2], 0, 4));
    m_pMoisHiver->setCurrentIndex(index(regle[3], 6, 11));
    m_pDimancheHiver->setCurrentIndex(index(regle[4], 0, 4));
    m_pFormat->button(format >= 0 && format <= 2 ? format : 0)->setChecked(true);
    // Must be set before the call to MettreAJourEtat below. That call is needed because toggled is
    // not emitted when the check box already had the requested state.
    m_bVisible = visible;
    MettreAJourZone();
    MettreAJourEtat();
}

// Writes bytes 7 to 12 of the buffer, so the caller must provide at least 13, and returns the date
// format. Months and Sundays go back to counting from 1: winter index 3 becomes 3 + 6 + 1 = 10.
// The max turns the -1 of a group with no checked button into 0.
int CIhmReglageFormatDatePage::GetParamDate(uint8_t* horloge) const
{
    horloge[7] = 60;
    horloge[8] = m_pActif->isChecked() ? 1 : 0;
    horloge[9] = static_cast<uint8_t>(m_pMoisEte->currentIndex() + 1);
    horloge[10] = static_cast<uint8_t>(m_pDimancheEte->currentIndex() + 1);
    horloge[11] = static_cast<uint8_t>(m_pMoisHiver->currentIndex() + 6 + 1);
    horloge[12] = static_cast<uint8_t>(m_pDimancheHiver->currentIndex() + 1);
    return std::max(0, m_pFormat->checkedId());
}

// ---------------------------------------------------------------------------

CIhmConfigExtPage::CIhmConfigExtPage() : CIhmCtrlColorPropertyPage(361, 36372)
{
    auto* layout = new QHBoxLayout(this);
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(Label(36193, 1235, this));
    m_pParametres = Nomme(new QListWidget(this), 1234);
    // The second number identifies the parameter and is what ChoisirParametre receives: 1 wiring,
    // 2 speed, 3 parity, 4 address.
    const std::pair<uint32_t, int> parametres[] = {{36374, 1}, {36375, 2}, {36376, 3}, {36377, 4}};
    for (const auto& [texte, donnee] : parametres) {
        auto* item = new QListWidgetItem(T(texte), m_pParametres);
        item->setData(Qt::UserRole, donnee);
    }
    gauche->addWidget(m_pParametres);
    layout->addLayout(gauche, 1);

    auto* droite = new QVBoxLayout;
    droite->addWidget(Label(34005, 1237, this));
    m_pCombo = Nomme(new QComboBox(this), 1236);
    droite->addWidget(m_pCombo);
    m_pParite = new QButtonGroup(this);
    // The object names 1011 to 1013 are also used by the date format radios, so a lookup by name
    // must start from the page rather than from the sheet.
    const std::pair<uint32_t, int> parites[] = {{34266, 1011}, {34309, 1012}, {34310, 1013}};
    for (int i = 0; i < 3; ++i) {
        auto* radio = Nomme(new QRadioButton(T(parites[i].first), this), parites[i].second);
        m_pParite->addButton(radio, i);
        droite->addWidget(radio);
    }
    m_pAdresse = Nomme(new QSpinBox(this), 1250);
    m_pAdresse->setRange(1, kAdresseMax);
    droite->addWidget(m_pAdresse);
    droite->addStretch();
    layout->addLayout(droite, 1);

    connect(m_pParametres, &QListWidget::currentRowChanged, this, [this](int ligne) {
        if (QListWidgetItem* item = m_pParametres->item(ligne))
            ChoisirParametre(item->data(Qt::UserRole).toInt());
    });
    // One combo serves both wiring and speed; m_nParametre tells which field a choice belongs to.
    // activated ignores changes made by code, so refilling the list does not overwrite the link
    // settings.
    connect(m_pCombo, &QComboBox::activated, this, [this](int index) {
        const uint8_t code = static_cast<uint8_t>(m_pCombo->itemData(index).toUInt());
        (m_nParametre == 1 ? m_Liaison.cablage : m_Liaison.vitesse) = code;
    });
    connect(m_pParite, &QButtonGroup::idClicked, this, [this](int id) { m_Liaison.parite = static_cast<uint8_t>(id); });
    connect(m_pAdresse, &QSpinBox::valueChanged, this,
            [this](int valeur) { m_Liaison.adresse = static_cast<uint8_t>(valeur); });
    // 0 matches no parameter, so every editor on the right stays hidden until a row is selected.
    ChoisirParametre(0);
}

// Shows the editor of the chosen parameter and hides the others. For wiring or speed the shared
// combo is refilled from the matching table and set to the current code. A code absent from the
// table displays the first entry, while m_Liaison keeps its value until the user picks one.
void CIhmConfigExtPage::ChoisirParametre(int parametre)
{
    m_nParametre = parametre;
    const bool combo = parametre == 1 || parametre == 2;
    m_pCombo->setVisible(combo);
    for (QAbstractButton* b : m_pParite->buttons())
        b->setVisible(parametre == 3);
    m_pAdresse->setVisible(parametre == 4);
    if (combo) {
        m_pCombo->clear();
        const uint8_t courant = parametre == 1 ? m_Liaison.cablage : m_Liaison.vitesse;
        auto remplir = [&](const auto& table) {
            for (const SCode& c : table)
                m_pCombo->addItem(QString::fromUtf8(c.texte), c.code);
        };
        if (parametre == 1)
            remplir(kFormats);
        else
            remplir(kVitesses);
        const int index = m_pCombo->findData(courant);
        m_pCombo->setCurrentIndex(index >= 0 ? index : 0);
    }
}

// Loads the link settings, first replacing an unknown parity with 0 and an address outside 1 to
// 247 with 1. The parity must be corrected before the button lookup, since the group has only ids
// 0 to 2 and button returns null for others.
void CIhmConfigExtPage::SetConfigExt(const SDevLiaison& liaison)
{
    m_Liaison = liaison;
    if (m_Liaison.parite >= 3)
        m_Liaison.parite = 0;
    if (m_Liaison.adresse == 0 || m_Liaison.adresse > kAdresseMax)
        m_Liaison.adresse = 1;
    m_pParite->button(m_Liaison.parite)->setChecked(true);
    m_pAdresse->setValue(m_Liaison.adresse);
    // The first parameter's editor shows at once.
    if (m_pParametres->currentRow() < 0)
        m_pParametres->setCurrentRow(0);
    // Needed when a row was already selected: no row change is signalled then, and the combo would
    // keep showing the previous settings.
    ChoisirParametre(m_nParametre);
}

// Starts from m_Liaison, which holds the wiring and speed codes, and takes parity and address from
// their widgets.
SDevLiaison CIhmConfigExtPage::GetConfigExt() const
{
    SDevLiaison liaison = m_Liaison;
    liaison.parite = static_cast<uint8_t>(std::max(0, m_pParite->checkedId()));
    liaison.adresse = static_cast<uint8_t>(m_pAdresse->value());
    return liaison;
}

// ---------------------------------------------------------------------------

CIhmConfigProgSheet::CIhmConfigProgSheet(QWidget* parent) : CIhmCtrlColorPropertySheet(T(36370), parent)
{
    AddPage(&m_Page1);
    AddPage(&m_Page2);
    AddPage(&m_PageDate);
    // The extension page is not a tab yet; it is hidden until Remplir adds it.
    m_PageExt.hide();
    HideApplyButton();
    GetButton(1)->setText(T(36060));
    GetButton(ID_CANCEL)->setText(T(36016));
    auto* aide = new QPushButton(T(36271), this);
    aide->setObjectName("57670");
    connect(aide, &QPushButton::clicked, this, [] {
        // The help handler is looked up at each click and tested first, so the button does nothing
        // when none is set.
        if (CIhmDlgParam::AfficheAide())
            CIhmDlgParam::AfficheAide()(kAideContexte);
    });
    if (auto* boutons = GetButton(1) ? GetButton(1)->parentWidget() : nullptr)
        if (auto* layout = boutons->layout())
            layout->addWidget(aide);
    resize(520, 440);
}

// Besides answering, it records the match: once the expected code has been seen, m_bPageExt stays
// true, and Lire relies on it to know whether to read the extension page.
bool CIhmConfigProgSheet::HasPageExt(int code)
{
    if (code == kCodeExtensionPage)
        m_bPageExt = true;
    return m_bPageExt;
}

void CIhmConfigProgSheet::AjouterPageExt()
{
    AddPage(&m_PageExt);
}

// Loads the configuration into the pages. Note the pairing, which Lire mirrors: c.texte goes to
// the author field and c.titre to the comment.
void CIhmConfigProgSheet::Remplir(const SIhmConfigProgramme& c, int multiplicateurMax, int basePeriode, bool horloge,
                                  bool fbd, int codeExtension)
{
    m_Page1.m_pNom->setText(Q(c.nom));
    m_Page1.m_pAuteur->setText(Q(c.texte));
    m_Page1.m_pVersion->setValue(c.versionMajeure);
    m_Page1.m_pRelease->setValue(c.versionMineure);
    m_Page1.m_pCommentaire->setPlainText(Q(c.titre));
    m_Page2.Init(multiplicateurMax, basePeriode, fbd);
    m_nMultiplicateurMax = std::max(1, multiplicateurMax);
    // A stored multiplier beyond the module's range is shown as it is, not
    // changed behind the user's back; OK refuses it.
    if (c.multiplicateur > m_nMultiplicateurMax)
        m_Page2.m_pMultiplicateur->setMaximum(c.multiplicateur);
    m_Page2.m_pMultiplicateur->setValue(c.multiplicateur);
    CIhmConfigProgPage2::Selectionner(*m_Page2.m_pWatchdog, c.option212);
    CIhmConfigProgPage2::Selectionner(*m_Page2.m_pFiltre, c.option214);
    m_Page2.m_pVerrou->setChecked(c.protege);
    m_Page2.m_pZx->setChecked(c.secondeOption);
    m_PageDate.SetParamDate({c.heureEteActive, c.debutMois, c.debutSemaine, c.finMois, c.finSemaine}, c.formatDate,
                            horloge);
    // HasPageExt is evaluated only if the configuration has an extension. Otherwise m_bPageExt is
    // not set here, and Lire leaves c.extension as it was.
    if (c.avecExtension && HasPageExt(codeExtension)) {
        AjouterPageExt();
        m_PageExt.SetConfigExt(c.extension);
    }
}

// Refuses a multiplier above the module's limit. It fills the message's %1 and %2 with the bounds,
// for example 1 and 10, skipping a marker the text lacks, then brings the user back to the field.
// Returning without calling the base method keeps the dialog open.
void CIhmConfigProgSheet::accept()
{
    if (m_Page2.m_pMultiplicateur->value() > m_nMultiplicateurMax) {
        std::string texte = LoadLangString(IDS_PLAGE_ENTIER);
        const std::string bornes[2] = {"1", std::to_string(m_nMultiplicateurMax)};
        for (int k = 0; k < 2; ++k)
            if (const size_t pos = texte.find(k == 0 ? "%1" : "%2"); pos != std::string::npos)
                texte.replace(pos, 2, bornes[k]);
        MessageBoxStr(texte, platform::MB_ICONWARNING);
        if (auto* onglets = findChild<QTabWidget*>())
            onglets->setCurrentWidget(&m_Page2);
        m_Page2.m_pMultiplicateur->setFocus();
        m_Page2.m_pMultiplicateur->selectAll();
        return;
    }
    CIhmCtrlColorPropertySheet::accept();
}

// Copies the widgets into the configuration, narrowing to the stored types; the ranges set on the
// version fields make those casts exact. avecExtension is not written.
void CIhmConfigProgSheet::Lire(SIhmConfigProgramme& c) const
{
    c.nom = Cp(m_Page1.m_pNom->text());
    c.texte = Cp(m_Page1.m_pAuteur->text());
    c.versionMajeure = static_cast<uint8_t>(m_Page1.m_pVersion->value());
    c.versionMineure = static_cast<uint8_t>(m_Page1.m_pRelease->value());
    c.titre = Cp(m_Page1.m_pCommentaire->toPlainText());
    c.multiplicateur = static_cast<uint16_t>(m_Page2.m_pMultiplicateur->value());
    c.option212 = static_cast<uint8_t>(m_Page2.m_pWatchdog->currentData().toUInt());
    c.option214 = static_cast<uint8_t>(m_Page2.m_pFiltre->currentData().toUInt());
    c.protege = m_Page2.m_pVerrou->isChecked();
    c.secondeOption = m_Page2.m_pZx->isChecked();
    // GetParamDate fills the buffer by fixed positions; only bytes 8 to 12 are used here.
    uint8_t horloge[14] = {};
    c.formatDate = m_PageDate.GetParamDate(horloge);
    c.heureEteActive = horloge[8];
    c.debutMois = horloge[9];
    c.debutSemaine = horloge[10];
    c.finMois = horloge[11];
    c.finSemaine = horloge[12];
    if (m_bPageExt)
        c.extension = m_PageExt.GetConfigExt();
}

// Registers the dialog as the document services' runConfigSheet callback, which returns true only
// if the configuration was updated. Each call uses a new sheet, so the extension flag and limits
// do not carry over.
void InstallConfigProgSheet()
{
    IhmDocServices().runConfigSheet = [](CIhmProjetDoc& document, SIhmConfigProgramme& config) {
        CIhmConfigProgSheet sheet(QApplication::activeWindow());
        const CDevQ2* module = document.GetModule();
        // With no module, or a zero in its description, the limits fall back to a multiplier of 1
        // and a base period of 10 ms. Without a module the clock rule is hidden too and the
        // extension code is 0.
        const int maximum = module && module->GetDesc().coefMax ? module->GetDesc().coefMax : 1;
        const int base = module && module->GetDesc().cycleTotal ? static_cast<int>(module->GetDesc().cycleTotal) : 10;
        const bool horloge = module && module->m_bHorloge;
        const CDevExtension* extension = module ? module->GetExtension(2) : nullptr;
        sheet.Remplir(config, maximum, base, horloge, document.GetLangage() == FCT_LANGAGE_FBD,
                      extension ? extension->GetCode() : 0);
        // On cancel the configuration has not been touched, because Remplir only reads it.
        if (sheet.exec() != QDialog::Accepted)
            return false;
        sheet.Lire(config);
        return true;
    };
}
