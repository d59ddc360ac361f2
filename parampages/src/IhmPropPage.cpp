/*
 * Moves values between parameter records, page members and dialog controls, and gives parameter
 * pages their common behaviour. The Load, Store and radio helpers translate record values, while
 * the DDX functions copy between members and controls in the direction set by m_bSaveAndValidate.
 * A page is initialised once, at its first showing or an earlier EnsureInit, and UpdateData then
 * runs DoDataExchange either way. Fields registered through ValideEnSortie trigger a saving
 * UpdateData when they are left.
 */
#include "parampages/IhmPropPage.h"

#include "blocks/FctParamExplorer.h"
#include "blocks/FctServices.h"
#include "core/LangString.h"
#include "parampages/IhmParamPropSheet.h"
#include "parampages/IhmParamSpin.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QVariant>

#include <cstring>

namespace {

// Matches a fragment anywhere in the key, and the first hit wins. A null key ends the list before
// FCTMET_NB_PARAMS; -1 means not found.
int FindContenant(const SFctParamEntree* liste, const char* texte)
{
    for (int i = 0; i < FCTMET_NB_PARAMS && liste[i].pCle != nullptr; ++i) {
        if (std::strstr(liste[i].pCle, texte) != nullptr)
            return i;
    }
    return -1;
}

QString Texte(uint32_t id)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(LoadLangString(id)));
}

} // namespace

int FindParamRecupCoupure(const SFctParamEntree* liste) { return FindContenant(liste, "RECUP_COUPURE_SECT"); }

int FindParamLockIhm(const SFctParamEntree* liste) { return FindContenant(liste, "LOCKIHM"); }

// The stored value is inverted: 1 means off and anything else on. A list without the parameter
// reads as off.
bool GetRecupCoupureSecteur(const SFctParamEntree* liste)
{
    const int i = FindParamRecupCoupure(liste);
    return i >= 0 && liste[i].nValeur != 1;
}

// Keeps the inversion GetRecupCoupureSecteur expects: etat 1 stores 0, and any other state stores
// 1.
void SetRecupCoupureSecteur(SFctParamEntree* liste, int etat)
{
    const int i = FindParamRecupCoupure(liste);
    if (i >= 0)
        liste[i].nValeur = etat == 1 ? 0 : 1;
}

// Only the low 16 bits count, and they are sign-extended: 0xFFFE gives -2. The word 0xFFFF leaves
// champ as it was, so the caller must set it beforehand.
void LoadOperande(const FCTMET_DES_PARAM& record, const char* nom, int& champ)
{
    const int32_t v = CFctParamExplorer::GetValeurPrefixe(nom, record.pinsAux);
    if ((v & 0xFFFF) != 0xFFFF)
        champ = static_cast<int16_t>(v & 0xFFFF);
}

// A name absent from the record is skipped silently; no entry is added.
void StoreParam(FCTMET_DES_PARAM& record, const char* nom, int valeur)
{
    const int i = CFctParamExplorer::FindIndex(nom, record.params);
    if (i >= 0)
        record.params[i].nValeur = static_cast<uint32_t>(valeur);
}

void StoreOperande(FCTMET_DES_PARAM& record, const char* nom, int valeur)
{
    // Operands are 16-bit words: a negative value keeps the word it was read from.
    const int i = CFctParamExplorer::FindIndexPrefixe(nom, record.pinsAux);
    if (i >= 0)
        record.pinsAux[i].nValeur = static_cast<uint16_t>(valeur);
}

// Turns a stored value into a button position: with {0, 2, 5}, the value 2 gives index 1. A value
// not listed leaves index unchanged, so its initial content acts as the default.
void ChargeRadio(int32_t valeur, std::initializer_list<int32_t> valeurs, int& index)
{
    int i = 0;
    for (int32_t v : valeurs) {
        if (v == valeur)
            index = i;
        ++i;
    }
}

// Inverse of ChargeRadio. Returns false and leaves valeur alone for an index outside the list,
// such as the -1 DDX_Radio gives when no button is checked.
bool ValeurRadio(int index, std::initializer_list<int32_t> valeurs, int32_t& valeur)
{
    if (index < 0 || index >= static_cast<int>(valeurs.size()))
        return false;
    valeur = valeurs.begin()[index];
    return true;
}

