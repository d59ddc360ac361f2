/*
 * Shows and edits the switching events of a time switch block on two property pages, a summary
 * list and an editor for one event. The summary holds the working copy of the events; its rows and
 * the editor's m_pCourant are plain pointers into that copy, so both must go when an event is
 * removed. The editor passes values from event to fields with TaquetToPage and back, after
 * checking them, with PageToTaquet. Both pages record the chosen number in the summary, and the
 * editor picks it up when shown. The block itself is written when the summary's StoreParams runs
 * in edition mode.
 */
#include "parampages/IhmParamFbdTimeSw.h"

#include "blocks/FctServices.h"
#include "controls/IhmCtrlList.h"
#include "core/LangString.h"
#include "graphics/GfxBitmapFns.h"
#include "parampages/IhmParamLd.h"
#include "parampages/IhmParamPlages.h"
#include "parampages/IhmParamPropSheet.h"
#include "parampages/IhmParamSpin.h"
#include "platform/Text.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Three of these start a run of consecutive strings that the editor reaches by adding an index:
// IDS_ANNUEL for the four kinds (36148 to 36151), IDS_L for the seven days (36157 to 36163) and
// IDS_SEMAINE_1 for the five weeks (36164 to 36168).
enum : uint32_t {
    IDS_ANNUEL = 36148,
    IDS_CYCLE_EN_COURS = 36153,
    IDS_JOUR = 36154,
    IDS_MOIS = 36155,
    IDS_AN = 36156,
    IDS_L = 36157,
    IDS_SEMAINE_1 = 36164,
    IDS_HEBDOMADAIRE = 36172,
    IDS_JOURNALIER = 36173,
    IDS_ARRET = 36174,
    IDS_MARCHE = 36175,
    IDS_MINUTES = 34206,
    IDS_HEURES = 34207,
    IDS_EFFACER = 34091,
    IDS_CALENDRIER = 38134,
    IDS_NOUVEAU = 38135,
    IDS_SELECTIONNER = 36206,
    IDS_MAXIMUM = 37207,
    IDS_DATE_INVALIDE = 37205,
    IDS_NUMERO_UTILISE = 37208,
};

// Serves twice: as the starting widths in OnInitDialog and as the floor below which
// ElargitColonnes does not let a column go.
constexpr int kLargeurs[CIhmParamFbdTimeSwitch::NB_COLONNES] = {50, 50, 100, 100, 100};
// The order has to match the column index passed to GetTexteColonne, since titles and cell texts
// are paired by position alone.
constexpr uint32_t kTitres[CIhmParamFbdTimeSwitch::NB_COLONNES] = {
    IDS_FCT_TIMESW_NUMERO, IDS_FCT_TIMESW_PASSAGE, IDS_FCT_TIMESW_HORAIRE, IDS_FCT_TIMESW_JOURS, IDS_FCT_TIMESW_SEMAINES};

// Compares field by field for IsModified. A field added to the event has to be added here too, or
// a change to it alone would go unnoticed.
bool Egaux(const CIhmParamFbdTimeSwTaquet& a, const CIhmParamFbdTimeSwTaquet& b)
{
    return a.nNumero == b.nNumero && a.bPeriodique == b.bPeriodique && a.nAnnee == b.nAnnee && a.nJour == b.nJour
        && a.nMois == b.nMois && a.nSemaines == b.nSemaines && a.nJoursSemaine == b.nJoursSemaine
        && a.nHeure == b.nHeure && a.nMinute == b.nMinute && a.nGenre == b.nGenre && a.nEtat == b.nEtat;
}

// Two digits with a leading zero, so 7 gives "07". The combo entries and the chosen number both go
// through here, which is what lets a text search in the combo find them.
std::string Numero(int numero) { return platform::Format("%02d", numero); }

// Gives null for a null block as well as for one of another type, so callers need a single test.
CFctFbdTimeSw* TimeSw(CFctBase* bloc) { return dynamic_cast<CFctFbdTimeSw*>(bloc); }

} // namespace

// Direction of the next sort for each column: 1 is descending, 0 ascending. It is static, hence
// shared by the instances of this page, and OnInitDialog sets it back to 1.
int CIhmParamFbdTimeSwitch::s_Tri[NB_COLONNES] = {1, 1, 1, 1, 1};

// ---------------------------------------------------------------- summary

CIhmParamFbdTimeSwitch::CIhmParamFbdTimeSwitch() : CIhmParamPropPage(IDD, 36178)
{
    auto* colonne = new QVBoxLayout(this);
    m_pListe = Ctrl(IDC_LISTE, new CIhmCtrlList);
    m_pListe->setColumnCount(NB_COLONNES);
    m_pListe->setRootIsDecorated(false);
    m_pListe->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pListe->SetGridLines(true);
    m_pListe->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_pListe->installEventFilter(this);
    colonne->addWidget(m_pListe, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    for (int id : {int(IDC_EFFACER), int(IDC_NUMERO)})
        boutons->addWidget(Ctrl(id, new QPushButton));
    colonne->addLayout(boutons);
    connect(m_pListe, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* ligne) { Choisit(ligne); });
    // itemChanged also fires when the program writes a cell. m_bRemplit, set by TextesLigne, tells
    // those writes from a number typed by the user.
    connect(m_pListe, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* ligne, int c) {
        if (!m_bRemplit && c == 0)
            Renumerote(ligne, DeQt(ligne->text(0)));
    });
    connect(static_cast<QPushButton*>(GetDlgItem(IDC_EFFACER)), &QPushButton::clicked, this, [this] { EffaceSelection(); });
    connect(static_cast<QPushButton*>(GetDlgItem(IDC_NUMERO)), &QPushButton::clicked, this, [this] {
        // The current row need not be a selected one with extended selection, so both are required
        // before the number is opened for typing.
        QTreeWidgetItem* ligne = m_pListe->currentItem();
        if (ligne == nullptr || !ligne->isSelected()) {
            MessageBoxLang(IDS_SELECTIONNER, platform::MB_ICONINFORMATION);
            return;
        }
        m_pListe->editItem(ligne, 0);
    });
}

// The events come from the block, not from the record. They are fetched twice to get two
// independent sets: m_Edition is worked on, m_Reference stays as loaded for IsModified. With a
// block of another type both stay empty.
void CIhmParamFbdTimeSwitch::LoadParams(const FCTMET_DES_PARAM& /*record*/)
{
    m_Edition.clear();
    m_Reference.clear();
    if (CFctFbdTimeSw* bloc = TimeSw(m_pFct)) {
        bloc->GetTaquets(m_Edition);
        bloc->GetTaquets(m_Reference);
    }
    // Before initialisation no rows are written here; OnInitDialog fills the list from m_Edition.
    if (IsInitialise()) {
        m_pListe->clear();
        for (const auto& taquet : m_Edition)
            AjouteLigne(taquet.get());
    }
}

