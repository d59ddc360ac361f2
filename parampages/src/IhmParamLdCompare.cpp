/*
 * Builds the settings pages of the ladder comparators, one for analog inputs and one for counters,
 * on a common base with the operator buttons, the summary label and the lock box. A page copies
 * its record into members, fills its controls on opening, then lets each choice or edit update a
 * member and redraw the summary. The analog page touches nothing but its members until they are
 * stored. The counter page rewires the element's inputs in the graph as soon as a counter is
 * chosen, so it remembers the opening links and puts them back on cancel.
 */
#include "parampages/IhmParamLdCompare.h"

#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctParamExplorer.h"
#include "blocks/FctServices.h"
#include "controls/IhmCtrlMaskEdit.h"
#include "controls/IhmCtrlTheme.h"
#include "core/LangString.h"
#include "gdi/Color.h"
#include "ladder/FctLdElements.h"
#include "ladder/LdServices.h"
#include "parampages/IhmParamLd.h"
#include "parampages/IhmParamSpin.h"
#include "platform/Text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace {

constexpr uint16_t kTypeCompteurLd = 152;
constexpr int kSortieValeurCompteur = 1; // the counter's current value

// Button symbols of the operators 1-7.
constexpr const char* kSymboles[] = {">", ">=", "=", "<>", "<=", "<", "H"};

// A page without a block still needs a document to list the input names from, so the active one
// stands in.
IFctDocument* DocumentDe(CFctBase* bloc) { return bloc != nullptr ? bloc->GetDocument() : GetActiveFctDocument(); }

std::string Majuscules(std::string s)
{
    // The cast to unsigned char is needed because accented letters of code page 1252 are negative
    // where char is signed, and std::toupper is undefined for such values.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string NomMinuscules(std::string s)
{
    // Starts at 1 so that the first letter keeps its case: "IB" becomes "Ib". An empty name skips
    // the loop.
    for (size_t i = 1; i < s.size(); ++i)
        s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
    return s;
}

// An operand present in the record, read as a signed 16-bit word whatever
// its value (a stored -1 is an offset like any other).
void LoadOperandeSigne(const FCTMET_DES_PARAM& record, const char* nom, int& champ)
{
    const int i = CFctParamExplorer::FindIndexPrefixe(nom, record.pinsAux);
    // The low 16 bits are sign-extended: 0xFFFF gives -1 and 40000 gives 40000 - 65536 = -25536.
    // When the record lacks the operand, the field keeps the value it had.
    if (i >= 0)
        champ = static_cast<int16_t>(record.pinsAux[i].nValeur & 0xFFFF);
}

// A raw analog byte from the record, brought into 0-255.
void LoadOctet(const FCTMET_DES_PARAM& record, const char* nom, int& champ)
{
    const int i = CFctParamExplorer::FindIndexPrefixe(nom, record.pinsAux);
    // The word is read as signed before it is clamped, so 0xFFFF counts as -1 and becomes 0, while
    // 300 becomes 255.
    if (i >= 0)
        champ = std::clamp(static_cast<int>(static_cast<int16_t>(record.pinsAux[i].nValeur & 0xFFFF)), 0, 255);
}

} // namespace

// ---------------------------------------------------------------- links

