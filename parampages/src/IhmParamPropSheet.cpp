#include "parampages/IhmParamPropSheet.h"

#include "blocks/FctFbdTimeSw.h"
#include "core/LangString.h"
#include "parampages/IhmPropPage.h"
#include "platform/Text.h"

#include <QApplication>
#include <QKeyEvent>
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
    // Leaving a tab checks its page; a page that does not check keeps the tab.
    connect(GetTabControl(), &QTabBar::currentChanged, this, [this](int nouveau) {
        if (m_bRetour || nouveau == m_nCourant)
            return;
        auto* page = dynamic_cast<CIhmPropPage*>(GetPage(m_nCourant));
        if (page != nullptr && page->IsInitialise() && !page->UpdateData(true)) {
            m_bRetour = true;
            GetTabControl()->setCurrentIndex(m_nCourant);
            m_bRetour = false;
            return;
        }
        m_nCourant = nouveau;
    });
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
    return CIhmCtrlColorPropertySheet::eventFilter(o, e);
}