void CIhmParamFbdTimeSwitch::StoreParams(FCTMET_DES_PARAM& record)
{
    if (m_nMode != FCT_MODE_EDITION)
        return;
    if (m_pFct != nullptr) {
        std::vector<SEvenementPlage> evenements;
        for (const auto& t : m_Edition) {
            SEvenementPlage e;
            e.bPeriodique = t->bPeriodique != 0;
            // Number, state and periodic flag share one byte: bits 0 to 5 hold the number, 64
            // marks the on state and 128 a periodic event. Number 5, periodic and on, gives 5 +
            // 128 + 64 = 197. Numbers must therefore stay below 64, or they would run into the
            // state bit.
            e.nCode = static_cast<uint8_t>(t->nNumero + (e.bPeriodique ? 128 : 0) + (t->nEtat != 0 ? 64 : 0));
            // The kind has no field of its own in the written event. A yearly event is marked by
            // year 0 and a monthly one by year 0 and month 0, whatever the working copy still
            // holds in those fields.
            e.nAnnee = t->nGenre == FCT_TAQUET_ANNUEL || t->nGenre == FCT_TAQUET_MENSUEL ? 0 : t->nAnnee;
            e.nMois = t->nGenre == FCT_TAQUET_MENSUEL ? 0 : t->nMois;
            e.nJour = t->nJour;
            e.nSemaines = t->nSemaines;
            e.nJours = t->nJoursSemaine;
            e.nHeure = t->nHeure;
            e.nMinute = t->nMinute;
            evenements.push_back(e);
        }
        EcritPlages(*m_pFct, evenements);
    }
    // The events went to the block above, so the record's first entry is reset to its default
    // value.
    record.params[0] = SFctParamEntree{};
}

bool CIhmParamFbdTimeSwitch::IsModified() const
{
    // The sizes are compared first because std::equal is given no end for the second range and
    // would read past a shorter m_Reference.
    if (m_Edition.size() != m_Reference.size())
        return true;
    // Events are compared pairwise in list order. Sorting the rows leaves m_Edition alone and so
    // does not count as a change.
    return !std::equal(m_Edition.begin(), m_Edition.end(), m_Reference.begin(),
        [](const auto& a, const auto& b) { return Egaux(*a, *b); });
}

// The returned pointer still belongs to m_Edition and is good until RemoveTaquet or LoadParams
// drops the event.
CIhmParamFbdTimeSwTaquet* CIhmParamFbdTimeSwitch::FindTaquet(int numero) const
{
    for (const auto& taquet : m_Edition) {
        if (taquet->nNumero == numero)
            return taquet.get();
    }
    return nullptr;
}

// Does not check whether the number is taken: callers pass one from GetNumeroLibre, or 0 while the
// list is empty. Null is returned when no event could be made.
CIhmParamFbdTimeSwTaquet* CIhmParamFbdTimeSwitch::AddTaquet(int numero)
{
    auto taquet = CFctFbdTimeSw::NewTaquet(numero);
    // The plain pointer is taken before std::move hands the ownership to m_Edition, as the local
    // owner is empty afterwards.
    CIhmParamFbdTimeSwTaquet* nouveau = taquet.get();
    if (nouveau == nullptr)
        return nullptr;
    CFctFbdTimeSw::InsertTaquet(std::move(taquet), m_Edition);
    if (IsInitialise())
        AjouteLigne(nouveau);
    return nouveau;
}

// Frees the event, so the pointer passed in is dead on return. A caller that also keeps it
// elsewhere, as the editor does in m_pCourant, must clear that copy itself.
void CIhmParamFbdTimeSwitch::RemoveTaquet(CIhmParamFbdTimeSwTaquet* taquet)
{
    // Rows go before the event they point to, and from the last to the first so that taking one
    // out does not shift the indexes still to be visited.
    for (int i = m_pListe->topLevelItemCount() - 1; i >= 0; --i) {
        if (TaquetDe(m_pListe->topLevelItem(i)) == taquet)
            delete m_pListe->takeTopLevelItem(i);
    }
    m_Edition.remove_if([taquet](const auto& t) { return t.get() == taquet; });
}

// Gives the lowest unused number: with 0, 1 and 3 in use it returns 2. Zero is a valid number, so
// "none left" has to be told by -1.
int CIhmParamFbdTimeSwitch::GetNumeroLibre() const
{
    for (int n = 0; n <= FCT_TAQUET_NUMERO_MAX; ++n) {
        if (FindTaquet(n) == nullptr)
            return n;
    }
    return -1;
}

// Reads a typed number with an optional T in front: "7", "07" and "T7" all give 7. On failure it
// tells the user the permitted range and leaves numero untouched.
bool CIhmParamFbdTimeSwitch::ParseNumero(const std::string& texte, int& numero)
{
    std::string reste = texte;
    if (!reste.empty() && (reste[0] == 'T' || reste[0] == 't'))
        reste.erase(0, 1);
    // The test is on the full text, not on what follows the T: an empty cell means 0, while a lone
    // "T" is refused further down.
    if (texte.empty()) {
        numero = 0;
        return true;
    }
    int valeur = -1;
    char fin = 0;
    // The extra %c catches trailing characters: "7x" fills both fields, sscanf returns 2 and the
    // text is refused. The limit of two characters keeps long digit strings away from sscanf.
    if (!reste.empty() && reste.size() <= 2 && std::sscanf(reste.c_str(), "%d%c", &valeur, &fin) == 1 && valeur >= 0
        && valeur <= FCT_TAQUET_NUMERO_MAX) {
        numero = valeur;
        return true;
    }
    std::string message = LoadLangString(AFX_IDP_PARSE_INT_RANGE);
    // The bounds are put into the message as literal text, separate from FCT_TAQUET_NUMERO_MAX; a
    // change of that constant has to be repeated here.
    for (auto [marque, borne] : {std::pair{"%1", "0"}, std::pair{"%2", "50"}}) {
        if (const size_t p = message.find(marque); p != std::string::npos)
            message.replace(p, 2, borne);
    }
    MessageBoxStr(message, platform::MB_ICONWARNING);
    return false;
}

// Silent counterpart of ParseNumero, used to look up the text of the editor's combo. An empty text
// gives null here instead of standing for 0, and a number out of range simply matches no event.
CIhmParamFbdTimeSwTaquet* CIhmParamFbdTimeSwitch::ValidateNumero(const std::string& texte) const
{
    std::string reste = texte;
    if (!reste.empty() && (reste[0] == 'T' || reste[0] == 't'))
        reste.erase(0, 1);
    int numero = -1;
    char fin = 0;
    if (reste.empty() || reste.size() > 2 || std::sscanf(reste.c_str(), "%d%c", &numero, &fin) != 1)
        return nullptr;
    return FindTaquet(numero);
}

// Lists the numbers in the order of m_Edition. Clearing loses the combo's current entry, so a
// caller that wants a certain number shown has to select it again.
void CIhmParamFbdTimeSwitch::FillComboNumeros(QComboBox& combo) const
{
    combo.clear();
    for (const auto& taquet : m_Edition)
        combo.addItem(VersQt(Numero(taquet->nNumero)));
}