SSourceLd FindSourceLd(const CFctBase& element, int entree)
{
    // Works backwards from the connection the input holds to the block and pin that own it. The
    // result has a null pBloc when the input is free, when the element is in no graph, or when no
    // block of the graph owns the connection.
    const SFctConnexion* c = element.GetEntree(entree);
    CFctGraphe* graphe = element.GetGraphe();
    if (c == nullptr || graphe == nullptr || (c->pSource == nullptr && c->pSourceAux == nullptr))
        return {};
    for (POSITION pos = graphe->GetBlocs().GetHeadPosition(); pos != nullptr;) {
        // Objects of the list that are not function blocks come out of the cast as null, which
        // leaves data null and skips both pin loops.
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        const SFctData* data = bloc != nullptr ? bloc->GetData() : nullptr;
        // The count comes from the block's data and is also held below the fixed number of pins,
        // so neither bound alone decides how far GetSortie is called.
        for (int i = 0; data != nullptr && i < data->nSorties && i < FCT_NB_SORTIES; ++i) {
            if (c->pSource != nullptr && bloc->GetSortie(i) == c->pSource)
                return {bloc, i, FCT_GROUPE_SORTIE};
        }
        // An input can also be fed from an auxiliary pin. The group is returned along with the pin
        // number, because output 0 and auxiliary pin 0 of the same block would otherwise look
        // alike to RelieEntreeLd.
        for (int i = 0; data != nullptr && i < data->nPinsAux && i < FCT_NB_PINS_AUX; ++i) {
            if (c->pSourceAux != nullptr && bloc->GetPinAux(i) == c->pSourceAux)
                return {bloc, i, FCT_GROUPE_AUX};
        }
    }
    return {};
}

// Replaces whatever feeds the input by the given source; a source with a null pBloc just leaves
// the input free. A link is held at both ends, by the source and by the input, so both must be
// changed together.
void RelieEntreeLd(CFctBase& element, int entree, const SSourceLd& source)
{
    SFctConnexion* c = element.GetEntree(entree);
    if (c == nullptr)
        return;
    // The old link goes first, on the graph's side and then on the element's own. Adding the new
    // one before this would let the removal take it away again, since both use the same connection
    // c.
    if (CFctGraphe* graphe = element.GetGraphe())
        graphe->RemoveLienPartout(c);
    element.RemoveLien(entree, FCT_GROUPE_ENTREE, nullptr);
    if (source.pBloc == nullptr)
        return;
    // The source's end is linked first, and the input is pointed at it only if that succeeded. If
    // the source returns null, the input stays unlinked rather than half linked.
    if (source.nGroupe == FCT_GROUPE_AUX) {
        if (source.pBloc->AddLienPinAux(source.nPin, c) != nullptr)
            element.SetLienEntreeAux(entree, source.pBloc->GetPinAux(source.nPin));
    } else if (source.pBloc->AddLienSortie(source.nPin, c) != nullptr) {
        element.SetLienEntree(entree, source.pBloc->GetSortie(source.nPin));
    }
}

// The order of the result is the order of the blocks in the graph. The counter page keeps this
// list and uses positions in it as combo indexes, so it must not be rebuilt while the combos are
// filled.
std::vector<CFctBase*> ListeCompteursLd(const CFctBase& element)
{
    std::vector<CFctBase*> compteurs;
    CFctGraphe* graphe = element.GetGraphe();
    if (graphe == nullptr)
        return compteurs;
    for (POSITION pos = graphe->GetBlocs().GetHeadPosition(); pos != nullptr;) {
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (bloc != nullptr && bloc->GetType() == kTypeCompteurLd)
            compteurs.push_back(bloc);
    }
    return compteurs;
}

// Gives the combo index of the counter feeding the input: 1 for the first of the list, 0 for none.
// An input fed by a block that is not in the list also gives 0.
int GetCompteurLie(const CFctBase& element, int entree, const std::vector<CFctBase*>& compteurs)
{
    const SSourceLd source = FindSourceLd(element, entree);
    const auto it = std::find(compteurs.begin(), compteurs.end(), source.pBloc);
    return source.pBloc != nullptr && it != compteurs.end() ? static_cast<int>(it - compteurs.begin()) + 1 : 0;
}

// ---------------------------------------------------------------- both comparators

uint32_t CIhmParamLdComparePage::IdLibelleOperateur(int operateur)
{
    // Indexed by operator - 1, in the same order as kSymboles: operator 3, "=", gives 36311. An
    // operator outside 1-7 gives 0, which the analog page's Resume takes as the sign to empty the
    // summary.
    static constexpr uint32_t ids[] = {36313, 36316, 36311, 36314, 36315, 36312, 36317};
    return operateur >= 1 && operateur <= 7 ? ids[operateur - 1] : 0;
}

