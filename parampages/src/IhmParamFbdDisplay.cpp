/*
 * Edits what the program's display blocks show on the module's screen, with a picture of that
 * screen where overlapping items stand out. m_Blocs and m_Records run in parallel, one record per
 * block, and m_nCourant is the index of the block being edited; its settings live in the members
 * until StoreParams puts them in its record. Item turns either form into characters and a
 * position, which serve both the fit test and the drawing. Changing block stores the old settings
 * before loading the new ones, and OnOK hands each record to its block.
 */
#include "parampages/IhmParamFbdDisplay.h"

#include "blocks/FbdDisplay.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctLien.h"
#include "controls/IhmCtrlEditY2.h"
#include "controls/IhmCtrlFlexGrid.h"
#include "core/LangString.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTypeDisplay = 7;
// Cells on the whole screen; it bounds a text's length and where an item may end.
constexpr int kCases = FCT_ECRAN_COLONNES * FCT_ECRAN_LIGNES;
// Side of a cell of the screen picture, in pixels.
constexpr int kCote = 26;
constexpr uint32_t kCodeHeure = 1;
constexpr uint32_t kCodeDate = 2;
constexpr uint32_t kCodeCalibration = 4;
constexpr uint32_t kCodeValeur = FCT_AFFICHAGE_NOMBRE;
constexpr uint32_t kCodeTexte = FCT_AFFICHAGE_TEXTE;
// The record's entries: kind, column, line, then the text's length and
// characters, or the value's minimum, maximum and decimals.
enum : int { kGenre = 0, kColonne = 1, kLigne = 2, kLongueur = 3, kMin = 3, kMax = 4, kTexte = 4, kDecimalesValeur = 5 };
// The value input, whose connected flag makes the item a value.
constexpr int kEntreeValeur = 1;
// In the order DoDataExchange gives to DDX_Radio, so that a kind's index in m_nGenre finds its
// button here.
constexpr int kGenres[] = {CIhmParamFbdDisplay::IDC_TEXTE_GENRE, CIhmParamFbdDisplay::IDC_DATE,
    CIhmParamFbdDisplay::IDC_HEURE, CIhmParamFbdDisplay::IDC_CALIBRATION, CIhmParamFbdDisplay::IDC_VALEUR};
// The index of a button is the number of decimals it stands for, from 0 to 4.
constexpr int kBoutonsDecimales[] = {34083, 34084, 34085, 34086, CIhmParamFbdDisplay::IDC_DECIMALES_4};

QString Texte(const std::string& cp1252) { return QString::fromStdString(platform::Cp1252ToUtf8(cp1252)); }

// Writes entry i when the record has it.
void Ecrit(FCTMET_DES_PARAM& record, int i, uint32_t valeur)
{
    // A long text could run past the end of the array or into entries without a key; those writes
    // are dropped.
    if (i < FCTMET_NB_PARAMS && record.params[i].pCle != nullptr)
        record.params[i].nValeur = valeur;
}

// Gathers the visited blocks in the order of the visit. It keeps plain pointers and does not own
// the blocks.
class CCollecte final : public IFctVisiteur {
public:
    void Visit(CFctBase* bloc) override { blocs.push_back(bloc); }
    std::vector<CFctBase*> blocs;
};

} // namespace

