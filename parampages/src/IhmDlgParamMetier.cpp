/*
 * Turns the bytes of a function's parameter description into a list of entries (choices, numbers,
 * texts) and lets the user edit them one at a time in the page's record. LitDescriptionMetier
 * decodes the block, and OnInitDialog builds the list from the result, so the description must be
 * set before the page is first shown. A selection change first stores the value being edited, then
 * shows the controls that suit the new parameter. m_nEdite, m_pEdite and m_nGenre say what is
 * being edited and have to stay in step, since the exchange and the storing both rely on them.
 */
#include "parampages/IhmDlgParamMetier.h"

#include "core/DllMetier.h"
#include "core/LangString.h"
#include "parampages/IhmParamSpin.h"
#include "platform/Text.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Sizes and offsets in bytes within the packed entries. The head common to the three kinds ends at
// byte 37; from byte 38 on, the meaning depends on the kind.
constexpr size_t kTailleChoix = 372;
constexpr size_t kTailleTexte = 104;
constexpr size_t kTailleNombre = 128;
constexpr size_t kTailleNom = 32;
constexpr size_t kChoixPremier = 41;
// One byte of value followed by 32 bytes of label.
constexpr size_t kTailleUnChoix = 33;
constexpr size_t kChoixDescription = 305;
constexpr size_t kTexteDescription = 39;
constexpr size_t kNombreUnite = 48;
constexpr size_t kTailleUnite = 16;
constexpr size_t kNombreDescription = 64;
// Choices that fit between the first choice and the description.
constexpr int kNbChoixMax = static_cast<int>((kChoixDescription - kChoixPremier) / kTailleUnChoix);

// A text field of the record: up to its first NUL, never past its size.
std::string Chaine(const uint8_t* p, size_t taille)
{
    const char* c = reinterpret_cast<const char*>(p);
    return std::string(c, strnlen(c, taille));
}

// Copied with memcpy because the entries are packed bytes and an integer in them need not be
// aligned; the bytes are taken in the machine's own order.
int32_t Entier(const uint8_t* p)
{
    int32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Strings of the description and of the record are in code page 1252 and need converting before Qt
// shows them.
QString Texte(const std::string& cp1252) { return QString::fromStdString(platform::Cp1252ToUtf8(cp1252)); }

// The head common to every entry: name, access attribute and where the
// value lies.
SParamMetier Tete(const uint8_t* e, SParamMetier::Genre genre)
{
    SParamMetier p;
    p.genre = genre;
    p.nom = Chaine(e, kTailleNom);
    p.attribut = static_cast<uint32_t>(Entier(e + 32));
    p.index = e[36];
    p.operande = e[37];
    return p;
}

// The first bit is counted from 1. If either byte is 0 the parameter takes the whole word, bits 1
// to 32: an entry with first bit 5 and width 0 therefore becomes 1 and 32, not 5 and 32.
void ChampBits(SParamMetier& p, const uint8_t* e)
{
    p.premierBit = e[38];
    p.largeur = e[39];
    if (p.premierBit == 0 || p.largeur == 0) {
        p.premierBit = 1;
        p.largeur = 32;
    }
    p.premierBit = std::min<uint8_t>(p.premierBit, 32);
    p.largeur = std::min<uint8_t>(p.largeur, 32);
}

} // namespace