// Same indexing as IdLibelleOperateur, for the formula texts. Operator 7 has a formula that takes
// five arguments instead of two, see CIhmParamLdAnalog::Resume.
uint32_t CIhmParamLdComparePage::IdFormuleOperateur(int operateur)
{
    static constexpr uint32_t ids[] = {36321, 36324, 36319, 36322, 36323, 36320, 36325};
    return operateur >= 1 && operateur <= 7 ? ids[operateur - 1] : 0;
}

namespace {

// The pressed operator in the theme's panel colour, framed in its page
// colour.
QString StyleOperateur()
{
    return QStringLiteral("QPushButton:checked { background-color: %1; border: 2px solid %2; border-radius: 3px; }")
        .arg(ToQColor(THEME_PANEL_COLOR).name(), ToQColor(THEME_PAGE_COLOR).name());
}

} // namespace

// Lays out what both pages share. nbOperateurs must not exceed the seven entries of kSymboles, and
// the button ids must follow each other from IDC_OPERATEUR_1, because every access to a button
// adds its position to that id.
CIhmParamLdComparePage::CIhmParamLdComparePage(int idDialogue, int nbOperateurs, int idVerrou)
    : CIhmParamPropPage(idDialogue, 34005), m_nIdVerrou(idVerrou), m_nOperateurs(nbOperateurs)
{
    auto* colonne = new QVBoxLayout(this);
    auto* operateurs = Ctrl(IDC_GROUPE_OPERATEUR, new QGroupBox);
    auto* ligne = new QHBoxLayout(operateurs);
    auto* groupe = new QButtonGroup(this);
    for (int k = 0; k < nbOperateurs; ++k) {
        auto* bouton = Ctrl(IDC_OPERATEUR_1 + k, new QPushButton(QString::fromLatin1(kSymboles[k])));
        bouton->setCheckable(true);
        bouton->setFixedWidth(40);
        // The chosen operator's button stays plainly pressed, from the
        // opening on: the style's own checked look is hardly darker than a
        // raised button.
        bouton->setStyleSheet(StyleOperateur());
        // The group id is the operator number itself, 1 for the first button, so the click handler
        // can store it in m_nOperateur without conversion.
        groupe->addButton(bouton, k + 1);
        ligne->addWidget(bouton);
    }
    ligne->addStretch(1);
    // idClicked comes only from a user's click. The setChecked calls in SetResume therefore do not
    // come back here.
    connect(groupe, &QButtonGroup::idClicked, this, [this](int operateur) {
        m_nOperateur = operateur;
        AfficheOperateur();
    });
    colonne->addWidget(operateurs);
    // Left empty here: the derived constructors, which run after this one, put their own fields in
    // it, between the operators and the summary.
    m_pGrille = new QGridLayout;
    colonne->addLayout(m_pGrille);
    auto* resume = Ctrl(IDC_RESUME, new QLabel);
    resume->setFrameShape(QFrame::StyledPanel);
    resume->setMinimumHeight(70);
    resume->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    resume->setWordWrap(true);
    colonne->addWidget(resume);
    colonne->addWidget(Ctrl(idVerrou, new QCheckBox));
    colonne->addStretch(1);
}

// The tooltips use the operator numbers 1 to m_nOperateurs, so the button at position k gets the
// label of operator k + 1.
void CIhmParamLdComparePage::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{36306, IDC_GROUPE_OPERATEUR}, {36349, m_nIdVerrou}});
    for (int k = 0; k < m_nOperateurs; ++k)
        GetDlgItem(IDC_OPERATEUR_1 + k)->setToolTip(TexteLangue(IdLibelleOperateur(k + 1)));
}

// Shows the summary and also presses the button of the current operator. Both pages reach it at
// the end of opening, which is how the loaded operator becomes visible before any click.
void CIhmParamLdComparePage::SetResume(const std::string& texte)
{
    for (int k = 0; k < m_nOperateurs; ++k)
        static_cast<QPushButton*>(GetDlgItem(IDC_OPERATEUR_1 + k))->setChecked(k + 1 == m_nOperateur);
    std::string lignes = texte;
    // The summaries are put together with "\r\n", but the label needs only the line feed to break
    // a line.
    lignes.erase(std::remove(lignes.begin(), lignes.end(), '\r'), lignes.end());
    static_cast<QLabel*>(GetDlgItem(IDC_RESUME))->setText(VersQt(lignes));
}