CIhmParamFbdDisplay::CIhmParamFbdDisplay() : CIhmParamPropPage(IDD, 34005)
{
    auto* grille = new QGridLayout(this);
    // What is shown.
    auto* affichage = Ctrl(34074, new QGroupBox);
    auto* ga = new QVBoxLayout(affichage);
    for (int id : kGenres)
        ga->addWidget(Ctrl(id, new QRadioButton));
    ga->addWidget(Ctrl(IDC_MODIFICATION, new QCheckBox));
    ga->addWidget(Ctrl(IDC_MODE_AFFICHAGE, new QLabel));
    // The decimals are a choice of their own: their buttons stand in their
    // own widget, so that checking one leaves the kind buttons alone.
    auto* groupeDecimales = new QWidget;
    auto* decimales = new QHBoxLayout(groupeDecimales);
    decimales->setContentsMargins(0, 0, 0, 0);
    for (int id : kBoutonsDecimales)
        decimales->addWidget(Ctrl(id, new QRadioButton));
    ga->addWidget(groupeDecimales);
    auto* bornes = new QGridLayout;
    ChampEntier(bornes, 0, IDC_LIBELLE_MIN, IDC_MIN, 0, 0);
    ChampEntier(bornes, 1, IDC_LIBELLE_MAX, IDC_MAX, 0, 0);
    ga->addLayout(bornes);
    ga->addStretch();
    grille->addWidget(affichage, 0, 0, 3, 1);
    // Which block, where, and its text.
    grille->addWidget(Ctrl(IDC_COURANT, new QLabel), 0, 1);
    m_pBlocs = Ctrl(IDC_BLOCS, new QComboBox);
    grille->addWidget(m_pBlocs, 0, 2);
    grille->addWidget(Ctrl(IDC_VALEURS, new QComboBox), 0, 3);
    auto* position = Ctrl(34075, new QGroupBox);
    auto* gp = new QGridLayout(position);
    ChampEntier(gp, 0, 34076, IDC_COLONNE, 0, 0);
    ChampEntier(gp, 1, 34077, IDC_LIGNE, 0, 0);
    grille->addWidget(position, 1, 1, 1, 3);
    m_pTexte = Ctrl(IDC_TEXTE, new CIhmCtrlEditY2);
    m_pTexte->InitFont();
    grille->addWidget(m_pTexte, 2, 1, 1, 3);
    // The screen with every display block's item.
    m_pEcran = Ctrl(IDC_ECRAN, new CIhmCtrlFlexGrid(FCT_ECRAN_LIGNES, FCT_ECRAN_COLONNES, 0, 0));
    m_pEcran->SetDlgCtrlID(IDC_ECRAN);
    // A text is kept in the screen's codes, as the text field shows it.
    m_pEcran->UseDisplayFont();
    // Square cells of equal width across the whole screen.
    for (int c = 0; c < FCT_ECRAN_COLONNES; ++c)
        m_pEcran->CGridCtrl::SetColWidth(c, kCote);
    for (int l = 0; l < FCT_ECRAN_LIGNES; ++l)
        m_pEcran->CGridCtrl::SetRowHeight(l, kCote);
    m_pEcran->setFixedSize(FCT_ECRAN_COLONNES * kCote + 4, FCT_ECRAN_LIGNES * kCote + 4);
    m_pEcran->SetEditable(false);
    grille->addWidget(m_pEcran, 3, 0, 1, 4);
    auto* avertissement = Ctrl(IDC_AVERTISSEMENT, new QLabel);
    avertissement->setWordWrap(true);
    grille->addWidget(avertissement, 4, 0, 1, 4);
    grille->setRowStretch(5, 1);
    grille->setColumnStretch(2, 1);

    for (int id : kGenres) {
        // UpdateData may refuse the new kind and put the former one back; Active then redraws from
        // whichever was kept.
        connect(static_cast<QRadioButton*>(GetDlgItem(id)), &QRadioButton::clicked, this, [this] {
            UpdateData(true);
            Active();
        });
    }
    for (int id : kBoutonsDecimales) {
        connect(static_cast<QRadioButton*>(GetDlgItem(id)), &QRadioButton::clicked, this, [this] {
            UpdateData(true);
            Active();
        });
    }
    for (int id : {IDC_COLONNE, IDC_LIGNE, IDC_MIN, IDC_MAX}) {
        connect(static_cast<QLineEdit*>(GetDlgItem(id)), &QLineEdit::editingFinished, this, [this] {
            if (!m_bCancel && IsInitialise())
                DessineEcran();
        });
    }
    ValideEnSortie({IDC_COLONNE, IDC_LIGNE, IDC_MIN, IDC_MAX});
    // A text that no longer fits loses its last characters as it is typed.
    connect(m_pTexte, &QLineEdit::textChanged, this, [this] {
        // setText also raises textChanged. The flag marks the writes made by the page itself,
        // which would otherwise be taken for typing and come back here.
        if (m_bAffichage || !IsInitialise())
            return;
        m_strTexte = platform::Utf8ToCp1252(m_pTexte->text().toStdString());
        if (!Tient()) {
            // Tient rebuilds the item from m_strTexte each time, so the loop stops at the longest
            // beginning that fits. The test for an empty text ends it in any case.
            while (!m_strTexte.empty() && !Tient())
                m_strTexte.pop_back();
            m_bAffichage = true;
            m_pTexte->setText(Texte(m_strTexte));
            m_bAffichage = false;
        }
        DessineEcran();
    });
    // Qt raises activated only for a choice made by the user, so the page's own setCurrentIndex
    // calls do not change block. The item data holds the index into m_Blocs.
    connect(m_pBlocs, &QComboBox::activated, this, [this](int index) {
        const int bloc = m_pBlocs->itemData(index).toInt();
        if (!ChoisitBloc(bloc)) {
            // The settings shown do not check: their block stays chosen.
            const QSignalBlocker bloque(m_pBlocs);
            m_pBlocs->setCurrentIndex(m_pBlocs->findData(m_nCourant));
        }
    });
}

