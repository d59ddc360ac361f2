/*
 * Builds the program's small modal dialogs and the base they can share for help, cancelling and
 * colours. The base supplies a help button that sends the dialog's help number to a hook, records
 * a cancel in m_bAnnule before field checks can run, and recolours the window and its static texts
 * at show time. On top of it stands a choice among modes; the list with an optional question, the
 * timed message and the two one-line text inputs derive straight from QDialog. Callers run a
 * dialog, then read the result from its members once it has closed. Texts enter through Q or T,
 * and typed text leaves as code page 1252.
 */
#include "dialogs/IhmDlgHelp.h"
#include "TextesQt.h"

#include "dialogs/IhmDlgParam.h"

#include "core/DevModeFonc.h"
#include "core/LangString.h"
#include "platform/Text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum : uint32_t { IDS_OK = 36060, IDS_ANNULER = 36016, IDS_AIDE = 36271, IDS_OUI = 38061, IDS_NON = 38049 };

using textesqt::Q;
using textesqt::T;

} // namespace

// Picks the active window first, so that a dialog opened from another dialog sits above it, then
// falls back to a top-level main window. Null means neither exists: ShowSplashMessage then opens
// without a parent, and the help button does nothing.
QWidget* ParentDialogues()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

// ---------------------------------------------------------------------------

CIhmDlgHelp::CIhmDlgHelp(int templateId, QWidget* parent) : QDialog(parent), m_nTemplate(templateId) {}

// The button is only created here; the caller places it in a layout. The click handler reads
// m_nHelpId when it runs, so a help number set after this call still counts.
QPushButton* CIhmDlgHelp::BoutonAide(QWidget* parent)
{
    auto* aide = new QPushButton(T(IDS_AIDE), parent);
    aide->setObjectName(QString::number(ID_HELP));
    connect(aide, &QPushButton::clicked, this, [this] {
        // Help needs the program's main window.
        if (CIhmDlgParam::AfficheAide() && ParentDialogues())
            CIhmDlgParam::AfficheAide()(m_nHelpId);
    });
    return aide;
}

// The object name set here is what eventFilter compares, so renaming the button afterwards would
// stop the early cancel flag from being set.
void CIhmDlgHelp::SurveillerAnnuler(QPushButton* annuler)
{
    annuler->setObjectName(QString::number(ID_CANCEL));
    annuler->installEventFilter(this);
}

bool CIhmDlgHelp::eventFilter(QObject* objet, QEvent* evenement)
{
    // The press on Cancel comes before the focus leaves the field being
    // edited, whose check must then be skipped.
    if (evenement->type() == QEvent::MouseButtonPress && objet->objectName() == QString::number(ID_CANCEL))
        m_bAnnule = true;
    // The press is only noted and then passed on, so the button still produces its click, which
    // leads to reject.
    return QDialog::eventFilter(objet, evenement);
}

// Escape and the window's close box arrive here with no mouse press on Cancel, so the flag is set
// again, before the base class hides the dialog and the focus moves.
void CIhmDlgHelp::reject()
{
    m_bAnnule = true;
    QDialog::reject();
}

void CIhmDlgHelp::showEvent(QShowEvent* e)
{
    // Done at show time because the derived constructors have created their child widgets by then;
    // the base constructor would find none.
    AppliquerCouleurs();
    QDialog::showEvent(e);
}

void CIhmDlgHelp::AppliquerCouleurs()
{
    setAutoFillBackground(true);
    // Starting from the current palette keeps the other colour roles; only the window background
    // changes.
    QPalette fond = palette();
    fond.setColor(QPalette::Window, QColor(49, 101, 156));
    setPalette(fond);
    // The static texts: labels, and the texts of check boxes, radio
    // buttons and group frames, white while they are enabled; a disabled
    // one keeps the platform's grey, so that it shows as disabled.
    const QColor gris = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    // The search is recursive, so texts nested inside group frames are recoloured too.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)
            || qobject_cast<QGroupBox*>(w)) {
            QPalette p = w->palette();
            p.setColor(QPalette::Active, QPalette::WindowText, Qt::white);
            p.setColor(QPalette::Inactive, QPalette::WindowText, Qt::white);
            p.setColor(QPalette::Disabled, QPalette::WindowText, gris);
            w->setPalette(p);
        }
    }
}

// ---------------------------------------------------------------------------