QComboBox* CIhmParamLdComparePage::Combo(int id) const { return static_cast<QComboBox*>(GetDlgItem(id)); }

// ---------------------------------------------------------------- analog comparator

CIhmParamLdAnalog::CIhmParamLdAnalog() : CIhmParamLdComparePage(IDD, 7, IDC_VERROU)
{
    m_pGrille->addWidget(Ctrl(IDC_LIBELLE_SOURCE_1, new QLabel), 0, 0);
    m_pGrille->addWidget(Ctrl(IDC_SOURCE_1, new QComboBox), 0, 1);
    m_pGrille->addWidget(Ctrl(IDC_LIBELLE_SOURCE_2, new QLabel), 1, 0);
    m_pGrille->addWidget(Ctrl(IDC_SOURCE_2, new QComboBox), 1, 1);
    m_pGrille->addWidget(Ctrl(IDC_LIBELLE_REFERENCE, new QLabel), 2, 0);
    m_pGrille->addWidget(Ctrl(IDC_REFERENCE, new CIhmCtrlMaskEdit), 2, 1);
    m_pGrille->addWidget(Ctrl(IDC_LIBELLE_HYSTERESIS, new QLabel), 3, 0);
    m_pGrille->addWidget(Ctrl(IDC_HYSTERESIS, new CIhmCtrlMaskEdit), 3, 1);
    auto* entree = new QHBoxLayout;
    entree->addWidget(Ctrl(IDC_TENSION, new QRadioButton));
    entree->addWidget(Ctrl(IDC_POTENTIOMETRE, new QRadioButton));
    m_pGrille->addLayout(entree, 4, 0, 1, 2);
    for (const auto& paire : {std::pair{IDC_SOURCE_1, &m_nSource1}, std::pair{IDC_SOURCE_2, &m_nSource2}}) {
        // The id and the member's address are copied into locals because the handler runs long
        // after the loop, when the pair no longer exists. The pointer itself stays valid, since it
        // leads to a member of the page.
        const int id = paire.first;
        int* const source = paire.second;
        connect(Combo(id), &QComboBox::activated, this, [this, id, source](int index) {
            *source = Combo(id)->itemData(index).toInt();
            AfficheOperateur();
        });
    }
    for (const auto& paire : {std::pair{IDC_REFERENCE, &m_nReference}, std::pair{IDC_HYSTERESIS, &m_nHysteresis}}) {
        const int id = paire.first;
        auto* const octet = paire.second;
        connect(static_cast<QLineEdit*>(GetDlgItem(id)), &QLineEdit::textChanged, this, [this, id, octet] {
            // Setting the text while the page opens also raises textChanged. Without this test the
            // byte from the record would be replaced at once by the one read back from its rounded
            // text.
            if (m_bPret) {
                LitTension(id, *octet);
                Resume();
            }
        });
    }
    for (int id : {IDC_TENSION, IDC_POTENTIOMETRE})
        connect(static_cast<QRadioButton*>(GetDlgItem(id)), &QRadioButton::clicked, this, [this] { UpdateData(true); });
}

void CIhmParamLdAnalog::LoadParams(const FCTMET_DES_PARAM& record)
{
    LoadVerrou(record, m_nVerrou);
    m_nOperateur = CFctParamExplorer::GetValeur("P1_TYPE_COMP", record.params);
    LoadOctet(record, "O5R_VALEUR_REF", m_nReference);
    m_nSource1 = CFctParamExplorer::GetValeur("P2_ENTREE_ANAL_X1", record.params);
    m_nSource2 = CFctParamExplorer::GetValeur("P3_ENTREE_ANAL_X2", record.params);
    for (int* source : {&m_nSource1, &m_nSource2}) {
        // The record numbers the inputs from 2, the page from 0 like the list of names: a stored 2
        // becomes 0, the first name. SOURCE_REFERENCE and anything above it are kept as they are.
        if (*source < SOURCE_REFERENCE)
            *source -= 2;
    }
    const int32_t potard = CFctParamExplorer::GetValeur("P4_POTARD", record.params);
    // Any other stored value leaves m_nPotard alone, so that StoreParams can tell a choice from no
    // choice.
    if (potard == 0 || potard == 1)
        m_nPotard = potard;
    LoadOctet(record, "O4R_VALEUR_HYSTERESIS", m_nHysteresis);
}