CIhmParamFbdDisplay::~CIhmParamFbdDisplay() = default;

void CIhmParamFbdDisplay::LoadParams(const FCTMET_DES_PARAM& record)
{
    // Until the page opens, the edited block is the only one listed.
    if (m_Records.empty()) {
        m_Blocs.push_back(m_pFct);
        // A copy, so the page does not depend on the caller's record staying alive.
        m_Records.push_back(std::make_unique<FCTMET_DES_PARAM>(record));
        m_nCourant = 0;
    }
    Charge(record);
}

void CIhmParamFbdDisplay::Charge(const FCTMET_DES_PARAM& record)
{
    // The connection flags are kept because they decide between a value and the other kinds, and
    // Item must pass them on to the block.
    std::copy(std::begin(record.connectees), std::end(record.connectees), std::begin(m_Connectees));
    m_bModeValeur = m_Connectees[kEntreeValeur] != 0;
    const uint32_t colonne = record.params[kColonne].nValeur;
    const uint32_t ligne = record.params[kLigne].nValeur;
    // A place outside the screen (the module's own "nowhere") starts the
    // item at the first cell: the fields accept only screen places.
    const bool dansEcran = colonne < FCT_ECRAN_COLONNES && ligne < FCT_ECRAN_LIGNES;
    // The record counts from 0 and the fields from 1: a stored column 2 is shown as 3. If either
    // coordinate is off the screen, both restart at 1.
    m_nColonne = dansEcran ? static_cast<int>(colonne) + 1 : 1;
    m_nLigne = dansEcran ? static_cast<int>(ligne) + 1 : 1;
    const uint32_t genre = record.params[kGenre].nValeur;
    m_bModification = (genre & FCT_AFFICHAGE_MODIFIABLE) != 0 ? 1 : 0;
    if (m_bModeValeur) {
        m_nGenre = GENRE_VALEUR;
        // More than 4 decimals has no button; m_nDecimales then keeps its value.
        if (record.params[kDecimalesValeur].nValeur <= 4)
            m_nDecimales = static_cast<int>(record.params[kDecimalesValeur].nValeur);
        // The limits are signed 16-bit numbers: 0xFFFF reads as -1.
        m_nMin = static_cast<int16_t>(record.params[kMin].nValeur & 0xFFFF);
        m_nMax = static_cast<int16_t>(record.params[kMax].nValeur & 0xFFFF);
        // Must stop here: a text uses entries 3 and up for its length and characters, which a
        // value uses for its limits and decimals.
        return;
    }
    // Only the low seven bits tell the kind; higher ones are ignored here.
    switch (genre & 0x7F) {
    case kCodeHeure: m_nGenre = GENRE_HEURE; break;
    case kCodeDate: m_nGenre = GENRE_DATE; break;
    case kCodeCalibration: m_nGenre = GENRE_CALIBRATION; break;
    case kCodeTexte: {
        m_nGenre = GENRE_TEXTE;
        // The stored length is capped at the number of cells, since a longer text could not be
        // shown.
        const int longueur = std::min<int>(static_cast<int>(record.params[kLongueur].nValeur & 0xFFFF), kCases);
        m_strTexte.clear();
        for (int i = 0; i < longueur; ++i)
            m_strTexte += static_cast<char>(record.params[kTexte + i].nValeur & 0xFF);
        // A text is never modifiable from the screen: the flag is cleared here, and EcritReglages
        // leaves it out.
        m_bModification = 0;
        break;
    }
    default: break;
    }
}