// Adding the buttons to the layout makes them children of the box, and auto-exclusive buttons
// exclude each other only among siblings. The box has no parent yet, so the caller must place it.
QGroupBox* GroupeRadios(std::initializer_list<QRadioButton*> boutons)
{
    auto* groupe = new QGroupBox;
    auto* layout = new QVBoxLayout(groupe);
    for (QRadioButton* b : boutons)
        layout->addWidget(b);
    return groupe;
}

int MessageTexte(uint32_t id, unsigned style)
{
    return platform::CurrentNotifier().Show(LoadLangString(id), style, 0);
}

// Only the value 1 checks the box when loading. A missing control leaves valeur unchanged in both
// directions.
void DDX_Check(CDataExchange& dx, int id, int& valeur)
{
    auto* box = qobject_cast<QAbstractButton*>(dx.PrepareCtrl(id));
    if (box == nullptr)
        return;
    if (dx.m_bSaveAndValidate)
        valeur = box->isChecked() ? 1 : 0;
    else
        box->setChecked(valeur == 1);
}

// The index follows the order of ids, and a missing control still takes up its position, so the
// others keep their numbers. Loading -1 unchecks the whole group.
void DDX_Radio(CDataExchange& dx, std::initializer_list<int> ids, int& valeur)
{
    int index = 0;
    if (dx.m_bSaveAndValidate)
        valeur = -1;
    for (int id : ids) {
        if (auto* b = qobject_cast<QAbstractButton*>(dx.PrepareCtrl(id))) {
            if (dx.m_bSaveAndValidate) {
                if (b->isChecked())
                    valeur = index;
            } else {
                // Exclusive groups cannot show "nothing" once checked.
                b->setAutoExclusive(false);
                b->setChecked(index == valeur);
                b->setAutoExclusive(true);
            }
        }
        ++index;
    }
}

void DDV_MinMaxInt(CDataExchange& dx, int valeur, int min, int max)
{
    if (dx.m_bSaveAndValidate && (valeur < min || valeur > max))
        DDV_FailMinMax(dx, min, max, "%ld", AFX_IDP_PARSE_INT_RANGE);
}

// The text must be read into valeur first, since the range test works on the value just read. Both
// limits are accepted.
void DDX_Entier(CDataExchange& dx, int id, int& valeur, int min, int max)
{
    DDX_TextInt(dx, id, valeur);
    DDV_MinMaxInt(dx, valeur, min, max);
}

CIhmPropPage::CIhmPropPage(int idDialogue, uint32_t idTitre) : CIhmCtrlColorPropertyPage(idDialogue, idTitre) {}

void CIhmPropPage::OnInitDialog() { m_nMode = GetFctMode(GetActiveFctDocument()); }

void CIhmPropPage::EnsureInit()
{
    if (m_bInit)
        return;
    // Set before the call, so that a showing or another EnsureInit caused by OnInitDialog itself
    // does not initialise the page twice.
    m_bInit = true;
    OnInitDialog();
}

void CIhmPropPage::showEvent(QShowEvent* e)
{
    EnsureInit();
    CIhmCtrlColorPropertyPage::showEvent(e);
}

bool CIhmPropPage::UpdateData(bool sauve)
{
    // Once the page is cancelled, a save reports success without reading the controls, so
    // unfinished input cannot hold up closing. Loading still runs.
    if (sauve && m_bCancel)
        return true;
    return ::UpdateData(*this, sauve, [this](CDataExchange& dx) { DoDataExchange(dx); });
}

QWidget* CIhmPropPage::GetDlgItem(int id) const { return FindControl(*this, id); }

// A group box carries its caption in "title" rather than "text", hence the separate case; labels
// and buttons share the "text" property. Ids with no control are skipped.
void CIhmPropPage::SetTextes(std::initializer_list<std::pair<uint32_t, int>> textes)
{
    for (const auto& [texte, id] : textes) {
        QWidget* w = GetDlgItem(id);
        if (auto* groupe = qobject_cast<QGroupBox*>(w))
            groupe->setTitle(Texte(texte));
        else if (w != nullptr)
            w->setProperty("text", Texte(texte));
    }
}