// Mirrors LoadParams, including the shift of the input numbers: source 0 is written as 2, while
// SOURCE_REFERENCE is written unshifted.
void CIhmParamLdAnalog::StoreParams(FCTMET_DES_PARAM& record)
{
    StoreVerrou(record, m_nVerrou);
    StoreParam(record, "P1_TYPE_COMP", m_nOperateur);
    StoreOperande(record, "O5R_VALEUR_REF", std::clamp(m_nReference, 0, 255));
    StoreParam(record, "P2_ENTREE_ANAL_X1", m_nSource1 < SOURCE_REFERENCE ? m_nSource1 + 2 : m_nSource1);
    StoreParam(record, "P3_ENTREE_ANAL_X2", m_nSource2 < SOURCE_REFERENCE ? m_nSource2 + 2 : m_nSource2);
    // Neither radio chosen: the element keeps its value.
    if (m_nPotard >= 0)
        StoreParam(record, "P4_POTARD", m_nPotard);
    StoreOperande(record, "O4R_VALEUR_HYSTERESIS", std::clamp(m_nHysteresis, 0, 255));
}

// The order matters: the combos must hold their items before the sources are checked against them,
// and the sources must be settled before AfficheOperateur selects them. m_bPret is set last, once
// the voltage fields have their texts.
void CIhmParamLdAnalog::OnInitDialog()
{
    for (int id : {IDC_REFERENCE, IDC_HYSTERESIS})
        static_cast<CIhmCtrlMaskEdit*>(GetDlgItem(id))->SetMask("0.0", "9.9", "_._", "0123456789");
    CIhmParamLdComparePage::OnInitDialog();
    SetTextes({{36307, IDC_LIBELLE_SOURCE_1}, {36308, IDC_LIBELLE_SOURCE_2}, {36309, IDC_LIBELLE_REFERENCE},
        {36310, IDC_LIBELLE_HYSTERESIS}, {34155, IDC_TENSION}, {34156, IDC_POTENTIOMETRE}});
    std::vector<std::string> noms;
    const auto& liste = LdServices().listNomsS16;
    // The service may not be set. The combos then offer the reference value alone.
    if (liste)
        liste(DocumentDe(m_pFct), noms);
    for (int id : {IDC_SOURCE_1, IDC_SOURCE_2}) {
        QComboBox* combo = Combo(id);
        combo->addItem(TexteLangue(36318), SOURCE_REFERENCE);
        // The item data is the position in the list of names, the same zero-based number that
        // LoadParams gets after taking off 2.
        for (size_t i = 0; i < noms.size(); ++i)
            combo->addItem(VersQt(NomMinuscules(noms[i])), static_cast<int>(i));
        combo->setEnabled(m_nMode == FCT_MODE_EDITION);
    }
    // An input the module does not have (a new element on a module without
    // analog inputs) stands for the reference value, as the element's own
    // texts name it: the page shows and keeps it so.
    for (auto [id, source] : {std::pair{IDC_SOURCE_1, &m_nSource1}, std::pair{IDC_SOURCE_2, &m_nSource2}})
        if (Combo(id)->findData(*source) < 0)
            *source = SOURCE_REFERENCE;
    AfficheOperateur();
    UpdateData(false);
    for (auto [id, octet] : {std::pair{IDC_REFERENCE, m_nReference}, std::pair{IDC_HYSTERESIS, m_nHysteresis}})
        static_cast<QLineEdit*>(GetDlgItem(id))->setText(VersQt(CFctLdCompare::FormatDixiemes(octet)));
    m_bPret = true;
    Resume();
}