void CIhmParamFbdDisplay::StoreParams(FCTMET_DES_PARAM& record) { EcritReglages(record); }

// Writes the members into any record in the form Charge reads. StoreParams uses it on the caller's
// record, and Item on a scratch copy to try settings not yet kept.
void CIhmParamFbdDisplay::EcritReglages(FCTMET_DES_PARAM& record) const
{
    Ecrit(record, kColonne, static_cast<uint32_t>(m_nColonne - 1));
    Ecrit(record, kLigne, static_cast<uint32_t>(m_nLigne - 1));
    const uint32_t modification = m_bModification ? uint32_t{FCT_AFFICHAGE_MODIFIABLE} : 0u;
    // The connected value input alone decides: m_nGenre is not looked at in this case.
    if (m_bModeValeur) {
        Ecrit(record, kGenre, kCodeValeur | modification);
        Ecrit(record, kDecimalesValeur, static_cast<uint32_t>(m_nDecimales));
        // A negative limit is stored with its upper bits set, -1 as 0xFFFFFFFF; Charge takes back
        // only the low 16 bits.
        Ecrit(record, kMin, static_cast<uint32_t>(m_nMin));
        Ecrit(record, kMax, static_cast<uint32_t>(m_nMax));
        return;
    }
    switch (m_nGenre) {
    case GENRE_TEXTE: {
        Ecrit(record, kGenre, kCodeTexte);
        // The length must be written along with the characters: after a shorter text, the old
        // characters stay in the later entries, and only the length tells a reader to stop before
        // them.
        Ecrit(record, kLongueur, static_cast<uint32_t>(m_strTexte.size()));
        // Going through uint8_t keeps codes above 127 positive: 0xE9 is stored as 233 and not as a
        // sign-extended number.
        for (size_t i = 0; i < m_strTexte.size(); ++i)
            Ecrit(record, kTexte + static_cast<int>(i), static_cast<uint8_t>(m_strTexte[i]));
        break;
    }
    case GENRE_DATE: Ecrit(record, kGenre, kCodeDate | modification); break;
    case GENRE_HEURE: Ecrit(record, kGenre, kCodeHeure | modification); break;
    case GENRE_CALIBRATION: Ecrit(record, kGenre, kCodeCalibration | modification); break;
    default: break;
    }
}

// The characters the edited item would take on the screen with the settings as they stand, stored
// or not.
std::string CIhmParamFbdDisplay::GetMasque() const
{
    std::string masque;
    int colonne = 0;
    int ligne = 0;
    Item(m_nCourant, masque, colonne, ligne);
    return masque;
}

bool CIhmParamFbdDisplay::Tient() const
{
    return (m_nLigne - 1) * FCT_ECRAN_COLONNES + (m_nColonne - 1) + static_cast<int>(GetMasque().size()) <= kCases;
}

