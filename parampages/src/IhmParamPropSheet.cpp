#include "parampages/IhmParamPropSheet.h"

#include "blocks/FctFbdTimeSw.h"
#include "core/LangString.h"
#include "parampages/IhmPropPage.h"
#include "platform/Text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

QString Texte(uint32_t id)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(LoadLangString(id)));
}

QTabWidget* Onglets(const QWidget& sheet) { return sheet.findChild<QTabWidget*>(); }

} // namespace

CIhmParamPropSheet::CIhmParamPropSheet(const QString& titre, QWidget* parent) : CIhmCtrlColorPropertySheet(titre, parent)
{
    HideApplyButton();
    qApp->installEventFilter(this);
    // Leaving a tab checks its page; a page that does not check keeps the
    // tab. A click or a key that changes the tab is checked before the tab
    // changes (see eventFilter), so that the page stays shown as it is;
    // any other change is checked here, once it is made, and undone (a page
    // checked before is checked again: it says nothing when it checks).
    connect(GetTabControl(), &QTabBar::currentChanged, this, [this](int nouveau) {
        if (m_bRetour || nouveau == m_nCourant)
            return;
        if (!QuittePage()) {
            m_bRetour = true;
            GetTabControl()->setCurrentIndex(m_nCourant);
            m_bRetour = false;
            return;
        }
        m_nCourant = nouveau;
    });
}

bool CIhmParamPropSheet::QuittePage()
{
    auto* page = dynamic_cast<CIhmPropPage*>(GetPage(m_nCourant));
    return page == nullptr || !page->IsInitialise() || page->OnKillActive();
}

CIhmParamPropSheet::~CIhmParamPropSheet()
{
    qApp->removeEventFilter(this);
    QTabWidget* onglets = Onglets(*this);
    while (onglets != nullptr && onglets->count() > 0) {
        QWidget* page = onglets->widget(0);
        onglets->removeTab(0);
        page->hide();
        page->setParent(nullptr);
    }
}

void CIhmParamPropSheet::AddPages(CIhmCtrlColorPropertyPage* const* pages, int n)
{
    for (int i = 0; i < n; ++i)
        AddPage(pages[i]);
}

CIhmCtrlColorPropertyPage* CIhmParamPropSheet::GetPage(int i) const
{
    QTabWidget* onglets = Onglets(*this);
    return onglets ? dynamic_cast<CIhmCtrlColorPropertyPage*>(onglets->widget(i)) : nullptr;
}

void CIhmParamPropSheet::OnInitDialog()
{
    CIhmCtrlColorTab* tab = GetTabControl();
    if (!m_bShowTabs) {
        tab->hide();
        return;
    }
    const uint32_t textes[3] = {m_nIdPremierOnglet != 0 ? m_nIdPremierOnglet : 34000u, 34005u, 34142u};
    for (int i = 0; i < 3 && i < tab->count(); ++i)
        tab->setTabText(i, Texte(textes[i]));
    if (GetPageCount() > 2 && GetPage(2) != nullptr && GetPage(2)->GetTemplateId() == IDD_FCT_TIMESW_RESUME)
        tab->setTabText(2, Texte(36178));
}

void CIhmParamPropSheet::Annule()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        if (auto* page = dynamic_cast<CIhmPropPage*>(GetPage(i)))
            page->OnCancel();
    }
    CIhmCtrlColorPropertySheet::reject();
}

bool CIhmParamPropSheet::Valide()
{
    bool ok = true;
    for (int i = 1; i < GetPageCount(); ++i) {
        if (auto* page = dynamic_cast<CIhmPropPage*>(GetPage(i)))
            ok = page->ValidateParams() && ok;
    }
    if (!ok)
        return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        auto* page = dynamic_cast<CIhmPropPage*>(GetPage(i));
        if (page != nullptr && page->IsInitialise() && !page->OnOK())
            return false;
    }
    return true;
}

void CIhmParamPropSheet::accept()
{
    if (Valide())
        CIhmCtrlColorPropertySheet::accept();
}

void CIhmParamPropSheet::reject() { Annule(); }

bool CIhmParamPropSheet::eventFilter(QObject* o, QEvent* e)
{
    // Escape in any of the sheet's windows cancels before a field loses the
    // focus, so no check runs.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w != nullptr && (w == this || isAncestorOf(w)) && isVisible()) {
            Annule();
            return true;
        }
    }
    // A click on another tab, or a key that goes to another tab, first
    // checks the page shown; one that does not check keeps its tab, and the
    // click or key is used up.
    if (isVisible() && !m_bRetour) {
        CIhmCtrlColorTab* onglets = GetTabControl();
        bool change = false;
        if (e->type() == QEvent::MouseButtonPress && o == onglets) {
            const auto* souris = static_cast<QMouseEvent*>(e);
            const int onglet = onglets->tabAt(souris->position().toPoint());
            change = souris->button() == Qt::LeftButton && onglet >= 0 && onglet != onglets->currentIndex()
                && onglets->isTabEnabled(onglet);
        } else if (e->type() == QEvent::KeyPress) {
            const auto* touche = static_cast<QKeyEvent*>(e);
            auto* w = qobject_cast<QWidget*>(o);
            const bool ctrl = touche->modifiers() & Qt::ControlModifier;
            const int k = touche->key();
            change = (w != nullptr && isAncestorOf(w)
                         && ctrl && (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_PageUp
                                || k == Qt::Key_PageDown))
                || (o == onglets && (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home || k == Qt::Key_End));
        }
        if (change && !QuittePage())
            return true;
    }
    return CIhmCtrlColorPropertySheet::eventFilter(o, e);
}