// The combos and the voltage fields are not exchanged here, since their own handlers have already
// updated the members. On cancel nothing is read back.
void CIhmParamLdAnalog::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Radio(dx, {IDC_TENSION, IDC_POTENTIOMETRE}, m_nPotard);
    DDX_Check(dx, IDC_VERROU, m_nVerrou);
}

void CIhmParamLdAnalog::AfficheOperateur()
{
    // setCurrentIndex does not raise activated, so selecting the items here does not call this
    // method again.
    for (auto [id, source] : {std::pair{IDC_SOURCE_1, m_nSource1}, std::pair{IDC_SOURCE_2, m_nSource2}})
        Combo(id)->setCurrentIndex(Combo(id)->findData(source));
    // Only operator 7, "H", uses the hysteresis; its field is greyed for the others but keeps its
    // value.
    const bool hysteresis = m_nOperateur == 7;
    for (int id : {IDC_HYSTERESIS, IDC_LIBELLE_HYSTERESIS})
        GetDlgItem(id)->setEnabled(hysteresis);
    // The reference field is open as soon as one of the two sides compares with it.
    const bool reference = m_nSource1 == SOURCE_REFERENCE || m_nSource2 == SOURCE_REFERENCE;
    for (int id : {IDC_REFERENCE, IDC_LIBELLE_REFERENCE})
        GetDlgItem(id)->setEnabled(reference);
    Resume();
}

// Reads the name from the combo's current item, so AfficheOperateur has to select the item before
// it calls Resume.
std::string CIhmParamLdAnalog::TexteSource(int id, int source) const
{
    if (source == SOURCE_REFERENCE)
        return CFctLdCompare::FormatDixiemes(m_nReference);
    return DeQt(Combo(id)->currentText());
}

void CIhmParamLdAnalog::Resume()
{
    const uint32_t libelle = IdLibelleOperateur(m_nOperateur);
    if (libelle == 0) {
        SetResume({});
        return;
    }
    const std::string x1 = TexteSource(IDC_SOURCE_1, m_nSource1);
    const std::string x2 = TexteSource(IDC_SOURCE_2, m_nSource2);
    const std::string h = CFctLdCompare::FormatDixiemes(m_nHysteresis);
    const uint32_t formule = IdFormuleOperateur(m_nOperateur);
    // The operator's name, a blank line, then its formula. The hysteresis formula names the first
    // source and the hysteresis twice, as it describes a band with two limits.
    SetResume(LoadLangString(libelle) + "\r\n\r\n"
        + (m_nOperateur == 7 ? FormatLang(formule, x1, h, x2, x1, h) : FormatLang(formule, x1, x2)));
}

// Drops the point and reads the rest as tenths of a volt: "3.3" becomes "33" and is converted as
// 33. A position not yet typed counts as zero, so "_.5" gives "05", that is 5 tenths.
void CIhmParamLdAnalog::LitTension(int id, int& octet)
{
    std::string texte = DeQt(static_cast<QLineEdit*>(GetDlgItem(id))->text());
    texte.erase(std::remove(texte.begin(), texte.end(), '.'), texte.end());
    std::replace(texte.begin(), texte.end(), '_', '0');
    octet = CFctLdCompare::ConvertDixiemesVersOctet(std::atoi(texte.c_str()));
}

// ---------------------------------------------------------------- counter comparator