// Reads the three tables of the block in turn, each with its own count byte, offset and entry
// size. A null block gives an empty list. The strings are copied, so the result does not depend on
// the block staying in memory.
std::vector<SParamMetier> LitDescriptionMetier(const uint8_t* d)
{
    std::vector<SParamMetier> params;
    if (d == nullptr)
        return params;
    // The count is a byte of the block itself, so it is capped at the number of entries a table
    // can hold.
    auto nombre = [d](size_t offset) {
        return std::min<int>(d[offset], static_cast<int>(DC1A_DESC_MAX_ENTREES));
    };
    for (int k = 0; k < nombre(DC1A_DESC_NB_372); ++k) {
        const uint8_t* e = d + DC1A_DESC_OFFSET_372 + kTailleChoix * k;
        SParamMetier p = Tete(e, SParamMetier::CHOIX);
        ChampBits(p, e);
        // The choices lie between bytes 41 and 305, which is room for 264 / 33 = 8. A larger count
        // is cut to 8 so that the description's bytes are not read as choices.
        const int n = std::min<int>(e[40], kNbChoixMax);
        for (int c = 0; c < n; ++c) {
            const uint8_t* choix = e + kChoixPremier + kTailleUnChoix * c;
            p.choix.push_back({choix[0], Chaine(choix + 1, kTailleUnChoix - 1)});
        }
        p.description = Chaine(e + kChoixDescription, kTailleChoix - kChoixDescription);
        params.push_back(std::move(p));
    }
    for (int k = 0; k < nombre(DC1A_DESC_NB_128); ++k) {
        const uint8_t* e = d + DC1A_DESC_OFFSET_128 + kTailleNombre * k;
        SParamMetier p = Tete(e, SParamMetier::NOMBRE);
        ChampBits(p, e);
        p.min = Entier(e + 40);
        p.max = Entier(e + 44);
        p.unite = Chaine(e + kNombreUnite, kTailleUnite);
        p.description = Chaine(e + kNombreDescription, kTailleNombre - kNombreDescription);
        params.push_back(std::move(p));
    }
    for (int k = 0; k < nombre(DC1A_DESC_NB_104); ++k) {
        const uint8_t* e = d + DC1A_DESC_OFFSET_104 + kTailleTexte * k;
        SParamMetier p = Tete(e, SParamMetier::TEXTE);
        // One record entry per character: never past the parameter list.
        const int place = p.index != 0 ? FCTMET_NB_PARAMS - (p.index - 1) : 0;
        // Byte 38 is the character count here, which is why ChampBits is not called for texts. An
        // index of 1 leaves the whole parameter list as room, the last index leaves one character,
        // and index 0 leaves none.
        p.nbCaracteres = std::min<int>(e[38], place);
        p.description = Chaine(e + kTexteDescription, kTailleTexte - kTexteDescription);
        params.push_back(std::move(p));
    }
    return params;
}

// Sort key taken from the name: "PA12" gives 12. Only the low byte is kept, so 300 would give 44.
// A name that does not fit the pattern gives 0 and sorts ahead of the numbered ones.
int ParseParamNumber(const std::string& nom)
{
    int numero = 0;
    if (std::sscanf(nom.c_str(), "PA%d", &numero) != 1)
        return 0;
    return numero & 0xFF;
}

CIhmDlgParamMetier::CIhmDlgParamMetier()
    : CIhmParamPropPage(IDD, 34005), m_pRecord(std::make_unique<FCTMET_DES_PARAM>())
{
    auto* grille = new QGridLayout(this);
    grille->addWidget(Ctrl(IDC_TITRE_LISTE, new QLabel), 0, 0);
    m_pListe = Ctrl(IDC_LISTE, new QListWidget);
    m_pListe->setMinimumWidth(180);
    grille->addWidget(m_pListe, 1, 0, 6, 1);
    auto* description = Ctrl(IDC_DESCRIPTION, new QLabel);
    description->setWordWrap(true);
    grille->addWidget(description, 1, 1, 1, 3);
    // The radio buttons and the combo box share grid cells, as do the number and text fields
    // further down. This works because Cache hides them all and Edite shows only those of one
    // kind.
    for (int i = 0; i < 3; ++i)
        grille->addWidget(Ctrl(IDC_CHOIX_1 + i, new QRadioButton), 2 + i, 1, 1, 3);
    m_pChoix = Ctrl(IDC_LISTE_CHOIX, new QComboBox);
    grille->addWidget(m_pChoix, 2, 1, 1, 3);
    auto* nombre = Ctrl(IDC_NOMBRE, new QLineEdit);
    grille->addWidget(nombre, 5, 1);
    grille->addWidget(Ctrl(IDC_SPIN, new CIhmParamSpin(nombre)), 5, 2);
    grille->addWidget(Ctrl(IDC_UNITE, new QLabel), 5, 3);
    grille->addWidget(Ctrl(IDC_TEXTE, new QLineEdit), 5, 1, 1, 3);
    grille->setRowStretch(6, 1);
    grille->setColumnStretch(1, 1);
    connect(m_pListe, &QListWidget::currentRowChanged, this, [this](int ligne) { ChangeSelection(ligne); });
    // Leaving a value field for another control of the page stores it. A
    // click in the list stores it through the selection change, and the
    // dialog's buttons through OK or not at all: storing here too would
    // prompt twice for one value out of range.
    for (int id : {IDC_NOMBRE, IDC_TEXTE}) {
        connect(static_cast<QLineEdit*>(GetDlgItem(id)), &QLineEdit::editingFinished, this, [this] {
            QWidget* focus = QApplication::focusWidget();
            const bool dansPage = focus != nullptr && focus != m_pListe && isAncestorOf(focus);
            if (!m_bCancel && IsInitialise() && dansPage)
                StockeEdition();
        });
    }
}

