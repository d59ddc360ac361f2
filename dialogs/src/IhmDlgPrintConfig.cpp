/*
 * Two dialogs edit what a print job contains, working on a record the caller owns. The
 * configuration dialog copies the record into its widgets in SetPrintInfo, greys out what does not
 * apply in MettreAJour, and writes the widgets back in accept. The header and footer dialog edits
 * six text cells, each holding either free text or a tag naming an image. It receives and returns
 * its texts through m_Textes: the configuration dialog fills that before exec and reads it after
 * OK. Margins and texts stay in the dialog's own copies until its OK.
 */
#include "dialogs/IhmDlgPrintConfig.h"
#include "TextesQt.h"

#include "dialogs/IhmDlgHelp.h"

#include "core/LangString.h"
#include "graphics/GfxBitmapFns.h"
#include "platform/Text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

enum : uint32_t {
    IDS_OK = 36060,
    IDS_ANNULER = 36016,
    IDS_TITRE = 36061,
    IDS_EDITION = 36062,
    IDS_SUPERVISION = 36063,
    IDS_ZONE = 36064,
    IDS_TOUT = 36065,
    IDS_VISIBLE = 36066,
    IDS_TABLEAU = 36067,
    IDS_ENTETES = 36069,
    IDS_FOND = 36070,
    IDS_SELECTION = 36071,
    IDS_MISE_EN_PAGE = 34248,
    IDS_TITRE_ENTETE = 36103,
    IDS_TEXTE = 36100,
    IDS_LOGO = 36101,
    IDS_RETOUR = 36102,
    IDS_TEXTE_ET_LOGO = 36104,
    IDS_FILTRE_BMP = 36017,
    IDS_IMAGE = 36082,
};

using textesqt::Q;
using textesqt::T;

// Qt text goes through UTF-8 to code page 1252, the form in which the texts of the record and the
// image paths are kept here.
std::string Cp(const QString& texte)
{
    return platform::Utf8ToCp1252(texte.toStdString());
}

// The sheets lists: text and value.
constexpr std::pair<uint32_t, uint32_t> kFeuilles[] = {{36074, 1}, {36075, 2}, {36076, 4}, {36077, 0}};

// Each entry carries its value as item data, because position and value differ: the fourth entry,
// index 3, has value 0. Read and select by data, not by index.
QComboBox* ListeFeuilles()
{
    auto* liste = new QComboBox;
    for (const auto& [texte, valeur] : kFeuilles)
        liste->addItem(T(texte), valeur);
    return liste;
}

// Radio buttons of a group with ids 0.. in order.
QButtonGroup* Radios(QWidget* parent, QBoxLayout* layout, std::initializer_list<uint32_t> textes,
    std::vector<QWidget*>& groupe)
{
    // The parent owns the button group; the group only numbers the radios and makes them
    // exclusive.
    auto* boutons = new QButtonGroup(parent);
    int id = 0;
    for (uint32_t texte : textes) {
        auto* radio = new QRadioButton(T(texte));
        boutons->addButton(radio, id++);
        layout->addWidget(radio);
        // The radios also join the caller's list, so that they are enabled or shown together with
        // other widgets.
        groupe.push_back(radio);
    }
    return boutons;
}

// Zone codes of the record and radio indexes: all, visible portion,
// selection.
int IndexZone(uint8_t zone)
{
    // Zone 1 gives radio 0 and zone 2 gives radio 2; zone 0 and unknown codes fall back to radio
    // 1, the visible portion.
    return zone == 1 ? 0 : zone == 2 ? 2 : 1;
}

uint8_t ZoneIndex(int index)
{
    // Inverse of IndexZone for the three radios. A checkedId of -1, when no radio is checked,
    // gives 0 and so the visible portion.
    return index == 0 ? 1 : index == 2 ? 2 : 0;
}

void Choisir(QButtonGroup* groupe, int id)
{
    // An id without a button leaves the current choice as it is, so an out-of-range value in the
    // record is ignored here.
    if (QAbstractButton* bouton = groupe->button(id))
        bouton->setChecked(true);
}

} // namespace

