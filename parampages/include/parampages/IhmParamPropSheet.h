#pragma once
// The tabbed sheet of a block's parameter dialog: the common page first,
// then the block's own pages. It names the first three tabs, keeps a tab
// whose fields do not check, and treats Escape in any tab as Cancel.
#include <cstdint>

#include "controls/IhmCtrlColorPropertySheet.h"

class CIhmPropPage;

class CIhmParamPropSheet : public CIhmCtrlColorPropertySheet {
public:
    explicit CIhmParamPropSheet(const QString& titre = {}, QWidget* parent = nullptr);
    // The pages belong to whoever made them (the block's stack): they are
    // handed back, not deleted.
    ~CIhmParamPropSheet() override;

    void AddPages(CIhmCtrlColorPropertyPage* const* pages, int n);
    CIhmCtrlColorPropertyPage* GetPage(int i) const;
    // Text id of the first tab; 0 means 34000 "Commentaires".
    void SetIdPremierOnglet(uint32_t id) { m_nIdPremierOnglet = id; }
    void SetShowTabs(bool show) { m_bShowTabs = show ? 1 : 0; }
    int GetShowTabs() const { return m_bShowTabs; }
    // Names the tabs (or hides them); run before the sheet is shown.
    void OnInitDialog();
    // Sets every page's cancel flag, then closes as cancelled.
    void Annule();
    // Asks every page after the first to check across its fields, then
    // every opened page to check and read its fields; false keeps it open.
    bool Valide();

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The current page left for another tab: false when it keeps the tab.
    bool QuittePage();

    uint32_t m_nIdPremierOnglet = 0;
    int m_bShowTabs = 1;
    int m_nCourant = 0;
    bool m_bRetour = false;
};