CIhmDlgParamMetier::~CIhmDlgParamMetier() = default;

// Replaces the vector that m_pEdite points into and that the list is built from, so it belongs
// before the page's first display, while nothing is being edited.
void CIhmDlgParamMetier::SetDescription(const uint8_t* description) { m_Params = LitDescriptionMetier(description); }

void CIhmDlgParamMetier::OnInitDialog()
{
    CIhmParamPropPage::OnInitDialog();
    Cache();
    SetTextes({{36193, IDC_TITRE_LISTE}});
    // Choices, then numbers, then texts, each at the first place whose
    // number is not below its own: the list is ordered by number.
    const QSignalBlocker bloque(m_pListe);
    // With 3 and 7 already listed, 5 passes 3, stops at 7 and goes in at row 1. Of two equal
    // numbers, the one inserted later ends up above.
    for (const SParamMetier& p : m_Params) {
        const int numero = ParseParamNumber(p.nom);
        int ligne = 0;
        while (ligne < m_pListe->count() && m_pListe->item(ligne)->data(Qt::UserRole).toInt() < numero)
            ++ligne;
        auto* item = new QListWidgetItem(Texte(SkipParamPrefix(p.nom)));
        // The number travels with the item because the shown text has lost its prefix and could
        // not be parsed again.
        item->setData(Qt::UserRole, numero);
        m_pListe->insertItem(ligne, item);
    }
}

// Hides the value controls, the description and the unit, leaving the list and its title. Edite
// then shows what one parameter needs, so nothing of the previous one remains.
void CIhmDlgParamMetier::Cache()
{
    for (int id : {IDC_CHOIX_1, IDC_CHOIX_2, IDC_CHOIX_3, IDC_LISTE_CHOIX, IDC_NOMBRE, IDC_TEXTE, IDC_DESCRIPTION,
             IDC_UNITE, IDC_SPIN})
        GetDlgItem(id)->hide();
}

// Goes from a list item back to its parameter by the text shown, since rows are ordered by number
// and m_Params by kind. If two parameters show the same text, a choice is found before a number
// and a number before a text. The pointer is into m_Params.
const SParamMetier* CIhmDlgParamMetier::Trouve(const QString& texte) const
{
    for (SParamMetier::Genre genre : {SParamMetier::CHOIX, SParamMetier::NOMBRE, SParamMetier::TEXTE}) {
        for (const SParamMetier& p : m_Params) {
            if (p.genre == genre && Texte(SkipParamPrefix(p.nom)) == texte)
                return &p;
        }
    }
    return nullptr;
}

// Finds the record word that holds a choice or a number. Index and operand both count from 1, with
// 0 meaning none: index 3 is params[2]. The index wins when both are given. Null means the
// parameter has no word in the record, and callers must test for it.
uint32_t* CIhmDlgParamMetier::Mot(const SParamMetier& p)
{
    if (p.index != 0)
        return &m_pRecord->params[p.index - 1].nValeur;
    if (p.operande != 0 && p.operande <= FCTMET_NB_PINS_AUX)
        return &m_pRecord->pinsAux[p.operande - 1].nValeur;
    return nullptr;
}