// The controls must already exist when this is called: an id not found gets no filter and so no
// check on leaving.
void CIhmPropPage::ValideEnSortie(std::initializer_list<int> ids)
{
    for (int id : ids) {
        if (QWidget* w = GetDlgItem(id))
            w->installEventFilter(this);
    }
}

bool CIhmPropPage::eventFilter(QObject* o, QEvent* e)
{
    // Tab is checked before it moves the focus: a window that a closed box
    // has not been given back its activation yet is not told that its
    // focus moves. Every other way out is checked when the focus has gone.
    // A check failing moves the focus back into the field (a refused Tab
    // is used up here); only the first focus loss of a round checks, so
    // the prompt is not repeated.
    bool tab = false;
    if (e->type() == QEvent::KeyPress) {
        const auto* touche = static_cast<QKeyEvent*>(e);
        tab = (touche->key() == Qt::Key_Tab || touche->key() == Qt::Key_Backtab)
            && !(touche->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }
    if ((tab || e->type() == QEvent::FocusOut) && !m_bCancel && m_bInit && isVisible()) {
        // Being static, the flag is shared by all pages: a focus loss on any page while a check is
        // running starts no second one.
        static bool enCours = false;
        if (!enCours) {
            enCours = true;
            const bool ok = UpdateData(true);
            enCours = false;
            if (tab && !ok)
                return true;
        }
    }
    return CIhmCtrlColorPropertyPage::eventFilter(o, e);
}

// Needs the controls built by ChampEntier, and does nothing for those it cannot find. A labelId of
// 0 means that no range text is shown.
void CIhmParamPropPage::InitSpin(int spinId, int labelId, int min, int max)
{
    if (auto* spin = dynamic_cast<CIhmParamSpin*>(GetDlgItem(spinId))) {
        // Held, an arrow steps by 1, by 10 after a second, by 100 after four
        // and by 500 after six.
        spin->SetAccelerations({{0, 1}, {1000, 10}, {4000, 100}, {6000, 500}});
        spin->SetRange(min, max);
    }
    if (labelId != 0) {
        if (QWidget* label = GetDlgItem(labelId)) {
            const std::string texte = FormatLangArgs(38121, {min, max});
            label->setProperty("text", QString::fromStdString(platform::Cp1252ToUtf8(texte)));
        }
    }
}

// Columns are fixed as label, field, arrows, unit and range, so rows stay aligned even when idSpin
// or idUnite is 0 and its cell remains empty. The arrows act on the field created here.
QLineEdit* CIhmParamPropPage::ChampEntier(QGridLayout* grille, int ligne, int idLibelle, int idChamp, int idSpin,
    int idPlage, int idUnite)
{
    auto* champ = Ctrl(idChamp, new QLineEdit);
    // Wide enough for "-32768", the same in every page.
    champ->setFixedWidth(champ->fontMetrics().horizontalAdvance(QStringLiteral("-0000000")) + 12);
    grille->addWidget(Ctrl(idLibelle, new QLabel), ligne, 0);
    grille->addWidget(champ, ligne, 1);
    if (idSpin != 0)
        grille->addWidget(Ctrl(idSpin, new CIhmParamSpin(champ)), ligne, 2);
    if (idUnite != 0)
        grille->addWidget(Ctrl(idUnite, new QLabel(QStringLiteral("x 100ms"))), ligne, 3);
    grille->addWidget(Ctrl(idPlage, new QLabel), ligne, 4);
    return champ;
}

// Spans the five columns that ChampEntier fills, so a long caption does not widen the label
// column.
void CIhmParamPropPage::CaseRecup(QGridLayout* grille, int ligne, int id)
{
    grille->addWidget(Ctrl(id, new QCheckBox), ligne, 0, 1, 5);
}

void CIhmValeurPropPage::OnInitDialog()
{
    // QTabWidget puts its pages inside an inner container, so the sheet is not the direct parent
    // and the whole chain has to be climbed.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* sheet = dynamic_cast<CIhmParamPropSheet*>(w)) {
            sheet->SetShowTabs(false);
            // Hidden directly as well, so the tab bar goes away without waiting for the sheet's
            // own OnInitDialog.
            sheet->GetTabControl()->hide();
            break;
        }
    }
    CIhmParamPropPage::OnInitDialog();
}