// Sorts the rows by their column text and flips the direction for the next click on the same
// column. The events keep their order in m_Edition.
void CIhmParamFbdTimeSwitch::Trie(int colonne)
{
    if (colonne < 0 || colonne >= NB_COLONNES)
        return;
    std::vector<QTreeWidgetItem*> lignes;
    // takeTopLevelItem detaches a row without deleting it, so the local vector holds the rows
    // until they are added back below.
    while (m_pListe->topLevelItemCount() > 0)
        lignes.push_back(m_pListe->takeTopLevelItem(0));
    const bool descendant = s_Tri[colonne] == 1;
    // A stable sort keeps rows with equal text in their previous order, so sorting by one column
    // and then another leaves the first as the secondary order. Each row must carry an event,
    // since TaquetDe is dereferenced without a test; AjouteLigne sees to that.
    std::stable_sort(lignes.begin(), lignes.end(), [colonne, descendant](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        std::string ta;
        std::string tb;
        CFctFbdTimeSw::GetTexteColonne(*TaquetDe(a), colonne, ta);
        CFctFbdTimeSw::GetTexteColonne(*TaquetDe(b), colonne, tb);
        // Byte by byte as unsigned characters (std::string compares so).
        return descendant ? tb < ta : ta < tb;
    });
    for (QTreeWidgetItem* ligne : lignes) {
        m_pListe->addTopLevelItem(ligne);
        TextesLigne(ligne);
    }
    s_Tri[colonne] = s_Tri[colonne] == 1 ? 0 : 1;
}

// Applies a number typed into a row. It has to be readable and held by no event in the list,
// because numbers are what the editor uses to find events.
void CIhmParamFbdTimeSwitch::Renumerote(QTreeWidgetItem* ligne, const std::string& texte)
{
    CIhmParamFbdTimeSwTaquet* taquet = TaquetDe(ligne);
    int numero = 0;
    if (taquet != nullptr && m_nMode == FCT_MODE_EDITION && ParseNumero(texte, numero)) {
        if (FindTaquet(numero) != nullptr) {
            MessageBoxLangFormat(IDS_NUMERO_UTILISE, static_cast<unsigned>(numero), platform::MB_ICONERROR);
        } else {
            // The event chosen for the editor stays chosen under its new number.
            if (m_strNumeroChoisi == Numero(taquet->nNumero))
                m_strNumeroChoisi = Numero(numero);
            // Comes after the comparison with m_strNumeroChoisi, which needs the old number.
            taquet->nNumero = static_cast<uint8_t>(numero);
        }
    }
    // Runs whatever the outcome: a refused entry is replaced by the event's real number, an
    // accepted one is shown in its standard form.
    TextesLigne(ligne);
}

void CIhmParamFbdTimeSwitch::EffaceSelection()
{
    // The button is disabled outside edition mode, but the Delete key gets here through
    // eventFilter in every mode.
    if (m_nMode != FCT_MODE_EDITION)
        return;
    const QList<QTreeWidgetItem*> lignes = m_pListe->selectedItems();
    if (lignes.isEmpty()) {
        MessageBoxLang(IDS_SELECTIONNER, platform::MB_ICONINFORMATION);
        return;
    }
    // selectedItems returned a list of its own, and RemoveTaquet deletes just the rows of the
    // event it is given, so the pointers still to come in the loop stay valid.
    for (QTreeWidgetItem* ligne : lignes)
        RemoveTaquet(TaquetDe(ligne));
}

void CIhmParamFbdTimeSwitch::Choisit(QTreeWidgetItem* ligne)
{
    CIhmParamFbdTimeSwTaquet* taquet = TaquetDe(ligne);
    if (taquet == nullptr)
        return;
    // Must be set before the tab changes: showing the editor runs its showEvent, which reads the
    // chosen number to decide what to load.
    m_strNumeroChoisi = Numero(taquet->nNumero);
    // The sheet may be several levels up, with other widgets in between, so the parents are
    // climbed until one turns out to be the sheet. Index 1 is the tab to bring up.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* sheet = dynamic_cast<CIhmParamPropSheet*>(w)) {
            sheet->GetTabControl()->setCurrentIndex(1);
            break;
        }
    }
}

void CIhmParamFbdTimeSwitch::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{IDS_EFFACER, IDC_EFFACER}, {IDS_FCT_TIMESW_NUMERO, IDC_NUMERO}});
    m_pListe->InitOwnerDraw(1);
    QStringList titres;
    for (uint32_t id : kTitres)
        titres << TexteLangue(id);
    m_pListe->setHeaderLabels(titres);
    for (int c = 0; c < NB_COLONNES; ++c)
        m_pListe->setColumnWidth(c, kLargeurs[c]);
    m_pListe->header()->setSectionsClickable(true);
    connect(m_pListe->header(), &QHeaderView::sectionClicked, this, [this](int c) { Trie(c); });
    // Locks typing into rows outside edition mode; Renumerote checks the mode again before it
    // changes an event.
    m_pListe->setEditTriggers(m_nMode == FCT_MODE_EDITION ? QAbstractItemView::EditKeyPressed
                                                          : QAbstractItemView::NoEditTriggers);
    m_pListe->clear();
    for (const auto& taquet : m_Edition)
        AjouteLigne(taquet.get());
    ElargitColonnes();
    for (int id : {int(IDC_EFFACER), int(IDC_NUMERO)})
        GetDlgItem(id)->setEnabled(m_nMode == FCT_MODE_EDITION);
    // The static directions may have been flipped by an earlier opening. After this, the first
    // click on a column sorts it descending.
    std::fill(std::begin(s_Tri), std::end(s_Tri), 1);
}

void CIhmParamFbdTimeSwitch::showEvent(QShowEvent* e)
{
    CIhmParamPropPage::showEvent(e);
    // The editor may have changed the events since the rows were written.
    for (int i = 0; i < m_pListe->topLevelItemCount(); ++i)
        TextesLigne(m_pListe->topLevelItem(i));
    ElargitColonnes();
}

void CIhmParamFbdTimeSwitch::ElargitColonnes()
{
    // A column too narrow for its texts is widened to them; one the user
    // made wider stays so.
    for (int c = 0; c < NB_COLONNES; ++c) {
        // The width is read first because resizeColumnToContents overwrites it. For a column with
        // a floor of 50 that the user set to 70 and whose contents need 40, the result is max(50,
        // 70, 48) = 70; contents needing 120 would give 128.
        const int largeur = m_pListe->columnWidth(c);
        m_pListe->resizeColumnToContents(c);
        m_pListe->setColumnWidth(c, std::max({kLargeurs[c], largeur, m_pListe->columnWidth(c) + 8}));
    }
}