// Gives the item's characters and its place counted from 0. For an index out of the list the text
// is empty and the place is left untouched, so callers set it beforehand.
void CIhmParamFbdDisplay::Item(int i, std::string& masque, int& colonne, int& ligne) const
{
    masque.clear();
    if (i < 0 || i >= GetNbBlocs())
        return;
    // Gives null for a missing block or one of another class, which is tested before each use.
    auto* display = dynamic_cast<const CFctFbdDisplay*>(m_Blocs[i]);
    if (i != m_nCourant) {
        if (display != nullptr)
            display->GetMasqueLcd(masque, *m_Records[i]);
        CFctFbdDisplay::GetPositionLcd(*m_Records[i], colonne, ligne);
        return;
    }
    // The edited block: the settings shown, in its record's form.
    auto record = std::make_unique<FCTMET_DES_PARAM>(*m_Records[i]);
    EcritReglages(*record);
    std::copy(std::begin(m_Connectees), std::end(m_Connectees), std::begin(record->connectees));
    if (display != nullptr)
        display->GetMasqueLcd(masque, *record);
    else if (m_nGenre == GENRE_TEXTE)
        masque = m_strTexte;
    colonne = m_nColonne - 1;
    ligne = m_nLigne - 1;
}

void CIhmParamFbdDisplay::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{34074, 34074}, {34075, 34075}, {34076, 34076}, {34077, 34077}, {34078, 34078}, {34079, 34079},
        {34080, 34080}, {34081, 34081}, {34082, 34082}, {34083, 34083}, {34084, 34084}, {34085, 34085},
        {34086, 34086}, {34087, 34087}, {34205, 34205}, {34204, IDC_CALIBRATION}, {34258, IDC_LIBELLE_MIN},
        {34259, IDC_LIBELLE_MAX}, {34260, IDC_VALEUR}, {34261, IDC_COURANT}});
    // The value kind and the value list belong to the ladder text's screen.
    GetDlgItem(IDC_VALEUR)->hide();
    GetDlgItem(IDC_VALEURS)->hide();
    // The program's display blocks, each with its own record.
    CFctBase* edite = m_nCourant >= 0 ? m_Blocs[m_nCourant] : m_pFct;
    // The record is moved out before the lists are cleared, which would destroy it. It is needed
    // again only if the block is not found in its graph.
    std::unique_ptr<FCTMET_DES_PARAM> recordEdite = m_nCourant >= 0 ? std::move(m_Records[m_nCourant]) : nullptr;
    m_Blocs.clear();
    m_Records.clear();
    m_nCourant = -1;
    CCollecte collecte;
    if (edite != nullptr && edite->GetGraphe() != nullptr)
        edite->GetGraphe()->ForEachBlocType(&collecte, kTypeDisplay);
    for (CFctBase* bloc : collecte.blocs) {
        auto record = std::make_unique<FCTMET_DES_PARAM>();
        bloc->GetParams(*record);
        // The index is taken before the push_back below, so it is the place the block is about to
        // get.
        if (bloc == edite)
            m_nCourant = GetNbBlocs();
        m_Blocs.push_back(bloc);
        m_Records.push_back(std::move(record));
    }
    if (m_nCourant < 0 && recordEdite) {
        // A block outside any program is edited alone.
        m_nCourant = GetNbBlocs();
        m_Blocs.push_back(edite);
        m_Records.push_back(std::move(recordEdite));
    }
    for (int i = 0; i < GetNbBlocs(); ++i)
        m_pBlocs->addItem(m_Blocs[i] != nullptr ? Texte(m_Blocs[i]->GetNom()) : QString(), i);
    // With no current block, findData finds nothing and returns -1, which leaves the combo box
    // without a choice.
    m_pBlocs->setCurrentIndex(m_pBlocs->findData(m_nCourant));
    // The edited block may now have a record freshly read from it, so the members are loaded
    // again.
    if (m_nCourant >= 0)
        Charge(*m_Records[m_nCourant]);
    // Filling the text field raises textChanged; the flag keeps the page from treating it as
    // typing.
    m_bAffichage = true;
    UpdateData(false);
    m_bAffichage = false;
    Active();
}