CIhmDlgListBox::CIhmDlgListBox(const std::vector<std::string>& textes, uint32_t questionId, QWidget* parent,
                               bool avecAnnuler)
    : QDialog(parent)
{
    // textes is positional: title, heading, then the rows. With {"A", "B", "C", "D"} the title is
    // A, the heading B and the list holds C and D. A shorter vector leaves the missing parts
    // empty.
    if (!textes.empty())
        setWindowTitle(Q(textes[0]));
    auto* layout = new QVBoxLayout(this);
    auto* entete = new QLabel(textes.size() > 1 ? Q(textes[1]) : QString(), this);
    entete->setObjectName(QString::number(IDC_ENTETE));
    entete->setWordWrap(true);
    layout->addWidget(entete);
    m_pListe = new QListWidget(this);
    m_pListe->setObjectName(QString::number(IDC_LISTE));
    for (size_t i = 2; i < textes.size(); ++i)
        m_pListe->addItem(Q(textes[i]));
    layout->addWidget(m_pListe);
    auto* question = new QLabel(questionId ? T(questionId) : QString(), this);
    question->setObjectName(QString::number(IDC_QUESTION));
    question->setVisible(questionId != 0);
    layout->addWidget(question);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    m_pOk = new QPushButton(T(IDS_OK), this);
    m_pAnnuler = new QPushButton(T(IDS_ANNULER), this);
    m_pOui = new QPushButton(T(IDS_OUI), this);
    m_pNon = new QPushButton(T(IDS_NON), this);
    m_pOk->setObjectName(QString::number(ID_OK));
    m_pAnnuler->setObjectName(QString::number(ID_CANCEL));
    m_pOui->setObjectName(QString::number(IDC_OUI));
    m_pNon->setObjectName(QString::number(IDC_NON));
    // questionId selects the pair of buttons: zero shows OK, plus Cancel if avecAnnuler is set;
    // any other value shows Yes and No, and avecAnnuler has no effect.
    m_pOk->setVisible(questionId == 0);
    m_pAnnuler->setVisible(questionId == 0 && avecAnnuler);
    m_pOui->setVisible(questionId != 0);
    m_pNon->setVisible(questionId != 0);
    for (QPushButton* b : {m_pOk, m_pAnnuler, m_pOui, m_pNon})
        boutons->addWidget(b);
    layout->addLayout(boutons);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pOui, &QPushButton::clicked, this, &QDialog::accept);
    // No gives the same answer as closing the dialog.
    connect(m_pNon, &QPushButton::clicked, this, &QDialog::reject);
    m_pOk->setDefault(true);
    resize(420, 300);
}

QPushButton* CIhmDlgListBox::GetButton(int id) const
{
    switch (id) {
    case ID_OK: return m_pOk;
    case ID_CANCEL: return m_pAnnuler;
    case IDC_OUI: return m_pOui;
    case IDC_NON: return m_pNon;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------

CIhmDlgSplash::CIhmDlgSplash(QWidget* parent) : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_pTexte = new QLabel(this);
    m_pTexte->setObjectName(QString::number(IDC_TEXTE));
    m_pTexte->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pTexte);
    setMinimumWidth(280);
}

void CIhmDlgSplash::SetTexte(const std::string& texte)
{
    m_pTexte->setText(Q(texte));
}

int CIhmDlgSplash::exec()
{
    // The timer is armed first because exec blocks until the dialog closes; it fires inside that
    // modal loop. The dialog is its receiver, so a splash closed early and destroyed is not called
    // back.
    QTimer::singleShot(m_nDelai, this, &QDialog::accept);
    return QDialog::exec();
}

// Blocks the caller until the splash closes. The delay, in milliseconds, must be set before exec,
// which reads it to arm the timer.
void ShowSplashMessage(uint32_t id, int delai)
{
    CIhmDlgSplash splash(ParentDialogues());
    splash.SetTexte(LoadLangString(id));
    splash.SetDelai(delai);
    splash.exec();
}

// ---------------------------------------------------------------------------

namespace {

// The language text wins when it is not empty; otherwise the mode's own text is shown.
QString TexteMode(const CDevModeFonc& mode)
{
    return Q(!mode.m_TexteLangue.m_Texte.empty() ? mode.m_TexteLangue.m_Texte : mode.m_Texte);
}

// OK and Cancel under a dialog's fields.
void Boutons(QDialog& dialogue, QVBoxLayout& layout, QWidget* aide = nullptr)
{
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    auto* ok = new QPushButton(T(IDS_OK), &dialogue);
    auto* annuler = new QPushButton(T(IDS_ANNULER), &dialogue);
    annuler->setObjectName(QString::number(CIhmDlgHelp::ID_CANCEL));
    ok->setDefault(true);
    boutons->addWidget(ok);
    boutons->addWidget(annuler);
    if (aide)
        boutons->addWidget(aide);
    layout.addLayout(boutons);
    // accept and reject are virtual, so a derived override such as CIhmDlgChoixMode::accept runs
    // on the click.
    QObject::connect(ok, &QPushButton::clicked, &dialogue, &QDialog::accept);
    QObject::connect(annuler, &QPushButton::clicked, &dialogue, &QDialog::reject);
}

} // namespace