// Builds the widgets but loads no values: SetPrintInfo must follow to fill them and to set their
// enabled state.
CIhmDlgPrintConfig::CIhmDlgPrintConfig(bool ladder, QWidget* parent) : QDialog(parent), m_bLadder(ladder)
{
    setWindowTitle(T(IDS_TITRE));
    auto* layout = new QVBoxLayout(this);
    // The editing and supervision windows: print, zone, background, sheets.
    auto fenetre = [&](uint32_t titre, QCheckBox*& imprime, QButtonGroup*& zone, QCheckBox*& fond,
                       QComboBox*& feuilles, std::vector<QWidget*>& groupe) {
        // The widget pointers are passed by reference, so one body creates both windows' boxes and
        // stores the result in the members named by the call.
        auto* boite = new QGroupBox;
        auto* colonne = new QVBoxLayout(boite);
        imprime = new QCheckBox(T(titre));
        colonne->addWidget(imprime);
        auto* etiquette = new QLabel(T(IDS_ZONE));
        colonne->addWidget(etiquette);
        // The list receives what depends on the print box. The print box itself stays out of it,
        // otherwise unchecking it would disable it for good.
        groupe.push_back(etiquette);
        zone = Radios(this, colonne, {IDS_TOUT, IDS_VISIBLE, IDS_SELECTION}, groupe);
        fond = new QCheckBox(T(IDS_FOND));
        colonne->addWidget(fond);
        groupe.push_back(fond);
        auto* ligne = new QHBoxLayout;
        auto* imprimerSur = new QLabel(tr("Imprimer sur :"));
        feuilles = ListeFeuilles();
        ligne->addWidget(imprimerSur);
        ligne->addWidget(feuilles);
        colonne->addLayout(ligne);
        groupe.push_back(imprimerSur);
        groupe.push_back(feuilles);
        connect(imprime, &QCheckBox::toggled, this, &CIhmDlgPrintConfig::MettreAJour);
        return boite;
    };
    auto* fenetres = new QHBoxLayout;
    fenetres->addWidget(fenetre(IDS_EDITION, m_pEdition, m_pZoneEdition, m_pFondEdition, m_pFeuillesEdition, m_groupes[0]));
    fenetres->addWidget(
        fenetre(IDS_SUPERVISION, m_pSupervision, m_pZoneSupervision, m_pFondSupervision, m_pFeuillesSupervision, m_groupes[1]));
    layout->addLayout(fenetres);
    // The summary table, with the ladder element choices.
    auto* tableau = new QGroupBox;
    auto* colonne = new QVBoxLayout(tableau);
    m_pTableau = new QCheckBox(T(IDS_TABLEAU));
    colonne->addWidget(m_pTableau);
    connect(m_pTableau, &QCheckBox::toggled, this, &CIhmDlgPrintConfig::MettreAJour);
    // This list serves only to show or hide the two radios below; MettreAJour enables them through
    // their button group instead.
    std::vector<QWidget*> toutPerso;
    auto* ligne = new QHBoxLayout;
    m_pTableauTout = Radios(this, ligne, {34272, 34273}, toutPerso);
    colonne->addLayout(ligne);
    // idClicked comes from a user's click and not from setChecked, which is why SetPrintInfo ends
    // with its own call to MettreAJour.
    connect(m_pTableauTout, &QButtonGroup::idClicked, this, &CIhmDlgPrintConfig::MettreAJour);
    constexpr uint32_t kEtiquettes[] = {34263, 34267, 34271};
    for (size_t i = 0; i < 3; ++i) {
        auto* choix = new QHBoxLayout;
        auto* etiquette = new QLabel(T(kEtiquettes[i]));
        choix->addWidget(etiquette);
        // Labels and radios of the three rows share one list, since they are shown, hidden and
        // enabled as a whole.
        m_choixTableau.push_back(etiquette);
        m_pChoix[i] = i == 0 ? Radios(this, choix, {34264, 34265, 34266}, m_choixTableau)
                             : Radios(this, choix, {34268, 34269, 34270}, m_choixTableau);
        colonne->addLayout(choix);
    }
    // The table's choices exist only for a ladder program.
    for (QWidget* w : toutPerso)
        w->setVisible(m_bLadder);
    for (QWidget* w : m_choixTableau)
        w->setVisible(m_bLadder);
    layout->addWidget(tableau);
    auto* boutons = new QHBoxLayout;
    m_pEnTetes = new QPushButton(T(IDS_ENTETES));
    m_pMiseEnPage = new QPushButton(T(IDS_MISE_EN_PAGE));
    connect(m_pEnTetes, &QPushButton::clicked, this, &CIhmDlgPrintConfig::OnEnTetes);
    connect(m_pMiseEnPage, &QPushButton::clicked, this, &CIhmDlgPrintConfig::OnMiseEnPage);
    boutons->addWidget(m_pEnTetes);
    boutons->addWidget(m_pMiseEnPage);
    layout->addLayout(boutons);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    ok->button(QDialogButtonBox::Ok)->setText(T(IDS_OK));
    ok->button(QDialogButtonBox::Cancel)->setText(T(IDS_ANNULER));
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ok, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(ok);
}