// Runs on each change of the current row. The old value is stored while m_pEdite still designates
// its parameter; only after that do the members move to the new row. Row -1 leaves the page with
// nothing to edit.
void CIhmDlgParamMetier::ChangeSelection(int ligne)
{
    if (m_bRetour)
        return;
    if (m_nEdite >= 0 && !StockeEdition()) {
        // The value being edited does not check: its item is selected
        // again, now and once more when the list has finished the click
        // that chose another (the click selects its own item last).
        const auto reprendre = [this] {
            // Tested again because the second call runs later from the event loop, when the edited
            // row may have changed.
            if (m_nEdite < 0 || m_nEdite >= m_pListe->count())
                return;
            // setCurrentRow sends currentRowChanged at once; the flag makes the nested call return
            // instead of checking the refused value a second time.
            m_bRetour = true;
            m_pListe->setCurrentRow(m_nEdite, QItemSelectionModel::ClearAndSelect);
            m_bRetour = false;
        };
        reprendre();
        QTimer::singleShot(0, this, reprendre);
        return;
    }
    m_nEdite = ligne;
    m_pEdite = ligne >= 0 ? Trouve(m_pListe->item(ligne)->text()) : nullptr;
    Cache();
    // With no kind set, DoDataExchange touches no control, which is the state wanted for an empty
    // selection.
    m_nGenre = SParamMetier::AUCUN;
    if (m_pEdite != nullptr)
        Edite(*m_pEdite);
}