CIhmParamLdCompareCount::CIhmParamLdCompareCount() : CIhmParamLdComparePage(IDD, 6, IDC_VERROU)
{
    m_pGrille->addWidget(Ctrl(IDC_LIBELLE_SOURCE_1, new QLabel), 0, 0);
    m_pGrille->addWidget(Ctrl(IDC_SOURCE_1, new QComboBox), 0, 1, 1, 2);
    m_pGrille->addWidget(Ctrl(IDC_LIBELLE_SOURCE_2, new QLabel), 1, 0);
    m_pGrille->addWidget(Ctrl(IDC_SOURCE_2, new QComboBox), 1, 1, 1, 2);
    auto* x = Ctrl(IDC_OFFSET_X, new QLineEdit);
    m_pGrille->addWidget(Ctrl(IDC_LIBELLE_OFFSET_X, new QLabel), 2, 0);
    m_pGrille->addWidget(x, 2, 1);
    m_pGrille->addWidget(Ctrl(IDC_SPIN_X, new CIhmParamSpin(x)), 2, 2);
    auto* y = Ctrl(IDC_OFFSET_Y, new QLineEdit);
    m_pGrille->addWidget(Ctrl(IDC_LIBELLE_OFFSET_Y, new QLabel), 3, 0);
    m_pGrille->addWidget(y, 3, 1);
    m_pGrille->addWidget(Ctrl(IDC_SPIN_Y, new CIhmParamSpin(y)), 3, 2);
    // The inputs are numbered 0 and 1 in the graph, which is also the index into m_Origine and
    // m_bRelie.
    for (const auto& paire : {std::pair{0, int(IDC_SOURCE_1)}, std::pair{1, int(IDC_SOURCE_2)}}) {
        const int entree = paire.first;
        connect(Combo(paire.second), &QComboBox::activated, this,
                [this, entree](int index) { ChoixCompteur(entree, index); });
    }
    for (const auto& paire : {std::pair{IDC_OFFSET_X, &m_nOffsetX}, std::pair{IDC_OFFSET_Y, &m_nOffsetY}}) {
        const int id = paire.first;
        auto* const offset = paire.second;
        connect(static_cast<QLineEdit*>(GetDlgItem(id)), &QLineEdit::textChanged, this, [this, offset](const QString& t) {
            // Keeps the texts written during opening from changing the offsets or drawing a
            // summary before the combos are filled.
            if (!m_bPret)
                return;
            bool ok = false;
            const int v = t.trimmed().toInt(&ok);
            // A text that is not a whole number, such as an empty field or a lone minus sign on
            // the way to "-5", leaves the last offset and its summary in place.
            if (ok) {
                *offset = v;
                Resume();
            }
        });
    }
    ValideEnSortie({IDC_OFFSET_X, IDC_OFFSET_Y});
}

void CIhmParamLdCompareCount::LoadParams(const FCTMET_DES_PARAM& record)
{
    m_nOperateur = CFctParamExplorer::GetValeur("P1_TYPE_COMP", record.params);
    LoadVerrou(record, m_nVerrou);
    LoadOperandeSigne(record, "O2R_OFFSET_X", m_nOffsetX);
    LoadOperandeSigne(record, "O3R_OFFSET_Y", m_nOffsetY);
}

void CIhmParamLdCompareCount::StoreParams(FCTMET_DES_PARAM& record)
{
    StoreParam(record, "P1_TYPE_COMP", m_nOperateur);
    StoreVerrou(record, m_nVerrou);
    StoreOperande(record, "O2R_OFFSET_X", m_nOffsetX);
    StoreOperande(record, "O3R_OFFSET_Y", m_nOffsetY);
}

// The offsets and the operator live in members, but the links were already changed in the graph by
// ChoixCompteur. Only inputs the user touched are looked at, and one that is back on its opening
// source is not linked again. Clearing the flag makes a second call harmless to the links.
void CIhmParamLdCompareCount::OnCancel()
{
    CIhmParamLdComparePage::OnCancel();
    for (int entree = 0; entree < 2 && m_pFct != nullptr; ++entree) {
        if (m_bRelie[entree] && !(FindSourceLd(*m_pFct, entree) == m_Origine[entree]))
            RelieEntreeLd(*m_pFct, entree, m_Origine[entree]);
        m_bRelie[entree] = false;
    }
}