bool CIhmParamFbdTimeSwitch::eventFilter(QObject* o, QEvent* e)
{
    // While a number is being typed the keys go to the editor, not to the list.
    if (o == m_pListe && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        EffaceSelection();
        // The key is used up even when EffaceSelection did nothing, so the list does not handle it
        // as well.
        return true;
    }
    return CIhmParamPropPage::eventFilter(o, e);
}

// Inserts the row before the first one whose number is not smaller: 5 goes between 3 and 7. That
// gives number order as long as the rows are in it; after a sort on another column the place is
// just the first that fits this test.
void CIhmParamFbdTimeSwitch::AjouteLigne(CIhmParamFbdTimeSwTaquet* taquet)
{
    int place = 0;
    while (place < m_pListe->topLevelItemCount() && TaquetDe(m_pListe->topLevelItem(place))->nNumero < taquet->nNumero)
        ++place;
    auto* ligne = new QTreeWidgetItem;
    // The row keeps a plain pointer and does not own the event. It is stored before the row joins
    // the list, so itemChanged is not raised for it, and TextesLigne needs it to find the event.
    ligne->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(taquet)));
    ligne->setFlags(ligne->flags() | Qt::ItemIsEditable);
    m_pListe->insertTopLevelItem(place, ligne);
    TextesLigne(ligne);
}

void CIhmParamFbdTimeSwitch::TextesLigne(QTreeWidgetItem* ligne) const
{
    const CIhmParamFbdTimeSwTaquet* taquet = TaquetDe(ligne);
    if (taquet == nullptr)
        return;
    auto* self = const_cast<CIhmParamFbdTimeSwitch*>(this);
    // Without the flag, writing column 0 would come back through itemChanged and be treated as a
    // number typed by the user.
    self->m_bRemplit = true;
    for (int c = 0; c < NB_COLONNES; ++c) {
        std::string texte;
        CFctFbdTimeSw::GetTexteColonne(*taquet, c, texte);
        ligne->setText(c, VersQt(texte));
    }
    self->m_bRemplit = false;
}

// Gives null for a null row and for one without a stored pointer, which lets callers pass the
// current or clicked row unchecked.
CIhmParamFbdTimeSwTaquet* CIhmParamFbdTimeSwitch::TaquetDe(const QTreeWidgetItem* ligne)
{
    return ligne != nullptr ? static_cast<CIhmParamFbdTimeSwTaquet*>(ligne->data(0, Qt::UserRole).value<void*>())
                            : nullptr;
}

// ---------------------------------------------------------------- event editor

CIhmParamFbdTimeSwJour::CIhmParamFbdTimeSwJour() : CIhmParamPropPage(IDD, 34005)
{
    auto* colonne = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    haut->addWidget(Ctrl(IDC_LIBELLE_CYCLE, new QLabel));
    auto* combo = Ctrl(IDC_COMBO, new QComboBox);
    combo->setEditable(true);
    // The combo accepts typed numbers for looking up an event; NoInsert keeps Enter from adding
    // such a text to the list of existing ones.
    combo->setInsertPolicy(QComboBox::NoInsert);
    haut->addWidget(combo);
    haut->addStretch(1);
    haut->addWidget(Ctrl(IDC_NOUVEAU, new QPushButton));
    haut->addWidget(Ctrl(IDC_EFFACER, new QPushButton));
    colonne->addLayout(haut);

    auto* genres = new QGroupBox;
    auto* ligneGenres = new QHBoxLayout(genres);
    // The radios are created in the order of the kind values, since DoDataExchange turns the
    // position of the checked one into m_nGenre.
    for (int k = 0; k < 4; ++k) {
        auto* radio = Ctrl(IDC_ANNUEL + k, new QRadioButton);
        ligneGenres->addWidget(radio);
        // clicked is raised by the user's action and not when UpdateData sets a button, so filling
        // the page does not run the handlers. The check boxes below rely on the same.
        connect(radio, &QRadioButton::clicked, this, [this] { OnGenre(); });
    }
    colonne->addWidget(genres);

    auto* dates = new QGridLayout;
    int col = 0;
    for (auto [libelle, champ, spin, plage] :
        {std::tuple{IDC_LIBELLE_JOUR, IDC_JOUR, IDC_SPIN_JOUR, IDC_PLAGE_JOUR},
            std::tuple{IDC_LIBELLE_MOIS, IDC_MOIS, IDC_SPIN_MOIS, IDC_PLAGE_MOIS},
            std::tuple{IDC_LIBELLE_ANNEE, IDC_ANNEE, IDC_SPIN_ANNEE, IDC_PLAGE_ANNEE}}) {
        auto* edit = Ctrl(champ, new QLineEdit);
        edit->setMaximumWidth(40);
        edit->installEventFilter(this);
        dates->addWidget(Ctrl(libelle, new QLabel), 0, col);
        dates->addWidget(edit, 1, col);
        dates->addWidget(Ctrl(spin, new CIhmParamSpin(edit)), 1, col + 1);
        // The range label spans both grid columns of its group, the field and its spin, which is
        // why col moves on by two.
        dates->addWidget(Ctrl(plage, new QLabel), 2, col, 1, 2);
        col += 2;
    }
    auto* bouton = Ctrl(IDC_CALENDRIER, new QToolButton);
    const GfxImage icone = LoadBitmapResource(298);
    // A standard icon stands in when the bitmap cannot be loaded, so the button is not left blank.
    bouton->setIcon(icone ? QIcon(QPixmap::fromImage(*icone)) : style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    dates->addWidget(bouton, 1, col);
    dates->addWidget(Ctrl(IDC_LIBELLE_CALENDRIER, new QLabel), 0, col);
    dates->setColumnStretch(col + 1, 1);
    colonne->addLayout(dates);

    auto* jours = new QHBoxLayout;
    // Day controls alternate in their ids: the box for day d is IDC_LUNDI + 2 * d and its label
    // the id after it. Later loops over the days depend on this spacing, and those over the weeks
    // on the same step of two.
    for (int d = 0; d < 7; ++d) {
        auto* check = Ctrl(IDC_LUNDI + 2 * d, new QCheckBox);
        jours->addWidget(check);
        jours->addWidget(Ctrl(IDC_LUNDI + 2 * d + 1, new QLabel));
        connect(check, &QCheckBox::clicked, this, [this] { OnJour(); });
    }
    jours->addStretch(1);
    auto* journalier = Ctrl(IDC_JOURNALIER, new QCheckBox);
    jours->addWidget(journalier);
    connect(journalier, &QCheckBox::clicked, this, [this] { OnJournalier(); });
    colonne->addLayout(jours);

    auto* semaines = new QHBoxLayout;
    for (int s = 0; s < 5; ++s) {
        auto* check = Ctrl(IDC_SEMAINE_1 + 2 * s, new QCheckBox);
        semaines->addWidget(check);
        connect(check, &QCheckBox::clicked, this, [this] { OnSemaine(); });
    }
    semaines->addStretch(1);
    auto* hebdo = Ctrl(IDC_HEBDOMADAIRE, new QCheckBox);
    semaines->addWidget(hebdo);
    connect(hebdo, &QCheckBox::clicked, this, [this] { OnHebdomadaire(); });
    colonne->addLayout(semaines);

    auto* heures = new QHBoxLayout;
    for (auto [libelle, champ, spin] :
        {std::tuple{IDC_LIBELLE_HEURES, IDC_HEURE, IDC_SPIN_HEURE}, std::tuple{IDC_LIBELLE_MINUTES, IDC_MINUTE, IDC_SPIN_MINUTE}}) {
        auto* edit = Ctrl(champ, new QLineEdit);
        edit->setMaximumWidth(40);
        edit->installEventFilter(this);
        heures->addWidget(Ctrl(libelle, new QLabel));
        heures->addWidget(edit);
        heures->addWidget(Ctrl(spin, new CIhmParamSpin(edit)));
    }
    heures->addSpacing(20);
    // A parent of their own: radio buttons exclude each other among all
    // those below their parent, the kind radios included.
    auto* etats = new QWidget;
    auto* ligneEtats = new QHBoxLayout(etats);
    ligneEtats->setContentsMargins(0, 0, 0, 0);
    for (int id : {int(IDC_ARRET), int(IDC_MARCHE)}) {
        auto* radio = Ctrl(id, new QRadioButton);
        radio->setParent(etats);
        ligneEtats->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, [this] { PageToTaquet(); });
    }
    heures->addWidget(etats);
    heures->addStretch(1);
    colonne->addLayout(heures);
    colonne->addStretch(1);

    // The calendar is in no layout: it floats over the other controls, hidden until
    // MontreCalendrier places it. Hence also the filled background.
    m_pCalendrier = new QCalendarWidget(this);
    SetControlId(*m_pCalendrier, IDC_CALENDRIER_MOIS);
    m_pCalendrier->setObjectName(QStringLiteral("Calendar"));
    m_pCalendrier->setAutoFillBackground(true);
    m_pCalendrier->hide();
    connect(m_pCalendrier, &QCalendarWidget::clicked, this, [this] { PrendCalendrier(); });
    connect(m_pCalendrier, &QCalendarWidget::activated, this, [this] { PrendCalendrier(); });
    connect(bouton, &QToolButton::clicked, this, [this] { MontreCalendrier(); });
    connect(static_cast<QPushButton*>(GetDlgItem(IDC_NOUVEAU)), &QPushButton::clicked, this, [this] { Nouveau(); });
    connect(static_cast<QPushButton*>(GetDlgItem(IDC_EFFACER)), &QPushButton::clicked, this, [this] { Efface(); });
    // activated is not raised by setCurrentIndex, so code that selects an entry itself has to call
    // ChargeSelection afterwards.
    connect(combo, &QComboBox::activated, this, [this] { ChargeSelection(); });
    connect(combo->lineEdit(), &QLineEdit::returnPressed, this, [this] { ChargeSelection(); });
}