void CIhmDlgPrintConfig::SetPrintInfo(CIhmPrintInfo* info)
{
    // The pointer is kept, not a copy: the record must stay alive as long as the dialog can be
    // accepted or open the page set-up. Null leaves the widgets unchanged.
    m_pInfo = info;
    if (!info)
        return;
    auto feuilles = [](QComboBox* liste, uint32_t valeur) {
        const int index = liste->findData(valeur);
        // findData returns -1 for a value that is not in the list; the first entry is then
        // selected.
        liste->setCurrentIndex(index < 0 ? 0 : index);
    };
    // A ladder program always gets value 0 here, whatever the record says, and MettreAJour keeps
    // the list disabled so that it stays so.
    feuilles(m_pFeuillesEdition, m_bLadder ? 0 : info->m_nFeuillesEdition);
    feuilles(m_pFeuillesSupervision, info->m_nFeuillesSupervision);
    // A change of these boxes already triggers MettreAJour while the rest is half loaded; the call
    // at the end settles the final state.
    m_pEdition->setChecked(info->m_bImprimeEdition);
    m_pSupervision->setChecked(info->m_bImprimeSupervision);
    m_pTableau->setChecked(info->m_bImprimeTableau);
    m_pFondEdition->setChecked(info->m_bFondEdition);
    m_pFondSupervision->setChecked(info->m_bFondSupervision);
    Choisir(m_pZoneEdition, IndexZone(info->m_nZoneEdition));
    Choisir(m_pZoneSupervision, IndexZone(info->m_nZoneSupervision));
    // Radio 0 means the whole table and radio 1 the custom choice, which opens the three rows
    // below.
    Choisir(m_pTableauTout, info->m_bTableauTout ? 0 : 1);
    const uint8_t choix[] = {info->m_nChoixES, info->m_nChoixTextes, info->m_nChoixAutres};
    for (size_t i = 0; i < 3; ++i)
        Choisir(m_pChoix[i], choix[i]);
    // Working copies: the header and page set-up dialogs change these, so Cancel leaves the
    // record's margins and texts untouched.
    m_Marges = info->m_Marges;
    m_Textes = info->m_Textes;
    MettreAJour();
}

void CIhmDlgPrintConfig::accept()
{
    // Without a record the dialog simply closes with nothing stored.
    if (CIhmPrintInfo* info = m_pInfo) {
        info->m_nFeuillesEdition = m_pFeuillesEdition->currentData().toUInt();
        info->m_nFeuillesSupervision = m_pFeuillesSupervision->currentData().toUInt();
        info->m_bImprimeEdition = m_pEdition->isChecked();
        info->m_bImprimeSupervision = m_pSupervision->isChecked();
        info->m_bImprimeTableau = m_pTableau->isChecked();
        info->m_bFondEdition = m_pFondEdition->isChecked();
        info->m_bFondSupervision = m_pFondSupervision->isChecked();
        info->m_nZoneEdition = ZoneIndex(m_pZoneEdition->checkedId());
        info->m_nZoneSupervision = ZoneIndex(m_pZoneSupervision->checkedId());
        // The table's choices are hidden outside a ladder program, so the record then keeps the
        // values it had.
        if (m_bLadder) {
            info->m_bTableauTout = m_pTableauTout->checkedId() == 0;
            uint8_t* choix[] = {&info->m_nChoixES, &info->m_nChoixTextes, &info->m_nChoixAutres};
            // checkedId is -1 when no radio of the row is checked. Stored in a byte it would
            // become 255, so the record's value is kept instead.
            for (size_t i = 0; i < 3; ++i)
                if (m_pChoix[i]->checkedId() >= 0)
                    *choix[i] = uint8_t(m_pChoix[i]->checkedId());
        }
        info->m_Marges = m_Marges;
        info->m_Textes = m_Textes;
    }
    QDialog::accept();
}