void CIhmParamLdCompareCount::OnInitDialog()
{
    CIhmParamLdComparePage::OnInitDialog();
    SetTextes({{36357, IDC_LIBELLE_SOURCE_1}, {36358, IDC_LIBELLE_SOURCE_2}});
    InitSpin(IDC_SPIN_X, 0, -32768, 32767);
    InitSpin(IDC_SPIN_Y, 0, -32768, 32767);
    // Without a graph the combos stay empty with index -1. Resume tests for an index above 0, so
    // it then treats both sides as plain values.
    if (m_pFct != nullptr && m_pFct->GetGraphe() != nullptr) {
        m_Compteurs = ListeCompteursLd(*m_pFct);
        for (int entree = 0; entree < 2; ++entree) {
            QComboBox* combo = Combo(entree == 0 ? IDC_SOURCE_1 : IDC_SOURCE_2);
            combo->addItem(TexteLangue(41250), 0);
            // Index 0 is the entry for no counter, so counter i of the list sits at i + 1.
            // GetCompteurLie and ChoixCompteur count the same way.
            for (size_t i = 0; i < m_Compteurs.size(); ++i)
                combo->addItem(VersQt(Majuscules(m_Compteurs[i]->GetNom(1))), static_cast<int>(i) + 1);
            combo->setCurrentIndex(GetCompteurLie(*m_pFct, entree, m_Compteurs));
            combo->setEnabled(m_nMode == FCT_MODE_EDITION);
            // Taken before any choice can be made, as it is what OnCancel goes back to. It records
            // the true source, even one that the combo can only show as index 0.
            m_Origine[entree] = FindSourceLd(*m_pFct, entree);
        }
    }
    UpdateData(false);
    m_bPret = true;
    AfficheOperateur();
}

void CIhmParamLdCompareCount::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    DDX_Entier(dx, IDC_OFFSET_X, m_nOffsetX, -32768, 32767);
    DDX_Entier(dx, IDC_OFFSET_Y, m_nOffsetY, -32768, 32767);
    DDX_Check(dx, IDC_VERROU, m_nVerrou);
}

void CIhmParamLdCompareCount::AfficheOperateur() { Resume(); }

// Acts on the graph at once instead of waiting for StoreParams. Index 0 frees the input; index 1
// links it to the value output of the first counter in the list.
void CIhmParamLdCompareCount::ChoixCompteur(int entree, int index)
{
    if (m_pFct == nullptr || index < 0)
        return;
    CFctBase* compteur = index > 0 && index <= static_cast<int>(m_Compteurs.size()) ? m_Compteurs[index - 1] : nullptr;
    RelieEntreeLd(*m_pFct, entree, compteur != nullptr
                                          ? SSourceLd{compteur, kSortieValeurCompteur, FCT_GROUPE_SORTIE}
                                          : SSourceLd{});
    m_bRelie[entree] = true;
    Resume();
}

void CIhmParamLdCompareCount::Resume()
{
    // The label of each offset depends on whether a counter is chosen on its side: with one it is
    // added to the count, without one it is the whole operand.
    const bool x = Combo(IDC_SOURCE_1)->currentIndex() > 0;
    const bool y = Combo(IDC_SOURCE_2)->currentIndex() > 0;
    SetTextes({{x ? 36347u : 41251u, IDC_LIBELLE_OFFSET_X}, {y ? 36348u : 41252u, IDC_LIBELLE_OFFSET_Y}});
    const uint32_t formule = IdFormuleOperateur(m_nOperateur);
    // The shared table also knows operator 7, which this page has no button for, so a record
    // holding it gives an empty summary.
    if (formule == 0 || m_nOperateur > 6) {
        SetResume({});
        return;
    }
    // One side of the comparison as text. With counter "B02" chosen and an offset of 5 it is "B02
    // + 5", with -5 it is "B02 + -5", and without a counter just "5".
    auto cote = [this](int id, int offset) {
        const std::string valeur = platform::Format("%d", offset);
        return Combo(id)->currentIndex() > 0 ? DeQt(Combo(id)->currentText()) + " + " + valeur : valeur;
    };
    // The formula is shown twice, first in general form with x and y, then in capitals with the
    // chosen counters and offsets.
    SetResume("\r\n" + FormatLang(formule, LoadLangString(36357) + " + x", LoadLangString(36358) + " + y")
        + "\r\n\r\n" + Majuscules(FormatLang(formule, cote(IDC_SOURCE_1, m_nOffsetX), cote(IDC_SOURCE_2, m_nOffsetY))));
}