void CIhmParamFbdDisplay::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    // After each of these the item must still fit on the screen; when it
    // does not, the previous value comes back.
    auto verifie = [&](auto& membre, auto ancien) {
        if (!dx.m_bSaveAndValidate || Tient())
            return;
        membre = ancien;
        m_bAffichage = true;
        UpdateData(false);
        m_bAffichage = false;
        MessageTexte(37221, platform::MB_OK | platform::MB_ICONWARNING);
        dx.Fail();
    };
    // Each setting is tested as soon as it is read, while those after it still hold their former
    // values. The one that makes the item too long is therefore the one undone.
    const int genre = m_nGenre;
    DDX_Radio(dx, {IDC_TEXTE_GENRE, IDC_DATE, IDC_HEURE, IDC_CALIBRATION, IDC_VALEUR}, m_nGenre);
    verifie(m_nGenre, genre);
    const int decimales = m_nDecimales;
    DDX_Radio(dx, {kBoutonsDecimales[0], kBoutonsDecimales[1], kBoutonsDecimales[2], kBoutonsDecimales[3],
                      kBoutonsDecimales[4]},
        m_nDecimales);
    verifie(m_nDecimales, decimales);
    const std::string texte = m_strTexte;
    // The text needs a code page conversion, so it is exchanged by hand, and the control has to be
    // announced to the exchange first.
    dx.PrepareCtrl(IDC_TEXTE);
    if (dx.m_bSaveAndValidate)
        m_strTexte = platform::Utf8ToCp1252(m_pTexte->text().toStdString());
    else
        m_pTexte->setText(Texte(m_strTexte));
    verifie(m_strTexte, texte);
    const int colonne = m_nColonne;
    DDX_Entier(dx, IDC_COLONNE, m_nColonne, 1, FCT_ECRAN_COLONNES);
    verifie(m_nColonne, colonne);
    const int ligne = m_nLigne;
    DDX_Entier(dx, IDC_LIGNE, m_nLigne, 1, FCT_ECRAN_LIGNES);
    verifie(m_nLigne, ligne);
    DDX_Check(dx, IDC_MODIFICATION, m_bModification);
    DDX_Entier(dx, IDC_MIN, m_nMin, -32768, 32767);
    DDX_Entier(dx, IDC_MAX, m_nMax, -32768, 32767);
}

// Sets which controls can be used for the current kind and mode, then redraws the screen. Callers
// bring the members up to date first, since nothing is read from the controls here.
void CIhmParamFbdDisplay::Active()
{
    const bool texte = !m_bModeValeur && m_nGenre == GENRE_TEXTE;
    GetDlgItem(IDC_VALEURS)->setEnabled(m_bModeValeur);
    m_pTexte->setReadOnly(!texte);
    GetDlgItem(IDC_MODIFICATION)->setEnabled(!texte);
    // With the value input connected, the other kinds cannot be chosen, since the record would be
    // written as a value anyway.
    for (int i = 0; i < GENRE_VALEUR; ++i)
        GetDlgItem(kGenres[i])->setEnabled(!m_bModeValeur);
    for (int id : {IDC_MODE_AFFICHAGE, IDC_LIBELLE_MIN, IDC_LIBELLE_MAX, IDC_MIN, IDC_MAX})
        GetDlgItem(id)->setVisible(m_bModeValeur);
    for (int id : kBoutonsDecimales)
        GetDlgItem(id)->setVisible(m_bModeValeur);
    // Comes last so that it overrides the states set above: outside mode 3 nothing can be edited,
    // and the block cannot be changed either.
    if (m_nMode != 3) {
        for (int id : kGenres)
            GetDlgItem(id)->setEnabled(false);
        for (int id : kBoutonsDecimales)
            GetDlgItem(id)->setEnabled(false);
        for (int id : {IDC_MODIFICATION, IDC_COLONNE, IDC_LIGNE, IDC_MIN, IDC_MAX, IDC_BLOCS, IDC_VALEURS})
            GetDlgItem(id)->setEnabled(false);
        m_pTexte->setReadOnly(true);
    }
    DessineEcran();
}