// Another implementation of the interface leaves m_pResume null; the page then stays without
// events and its handlers return early.
void CIhmParamFbdTimeSwJour::SetResume(IFctPageTimeSwResume* resume)
{
    m_pResume = dynamic_cast<CIhmParamFbdTimeSwitch*>(resume);
}

// The events are written by the summary's StoreParams, so this page has just an empty entry to
// give.
void CIhmParamFbdTimeSwJour::StoreParams(FCTMET_DES_PARAM& record) { record.params[0] = SFctParamEntree{}; }

bool CIhmParamFbdTimeSwJour::OnOK() { return m_pCourant == nullptr || PageToTaquet(); }

// Cancelling must be able to leave the page with a bad value in a field, so the check is skipped
// then.
bool CIhmParamFbdTimeSwJour::OnKillActive() { return m_pResume == nullptr || m_bCancel || OnOK(); }

void CIhmParamFbdTimeSwJour::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    SetTextes({{IDS_CYCLE_EN_COURS, IDC_LIBELLE_CYCLE}, {IDS_JOUR, IDC_LIBELLE_JOUR}, {IDS_MOIS, IDC_LIBELLE_MOIS},
        {IDS_AN, IDC_LIBELLE_ANNEE}, {IDS_CALENDRIER, IDC_LIBELLE_CALENDRIER}, {IDS_HEBDOMADAIRE, IDC_HEBDOMADAIRE},
        {IDS_JOURNALIER, IDC_JOURNALIER}, {IDS_HEURES, IDC_LIBELLE_HEURES}, {IDS_MINUTES, IDC_LIBELLE_MINUTES},
        {IDS_ARRET, IDC_ARRET}, {IDS_MARCHE, IDC_MARCHE}, {IDS_EFFACER, IDC_EFFACER}});
    // The ampersand makes the first letter the button's keyboard shortcut. Setting "text" as a
    // property spares a cast to each widget type.
    GetDlgItem(IDC_NOUVEAU)->setProperty("text", QStringLiteral("&") + TexteLangue(IDS_NOUVEAU));
    for (int k = 0; k < 4; ++k)
        GetDlgItem(IDC_ANNUEL + k)->setProperty("text", TexteLangue(IDS_ANNUEL + k));
    for (int d = 0; d < 7; ++d)
        GetDlgItem(IDC_LUNDI + 2 * d + 1)->setProperty("text", TexteLangue(IDS_L + d));
    for (int s = 0; s < 5; ++s)
        GetDlgItem(IDC_SEMAINE_1 + 2 * s)->setProperty("text", TexteLangue(IDS_SEMAINE_1 + s));
    if (m_pResume == nullptr)
        return;
    // These bounds repeat the ones DoDataExchange checks, and the two have to be changed together.
    // A second argument of 0 stands where there is no range label.
    InitSpin(IDC_SPIN_HEURE, 0, 0, 23);
    InitSpin(IDC_SPIN_MINUTE, 0, 0, 59);
    InitSpin(IDC_SPIN_JOUR, IDC_PLAGE_JOUR, 1, 31);
    InitSpin(IDC_SPIN_MOIS, IDC_PLAGE_MOIS, 1, 12);
    InitSpin(IDC_SPIN_ANNEE, IDC_PLAGE_ANNEE, 0, 99);
    m_pCalendrier->resize(m_pCalendrier->minimumSizeHint());
    RemplitCombo();
    if (!m_pResume->GetTaquets().empty()) {
        SelectionneCombo(Numero(m_pResume->GetTaquets().front()->nNumero));
        ChargeSelection();
    } else if (CIhmParamFbdTimeSwTaquet* defaut = m_pResume->AddTaquet(0)) {
        // The disabled fields show what a new event would be.
        TaquetToPage(*defaut);
        // The temporary event never becomes m_pCourant: TaquetToPage only copies its values, so no
        // pointer to it remains. The disabling comes last because TaquetToPage enables the fields.
        m_pResume->RemoveTaquet(defaut);
        ActiveTout(false);
    }
    // Outside edition mode the combo still lets the user go through the events, but its text
    // cannot be typed.
    if (m_nMode != FCT_MODE_EDITION) {
        static_cast<QComboBox*>(GetDlgItem(IDC_COMBO))->lineEdit()->setReadOnly(true);
        GetDlgItem(IDC_NOUVEAU)->setEnabled(false);
        GetDlgItem(IDC_EFFACER)->setEnabled(false);
    }
}

