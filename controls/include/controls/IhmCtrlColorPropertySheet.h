#pragma once
// Themed property sheet: the page colour behind the pages, a themed tab bar
// and the OK, Cancel and Apply buttons.
#include "controls/IhmCtrlColorTab.h"

#include <QDialog>

class QDialogButtonBox;
class QPushButton;
class QTabWidget;
class CIhmCtrlColorPropertyPage;

class CIhmCtrlColorPropertySheet : public QDialog {
public:
    static constexpr int ID_APPLY_NOW = 12321;
    static constexpr int ID_CANCEL = 2;

    explicit CIhmCtrlColorPropertySheet(const QString& title = {}, QWidget* parent = nullptr);

    void AddPage(CIhmCtrlColorPropertyPage* page);
    int GetPageCount() const;
    CIhmCtrlColorTab* GetTabControl() const { return m_pTab; }
    QPushButton* GetButton(int id) const;

    bool IsApplyEnabled() const;
    void SetModified(bool modified);
    void HideApplyButton();
    void HideCancelButton();

private:
    QTabWidget* m_pTabs;
    CIhmCtrlColorTab* m_pTab;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    QPushButton* m_pApply;
};