void CIhmDlgPrintConfig::MettreAJour()
{
    for (QWidget* w : m_groupes[0])
        w->setEnabled(m_pEdition->isChecked());
    // Must come after the loop: the list is also in the first group, and the loop would enable it
    // again for a ladder program.
    m_pFeuillesEdition->setEnabled(m_pEdition->isChecked() && !m_bLadder);
    for (QWidget* w : m_groupes[1])
        w->setEnabled(m_pSupervision->isChecked());
    for (QAbstractButton* b : m_pTableauTout->buttons())
        b->setEnabled(m_pTableau->isChecked());
    // The rows need all three conditions: a ladder program, the table printed, and the custom
    // radio, id 1, checked.
    const bool perso = m_bLadder && m_pTableau->isChecked() && m_pTableauTout->checkedId() == 1;
    for (QWidget* w : m_choixTableau)
        w->setEnabled(perso);
}

void CIhmDlgPrintConfig::OnEnTetes()
{
    CIhmDlgPrintEnTete dialogue(this);
    // The texts travel by copy in both directions, so a cancelled header dialog changes nothing.
    dialogue.m_Textes = m_Textes;
    if (dialogue.exec() == QDialog::Accepted)
        m_Textes = dialogue.m_Textes;
}

void CIhmDlgPrintConfig::OnMiseEnPage()
{
    // The page set-up works in millimetres; the record keeps inches.
    QPrinter imprimante;
    if (m_pInfo)
        m_pInfo->AppliquerImprimante(imprimante);
    // Margins are ordered left, top, right, bottom in the array as in QMarginsF. Half an inch,
    // 0.5, is passed as 12.7 mm.
    imprimante.setPageMargins(QMarginsF(m_Marges[0] * 25.4, m_Marges[1] * 25.4, m_Marges[2] * 25.4, m_Marges[3] * 25.4),
        QPageLayout::Millimeter);
    QPageSetupDialog dialogue(&imprimante, this);
    if (dialogue.exec() != QDialog::Accepted)
        return;
    // Read back from the printer, which the page set-up has modified, and in the same unit as they
    // were set: 12.7 mm returns to 0.5 inch.
    const QMarginsF marges = imprimante.pageLayout().margins(QPageLayout::Millimeter);
    m_Marges = {marges.left() / 25.4, marges.top() / 25.4, marges.right() / 25.4, marges.bottom() / 25.4};
    // The printer chosen here prints the following jobs.
    if (m_pInfo)
        m_pInfo->RetenirImprimante(imprimante);
}

// ---------------------------------------------------------------------------
// Header and footer

namespace {

// A button showing the icon of that id; its text when the program has no
// such picture.
void Icone(QPushButton& bouton, uint32_t id, const QString& texte)
{
    // Both a missing image and a null one lead to the text, so the button never ends up blank for
    // want of a picture.
    const GfxImage image = LoadBitmapResource(id);
    if (!image || image->isNull()) {
        bouton.setText(texte);
        return;
    }
    bouton.setIcon(QPixmap::fromImage(*image));
    bouton.setIconSize(image->size());
    // The fixed size leaves room around the picture for the button's frame: a 16 x 16 image makes
    // a button of 30 x 26.
    bouton.setFixedSize(image->width() + 14, image->height() + 10);
}

} // namespace

