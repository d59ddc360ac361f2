/*
 * A dialog that shows property pages as themed tabs above OK, Cancel and Apply buttons. Apply
 * starts disabled; SetModified switches it on when a page reports a change, and a click on it
 * switches it off again. OK and Cancel close the dialog through the usual accept and reject.
 */
#include "controls/IhmCtrlColorPropertySheet.h"

#include "controls/IhmCtrlColorPropertyPage.h"
#include "controls/IhmCtrlTheme.h"
#include "platform/Text.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// A tab widget that takes the themed tab bar.
class ThemedTabWidget final : public QTabWidget {
public:
    // setTabBar is protected in QTabWidget, hence the subclass. Qt wants the bar set before the
    // first tab is added, which the constructor ensures.
    ThemedTabWidget(CIhmCtrlColorTab* bar, QWidget* parent) : QTabWidget(parent) { setTabBar(bar); }
};
}

CIhmCtrlColorPropertySheet::CIhmCtrlColorPropertySheet(const QString& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(THEME_PAGE_COLOR));
    setPalette(pal);
    // Created without a parent; the tab widget takes it over when it is set as its bar.
    m_pTab = new CIhmCtrlColorTab;
    m_pTabs = new ThemedTabWidget(m_pTab, this);
    auto* buttons = new QDialogButtonBox(this);
    m_pOk = buttons->addButton(QDialogButtonBox::Ok);
    m_pCancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_pApply = buttons->addButton(QDialogButtonBox::Apply);
    m_pApply->setEnabled(false);
    for (QPushButton* b : {m_pOk, m_pCancel, m_pApply}) {
        QPalette bp = b->palette();
        // The buttons would otherwise inherit the page colour set on the dialog, so they get the
        // application's default window colour.
        bp.setColor(QPalette::Window, QPalette().color(QPalette::Window));
        b->setPalette(bp);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pApply, &QPushButton::clicked, this, [this] { SetModified(false); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(buttons);
}

void CIhmCtrlColorPropertySheet::AddPage(CIhmCtrlColorPropertyPage* page)
{
    // Adding the tab makes the tab widget the page's parent, so the page is deleted with the
    // sheet. The caption is read once, here.
    m_pTabs->addTab(page, QString::fromStdString(platform::Cp1252ToUtf8(page->GetCaption())));
}

int CIhmCtrlColorPropertySheet::GetPageCount() const { return m_pTabs->count(); }

QPushButton* CIhmCtrlColorPropertySheet::GetButton(int id) const
{
    switch (id) {
    case 1: return m_pOk;
    case ID_CANCEL: return m_pCancel;
    case ID_APPLY_NOW: return m_pApply;
    // Unknown ids give null, so callers must test the result. A hidden button is still returned.
    default: return nullptr;
    }
}

bool CIhmCtrlColorPropertySheet::IsApplyEnabled() const { return m_pApply->isEnabled(); }

void CIhmCtrlColorPropertySheet::SetModified(bool modified) { m_pApply->setEnabled(modified); }

void CIhmCtrlColorPropertySheet::HideApplyButton() { m_pApply->hide(); }

void CIhmCtrlColorPropertySheet::HideCancelButton() { m_pCancel->hide(); }