// Shows one parameter: reads its value from the record, fills and shows the controls of its kind,
// then enables or greys them. It expects Cache to have run first. A parameter without a word in
// the record is shown as 0.
void CIhmDlgParamMetier::Edite(const SParamMetier& p)
{
    const uint32_t* mot = Mot(p);
    const uint32_t valeur = mot != nullptr ? LitChampBits(*mot, p.premierBit, p.largeur) : 0;
    std::vector<int> controles{IDC_DESCRIPTION};
    if (p.genre == SParamMetier::CHOIX) {
        if (p.choix.size() <= 3) {
            // Stays at -1, no button chosen, when the record holds a value that is none of the
            // choices.
            m_nRadio = -1;
            for (size_t c = 0; c < p.choix.size(); ++c) {
                auto* bouton = static_cast<QRadioButton*>(GetDlgItem(IDC_CHOIX_1 + static_cast<int>(c)));
                bouton->setText(Texte(p.choix[c].libelle));
                bouton->show();
                controles.push_back(IDC_CHOIX_1 + static_cast<int>(c));
                if (p.choix[c].valeur == valeur)
                    m_nRadio = static_cast<int>(c);
            }
        } else {
            m_pChoix->clear();
            int largeur = 0;
            for (const SParamMetier::SChoix& c : p.choix) {
                // The choice's value goes with the item as its data, and StockeEdition reads it
                // back from there, so the position in the list does not matter.
                m_pChoix->addItem(Texte(c.libelle), c.valeur);
                largeur = std::max(largeur, m_pChoix->fontMetrics().horizontalAdvance(Texte(c.libelle)));
                if (c.valeur == valeur)
                    m_pChoix->setCurrentIndex(m_pChoix->count() - 1);
            }
            // The open list is as wide as its widest choice.
            m_pChoix->view()->setMinimumWidth(largeur + style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
            m_pChoix->show();
            controles.push_back(IDC_LISTE_CHOIX);
        }
    } else if (p.genre == SParamMetier::NOMBRE) {
        m_nNombre = static_cast<int>(valeur);
        for (int id : {IDC_NOMBRE, IDC_SPIN})
            GetDlgItem(id)->show();
        controles.insert(controles.end(), {IDC_NOMBRE, IDC_SPIN});
        if (!p.unite.empty()) {
            static_cast<QLabel*>(GetDlgItem(IDC_UNITE))->setText(Texte(p.unite));
            GetDlgItem(IDC_UNITE)->show();
        }
        InitSpin(IDC_SPIN, 0, p.min, p.max);
    } else {
        std::string texte;
        // Each record entry holds one character in its low byte. Zero entries are skipped and do
        // not end the text: 'A', 0, 'B' reads as "AB".
        for (int c = 0; p.index != 0 && c < p.nbCaracteres; ++c) {
            const uint32_t v = m_pRecord->params[p.index - 1 + c].nValeur;
            if (v != 0)
                texte += static_cast<char>(v & 0xFF);
        }
        m_strTexte = Texte(texte);
        auto* champ = static_cast<QLineEdit*>(GetDlgItem(IDC_TEXTE));
        // The count can be negative when the index lies past the parameter list; the field then
        // accepts no character.
        champ->setMaxLength(std::max(p.nbCaracteres, 0));
        champ->show();
        controles.push_back(IDC_TEXTE);
    }
    // Set before UpdateData, because DoDataExchange chooses the control to fill by this kind.
    m_nGenre = p.genre;
    static_cast<QLabel*>(GetDlgItem(IDC_DESCRIPTION))->setText(Texte(p.description));
    GetDlgItem(IDC_DESCRIPTION)->show();
    // A parameter with attribute 2 can be changed only in mode 3; in another mode its value is
    // visible but greyed. Other attributes are editable in every mode.
    const bool actif = p.attribut != 2 || m_nMode == 3;
    for (int id : controles)
        GetDlgItem(id)->setEnabled(actif);
    UpdateData(false);
}

void CIhmDlgParamMetier::DoDataExchange(CDataExchange& dx)
{
    if (dx.m_bSaveAndValidate && m_bCancel)
        return;
    // Longer choice lists do not pass through here: Edite selects the combo box item and
    // StockeEdition reads it directly.
    if (m_nGenre == SParamMetier::CHOIX && m_pEdite != nullptr && m_pEdite->choix.size() <= 3) {
        DDX_Radio(dx, {IDC_CHOIX_1, IDC_CHOIX_2, IDC_CHOIX_3}, m_nRadio);
    }
    // The number field reads as the framework's own exchange does: emptied,
    // it is refused, where the other pages keep the value.
    if (m_nGenre == SParamMetier::NOMBRE && m_pEdite != nullptr) {
        DDX_TextIntNonVide(dx, IDC_NOMBRE, m_nNombre);
        DDV_MinMaxInt(dx, m_nNombre, m_pEdite->min, m_pEdite->max);
    }
    if (m_nGenre == SParamMetier::TEXTE) {
        auto* champ = static_cast<QLineEdit*>(dx.PrepareCtrl(IDC_TEXTE));
        if (dx.m_bSaveAndValidate)
            m_strTexte = champ->text();
        else
            champ->setText(m_strTexte);
    }
}

// Checks the edited value and writes it into the record. False means that the check refused it,
// and the record is then unchanged. With nothing being edited there is nothing to refuse, so the
// result is true.
bool CIhmDlgParamMetier::StockeEdition()
{
    if (m_nEdite < 0 || m_pEdite == nullptr)
        return true;
    if (!UpdateData(true))
        return false;
    const SParamMetier& p = *m_pEdite;
    if (p.genre == SParamMetier::TEXTE) {
        const std::string texte = platform::Utf8ToCp1252(m_strTexte.toStdString());
        for (int c = 0; p.index != 0 && c < p.nbCaracteres; ++c) {
            // Entries beyond the end of the text are set to 0, which clears what a longer text
            // left behind. The character is stored sign-extended: byte 0xE9 becomes 0xFFFFFFE9,
            // and Edite gets 0xE9 back by masking the low byte.
            const int32_t v = c < static_cast<int>(texte.size()) ? static_cast<int8_t>(texte[c]) : 0;
            m_pRecord->params[p.index - 1 + c].nValeur = static_cast<uint32_t>(v);
        }
        return true;
    }
    uint32_t valeur = 0;
    if (p.genre == SParamMetier::CHOIX) {
        if (p.choix.size() <= 3)
            valeur = m_nRadio >= 0 && m_nRadio < static_cast<int>(p.choix.size()) ? p.choix[m_nRadio].valeur : 0;
        else
            valeur = m_pChoix->currentIndex() >= 0 ? m_pChoix->currentData().toUInt() : 0;
    } else {
        valeur = static_cast<uint32_t>(m_nNombre);
    }
    // A parameter may occupy only some bits of its word, so the present word is passed along with
    // the new value. Without a word nothing is written, and the result is still true.
    if (uint32_t* mot = Mot(p))
        *mot = EcritChampBits(*mot, p.premierBit, p.largeur, valeur);
    return true;
}

// A cancelled page agrees to close without storing; otherwise the last edited value, which no
// selection change has stored yet, is checked and stored here.
bool CIhmDlgParamMetier::OnOK() { return m_bCancel || StockeEdition(); }