// Only creates the widgets; exec puts the texts in the cells and picks the first one.
CIhmDlgPrintEnTete::CIhmDlgPrintEnTete(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(T(IDS_TITRE_ENTETE));
    auto* layout = new QVBoxLayout(this);
    auto* radios = new QHBoxLayout;
    m_pTexte = new QRadioButton(T(IDS_TEXTE));
    m_pLogo = new QRadioButton(T(IDS_LOGO));
    radios->addWidget(m_pTexte);
    radios->addWidget(m_pLogo);
    layout->addLayout(radios);
    // The radios are connected by clicked, which setChecked does not emit. Boutons can therefore
    // check them without running OnTexte or OnLogo, which may clear the cell.
    connect(m_pTexte, &QRadioButton::clicked, this, &CIhmDlgPrintEnTete::OnTexte);
    connect(m_pLogo, &QRadioButton::clicked, this, &CIhmDlgPrintEnTete::OnLogo);
    auto* grille = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto* cellule = new QPlainTextEdit;
        cellule->setFixedHeight(60);
        // The filter lets the dialog see which cell takes the focus, and so which one the buttons
        // act on.
        cellule->installEventFilter(this);
        // Cells 0 to 2 fill row 0 and cells 3 to 5 fill row 2; cell 4, for example, goes to row 4
        // / 3 * 2 = 2, column 1. Row 1 stays empty.
        grille->addWidget(cellule, i / 3 * 2, i % 3);
        m_pCellules[size_t(i)] = cellule;
    }
    layout->addLayout(grille);
    auto* champs = new QHBoxLayout;
    // Each field button: its tip, the field it inserts and its icon.
    constexpr struct {
        uint32_t bulle, champ, icone;
    } kChamps[] = {{34191, 36078, 295}, {34195, 36079, 296}, {34194, 36080, 298}, {34196, 36081, 297},
        {34197, 36099, 299}};
    for (size_t i = 0; i < 5; ++i) {
        auto* bouton = new QPushButton;
        Icone(*bouton, kChamps[i].icone, T(kChamps[i].champ));
        bouton->setToolTip(T(kChamps[i].bulle));
        const uint32_t champ = kChamps[i].champ;
        // The field id is captured by value because the loop variable is gone when the button is
        // clicked.
        connect(bouton, &QPushButton::clicked, this, [this, champ] { InsererChamp(champ); });
        champs->addWidget(bouton);
        m_pChamps[i] = bouton;
    }
    m_pInsererImage = new QPushButton(T(34192));
    m_pRetirerImage = new QPushButton;
    Icone(*m_pRetirerImage, 300, T(34193));
    m_pInsererImage->setToolTip(T(34192));
    m_pRetirerImage->setToolTip(T(34193));
    connect(m_pInsererImage, &QPushButton::clicked, this, [this] {
        QString filtre = T(IDS_FILTRE_BMP);
        // "description|pattern||": the file dialog's form is "description (pattern)".
        const QStringList parts = filtre.split('|');
        if (parts.size() >= 2)
            filtre = parts[0];
        // A cancelled file dialog returns an empty path, and the cell then stays as it was.
        const QString chemin = QFileDialog::getOpenFileName(this, QString(), QString(), filtre);
        if (!chemin.isEmpty())
            PlacerImage(Cp(chemin));
    });
    connect(m_pRetirerImage, &QPushButton::clicked, this, [this] {
        // The cell is emptied first, then OnTexte makes it writable and returns the buttons to
        // text mode.
        if (m_nCellule >= 0)
            m_pCellules[size_t(m_nCellule)]->clear();
        OnTexte();
    });
    // The logo's buttons stand apart from the fields'.
    champs->addStretch(1);
    champs->addWidget(m_pInsererImage);
    champs->addWidget(m_pRetirerImage);
    layout->addLayout(champs);
    layout->addWidget(new QLabel(T(IDS_RETOUR)));
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    ok->button(QDialogButtonBox::Ok)->setText(T(IDS_OK));
    ok->button(QDialogButtonBox::Cancel)->setText(T(IDS_ANNULER));
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ok, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(ok);
}

int CIhmDlgPrintEnTete::exec()
{
    // Loads the cells from m_Textes on each run, so the caller must set that member before calling
    // exec. A cell holding an image tag is read-only, which keeps its tag from being edited by
    // hand.
    for (size_t i = 0; i < 6; ++i) {
        m_pCellules[i]->setPlainText(Q(m_Textes[i]));
        m_pCellules[i]->setReadOnly(!CIhmPrintInfo::GetImageTagName(m_Textes[i]).empty());
    }
    m_pTexte->setChecked(true);
    // Sets the current cell before the window appears; through Boutons it also replaces the text
    // radio by the logo one when cell 0 holds an image.
    ChoisirCellule(0);
    m_pCellules[0]->setFocus();
    return QDialog::exec();
}

void CIhmDlgPrintEnTete::accept()
{
    // Image tags go back as plain cell text like the rest, in code page 1252.
    for (size_t i = 0; i < 6; ++i)
        m_Textes[i] = Cp(m_pCellules[i]->toPlainText());
    QDialog::accept();
}

