#include "dialogs/IhmDlgHelp.h"

#include "dialogs/IhmDlgParam.h"

#include "core/LangString.h"
#include "platform/Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

enum : uint32_t { IDS_OK = 36060, IDS_ANNULER = 36016, IDS_AIDE = 36271, IDS_OUI = 38061, IDS_NON = 38049 };

QString T(uint32_t id)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(LoadLangString(id)));
}

QString Q(const std::string& cp1252)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

} // namespace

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
    return QDialog::eventFilter(objet, evenement);
}

void CIhmDlgHelp::reject()
{
    m_bAnnule = true;
    QDialog::reject();
}

void CIhmDlgHelp::AppliquerCouleurs()
{
    setAutoFillBackground(true);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, QColor(49, 101, 156));
    setPalette(fond);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            QPalette p = w->palette();
            p.setColor(QPalette::WindowText, Qt::white);
            w->setPalette(p);
        }
    }
}

// ---------------------------------------------------------------------------

CIhmDlgListBox::CIhmDlgListBox(const std::vector<std::string>& textes, uint32_t questionId, QWidget* parent)
    : QDialog(parent)
{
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
    m_pOui = new QPushButton(T(IDS_OUI), this);
    m_pNon = new QPushButton(T(IDS_NON), this);
    m_pOui->setObjectName(QString::number(IDC_OUI));
    m_pNon->setObjectName(QString::number(IDC_NON));
    m_pOk->setVisible(questionId == 0);
    m_pOui->setVisible(questionId != 0);
    m_pNon->setVisible(questionId != 0);
    for (QPushButton* b : {m_pOk, m_pOui, m_pNon})
        boutons->addWidget(b);
    layout->addLayout(boutons);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pOui, &QPushButton::clicked, this, &QDialog::accept);
    // No gives the same answer as closing the dialog.
    connect(m_pNon, &QPushButton::clicked, this, &QDialog::reject);
    m_pOk->setDefault(true);
    resize(420, 300);
}

QPushButton* CIhmDlgListBox::GetButton(int id) const
{
    switch (id) {
    case 1: return m_pOk;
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
    QTimer::singleShot(m_nDelai, this, &QDialog::accept);
    return QDialog::exec();
}

void ShowSplashMessage(uint32_t id, int delai)
{
    CIhmDlgSplash splash(ParentDialogues());
    splash.SetTexte(LoadLangString(id));
    splash.SetDelai(delai);
    splash.exec();
}