CIhmDlgChoixMode::CIhmDlgChoixMode(const std::vector<const CDevModeFonc*>& modes, uint16_t courant, QWidget* parent)
    : CIhmDlgHelp(IDD, parent), m_Modes(modes)
{
    // Null entries go before any index is computed, since the positions in m_Modes serve as radio
    // ids and every entry is dereferenced below.
    std::erase(m_Modes, nullptr);
    setWindowTitle(T(36236));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(T(36237), this);
    label->setObjectName("8254");
    layout->addWidget(label);
    const auto it = std::find_if(m_Modes.begin(), m_Modes.end(),
                                 [courant](const CDevModeFonc* m) { return m->m_nNumero == courant; });
    // An unknown current number falls back to the first mode. With modes 3, 7, 9 and courant 7,
    // choisi is 1; with courant 5 it is 0.
    const size_t choisi = it != m_Modes.end() ? static_cast<size_t>(it - m_Modes.begin()) : 0;
    if (!m_Modes.empty())
        m_nMode = m_Modes[choisi]->m_nNumero;
    if (m_Modes.size() > kMaxRadios) {
        m_pCombo = new QComboBox(this);
        m_pCombo->setObjectName(QString::number(IDC_COMBO));
        for (const CDevModeFonc* mode : m_Modes)
            m_pCombo->addItem(TexteMode(*mode), mode->m_nNumero);
        m_pCombo->setCurrentIndex(static_cast<int>(choisi));
        // Each combo item carries its mode number, so m_nMode follows the selection directly and
        // accept has nothing to add in this form.
        connect(m_pCombo, &QComboBox::currentIndexChanged, this,
                [this](int index) { m_nMode = static_cast<uint16_t>(m_pCombo->itemData(index).toUInt()); });
        layout->addWidget(m_pCombo);
    } else {
        m_pRadios = new QButtonGroup(this);
        for (size_t i = 0; i < m_Modes.size(); ++i) {
            auto* radio = new QRadioButton(TexteMode(*m_Modes[i]), this);
            radio->setObjectName(QString::number(IDC_RADIO1 + static_cast<int>(i)));
            // The button id is the index in m_Modes, not the mode number; accept relies on this to
            // find the mode.
            m_pRadios->addButton(radio, static_cast<int>(i));
            layout->addWidget(radio);
        }
        // With an empty list there is no button 0, hence the null test.
        if (QAbstractButton* radio = m_pRadios->button(static_cast<int>(choisi)))
            radio->setChecked(true);
    }
    Boutons(*this, *layout, BoutonAide(this));
}

void CIhmDlgChoixMode::accept()
{
    // m_pRadios is tested because the combo form does not create it, and checkedId is -1 when no
    // radio is checked; m_nMode then keeps its value.
    if (m_pRadios && m_pRadios->checkedId() >= 0)
        m_nMode = m_Modes[static_cast<size_t>(m_pRadios->checkedId())]->m_nNumero;
    QDialog::accept();
}

CIhmDlgInput::CIhmDlgInput(const std::string& titre, const std::string& prompt, const std::string& texte,
                           QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(Q(titre));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(Q(prompt), this);
    label->setObjectName(QString::number(IDC_PROMPT));
    label->setWordWrap(true);
    layout->addWidget(label);
    m_pTexte = new QLineEdit(Q(texte), this);
    m_pTexte->setObjectName(QString::number(IDC_TEXTE));
    m_pTexte->setMinimumWidth(360);
    layout->addWidget(m_pTexte);
    Boutons(*this, *layout);
}

std::string CIhmDlgInput::GetTexte() const
{
    // Converts Qt's text through UTF-8 to code page 1252, without trimming spaces.
    return platform::Utf8ToCp1252(m_pTexte->text().toStdString());
}

CIhmDlgTextLien::CIhmDlgTextLien(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(T(36007));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(T(36008), this));
    m_pTexte = new QLineEdit(this);
    m_pTexte->setObjectName(QString::number(IDC_TEXTE));
    layout->addWidget(m_pTexte);
    Boutons(*this, *layout);
}

// Replaces the whole content of the field, which starts out empty.
void CIhmDlgTextLien::SetTexte(const std::string& texte)
{
    m_pTexte->setText(Q(texte));
}

std::string CIhmDlgTextLien::GetTexte() const
{
    return platform::Utf8ToCp1252(m_pTexte->text().toStdString());
}