// Moves values between members and controls in both directions; the range and date checks matter
// when reading. The kind is transferred before the year because the year's lower bound depends on
// it.
void CIhmParamFbdTimeSwJour::DoDataExchange(CDataExchange& dx)
{
    // On cancel nothing is read or checked, so the members may be out of date; PageToTaquet
    // therefore tests m_bCancel again before writing the event.
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    // A monthly event is written with month 0, which the 1 to 12 check below would refuse once it
    // is shown and read back.
    if (m_nMois == 0)
        m_nMois = 1;
    DDX_Radio(dx, {IDC_ARRET, IDC_MARCHE}, m_nEtat);
    DDX_Radio(dx, {IDC_ANNUEL, IDC_ANNUEL + 1, IDC_ANNUEL + 2, IDC_ANNUEL + 3}, m_nGenre);
    for (int d = 0; d < 7; ++d)
        DDX_Check(dx, IDC_LUNDI + 2 * d, m_Jours[d]);
    for (int s = 0; s < 5; ++s)
        DDX_Check(dx, IDC_SEMAINE_1 + 2 * s, m_Semaines[s]);
    DDX_Check(dx, IDC_HEBDOMADAIRE, m_bHebdomadaire);
    DDX_Check(dx, IDC_JOURNALIER, m_bJournalier);
    // A dated event in 2000 would read back as a yearly one: its year is 1 to 99.
    DDX_Entier(dx, IDC_ANNEE, m_nAnnee, m_nGenre == FCT_TAQUET_DATE ? 1 : 0, 99);
    DDX_Entier(dx, IDC_JOUR, m_nJour, 1, 31);
    DDX_Entier(dx, IDC_MOIS, m_nMois, 1, 12);
    DDX_Entier(dx, IDC_HEURE, m_nHeure, 0, 23);
    DDX_Entier(dx, IDC_MINUTE, m_nMinute, 0, 59);
    if (!dx.m_bSaveAndValidate)
        return;
    // A yearly event holds in every year (29 February included); a monthly
    // one takes its day in every month that has it.
    const int annee = m_nGenre == FCT_TAQUET_ANNUEL ? 2000 : 2000 + m_nAnnee;
    // The fixed year 2000 is a leap year, so a yearly 29 February passes. A dated one passes for
    // year 24 (2024) but not for 23 (2023). Periodic events are left out because their date fields
    // are not in use.
    const bool controle = m_nGenre == FCT_TAQUET_ANNUEL || m_nGenre == FCT_TAQUET_DATE;
    if (controle && !QDate(annee, m_nMois, m_nJour).isValid()) {
        // The focus goes back to the date field being left (the day when
        // the check comes from elsewhere).
        const QObject* champ = m_pQuitte != nullptr ? m_pQuitte : focusWidget();
        // A disabled field cannot take the focus, so the day also serves when the year or month is
        // switched off for the current kind.
        int id = IDC_JOUR;
        for (int date : {int(IDC_ANNEE), int(IDC_MOIS)})
            if (champ != nullptr && champ == GetDlgItem(date) && GetDlgItem(date)->isEnabled())
                id = date;
        dx.PrepareCtrl(id);
        MessageBoxLang(IDS_DATE_INVALIDE, platform::MB_ICONWARNING);
        dx.Fail();
    }
}

void CIhmParamFbdTimeSwJour::showEvent(QShowEvent* e)
{
    CIhmParamPropPage::showEvent(e);
    if (m_pResume == nullptr)
        return;
    // An event deleted in the summary is no longer the one edited.
    const auto& taquets = m_pResume->GetTaquets();
    // Has to come before ChargeSelection, which stores the page into m_pCourant when it switches
    // events and would otherwise write to a freed one. The pointers are only compared, not
    // followed.
    if (std::none_of(taquets.begin(), taquets.end(), [this](const auto& t) { return t.get() == m_pCourant; }))
        m_pCourant = nullptr;
    // Numbers may have been changed or removed in the summary, so the combo is rebuilt on every
    // showing. The chosen number followed a renumbering there and still finds its entry.
    RemplitCombo();
    if (!m_pResume->GetNumeroChoisi().empty())
        SelectionneCombo(m_pResume->GetNumeroChoisi());
    // The event edited when the page was left (the sheet kept it then)
    // shows as it was left; another one chosen in the summary is loaded.
    auto* combo = static_cast<QComboBox*>(GetDlgItem(IDC_COMBO));
    if (m_pCourant == nullptr || m_pResume->ValidateNumero(DeQt(combo->currentText())) != m_pCourant)
        ChargeSelection();
}