bool CIhmDlgPrintEnTete::eventFilter(QObject* objet, QEvent* event)
{
    // A button that takes the focus does not match a cell, so m_nCellule keeps the last cell used
    // and the button acts on that one. The event is only observed and goes on to its usual
    // handling.
    if (event->type() == QEvent::FocusIn)
        for (int i = 0; i < 6; ++i)
            if (objet == m_pCellules[size_t(i)])
                ChoisirCellule(i);
    return QDialog::eventFilter(objet, event);
}

void CIhmDlgPrintEnTete::Boutons(bool logo)
{
    // Puts radios and buttons in one of two modes: field buttons for text, image buttons for a
    // logo. Removal also needs a cell with content, so call this after changing the cell, not
    // before.
    for (QPushButton* b : m_pChamps)
        b->setEnabled(!logo);
    m_pInsererImage->setEnabled(logo);
    m_pRetirerImage->setEnabled(logo && m_nCellule >= 0 && !m_pCellules[size_t(m_nCellule)]->toPlainText().isEmpty());
    (logo ? m_pLogo : m_pTexte)->setChecked(true);
}

void CIhmDlgPrintEnTete::ChoisirCellule(int cellule)
{
    m_nCellule = cellule;
    // The tag is the mark with the path inserted before its last character, so only the mark
    // without that character can be searched. Were the mark "[i]", a cell with "[ia.bmp]" would be
    // recognised by "[i".
    const std::string marque = LoadLangString(IDS_IMAGE);
    const std::string texte = Cp(m_pCellules[size_t(cellule)]->toPlainText());
    Boutons(texte.find(marque.substr(0, marque.size() - 1)) != std::string::npos);
}

void CIhmDlgPrintEnTete::InsererChamp(uint32_t texte)
{
    if (m_nCellule < 0)
        return;
    QPlainTextEdit* cellule = m_pCellules[size_t(m_nCellule)];
    // The field goes in at the cursor, or replaces the selection. The click may have taken the
    // focus, so it is given back to let typing continue.
    cellule->insertPlainText(T(texte));
    cellule->ensureCursorVisible();
    cellule->setFocus();
}

void CIhmDlgPrintEnTete::OnTexte()
{
    if (m_nCellule < 0)
        return;
    QPlainTextEdit* cellule = m_pCellules[size_t(m_nCellule)];
    // A logo goes without a question.
    if (cellule->isReadOnly())
        cellule->clear();
    // Writable again before Boutons, so that the field buttons come back with a cell that can be
    // typed in.
    cellule->setReadOnly(false);
    Boutons(false);
}

void CIhmDlgPrintEnTete::OnLogo()
{
    if (m_nCellule < 0)
        return;
    QPlainTextEdit* cellule = m_pCellules[size_t(m_nCellule)];
    // Read-only marks a cell that already holds an image: nothing to ask or clear, only the
    // buttons to set.
    if (cellule->isReadOnly()) {
        Boutons(true);
        return;
    }
    // The click has already checked the logo radio. If the user refuses to lose the text,
    // Boutons(false) checks the text radio again.
    if (!cellule->toPlainText().isEmpty() && MessageBoxLang(IDS_TEXTE_ET_LOGO, platform::MB_YESNO) != platform::IDYES) {
        Boutons(false);
        return;
    }
    // With the cell now empty, Boutons leaves the removal button disabled until an image is
    // placed.
    cellule->clear();
    Boutons(true);
}

void CIhmDlgPrintEnTete::PlacerImage(const std::string& chemin)
{
    if (m_nCellule < 0)
        return;
    std::string marque = LoadLangString(IDS_IMAGE);
    // Inserts the path just before the mark's closing character, the form ChoisirCellule looks
    // for. With a mark "[i]" and path "a.bmp" the cell gets "[ia.bmp]".
    marque.insert(marque.size() - 1, chemin);
    QPlainTextEdit* cellule = m_pCellules[size_t(m_nCellule)];
    cellule->setPlainText(Q(marque));
    cellule->setReadOnly(true);
    // Selecting the same cell again finds the new tag, which switches to logo mode and enables the
    // removal button.
    ChoisirCellule(m_nCellule);
}