void CIhmParamFbdDisplay::DessineEcran()
{
    CIhmCtrlFlexGrid& g = *m_pEcran;
    struct SCase {
        // The character on top, the number of items sharing the cell, and whether the edited item
        // is one of them.
        char c = ' ';
        int nb = 0;
        bool edite = false;
    };
    SCase cases[kCases];
    // The other blocks' items first, then the edited one over them; an item
    // runs on from the end of a line to the start of the next.
    auto pose = [&](int i) {
        std::string masque;
        int colonne = 0;
        int ligne = 0;
        Item(i, masque, colonne, ligne);
        const int debut = ligne * FCT_ECRAN_COLONNES + colonne;
        for (size_t k = 0; k < masque.size(); ++k) {
            const int n = debut + static_cast<int>(k);
            // An item placed too near the end is cut at the last cell, which also keeps the writes
            // inside the array.
            if (n < 0 || n >= kCases)
                break;
            // The last item placed shows its character, while nb goes on counting those beneath
            // it.
            cases[n].c = masque[k];
            ++cases[n].nb;
            cases[n].edite = cases[n].edite || i == m_nCourant;
        }
    };
    for (int i = 0; i < GetNbBlocs(); ++i) {
        if (i != m_nCourant)
            pose(i);
    }
    // With no current block the index is -1, for which Item returns an empty text and nothing is
    // drawn.
    pose(m_nCourant);
    m_bRecouvert = false;
    for (int n = 0; n < kCases; ++n) {
        const SCase& k = cases[n];
        m_bRecouvert = m_bRecouvert || k.nb > 1;
        const long ligne = n / FCT_ECRAN_COLONNES;
        const long colonne = n % FCT_ECRAN_COLONNES;
        g.SetTextMatrix(ligne, colonne, k.nb > 0 ? std::string(1, k.c) : std::string());
        // Alignment and colour apply to the grid's current cell, so the row and column must be set
        // first.
        g.SetRow(ligne);
        g.SetCol(colonne);
        g.SetCellAlignment(4);
        // Sharing a cell takes precedence over belonging to the edited item, so an overlap stays
        // visible under it.
        g.SetCellBackColor(k.nb > 1 ? COULEUR_RECOUVERT
                : k.edite          ? COULEUR_EDITE
                : k.nb == 1        ? COULEUR_AUTRE
                                   : COULEUR_VIDE);
    }
    // Every shared cell holds another block's item: some message may be
    // hidden.
    auto* avertissement = static_cast<QLabel*>(GetDlgItem(IDC_AVERTISSEMENT));
    avertissement->setText(Texte(LoadLangString(36169)));
    avertissement->setVisible(m_bRecouvert);
    // No cell of the picture is chosen.
    g.SetRow(0);
    g.SetCol(0);
    g.SetProp24(0);
    g.update();
}

bool CIhmParamFbdDisplay::ChoisitBloc(int i)
{
    // Nothing to change counts as success; false is kept for settings that do not check, which
    // tells the caller to put the combo box back.
    if (i == m_nCourant || i < 0 || i >= GetNbBlocs())
        return true;
    if (!UpdateData(true))
        return false;
    // The settings must be stored while m_nCourant still names their block, and before Charge
    // overwrites the members.
    if (m_nCourant >= 0)
        StoreParams(*m_Records[m_nCourant]);
    m_nCourant = i;
    Charge(*m_Records[i]);
    m_bAffichage = true;
    UpdateData(false);
    m_bAffichage = false;
    const QSignalBlocker bloque(m_pBlocs);
    m_pBlocs->setCurrentIndex(m_pBlocs->findData(i));
    Active();
    return true;
}

bool CIhmParamFbdDisplay::OnOK()
{
    if (!UpdateData(true))
        return false;
    // Outside mode 3, or with no block, the page may close but nothing is written.
    if (m_nMode != 3 || m_nCourant < 0)
        return true;
    // Only the current block's settings are still in the members; ChoisitBloc stored the others as
    // they were left.
    StoreParams(*m_Records[m_nCourant]);
    // Every listed block gets its own record: edits made to other blocks
    // through the block list take effect too.
    for (int i = 0; i < GetNbBlocs(); ++i) {
        // The list can hold a null block when the page was loaded without one.
        if (m_Blocs[i] == nullptr)
            continue;
        m_Blocs[i]->SetParams(*m_Records[i]);
        // Follows SetParams, so that the count is worked out from the new parameters.
        m_Blocs[i]->UpdateNbMots();
    }
    return true;
}