bool CIhmParamFbdTimeSwJour::eventFilter(QObject* o, QEvent* e)
{
    // Leaving a date or time field stores the event; a field that does not
    // check takes the focus back. Tab is checked before it moves the focus
    // (a refused Tab is used up here); a window losing its activation (to
    // the very box that tells of a bad value) is no field being left.
    bool tab = false;
    if (e->type() == QEvent::KeyPress) {
        const auto* touche = static_cast<QKeyEvent*>(e);
        tab = (touche->key() == Qt::Key_Tab || touche->key() == Qt::Key_Backtab)
            && !(touche->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }
    bool sortie = false;
    if (e->type() == QEvent::FocusOut) {
        const Qt::FocusReason raison = static_cast<QFocusEvent*>(e)->reason();
        sortie = raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason;
    }
    if ((tab || sortie) && !m_bCancel && IsInitialise() && isVisible() && !m_bDansSortie && m_pCourant != nullptr) {
        // PageToTaquet can open a message box and move the focus, which sends further FocusOut
        // events through this filter. The flag keeps those from starting a second check.
        m_bDansSortie = true;
        // Tells DoDataExchange which field is being left; on FocusOut the focus may already be on
        // another widget, so focusWidget() would not do.
        m_pQuitte = o;
        const bool ok = PageToTaquet();
        m_pQuitte = nullptr;
        m_bDansSortie = false;
        if (tab && !ok)
            return true;
    }
    return CIhmCtrlColorPropertyPage::eventFilter(o, e);
}

void CIhmParamFbdTimeSwJour::mousePressEvent(QMouseEvent* e)
{
    // A press on the page beside the open calendar closes it and takes the date selected in it.
    if (m_pCalendrier->isVisible())
        PrendCalendrier();
    CIhmParamPropPage::mousePressEvent(e);
}

void CIhmParamFbdTimeSwJour::Nouveau()
{
    if (m_pResume == nullptr || m_nMode != FCT_MODE_EDITION)
        return;
    // Both refusals, no number left or a bad value in the current event, come before AddTaquet, so
    // a failed attempt leaves no new event behind.
    const int numero = m_pResume->GetNumeroLibre();
    if (numero < 0) {
        MessageBoxLang(IDS_MAXIMUM, platform::MB_ICONWARNING);
        return;
    }
    if (m_pCourant != nullptr && !PageToTaquet())
        return;
    m_pResume->AddTaquet(numero);
    RemplitCombo();
    SelectionneCombo(Numero(numero));
    ChargeSelection();
    ActiveTout(true);
    // Puts the page in the periodic state: dates off, days and weeks on. This touches the page and
    // its members only; the event receives the kind at the next PageToTaquet.
    ActiveDates(false);
    m_nGenre = FCT_TAQUET_PERIODIQUE;
    UpdateData(false);
}

void CIhmParamFbdTimeSwJour::Efface()
{
    if (m_pResume == nullptr || m_pCourant == nullptr || m_nMode != FCT_MODE_EDITION)
        return;
    m_pResume->RemoveTaquet(m_pCourant);
    // Cleared at once, as the event is already freed. ChargeSelection below would otherwise store
    // the page into it before loading the next one.
    m_pCourant = nullptr;
    RemplitCombo();
    if (!m_pResume->GetTaquets().empty()) {
        SelectionneCombo(Numero(m_pResume->GetTaquets().front()->nNumero));
        ChargeSelection();
    } else {
        ActiveTout(false);
    }
}

// Loads the event whose number stands in the combo, whether picked or typed. An unknown number
// disables the fields and loads nothing.
void CIhmParamFbdTimeSwJour::ChargeSelection()
{
    if (m_pResume == nullptr)
        return;
    auto* combo = static_cast<QComboBox*>(GetDlgItem(IDC_COMBO));
    CIhmParamFbdTimeSwTaquet* taquet = m_pResume->ValidateNumero(DeQt(combo->currentText()));
    if (taquet == nullptr) {
        ActiveTout(false);
        return;
    }
    // The event being left is stored first. If its values do not check, it stays the current one
    // and the page is not overwritten.
    if (m_pCourant != nullptr && m_pCourant != taquet && !PageToTaquet())
        return;
    m_pCourant = taquet;
    // Kept in the summary so that showEvent selects the same event again when the user comes back
    // to this page.
    m_pResume->SetNumeroChoisi(Numero(taquet->nNumero));
    TaquetToPage(*taquet);
}

void CIhmParamFbdTimeSwJour::MontreCalendrier()
{
    // Brings the typed date into the members, so that the calendar opens on it.
    UpdateData(true);
    m_pCalendrier->setSelectedDate(QDate(2000 + m_nAnnee, std::max(m_nMois, 1), m_nJour));
    const QWidget* bouton = GetDlgItem(IDC_CALENDRIER);
    const QSize taille = m_pCalendrier->size();
    const QPoint coin = bouton->mapTo(this, QPoint(0, 0));
    // Places the calendar to the left of the button, centred on its top edge, and holds it inside
    // the page: with the button at x = 150 and a width of 200, the x position becomes 0 instead of
    // -50.
    m_pCalendrier->move(std::max(0, coin.x() - taille.width()), std::max(0, coin.y() - taille.height() / 2));
    m_pCalendrier->raise();
    m_pCalendrier->show();
}

void CIhmParamFbdTimeSwJour::PrendCalendrier()
{
    const QDate date = m_pCalendrier->selectedDate();
    m_pCalendrier->hide();
    // The event keeps its year as 0 to 99 counted from 2000, so other centuries cannot be stored
    // and the date is dropped.
    if (!date.isValid() || date.year() < 2000 || date.year() > 2099)
        return;
    m_nAnnee = date.year() - 2000;
    m_nMois = date.month();
    m_nJour = date.day();
    // The fields must be filled before PageToTaquet, which reads them back and would otherwise
    // restore the old date.
    UpdateData(false);
    PageToTaquet();
}

// Copies an event into the members and the fields without making it the current one;
// ChargeSelection does that. Loading the temporary event in OnInitDialog depends on this.
void CIhmParamFbdTimeSwJour::TaquetToPage(const CIhmParamFbdTimeSwTaquet& taquet)
{
    std::fill(std::begin(m_Jours), std::end(m_Jours), 0);
    std::fill(std::begin(m_Semaines), std::end(m_Semaines), 0);
    m_nAnnee = 0;
    m_nJour = 1;
    m_nMois = 1;
    m_nEtat = taquet.nEtat != 0 ? 1 : 0;
    m_nHeure = taquet.nHeure;
    m_nMinute = taquet.nMinute;
    m_nJour = taquet.nJour;
    m_nMois = taquet.nMois;
    m_nAnnee = taquet.nAnnee;
    // Bit 0 is the first day: the value 5 (binary 101) checks the first and third boxes. The weeks
    // are unpacked in the same way.
    for (int d = 0; d < 7; ++d)
        m_Jours[d] = (taquet.nJoursSemaine >> d) & 1;
    for (int s = 0; s < 5; ++s)
        m_Semaines[s] = (taquet.nSemaines >> s) & 1;
    m_nGenre = taquet.nGenre;
    // 31 has all five week bits set and 127 all seven day bits, which is when the two "all" boxes
    // are checked.
    m_bHebdomadaire = taquet.nSemaines == 31 ? 1 : 0;
    m_bJournalier = taquet.nJoursSemaine == 127 ? 1 : 0;
    // The order matters: everything is enabled, then EnableByKind switches off what the kind does
    // not use, and outside edition mode all but the combo is disabled again.
    ActiveTout(true);
    UpdateData(false);
    EnableByKind();
    if (m_nMode != FCT_MODE_EDITION) {
        ActiveTout(false);
        GetDlgItem(IDC_COMBO)->setEnabled(true);
    }
}

// Stores the page into the current event. False means that a value did not check; having nothing
// to store counts as success. The event is not touched until all checks have passed, so it is
// never left half written.
bool CIhmParamFbdTimeSwJour::PageToTaquet()
{
    if (m_pCourant == nullptr || m_nMode != FCT_MODE_EDITION)
        return true;
    if (!UpdateData(true))
        return false;
    if (m_bCancel)
        return true;
    CIhmParamFbdTimeSwTaquet& t = *m_pCourant;
    t.nHeure = static_cast<uint8_t>(m_nHeure);
    t.nMinute = static_cast<uint8_t>(m_nMinute);
    t.nEtat = m_nEtat == 1 ? 1 : 0;
    // Derived from the kind on every store, so the flag and nGenre cannot disagree; StoreParams
    // relies on the flag for the code byte.
    t.bPeriodique = m_nGenre == FCT_TAQUET_PERIODIQUE ? 1 : 0;
    t.nJoursSemaine = 0;
    // Packs the boxes back into bits, the reverse of TaquetToPage: the first and third days give 1
    // + 4 = 5.
    for (int d = 0; d < 7; ++d)
        t.nJoursSemaine |= m_Jours[d] ? uint8_t(1u << d) : 0;
    t.nSemaines = 0;
    for (int s = 0; s < 5; ++s)
        t.nSemaines |= m_Semaines[s] ? uint8_t(1u << s) : 0;
    t.nJour = static_cast<uint8_t>(m_nJour);
    t.nMois = static_cast<uint8_t>(m_nMois);
    t.nAnnee = static_cast<uint8_t>(m_nAnnee);
    // The clamp keeps a value outside the four kinds from wrapping in the byte: -1 becomes 0 and
    // not 255.
    t.nGenre = static_cast<uint8_t>(std::clamp(m_nGenre, 0, 3));
    return true;
}

// Leaves enabled just what the kind uses: days and weeks for a periodic event, the day for a
// monthly one, day and month for a yearly one, the whole date for a dated one. The calendar button
// stays on for the last three.
void CIhmParamFbdTimeSwJour::EnableByKind()
{
    const bool periodique = m_nGenre == FCT_TAQUET_PERIODIQUE;
    ActiveDates(!periodique);
    ActiveJours(periodique);
    // Must follow ActiveDates, which has just enabled all the date fields together.
    if (m_nGenre == FCT_TAQUET_ANNUEL || m_nGenre == FCT_TAQUET_MENSUEL) {
        for (int id : {int(IDC_ANNEE), int(IDC_SPIN_ANNEE)})
            GetDlgItem(id)->setEnabled(false);
    }
    if (m_nGenre == FCT_TAQUET_MENSUEL) {
        for (int id : {int(IDC_MOIS), int(IDC_SPIN_MOIS)})
            GetDlgItem(id)->setEnabled(false);
    }
}

void CIhmParamFbdTimeSwJour::ActiveTout(bool actif)
{
    for (int id : {int(IDC_COMBO), int(IDC_HEURE), int(IDC_SPIN_HEURE), int(IDC_MINUTE), int(IDC_SPIN_MINUTE),
             int(IDC_ARRET), int(IDC_MARCHE), int(IDC_EFFACER)})
        GetDlgItem(id)->setEnabled(actif);
    for (int k = 0; k < 4; ++k)
        GetDlgItem(IDC_ANNUEL + k)->setEnabled(actif);
    ActiveDates(actif);
    ActiveJours(actif);
    // Overrides the loop above: with the fields disabled, the combo is the way to reach another
    // event. The button for a new event is not handled here at all, so it stays usable when the
    // list is empty.
    GetDlgItem(IDC_COMBO)->setEnabled(true);
    GetDlgItem(IDC_EFFACER)->setEnabled(actif && m_nMode == FCT_MODE_EDITION);
}

void CIhmParamFbdTimeSwJour::ActiveDates(bool actif)
{
    for (int id : {int(IDC_JOUR), int(IDC_SPIN_JOUR), int(IDC_MOIS), int(IDC_SPIN_MOIS), int(IDC_ANNEE),
             int(IDC_SPIN_ANNEE), int(IDC_CALENDRIER)})
        GetDlgItem(id)->setEnabled(actif);
}

void CIhmParamFbdTimeSwJour::ActiveJours(bool actif)
{
    for (int d = 0; d < 7; ++d)
        GetDlgItem(IDC_LUNDI + 2 * d)->setEnabled(actif);
    for (int s = 0; s < 5; ++s)
        GetDlgItem(IDC_SEMAINE_1 + 2 * s)->setEnabled(actif);
    GetDlgItem(IDC_HEBDOMADAIRE)->setEnabled(actif);
    GetDlgItem(IDC_JOURNALIER)->setEnabled(actif);
}

void CIhmParamFbdTimeSwJour::OnGenre()
{
    if (m_nMois == 0)
        m_nMois = 1;
    // Reads the newly checked kind into m_nGenre, which EnableByKind goes by. If a value does not
    // check, the fields keep their present state.
    if (!UpdateData(true))
        return;
    ActiveJours(false);
    EnableByKind();
    PageToTaquet();
}

void CIhmParamFbdTimeSwJour::OnJour()
{
    UpdateData(true);
    // Days belong to periodic events, so a click on one sets that kind.
    m_nGenre = FCT_TAQUET_PERIODIQUE;
    // The "every day" box follows the seven day boxes: unchecking one clears it, checking the last
    // missing one sets it.
    m_bJournalier = std::all_of(std::begin(m_Jours), std::end(m_Jours), [](int j) { return j != 0; }) ? 1 : 0;
    UpdateData(false);
    PageToTaquet();
}

void CIhmParamFbdTimeSwJour::OnSemaine()
{
    UpdateData(true);
    m_nGenre = FCT_TAQUET_PERIODIQUE;
    m_bHebdomadaire = std::all_of(std::begin(m_Semaines), std::end(m_Semaines), [](int s) { return s != 0; }) ? 1 : 0;
    // The derived values go to the controls before PageToTaquet reads them back; in the other
    // order the recomputed box and kind would be lost.
    UpdateData(false);
    PageToTaquet();
}

void CIhmParamFbdTimeSwJour::OnHebdomadaire()
{
    UpdateData(true);
    for (int id : {int(IDC_ANNEE), int(IDC_SPIN_ANNEE), int(IDC_MOIS), int(IDC_SPIN_MOIS), int(IDC_JOUR), int(IDC_SPIN_JOUR)})
        GetDlgItem(id)->setEnabled(false);
    // Works the opposite way to OnSemaine: the "all" box sets the five weeks. Checking it gives a
    // week mask of 31, unchecking it gives 0.
    std::fill(std::begin(m_Semaines), std::end(m_Semaines), m_bHebdomadaire);
    UpdateData(false);
    PageToTaquet();
}

void CIhmParamFbdTimeSwJour::OnJournalier()
{
    UpdateData(true);
    for (int id : {int(IDC_ANNEE), int(IDC_SPIN_ANNEE), int(IDC_MOIS), int(IDC_SPIN_MOIS), int(IDC_JOUR), int(IDC_SPIN_JOUR)})
        GetDlgItem(id)->setEnabled(false);
    // Copies the box's state to the seven days, so the stored day mask becomes 127 or 0.
    std::fill(std::begin(m_Jours), std::end(m_Jours), m_bJournalier);
    UpdateData(false);
    PageToTaquet();
}

void CIhmParamFbdTimeSwJour::RemplitCombo()
{
    if (m_pResume != nullptr)
        m_pResume->FillComboNumeros(*static_cast<QComboBox*>(GetDlgItem(IDC_COMBO)));
}

// Shows a number without loading its event; callers follow with ChargeSelection. The search is for
// the exact text, so the number must be in the two-digit form of Numero. One that is not listed is
// shown as typed text.
void CIhmParamFbdTimeSwJour::SelectionneCombo(const std::string& numero)
{
    auto* combo = static_cast<QComboBox*>(GetDlgItem(IDC_COMBO));
    const int i = combo->findText(VersQt(numero));
    if (i >= 0)
        combo->setCurrentIndex(i);
    else
        combo->setEditText(VersQt(numero));
}
